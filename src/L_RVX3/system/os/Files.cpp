/*
 * Opens, reads and replaces files, turning errno values into the error table's numbers. Reading
 * goes from openRead to a LineReader, which cuts its buffer into lines or hands out the rest
 * unsplit, while its subclasses only supply bytes. Writing goes from openWrite, which follows
 * links and makes a temporary file beside the final target, through write to commit, which syncs
 * and renames it. followLinks and renameWithoutReplacing return plain errno values, so a caller
 * that wants a table number converts them with errnoToError.
 */
#include "os/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "errors/ErrorState.h"
#include "os/Paths.h"

namespace rvx {
namespace {

bool directoryMissing(const std::string& path) {
    struct stat st {};
    return stat(directoryOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode);
}

// Only ENOENT needs a second look at the disk: for "sub/a.RVX" it gives kPathNotFound when sub is
// missing and kFileNotFound when sub is there. e comes by value, so the stat made here cannot
// disturb the caller's error.
int errorForPath(int e, const std::string& path) {
    return errnoToError(e, e == ENOENT && directoryMissing(path));
}

class PosixInputFile : public LineReader {
  public:
    explicit PosixInputFile(int fd) : fd_(fd) {}
    ~PosixInputFile() override { ::close(fd_); }

  protected:
    long fill(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0) return static_cast<long>(n);
            if (errno == EINTR) continue;
            error_ = errnoToError(errno);
            return -1;
        }
    }

  private:
    int fd_;
};

class MemoryInputFile : public LineReader {
  public:
    explicit MemoryInputFile(std::string bytes) : bytes_(std::move(bytes)) {}

  protected:
    long fill(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, bytes_.size() - pos_);
        std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return static_cast<long>(n);
    }

  private:
    std::string bytes_;
    std::size_t pos_ = 0;
};

// Owns the descriptor and the temporary file. fd_ is -1 once closed, and committed_ means the
// temporary name is gone, so the destructor must not unlink it.
class PosixOutputFile : public OutputFile {
  public:
    PosixOutputFile(int fd, std::string tempPath, std::string target, mode_t mode)
        : fd_(fd), temp_(std::move(tempPath)), target_(std::move(target)), mode_(mode) {}
    ~PosixOutputFile() override {
        if (fd_ >= 0) ::close(fd_);
        if (!committed_) ::unlink(temp_.c_str());
    }

    int write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return errnoToError(errno);
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }

    bool ownerKept() const override { return !ownerChanged; }

    int commit() override {
        // mkstemp made the file for its owner alone, so the final permissions are set here. This
        // comes after openWrite's fchown and the writes, since either can clear set-user-ID bits.
        if (::fchmod(fd_, mode_) != 0) return errnoToError(errno);
        // The data must reach the disk before the rename, or a power cut could leave the target's
        // name on an incomplete file.
        if (::fsync(fd_) != 0) return errnoToError(errno);
        // fd_ is given up before close, so the destructor does not close the same number again
        // when close fails.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return errnoToError(errno);
        if (::rename(temp_.c_str(), target_.c_str()) != 0) return errorForPath(errno, target_);
        committed_ = true;
        // Syncing the directory makes the rename itself outlast a power cut. The new file is
        // already in place, so a failure here is not reported.
        const int dir = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return 0;
    }

    bool ownerChanged = false;

  private:
    int fd_;
    std::string temp_;
    std::string target_;
    mode_t mode_;
    bool committed_ = false;
};

// Whether the kernel's rule for links (fs.protected_symlinks) lets this
// user follow the link at path, whose lstat is st: anywhere but in a
// world-writable sticky directory (/tmp), and there only a link of this
// user's or of the directory's owner.
bool mayFollow(const std::string& path, const struct stat& st) {
    struct stat dir {};
    if (::stat(directoryOf(path).c_str(), &dir) != 0) return true;
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

}  // namespace

// Looks at one name per round. A name that is missing or no link ends the chain with 0, so a
// dangling link yields the name it points to and a save creates that file. After 40 links the
// chain counts as endless.
int followLinks(const std::string& path, std::string& target, std::string* refusal) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        target = current;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
        if (!mayFollow(current, st)) {
            if (refusal) *refusal = linkRefusal(current);
            return EACCES;
        }
        std::vector<char> buf(PATH_MAX);
        const ssize_t n = readlink(current.c_str(), buf.data(), buf.size() - 1);
        if (n <= 0) return 0;
        std::string link(buf.data(), static_cast<std::size_t>(n));
        // A relative link counts from the directory it lies in, not from the current one:
        // /home/u/card holding ../data/card becomes /home/u/../data/card.
        current = (link[0] == '/') ? link : directoryOf(current) + "/" + link;
    }
    return ELOOP;
}

