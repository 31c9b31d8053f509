// Byte strings written as lists of numbers in tests: b({0x11, 0x80, 0x00}).
#pragma once

#include <initializer_list>

#include "image/Bytes.h"

namespace test {

inline rvx::Bytes b(std::initializer_list<int> values) {
    rvx::Bytes out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

}  // namespace test
