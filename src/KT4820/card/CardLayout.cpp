/*
 * Finds the largest print at which a card fits one page, then places its texts and rules at
 * coordinates in points. layoutCard() tries the sizes downwards: for each, Metrics gives the
 * sizes, Columns the places within a channel's line, and a fresh Layout flows the lines of
 * flowLines() down columns and pages. The pages that come out decide whether the size is taken, so
 * a trial is a full layout. Layout keeps the current column and height as it goes; the feet come
 * last, once the pages can be counted.
 */
#include "card/CardLayout.h"

#include <algorithm>
#include <cmath>

#include "text/Text.h"

namespace kt::card {
namespace {

constexpr double kKneeboardWidth = 360;
constexpr std::size_t kLongestService = 16;  // characters a column makes room for
constexpr std::size_t kShortestService = 5;  // a service is cut no shorter

double advance(double size) {
    return rvx::kMonospaceAdvance * size;
}

// The sizes of everything at one frequency size f; the title, the foot and
// the margin follow the paper alone.
struct Metrics {
    // Title and foot grow with the paper up to a cap, and the margin has a floor. Kneeboard, 360
    // wide: title 10, foot 7, margin 14.4. Letter, 612 wide: title 14 (17 before the cap), foot 9
    // (11.9 before it), margin 24.48.
    Metrics(double f, const Paper& paper)
        : frequency(f),
          title(std::min(14.0, 10 * paper.width / kKneeboardWidth)),
          foot(std::min(9.0, 7 * paper.width / kKneeboardWidth)),
          margin(std::max(14.0, 0.04 * paper.width)) {}
    double frequency, title, foot, margin;
    // At frequency size 20 the number prints at 12.4 and a heading at 14.4, and a channel's line
    // takes 24 of the column's height.
    double number() const { return 0.62 * frequency; }
    double small() const { return 0.58 * frequency; }  // service, comment, marks, the WX table
    double duplex() const { return 0.52 * frequency; }
    double heading() const { return 0.72 * frequency; }
    double gutter() const { return 0.7 * frequency; }
    double channelHeight() const { return 1.2 * frequency; }
    double headingHeight() const { return 1.55 * heading(); }
    double wxLineHeight() const { return 1.3 * small(); }
};

// What the card holds that its columns make room for.
struct Shape {
    std::size_t service = 0;  // characters of the longest service
    bool lockOut = false, txInhibit = false, duplex = false;
};

Shape shapeOf(const CardContent& card) {
    Shape s;
    // Locked-out WX channels count like memory channels, so that the legend explains the L in the
    // WX table's line.
    s.lockOut = !card.wxLockedOut.empty();
    for (const CardGroup& g : card.groups) {
        for (const CardChannel& c : g.channels) {
            s.service = std::max(s.service, rvx::characterCount(c.service));
            s.lockOut = s.lockOut || c.lockOut;
            s.txInhibit = s.txInhibit || c.txInhibit;
            s.duplex = s.duplex || !c.duplex.empty();
        }
    }
    // The cap holds even where columnsWithin() may not cut: a service of 20 characters gets room
    // for 16, and channel() shortens it.
    s.service = std::min(s.service, kLongestService);
    return s;
}

// The x of each part of a channel's line, from the column's left edge,
// with room for `service` characters of the service.
struct Columns {
    Columns(const Metrics& m, const Shape& shape, std::size_t serviceChars)
        : service(serviceChars) {
        const double s = advance(m.small());
        numberEnd = 2 * advance(m.number());
        frequency = numberEnd + 0.25 * m.frequency;
        serviceAt = frequency + 7 * advance(m.frequency) + 0.35 * m.frequency;
        // One character more than the service keeps the two texts apart: a service of 11 puts the
        // comment 12 small characters further right. Without services the part takes no room at
        // all.
        comment = serviceAt + (service > 0 ? static_cast<double>(service + 1) * s : 0);
        lockOut = comment + 7.6 * s;
        txInhibit = lockOut + (shape.lockOut ? 1.6 * s : 0);
        double end = comment + 7 * s;
        if (shape.lockOut || shape.txInhibit) end = txInhibit + s;
        duplex = end + 0.5 * m.frequency;
        // "dup " and a frequency such as "121.500" make the 11 characters.
        width = shape.duplex ? duplex + 11 * advance(m.duplex()) : end;
    }
    std::size_t service;
    double numberEnd, frequency, serviceAt, comment, lockOut, txInhibit, duplex, width;
};

// The widest column that fits `room`, its service cut where it must be;
// false when not even the shortest service fits.
bool columnsWithin(const Metrics& m, const Shape& shape, double room, bool mayCut, Columns& out) {
    // The test before each step down ends the loop at `shortest`, so the unsigned count cannot
    // wrap below zero. With cutting allowed, a service of 12 is tried at 12 down to 5, one of 3 at
    // 3 alone. On false, `out` still holds the last columns tried.
    std::size_t service = shape.service;
    const std::size_t shortest = mayCut ? std::min(shape.service, kShortestService) : shape.service;
    for (;; --service) {
        out = Columns(m, shape, service);
        if (out.width <= room) return true;
        if (service <= shortest) return false;
    }
}

// One line of the flow: a heading, a channel or the WX table.
struct Line {
    enum Kind { Heading, Channel, WxTable } kind;
    // Both pointers lead into the CardContent, which must outlive the lines and keep its groups
    // and channels in place meanwhile.
    const CardGroup* group;
    const CardChannel* channel = nullptr;
    std::string text;  // a heading's or the WX table's
};

std::string headingOf(const CardGroup& g) {
    switch (g.kind) {
        case GroupKind::Airport:
            if (g.ident.empty()) return g.name;
            return g.airportName.empty() ? g.ident : g.ident + "  " + g.airportName;
        case GroupKind::Other:
            return "OTHER";
        case GroupKind::Wx:
            return "WX";
    }
    return {};
}

// "WX 1-10, L: 3 7"; "WX ch disabled".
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
        // The table's line follows the group's channels, so a WX group without channels still has
        // a line under its heading.
        if (g.kind == GroupKind::Wx) lines.push_back({Line::WxTable, &g, nullptr, wxTable(card)});
    }
    return lines;
}

