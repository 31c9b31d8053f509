// Where the radio's settings live in the memory image.
#pragma once

#include "image/MemoryImage.h"

namespace radio::map {

// Memory channels 1 to 50, 16 bytes each, channel n at kChannel0 + 10h * n;
// channel 0 is a work record that image validation rewrites.
inline constexpr rvx::Address kChannel0 = 0xE000;
inline constexpr int kChannelSize = 0x10;
inline constexpr int kChannelCount = 50;
inline constexpr rvx::Address channel(int n) {
    return static_cast<rvx::Address>(kChannel0 + kChannelSize * n);
}

// Offsets within a channel and the bits of its first two bytes.
namespace ch {
inline constexpr int kFlags = 0;        // bit 7 lock-out, 6 inhibit, 5 Tx inhibit, 4 display select
inline constexpr int kMode = 1;         // bit 4 WX, 3 comment separator, 0 duplex
inline constexpr int kRxFrequency = 2;  // three BCD bytes, or the WX number in the first
inline constexpr int kDupFrequency = 5;  // three BCD bytes
inline constexpr int kComment = 8;       // six characters, 00h empty
inline constexpr int kCommentLength = 6;
inline constexpr int kLockOutBit = 7, kInhibitBit = 6, kTxInhibitBit = 5, kDisplaySelectBit = 4;
inline constexpr int kWxBit = 4, kSeparatorBit = 3, kDuplexBit = 0;
}  // namespace ch

// Three bytes that image validation fixes at 01h 01h 20h.
inline constexpr rvx::Address kFixedBytes = 0xE330;
// ANL, BEEP and KEY LOCK: bit 4 of each.
inline constexpr rvx::Address kAnl = 0xE333, kBeep = 0xE334, kKeyLock = 0xE335;
// User-defined band edges, three BCD bytes each.
inline constexpr rvx::Address kRxLowEdge = 0xE340, kRxHighEdge = 0xE343;
inline constexpr rvx::Address kTxLowEdge = 0xE348, kTxHighEdge = 0xE34B;
inline constexpr int kRxUserEdgeMin = 103000, kTxUserEdgeMin = 118000, kUserEdgeMax = 199975;
// WX channels 1 to 10, one byte each, bit 7 the lock-out.
inline constexpr rvx::Address kWxChannel1 = 0xE351;
inline constexpr int kWxChannelCount = 10;
// Bits 7 to 4 select the band edges; bit 3 DIAL ACTION, 2 USABLE ch, 1 WX ch,
// 0 DUPLEX function.
inline constexpr rvx::Address kOptions = 0xE360;
// Bit 5: ABSS function.
inline constexpr rvx::Address kAbss = 0xE361;

// The frequency channel 0 and the default of a new channel use: 118.000 MHz.
inline constexpr int kDefaultFrequency = 118000;

}  // namespace radio::map
