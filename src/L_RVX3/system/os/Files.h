// Files: reading text files line by line and replacing files safely.
//
// The rest of the program reaches files only through FileSystem, so tests
// can inject failures (a full disk, a read-only file) without touching the
// machine. Failures are error numbers of the error table (errnoToError).
//
// Writing never destroys the file it replaces: an OutputFile writes a
// temporary file in the target's directory; commit() flushes it to disk and
// renames it over the target, keeping the old file's permissions and, where
// the system lets the program, its owner and group (a symbolic link is
// followed and its target replaced; a chain of links that never ends is
// refused with 75 and nothing changes). The program follows those links
// itself, so it applies the kernel's rule for them (fs.protected_symlinks)
// itself too: a link in a world-writable sticky directory (/tmp) is followed
// only when it belongs to this user or to the directory's owner, else the
// save is refused with 75 and refusal() says so in words. An OutputFile
// dropped without a
// successful commit() removes its temporary file and leaves the target as it
// was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rvx {

// The error number for an errno value. pathDirectoryMissing turns "no such
// file" into "path not found" when a directory of the path is missing.
int errnoToError(int errnoValue, bool pathDirectoryMissing = false);

// Renames from to `to` only when `to` does not exist, atomically: the name
// is never taken from a file that has it. 0, or the errno (EEXIST when `to`
// exists). Where the file system cannot rename that way, a link to `to` and
// the removal of `from` do the same.
int renameWithoutReplacing(const std::string& from, const std::string& to);

// The end of path's chain of symbolic links, each followed by the kernel's
// rule for links in shared directories: 0 with the target (path itself when
// it is no link), ELOOP for a chain that does not end, EACCES for a link the
// rule does not follow (refusal, when given, says which in words).
int followLinks(const std::string& path, std::string& target, std::string* refusal = nullptr);
// "/tmp/card.pdf is a link owned by another user in a shared directory: not
// followed".
std::string linkRefusal(const std::string& link);

class InputFile {
  public:
    enum class Read {
        Line,     // a line (its CR LF or LF removed)
        End,      // no more lines: the end of the file, or a 1Ah byte
        TooLong,  // a line longer than the limit; reading stops
        Failed,   // a read error
    };
    virtual ~InputFile() = default;
    virtual Read readLine(std::string& line, std::size_t maxLength) = 0;
    // The rest of the file byte for byte (no line ends removed, 1Ah a byte
    // like any other): Line with the bytes (none at the end), TooLong once
    // there are more than maxBytes, Failed.
    virtual Read readRest(std::string& bytes, std::size_t maxBytes) = 0;
    // The error number of the last Failed read.
    virtual int error() const = 0;
};

// The line reader of every InputFile the program opens: lines end at LF or
// CR LF and may hold at most maxLength characters either way (the line end
// not counted). Subclasses give the bytes.
class LineReader : public InputFile {
  public:
    Read readLine(std::string& line, std::size_t maxLength) override;
    Read readRest(std::string& bytes, std::size_t maxBytes) override;
    int error() const override { return error_; }

  protected:
    // Puts up to size bytes into buffer: their number, 0 at the end, or -1
    // with error_ set.
    virtual long fill(char* buffer, std::size_t size) = 0;
    int error_ = 0;

  private:
    bool refill();
    char buffer_[4096] = {};
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false, failed_ = false;
};

// An InputFile over bytes held in memory, read by the same line reader
// (tests and fuzzing read clone files through it).
std::unique_ptr<InputFile> memoryInputFile(std::string bytes);

class OutputFile {
  public:
    virtual ~OutputFile() = default;
    // Writes bytes; the error number, 0 on success.
    virtual int write(std::string_view bytes) = 0;
    // Puts the written file in the target's place; the error number.
    virtual int commit() = 0;
    // False when the file replaced had another owner or group that the new
    // one could not be given.
    virtual bool ownerKept() const { return true; }
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // An existing regular file for reading; the error number (0 when open).
    virtual int openRead(const std::string& path, std::unique_ptr<InputFile>& file) = 0;
    // A file to be written and then put in place of path; the error number.
    virtual int openWrite(const std::string& path, std::unique_ptr<OutputFile>& file) = 0;
    // True when path names an existing directory entry of any kind (a
    // symbolic link that leads nowhere too).
    virtual bool exists(const std::string& path) = 0;
    // True when path names an existing directory.
    virtual bool isDirectory(const std::string& path) = 0;
    // When the file at path was last changed, in seconds since 1970; the
    // error number, 0 when known. A file system that keeps no times has
    // none (57).
    virtual int modificationTime(const std::string& path, std::int64_t& seconds);
    // Sets that time; the error number.
    virtual int setModificationTime(const std::string& path, std::int64_t seconds);
    // The size of the file at path in bytes; the error number, 0 when known
    // (a file system that keeps no sizes has none: 57).
    virtual int fileSize(const std::string& path, std::uint64_t& bytes);
    // Why a save to path is refused where its error number alone does not
    // say it (a link not followed), in words; empty when there is no more
    // to say.
    virtual std::string refusal(const std::string&) { return {}; }
};

// A file's failure as a message says it: "PATH: MESSAGE" (the error
// table's), or the refusal in words where the file system has one.
std::string fileProblem(FileSystem& files, const std::string& path, int error);
// What the status line adds to the error of a failed save: the refusal in
// words where the file system has one, else the path.
std::string saveFailureDetail(FileSystem& files, const std::string& path, int error);

// The whole of a text file, byte for byte; stops once it holds more than
// maxBytes (then tooBig is set). The error number of the file system, 0 when
// read.
int readTextFile(FileSystem& files, const std::string& path, std::size_t maxBytes,
                 std::string& text, bool& tooBig);

// bytes as the whole of the file at path, put in place only once all are
// written; the error number of the file system, 0 when written.
int writeWholeFile(FileSystem& files, const std::string& path, std::string_view bytes);

// The machine's own file system.
class PosixFileSystem : public FileSystem {
  public:
    int openRead(const std::string& path, std::unique_ptr<InputFile>& file) override;
    int openWrite(const std::string& path, std::unique_ptr<OutputFile>& file) override;
    bool exists(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    int modificationTime(const std::string& path, std::int64_t& seconds) override;
    int setModificationTime(const std::string& path, std::int64_t seconds) override;
    int fileSize(const std::string& path, std::uint64_t& bytes) override;
    std::string refusal(const std::string& path) override;
};

}  // namespace rvx
