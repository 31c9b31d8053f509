// Whether a key belongs to a set of characters, as the widgets test it: a key
// is in a set when its text, in capitals, occurs in the set.
#pragma once

#include <string_view>

#include "text/Text.h"

namespace rvx::widgets {

inline bool inSet(std::string_view key, std::string_view set) {
    return !key.empty() && set.find(toCapitals(key)) != std::string_view::npos;
}

}  // namespace rvx::widgets
