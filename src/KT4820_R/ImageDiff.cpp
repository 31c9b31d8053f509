#include "ImageDiff.h"

#include <cstdio>
#include <vector>

#include "Airports.h"
#include "CellNames.h"
#include "Cells.h"
#include "ChannelOps.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

// Every cell's text as the tables show the image.
std::vector<std::string> cellTexts(const rvx::MemoryImage& image, const Model& model,
                                   const std::vector<NamedCell>& cells) {
    rvx::MemoryImage copy = image;
    RadioState radio(model, copy);
    readDuplexFunction(radio);
    deriveBandEdges(radio);
    std::vector<std::string> texts;
    texts.reserve(cells.size());
    for (const NamedCell& c : cells) {
        int width = c.width;
        texts.emplace_back(formatCell(radio, c.tableCode, c.fieldCode, c.row, width));
    }
    return texts;
}

std::string shown(const std::string& text) {
    const std::string_view t = rvx::trimBlanks(text);
    return t.empty() ? std::string("(blank)") : std::string(t);
}

// Whether the byte at address, taken alone from `from` into `into`, changes a
// cell text of `into`.
bool byteShown(const rvx::MemoryImage& into, const rvx::MemoryImage& from, rvx::Address address,
               const Model& model, const std::vector<NamedCell>& cells,
               const std::vector<std::string>& texts) {
    rvx::MemoryImage changed = into;
    changed.setByte(address, from.byte(address));
    return cellTexts(changed, model, cells) != texts;
}

// The text of MEMORY cell fieldCode of channel n (from 1).
const std::string& channelText(const std::vector<NamedCell>& cells,
                               const std::vector<std::string>& texts, int n, int fieldCode) {
    static const std::string none;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].tableCode == table::kMemory && cells[i].row == n - 1 &&
            cells[i].fieldCode == fieldCode)
            return texts[i];
    return none;
}

// An unused channel that shows nothing: no comment, no lock-out, no Tx INH.
bool blankChannel(const rvx::Bytes& c) {
    const unsigned flags = rvx::byteAt(c, map::ch::kFlags);
    if ((flags & (1u << map::ch::kInhibitBit)) == 0) return false;
    if (flags & ((1u << map::ch::kLockOutBit) | (1u << map::ch::kTxInhibitBit))) return false;
    for (int i = 0; i < map::ch::kCommentLength; ++i)
        if (rvx::byteAt(c, static_cast<std::size_t>(map::ch::kComment + i)) != 0) return false;
    return true;
}

// Which channel of A each channel of B is (0: none, a new one), and where
// each channel of A went (0: nowhere), for channels 1 to count.
struct ChannelMatch {
    explicit ChannelMatch(int count)
        : count(count),
          from(static_cast<std::size_t>(count) + 1),
          to(static_cast<std::size_t>(count) + 1),
          moved(static_cast<std::size_t>(count) + 1) {}
    int count;
    std::vector<int> from, to;
    std::vector<bool> moved;  // from[j] stands at another number
    void pair(int i, int j) {
        from[static_cast<std::size_t>(j)] = i;
        to[static_cast<std::size_t>(i)] = j;
        moved[static_cast<std::size_t>(j)] = i != j;
    }
    bool fromFree(int i) const { return to[static_cast<std::size_t>(i)] == 0; }
    bool toFree(int j) const { return from[static_cast<std::size_t>(j)] == 0; }
};

struct Channels {
    std::vector<rvx::Bytes> a, b;  // index n - 1
    const rvx::Bytes& inA(int n) const { return a[static_cast<std::size_t>(n - 1)]; }
    const rvx::Bytes& inB(int n) const { return b[static_cast<std::size_t>(n - 1)]; }
    int count() const { return static_cast<int>(a.size()); }
};

// Same frequency or the same comment, as the tables show them: one channel
// that moved and changed.
bool alike(const Channels& ch, const std::vector<NamedCell>& cells,
           const std::vector<std::string>& textsA, const std::vector<std::string>& textsB, int i,
           int j) {
    const std::string comment = channelComment(ch.inA(i));
    return channelText(cells, textsA, i, fieldcode::kFrequency) ==
               channelText(cells, textsB, j, fieldcode::kFrequency) ||
           (!comment.empty() && comment == channelComment(ch.inB(j)));
}

