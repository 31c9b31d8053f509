#include "LayoutTables.h"

#include <algorithm>
#include <stdexcept>

#include "Cells.h"
#include "text/Text.h"

namespace kt {
namespace {

namespace fc = radio::fieldcode;

// A MEMORY column's piece of the frame: its two heading lines, as wide as
// its frame column; the cell stands in the middle of it.
struct ColumnFrame {
    int fieldCode;
    std::string_view top, bottom;
};
// clang-format off
constexpr ColumnFrame kColumnFrames[] = {
    {fc::kFrequency,     "FREQUENCY", "    [MHz]"},
    {fc::kDisplaySelect, "DISP ",     " SEL."},
    {fc::kComment,       " COMMENT ", "         "},
    {fc::kLockOut,       "LOCK-",     "  OUT"},
    {fc::kTxInhibit,     " Tx  ",     " INH "},
    {fc::kDupFrequency,  "DUP FREQ.", "    [MHz]"},
};
// clang-format on

const ColumnFrame* columnFrame(int fieldCode) {
    for (const ColumnFrame& f : kColumnFrames)
        if (f.fieldCode == fieldCode) return &f;
    return nullptr;
}

// The frame piece of a column, which must fit the model's cell.
const ColumnFrame& frameOf(const radio::Model& model, const radio::MemoryColumn& c) {
    const ColumnFrame* f = columnFrame(c.fieldCode);
    if (!f || c.width > static_cast<int>(f->top.size()))
        throw std::invalid_argument(std::string(model.id) + ": no MEMORY frame for " +
                                    std::string(c.heading));
    return *f;
}

std::string repeated(std::string_view glyph, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += glyph;
    return out;
}

// The lines of the MEMORY frame, made column by column after the CH No.
// column: the heading lines, the rules, the body template, the codes and
// the markers (one at the left edge, one at each column's right edge).
struct MemoryLines {
    std::string top = "╔════╦", head1 = "║CH  ║", head2 = "║ No.║", rule = "╠════╬";
    std::string bottom = "╚════╩", templ = "║    ║", codes = "║    ║", markers = "*     ";
    int width = 6;

    void add(const ColumnFrame& f, int cellWidth, bool last) {
        const std::size_t w = f.top.size(), cell = static_cast<std::size_t>(cellWidth);
        const std::size_t pad = (w - cell) / 2, after = w - cell - pad;
        const std::string code = std::to_string(f.fieldCode);
        top += repeated("═", w) + (last ? "╗" : "╤");
        head1 += std::string(f.top) + (last ? "║" : "│");
        head2 += std::string(f.bottom) + (last ? "║" : "│");
        rule += repeated("═", w) + (last ? "╣" : "╪");
        bottom += repeated("═", w) + (last ? "╝" : "╧");
        const std::string sep = last ? "║" : "│";
        templ += std::string(pad, ' ') + std::string(cell, '#') + std::string(after, ' ') + sep;
        codes += std::string(pad, ' ') + std::string(cell - std::min(cell, code.size()), ' ') +
                 code + std::string(after, ' ') + sep;
        markers += std::string(w, ' ') + "*";
        width += static_cast<int>(w) + 1;
    }
};

// The title over the glyphs after the corner of the top line, which are all
// box glyphs (three bytes each in UTF-8): "╔[MEMORY ch]═══╤...".
std::string titled(const std::string& top, std::string_view title) {
    constexpr std::size_t kGlyph = std::string_view("═").size();
    return "╔" + std::string(title) + top.substr(kGlyph * (1 + title.size()));
}

// WX ch: the title takes the place of the top-left corner.
// clang-format off
const LayoutDefinition kWx = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 0, .width = 12, .initialRow = 1, .initialField = 1,
    .headerLines = 4, .fixedColumns = 6,
    .frameLines = {
        "[WX ch]════╗",
        "║CH  ║LOCK-║",
        "║ No.║  OUT║",
        "╠════╬═════╣",
        "╚════╩═════╝",
    },
    .templateLine = "║    ║  #  ║",
    .codeLine     = "║    ║  1  ║",
    .markerLine   = "     *     *",
    .rowCount = 0,
};
// clang-format on

// COMMON: as many rows as the model has (the VR-30 eight, the VR-40 ten
// with DUPLEX and ABSS), the body the heading lines and those rows.
// clang-format off
const LayoutDefinition kCommon = {
    .topLine = 1, .leftColumn = 1, .screenRow = 4, .screenColumn = 2,
    .bodyLines = 0, .width = 45, .initialRow = 1, .initialField = 1,
    .headerLines = 3, .fixedColumns = 19,
    .frameLines = {
        "╔[COMMON]═════════╤═════════════════════════╗",
        "║ ITEM            │ CONDITION               ║",
        "╠═════════════════╪════════════╤════════════╣",
        "║                 │                         ║",
        "╚═════════════════╧════════════╧════════════╝",
    },
    .templateLine = "║                 │ ########## │ ########## ║",
    .codeLine     = "║                 │        100 │        110 ║",
    .markerLine   = "                  *            *            *",
    .rowCount = 0,
};
// clang-format on

// The room of a COMMON row's name: "RxEDGE L|U [MHz]".
constexpr std::size_t kCommonNameWidth = 16;

// A COMMON row's name as its label shows it: an edge row's with its two
// values and their unit.
std::string commonLabelText(const radio::CommonRow& r) {
    const std::string text(r.label.empty() ? r.name : r.label);
    return r.edges ? text + " L|U [MHz]" : text;
}

// "║  7 ║": a channel's number in the CH No. column.
std::vector<std::string> numberLabels(int count) {
    std::vector<std::string> labels;
    for (int n = 1; n <= count; ++n) {
        const std::string number = std::to_string(n);
        labels.push_back("║" + std::string(3 - std::min<std::size_t>(3, number.size()), ' ') +
                         number + " ║");
    }
    return labels;
}

}  // namespace