// "L lock-out  I Tx inhibit": the marks the card uses.
std::string legendOf(const Shape& shape) {
    std::vector<std::string> marks;
    if (shape.lockOut) marks.emplace_back("L lock-out");
    if (shape.txInhibit) marks.emplace_back("I Tx inhibit");
    return rvx::joined(marks, "  ");
}

double usableWidth(const Metrics& m, const Paper& paper) {
    return paper.width - 2 * m.margin;
}

double columnRoom(const Metrics& m, const Paper& paper, int columns) {
    // Two columns share what one gutter leaves: on the kneeboard at size 12, (331.2 - 8.4) / 2 =
    // 161.4 each.
    return (usableWidth(m, paper) - (columns - 1) * m.gutter()) / columns;
}

// One object lays out one card once: a second run() would add its pages to those already in doc_.
// Card, paper and title are held by reference and must live until run() returns. The columns must
// have been computed from the same metrics and column count, or the parts of a line would not
// match the column's width.
class Layout {
  public:
    Layout(const CardContent& card, const Paper& paper, const CardTitle& title, const Metrics& m,
           const Shape& shape, const Columns& columns, int columnCount)
        : card_(card),
          paper_(paper),
          title_(title),
          m_(m),
          shape_(shape),
          columns_(columns),
          columnCount_(columnCount),
          columnWidth_(columnRoom(m, paper, columnCount)) {
        // The body lies between the title's rule, 1.45 title sizes below the margin, and two foot
        // lines of 1.3 foot sizes each. Kneeboard at size 12: from 32.99 to 543.4, enough for one
        // heading (13.39) and 34 channels (14.4 each) in a column.
        bodyTop_ = m.margin + 1.6 * m.title + 0.3 * m.heading();
        bodyBottom_ = paper.height - m.margin - 2.6 * m.foot;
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
                // Counting the next line's height also keeps that line from breaking away just
                // after its heading, which would print the heading twice, the second time with
                // "(cont.)".
                if (y_ + height(l) + next > bodyBottom_) nextColumn();
                heading(l.text);
                group = l.group;
                continue;
            }
            if (y_ + height(l) > bodyBottom_) {
                nextColumn();
                if (group) heading(headingOf(*group) + " (cont.)");
            }
            if (l.kind == Line::Channel)
                channel(*l.channel);
            else
                wxLine(l.text);
        }
        // An empty card still gets its page with title and foot, and this one line as its body.
        if (lines.empty()) wxLine("no channels in use");
        for (std::size_t p = 0; p < doc_.pages.size(); ++p) foot(doc_.pages[p], p);
        return doc_;
    }

  private:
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
    // A text cut to the characters that fit `width` at size.
    static std::string fitted(const std::string& t, double width, double size) {
        // Only whole characters count: room for 20.7 gives 20. The floor of 0 is for a right-hand
        // title that leaves less than no width, since a negative value has no valid conversion to
        // size_t.
        return rvx::fitText(rvx::printableText(t),
                            static_cast<std::size_t>(std::max(0.0, width / advance(size))));
    }

    void newPage() {
        doc_.pages.emplace_back();
        column_ = 0;
        y_ = bodyTop_;
        const double baseline = m_.margin + m_.title;
        const std::string right = rvx::printableText(title_.right);
        // The right text keeps its full width plus one character of gap; the left title is cut to
        // what remains.
        const double rightWidth =
            right.empty() ? 0 : rvx::monospaceWidth(right, m_.title) + advance(m_.title);
        text(m_.margin, baseline, m_.title, true,
             fitted(title_.left, usableWidth(m_, paper_) - rightWidth, m_.title));
        if (!right.empty())
            textEndingAt(paper_.width - m_.margin, baseline, m_.title, false, right);
        const double rule = baseline + 0.45 * m_.title;
        page().lines.push_back({m_.margin, rule, paper_.width - m_.margin, rule, 1.0});
    }

    void nextColumn() {
        // newPage() puts column_ back to 0, so a page's columns fill from left to right before the
        // next page begins.
        if (++column_ >= columnCount_) newPage();
        y_ = bodyTop_;
    }

    void heading(const std::string& name) {
        const double baseline = y_ + 1.2 * m_.heading();
        text(left(), baseline, m_.heading(), true, fitted(name, columnWidth_, m_.heading()));
        const double under = baseline + 0.25 * m_.heading();
        page().lines.push_back({left(), under, left() + columnWidth_, under, 0.5});
        y_ += m_.headingHeight();
    }

    void channel(const CardChannel& c) {
        const double baseline = y_ + 0.95 * m_.frequency;
        const double x = left(), s = m_.small();
        // Placed by its right end, so that 7 and 12 line up on their last digit.
        textEndingAt(x + columns_.numberEnd, baseline, m_.number(), false,
                     std::to_string(c.number));
        text(x + columns_.frequency, baseline, m_.frequency, true, c.frequency);
        if (!c.service.empty() && columns_.service > 0)
            text(x + columns_.serviceAt, baseline, s, false,
                 rvx::fitText(rvx::printableText(c.service), columns_.service));
        if (!c.comment.empty()) text(x + columns_.comment, baseline, s, false, c.comment);
        if (c.lockOut) text(x + columns_.lockOut, baseline, s, true, "L");
        if (c.txInhibit) text(x + columns_.txInhibit, baseline, s, true, "I");
        if (!c.duplex.empty())
            text(x + columns_.duplex, baseline, m_.duplex(), false, "dup " + c.duplex);
        y_ += m_.channelHeight();
    }

    void wxLine(const std::string& t) {
        // Indented to where the frequencies start, so the line stands under them and not under the
        // channel numbers.
        text(left() + columns_.frequency, y_ + 0.95 * m_.small(), m_.small(), false, t);
        y_ += m_.wxLineHeight();
    }

    void foot(rvx::Page& p, std::size_t index) {
        // Legend and page number share the upper line, at the left and the right; the foot line
        // has the lower one. The texts go into p directly, because text() would put them on the
        // last page.
        const double bottom = paper_.height - m_.margin, above = bottom - 1.3 * m_.foot;
        const std::string legend = legendOf(shape_);
        if (!legend.empty()) p.texts.push_back({m_.margin, above, m_.foot, false, legend});
        const std::string line = fitted(title_.foot, usableWidth(m_, paper_), m_.foot);
        if (!line.empty()) p.texts.push_back({m_.margin, bottom, m_.foot, false, line});
        if (doc_.pages.size() < 2) return;
        const std::string n =
            "page " + std::to_string(index + 1) + " of " + std::to_string(doc_.pages.size());
        p.texts.push_back(
            {paper_.width - m_.margin - rvx::monospaceWidth(n, m_.foot), above, m_.foot, false, n});
    }

    const CardContent& card_;
    const Paper& paper_;
    const CardTitle& title_;
    Metrics m_;
    Shape shape_;
    Columns columns_;
    int columnCount_ = 1;
    double columnWidth_ = 0, bodyTop_ = 0, bodyBottom_ = 0;
    rvx::Document doc_;
    int column_ = 0;
    double y_ = 0;
};

}  // namespace

