// The built-in layout definitions of the three table screens and their row
// labels, in UTF-8 (read into code page 437 by readLayout and readRowLabels).
#pragma once

#include <string_view>
#include <vector>

#include "Layouts.h"
#include "Model.h"

namespace kt {

// The layouts of a model: MEMORY ch with the model's columns, COMMON with
// its rows.
LayoutDefinition memoryLayout(const radio::Model& model);
LayoutDefinition wxLayout();
LayoutDefinition commonLayout(const radio::Model& model);

const std::vector<std::string_view>& memoryRowLabels();  // "║  1 ║" to "║ 50 ║"
const std::vector<std::string_view>& wxRowLabels();      // "║  1 ║" to "║ 10 ║"
const std::vector<std::string_view>& commonRowLabels();  // ten rows; a model shows its first rows

}  // namespace kt
