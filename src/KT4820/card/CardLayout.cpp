/*
 * Places a card's texts and rules on pages, trying smaller and smaller print until all of it fits
 * one page. Each try builds a fresh Layout, which flattens the groups into a list of lines and
 * lets them flow down columns and then onto new pages. The current column and the height y_ are
 * the only position kept, and each drawing method moves y_ on by the height of what it drew. The
 * page feet come last, when the number of pages is known.
 */
#include "card/CardLayout.h"

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace kt::card {
namespace {

constexpr double kA5Width = 419.53, kA5Height = 595.28;

// The sizes of everything at one print size: k is the frequency's size over
// kFrequencySize.
struct Metrics {
    // Almost everything grows with the print size, but the margin follows the paper's scale alone.
    // Trying smaller print thus leaves the margins as they are and gives all the space won to the
    // channels. At a frequency of 12 points k is 12 / 15 = 0.8, so a comment is 9.6 points high.
    explicit Metrics(double frequencySize, double scale)
        : k(frequencySize / kFrequencySize), frequency(frequencySize), margin(24 * scale) {}
    double k;
    double frequency;
    double margin;
    double number() const { return 12 * k; }
    double comment() const { return 12 * k; }
    double mark() const { return 11 * k; }
    double duplex() const { return 10 * k; }
    double heading() const { return 11 * k; }
    double title() const { return 14 * k; }
    double foot() const { return 8 * k; }
    double gap() const { return 6 * k; }
    double gutter() const { return 14 * k; }
    double channelHeight() const { return 1.3 * frequency; }
    double headingHeight() const { return 1.9 * heading(); }
    double wxLineHeight() const { return 1.3 * comment(); }
};

double advance(double size) {
    return rvx::kMonospaceAdvance * size;
}

// The x of each part of a channel's line, from the column's left edge.
struct Columns {
    // Each part starts where the widest text before it ends: 2 characters for the number, 7 for
    // the frequency ("121.500"), 7 for the comment ("SFO-TWR") and 11 for the duplex ("dup " and 7
    // more). A longer text would run into its neighbour, since nothing is cut here. Without duplex
    // channels the column ends after the "I" mark, less the gap that would have followed it, which
    // may make room for another column.
    Columns(const Metrics& m, bool withDuplex) {
        numberEnd = 2 * advance(m.number());
        frequency = numberEnd + m.gap();
        comment = frequency + 7 * advance(m.frequency) + 1.3 * m.gap();
        lockOut = comment + 7 * advance(m.comment()) + 1.5 * m.gap();
        txInhibit = lockOut + 2 * advance(m.mark());
        duplex = txInhibit + advance(m.mark()) + m.gap();
        width = withDuplex ? duplex + 11 * advance(m.duplex()) : duplex - m.gap();
    }
    double numberEnd, frequency, comment, lockOut, txInhibit, duplex, width;
};

// One line of the flow: a heading, a channel or the WX table.
struct Line {
    enum Kind { Heading, Channel, WxTable } kind;
    // Both pointers lead into the CardContent, which must outlive the lines and stay unchanged
    // while they are in use.
    const CardGroup* group;
    const CardChannel* channel = nullptr;
    std::string text;  // a heading's or the WX table's
};

std::string headingOf(const CardGroup& g) {
    switch (g.kind) {
        case GroupKind::Airport:
            return g.name;
        case GroupKind::NoComment:
            return "NO COMMENT";
        case GroupKind::Wx:
            return "WX";
    }
    return {};
}

// "WX 1-10, locked out: 3 7"; "WX ch disabled".
std::string wxTable(const CardContent& card) {
    if (!card.wxEnabled) return "WX ch disabled";
    if (card.wxLockedOut.empty()) return "WX 1-10";
    std::string s = "WX 1-10, L:";
    for (int n : card.wxLockedOut) s += " " + std::to_string(n);
    return s;
}

std::vector<Line> flowLines(const CardContent& card) {
    std::vector<Line> lines;
    for (const CardGroup& g : card.groups) {
        lines.push_back({Line::Heading, &g, nullptr, headingOf(g)});
        for (const CardChannel& c : g.channels) lines.push_back({Line::Channel, &g, &c, {}});
        // The WX table line closes its group, so a WX heading has a line below it even when the
        // group holds no channels.
        if (g.kind == GroupKind::Wx) lines.push_back({Line::WxTable, &g, nullptr, wxTable(card)});
    }
    return lines;
}

bool anyDuplex(const CardContent& card) {
    for (const CardGroup& g : card.groups)
        for (const CardChannel& c : g.channels)
            if (!c.duplex.empty()) return true;
    return false;
}

class Layout {
  public:
    Layout(const CardContent& card, const Paper& paper, const CardTitle& title, const Metrics& m)
        : card_(card), paper_(paper), title_(title), m_(m), columns_(m, anyDuplex(card)) {
        const double usable = paper.width - 2 * m.margin;
        // n columns need n widths and n - 1 gutters, so one gutter is added to the usable width
        // before dividing. On A5 at 15 points the usable width is 371.53; with columns 170 wide,
        // (371.53 + 14) / 184 gives 2. The columns are then stretched to share the full width,
        // (371.53 - 14) / 2 = 178.77 each. At least one column is kept, even on paper too narrow
        // for it.
        columnCount_ =
            std::max(1, static_cast<int>((usable + m.gutter()) / (columns_.width + m.gutter())));
        columnWidth_ = (usable - (columnCount_ - 1) * m.gutter()) / columnCount_;
        // On A5 at 15 points the body runs from 24 + 22.4 + 5.5 = 51.9 to 595.28 - 24 - 17.6 =
        // 553.68. After a heading of 20.9, a column holds 24 channels of 19.5 each.
        bodyTop_ = m.margin + 1.6 * m.title() + 0.5 * m.heading();
        bodyBottom_ = paper.height - m.margin - 2.2 * m.foot();
    }

    rvx::Document run() {
        doc_.width = paper_.width;
        doc_.height = paper_.height;
        doc_.title = title_.left;
        newPage();
        const std::vector<Line> lines = flowLines(card_);
        const CardGroup* group = nullptr;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            if (l.kind == Line::Heading) {
                // A heading stands with at least the line after it.
                const double next = i + 1 < lines.size() ? height(lines[i + 1]) : 0;
                // Counting the next line's height as well keeps a heading from standing alone at
                // the foot of a column.
                if (y_ + height(l) + next > bodyBottom_) nextColumn();
                heading(l.text);
                group = l.group;
                continue;
            }
            // A line moves on at most once and is then drawn whatever its height, so the loop ends
            // even if a line is taller than a column.
            if (y_ + height(l) > bodyBottom_) {
                nextColumn();
                if (group) heading(headingOf(*group) + " (cont.)");
            }
            if (l.kind == Line::Channel)
                channel(*l.channel);
            else
                wxLine(l.text);
        }
        // There are no lines only when the card has no groups. The note keeps the page from
        // looking like a failed print.
        if (lines.empty()) wxLine("no channels in use");
        for (std::size_t p = 0; p < doc_.pages.size(); ++p) foot(doc_.pages[p], p);
        return doc_;
    }

  private:
    // These heights must equal what heading, channel and wxLine add to y_; otherwise the fit tests
    // in run no longer match what is drawn.
    double height(const Line& l) const {
        switch (l.kind) {
            case Line::Heading:
                return m_.headingHeight();
            case Line::Channel:
                return m_.channelHeight();
            case Line::WxTable:
                return m_.wxLineHeight();
        }
        return 0;
    }

    rvx::Page& page() { return doc_.pages.back(); }
    double left() const { return m_.margin + column_ * (columnWidth_ + m_.gutter()); }

    void text(double x, double y, double size, bool bold, std::string t) {
        page().texts.push_back({x, y, size, bold, std::move(t)});
    }
    // A text whose right end is at x.
    void textEndingAt(double x, double y, double size, bool bold, const std::string& t) {
        text(x - rvx::monospaceWidth(t, size), y, size, bold, t);
    }

    void newPage() {
        doc_.pages.emplace_back();
        column_ = 0;
        y_ = bodyTop_;
        const double baseline = m_.margin + m_.title();
        const double width = paper_.width - 2 * m_.margin;
        const std::string right = rvx::printableText(title_.right);
        // The right title takes its own width plus one character, so the two titles cannot touch.
        const double rightWidth =
            right.empty() ? 0 : rvx::monospaceWidth(right, m_.title()) + advance(m_.title());
        // Counts the whole characters left for the left title. The lower bound of 0 matters
        // because converting a negative double to std::size_t is undefined.
        const auto room =
            static_cast<std::size_t>(std::max(0.0, (width - rightWidth) / advance(m_.title())));
        text(m_.margin, baseline, m_.title(), true,
             rvx::fitText(rvx::printableText(title_.left), room));
        if (!right.empty())
            textEndingAt(paper_.width - m_.margin, baseline, m_.title(), false, right);
        const double rule = baseline + 0.45 * m_.title();
        page().lines.push_back({m_.margin, rule, paper_.width - m_.margin, rule, 1.0});
    }

    void nextColumn() {
        // newPage sets the column back to 0; within the same page only y_ has to return to the
        // top.
        if (++column_ >= columnCount_) newPage();
        y_ = bodyTop_;
    }

    void heading(const std::string& name) {
        const double baseline = y_ + 1.35 * m_.heading();
        text(left(), baseline, m_.heading(), true, name);
        const double under = baseline + 0.3 * m_.heading();
        // The rule spans the whole stretched column, not just the name.
        page().lines.push_back({left(), under, left() + columnWidth_, under, 0.5});
        y_ += m_.headingHeight();
    }

    void channel(const CardChannel& c) {
        // y_ is the top of the line. The number, comment and marks share the frequency's baseline,
        // so their different sizes still stand on one line.
        const double baseline = y_ + 0.95 * m_.frequency;
        const double x = left();
        textEndingAt(x + columns_.numberEnd, baseline, m_.number(), false,
                     std::to_string(c.number));
        text(x + columns_.frequency, baseline, m_.frequency, true, c.frequency);
        if (!c.comment.empty())
            text(x + columns_.comment, baseline, m_.comment(), false, c.comment);
        if (c.lockOut) text(x + columns_.lockOut, baseline, m_.mark(), true, "L");
        if (c.txInhibit) text(x + columns_.txInhibit, baseline, m_.mark(), true, "I");
        if (!c.duplex.empty())
            text(x + columns_.duplex, baseline, m_.duplex(), false, "dup " + c.duplex);
        y_ += m_.channelHeight();
    }

    void wxLine(const std::string& t) {
        text(left() + columns_.frequency, y_ + 0.95 * m_.comment(), m_.comment(), false, t);
        y_ += m_.wxLineHeight();
    }

    // Writes to the page it is given and not to page(), which is the last one, because run calls
    // it for every page after the flow is done.
    void foot(rvx::Page& p, std::size_t index) {
        const double baseline = paper_.height - m_.margin;
        std::string legend = "L lock-out  I Tx inhibit";
        if (!title_.foot.empty()) legend += "  " + rvx::printableText(title_.foot);
        p.texts.push_back({m_.margin, baseline, m_.foot(), false, legend});
        if (doc_.pages.size() < 2) return;
        const std::string n =
            "page " + std::to_string(index + 1) + " of " + std::to_string(doc_.pages.size());
        p.texts.push_back({paper_.width - m_.margin - rvx::monospaceWidth(n, m_.foot()), baseline,
                           m_.foot(), false, n});
    }

    const CardContent& card_;
    const Paper& paper_;
    const CardTitle& title_;
    Metrics m_;
    Columns columns_;
    int columnCount_ = 1;
    double columnWidth_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    rvx::Document doc_;
    int column_ = 0;
    double y_ = 0;
};

}  // namespace

