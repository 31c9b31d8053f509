/*
 * Runs a full-screen form in which the user names airports, turns services on or off and sees what
 * an import would do to each channel; it gives back the finished plan on Enter and nothing on Esc.
 * Each change of an input ends in replan(), which works out the plan anew and has buildPreview()
 * turn it into rows; the loop in run() then draws the whole form from that state before it waits
 * for the next key. Enter goes through readyToImport(), which either lets the plan out or leaves a
 * message and usually moves the focus to the field that needs attention.
 */
#include "AirportPicker.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <vector>

#include "AirportPickerText.h"
#include "Airports.h"
#include "PlannedComment.h"
#include "RouteCorridor.h"
#include "boxes/Boxes.h"
#include "console/Cp437.h"
#include "console/Keys.h"
#include "text/Text.h"
#include "widgets/Widgets.h"

namespace kt {
namespace {

namespace keys = rvx::keys;
using picker::fitted;
using picker::identsOf;
using picker::planSummary;
using picker::previewLine;
using picker::rowLine;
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
constexpr std::string_view kCorridorLabel = "Corridor: ";
// The length of each of the three labels above, so a field placed at textLeft + kLabelWidth starts
// right after the label's blank. A longer label would be written over by its field.
constexpr int kLabelWidth = 10;
constexpr int kCorridorRoom = 5;  // "12.5"
constexpr std::string_view kCorridorCharacters = "0123456789.";
// The message in drawCorridor() spells this limit out as 500, so the two have to change together.
constexpr double kWidestCorridor = 500;
// Counted from the preview's left edge: 4 characters of channel, 2 blanks, 7 of frequency and 2
// blanks make 15. editComment() opens its input there, so this has to follow any change in how the
// rows are laid out.
constexpr int kCommentColumn = 15;  // of the preview's rows: "   2  120.500  SFO-TWR"

// The order in which Tab visits these comes from fields(), not from this enumeration; Corridor and
// Existing take part only under the conditions tested there.
enum class Field { Airports, Corridor, Services, Existing, Preview };
// Unasked is the state at the start and holds Enter back while the radio has channels of the
// airports. No key leads back to it: an answer once given also holds for airports typed later.
enum class Existing { Unasked, Replace, Add };

// The picker's keys, as its help lists them.
struct KeyHelp {
    std::string_view keys, what;
};
// showKeys() fits the first column to 12 characters, so a key name needs to stay shorter than that
// to keep a blank before its text.
constexpr KeyHelp kKeyHelp[] = {
    {"A-Z 0-9", "type the airports' idents, blanks between them"},
    {"0-9 .", "the corridor: nautical miles each side of the route"},
    {"Tab", "the next field (Shift+Tab: the one before)"},
    {"Up Down", "the field above, below; in the preview: a row"},
    {"PgUp PgDn", "the preview a page back, on"},
    {"Left Right", "among the services (and the answer)"},
    {"Space", "turns the service on or off"},
    {"R  A", "replace the airport's channels in place, or add"},
    {"F2", "in the preview: changes the comment of the row"},
    {"Enter", "imports what the preview shows (Ctrl+Z undoes it)"},
    {"Esc", "leaves the list: nothing changes"},
    {"F1", "these keys"},
};
constexpr std::string_view kBottomHint = " Tab: next field  F1: keys  Enter: import  Esc: leave ";

// drawExisting() puts the '*' of the chosen answer at index 1 of these texts, so both have to
// begin with "( )".
constexpr std::string_view kReplaceText = "( ) replace in place", kAddText = "( ) add beside them";

// Where everything goes for the screen's size: the frame over every row but
// the status line, a blank column inside it on each side.
struct Layout {
    // Rows and columns count from 1, as the console's do. layout() computes all of this afresh at
    // each use, so a resize needs no other bookkeeping.
    int top, bottom, left, right;
    int textLeft;
    std::size_t width;  // columns of text inside the frame
    // corridorRow is 0 when there is no airport data, and nothing is drawn for it then.
    int identRow, noteRow, corridorRow, serviceRow, existingRow, headRow, listTop, listRows,
        summaryRow;
};

// A service's toggle and where it is.
struct Toggle {
    // type is the key into on_ and the value serviceAt_ is compared with; text is what the screen
    // shows, with the box and the number of rows, as in "[x]TWR 3".
    std::string type, text;
    int row = 0, col = 0;
};

// Its members fall into two groups: what the user entered (idents_, corridor_, on_, existing_,
// comments_) and what replan() derives from that (plan_, along_, silent_ and the preview's lists).
// A change to the first group has to be followed by replan(), or the screen and the plan handed
// back would not match it.
class Picker {
  public:
    // The caller's notice is the first message shown; it stays until the first key that is not a
    // resize.
    explicit Picker(AirportPickerContext& ctx)
        : c_(ctx),
          con_(ctx.ui.console()),
          idents_(kIdentRoom, ' '),
          corridor_(kCorridorRoom, ' '),
          message_(ctx.notice) {
        // Fills the plan and the preview even for an empty line, since draw() and readyToImport()
        // read them from the start.
        replan();
    }