std::string linkRefusal(const std::string& link) {
    return link + " is a link owned by another user in a shared directory: not followed";
}

std::string fileProblem(FileSystem& files, const std::string& path, int error) {
    if (error == err::kPathAccess)
        if (std::string words = files.refusal(path); !words.empty()) return words;
    const ErrorTable table;
    const std::string_view message = table.message(error);
    return path + ": " +
           (message.empty() ? "error " + std::to_string(error) : std::string(message));
}

std::string saveFailureDetail(FileSystem& files, const std::string& path, int error) {
    std::string words = error == err::kPathAccess ? files.refusal(path) : std::string();
    return words.empty() ? path : words;
}

// Takes characters one at a time and refills when the buffer is used up, so a line may span
// refills. ended_ makes the end stick: after 1Ah, the end of the file or an overlong line, later
// calls return End. A last line without a line end still comes back as Line.
InputFile::Read LineReader::readLine(std::string& line, std::size_t maxLength) {
    line.clear();
    if (ended_) return Read::End;
    bool any = false;
    for (;;) {
        if (pos_ == len_ && !refill()) {
            if (failed_) return Read::Failed;
            ended_ = true;
            if (!any) return Read::End;
            return line.size() > maxLength ? Read::TooLong : Read::Line;
        }
        const char c = buffer_[pos_++];
        if (c == '\x1A') {
            ended_ = true;
            if (!any) return Read::End;
            return line.size() > maxLength ? Read::TooLong : Read::Line;
        }
        any = true;
        if (c == '\n') {
            // With maxLength 3, abc CR LF grows to four characters, loses the CR here and passes;
            // abcd LF has no CR to lose and is TooLong. For abcde the check below stops at the e,
            // before a line end is seen.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() <= maxLength) return Read::Line;
            ended_ = true;
            return Read::TooLong;
        }
        // One character past the limit may still be the CR of a CR LF.
        if (line.size() > maxLength) {
            ended_ = true;
            return Read::TooLong;
        }
        line.push_back(c);
    }
}

InputFile::Read LineReader::readRest(std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    if (ended_) return Read::Line;
    for (;;) {
        // Starts with what readLine left in the buffer, so no byte is lost between the two. The
        // limit is checked once per buffer: with maxBytes 5000 and full reads of 4096, the second
        // refill brings 8192 bytes and gives TooLong.
        bytes.append(buffer_ + pos_, len_ - pos_);
        pos_ = len_;
        if (bytes.size() > maxBytes) {
            ended_ = true;
            return Read::TooLong;
        }
        if (!refill()) {
            ended_ = true;
            return failed_ ? Read::Failed : Read::Line;
        }
    }
}

bool LineReader::refill() {
    const long n = fill(buffer_, sizeof buffer_);
    if (n > 0) {
        pos_ = 0;
        len_ = static_cast<std::size_t>(n);
        return true;
    }
    if (n < 0) failed_ = true;
    return false;
}

std::unique_ptr<InputFile> memoryInputFile(std::string bytes) {
    return std::make_unique<MemoryInputFile>(std::move(bytes));
}

int readTextFile(FileSystem& files, const std::string& path, std::size_t maxBytes,
                 std::string& text, bool& tooBig) {
    text.clear();
    tooBig = false;
    std::unique_ptr<InputFile> file;
    if (const int e = files.openRead(path, file); e != 0) return e;
    const InputFile::Read r = file->readRest(text, maxBytes);
    if (r == InputFile::Read::Failed) return file->error();
    tooBig = r == InputFile::Read::TooLong;
    // A text cut off at the limit is dropped: the caller gets 0, tooBig and an empty text.
    if (tooBig) text.clear();
    return 0;
}

// The first error skips the remaining steps; file then goes out of scope uncommitted, which
// removes the temporary file.
int writeWholeFile(FileSystem& files, const std::string& path, std::string_view bytes) {
    std::unique_ptr<OutputFile> file;
    int e = files.openWrite(path, file);
    if (e == 0) e = file->write(bytes);
    if (e == 0) e = file->commit();
    return e;
}

