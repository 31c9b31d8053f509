// The frames of the clone link and the texts built from them.
//
// Every frame starts with two FEh bytes and ends with FDh; then come the
// address pair (EEh EFh from the PC, EFh EEh from the radio), the command and
// the payload. The payload is the radio identity (four bytes) or a block
// record as hexadecimal text, so FEh and FDh never occur inside a frame.
//
// A block record is the block's start address (high, low), its length, its
// bytes and a checksum that makes all bytes of the record add up to 0 modulo
// 256.
#pragma once

#include <string>
#include <string_view>

#include "image/Bytes.h"

namespace rvx::link {

inline constexpr unsigned char kPreamble = 0xFE;
inline constexpr unsigned char kEndOfFrame = 0xFD;
inline constexpr unsigned char kFromPc1 = 0xEE, kFromPc2 = 0xEF;  // address pair, PC to radio
inline constexpr unsigned char kReceiveRequest = 0xE2;
inline constexpr unsigned char kSendAnnouncement = 0xE3;
inline constexpr unsigned char kData = 0xE4;
inline constexpr unsigned char kEndOfData = 0xE5;

// The direction of a transfer, with the codes the dispatcher passed.
enum class Direction { Receive = 1, Send = 3 };
inline constexpr Direction kReceive = Direction::Receive;  // radio to PC
inline constexpr Direction kSend = Direction::Send;        // PC to radio

// FE FE, the address pair of the sender, the command, the payload, FD.
Bytes frame(bool fromPc, unsigned char command, std::string_view payload);
// The receive request or send announcement with the four identity bytes.
Bytes requestFrame(Direction direction, std::string_view identity);
// The data frame of one block record (upper-case digits).
Bytes dataFrame(bool fromPc, std::string_view record);
Bytes endOfDataFrame(bool fromPc);

// The record of a block: address, length, bytes and checksum.
Bytes blockRecord(unsigned address, std::string_view bytes);
// The checksum that makes the bytes add up to 0 modulo 256.
unsigned char checksumFor(std::string_view bytes);
// Whether the bytes add up to 0 modulo 256.
bool sumsToZero(std::string_view bytes);

// The progress bar: blockCount / 2 places, the first filled ones "o", the
// rest ".".
std::string progressBar(int filled, int blockCount);
// Before block k is sent: k / 2 filled; after block k is stored: (k - 1) / 2.
std::string sendingText(int block, int blockCount);
std::string receivingText(int block, int blockCount);

// The fewest bytes the frame being assembled (it starts with FEh) can have,
// judged by what has come of it: the shortest frame until its command shows,
// then the length of a frame with that command (dataFrameLength for a data
// frame); one more than has come for a command the link does not use.
std::size_t expectedFrameLength(std::string_view pending, std::size_t dataFrameLength);

// Bytes as upper-case hexadecimal pairs separated by blanks ("FE FE EE").
std::string spacedHex(std::string_view bytes);

}  // namespace rvx::link
