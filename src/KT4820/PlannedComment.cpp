/*
 * Lets the user edit the comment of a planned channel and judges it by the radio's own cell rules.
 * The text is stored into a copy of the radio, so refused and repeated tries leave the real image
 * as it was. The editor loops until Esc or a stored text, and the result is read back from the
 * copy's cell.
 */
#include "PlannedComment.h"

#include "CellStore.h"
#include "Cells.h"
#include "ListText.h"
#include "RadioMap.h"
#include "console/Keys.h"
#include "text/Text.h"
#include "widgets/Widgets.h"

namespace kt {
namespace {

namespace keys = rvx::keys;
using radio::fieldcode::kComment;
using radio::fieldcode::kFrequency;
using radio::table::kMemory;

constexpr const char* kRules =
    "Comment: A-Z 0-9 - and blank, as ABC-DEF. Enter keeps it, Esc leaves it";

// A copy of the radio with the planned channel as the import would write it.
struct Trial {
    // The members are set in the order of their declaration, which matters: state is made over
    // image, and row reads state's model. Channel 7 gives row 6; without a channel the last one is
    // used, row 49 of 50.
    Trial(const radio::RadioState& radio, const PlannedComment& planned)
        : image(radio.image),
          state(radio.over(image)),
          row((planned.channel > 0 ? planned.channel : state.model->map.channelCount) - 1) {
        radio::storeCellText(state, kMemory, kFrequency, row, planned.frequency);
        radio::storeCellText(state, kMemory, kComment, row,
                             planned.comment.empty() ? "[BLANK]" : planned.comment);
    }
    rvx::MemoryImage image;
    radio::RadioState state;
    int row;
};

}  // namespace

std::optional<std::string> editPlannedComment(rvx::Ui& ui, const radio::RadioState& radio,
                                              const PlannedComment& planned, int row, int col,
                                              const std::function<void(const std::string&)>& say,
                                              std::string& note) {
    Trial trial(radio, planned);
    const radio::CellInputSpec spec = radio::cellInput(trial.state, kMemory, kComment, trial.row);
    const int width = spec.width > 0 ? spec.width : 7;
    std::string text = planned.comment;
    text.resize(static_cast<std::size_t>(width), ' ');
    const std::string allowed = spec.extra;
    // The cursor counts from 1 and starts just after the text: 4 for "ABC".
    int cursor = static_cast<int>(rvx::trimTrailingBlanks(text).size()) + 1, origin = 1;
    std::string message = kRules;
    // Needs its name: a temporary would end at once, this lasts until the function returns.
    const rvx::Ui::TextInput pasteGoesHere(ui);
    for (;;) {
        say(message);
        // Comes after say, which may have left the cursor elsewhere.
        ui.console().moveCursor(row, col);
        std::string key;
        key = rvx::lineEdit(ui, text, width, width, cursor, origin, key, allowed);
        if (key == keys::Esc) return std::nullopt;
        // Other keys go round again with text and cursor kept.
        if (key != keys::Enter) continue;
        const bool blank = rvx::trimBlanks(text).empty();
        const radio::StoreResult r = radio::storeCellText(trial.state, kMemory, kComment, trial.row,
                                                          blank ? "[BLANK]" : text);
        if (!r.stored) {
            message = std::string(rvx::trimBlanks(text)) + ": " + r.reason;
            continue;
        }
        note = r.note.empty() ? "" : std::string(rvx::trimTrailingBlanks(text)) + " " + r.note;
        // An empty string means a comment cleared, unlike the nullopt of Esc.
        if (blank) return std::string();
        return std::string(
            rvx::trimTrailingBlanks(radio::list::shownCell(trial.state, kComment, trial.row)));
    }
}

}  // namespace kt
