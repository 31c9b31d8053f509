#include "AirportPicker.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Airports.h"
#include "boxes/Boxes.h"
#include "console/Cp437.h"
#include "console/Keys.h"
#include "text/Text.h"
#include "widgets/Widgets.h"

namespace kt {
namespace {

namespace keys = rvx::keys;
using radio::PlannedRow;

constexpr int kIdentRoom = 200;  // characters the idents' line holds
// A to Z, the digits, and the letters beyond ASCII that the screen's code
// page has (bytes 80h to 9Ah and A0h to A5h: Ç ü é ... Ö Ü, á í ó ú ñ Ñ), as
// idents outside the English-speaking world may be written ("KÖLN").
constexpr std::string_view kIdentCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789- "
    "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
    "\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA0\xA1\xA2\xA3\xA4\xA5";
constexpr std::string_view kAirportsLabel = "Airports: ", kServicesLabel = "Services: ";
constexpr int kLabelWidth = 10;
constexpr std::size_t kFromWidth = 12;  // "KSFO TWR" in the preview

enum class Field { Airports, Services, Existing, Preview };
enum class Existing { Unasked, Replace, Add };

// The picker's keys, as its help lists them.
struct KeyHelp {
    std::string_view keys, what;
};
constexpr KeyHelp kKeyHelp[] = {
    {"A-Z 0-9", "type the airports' idents, blanks between them"},
    {"Tab", "the next field (Shift+Tab: the one before)"},
    {"Up Down", "the field above, below; in the preview: a row"},
    {"PgUp PgDn", "the preview a page back, on"},
    {"Left Right", "among the services (and the answer)"},
    {"Space", "turns the service on or off"},
    {"R  A", "replace the airport's channels in place, or add"},
    {"Enter", "imports what the preview shows (Ctrl+Z undoes it)"},
    {"Esc", "leaves the list: nothing changes"},
    {"F1", "these keys"},
};
constexpr std::string_view kBottomHint = " Tab: next field  F1: keys  Enter: import  Esc: leave ";

constexpr std::string_view kReplaceText = "( ) replace in place", kAddText = "( ) add beside them";

// A text cut or filled with blanks to w characters.
std::string fitted(std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
}

std::string rightAligned(const std::string& s, std::size_t w) {
    return s.size() >= w ? s : std::string(w - s.size(), ' ') + s;
}

std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The idents typed (code page 437, as the screen has them) as the list
// writes them, in UTF-8.
std::vector<std::string> identsOf(std::string_view typed) {
    std::vector<std::string> idents = wordsOf(typed);
    for (std::string& ident : idents) ident = rvx::cp437::toUtf8(ident);
    return idents;
}

// A text of the list (UTF-8) as the screen shows it.
std::string screen(std::string_view text) {
    return rvx::cp437::shown(text);
}

// One row of the preview: "   2  120.500  SFO-TWR  KSFO TWR     SAN FRANCISCO TOWER".
std::string previewLine(const std::string& channel, const std::string& frequency,
                        const std::string& comment, const std::string& from,
                        const std::string& what) {
    return rightAligned(channel, 4) + "  " + fitted(frequency, 7) + "  " + fitted(comment, 7) +
           "  " + fitted(from, kFromWidth) + " " + what;
}

std::string rowLine(const PlannedRow& p, const radio::AirportRow& r) {
    std::string what;
    switch (p.fate) {
        case PlannedRow::kNew:
            what = p.channel == 0   ? "no unused channel left"
                   : p.note.empty() ? screen(r.details)
                                    : screen(p.note);
            break;
        case PlannedRow::kInPlace:
            what = "in place of " + p.was;
            break;
        case PlannedRow::kUnchanged:
            what = "as it is";
            break;
        case PlannedRow::kSkipped:
            what = "skipped: " + screen(p.why);
            break;
    }
    const bool skipped = p.fate == PlannedRow::kSkipped;
    return previewLine(p.channel ? std::to_string(p.channel) : "-",
                       p.frequency.empty() ? screen(r.mhz) : p.frequency, skipped ? "" : p.comment,
                       screen(std::string(r.ident) + " " + std::string(r.type)), what);
}

// What the plan does, in a line: "12 go in (2 in place), 3 unchanged, 1 made
// unused, 1 skipped; 37 channels left unused".
std::string planSummary(const radio::AirportPlan& plan) {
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

// Where everything goes for the screen's size: the frame over every row but
// the status line, a blank column inside it on each side.
struct Layout {
    int top, bottom, left, right;
    int textLeft;
    std::size_t width;  // columns of text inside the frame
    int identRow, noteRow, serviceRow, existingRow, headRow, listTop, listRows, summaryRow;
};

// A service's toggle and where it is.
struct Toggle {
    std::string type, text;
    int row = 0, col = 0;
};

class Picker {
  public:
    explicit Picker(AirportPickerContext& ctx)
        : c_(ctx), con_(ctx.ui.console()), idents_(kIdentRoom, ' ') {
        replan();
    }

    std::optional<radio::AirportPlan> run() {
        for (;;) {
            draw();
            const std::string key = [this] {
                if (focus_ != Field::Airports) return c_.ui.waitKeyOrResize();
                const rvx::Ui::TextInput pasteGoesHere(c_.ui);
                return c_.ui.waitKeyOrResize();
            }();
            c_.ui.takeResized();
            if (key == keys::Resize) continue;
            message_.clear();
            if (key == keys::Esc || (key == keys::Enter && readyToImport())) {
                con_.showCursor(false);
                if (key == keys::Esc) return std::nullopt;
                return std::move(plan_);
            }
            act(key);
        }
    }

  private:
    // --- the plan ---

    void replan() {
        radio::AirportChoice choice;
        choice.airports = identsOf(idents_);
        // First the services the airports have, then the plan of those on.
        choice.services = std::vector<std::string>{};
        plan_ = planAirportImport(c_.radio, c_.list, choice);
        std::vector<std::string> chosen;
        for (const radio::ServiceCount& s : plan_.services) {
            const radio::Service* known = radio::knownService(s.type);
            // A service seen for the first time is on as the comment table says.
            if (on_.try_emplace(s.type, known && known->chosenAtFirst).first->second)
                chosen.push_back(s.type);
        }
        choice.services = chosen;
        choice.replace = existing_ == Existing::Replace;
        plan_ = planAirportImport(c_.radio, c_.list, choice);
        buildPreview();
        if (plan_.airportsThere.empty() && focus_ == Field::Existing) focus_ = Field::Airports;
    }

    // The rows going in, the channels made unused, then the rows skipped;
    // each with the whole of what it says, for the summary line.
    void buildPreview() {
        items_.clear();
        details_.clear();
        auto rowsWhere = [this](bool skipped) {
            for (const PlannedRow& p : plan_.rows) {
                if ((p.fate == PlannedRow::kSkipped) != skipped) continue;
                const radio::AirportRow r = c_.list.row(p.row);
                items_.push_back(rowLine(p, r));
                details_.push_back(screen("Line " + std::to_string(r.line) + ", " +
                                          std::string(r.ident) + " " + std::string(r.type) + " " +
                                          std::string(r.mhz) + ": " +
                                          (skipped ? p.why : std::string(r.details)) +
                                          (p.note.empty() ? "" : " (" + p.note + ")")));
            }
        };
        rowsWhere(false);
        for (const radio::FreedChannel& f : plan_.freed) {
            items_.push_back(
                previewLine(std::to_string(f.channel), f.frequency, f.comment, "",
                            f.kept ? "stays: channel 1 cannot be unused" : "becomes unused"));
            details_.push_back("Channel " + std::to_string(f.channel) + " " + f.comment +
                               ": no row of the list takes it" +
                               (f.kept ? "; channel 1 cannot be unused" : ""));
        }
        rowsWhere(true);
        if (plan_.skipsUnlisted > 0) {
            const std::string more =
                "and " + std::to_string(plan_.skipsUnlisted) + " more rows skipped";
            items_.push_back(previewLine("", "", "", "", more));
            details_.push_back(more + ", not listed one by one");
        }
        preview_.fit(static_cast<int>(items_.size()));
    }

    bool nothingTyped() const { return wordsOf(idents_).empty(); }

    bool changesSomething() const {
        const bool writes =
            std::any_of(plan_.rows.begin(), plan_.rows.end(), [](const PlannedRow& p) {
                return p.fate == PlannedRow::kNew || p.fate == PlannedRow::kInPlace;
            });
        const bool frees = std::any_of(plan_.freed.begin(), plan_.freed.end(),
                                       [](const radio::FreedChannel& f) { return !f.kept; });
        return writes || frees;
    }

    // Enter takes the plan when it can be imported and, where the radio
    // holds channels of the airports, once the user said what to do.
    bool readyToImport() {
        if (nothingTyped()) {
            message_ = "Type the idents of the airports first (KSFO KOAK).";
            focus_ = Field::Airports;
        } else if (!plan_.ok()) {
            message_ = screen(plan_.errors.front());
            if (!plan_.unknownAirports.empty()) focus_ = Field::Airports;
        } else if (!plan_.airportsThere.empty() && existing_ == Existing::Unasked) {
            message_ = "Replace the airports' channels in place (R), or add beside them (A)?";
            focus_ = Field::Existing;
        } else if (!changesSomething()) {
            const bool asTheyAre =
                std::any_of(plan_.rows.begin(), plan_.rows.end(),
                            [](const PlannedRow& p) { return p.fate == PlannedRow::kUnchanged; });
            message_ = asTheyAre ? "Nothing changes: the radio has these channels as the list has."
                       : plan_.rows.empty()
                           ? "Nothing goes in: turn a service on (Space)."
                           : "Nothing goes in: every row is skipped (see the preview).";
            if (plan_.rows.empty()) focus_ = Field::Services;
        } else {
            return true;
        }
        return false;
    }

    // --- keys ---

    std::vector<Field> fields() const {
        std::vector<Field> f = {Field::Airports, Field::Services};
        if (!plan_.airportsThere.empty()) f.push_back(Field::Existing);
        f.push_back(Field::Preview);
        return f;
    }

    void step(int by) {
        const std::vector<Field> f = fields();
        const auto at = std::find(f.begin(), f.end(), focus_) - f.begin();
        const auto n = static_cast<std::ptrdiff_t>(f.size());
        focus_ = f[static_cast<std::size_t>(((at + by) % n + n) % n)];
    }

    void act(const std::string& key) {
        const int count = static_cast<int>(items_.size());
        if (key == keys::F(1)) return showKeys();
        if (key == keys::Tab) return step(1);
        if (key == keys::ShiftTab) return step(-1);
        if (key == keys::PgUp || key == keys::PgDn)
            return preview_.page(key == keys::PgUp ? -1 : 1, count);
        if (focus_ == Field::Preview) {
            if (key == keys::Up && preview_.selected == 1) return step(-1);
            preview_.move(key, count);
            return;
        }
        if (key == keys::Up || key == keys::Down) return step(key == keys::Up ? -1 : 1);
        if (focus_ == Field::Airports) {
            const std::string before = idents_;
            rvx::LineField field(c_.ui, idents_, kIdentRoom, identWidth(), cursor_, origin_,
                                 kIdentCharacters);
            field.act(key);
            if (idents_ != before) replan();
        } else if (focus_ == Field::Services) {
            actOnServices(key);
        } else {
            actOnExisting(key);
        }
    }

    void actOnServices(const std::string& key) {
        const std::vector<radio::ServiceCount>& s = plan_.services;
        if (s.empty()) return;
        auto at = std::find_if(s.begin(), s.end(), [this](const radio::ServiceCount& c) {
            return c.type == serviceAt_;
        });
        if (at == s.end()) at = s.begin();
        if (key == keys::Right && at + 1 != s.end()) ++at;
        if (key == keys::Left && at != s.begin()) --at;
        serviceAt_ = at->type;
        if (key == keys::Space) {
            on_[serviceAt_] = !on_[serviceAt_];
            replan();
        }
    }

    void actOnExisting(const std::string& key) {
        const std::string k = rvx::toCapitals(key);
        Existing e = existing_;
        if (k == "R" || key == keys::Left) e = Existing::Replace;
        if (k == "A" || key == keys::Right) e = Existing::Add;
        if (key == keys::Space) e = e == Existing::Replace ? Existing::Add : Existing::Replace;
        if (e == existing_) return;
        existing_ = e;
        replan();
    }

    void showKeys() {
        std::vector<std::string> lines;
        std::size_t width = 0;
        for (const KeyHelp& k : kKeyHelp) {
            lines.push_back(fitted(std::string(k.keys), 12) + std::string(k.what));
            width = std::max(width, lines.back().size());
        }
        const int w = std::min(static_cast<int>(width) + 4, con_.width() - 2);
        const int h = static_cast<int>(lines.size()) + 3;
        const int top = std::max(2, (con_.height() - 1 - h) / 2);
        rvx::drawTextBox(con_, top, std::max(1, (con_.width() - w) / 2), w,
                         "KEYS OF THE AIRPORT LIST", lines);
        con_.showCursor(false);
        c_.ui.waitKey();
    }

    // --- drawing ---

    Layout layout() const {
        Layout l{};
        l.top = 2;
        l.bottom = con_.height() - 1;
        l.left = 2;
        l.right = con_.width() - 1;
        l.textLeft = l.left + 2;
        l.width = static_cast<std::size_t>(std::max(l.right - l.left - 3, 0));
        l.identRow = l.top + 1;
        l.noteRow = l.top + 2;
        l.serviceRow = l.top + 3;
        l.existingRow = l.serviceRow + serviceRows(l);
        l.headRow = l.existingRow + 2;
        l.listTop = l.headRow + 1;
        l.summaryRow = l.bottom - 1;
        l.listRows = std::max(l.summaryRow - 1 - l.listTop, 1);
        return l;
    }

    int identWidth() const { return std::max(static_cast<int>(layout().width) - kLabelWidth, 1); }

    // The toggles in rows after the label, as many on a row as fit.
    std::vector<Toggle> toggles(const Layout& l) const {
        std::vector<Toggle> out;
        const int first = l.textLeft + kLabelWidth, end = l.textLeft + static_cast<int>(l.width);
        int row = l.serviceRow, col = first;
        for (const radio::ServiceCount& s : plan_.services) {
            const auto on = on_.find(s.type);
            Toggle t{s.type, std::string(on != on_.end() && on->second ? "[x]" : "[ ]") +
                                 (s.type.empty() ? "-" : s.type) + " " + std::to_string(s.rows)};
            const int w = static_cast<int>(t.text.size());
            if (col > first && col + w > end) {
                ++row;
                col = first;
            }
            t.row = row;
            t.col = col;
            col += w + 2;
            out.push_back(std::move(t));
        }
        return out;
    }

    int serviceRows(const Layout& l) const {
        const std::vector<Toggle> t = toggles(l);
        return t.empty() ? 1 : t.back().row - l.serviceRow + 1;
    }

    void write(int row, int col, const std::string& text, std::size_t room) {
        con_.writeAt(row, col, text.substr(0, room));
    }

    void draw() {
        const Layout l = layout();
        con_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
        // The columns beside the frame are blank: after a change of size
        // nothing of a wider box stays there.
        for (int row = l.top; row <= l.bottom; ++row) {
            con_.writeAt(row, 1, " ");
            con_.writeAt(row, con_.width(), " ");
        }
        rvx::drawClearedBox(con_, l.top, l.left, l.bottom - l.top, l.right - l.left);
        write(l.top, l.left + 2, " AIRPORTS FROM " + screen(c_.listName) + " ", l.width - 10);
        con_.writeAt(l.top, l.right - 10, " F1 keys ");
        write(l.bottom, l.left + 2, std::string(kBottomHint), l.width);
        con_.writeAt(l.identRow, l.textLeft, kAirportsLabel);
        if (!plan_.unknownAirports.empty())
            write(l.noteRow, l.textLeft + kLabelWidth,
                  "Not in the list: " + screen(rvx::joined(plan_.unknownAirports, " ")),
                  l.width - kLabelWidth);
        drawServices(l);
        drawExisting(l);
        rvx::drawDivider(con_, l.headRow - 1, l.left, l.right);
        write(l.headRow, l.textLeft, previewLine("CH", "FREQ.", "COMMENT", "FROM", ""), l.width);
        preview_.top = l.listTop;
        preview_.left = l.textLeft;
        preview_.rows = l.listRows;
        preview_.width = l.width;
        preview_.fit(static_cast<int>(items_.size()));
        preview_.draw(c_.ui, items_, focus_ == Field::Preview);
        rvx::drawDivider(con_, l.summaryRow - 1, l.left, l.right);
        drawSummary(l);
        drawIdents(l);
    }

    void drawServices(const Layout& l) {
        con_.writeAt(l.serviceRow, l.textLeft, kServicesLabel);
        const std::vector<Toggle> t = toggles(l);
        if (t.empty()) {
            write(l.serviceRow, l.textLeft + kLabelWidth, "(those of the airports typed)",
                  l.width - kLabelWidth);
            return;
        }
        bool marked = false;
        for (const Toggle& toggle : t) {
            if (toggle.row >= l.headRow - 1) break;  // no room left
            con_.writeAt(toggle.row, toggle.col, toggle.text);
            if (focus_ == Field::Services && toggle.type == serviceAt_) {
                c_.ui.invertCells(toggle.row, toggle.col, static_cast<int>(toggle.text.size()));
                marked = true;
            }
        }
        if (focus_ == Field::Services && !marked) {
            serviceAt_ = t.front().type;
            c_.ui.invertCells(t.front().row, t.front().col,
                              static_cast<int>(t.front().text.size()));
        }
    }

    void drawExisting(const Layout& l) {
        if (plan_.airportsThere.empty()) return;
        std::vector<std::string> counted, codes;
        for (const auto& [code, n] : plan_.airportsThere) {
            counted.push_back(code + " " + std::to_string(n));
            codes.push_back(code);
        }
        std::string replace(kReplaceText), add(kAddText);
        if (existing_ == Existing::Replace) replace[1] = '*';
        if (existing_ == Existing::Add) add[1] = '*';
        const std::string options = replace + "  " + add;
        const std::size_t room = l.width > options.size() + 2 ? l.width - options.size() - 2 : 0;
        std::string label = "In the radio: " + rvx::joined(counted, ", ");
        if (label.size() > room) label = "In the radio: " + rvx::joined(codes, " ");
        if (label.size() > room) label = fitted(label, room > 3 ? room - 3 : 0) + "...";
        write(l.existingRow, l.textLeft, label, l.width);
        const int col = l.textLeft + static_cast<int>(l.width - options.size());
        con_.writeAt(l.existingRow, col, options);
        if (focus_ != Field::Existing) return;
        // The answer given, or both while none is.
        const bool onAdd = existing_ == Existing::Add;
        const std::size_t length = existing_ == Existing::Unasked ? options.size()
                                   : onAdd                        ? add.size()
                                                                  : replace.size();
        c_.ui.invertCells(l.existingRow, onAdd ? col + static_cast<int>(replace.size()) + 2 : col,
                          static_cast<int>(length));
    }

    void drawSummary(const Layout& l) {
        const bool problem = !message_.empty() || (!nothingTyped() && !plan_.ok());
        const bool browsing = focus_ == Field::Preview && !details_.empty() && message_.empty();
        std::string text = browsing ? details_[static_cast<std::size_t>(preview_.selected - 1)]
                           : !message_.empty() ? message_
                           : nothingTyped()    ? "Type the idents of the airports, blanks between "
                                                 "them (KSFO KOAK)."
                           : plan_.ok()        ? planSummary(plan_)
                                               : screen(plan_.errors.front());
        text = text.substr(0, l.width);
        con_.writeAt(l.summaryRow, l.textLeft, text);
        if (problem && !browsing)
            c_.ui.invertCells(l.summaryRow, l.textLeft, static_cast<int>(text.size()));
    }

    void drawIdents(const Layout& l) {
        rvx::LineField field(c_.ui, idents_, kIdentRoom, identWidth(), cursor_, origin_,
                             kIdentCharacters);
        field.draw(l.identRow, l.textLeft + kLabelWidth);
        if (focus_ != Field::Airports) con_.showCursor(false);
    }

    AirportPickerContext& c_;
    rvx::Console& con_;
    std::string idents_;
    int cursor_ = 1, origin_ = 1;
    std::map<std::string, bool> on_;  // each service seen: on or off
    std::string serviceAt_;           // the service the focus is on
    Existing existing_ = Existing::Unasked;
    Field focus_ = Field::Airports;
    radio::AirportPlan plan_;
    std::vector<std::string> items_;    // the preview's rows
    std::vector<std::string> details_;  // what each says in full
    rvx::ListView preview_;
    std::string message_;  // why Enter did not import, until the next key
};

}  // namespace

std::optional<radio::AirportPlan> pickAirports(AirportPickerContext& ctx) {
    return Picker(ctx).run();
}

}  // namespace kt
