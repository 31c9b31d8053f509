// The machine's file system with failures injected: a full disk, a file
// that cannot be written. (Tests run as root in CI, where permission bits
// stop nothing.)
#pragma once

#include <memory>
#include <string>

#include "os/Files.h"

namespace test {

// Passes each call to the real file system, except that opening for write, writing and committing
// can return an error number chosen by the test, where 0 means no failure. Files opened for
// writing are wrapped in an Output that refers back to this object and reads its fields on each
// call, so a test may change them while a file is open, and this object must outlive the file.
class FaultyFileSystem : public rvx::FileSystem {
  public:
    int failOpenWrite = 0;  // error number for every openWrite
    int failWrite = 0;      // error number once failWriteAfter bytes are written
    // Counted separately for each open file; it has no effect while failWrite is 0.
    std::size_t failWriteAfter = 0;
    int failCommit = 0;

    int openRead(const std::string& path, std::unique_ptr<rvx::InputFile>& file) override {
        return real_.openRead(path, file);
    }
    int openWrite(const std::string& path, std::unique_ptr<rvx::OutputFile>& file) override {
        // Returns before the real open, so nothing on disk is touched and file stays as it was.
        if (failOpenWrite) return failOpenWrite;
        std::unique_ptr<rvx::OutputFile> inner;
        if (int e = real_.openWrite(path, inner)) return e;
        file = std::make_unique<Output>(std::move(inner), *this);
        return 0;
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    bool isDirectory(const std::string& path) override { return real_.isDirectory(path); }
    int modificationTime(const std::string& path, std::int64_t& seconds) override {
        return real_.modificationTime(path, seconds);
    }
    int setModificationTime(const std::string& path, std::int64_t seconds) override {
        return real_.setModificationTime(path, seconds);
    }
    int fileSize(const std::string& path, std::uint64_t& bytes) override {
        return real_.fileSize(path, bytes);
    }
    std::string refusal(const std::string& path) override { return real_.refusal(path); }

  private:
    class Output : public rvx::OutputFile {
      public:
        Output(std::unique_ptr<rvx::OutputFile> inner, FaultyFileSystem& fs)
            : inner_(std::move(inner)), fs_(fs) {}
        bool ownerKept() const override { return inner_->ownerKept(); }
        int write(std::string_view bytes) override {
            if (fs_.failWrite) {
                // The comparison keeps the unsigned subtraction from wrapping when the limit is
                // lowered below what is already written.
                const std::size_t room =
                    fs_.failWriteAfter > written_ ? fs_.failWriteAfter - written_ : 0;
                if (bytes.size() > room) {
                    // The part that fits still reaches the file, as on a disk that fills up: with
                    // a limit of 10 and 8 bytes written, a write of 5 passes on 2 and fails.
                    if (room) inner_->write(bytes.substr(0, room));
                    written_ += room;
                    return fs_.failWrite;
                }
            }
            written_ += bytes.size();
            return inner_->write(bytes);
        }
        // An injected failure skips the inner commit altogether.
        int commit() override { return fs_.failCommit ? fs_.failCommit : inner_->commit(); }

      private:
        std::unique_ptr<rvx::OutputFile> inner_;
        FaultyFileSystem& fs_;
        std::size_t written_ = 0;
    };

    rvx::PosixFileSystem real_;
};

}  // namespace test
