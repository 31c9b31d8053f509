/*
 * Holds a memory image as a run of bytes starting at address first_, and parses the constant list
 * that gives its address range and blocks. Accesses turn an address into an index by subtracting
 * first_. Outside the image, reads give nothing or 0 and writes are ignored, so only create() sets
 * the size.
 */
#include "image/MemoryImage.h"

#include <algorithm>
#include <string>

namespace rvx {
namespace {

// The address range table, then the block list, as hexadecimal constants:
// the number of ranges, each range's first and last address, the number of
// blocks, each block's start address and length.
// clang-format off
const std::vector<std::string_view> kImageData = {
    "1",
    "&hE000", "&hE36F",
    "55",
    "&hE000", "&h10",
    "&hE010", "&h10",
    "&hE020", "&h10",
    "&hE030", "&h10",
    "&hE040", "&h10",
    "&hE050", "&h10",
    "&hE060", "&h10",
    "&hE070", "&h10",
    "&hE080", "&h10",
    "&hE090", "&h10",
    "&hE0A0", "&h10",
    "&hE0B0", "&h10",
    "&hE0C0", "&h10",
    "&hE0D0", "&h10",
    "&hE0E0", "&h10",
    "&hE0F0", "&h10",
    "&hE100", "&h10",
    "&hE110", "&h10",
    "&hE120", "&h10",
    "&hE130", "&h10",
    "&hE140", "&h10",
    "&hE150", "&h10",
    "&hE160", "&h10",
    "&hE170", "&h10",
    "&hE180", "&h10",
    "&hE190", "&h10",
    "&hE1A0", "&h10",
    "&hE1B0", "&h10",
    "&hE1C0", "&h10",
    "&hE1D0", "&h10",
    "&hE1E0", "&h10",
    "&hE1F0", "&h10",
    "&hE200", "&h10",
    "&hE210", "&h10",
    "&hE220", "&h10",
    "&hE230", "&h10",
    "&hE240", "&h10",
    "&hE250", "&h10",
    "&hE260", "&h10",
    "&hE270", "&h10",
    "&hE280", "&h10",
    "&hE290", "&h10",
    "&hE2A0", "&h10",
    "&hE2B0", "&h10",
    "&hE2C0", "&h10",
    "&hE2D0", "&h10",
    "&hE2E0", "&h10",
    "&hE2F0", "&h10",
    "&hE300", "&h10",
    "&hE310", "&h10",
    "&hE320", "&h10",
    "&hE330", "&h10",
    "&hE340", "&h10",
    "&hE350", "&h10",
    "&hE360", "&h10"
};
// clang-format on

long number(std::string_view item) {
    // "&hE36F" loses its prefix and gives 58223; an item without one, such as "55", is read as
    // decimal, and std::stol throws when it finds no number.
    if (item.size() > 2 && item[0] == '&' && (item[1] == 'h' || item[1] == 'H'))
        return static_cast<long>(hexFieldValue(item.substr(2)));
    return std::stol(std::string(item));
}

}  // namespace

void MemoryImage::create(Address first, Address last) {
    first_ = first;
    // Both ends belong to the image, hence the + 1: E000h to E36Fh gives 880 bytes, all zero.
    bytes_.assign(static_cast<std::size_t>(last - first + 1), 0);
}

Bytes MemoryImage::read(Address address, std::size_t count) const {
    if (address < first_) return {};
    const std::size_t i = address - first_;
    if (i >= bytes_.size()) return {};
    // A read running past the end comes back short: 16 bytes asked for at E368h in an image ending
    // at E36Fh give 8.
    const std::size_t n = std::min(count, bytes_.size() - i);
    return Bytes(reinterpret_cast<const char*>(bytes_.data() + i), n);
}

void MemoryImage::write(Address address, std::string_view bytes) {
    // A write starting below the image is dropped whole, even if its later bytes would fall
    // inside; one running past the end loses only the excess.
    if (address < first_) return;
    std::size_t i = address - first_;
    for (char b : bytes) {
        if (i >= bytes_.size()) break;
        bytes_[i++] = static_cast<std::uint8_t>(b);
    }
}

unsigned char MemoryImage::byte(Address address) const {
    return contains(address) ? bytes_[address - first_] : 0;
}

void MemoryImage::setByte(Address address, unsigned char value) {
    if (contains(address)) bytes_[address - first_] = value;
}

int MemoryImage::getBit(int bit, Address address) const {
    return (byte(address) >> bit) & 1;
}

void MemoryImage::putBit(int bit, Address address, int flag) {
    if (!contains(address)) return;
    // Bit 3 gives the mask 08h: OR sets that bit, AND with F7h clears it, and the others stay.
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    if (flag)
        bytes_[address - first_] |= mask;
    else
        bytes_[address - first_] &= static_cast<std::uint8_t>(255 - mask);
}

ImageTables readImageTables(const std::vector<std::string_view>& items) {
    ImageTables t;
    std::size_t p = 0;
    // Each call moves p on, so the calls must follow the list's order; at() throws when the list
    // ends early.
    auto next = [&] { return number(items.at(p++)); };
    const long ranges = next();
    for (long r = 0; r < ranges; ++r) {
        const auto first = static_cast<Address>(next());
        const auto last = static_cast<Address>(next());
        // Several ranges become one span from the first one's start to the last one's end, gaps
        // included.
        if (r == 0) t.first = first;
        t.last = last;
    }
    const long count = next();
    for (long b = 0; b < count; ++b) {
        const auto start = static_cast<Address>(next());
        const auto length = static_cast<std::uint16_t>(next());
        t.blocks.push_back({start, length});
    }
    return t;
}

ImageTables readImageTables() {
    return readImageTables(kImageData);
}

}  // namespace rvx