ChannelMatch matchChannels(const Channels& ch, const std::vector<NamedCell>& cells,
                           const std::vector<std::string>& textsA,
                           const std::vector<std::string>& textsB) {
    const int count = ch.count();
    ChannelMatch m(count);
    for (int n = 1; n <= count; ++n)
        if (ch.inA(n) == ch.inB(n)) m.pair(n, n);
    // Moved whole: of equal channels, the first still unmatched.
    for (int j = 1; j <= count; ++j) {
        for (int i = 1; i <= count && m.toFree(j); ++i)
            if (m.fromFree(i) && ch.inA(i) == ch.inB(j)) m.pair(i, j);
    }
    // Changed where it stands.
    for (int n = 1; n <= count; ++n)
        if (m.fromFree(n) && m.toFree(n)) m.pair(n, n);
    // Moved and changed: A's place now holds a moved channel, B's held one
    // that moved away.
    for (int i = 1; i <= count; ++i) {
        if (!m.fromFree(i) || blankChannel(ch.inA(i))) continue;
        for (int j = 1; j <= count; ++j)
            if (m.toFree(j) && !blankChannel(ch.inB(j)) && alike(ch, cells, textsA, textsB, i, j)) {
                m.pair(i, j);
                break;
            }
    }
    return m;
}

// "121.500 TWR-ONE": what a removed channel was.
std::string channelSummary(const Channels& ch, const std::vector<NamedCell>& cells,
                           const std::vector<std::string>& texts, int n) {
    std::string s(rvx::trimBlanks(channelText(cells, texts, n, fieldcode::kFrequency)));
    const std::string comment = channelComment(ch.inA(n));
    return comment.empty() ? s : s + " " + comment;
}

// The lines of moves and removals, by A's numbers.
std::vector<std::string> channelLines(const Channels& ch, const ChannelMatch& m,
                                      const std::vector<NamedCell>& cells,
                                      const std::vector<std::string>& textsA) {
    std::vector<std::string> lines;
    for (int i = 1; i <= m.count; ++i) {
        const int j = m.to[static_cast<std::size_t>(i)];
        if (blankChannel(ch.inA(i)) || j == i) continue;
        const std::string name = "channel " + std::to_string(i);
        if (j != 0)
            lines.push_back(name + " moved to " + std::to_string(j));
        else
            lines.push_back(name + " removed: " + channelSummary(ch, cells, textsA, i));
    }
    return lines;
}

// A with its channels where B has them: each channel of B gets the channel
// of A it is, or, when it is new, an unused channel (itself when it is one).
rvx::MemoryImage arranged(const rvx::MemoryImage& a, const Channels& ch, const ChannelMatch& m,
                          const Model& model) {
    rvx::MemoryImage out = a;
    RadioState radio(model, out);
    deriveBandEdges(radio);
    const rvx::Bytes unused = unusedChannel(radio);
    for (int j = 1; j <= m.count; ++j) {
        const int i = m.from[static_cast<std::size_t>(j)];
        putChannel(model, out, j,
                   i != 0                    ? ch.inA(i)
                   : blankChannel(ch.inB(j)) ? ch.inB(j)
                                             : unused);
    }
    return out;
}

std::vector<rvx::Bytes> allChannels(const Model& model, const rvx::MemoryImage& image) {
    std::vector<rvx::Bytes> all;
    for (int n = 1; n <= model.map.channelCount; ++n) all.push_back(channelBytes(model, image, n));
    return all;
}

}  // namespace

std::vector<std::string> diffImages(const rvx::MemoryImage& a, const rvx::MemoryImage& b,
                                    const Model& model) {
    const std::vector<NamedCell> cells = namedCells(model);
    const std::vector<std::string> textsB = cellTexts(b, model, cells);
    std::vector<std::string> lines;
    rvx::MemoryImage before = a;
    if (a.firstAddress() == b.firstAddress() && a.size() == b.size()) {
        const std::vector<std::string> textsA = cellTexts(a, model, cells);
        const Channels ch{allChannels(model, a), allChannels(model, b)};
        const ChannelMatch m = matchChannels(ch, cells, textsA, textsB);
        lines = channelLines(ch, m, cells, textsA);
        before = arranged(a, ch, m, model);
    }
    const std::vector<std::string> textsBefore = cellTexts(before, model, cells);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (textsBefore[i] != textsB[i])
            lines.push_back(cells[i].name + ": " + shown(textsBefore[i]) + " -> " +
                            shown(textsB[i]));

    if (a.firstAddress() != b.firstAddress() || a.size() != b.size()) return lines;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto address = static_cast<rvx::Address>(before.firstAddress() + i);
        const unsigned x = before.byte(address), y = b.byte(address);
        if (x == y) continue;
        if (byteShown(before, b, address, model, cells, textsBefore) ||
            byteShown(b, before, address, model, cells, textsB))
            continue;
        char line[40];
        std::snprintf(line, sizeof line, "byte %04XH: %02XH -> %02XH", address, x, y);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace radio
