/*
 * Turns the rows of an airport plan into fixed-width preview lines and counts them for one summary
 * line. rowLine chooses the words for a row's fate and hands the parts to previewLine, which sets
 * the columns with fitted and rightAligned; planSummary goes over the plan's rows on its own.
 * Nothing here keeps state or changes the plan.
 */
#include "AirportPickerText.h"

#include <algorithm>

#include "console/Cp437.h"
#include "text/Text.h"

namespace kt::picker {
namespace {

using radio::PlannedRow;

constexpr std::size_t kFromWidth = 12;  // "KSFO TWR" in the preview

}  // namespace

// A text cut or filled with blanks to w characters.
std::string fitted(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

// A text longer than w comes back whole, not cut; the size test also keeps the unsigned
// subtraction from wrapping round.
std::string rightAligned(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

std::vector<std::string> identsOf(std::string_view typed) {
    std::vector<std::string> idents = rvx::wordsOf(typed);
    for (std::string& ident : idents) ident = rvx::cp437::toUtf8(ident);
    return idents;
}

// One row of the preview: "   2  120.500  SFO-TWR  KSFO TWR     SAN FRANCISCO TOWER";
// what the list says (UTF-8) as the status line shows it.
std::string previewLine(const std::string& channel, const std::string& frequency,
                        const std::string& comment, const std::string& from,
                        const std::string& what) {
    // from is converted before it is fitted, because fitted counts bytes and a UTF-8 character may
    // take several. what starts after 4+2+7+2+7+2+12+1 = 37 characters and is not cut here.
    return rightAligned(channel, 4) + "  " + fitted(frequency, 7) + "  " + fitted(comment, 7) +
           "  " + fitted(rvx::cp437::shown(from), kFromWidth) + " " + rvx::cp437::shown(what);
}

std::string rowLine(const PlannedRow& p, const radio::AirportRow& r, const std::string& along) {
    std::string what;
    switch (p.fate) {
        case PlannedRow::kNew:
            // Channel 0 means the row got no channel, and that is said before any note; the list's
            // details show only when there is no note.
            what = p.channel == 0   ? "no unused channel left"
                   : p.note.empty() ? std::string(r.details)
                                    : p.note;
            if (!along.empty() && p.channel != 0) what = along + "  " + what;
            break;
        case PlannedRow::kInPlace:
            what = "in place of " + p.was;
            break;
        case PlannedRow::kUnchanged:
            what = "as it is";
            break;
        case PlannedRow::kSkipped:
            what = "skipped: " + p.why;
            break;
    }
    const bool skipped = p.fate == PlannedRow::kSkipped;
    // Where the plan has no frequency for the row, the list's own text stands in.
    return previewLine(p.channel ? std::to_string(p.channel) : "-",
                       p.frequency.empty() ? rvx::cp437::shown(r.mhz) : p.frequency,
                       skipped ? "" : p.comment, std::string(r.ident) + " " + std::string(r.type),
                       what);
}

// What the plan does, in a line: "12 go in (2 in place), 3 unchanged, 1 made
// unused, 1 skipped; 37 channels left unused".
std::string planSummary(const radio::AirportPlan& plan) {
    // in takes the rows in place as well, so 10 new and 2 in place read "12 go in (2 in place)".
    // skipped starts from the plan's separate count, and the skipped rows add to it.
    int in = 0, inPlace = 0, unchanged = 0, skipped = plan.skipsUnlisted, freed = 0;
    for (const PlannedRow& p : plan.rows) {
        in += p.fate == PlannedRow::kNew || p.fate == PlannedRow::kInPlace;
        inPlace += p.fate == PlannedRow::kInPlace;
        unchanged += p.fate == PlannedRow::kUnchanged;
        skipped += p.fate == PlannedRow::kSkipped;
    }
    for (const radio::FreedChannel& f : plan.freed) freed += !f.kept;
    const int left = plan.unused - plan.needed;
    std::string text = std::to_string(in) + (in == 1 ? " goes in" : " go in");
    if (inPlace > 0)
        text += inPlace == in ? " (in place)" : " (" + std::to_string(inPlace) + " in place)";
    if (unchanged > 0) text += ", " + std::to_string(unchanged) + " unchanged";
    if (freed > 0) text += ", " + std::to_string(freed) + " made unused";
    if (skipped > 0) text += ", " + std::to_string(skipped) + " skipped";
    return text + "; " + std::to_string(left) + (left == 1 ? " channel" : " channels") +
           " left unused";
}

}  // namespace kt::picker
