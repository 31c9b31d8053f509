#include "ChannelListActions.h"

#include <optional>
#include <vector>

#include "Actions.h"
#include "AirportImport.h"
#include "AirportPicker.h"
#include "Channel.h"
#include "ChannelList.h"
#include "KeptAirports.h"
#include "boxes/Boxes.h"
#include "console/Cp437.h"
#include "csv/Csv.h"
#include "os/Files.h"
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
        // What the list said (UTF-8) as the status line shows it.
        std::vector<std::string> w = wrapped(rvx::cp437::shown(messages[shown]));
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
    rvx::drawTextBox(console, kBoxTop, kBoxLeft, kBoxWidth, title, lines);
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

void saveChannelList(ChannelListContext& ctx, const std::string& name) {
    ctx.errors.clear();
    ctx.ui.showStatus("Saving ...");
    const std::string text = radio::exportChannelList(ctx.radio);
    ctx.errors.trap(rvx::writeWholeFile(ctx.files, name, text));
    // Not a save of the image: its name and its unsaved changes stay.
    if (ctx.errors.number() == 0)
        ctx.ui.notify("Exported the channels to " + rvx::nameOf(name));
    else if (ctx.errors.number() == rvx::err::kPathAccess)
        ctx.errors.setDetail(ctx.files.refusal(name));  // a link not followed, in words
}

namespace {

// An import refused: the first error on the status line, all of them in the
// box; nothing has changed.
void showNotImported(ChannelListContext& ctx, const std::vector<std::string>& errors) {
    const std::size_t n = errors.size();
    const std::string status = rvx::cp437::fromUtf8(
        (n == 1 ? "ERROR: " : std::to_string(n) + " ERRORS: ") + errors.front());
    // Cut beside the title with "..." (the box has every error whole), and
    // kept for F2.
    const std::vector<std::string> fits =
        rvx::wrapText(status, static_cast<std::size_t>(std::max(ctx.ui.statusRoom(), 0)), 1);
    ctx.ui.writeStatusLine(rvx::colour::kBlack, rvx::colour::kBrightWhite,
                           fits.empty() ? std::string() : fits.front());
    ctx.ui.remember(status);
    showMessages(ctx.ui, "NOT IMPORTED: " + plural(n, "error"), errors);
}

// The airport picker chooses, then its plan goes in as one undo step; from:
// what the rows came from, for the status line.
void pickAndImport(ChannelListContext& ctx, AirportPickerContext& picker, const std::string& from) {
    const std::optional<radio::AirportPlan> plan = pickAirports(picker);
    if (!plan) {
        ctx.ui.notify("Nothing imported from " + from);
        return;
    }
    const rvx::MemoryImage before = ctx.radio.image;
    const radio::AirportImportResult done = radio::applyAirportPlan(ctx.radio, *plan);
    if (!done.ok()) return showNotImported(ctx, done.errors);
    if (ctx.radio.image.bytes() != before.bytes())
        ctx.changes.recordStep(before, {.table = code::kMemory, .fieldIndex = 1, .row = 0});
    radio::validateImage(ctx.radio);
    ctx.menuPath.reset(code::kMemory);  // the menus close after a load
    std::string also;
    if (!done.inPlace.empty()) also += ", " + std::to_string(done.inPlace.size()) + " in place";
    if (!done.freed.empty()) also += ", " + std::to_string(done.freed.size()) + " unused now";
    if (!picker.alongTheRoute.empty())
        also += "; along the route: " + rvx::joined(picker.alongTheRoute, ", ");
    const std::string imported = "Imported " + plural(done.written.size(), "channel");
    ctx.ui.notify(also.empty() ? imported + " from " + from : imported + also);
}

// A published frequency list: the picker on its rows.
void importAirportList(ChannelListContext& ctx, const std::string& name,
                       const radio::AirportList& list) {
    if (!list.errors.empty()) return showNotImported(ctx, list.errors);
    AirportPickerContext picker{ctx.ui, ctx.radio, list, rvx::nameOf(name)};
    pickAndImport(ctx, picker, rvx::nameOf(name));
}

}  // namespace

void loadChannelList(ChannelListContext& ctx, const std::string& name) {
    ctx.errors.clear();
    std::string text;
    bool tooBig = false;
    const rvx::CsvLimits& limits = radio::kFrequencyListLimits;
    const rvx::MemoryImage before = ctx.radio.image;
    ctx.errors.trap(rvx::readTextFile(ctx.files, name, limits.maxBytes, text, tooBig));
    if (ctx.errors.number() != 0) return;
    if (!tooBig) {
        const radio::AirportList list = radio::readAirportList(text);
        if (list.layout) {
            std::string().swap(text);  // the list holds what it needs: the file's room goes
            return importAirportList(ctx, name, list);
        }
    }
    const radio::ChannelListReport report =
        tooBig ? radio::refusedList(rvx::csvTooLarge(limits.maxBytes))
               : radio::importChannelList(ctx.radio, text);
    if (!report.ok()) return showNotImported(ctx, report.errors);
    if (ctx.radio.image.bytes() != before.bytes())
        ctx.changes.recordStep(before, {.table = code::kMemory, .fieldIndex = 1, .row = 0});
    radio::validateImage(ctx.radio);
    ctx.menuPath.reset(code::kMemory);  // the menus close after a load
    ctx.ui.notify((report.channels.empty()
                       ? "Nothing imported"
                       : "Imported " + plural(report.channels.size(), "channel")) +
                  " from " + rvx::nameOf(name));
    if (report.warnings.empty()) return;
    if (ctx.showTable) ctx.showTable(code::kMemory);
    showMessages(ctx.ui,
                 "IMPORTED: " + plural(report.channels.size(), "channel") + warningCount(report),
                 report.warnings);
}

void planFlight(ChannelListContext& ctx, const std::string& directory, std::int64_t now) {
    ctx.errors.clear();
    ctx.ui.showStatus("Reading the airport data ...");
    const KeptAirports kept = loadKeptAirports(ctx.files, directory);
    ctx.ui.refreshStatus();
    if (const std::string why = unusableReason(kept); !why.empty()) {
        std::string text = why + " (or File > Load a list)";
        text[0] = rvx::toCapital(text[0]);
        ctx.ui.warn(text);
        return;
    }
    const std::string from = "the airport data of " + radio::dataDateText(kept.data.date());
    AirportPickerContext picker{ctx.ui,
                                ctx.radio,
                                kept.data.frequencyList(),
                                rvx::toCapitals(from),
                                &kept.data,
                                radio::dataAgeNotice(kept.data.date(), now)};
    pickAndImport(ctx, picker, from);
}

}  // namespace kt
