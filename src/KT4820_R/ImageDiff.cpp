#include "ImageDiff.h"

#include <cstdio>

#include "CellNames.h"
#include "Cells.h"
#include "FieldChecks.h"
#include "text/Text.h"

namespace radio {
namespace {

// Every cell's text as the tables show the image.
std::vector<std::string> cellTexts(const rvx::MemoryImage& image, bool vr40,
                                   const std::vector<NamedCell>& cells) {
    rvx::MemoryImage copy = image;
    RadioState radio(copy);
    radio.vr40 = vr40;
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
               bool vr40, const std::vector<NamedCell>& cells,
               const std::vector<std::string>& texts) {
    rvx::MemoryImage changed = into;
    changed.setByte(address, from.byte(address));
    return cellTexts(changed, vr40, cells) != texts;
}

}  // namespace

std::vector<std::string> diffImages(const rvx::MemoryImage& a, const rvx::MemoryImage& b,
                                    bool vr40) {
    const std::vector<NamedCell> cells = namedCells(vr40);
    const std::vector<std::string> textsA = cellTexts(a, vr40, cells);
    const std::vector<std::string> textsB = cellTexts(b, vr40, cells);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (textsA[i] != textsB[i])
            lines.push_back(cells[i].name + ": " + shown(textsA[i]) + " -> " + shown(textsB[i]));

    if (a.firstAddress() != b.firstAddress() || a.size() != b.size()) return lines;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto address = static_cast<rvx::Address>(a.firstAddress() + i);
        const unsigned x = a.byte(address), y = b.byte(address);
        if (x == y) continue;
        if (byteShown(a, b, address, vr40, cells, textsA) ||
            byteShown(b, a, address, vr40, cells, textsB))
            continue;
        char line[40];
        std::snprintf(line, sizeof line, "byte %04XH: %02XH -> %02XH", address, x, y);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace radio
