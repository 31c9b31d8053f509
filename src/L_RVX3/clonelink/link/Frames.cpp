/*
 * Builds the byte strings of the clone link and the texts shown and traced from them. frame() puts
 * the wrapper around a payload; the request, data and end-of-data frames are made through it, and
 * blockRecord() makes the record that dataFrame() turns into hexadecimal text. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "link/Frames.h"

#include <algorithm>

namespace rvx::link {

// The payload goes in unchecked, so the caller must keep FEh and FDh out of it.
Bytes frame(bool fromPc, unsigned char command, std::string_view payload) {
    Bytes f;
    f.reserve(payload.size() + 6);
    f.push_back(static_cast<char>(kPreamble));
    f.push_back(static_cast<char>(kPreamble));
    f.push_back(static_cast<char>(fromPc ? kFromPc1 : kFromPc2));
    f.push_back(static_cast<char>(fromPc ? kFromPc2 : kFromPc1));
    f.push_back(static_cast<char>(command));
    f.append(payload);
    f.push_back(static_cast<char>(kEndOfFrame));
    return f;
}

Bytes requestFrame(Direction direction, std::string_view identity) {
    return frame(true, direction == kSend ? kSendAnnouncement : kReceiveRequest, identity);
}

Bytes dataFrame(bool fromPc, std::string_view record) {
    return frame(fromPc, kData, bytesToHex(record));
}

Bytes endOfDataFrame(bool fromPc) {
    return frame(fromPc, kEndOfData, {});
}

unsigned char checksumFor(std::string_view bytes) {
    unsigned sum = 0;
    for (unsigned char b : bytes) sum += b;
    // The outer modulo is for a sum that is already a multiple of 256, where 256 - 0 must become
    // 0. For 10h 20h 02h 01h 05h the sum is 38h and the checksum C8h.
    return static_cast<unsigned char>((256 - sum % 256) % 256);
}

bool sumsToZero(std::string_view bytes) {
    return checksumFor(bytes) == 0;
}

Bytes blockRecord(unsigned address, std::string_view bytes) {
    Bytes r;
    r.push_back(static_cast<char>((address >> 8) & 0xFF));
    r.push_back(static_cast<char>(address & 0xFF));
    // One byte holds the length, so a block can have at most 255 bytes.
    r.push_back(static_cast<char>(bytes.size() & 0xFF));
    r.append(bytes);
    r.push_back(static_cast<char>(checksumFor(r)));
    return r;
}

std::string progressBar(int filled, int blockCount) {
    const int places = std::max(blockCount / 2, 0);
    filled = std::clamp(filled, 0, places);
    return std::string(static_cast<std::size_t>(filled), 'o') +
           std::string(static_cast<std::size_t>(places - filled), '.');
}

std::string sendingText(int block, int blockCount) {
    return "Sending " + progressBar(block / 2, blockCount);
}

std::string receivingText(int block, int blockCount) {
    return "Receiving " + progressBar((block - 1) / 2, blockCount);
}

std::size_t expectedFrameLength(std::string_view pending, std::size_t dataFrameLength) {
    constexpr std::size_t kShortest = 6;  // end of data
    std::size_t length = kShortest;
    if (pending.size() >= 5) {
        switch (static_cast<unsigned char>(pending[4])) {
            case kReceiveRequest:
            case kSendAnnouncement:
                length = 10;
                break;
            case kData:
                length = dataFrameLength;
                break;
            case kEndOfData:
                length = kShortest;
                break;
            default:
                length = 0;
                break;
        }
    }
    // Asks for at least one byte beyond what has come, even when the expected length is reached
    // without an FDh: 10 bytes of an unfinished request give 11.
    return std::max(length, pending.size() + 1);
}

std::string spacedHex(std::string_view bytes) {
    std::string out;
    const std::string hex = bytesToHex(bytes);
    out.reserve(hex.size() * 3 / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        if (i) out.push_back(' ');
        out.append(hex, i, 2);
    }
    return out;
}

}  // namespace rvx::link