    // Each turn draws first, so the methods that handle keys only change state and leave the
    // screen to the next turn.
    std::optional<radio::AirportPlan> run() {
        for (;;) {
            draw();
            const std::string key = [this] {
                if (focus_ != Field::Airports && focus_ != Field::Corridor)
                    return c_.ui.waitKeyOrResize();
                // Lives just for this one wait: the lambda ends it before the key is acted on, so
                // the boxes that act() opens run without it.
                const rvx::Ui::TextInput pasteGoesHere(c_.ui);
                return c_.ui.waitKeyOrResize();
            }();
            c_.ui.takeResized();
            // Goes back to drawing before the message is cleared, so a change of the window's size
            // does not wipe out something the user has not read yet.
            if (key == keys::Resize) continue;
            message_.clear();
            // The message is cleared before this test because a refusal by readyToImport() leaves
            // its reason there for the next draw. A refused Enter goes on to act() like any other
            // key, with the focus possibly already moved.
            if (key == keys::Esc || (key == keys::Enter && readyToImport())) {
                con_.showCursor(false);
                if (key == keys::Esc) return std::nullopt;
                // Has to come before the move below, since it reads plan_.rows.
                tellAlongTheRoute();
                return std::move(plan_);
            }
            act(key);
        }
    }

  private:
    // --- the plan ---

    void replan() {
        // Plans twice, because the services on offer are known only once the airports are, while
        // the airports taken along the route depend on the services that are on. The plan is built
        // from scratch each time; only the user's inputs carry over from one call to the next.
        radio::AirportChoice choice;
        const std::vector<std::string> words = identsOf(idents_);
        choice.airports = words;
        // On the kept data, the route with every airport along it first: the
        // services any of them has are offered.
        if (c_.data) {
            const radio::RoutePlan all = radio::planRoute(*c_.data, words, corridorNm(), {});
            choice.airports = all.airports;
            silent_ = all.silent;
        }
        // First the services the airports have, then the plan of those on.
        choice.services = std::vector<std::string>{};
        // Only the services of this first plan are read; the second call below replaces it.
        plan_ = planAirportImport(c_.radio, c_.list, choice);
        std::vector<std::string> chosen;
        for (const radio::ServiceCount& s : plan_.services) {
            // A type that knownService() does not know gives null and starts turned off.
            // try_emplace leaves an existing entry alone, so a service the user turned off stays
            // off when another airport is typed, even if it was gone from the list in between.
            const radio::Service* known = radio::knownService(s.type);
            // A service seen for the first time is on as the comment table says.
            if (on_.try_emplace(s.type, known && known->chosenAtFirst).first->second)
                chosen.push_back(s.type);
        }
        if (c_.data) {
            // The same route once more, now limited to the chosen services. Its near airports
            // become along_, which the corridor line, the preview and the caller's list are made
            // from. Without data, the words as typed remain the airports and along_ stays empty.
            const radio::RoutePlan route = radio::planRoute(
                *c_.data, words, corridorNm(), std::set<std::string>(chosen.begin(), chosen.end()));
            choice.airports = route.airports;
            along_ = route.near;
        }
        choice.services = chosen;
        choice.replace = existing_ == Existing::Replace;
        choice.comments = comments_;
        plan_ = planAirportImport(c_.radio, c_.list, choice);
        buildPreview();
        // The Existing field disappears when the radio holds no channels of the airports; a focus
        // left on it would send keys to a row that is not drawn.
        if (plan_.airportsThere.empty() && focus_ == Field::Existing) focus_ = Field::Airports;
    }

