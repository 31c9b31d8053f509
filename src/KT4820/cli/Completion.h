// The bash completion of the command line, made from the mode table and the
// options (Modes.h, Options.h) when the program is built
// (tools/completion): the template, completion/kt4820.bash, holds the
// script; the words of the modes and the options go in at @WORDS@, and a
// branch for each value that completes otherwise than as a clone file in
// place of the line that holds @VALUES@ (Option::complete says how).
#pragma once

#include <string>
#include <string_view>

namespace kt::cli {

// The template with the words and the values' branches put in.
std::string bashCompletion(std::string_view templateText);

}  // namespace kt::cli
