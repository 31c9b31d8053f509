// --card: a kneeboard card of a clone file's channels as a PDF.
//
//   kt4820 --card FILE.RVX --output CARD.pdf [--paper a5|a4|letter|kneeboard]
//          [--title TEXT] [/V40]
//
// Loads FILE as --show does, lays out its card (card/CardContent.h,
// card/CardLayout.h) on the paper (A5 unless told), with the title given or
// FILE's name and today's date, and writes it through a DocumentWriter (the
// PDF one, over cairo) into CARD safely (a temporary file renamed over it).
// Says on standard output what it wrote ("card.pdf: 24 channels on 1 page,
// A5"). Exit status: 0 written; 1 a bad clone file or a file or PDF that
// could not be written (the cause on standard error).
#pragma once

#include <string>

#include "cli/Modes.h"
#include "document/Document.h"

namespace kt::cli {

// The card with this writer and this date ("2024-05-01").
int writeCard(CliContext& ctx, const Invocation& inv, rvx::DocumentWriter& writer,
              const std::string& date);

// The handler of --card: the PDF writer and the local date of today.
int runCard(CliContext& ctx, const Invocation& inv);

}  // namespace kt::cli