int errnoToError(int e, bool pathDirectoryMissing) {
    switch (e) {
        case 0:
            return 0;
        case ENOENT:
            return pathDirectoryMissing ? err::kPathNotFound : err::kFileNotFound;
        case ENOTDIR:
            return err::kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EBUSY:
            return err::kPathAccess;
        case EROFS:
            return err::kPermissionDenied;
        case ENAMETOOLONG:
            return err::kBadFileName;
        case ELOOP:
            return err::kPathAccess;
        case EMFILE:
        case ENFILE:
            return err::kTooManyFiles;
        case ENOSPC:
        case EFBIG:  // beyond the size limit the process may write (ulimit -f)
#ifdef EDQUOT
        case EDQUOT:
#endif
            return err::kDiskFull;
        case ENXIO:
        case ENODEV:
            return err::kDeviceUnavailable;
        default:
            return err::kDeviceIo;
    }
}

int renameWithoutReplacing(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These three errors mean that the kernel or the file system has no such rename, and the link
    // below is tried instead. Another error, such as EEXIST, is the final answer.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#elif defined(__APPLE__) && defined(RENAME_EXCL)
    if (::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL) == 0) return 0;
    if (errno != EINVAL && errno != ENOTSUP) return errno;
#endif
    // link() never replaces either; the temporary name then goes.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

int PosixFileSystem::openRead(const std::string& path, std::unique_ptr<InputFile>& file) {
    if (path.empty()) return err::kBadFileName;
    // Non-blocking open, so that a FIFO or a device cannot hang the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errorForPath(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return errnoToError(e);
    }
    // A directory opens for reading without an error, so the kind has to be checked. Asking the
    // open descriptor and not the path means the answer holds for the very file that is read.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return err::kPathAccess;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = std::make_unique<PosixInputFile>(fd);
    return 0;
}

int PosixFileSystem::openWrite(const std::string& path, std::unique_ptr<OutputFile>& file) {
    if (path.empty() || path.back() == '/') return err::kBadFileName;
    std::string target;
    // Working on the end of the chain keeps the links: a rename over path itself would put a plain
    // file in the link's place.
    if (const int e = followLinks(path, target); e != 0) return errnoToError(e);
    mode_t mode = 0666;
    struct stat st {};
    const bool replacing = ::stat(target.c_str(), &st) == 0;
    if (replacing) {
        if (S_ISDIR(st.st_mode)) return err::kPathAccess;
        if (!S_ISREG(st.st_mode)) return err::kPathAccess;
        // A rename needs write permission on the directory only, so without this test a read-only
        // file would be replaced.
        if (::access(target.c_str(), W_OK) != 0) return errnoToError(errno);
        mode = st.st_mode & 07777;
    } else {
        if (errno != ENOENT) return errorForPath(errno, target);
        // umask has no form that only reads, so the mask is set and put back at once. With a mask
        // of 022 a new file gets 0666 & ~022 = 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // A short name of its own, so that a target whose name is as long as
    // the system allows can still be saved.
    std::string temp = directoryOf(target) + "/.kt4820.XXXXXX";
    // mkstemp writes the chosen name into temp itself, so temp is the real path from here on. It
    // lies in the target's directory because rename does not work across file systems.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return errorForPath(errno, target);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto out = std::make_unique<PosixOutputFile>(fd, temp, target, mode);
    if (replacing) {
        // The replaced file's owner and group stay where the system lets
        // the program keep them (the group, when the user is in it); what
        // could not be kept shows in the owner read back below.
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        }
        struct stat now {};
        if (::fstat(fd, &now) == 0 && (now.st_uid != st.st_uid || now.st_gid != st.st_gid))
            out->ownerChanged = true;
    }
    file = std::move(out);
    return 0;
}

bool PosixFileSystem::exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Walks the links again just for the words and ignores the result code; words stays empty unless a
// link is refused at this moment.
std::string PosixFileSystem::refusal(const std::string& path) {
    std::string target, words;
    followLinks(path, target, &words);
    return words;
}

bool PosixFileSystem::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FileSystem::modificationTime(const std::string&, std::int64_t&) {
    return err::kDeviceIo;
}

int FileSystem::setModificationTime(const std::string&, std::int64_t) {
    return err::kDeviceIo;
}

int FileSystem::fileSize(const std::string&, std::uint64_t&) {
    return err::kDeviceIo;
}

int PosixFileSystem::fileSize(const std::string& path, std::uint64_t& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errorForPath(errno, path);
    bytes = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

int PosixFileSystem::modificationTime(const std::string& path, std::int64_t& seconds) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errorForPath(errno, path);
    seconds = static_cast<std::int64_t>(st.st_mtime);
    return 0;
}

int PosixFileSystem::setModificationTime(const std::string& path, std::int64_t seconds) {
    // UTIME_OMIT leaves the access time as it is. The flags of 0 follow a link at path, as the
    // stat in modificationTime does.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return errorForPath(errno, path);
    return 0;
}

}  // namespace rvx