const std::vector<Paper>& papers() {
    // The table is static, so the pointers paperNamed returns stay valid for the rest of the run.
    // Its order matters: writeCard takes the first entry when no name matches.
    static const std::vector<Paper> table = {
        {"a5", kA5Width, kA5Height, "148 x 210 mm"},
        {"a4", 595.28, 841.89, "210 x 297 mm"},
        {"letter", 612, 792, "8.5 x 11 in"},
        {"kneeboard", 360, 576, "5 x 8 in"},
    };
    return table;
}

const Paper* paperNamed(std::string_view name) {
    for (const Paper& p : papers())
        if (rvx::equalsIgnoringCase(name, p.name)) return &p;
    return nullptr;
}

rvx::Document layoutCard(const CardContent& card, const Paper& paper, const CardTitle& title) {
    // The smaller ratio is used so that the print outgrows neither side. Letter gives 612 / 419.53
    // = 1.46 and 792 / 595.28 = 1.33, so 2 * 15 * 1.33 = 39.9 is cut to 39 and the print starts at
    // 19.5 points. The kneeboard size starts at 12.5 in the same way.
    const double scale = std::min(paper.width / kA5Width, paper.height / kA5Height);
    // The largest print, in half points, that puts the card on one page,
    // and no smaller than the smallest legible one.
    const double largest = std::max(kSmallestFrequency, std::floor(2 * kFrequencySize * scale) / 2);
    rvx::Document doc;
    // Half points are exact in a double, so the loop does reach 12. As largest is never below
    // that, at least one layout is made; if none fits one page, the last one, at 12 points, is
    // returned with all its pages.
    for (double size = largest; size >= kSmallestFrequency; size -= 0.5) {
        doc = Layout(card, paper, title, Metrics(size, scale)).run();
        if (doc.pages.size() == 1) break;
    }
    return doc;
}

}  // namespace kt::card
