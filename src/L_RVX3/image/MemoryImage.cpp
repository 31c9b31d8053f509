/*
 * Turns a table of text items into an address span and block list, and keeps a byte array
 * addressed by radio address. Every access subtracts the first address to get an index, so
 * create() must run before reads or writes have any effect. Out-of-range single-byte and bit reads
 * give 0, and such writes do nothing.
 */
#include "image/MemoryImage.h"

#include <algorithm>
#include <string>

namespace rvx {
namespace {

long number(std::string_view item) {
    if (item.size() > 2 && item[0] == '&' && (item[1] == 'h' || item[1] == 'H'))
        return static_cast<long>(hexFieldValue(item.substr(2)));
    return std::stol(std::string(item));
}

}  // namespace

void MemoryImage::create(Address first, Address last) {
    first_ = first;
    // The end is inclusive, hence the + 1: E000h to E36Fh gives 36Fh + 1 = 880 bytes. Earlier
    // contents are lost.
    bytes_.assign(static_cast<std::size_t>(last - first + 1), 0);
}

Bytes MemoryImage::read(Address address, std::size_t count) const {
    if (address < first_) return {};
    const std::size_t i = address - first_;
    if (i >= bytes_.size()) return {};
    // Clips to what is left: 4 bytes asked at E36Eh (index 878 of 880) give 2.
    const std::size_t n = std::min(count, bytes_.size() - i);
    return Bytes(reinterpret_cast<const char*>(bytes_.data() + i), n);
}

void MemoryImage::write(Address address, std::string_view bytes) {
    // Drops the whole write, even if its later bytes would reach the image.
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
    const auto mask = static_cast<std::uint8_t>(1u << bit);
    if (flag)
        bytes_[address - first_] |= mask;
    else
        bytes_[address - first_] &= static_cast<std::uint8_t>(255 - mask);
}

ImageTables readImageTables(const std::vector<std::string_view>& items) {
    ImageTables t;
    std::size_t p = 0;
    // Each call consumes one item, so the order of the calls is the table's format; at() throws
    // when the list is too short.
    auto next = [&] { return number(items.at(p++)); };
    const long ranges = next();
    for (long r = 0; r < ranges; ++r) {
        const auto first = static_cast<Address>(next());
        const auto last = static_cast<Address>(next());
        // Several ranges merge into one span, from the first range's start to the last one's end,
        // gaps included.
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

}  // namespace rvx
