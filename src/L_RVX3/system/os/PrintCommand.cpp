/*
 * Feeds text to a print command through a pipe and reports how it went. begin starts the command,
 * sendLine and sendBytes write to it, and end closes the pipe, waits for the exit status and frees
 * everything; a positive pid_ marks a command that is running. Both pipes are non-blocking in the
 * program, and each wait goes through waitSlice, which also empties the command's standard error
 * and asks keepWaiting whether to give up. Once stopped_ is set, sending fails and end kills the
 * command.
 */
#include "os/PrintCommand.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "errors/ErrorState.h"
#include "os/Files.h"
#include "os/Process.h"
#include "text/Text.h"

namespace rvx {
namespace {

// How much of the command's standard error is kept: room for its first line.
constexpr std::size_t kKeptError = 512;
// The longest single wait in poll, so keepWaiting and the deadlines are looked at about every 20
// ms.
constexpr int kSliceMs = 20;

void closeQuietly(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void setNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

bool makePipe(int fds[2]) {
    if (::pipe(fds) != 0) return false;
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
    return true;
}

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::vector<std::string> printCommandWords(const char* setting) {
    std::vector<std::string> words = wordsOf(setting ? setting : "");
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

CommandPrinter::~CommandPrinter() {
    if (pid_ > 0) end();
    stop();
}

void CommandPrinter::stop() {
    closeQuietly(input_);
    closeQuietly(errors_);
    pid_ = -1;
    quietPipe_.reset();
}

int CommandPrinter::begin() {
    if (pid_ > 0) end();
    error_.clear();
    errorComplete_ = false;
    stopped_ = false;
    int in[2], err[2];
    if (!makePipe(in)) return errnoToError(errno);
    if (!makePipe(err)) {
        const int e = errno;
        ::close(in[0]);
        ::close(in[1]);
        return errnoToError(e);
    }
    // What the command prints goes nowhere; its standard error is read as
    // it comes, its first line kept and the rest dropped.
    int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // A command that ends early makes writes fail with EPIPE instead of
    // killing the program.
    quietPipe_.emplace(SIGPIPE, SIG_IGN);

    pid_t pid = -1;
    ChildFds fds{in[0], devNull, err[1]};
    fds.ownGroup = true;  // so that whatever it starts can be ended with it
    // The child's pipe ends must be closed here after the start. With in[0] still open a write to
    // a dead command would not fail with EPIPE, and with err[1] open its standard error would
    // never reach its end.
    const int e = startProcess(words_, fds, pid);
    ::close(in[0]);
    ::close(err[1]);
    closeQuietly(devNull);
    input_ = in[1];
    errors_ = err[0];
    if (e != 0) {
        stop();
        return err::kDeviceUnavailable;
    }
    pid_ = pid;
    setNonBlocking(input_);
    setNonBlocking(errors_);
    return 0;
}

// Reads on after enough is kept, or a talkative command would block on a full pipe. With 500 bytes
// kept and 100 more arriving, room is 12, so error_ stops at exactly 512 and the subtraction
// cannot wrap.
void CommandPrinter::drainErrors() {
    if (errors_ < 0) return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(errors_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            // Closing at the end takes the pipe out of later polls, which would otherwise return
            // at once each time.
            closeQuietly(errors_);
            return;
        }
        if (n < 0) return;  // nothing more for now
        if (errorComplete_) continue;
        const std::size_t room = kKeptError - error_.size();
        error_.append(buf, std::min(room, static_cast<std::size_t>(n)));
        if (error_.find('\n') != std::string::npos || error_.size() >= kKeptError)
            errorComplete_ = true;
    }
}

bool CommandPrinter::waitSlice(int fd, short events, int ms) {
    struct pollfd p[2] = {{fd, events, 0}, {errors_, POLLIN, 0}};
    const nfds_t n = errors_ >= 0 ? 2 : 1;
    // With fd -1 the first entry is skipped and only standard error is watched; when that is
    // closed too, poll has no entries and simply sleeps for ms. An error on fd also counts as
    // ready, so the next write meets it.
    const int r = ::poll(fd >= 0 ? p : p + 1, fd >= 0 ? n : n - 1, ms);
    drainErrors();
    if (keepWaiting && !keepWaiting()) stopped_ = true;
    return r > 0 && fd >= 0 && p[0].revents != 0;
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
            // The deadline starts anew each time the pipe is full, so it limits the time without
            // progress, not the whole job.
            const long long deadline = nowMs() + writeTimeoutMs_;
            while (!waitSlice(input_, POLLOUT, kSliceMs)) {
                if (stopped_ || nowMs() >= deadline) return err::kDeviceTimeout;
            }
            if (stopped_) return err::kDeviceTimeout;
            continue;
        }
        return err::kDeviceIo;  // EPIPE: the command has gone
    }
    return 0;
}

int CommandPrinter::sendLine(std::string_view line) {
    std::string text(line);
    text.push_back('\n');
    return sendBytes(text);
}

int CommandPrinter::sendBytes(std::string_view bytes) {
    if (pid_ <= 0) return err::kDeviceUnavailable;
    if (stopped_) return err::kDeviceTimeout;
    return writeAll(bytes);
}

int CommandPrinter::end() {
    if (pid_ <= 0) {
        stop();
        return err::kDeviceUnavailable;
    }
    // The end of its input tells the command that the text is complete; one that reads to the end
    // would not finish before this.
    closeQuietly(input_);
    int status = 0;
    int result = 0;
    bool ended = false;
    const long long deadline = nowMs() + endTimeoutMs_;
    while (!stopped_ && nowMs() < deadline) {
        if (!pollProcess(pid_, status, ended) || ended) break;
        waitSlice(-1, 0, kSliceMs);
    }
    if (!ended) {
        // Given up on (too slow, or the user stopped waiting): the command
        // and everything it started go, before it is reaped.
        ::killpg(pid_, SIGKILL);
        ::kill(pid_, SIGKILL);
        waitProcess(pid_, status);
        result = err::kDeviceTimeout;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result = err::kDeviceIo;
    }
    // Collects the last words written before the exit, while the pipe is still open. stop leaves
    // error_ alone, so failureText works until the next begin.
    drainErrors();
    stop();
    return result;
}

std::string CommandPrinter::failureText() const {
    std::string line = error_.substr(0, error_.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace rvx
