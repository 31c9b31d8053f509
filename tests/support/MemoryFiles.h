// A file system that lives in memory: files are strings, writes replace a
// file only when committed. For fuzzing and tests that must not touch disk.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "errors/ErrorState.h"
#include "os/Files.h"

namespace test {

class MemoryFileSystem : public rvx::FileSystem {
  public:
    std::map<std::string, std::string> files;

    int openRead(const std::string& path, std::unique_ptr<rvx::InputFile>& file) override {
        auto it = files.find(path);
        if (it == files.end()) return rvx::err::kFileNotFound;
        // The program's own line reader, over the bytes.
        file = rvx::memoryInputFile(it->second);
        return 0;
    }
    int openWrite(const std::string& path, std::unique_ptr<rvx::OutputFile>& file) override {
        if (path.empty() || path.back() == '/') return rvx::err::kBadFileName;
        file = std::make_unique<Output>(*this, path);
        return 0;
    }
    bool exists(const std::string& path) override { return files.count(path) > 0; }
    bool isDirectory(const std::string&) override { return false; }
    int fileSize(const std::string& path, std::uint64_t& bytes) override {
        auto it = files.find(path);
        if (it == files.end()) return rvx::err::kFileNotFound;
        bytes = it->second.size();
        return 0;
    }

  private:
    class Output : public rvx::OutputFile {
      public:
        Output(MemoryFileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
        int write(std::string_view bytes) override {
            data_.append(bytes);
            return 0;
        }
        int commit() override {
            fs_.files[path_] = data_;
            return 0;
        }

      private:
        MemoryFileSystem& fs_;
        std::string path_;
        std::string data_;
    };
};

}  // namespace test