const std::vector<Paper>& papers() {
    // Static, so the pointers paperNamed() hands out stay good. The sizes are points, 72 to the
    // inch: 5 x 8 inches make 360 x 576.
    static const std::vector<Paper> table = {
        {"a5", 419.53, 595.28, "148 x 210 mm"},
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

LaidOutCard layoutCard(const CardContent& card, const Paper& paper, const CardTitle& title) {
    const Shape shape = shapeOf(card);
    Columns columns(Metrics(kSmallestFrequency, paper), shape, 0);
    // The largest print, in half points, that puts the card on one page in
    // one column or two, every service whole.
    for (double f = kLargestFrequency; f >= kSmallestFrequency; f -= 0.5) {
        const Metrics m(f, paper);
        // The order decides a tie: one column is tried first, and the first layout of a single
        // page is returned. Half points are exact in binary, so f does reach 12 before the loop
        // ends.
        for (int count : {1, 2}) {
            if (!columnsWithin(m, shape, columnRoom(m, paper, count), false, columns)) continue;
            rvx::Document doc = Layout(card, paper, title, m, shape, columns, count).run();
            if (doc.pages.size() == 1) return {std::move(doc), f, count};
        }
    }
    // Not even that: the smallest print on as many pages as it takes, in
    // two columns where they fit, the services cut where they must be.
    const Metrics m(kSmallestFrequency, paper);
    int count = 2;
    if (!columnsWithin(m, shape, columnRoom(m, paper, 2), true, columns)) {
        count = 1;
        // The result is not tested, as there is nothing further to fall back on: `columns` then
        // holds the narrowest try, and the card is laid out with that.
        columnsWithin(m, shape, columnRoom(m, paper, 1), true, columns);
    }
    return {Layout(card, paper, title, m, shape, columns, count).run(), kSmallestFrequency, count};
}

}  // namespace kt::card
