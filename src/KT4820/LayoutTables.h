// The built-in layout definitions of the three table screens and their row
// labels, in UTF-8 (read into code page 437 by readLayout and readRowLabels).
#pragma once

#include <string_view>
#include <vector>

#include "Layouts.h"

namespace kt {

// MEMORY ch and COMMON have a VR-40 and a VR-30 variant.
const LayoutDefinition& memoryLayout(bool vr40);
const LayoutDefinition& wxLayout();
const LayoutDefinition& commonLayout(bool vr40);

const std::vector<std::string_view>& memoryRowLabels();  // "║  1 ║" to "║ 50 ║"
const std::vector<std::string_view>& wxRowLabels();      // "║  1 ║" to "║ 10 ║"
const std::vector<std::string_view>& commonRowLabels();  // ten rows; the VR-30 shows eight

}  // namespace kt
