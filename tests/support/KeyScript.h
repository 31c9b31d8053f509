// Key scripts for screen tests: lists of keys joined with +, and a text as
// one key per character.
#pragma once

#include <string>
#include <vector>

namespace test {

using Keys = std::vector<std::string>;

inline Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Keys typed(const std::string& text) {
    Keys k;
    for (char c : text) k.push_back(std::string(1, c));
    return k;
}

}  // namespace test
