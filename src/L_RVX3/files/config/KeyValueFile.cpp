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
    std::vector<std::string> lines;  // every line given so far
    int error = 0;
};

// libinih's reader (fgets-like): the next line and its line end, or null at
// the end. A line longer than libinih takes ends the reading.
char* nextLine(char* into, int size, void* stream) {
    Stream& s = *static_cast<Stream*>(stream);
    if (size < 3 || s.error != 0 || s.out.tooLongLine != 0) return nullptr;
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

}  // namespace

int readKeyValueFile(FileSystem& files, const std::string& path, KeyValueFile& out) {
    out = KeyValueFile{};
    std::unique_ptr<InputFile> file;
    if (const int e = files.openRead(path, file); e != 0) return e;
    Stream stream{*file, out, {}, 0};
    const int first = ::ini_parse_stream(nextLine, &stream, takeSetting, &stream);
    if (stream.error != 0) return stream.error;
    // libinih names only the first line it could not read; the handler
    // accepts every setting, so that is a line that is no setting at all.
    if (first > 0 && static_cast<std::size_t>(first) <= stream.lines.size())
        out.badLines.push_back({first, stream.lines[static_cast<std::size_t>(first - 1)]});
    return 0;
}

}  // namespace rvx
