// A current directory that lives only in memory, or the machine's own, for
// the tests of what walks and lists directories.
#pragma once

#include <string>
#include <vector>

#include "os/Directories.h"

namespace test {

// A current directory that lives only in memory, or, with machine set, the
// machine's own directories (a fixture tree made by the test), with a
// failure injected for one directory (CI runs as root, where permission bits
// stop nothing).
class FakeDirectories : public rvx::Directories {
  public:
    std::string cwd = "/home/pilot";
    std::string home = "/home/pilot";
    std::vector<std::string> changes;
    bool machine = false;
    std::string failChangeInto;  // a directory name whose entering fails
    int failChangeError = 75;

    int currentDirectory(std::string& d) override {
        if (machine) return real_.currentDirectory(d);
        d = cwd;
        return 0;
    }
    int changeDirectory(std::string& d) override {
        if (d.size() > 1 && d.back() == '/') d.pop_back();
        changes.push_back(d);
        if (!failChangeInto.empty() && (d == failChangeInto || d.ends_with("/" + failChangeInto)))
            return failChangeError;
        if (machine) return real_.changeDirectory(d);
        cwd = d;
        return 0;
    }
    std::string homeDirectory() override { return home; }
    int readEntries(const std::string& d, std::vector<rvx::DirectoryEntry>& entries) override {
        if (machine) return real_.readEntries(d, entries);
        return 0;
    }

  private:
    rvx::PosixDirectories real_;
};

}  // namespace test
