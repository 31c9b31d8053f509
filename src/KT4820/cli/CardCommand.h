// --card: a kneeboard card of a clone file's channels as a PDF.
//
//   kt4820 --card FILE.RVX [--output CARD.pdf|-] [--paper a5|a4|letter|kneeboard]
//          [--title TEXT] [--list FREQUENCIES.csv] [/V40]
//
// Loads FILE as --show does and makes its card (card/CardMaker.h) on the
// paper (A5 unless told), with the title given or FILE's name and today's
// date, its airports and services named from the list given or the kept
// airport data (without either, a note on standard error says how to get
// them). Writes it through a DocumentWriter (the PDF one, over cairo) into
// CARD safely (a temporary file renamed over it): FILE.pdf beside FILE
// unless told, ".pdf" after a name without an extension; "-" (or
// /dev/stdout) is standard output, unless that is a terminal. Says what it
// wrote ("card.pdf: 24 channels on 1 page, A5, frequencies in 15 pt", on
// standard error when the card went to standard output). Exit status: 0
// written; 1 a bad clone file, a list that cannot be read, or a file or PDF
// that could not be written (the cause on standard error).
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
