// The menu path: where the user is, as a list of two-digit codes. The first
// names the screen underneath (a table), each next one a menu opened over it
// or the action chosen in it; the last is what the dispatcher acts on. It
// reads as text ("6300": the table, then the TOP MENU), as it is written in
// the menus' key scripts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rvx {

class MenuPath {
  public:
    MenuPath() = default;
    // A path of one code.
    explicit MenuPath(int code) { reset(code); }

    // Opens code over the path (a pull-down, an action).
    void push(int code);
    // The path without its last code (nothing left: empty).
    void trim();
    // The path of one code: the menus close, code is the screen.
    void reset(int code);
    // The first code alone: the menus over the screen close.
    void keepFirst();
    void clear() { codes_.clear(); }

    // The last code, or -1 for an empty or broken path.
    int lastCode() const;
    // Code i, from 0; -1 where there is none.
    int code(std::size_t i) const;
    // How many codes the path holds.
    std::size_t depth() const { return codes_.size() / 2; }
    bool empty() const { return codes_.empty(); }
    // Whether code is one of the path's codes.
    bool holds(int code) const;
    // Whether the text is whole codes of digits, at least one.
    bool valid() const;

    const std::string& text() const { return codes_; }
    bool operator==(std::string_view text) const { return codes_ == text; }
    bool operator==(const MenuPath&) const = default;

  private:
    std::string codes_;
};

}  // namespace rvx
