/*
 * Turns byte counts into progress text and leaves the writing to the caller. update() keeps the
 * last step written and whether a bar is showing, which finish() uses to end the line once.
 */
#include "cli/Progress.h"

#include <algorithm>

namespace kt::cli {

Progress::Progress(Style style, std::string verb, int totalBytes)
    : style_(style), verb_(std::move(verb)), total_(std::max(totalBytes, 1)) {}

std::string Progress::update(int bytes, std::int64_t elapsedMs) {
    bytes = std::clamp(bytes, 0, total_);
    const int percent = bytes * 100 / total_;
    std::string out;
    if (style_ == kLines) {
        // A jump writes each step it passed: from 10 to 45% come lines for 20, 30 and 40, all with
        // the current byte count.
        for (int step = lastStep_ + 10; step <= percent; step += 10) {
            out += verb_ + ": " + std::to_string(step) + "% (" + std::to_string(bytes) + " of " +
                   std::to_string(total_) + " bytes)\n";
            lastStep_ = step;
        }
    } else if (style_ == kBar) {
        constexpr int kWidth = 20;
        const int filled = bytes * kWidth / total_;
        std::string left = "";
        if (bytes > 0 && bytes < total_) {
            // Scales the time so far by the bytes remaining, then rounds up: 396 of 880 bytes
            // after 1600 ms gives 1955 ms, shown as 2 s.
            const std::int64_t ms = elapsedMs * (total_ - bytes) / bytes;
            left = "  " + std::to_string((ms + 999) / 1000) + " s left";
        }
        std::string pct = std::to_string(percent);
        pct.insert(0, 3 - std::min<std::size_t>(pct.size(), 3), ' ');
        out = "\r" + verb_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
              std::string(static_cast<std::size_t>(kWidth - filled), ' ') + "] " + pct + "%  " +
              std::to_string(bytes) + "/" + std::to_string(total_) + " bytes" + left + "\x1b[K";
        barShown_ = true;
    }
    return out;
}

std::string Progress::finish() {
    if (!barShown_) return {};
    barShown_ = false;
    return "\n";
}

}  // namespace kt::cli
