// Any texts stored into any cells, one after another, as a channel list or a
// script would store them: a refusal leaves the image byte for byte as it
// was and says why, a store says nothing against it; every reason and note
// is one short line of plain text; a channel value that was stored keeps a
// valid image valid; and what a stored cell then shows (a value, not
// dashes) stores back without changing a byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CellImages.h"
#include "CellStore.h"
#include "Cells.h"
#include "Channel.h"
#include "Model.h"
#include "image/MemoryImage.h"

namespace {

constexpr int kTables[] = {radio::table::kMemory, radio::table::kWx, radio::table::kCommon};
// The field codes of the layouts, and one that is none.
constexpr int kFields[] = {0, 1, 2, 90, 91, 92, 100, 110, 7};

void plainLine(const std::string& text) {
    if (text.size() > 200) std::abort();
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
}

// Whether the image would validate, judged on a copy (validation repairs).
bool validates(const radio::RadioState& radio) {
    rvx::MemoryImage copy = radio.image;
    radio::RadioState state = radio.over(copy);
    return radio::validateImage(state) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte picks the model (of models(), in its low bits) and the
    // expert flag (its high bit).
    const auto models = radio::models();
    rvx::MemoryImage image;
    test::cellTestImage(image);
    radio::RadioState radio(models[(data[0] & 0x7F) % models.size()], image);
    radio.expert = (data[0] & 0x80) != 0;
    if (radio::validateImage(radio) != 0) std::abort();

    // Then each store: table and field, row, the length of the text, the text.
    std::size_t at = 1;
    for (int n = 0; n < 64 && at + 3 <= size; ++n) {
        const int table = kTables[data[at] % 3];
        const int field = kFields[(data[at] / 3) % std::size(kFields)];
        const int row = data[at + 1] % 64 - 2;
        const std::size_t length = std::min<std::size_t>(data[at + 2] % 16, size - at - 3);
        const std::string_view text(reinterpret_cast<const char*>(data) + at + 3, length);
        at += 3 + length;

        const auto before = image.bytes();
        const bool valid = validates(radio);
        const radio::StoreResult r = radio::storeCellText(radio, table, field, row, text);
        plainLine(r.reason);
        plainLine(r.note);
        if (image.size() != 880) std::abort();
        if (!r.stored) {
            if (r.reason.empty() || !r.note.empty() || image.bytes() != before) std::abort();
            continue;
        }
        if (!r.reason.empty()) std::abort();
        if (valid && table != radio::table::kCommon && !validates(radio)) std::abort();

        // A cell that shows dashes shows no value (DISP SEL. of a channel
        // without a comment): there is nothing to store back. An edge of a
        // pair upside down shows a "?" after its value.
        int width = 0;
        std::string shown = radio::formatCell(radio, table, field, row, width);
        if (shown.find_first_not_of('-') == std::string::npos) continue;
        if (table == radio::table::kCommon && shown.back() == '?') shown.pop_back();
        const auto stored = image.bytes();
        const radio::StoreResult again = radio::storeCellText(radio, table, field, row, shown);
        if (!again.stored || image.bytes() != stored) std::abort();
    }
    return 0;
}
