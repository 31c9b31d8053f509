// The layout of one memory channel record, which every model shares: its
// size, the offsets of its fields and the bits of its first two bytes. Where
// the records lie, how many there are and where the settings live is the
// model's (Model.h).
#pragma once

namespace radio::map::ch {

inline constexpr int kSize = 0x10;      // a record is 16 bytes
inline constexpr int kFlags = 0;        // bit 7 lock-out, 6 inhibit, 5 Tx inhibit, 4 display select
inline constexpr int kMode = 1;         // bit 4 WX, 3 comment separator, 0 duplex
inline constexpr int kRxFrequency = 2;  // three BCD bytes, or the WX number in the first
inline constexpr int kDupFrequency = 5;  // three BCD bytes
inline constexpr int kComment = 8;       // six characters, 00h empty
inline constexpr int kCommentLength = 6;
inline constexpr int kLockOutBit = 7, kInhibitBit = 6, kTxInhibitBit = 5, kDisplaySelectBit = 4;
inline constexpr int kWxBit = 4, kSeparatorBit = 3, kDuplexBit = 0;

}  // namespace radio::map::ch
