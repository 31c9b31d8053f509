// Linked into every test program: the user's configuration, state and data
// directories are the test run's own, so that a developer's own
// kt4820.conf, a note left by the program they use or the airport data
// they keep, never changes a test.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

struct PrivateDirectories {
    std::string root;
    PrivateDirectories() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kt4820-test-home-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    ~PrivateDirectories() {
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
};

const PrivateDirectories kPrivate;

}  // namespace