    // The rows going in, the channels made unused, then the rows skipped;
    // each with the whole of what it says, for the summary line.
    void buildPreview() {
        // items_, details_ and itemRows_ run in parallel: entry n of each belongs to the same
        // preview row. Every push to one needs a push to the other two, because drawSummary() and
        // editComment() use the selected row as an index into them.
        items_.clear();
        details_.clear();
        itemRows_.clear();
        // Points into along_, which does not change while the preview is built.
        std::map<std::string, const radio::NearAirport*> along;
        for (const radio::NearAirport& a : along_) along[a.ident] = &a;
        // Called twice, for the rows that are not skipped and then for the skipped ones, so that
        // the freed channels can stand between the two groups.
        auto rowsWhere = [&](bool skipped) {
            for (std::size_t i = 0; i < plan_.rows.size(); ++i) {
                const PlannedRow& p = plan_.rows[i];
                if ((p.fate == PlannedRow::kSkipped) != skipped) continue;
                const radio::AirportRow r = c_.list.row(p.row);
                const auto near = along.find(std::string(r.ident));
                const std::string off =
                    near == along.end() ? "" : radio::nearAirportText(*near->second);
                // nearAirportText() begins with the ident, which the row shows already: from "KSFO
                // 6.6 nm off KSQL-KOAK" the cut after 4 + 1 characters leaves "6.6 nm off
                // KSQL-KOAK". The empty case is kept apart because substr throws when asked to
                // start past the end.
                items_.push_back(rowLine(p, r, off.empty() ? off : off.substr(r.ident.size() + 1)));
                details_.push_back("Line " + std::to_string(r.line) + ", " + std::string(r.ident) +
                                   " " + std::string(r.type) + " " + std::string(r.mhz) + ": " +
                                   (skipped ? p.why : std::string(r.details)) +
                                   (p.note.empty() ? "" : " (" + p.note + ")") +
                                   (off.empty() ? "" : "; " + off));
                // The index into plan_.rows, not the row of the list; editComment() gets from it
                // to the planned row.
                itemRows_.push_back(static_cast<int>(i));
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
            // With -1 there is no planned row behind this line, so F2 is refused on it.
            itemRows_.push_back(-1);
        }
        rowsWhere(true);
        // The plan may only count some of the skipped rows instead of listing them; a single
        // closing line stands for those.
        if (plan_.skipsUnlisted > 0) {
            const std::string more =
                "and " + std::to_string(plan_.skipsUnlisted) + " more rows skipped";
            items_.push_back(previewLine("", "", "", "", more));
            details_.push_back(more + ", not listed one by one");
            itemRows_.push_back(-1);
        }
        // A new plan may have fewer rows than the one before, so the selection has to be fitted to
        // the new count before it serves as an index.
        preview_.fit(static_cast<int>(items_.size()));
    }

    // Looks for words because idents_ starts as 200 blanks, not as an empty string.
    bool nothingTyped() const { return rvx::wordsOf(idents_).empty(); }

    // Rows that are skipped or unchanged do not count, nor does a freed channel that is kept: a
    // plan made only of those would leave the radio as it is.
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
        // The first case that applies gives the message. The question about existing channels
        // comes before the test for changes, because the answer is an input of the plan and may
        // decide whether anything changes at all.
        if (nothingTyped()) {
            message_ = "Type the idents of the airports first (KSFO KOAK).";
            focus_ = Field::Airports;
        } else if (!plan_.ok()) {
            // Relies on a plan that is not ok() having at least one error.
            message_ = rvx::cp437::shown(plan_.errors.front());
            if (!plan_.unknownAirports.empty()) focus_ = Field::Airports;
        } else if (!plan_.airportsThere.empty() && existing_ == Existing::Unasked) {
            message_ = "Replace the airports' channels in place (R), or add beside them (A)?";
            focus_ = Field::Existing;
        } else if (!changesSomething()) {
            const bool asTheyAre =
                std::any_of(plan_.rows.begin(), plan_.rows.end(),
                            [](const PlannedRow& p) { return p.fate == PlannedRow::kUnchanged; });
            // One unchanged row is enough for the first text. With no rows at all, the cause is
            // sought in the services, and the focus goes there below.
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
        // The conditions match those under which the corridor and the existing channels are drawn,
        // so the focus can reach only what is on the screen.
        std::vector<Field> f = {Field::Airports};
        if (c_.data) f.push_back(Field::Corridor);
        f.push_back(Field::Services);
        if (!plan_.airportsThere.empty()) f.push_back(Field::Existing);
        f.push_back(Field::Preview);
        return f;
    }

    void step(int by) {
        const std::vector<Field> f = fields();
        const auto at = std::find(f.begin(), f.end(), focus_) - f.begin();
        const auto n = static_cast<std::ptrdiff_t>(f.size());
        // Wraps at both ends. In C++ the remainder of a negative number is negative, hence the
        // second addition: with 5 fields, Shift+Tab on the first gives -1 % 5 = -1, then (-1 + 5)
        // % 5 = 4, the preview.
        focus_ = f[static_cast<std::size_t>(((at + by) % n + n) % n)];
    }

    // F1, Tab and the page keys are taken before the focus is looked at, so they work in every
    // field; paging moves the preview while the focus stays where it is.
    void act(const std::string& key) {
        const int count = static_cast<int>(items_.size());
        if (key == keys::F(1)) return showKeys();
        if (key == keys::Tab) return step(1);
        if (key == keys::ShiftTab) return step(-1);
        if (key == keys::PgUp || key == keys::PgDn)
            return preview_.page(key == keys::PgUp ? -1 : 1, count);
        if (focus_ == Field::Preview) {
            if (key == keys::F(2)) return editComment();
            // Up on the first row leaves the preview for the field above it, as Up does in the
            // other fields.
            if (key == keys::Up && preview_.selected == 1) return step(-1);
            preview_.move(key, count);
            return;
        }
        if (key == keys::Up || key == keys::Down) return step(key == keys::Up ? -1 : 1);
        if (focus_ == Field::Airports || focus_ == Field::Corridor) {
            // Only the field with the focus can change, so comparing both texts joined is enough.
            // A key that just moves the cursor leaves them equal and saves the replanning.
            const std::string before = idents_ + corridor_;
            if (focus_ == Field::Airports)
                identField().act(key);
            else
                corridorField().act(key);
            if (idents_ + corridor_ != before) replan();
        } else if (focus_ == Field::Services) {
            actOnServices(key);
        } else {
            actOnExisting(key);
        }
    }

    void actOnServices(const std::string& key) {
        // A reference into plan_, which replan() replaces. The list and the iterator into it must
        // not be used after that call, so the type is copied to serviceAt_ first.
        const std::vector<radio::ServiceCount>& s = plan_.services;
        if (s.empty()) return;
        auto at = std::find_if(s.begin(), s.end(), [this](const radio::ServiceCount& c) {
            return c.type == serviceAt_;
        });
        // The focus is remembered by the service's type, not its position, so it survives a
        // changed list; if the type is gone, the first service takes over.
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
        // The first Space, while nothing is answered, chooses Replace; after that it switches
        // between the two.
        if (key == keys::Space) e = e == Existing::Replace ? Existing::Add : Existing::Replace;
        // An answer that stays the same needs no new plan.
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
        // Sized by the longest line but kept inside the screen, with the position below held at
        // row 2 or lower and column 1 or further right when the screen is small.
        const int w = std::min(static_cast<int>(width) + 4, con_.width() - 2);
        const int h = static_cast<int>(lines.size()) + 3;
        const int top = std::max(2, (con_.height() - 1 - h) / 2);
        rvx::drawTextBox(con_, top, std::max(1, (con_.width() - w) / 2), w,
                         "KEYS OF THE AIRPORT LIST", lines);
        con_.showCursor(false);
        // The key that closes the help is used up here; the next turn of run() draws the form over
        // the box.
        c_.ui.waitKey();
    }

    // --- drawing ---

    Layout layout() const {
        // On a screen of 80 by 25 with airport data and one row of services: the frame spans rows
        // 2 to 24 and columns 2 to 79, the text starts in column 4 and is 79 - 2 - 3 = 74 wide,
        // the services are on row 6, the existing channels on 7, the heading on 9, and the list
        // has 23 - 1 - 10 = 12 rows from row 10.
        Layout l{};
        l.top = 2;
        l.bottom = con_.height() - 1;
        l.left = 2;
        l.right = con_.width() - 1;
        l.textLeft = l.left + 2;
        l.width = static_cast<std::size_t>(std::max(l.right - l.left - 3, 0));
        l.identRow = l.top + 1;
        l.noteRow = l.top + 2;
        l.corridorRow = c_.data ? l.top + 3 : 0;
        l.serviceRow = c_.data ? l.top + 4 : l.top + 3;
        // serviceRows() lays the toggles out by textLeft, width and serviceRow, so those three
        // have to be set before this call.
        l.existingRow = l.serviceRow + serviceRows(l);
        l.headRow = l.existingRow + 2;
        l.listTop = l.headRow + 1;
        l.summaryRow = l.bottom - 1;
        // At least one row, even where a low screen or many services leave no room.
        l.listRows = std::max(l.summaryRow - 1 - l.listTop, 1);
        return l;
    }

    int identWidth() const { return std::max(static_cast<int>(layout().width) - kLabelWidth, 1); }

    // The toggles in rows after the label, as many on a row as fit.
    std::vector<Toggle> toggles(const Layout& l) const {
        // With the text in column 4 and 74 wide, the first toggle is in column 14 and "[x]TWR 3",
        // 8 characters long, puts the next in column 24. One that would reach past column 77
        // starts a new row.
        std::vector<Toggle> out;
        const int first = l.textLeft + kLabelWidth, end = l.textLeft + static_cast<int>(l.width);
        int row = l.serviceRow, col = first;
        for (const radio::ServiceCount& s : plan_.services) {
            const auto on = on_.find(s.type);
            Toggle t{s.type, std::string(on != on_.end() && on->second ? "[x]" : "[ ]") +
                                 (s.type.empty() ? "-" : s.type) + " " + std::to_string(s.rows)};
            const int w = static_cast<int>(t.text.size());
            // The test for the first column keeps a toggle wider than the whole row from leaving
            // an empty row above it.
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
        // One row even without services, for the hint that drawServices() writes in their place.
        return t.empty() ? 1 : t.back().row - l.serviceRow + 1;
    }

    // Cuts the text to the room but does not pad it, so it relies on the cells behind having been
    // cleared.
    void write(int row, int col, const std::string& text, std::size_t room) {
        con_.writeAt(row, col, text.substr(0, room));
    }

    void draw() {
        const Layout l = layout();
        con_.setColours(rvx::colour::kWhite, rvx::colour::kBlack);
        // The row above the frame and the columns beside it are blank:
        // nothing stays there of the menus the list was opened from, or of
        // a wider box after a change of size.
        con_.writeAt(1, 1, std::string(static_cast<std::size_t>(con_.width()), ' '));
        for (int row = l.top; row <= l.bottom; ++row) {
            con_.writeAt(row, 1, " ");
            con_.writeAt(row, con_.width(), " ");
        }
        rvx::drawClearedBox(con_, l.top, l.left, l.bottom - l.top, l.right - l.left);
        // The 10 columns held back are for the key hint on the same row: at 80 columns the title
        // ends by column 67 and the hint starts in 69.
        write(l.top, l.left + 2, " AIRPORTS FROM " + rvx::cp437::shown(c_.listName) + " ",
              l.width - 10);
        con_.writeAt(l.top, l.right - 10, " F1 keys ");
        write(l.bottom, l.left + 2, std::string(kBottomHint), l.width);
        con_.writeAt(l.identRow, l.textLeft, kAirportsLabel);
        drawNote(l);
        drawCorridor(l);
        drawServices(l);
        drawExisting(l);
        rvx::drawDivider(con_, l.headRow - 1, l.left, l.right);
        write(l.headRow, l.textLeft, previewLine("CH", "FREQ.", "COMMENT", "FROM", ""), l.width);
        // Set at each draw because the list moves with the screen's size and the rows of services.
        // editComment() later takes its position from these values.
        preview_.top = l.listTop;
        preview_.left = l.textLeft;
        preview_.rows = l.listRows;
        preview_.width = l.width;
        preview_.fit(static_cast<int>(items_.size()));
        preview_.draw(c_.ui, items_, focus_ == Field::Preview);
        rvx::drawDivider(con_, l.summaryRow - 1, l.left, l.right);
        drawSummary(l);
        // Comes last so that nothing drawn after it moves the cursor out of the field being typed
        // in.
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
            // The remembered service is not in the list, as when the field is first entered: the
            // first one is marked and remembered, so the mark and the next Space agree.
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
        // The two answers take 20 + 2 + 19 = 41 columns at the right end, which leaves 74 - 41 - 2
        // = 31 for the label at 80 columns. "In the radio: KSFO 12, KOAK 9" fits with 29; a longer
        // one first loses its counts and is then cut with "...".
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
        // A message goes before everything else, even the details of the selected row. An error of
        // the plan is not marked while the preview is browsed, since the line shows the row's
        // details then.
        const bool problem = !message_.empty() || (!nothingTyped() && !plan_.ok());
        const bool browsing = focus_ == Field::Preview && !details_.empty() && message_.empty();
        std::string text = browsing ? details_[static_cast<std::size_t>(preview_.selected - 1)]
                           : !message_.empty() ? message_
                           : nothingTyped()    ? "Type the idents of the airports, blanks between "
                                                 "them (KSFO KOAK)."
                           : plan_.ok()        ? planSummary(plan_) + alongCount()
                                               : plan_.errors.front();
        text = rvx::cp437::shown(text).substr(0, l.width);
        con_.writeAt(l.summaryRow, l.textLeft, text);
        if (problem && !browsing)
            c_.ui.invertCells(l.summaryRow, l.textLeft, static_cast<int>(text.size()));
    }

    // The fields that are typed in; the cursor in the one the focus is on.
    void drawIdents(const Layout& l) {
        // Drawing a field leaves the cursor in it, so the corridor is drawn a second time when it
        // has the focus.
        if (c_.data) corridorField().draw(l.corridorRow, l.textLeft + kLabelWidth);
        identField().draw(l.identRow, l.textLeft + kLabelWidth);
        if (focus_ == Field::Corridor)
            corridorField().draw(l.corridorRow, l.textLeft + kLabelWidth);
        else if (focus_ != Field::Airports)
            con_.showCursor(false);
    }

    // Built anew for each use because its width follows the screen; text, cursor and scroll
    // position live in the members.
    rvx::LineField identField() {
        return {c_.ui, idents_, kIdentRoom, identWidth(), cursor_, origin_, kIdentCharacters};
    }

    rvx::LineField corridorField() {
        return {c_.ui,           corridor_,       kCorridorRoom,      kCorridorRoom,
                corridorCursor_, corridorOrigin_, kCorridorCharacters};
    }

    // The idents the list does not hold, and those the data holds without
    // a frequency.
    void drawNote(const Layout& l) {
        std::string note;
        if (!plan_.unknownAirports.empty())
            note = "Not in the list: " + rvx::cp437::shown(rvx::joined(plan_.unknownAirports, " "));
        if (!silent_.empty())
            note += (note.empty() ? "" : "  ") + std::string("No frequencies: ") +
                    rvx::joined(silent_, " ");
        if (!note.empty()) write(l.noteRow, l.textLeft + kLabelWidth, note, l.width - kLabelWidth);
    }

    // "Corridor: 10    nm  KSFO 6.6 nm off KSQL-KOAK, KHWD 5.1 nm off KSQL-KOAK"
    void drawCorridor(const Layout& l) {
        if (!c_.data) return;
        con_.writeAt(l.corridorRow, l.textLeft, kCorridorLabel);
        const int after = kLabelWidth + kCorridorRoom + 1;
        std::vector<std::string> told;
        for (const radio::NearAirport& a : along_) told.push_back(radio::nearAirportText(a));
        const bool blank = rvx::trimBlanks(corridor_).empty();
        // The order counts: a corridor that is no valid number is reported before any airports are
        // named.
        std::string text = corridorNm() < 0 ? "nm: a number from 0 to 500, please"
                           : !told.empty()  ? "nm  " + rvx::joined(told, ", ")
                           : blank          ? "nm  (the airports along each leg of the route)"
                                            : "nm  (no airport along the route)";
        const std::size_t room = l.width - static_cast<std::size_t>(after);
        if (text.size() > room) text = text.substr(0, room > 3 ? room - 3 : 0) + "...";
        write(l.corridorRow, l.textLeft + after, text, room);
    }

    // The corridor's width in nautical miles: 0 when none is typed, -1 for
    // what is not a number from 0 to 500.
    double corridorNm() const {
        const std::string t(rvx::trimBlanks(corridor_));
        if (t.empty()) return 0;
        double nm = -1;
        // The whole text has to be a number: "12.5" gives 12.5, while in "1.2.3" the reading stops
        // after "1.2", short of the end, and the answer is -1. A minus sign is not among the
        // characters the field takes.
        const auto [end, e] = std::from_chars(t.data(), t.data() + t.size(), nm);
        if (e != std::errc() || end != t.data() + t.size() || nm > kWidestCorridor) return -1;
        return nm;
    }

    // F2 on the preview: the comment of the row, changed before the import.
    void editComment() {
        if (items_.empty()) return;
        // selected counts from 1, the list from 0.
        const int at = itemRows_[static_cast<std::size_t>(preview_.selected - 1)];
        if (at < 0 || plan_.rows[static_cast<std::size_t>(at)].fate == PlannedRow::kSkipped) {
            message_ = "Only a row that goes in has a comment to change (F2).";
            return;
        }
        const PlannedRow& p = plan_.rows[static_cast<std::size_t>(at)];
        const Layout l = layout();
        // The selected row on the screen as last drawn: with the list at row 10, the first visible
        // item 5 and item 7 selected, that is row 12.
        const int row = preview_.top + preview_.selected - preview_.first;
        std::string note;
        const std::optional<std::string> comment = editPlannedComment(
            c_.ui, c_.radio, {p.channel, p.frequency, p.comment}, row,
            preview_.left + kCommentColumn,
            [&](const std::string& text) { sayOnSummary(l, text, true); }, note);
        if (!comment) return;
        // Kept by the row of the list, because a new plan may put the row at another place in the
        // preview. It has to be stored before replan(), which replaces the plan that p refers to.
        comments_[p.row] = *comment;
        message_ = note;
        replan();
    }

    void sayOnSummary(const Layout& l, const std::string& text, bool marked) {
        // Fitted to the full width so that a shorter text covers the one before it: this runs
        // during the comment's input, when draw() does not clear the line.
        write(l.summaryRow, l.textLeft, fitted(text, l.width), l.width);
        if (marked)
            c_.ui.invertCells(l.summaryRow, l.textLeft,
                              static_cast<int>(std::min(text.size(), l.width)));
    }

    // "; 2 airports along the route" after the summary; empty for none.
    std::string alongCount() const {
        const std::size_t n = along_.size();
        if (n == 0) return {};
        return "; " + std::to_string(n) + (n == 1 ? " airport" : " airports") + " along the route";
    }

    // The airports along the route that the plan takes, for the caller.
    void tellAlongTheRoute() {
        // An airport counts only if at least one of its rows is new or changed in place; one whose
        // rows are all skipped or unchanged is left out. The texts keep the order of along_.
        std::set<std::string> goIn;
        for (const PlannedRow& p : plan_.rows)
            if (p.fate == PlannedRow::kNew || p.fate == PlannedRow::kInPlace)
                goIn.insert(std::string(c_.list.row(p.row).ident));
        c_.alongTheRoute.clear();
        for (const radio::NearAirport& a : along_)
            if (goIn.count(a.ident)) c_.alongTheRoute.push_back(radio::nearAirportText(a));
    }

    // A reference: the context has to outlive the picker, which also writes alongTheRoute into it.
    AirportPickerContext& c_;
    rvx::Console& con_;
    std::string idents_, corridor_;
    int cursor_ = 1, origin_ = 1, corridorCursor_ = 1, corridorOrigin_ = 1;
    std::vector<radio::NearAirport> along_;        // the airports along the route that go in
    std::vector<std::string> silent_;              // idents of the data without a frequency
    std::map<std::size_t, std::string> comments_;  // given with F2, by the list's row
    std::map<std::string, bool> on_;               // each service seen: on or off
    std::string serviceAt_;                        // the service the focus is on
    Existing existing_ = Existing::Unasked;
    Field focus_ = Field::Airports;
    radio::AirportPlan plan_;
    std::vector<std::string> items_;    // the preview's rows
    std::vector<std::string> details_;  // what each says in full
    std::vector<int> itemRows_;         // the plan's row each shows; -1 for none
    rvx::ListView preview_;
    // Also holds the caller's notice at the start and what F2 has to say.
    std::string message_;  // why Enter did not import, until the next key
};

}  // namespace

// After Esc the result is empty and ctx.alongTheRoute is left as the caller had it; it is filled
// only when a plan is returned.
std::optional<radio::AirportPlan> pickAirports(AirportPickerContext& ctx) {
    return Picker(ctx).run();
}

}  // namespace kt
