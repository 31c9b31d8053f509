/*
 * Turns one directory into the rows of a pick list. readDirectory sorts the entries once and walks
 * them twice, files first and directories later, so both groups share one order. Each row's text
 * is cut and padded to its columns, while the full name travels beside it for the caller to open
 * or walk into.
 */
#include "filedialog/DirectoryList.h"

#include <algorithm>
#include <cstdio>

#include "console/Cp437.h"
#include "text/Text.h"

namespace rvx {
namespace {

bool lessByName(const DirectoryEntry& a, const DirectoryEntry& b) {
    const auto n = std::min(a.name.size(), b.name.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = toCapital(a.name[i]), y = toCapital(b.name[i]);
        // Compared unsigned, so bytes above 7Fh sort after ASCII.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    // Names differing only in case still need a fixed order, since std::sort is not stable.
    return a.name < b.name;
}

// The remainder keeps a year to two digits: 2024, 3, 5 gives 24-03-05, which fills the 8-character
// column.
std::string twoDigits(int a, int b, int c, char sep) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", a % 100, sep, b % 100, sep, c % 100);
    return buf;
}

// Also cuts: text longer than width loses its end.
std::string padded(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

std::string row(const std::string& name, std::size_t nameWidth, const std::string& second,
                const std::string& third) {
    return padded(nameColumn(name, nameWidth), nameWidth) + padded(second, 8) + " " +
           padded(third, 8);
}

const std::string kDirColumn = "  <DIR>";

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view name) {
    // Greedy match with one point of return for the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || toCapital(pattern[p]) == toCapital(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Lets the last "*" take one more character and tries again. With A*B and AXBB, the B
            // first meets X, then matches too early, and at the third try ends with the name.
            p = starP + 1;
            n = ++starN;
        } else {
            break;
        }
    }
    if (n == name.size()) {
        while (p < pattern.size() && pattern[p] == '*') ++p;
        if (p == pattern.size()) return true;
    }
    // Each recursion drops two characters from the pattern, so it ends.
    if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos)
        return matchesPattern(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::string nameColumn(const std::string& name, std::size_t width) {
    // As the status line shows it: one character for each of UTF-8.
    std::string shown = cp437::fromUtf8(name);
    const auto dot = shown.find('.');
    // A leading point (.profile) or a second one (a.tar.gz) keeps the name as it is.
    if (dot != std::string::npos && dot > 0 && dot <= 8 && shown.size() - dot - 1 <= 3 &&
        shown.find('.', dot + 1) == std::string::npos) {
        shown = padded(shown.substr(0, dot), 8) + shown.substr(dot);
    }
    // With width 0, width - 1 would wrap round, so nothing is cut.
    if (shown.size() > width && width > 0) shown = shown.substr(0, width - 1) + "~";
    return shown;
}

std::string removeBlanks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

DirectoryListing readDirectory(Directories& directories, const DriveTable& drives,
                               const std::string& pattern, const std::string& currentDirectory,
                               std::size_t nameWidth) {
    DirectoryListing listing;
    std::vector<DirectoryEntry> found;
    listing.readError = directories.readEntries(currentDirectory, found);
    std::sort(found.begin(), found.end(), lessByName);

    auto add = [&](ListEntry entry) {
        // Counted even when the row is dropped; listingNote compares the two numbers.
        ++listing.total;
        if (listing.entries.size() < kMaxEntries) listing.entries.push_back(std::move(entry));
    };
    for (const DirectoryEntry& e : found) {
        // The pattern filters files only, so every directory stays within reach.
        if (e.isDirectory || !matchesPattern(pattern, e.name)) continue;
        add({ListEntry::Kind::File, e.name,
             row(e.name, nameWidth, twoDigits(e.year, e.month, e.day, '-'),
                 twoDigits(e.hour, e.minute, e.second, ':'))});
    }
    if (currentDirectory != "/")
        add({ListEntry::Kind::Parent, "..", row("..", nameWidth, kDirColumn, "")});
    for (const DirectoryEntry& e : found) {
        if (!e.isDirectory) continue;
        add({ListEntry::Kind::Directory, e.name,
             row(e.name, nameWidth, kDirColumn, twoDigits(e.hour, e.minute, e.second, ':'))});
    }
    // The name is the bare mark, by which walkInto selects the drive.
    for (const Drive& d : drives.drives)
        add({ListEntry::Kind::Drive, std::string(1, d.mark),
             row(std::string("[-") + d.mark + "-]", nameWidth, "", "")});
    return listing;
}

}  // namespace rvx
