// The progress of a read or a write on standard error: on a terminal one bar
// redrawn in place ("reading [#########           ]  45%  396/880 bytes  2 s
// left"), otherwise one line per 10% ("reading: 10% (88 of 880 bytes)"), and
// nothing at all when quiet. update() and finish() answer the text to write.
#pragma once

#include <cstdint>
#include <string>

namespace kt::cli {

class Progress {
  public:
    enum Style { kQuiet, kLines, kBar };
    Progress(Style style, std::string verb, int totalBytes);

    // bytes moved so far, after elapsedMs milliseconds.
    std::string update(int bytes, std::int64_t elapsedMs);
    // Ends the bar's line (when one was drawn), so a message can follow.
    std::string finish();

  private:
    Style style_;
    std::string verb_;
    int total_;
    int lastStep_ = 0;  // the last 10% step written as a line
    bool barShown_ = false;
};

}  // namespace kt::cli
