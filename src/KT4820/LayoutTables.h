// The layout definitions of the three table screens and their row labels, in
// UTF-8 (read into code page 437 by readLayout and readRowLabels), made from
// a model's row: the MEMORY frame from its columns (each column's piece of
// the frame, by its field code, is here), the WX table from its WX channels,
// COMMON from its rows and their names.
//
// A model whose row lacks what a layout needs (a column no piece is known
// for, a COMMON name too long for the table) is an error: layoutProblems()
// says what, and the layouts throw std::invalid_argument rather than draw
// something else. The tests run layoutProblems() over every model as they
// start.
#pragma once

#include <string>
#include <vector>

#include "Layouts.h"
#include "Model.h"

namespace kt {

// The layouts of a model: MEMORY ch with the model's columns, WX ch with its
// WX channels, COMMON with its rows.
LayoutDefinition memoryLayout(const radio::Model& model);
LayoutDefinition wxLayout(const radio::Model& model);
LayoutDefinition commonLayout(const radio::Model& model);

// Their row labels: "║  1 ║" to "║ 50 ║", "║  1 ║" to "║ 10 ║", and each
// COMMON row's name with its empty cells ("║ ANL             │ ... ║").
std::vector<std::string> memoryRowLabels(const radio::Model& model);
std::vector<std::string> wxRowLabels(const radio::Model& model);
std::vector<std::string> commonRowLabels(const radio::Model& model);

// A table's layout and row labels, by its table code (61, 62, 63; any other
// is MEMORY ch).
struct TableDefinition {
    LayoutDefinition layout;
    std::vector<std::string> rowLabels;
};
TableDefinition tableDefinition(const radio::Model& model, int tableCode);

// What the model's row lacks for its layouts, with what the radio layer
// finds (radio::modelProblems); empty when nothing.
std::vector<std::string> layoutProblems(const radio::Model& model);

}  // namespace kt
