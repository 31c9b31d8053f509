/*
 * Tidies values read from list files, words the errors about them and reads MEMORY cells back as
 * table text. The message helper at() quotes its value through shown(). channelKey joins two
 * shownCell texts, so two channels count as the same by what the table shows, not by their bytes.
 */
#include "ListText.h"

#include "Cells.h"
#include "text/Text.h"

namespace radio::list {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t") - b + 1));
}

std::string shown(std::string_view value) {
    return value.empty() ? "(empty)" : rvx::shownValue(value);
}

std::string at(int line, std::string_view column, std::string_view value) {
    return "line " + std::to_string(line) + ", " + std::string(column) + " " + shown(value) + ": ";
}

// Text without a separator, or with anything but digits, points and commas, comes back unchanged.
// "121.5000" has its point at index 3, so zeros go only while it is longer than 7: "121.500".
// "121.5" is not padded.
std::string frequencyText(std::string value) {
    const auto point = value.find_first_of(".,");
    if (point == std::string::npos || value.find_first_not_of(".,0123456789") != std::string::npos)
        return value;
    while (value.size() > point + 4 && value.back() == '0') value.pop_back();
    return value;
}

std::string shownCell(const RadioState& radio, int fieldCode, int row) {
    // The state is a copy with its own band edges, but it refers to the same image.
    RadioState state = radio.over(radio.image);
    int width = 7;
    return formatCell(state, table::kMemory, fieldCode, row, width);
}

std::string channelKey(const RadioState& radio, int row) {
    return shownCell(radio, fieldcode::kFrequency, row) + "|" +
           shownCell(radio, fieldcode::kComment, row);
}

std::string fieldCountError(const rvx::CsvRecord& record, std::size_t width) {
    // Only blank fields beyond the header's width are dropped. With width 6, eight fields whose
    // last two are blank count as 6; if the seventh is filled the count is 7, an error.
    std::size_t count = record.fields.size();
    while (count > width && trimmed(record.fields[count - 1]).empty()) --count;
    if (count == width) return {};
    return "line " + std::to_string(record.line) + ": " + std::to_string(count) +
           " fields, the header line has " + std::to_string(width);
}

}  // namespace radio::list
