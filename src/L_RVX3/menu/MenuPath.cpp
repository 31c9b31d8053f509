/*
 * Keeps the path as one string with two digits to a code, so menus are opened, closed and looked
 * up by plain edits and reads at even offsets.
 */
#include "menu/MenuPath.h"

#include <cstdio>

namespace rvx {
namespace {

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// Codes must lie in 0 to 99: a third digit would shift every code behind it.
void MenuPath::push(int code) {
    codes_ += twoDigits(code);
}

void MenuPath::trim() {
    if (codes_.size() >= 2)
        codes_.resize(codes_.size() - 2);
    else
        codes_.clear();
}

void MenuPath::reset(int code) {
    codes_ = twoDigits(code);
}

void MenuPath::keepFirst() {
    if (codes_.size() > 2) codes_.resize(2);
}

int MenuPath::code(std::size_t i) const {
    // In "6300", code 1 reads characters 2 and 3; code 2 would need character 5, so it is -1.
    if (2 * i + 1 >= codes_.size()) return -1;
    const char a = codes_[2 * i], b = codes_[2 * i + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

int MenuPath::lastCode() const {
    if (codes_.size() < 2) return -1;
    return code(codes_.size() / 2 - 1);
}

bool MenuPath::holds(int c) const {
    for (std::size_t i = 0; i < depth(); ++i)
        if (code(i) == c) return true;
    return false;
}

bool MenuPath::valid() const {
    if (codes_.size() < 2 || codes_.size() % 2 != 0) return false;
    for (char c : codes_)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace rvx
