// The built-in menu definitions and the help texts of the menus.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Model.h"

namespace kt {

// The six menu definitions, in the order they are read: TOP MENU, File,
// Screen, Clone, Print, Port.
const std::vector<std::string_view>& menuDefinitions();

// The help of the file name box of Load and Save (F1 in the box).
inline constexpr int kFileBoxHelp = 11;

// The lines of help for a help number of the key scripts (00 to 04 the TOP
// MENU and its items, 10 to 40 the pull-downs) or for the file name box
// (kFileBoxHelp); empty for an unknown number. A table's help is tableHelp.
// The model's channel counts are in the words of the Screen menu.
std::vector<std::string> helpText(int number, const radio::Model& model);

// The help of a table (61 MEMORY, 62 WX, 63 COMMON) of the model: what the
// table holds, the lines of its bound keys, then the keys every table has.
std::vector<std::string> tableHelp(int tableCode, const radio::Model& model,
                                   const std::vector<std::string>& keyLines);

}  // namespace kt
