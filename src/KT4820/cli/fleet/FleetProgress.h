// The progress of several radios at once on standard error. On a terminal,
// one line a radio, the block redrawn in place:
//
//   /tmp/rack/r1  [#########           ]  45%  writing
//   /tmp/rack/r2  [                    ]   0%  failed
//
// otherwise one line a radio for each 10% ("kt4820: /tmp/rack/r1: writing:
// 10% (88 of 880 bytes)", as a transfer of one radio has them), and nothing
// at all when quiet. update() and finish() answer the text to write.
#pragma once

#include <string>
#include <vector>

#include "cli/Progress.h"

namespace kt::cli {

// Where a radio's work stands.
struct RadioProgress {
    std::string phase;     // "writing", "verifying", "reading"; once ended its result
    int bytes = 0;         // moved so far in this phase
    bool waiting = false;  // waiting for the line to be quiet before the phase
    bool ended = false;    // the phase is the result: no more lines for it
    bool operator==(const RadioProgress&) const = default;
};

class FleetProgress {
  public:
    // labels: the radios' ports; columns: the terminal's width.
    FleetProgress(Progress::Style style, std::vector<std::string> labels, int totalBytes,
                  int columns);

    std::string update(const std::vector<RadioProgress>& radios);
    // Leaves the block of lines as it is, so that a message can follow; the
    // next update draws the block anew below it.
    std::string finish();

  private:
    std::string barLine(std::size_t i, const RadioProgress& r) const;
    std::string stepLines(std::size_t i, const RadioProgress& r);

    Progress::Style style_;
    std::vector<std::string> labels_;
    int total_;
    std::size_t labelWidth_ = 0;
    bool drawn_ = false;               // the block of bars is on the terminal
    std::vector<std::string> phases_;  // the phase each radio's lines are of
    std::vector<Progress> steps_;      // each radio's 10% lines in that phase
    std::vector<bool> toldWaiting_;    // said that it waits for a quiet line
    std::vector<bool> ended_;          // its work is over: no more lines
};

}  // namespace kt::cli
