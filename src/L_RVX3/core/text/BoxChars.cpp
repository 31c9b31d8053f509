/*
 * Replaces box-drawing bytes by looking each one up in kSource and taking the character at the
 * same position in kTarget.
 */
#include "text/BoxChars.h"

namespace rvx {
namespace {

// Code page 437: ╔ ╦ ╤ ╗ ╠ ╬ ╪ ╣ ╚ ╩ ╧ ╝ ═ │ ║
constexpr std::string_view kSource = "\xC9\xCB\xD1\xBB\xCC\xCE\xD8\xB9\xC8\xCA\xCF\xBC\xCD\xB3\xBA";
// Must stay as long as kSource and in its order.
constexpr std::string_view kTarget = "++++++++++++-||";

}  // namespace

std::string translateBoxCharacters(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto at = kSource.find(c);
        if (at != std::string_view::npos) c = kTarget[at];
    }
    return out;
}

}  // namespace rvx