LayoutDefinition memoryLayout(const radio::Model& model) {
    MemoryLines lines;
    const auto columns = model.memoryColumns;
    for (std::size_t i = 0; i < columns.size(); ++i)
        lines.add(frameOf(model, columns[i]), columns[i].width, i + 1 == columns.size());
    const int rows = model.map.channelCount;
    return {
        .topLine = 1,
        .leftColumn = 1,
        .screenRow = 4,
        .screenColumn = 2,
        .bodyLines = 4 + rows,
        .width = lines.width,
        .initialRow = 1,
        .initialField = 1,
        .headerLines = 4,
        .fixedColumns = 1,
        .frameLines = {titled(lines.top, "[MEMORY ch]"), lines.head1, lines.head2, lines.rule,
                       lines.bottom},
        .templateLine = lines.templ,
        .codeLine = lines.codes,
        .markerLine = lines.markers,
        .rowCount = rows,
    };
}

LayoutDefinition wxLayout(const radio::Model& model) {
    LayoutDefinition d = kWx;
    d.rowCount = model.map.wxChannelCount;
    d.bodyLines = d.headerLines + d.rowCount;
    return d;
}

LayoutDefinition commonLayout(const radio::Model& model) {
    LayoutDefinition d = kCommon;
    d.rowCount = model.commonRowCount();
    d.bodyLines = d.headerLines + d.rowCount;
    return d;
}

std::vector<std::string> memoryRowLabels(const radio::Model& model) {
    return numberLabels(model.map.channelCount);
}

std::vector<std::string> wxRowLabels(const radio::Model& model) {
    return numberLabels(model.map.wxChannelCount);
}

std::vector<std::string> commonRowLabels(const radio::Model& model) {
    std::vector<std::string> labels;
    for (const radio::CommonRow& r : model.commonRows) {
        std::string text = commonLabelText(r);
        if (text.size() > kCommonNameWidth)
            throw std::invalid_argument(std::string(model.id) + ": COMMON " + std::string(r.name) +
                                        " too long for the table");
        text.resize(kCommonNameWidth, ' ');
        labels.push_back("║ " + text + "│            │" +
                         (r.twoValues() ? "            " : " ---------- ") + "║");
    }
    return labels;
}

TableDefinition tableDefinition(const radio::Model& model, int tableCode) {
    if (tableCode == radio::table::kWx) return {wxLayout(model), wxRowLabels(model)};
    if (tableCode == radio::table::kCommon) return {commonLayout(model), commonRowLabels(model)};
    return {memoryLayout(model), memoryRowLabels(model)};
}

std::vector<std::string> layoutProblems(const radio::Model& model) {
    std::vector<std::string> problems = radio::modelProblems(model);
    for (int table : {radio::table::kMemory, radio::table::kWx, radio::table::kCommon}) {
        try {
            tableDefinition(model, table);
        } catch (const std::invalid_argument& e) {
            problems.emplace_back(e.what());
        }
    }
    return problems;
}

}  // namespace kt
