#include "link/LinkTrace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "link/Frames.h"
#include "os/Files.h"

namespace rvx::link {
namespace {

// Noise is cut after this many bytes, so a flood does not fill the disk.
constexpr std::size_t kNoiseShown = 64;

std::string timeOfDay(bool withDate) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[40];
    std::strftime(b, sizeof b, withDate ? "%Y-%m-%d %H:%M:%S" : "%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d", b, static_cast<int>(ms));
    return out;
}

// The frame's bytes, and a data frame's record as the digits it carries.
std::string frameText(std::string_view frame) {
    std::string text = spacedHex(frame);
    // A frame has five bytes before its payload and one after, so a size over 6 means at least one
    // digit. The digits are repeated as text only if none is a blank, a control byte or above 7Eh,
    // which keeps the line readable.
    if (frame.size() > 6 && static_cast<unsigned char>(frame[4]) == kData) {
        const std::string_view digits = frame.substr(5, frame.size() - 6);
        bool printable = true;
        for (char c : digits) printable = printable && c > ' ' && c < 127;
        if (printable) text += " \"" + std::string(digits) + "\"";
    }
    return text;
}

}  // namespace

std::string_view outcomeName(int result) {
    switch (result) {
        case 0:
            return "completed";
        case 1:
            return "terminated";
        default:
            return "failed";
    }
}

LinkTrace::LinkTrace(const std::string& path, Clock& clock) : clock_(clock) {
    startMs_ = clock_.nowMs();
    if (path.empty()) return;
    // Links are followed as a save follows them, another user's in a shared
    // directory not at all; the end of the chain is opened without following
    // one more (a link put there since is refused).
    std::string target, notFollowed;
    if (const int e = followLinks(path, target, &notFollowed); e != 0) {
        refusal_ = "No link trace, " +
                   (notFollowed.empty() ? path + ": " + std::strerror(e) : notFollowed);
        return;
    }
    // Without blocking: a FIFO nobody reads, or a device, must not hold up the
    // transfer; only a regular file is written to.
    const int fd = ::open(
        target.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO that nobody reads; EISDIR: a directory.
        refusal_ = (errno == ENXIO || errno == EISDIR)
                       ? "No link trace, not a regular file: " + path
                       : "No link trace, " + path + ": " + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refusal_ = "No link trace, not a regular file: " + path;
        return;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    file_ = ::fdopen(fd, "a");
    if (!file_) {
        ::close(fd);
        refusal_ = "No link trace, " + path + ": " + std::strerror(errno);
    }
}

LinkTrace::~LinkTrace() {
    if (file_) std::fclose(file_);
}

void LinkTrace::line(std::string_view tag, std::string_view text, bool withDate) {
    if (!file_) return;
    const long long elapsed = clock_.nowMs() - startMs_;
    // The views need not end in a zero byte, so their lengths are passed along. The flush after
    // each line keeps what was written so far if the program stops abruptly.
    std::fprintf(file_, "%s +%lld %.*s %.*s\n", timeOfDay(withDate).c_str(), elapsed,
                 static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()),
                 text.data());
    std::fflush(file_);
}

void LinkTrace::begin(Direction direction, int portNumber, const std::string& device,
                      int baudRate) {
    startMs_ = clock_.nowMs();
    std::string text = direction == kSend ? "send (PC -> TR)" : "receive (PC <- TR)";
    text += " on Port #" + std::to_string(portNumber) + " (" +
            (device.empty() ? std::string("no device") : device) + "), " +
            std::to_string(baudRate) + " bit/s";
    line("begin", text, true);
}

// The frames' texts are made only for a trace that is written.
void LinkTrace::sent(std::string_view frame) {
    if (file_) line("PC>TR", frameText(frame));
}
void LinkTrace::received(std::string_view frame) {
    if (file_) line("TR>PC", frameText(frame));
}

void LinkTrace::noise(std::string_view bytes) {
    if (!file_ || bytes.empty()) return;
    std::string text = spacedHex(bytes.substr(0, kNoiseShown));
    if (bytes.size() > kNoiseShown) text += " ... (" + std::to_string(bytes.size()) + " bytes)";
    line("noise", text);
}

void LinkTrace::note(std::string_view text) {
    line("note", text);
}

void LinkTrace::end(int result, std::string_view cause) {
    std::string text(outcomeName(result));
    text += " (" + std::to_string(result) + ") after " + std::to_string(clock_.nowMs() - startMs_) +
            " ms: ";
    text += cause;
    line("end", text);
}

}  // namespace rvx::link
