#include "config/KeyValueFile.h"

#include <ini.h>

#include <cstring>
#include <memory>

#include "errors/ErrorState.h"

namespace rvx {
namespace {

// What libinih reads from: the file's lines, one a call, counted.
struct Stream {
    InputFile& file;
    KeyValueFile& out;
    std::uint64_t maxBytes = 0;      // 0: any
    std::vector<std::string> lines;  // every line given so far
    std::uint64_t bytes = 0;         // what they held, a line end each
    int error = 0;
};

// libinih's reader (fgets-like): the next line and its line end, or null at
// the end. A line longer than libinih takes ends the reading.
char* nextLine(char* into, int size, void* stream) {
    Stream& s = *static_cast<Stream*>(stream);
    if (size < 3 || s.error != 0 || s.out.tooLongLine != 0 || s.out.tooLarge) return nullptr;
    std::string line;
    switch (s.file.readLine(line, static_cast<std::size_t>(size - 2))) {
        case InputFile::Read::Line:
            break;
        case InputFile::Read::TooLong:
            s.out.tooLongLine = static_cast<int>(s.lines.size()) + 1;
            return nullptr;
        case InputFile::Read::Failed:
            s.error = s.file.error() != 0 ? s.file.error() : err::kDeviceIo;
            return nullptr;
        case InputFile::Read::End:
            return nullptr;
    }
    // A file that grows past the limit while it is read is refused as well.
    s.bytes += line.size() + 1;
    if (s.maxBytes != 0 && s.bytes > s.maxBytes) {
        s.out.tooLarge = true;
        return nullptr;
    }
    // A NUL would end the line early for libinih: it stands for what it is not.
    for (char& c : line)
        if (c == '\0') c = '?';
    std::memcpy(into, line.data(), line.size());
    into[line.size()] = '\n';
    into[line.size() + 1] = '\0';
    s.lines.push_back(std::move(line));
    return into;
}

// libinih's handler: one setting, on the line last read.
int takeSetting(void* stream, const char* section, const char* key, const char* value) {
    Stream& s = *static_cast<Stream*>(stream);
    s.out.settings.push_back({static_cast<int>(s.lines.size()), section ? section : "",
                              key ? key : "", value ? value : ""});
    return 1;
}

// A line libinih reads without a setting: blank, a comment, a [section].
bool takesNoSetting(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#' || line[first] == ';') return true;
    return line[first] == '[' && line.find(']', first) != std::string::npos;
}

void markBadLines(Stream& s) {
    std::vector<bool> set(s.lines.size() + 1, false);
    for (const KeyValueLine& k : s.out.settings) set[static_cast<std::size_t>(k.line)] = true;
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        if (!set[i + 1] && !takesNoSetting(s.lines[i]))
            s.out.badLines.push_back({static_cast<int>(i) + 1, s.lines[i]});
}

}  // namespace

int readKeyValueFile(FileSystem& files, const std::string& path, KeyValueFile& out,
                     std::uint64_t maxBytes) {
    out = KeyValueFile{};
    std::unique_ptr<InputFile> file;
    if (const int e = files.openRead(path, file); e != 0) return e;
    // Its size first, so that a huge file is not read at all.
    if (maxBytes != 0 && files.fileSize(path, out.size) == 0 && out.size > maxBytes) {
        out.tooLarge = true;
        return 0;
    }
    out.size = 0;
    Stream stream{*file, out, maxBytes, {}, 0, 0};
    const int first = ::ini_parse_stream(nextLine, &stream, takeSetting, &stream);
    if (stream.error != 0) return stream.error;
    if (out.tooLarge) {
        const std::uint64_t size = files.fileSize(path, out.size) == 0 ? out.size : 0;
        out = KeyValueFile{};
        out.tooLarge = true;
        out.size = size;
        return 0;
    }
    // libinih names only the first line it could not read: the others are
    // the lines that gave no setting and are no blank line, comment or
    // [section] either.
    if (first != 0) markBadLines(stream);
    return 0;
}

}  // namespace rvx
