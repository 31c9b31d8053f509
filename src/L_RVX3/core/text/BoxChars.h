// The double-line frame of the tables in plain characters: corners, tees and
// crosses become "+", the double horizontal line "-", the single and double
// vertical lines "|". Used without a colour display and always for printing.
// The text keeps its length; translating twice is translating once.
#pragma once

#include <string>
#include <string_view>

namespace rvx {

std::string translateBoxCharacters(std::string_view text);

}  // namespace rvx
