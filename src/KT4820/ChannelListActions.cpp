#include "ChannelListActions.h"

#include <vector>

#include "Actions.h"
#include "Channel.h"
#include "ChannelList.h"
#include "Program.h"
#include "boxes/Boxes.h"
#include "csv/Csv.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt {
namespace {

constexpr int kBoxTop = 2, kBoxLeft = 3, kBoxWidth = 74;
constexpr std::size_t kTextWidth = kBoxWidth - 4;

// A message cut into lines of the box's width, at blanks where it can.
std::vector<std::string> wrapped(const std::string& message) {
    std::vector<std::string> out;
    std::string rest = message;
    while (rest.size() > kTextWidth) {
        std::size_t cut = rest.rfind(' ', kTextWidth);
        if (cut == std::string::npos || cut < kTextWidth / 2) cut = kTextWidth;
        out.push_back(rest.substr(0, cut));
        rest = "  " + std::string(rvx::trimBlanks(rest.substr(cut)));
    }
    out.push_back(rest);
    return out;
}

// The box of messages, as many as the screen holds, until the next key; the
// first is always there, cut short with "..." only when it alone is more
// than the box holds.
void showMessages(rvx::Ui& ui, const std::string& title, const std::vector<std::string>& messages) {
    rvx::Console& console = ui.console();
    const int room = console.height() - 1 - kBoxTop - 4;  // frame, a blank row and the key hint
    std::vector<std::string> lines;
    std::size_t shown = 0;
    for (; shown < messages.size(); ++shown) {
        std::vector<std::string> w = wrapped(messages[shown]);
        const bool last = shown + 1 == messages.size();
        const int fits = room - (last ? 0 : 1) - static_cast<int>(lines.size());
        if (static_cast<int>(w.size()) > fits && shown == 0 && fits > 0) {
            w.resize(static_cast<std::size_t>(fits));
            w.back() = w.back().substr(0, kTextWidth - 3) + "...";
        }
        if (static_cast<int>(w.size()) > fits) break;
        lines.insert(lines.end(), w.begin(), w.end());
    }
    if (shown < messages.size())
        lines.push_back("and " + std::to_string(messages.size() - shown) + " more");
    const rvx::KeptColours kept(console);
    console.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
    const int height = static_cast<int>(lines.size()) + 3;
    rvx::drawClearedBox(console, kBoxTop, kBoxLeft, height, kBoxWidth);
    console.writeAt(kBoxTop, kBoxLeft + 1, title);
    for (std::size_t i = 0; i < lines.size(); ++i)
        console.writeAt(kBoxTop + 1 + static_cast<int>(i), kBoxLeft + 2, lines[i]);
    console.writeAt(kBoxTop + 2 + static_cast<int>(lines.size()), kBoxLeft + 2, "Press any key.");
    ui.waitKey();
}

std::string plural(std::size_t n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// " (2 warnings)" after the count of channels; empty without warnings.
std::string warningCount(const radio::ChannelListReport& report) {
    return report.warnings.empty() ? "" : " (" + plural(report.warnings.size(), "warning") + ")";
}

}  // namespace

bool isChannelListName(std::string_view name) {
    return name.size() > 4 && rvx::equalsIgnoringCase(name.substr(name.size() - 4), ".CSV");
}

void saveChannelList(ChannelListContext& p, const std::string& name) {
    p.errors.clear();
    p.ui.showStatus("Saving ...");
    const std::string text = radio::exportChannelList(p.radio);
    std::unique_ptr<rvx::OutputFile> file;
    p.errors.trap(p.files.openWrite(name, file));
    if (p.errors.number() == 0) p.errors.trap(file->write(text));
    if (p.errors.number() == 0) p.errors.trap(file->commit());
    // Not a save of the image: its name and its unsaved changes stay.
    if (p.errors.number() == 0) p.ui.notify("Exported the channels to " + rvx::nameOf(name));
}

void loadChannelList(ChannelListContext& p, const std::string& name) {
    p.errors.clear();
    std::string text;
    bool tooBig = false;
    const rvx::CsvLimits& limits = radio::kFrequencyListLimits;
    const rvx::MemoryImage before = p.radio.image;
    p.errors.trap(rvx::readTextFile(p.files, name, limits.maxBytes, text, tooBig));
    if (p.errors.number() != 0) return;
    const radio::ChannelListReport report =
        tooBig ? radio::ChannelListReport{{rvx::csvTooLarge(limits.maxBytes)}, {}, {}}
               : radio::importChannelList(p.radio, text);
    if (report.ok())
        p.changes.recordStep(before, {.table = code::kMemory, .fieldIndex = 1, .row = 0});
    if (!report.ok()) {
        const std::size_t n = report.errors.size();
        const std::string status =
            (n == 1 ? "ERROR: " : std::to_string(n) + " ERRORS: ") + report.errors.front();
        const int room = p.ui.statusRoom();
        p.ui.writeStatusLine(rvx::colour::kBlack, rvx::colour::kBrightWhite,
                             status.substr(0, static_cast<std::size_t>(std::max(room, 0))));
        showMessages(p.ui, "NOT IMPORTED: " + plural(report.errors.size(), "error"), report.errors);
        return;
    }
    radio::validateImage(p.radio);
    p.menuPath.reset(code::kMemory);  // the menus close after a load
    p.ui.notify("Imported " + plural(report.channels.size(), "channel") + " from " +
                rvx::nameOf(name));
    if (report.warnings.empty()) return;
    if (p.showTable) p.showTable(code::kMemory);
    showMessages(p.ui,
                 "IMPORTED: " + plural(report.channels.size(), "channel") + warningCount(report),
                 report.warnings);
}

}  // namespace kt
