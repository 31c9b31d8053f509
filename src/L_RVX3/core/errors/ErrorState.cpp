/*
 * Fills a fixed table of messages from the built-in list once, at construction, and turns error
 * numbers into text from it. Both wordings go through the same range-checked lookup and differ in
 * what they do when it yields nothing.
 */
#include "errors/ErrorState.h"

#include <utility>

namespace rvx {
namespace {

// The built-in list: error number and message, the messages spelled as the
// program has always shown them.
// clang-format off
const std::pair<int, const char*> kMessages[] = {
    {1, "Clone terminated"},
    {24, "Device timeout"},
    {25, "Device fault"},
    {27, "Out of paper"},
    {51, "Internal error"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {57, "Device I/O error"},
    {58, "File already length"},
    {61, "Disk full"},
    {64, "Bad file name"},
    {67, "Too many files"},
    {68, "Device unavailable"},
    {70, "Permisson denied"},
    {71, "Disk not ready"},
    {72, "Disk-media error"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {77, "CLONE error"},
    {78, "Illegal format file"},
    {79, "Illegal data EDGE or FRQ."},
};
// clang-format on

}  // namespace

ErrorTable::ErrorTable() : messages_(kLast + 1) {
    // Each listed number must lie in 0 to kLast, since it is used as an index unchecked.
    for (const auto& [n, text] : kMessages) messages_[n] = text;
}

std::string_view ErrorTable::message(int n) const {
    // The view returned points into the table's own string, so it must not outlive the table.
    if (n < 0 || n > kLast) return {};
    return messages_[n];
}

std::string ErrorTable::words(int n) const {
    const std::string_view text = message(n);
    return text.empty() ? "error " + std::to_string(n) : std::string(text);
}

std::string ErrorTable::statusText(int n) const {
    // Number 80 gives "ERROR: 80"; an unlisted number below that, such as 50, gives "ERROR: "
    // alone.
    if (n > kLast) return "ERROR: " + std::to_string(n);
    return "ERROR: " + std::string(message(n));
}

}  // namespace rvx
