/*
 * Runs a print command as a child process and feeds it lines through a pipe. begin() sets up the
 * pipe, the capture file and the ignored SIGPIPE, sendLine() writes without blocking, and end()
 * closes the pipe, waits for the command and collects its last output. stop() is the common
 * clean-up for each of these endings and for a failed start; pid_ above 0 marks a running job.
 */
#include "os/PrintCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "errors/ErrorState.h"
#include "os/Files.h"
#include "os/Process.h"

namespace rvx {
namespace {

constexpr std::size_t kKeptOutput = 4096;

// An unnamed file for the command's output: nothing to read concurrently,
// so a talkative command can never block on a full pipe.
int captureFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/kt4820-print.XXXXXX";
    // The name is removed right after creation, so the file vanishes by itself once the last
    // descriptor on it is closed.
    int fd = ::mkstemp(path.data());
    if (fd >= 0) {
        ::unlink(path.c_str());
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    // Without a temporary file the output is thrown away, but the job can still run.
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

std::string lastBytes(int fd) {
    std::string text;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (size <= 0) return text;
    // Of 10000 bytes, reading starts at 5904 and keeps the last 4096.
    const off_t from =
        size > static_cast<off_t>(kKeptOutput) ? size - static_cast<off_t>(kKeptOutput) : 0;
    text.resize(static_cast<std::size_t>(size - from));
    const ssize_t n = ::pread(fd, text.data(), text.size(), from);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

}  // namespace

// Quotes have no special meaning and stay part of their word; runs of blanks, also at either end,
// produce no empty words.
std::vector<std::string> printCommandWords(const char* setting) {
    std::vector<std::string> words;
    const std::string text = setting ? setting : "";
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t') ++j;
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    if (words.empty()) {
        if (programFound("lp"))
            words = {"lp", "-s"};
        else
            words = {"lpr"};
    }
    return words;
}

CommandPrinter::CommandPrinter(std::vector<std::string> words, int writeTimeoutMs, int endTimeoutMs)
    : words_(std::move(words)), writeTimeoutMs_(writeTimeoutMs), endTimeoutMs_(endTimeoutMs) {}

// Destroying the object during a job finishes that job first, so this can wait as long as end()
// does.
CommandPrinter::~CommandPrinter() {
    if (pid_ > 0) end();
    stop();
}

// May be called repeatedly. It does not wait for the child, whose number it forgets, so the child
// must have been reaped before.
void CommandPrinter::stop() {
    if (input_ >= 0) ::close(input_);
    if (capture_ >= 0) ::close(capture_);
    input_ = capture_ = -1;
    pid_ = -1;
    if (pipeIgnored_) {
        ::sigaction(SIGPIPE, &savedPipe_, nullptr);
        pipeIgnored_ = false;
    }
}

int CommandPrinter::begin() {
    // An unfinished job is ended before output_ is cleared, because end() fills output_.
    if (pid_ > 0) end();
    output_.clear();
    int fds[2];
    if (::pipe(fds) != 0) return errnoToError(errno);
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    capture_ = captureFile();
    // A command that ends early makes writes fail with EPIPE instead of
    // killing the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The setting holds for the whole program until stop() puts the old one back.
    pipeIgnored_ = ::sigaction(SIGPIPE, &ignore, &savedPipe_) == 0;

    pid_t pid = -1;
    const int e = startProcess(words_, {fds[0], capture_, capture_}, pid);
    ::close(fds[0]);
    // Stored before the error check so that stop() closes it after a failed start. The parent's
    // copy of the reading end is closed above; while it was open, writes could not fail with
    // EPIPE.
    input_ = fds[1];
    if (e != 0) {
        stop();
        return err::kDeviceUnavailable;
    }
    pid_ = pid;
    const int flags = ::fcntl(input_, F_GETFL);
    // Only the writing end becomes non-blocking; the command's standard input still blocks as
    // programs expect.
    if (flags >= 0) ::fcntl(input_, F_SETFL, flags | O_NONBLOCK);
    return 0;
}

int CommandPrinter::writeAll(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(input_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {
                input_, POLLOUT, 0
            };
            // The limit applies to each wait for room in the pipe, not to the whole text, so a
            // slow command that keeps reading is not cut off.
            const int r = ::poll(&p, 1, writeTimeoutMs_);
            if (r == 0) return err::kDeviceTimeout;
            if (r < 0 && errno != EINTR) return err::kDeviceIo;
            continue;
        }
        return err::kDeviceIo;  // EPIPE: the command has gone
    }
    return 0;
}

int CommandPrinter::sendLine(std::string_view line) {
    if (pid_ <= 0) return err::kDeviceUnavailable;
    std::string text(line);
    text.push_back('\n');
    return writeAll(text);
}

int CommandPrinter::end() {
    if (pid_ <= 0) {
        stop();
        return err::kDeviceUnavailable;
    }
    ::close(input_);
    // Closing the pipe gives the command its end of input; otherwise it could wait for more lines
    // until the time limit.
    input_ = -1;
    int status = 0;
    int result = 0;
    if (!waitProcessFor(pid_, status, endTimeoutMs_, [] {})) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed child, so no zombie is left.
        waitProcess(pid_, status);
        result = err::kDeviceTimeout;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result = err::kDeviceIo;
    }
    // Must come before stop(), which closes the capture file.
    if (capture_ >= 0) output_ = lastBytes(capture_);
    stop();
    return result;
}

}  // namespace rvx
