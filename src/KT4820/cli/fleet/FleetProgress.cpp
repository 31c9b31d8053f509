#include "cli/fleet/FleetProgress.h"

#include <algorithm>

#include "text/Text.h"

namespace kt::cli {
namespace {

constexpr int kBarWidth = 20;
// What a bar line holds beside its label: " [", the bar, "] ", "100%", two
// blanks and the longest phase ("verifying").
constexpr std::size_t kBesideLabel = 2 + kBarWidth + 2 + 4 + 2 + 9;
constexpr std::size_t kNarrowestLabel = 8;

// The label cut to width from the left (the end of a port's name tells
// radios apart: the adapter's serial number, the ttyUSB number).
std::string cutLabel(const std::string& label, std::size_t width) {
    if (label.size() <= width) return label + std::string(width - label.size(), ' ');
    return "..." + label.substr(label.size() - (width - 3));
}

}  // namespace

FleetProgress::FleetProgress(Progress::Style style, std::vector<std::string> labels, int totalBytes,
                             int columns)
    : style_(style), labels_(std::move(labels)), total_(std::max(totalBytes, 1)) {
    for (std::string& l : labels_) l = rvx::shownText(l);  // the ports' names, never raw
    for (const std::string& l : labels_) labelWidth_ = std::max(labelWidth_, l.size());
    const std::size_t room = static_cast<std::size_t>(std::max(columns, 1) - 1);
    const std::size_t fits =
        room > kBesideLabel + kNarrowestLabel ? room - kBesideLabel : kNarrowestLabel;
    labelWidth_ = std::min(labelWidth_, fits);
    phases_.assign(labels_.size(), {});
    steps_.assign(labels_.size(), Progress(Progress::kQuiet, {}, 1));
    toldWaiting_.assign(labels_.size(), false);
    ended_.assign(labels_.size(), false);
}

std::string FleetProgress::barLine(std::size_t i, const RadioProgress& r) const {
    const int bytes = std::clamp(r.bytes, 0, total_);
    const int filled = bytes * kBarWidth / total_;
    std::string percent = std::to_string(bytes * 100 / total_);
    percent.insert(0, 3 - std::min<std::size_t>(percent.size(), 3), ' ');
    return cutLabel(labels_[i], labelWidth_) + " [" +
           std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " + percent + "%  " +
           (r.waiting ? std::string("waiting") : r.phase);
}

std::string FleetProgress::stepLines(std::size_t i, const RadioProgress& r) {
    if (ended_[i]) return {};
    std::string out;
    // The steps of a phase that ended between two looks are said all the
    // same: a phase gives way to the next one only once it is complete, and
    // the radio's end leaves the bytes where its last phase stopped.
    if (r.ended) {
        ended_[i] = true;
        return phases_[i].empty() ? out : steps_[i].update(r.bytes, 0);
    }
    if (r.phase != phases_[i]) {
        if (!phases_[i].empty()) out += steps_[i].update(total_, 0);
        phases_[i] = r.phase;
        steps_[i] = Progress(Progress::kLines, "kt4820: " + labels_[i] + ": " + r.phase, total_);
        toldWaiting_[i] = false;
    }
    if (r.waiting && !toldWaiting_[i]) {
        toldWaiting_[i] = true;
        out += "kt4820: " + labels_[i] + ": waiting for the line to be quiet\n";
    }
    return out + steps_[i].update(r.bytes, 0);
}

std::string FleetProgress::update(const std::vector<RadioProgress>& radios) {
    std::string out;
    if (style_ == Progress::kLines) {
        for (std::size_t i = 0; i < radios.size() && i < labels_.size(); ++i)
            out += stepLines(i, radios[i]);
    } else if (style_ == Progress::kBar) {
        if (drawn_) out += "\x1b[" + std::to_string(radios.size()) + "A";
        for (std::size_t i = 0; i < radios.size() && i < labels_.size(); ++i)
            out += "\r" + barLine(i, radios[i]) + "\x1b[K\n";
        drawn_ = true;
    }
    return out;
}

std::string FleetProgress::finish() {
    drawn_ = false;
    return {};
}

}  // namespace kt::cli
