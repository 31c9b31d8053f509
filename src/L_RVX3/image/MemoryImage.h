// The memory image: the PC's copy of the radio's clone memory, and the block
// list that says in which pieces it is stored in a clone file and moved over
// the clone link.
//
// The image holds one byte for every radio address from its first to its last
// address (E000h to E36Fh, 880 bytes); index i holds the byte of address
// first + i. It has a fixed size once created. Addresses below the first are
// refused without touching the image; bytes past the last are dropped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "image/Bytes.h"

namespace rvx {

using Address = std::uint16_t;

class MemoryImage {
  public:
    // Makes the image last - first + 1 bytes long, every byte 00h.
    void create(Address first, Address last);

    // The address of bytes()[0] (the image differences and the channel
    // operations count from it).
    Address firstAddress() const { return first_; }
    std::size_t size() const { return bytes_.size(); }
    bool contains(Address a) const {
        return a >= first_ && static_cast<std::size_t>(a - first_) < bytes_.size();
    }

    // count bytes from the address; fewer when the request runs past the end.
    Bytes read(Address address, std::size_t count) const;
    // Overwrites as many bytes as given; those past the last address are dropped.
    void write(Address address, std::string_view bytes);
    unsigned char byte(Address address) const;
    void setByte(Address address, unsigned char value);
    // Bit 0 (value 1) to 7 (value 80h) of the byte at the address.
    int getBit(int bit, Address address) const;
    // Sets the bit for a non-zero flag, clears it for zero.
    void putBit(int bit, Address address, int flag);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    Address first_ = 0;
    std::vector<std::uint8_t> bytes_;
};

struct ImageBlock {
    Address start;
    std::uint16_t length;
};

// The image's address range and its blocks, in ascending order (numbered 1 to
// count), as a radio model's tables give them.
struct ImageTables {
    Address first = 0;
    Address last = 0;
    std::vector<ImageBlock> blocks;

    int blockCount() const { return static_cast<int>(blocks.size()); }
    // Block n, counted from 1.
    const ImageBlock& block(int n) const { return blocks[static_cast<std::size_t>(n - 1)]; }
};

// Reads an address range table and a block list written as text items: the
// number of ranges, each range's first and last address, the number of
// blocks, each block's start address and length ("&hE000" or decimal).
ImageTables readImageTables(const std::vector<std::string_view>& items);

}  // namespace rvx
