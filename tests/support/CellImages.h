// The image the cell tests start from, and the bytes a case expects after.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Model.h"
#include "TestBytes.h"
#include "image/MemoryImage.h"

namespace test {

using Writes = std::vector<std::pair<rvx::Address, rvx::Bytes>>;

// Preset edges 108.000-135.975 (E360h = 00h), user-defined edges stored
// (receive 110.000-130.000, transmit 120.000-125.000), channels 1 to 50 at
// 120.000 MHz, simplex, duplex frequency 120.000, no comment; then before.
inline void cellTestImage(rvx::MemoryImage& image, const Writes& before = {}) {
    const auto tables = radio::defaultModel().imageTables;
    image.create(tables.first, tables.last);
    for (int n = 1; n <= 50; ++n)
        image.write(static_cast<rvx::Address>(0xE000 + 16 * n),
                    b({0x00, 0x00, 0x12, 0x00, 0x00, 0x12, 0x00, 0x00}));
    image.write(0xE340, b({0x11, 0x00, 0x00, 0x13, 0x00, 0x00}));
    image.write(0xE348, b({0x12, 0x00, 0x00, 0x12, 0x50, 0x00}));
    for (const auto& [a, bytes] : before) image.write(a, bytes);
}

// The image's bytes with the writes made.
inline std::vector<std::uint8_t> bytesAfter(const rvx::MemoryImage& image, const Writes& writes) {
    std::vector<std::uint8_t> out = image.bytes();
    for (const auto& [a, bytes] : writes)
        for (std::size_t i = 0; i < bytes.size(); ++i)
            out[a - 0xE000 + i] = static_cast<std::uint8_t>(bytes[i]);
    return out;
}

}  // namespace test
