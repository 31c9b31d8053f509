// A directory tree made for each test of the file dialog, Load and Save,
// the program started in it: clone files (alpha.rvx, BRAVO.RVX, bad.RVX),
// notes.txt, the directories sub (with inner.RVX), locked (whose entering
// fails) and my.dir, all dated kDate; the home directory is sub.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "TempDir.h"

namespace test {

namespace fs = std::filesystem;

// A clone file whose every byte is v.
inline std::string cloneFile(const std::string& v) {
    std::string s = "15410001\r\n";
    for (int k = 0; k < 55; ++k) {
        char head[8];
        std::snprintf(head, sizeof head, "%04X10", 0xE000 + 0x10 * k);
        s += head;
        for (int i = 0; i < 16; ++i) s += v;
        s += "\r\n";
    }
    return s;
}

class FileTree : public ::testing::Test {
  protected:
    void SetUp() override {
        start = fs::current_path();
        root = fs::canonical(tmp.path()).string();
        make("alpha.rvx", cloneFile("A1"));
        make("BRAVO.RVX", cloneFile("B2"));
        make("notes.txt", "not a clone file");
        make("bad.RVX", "15410002\r\n");
        fs::create_directories(root + "/sub");
        make("sub/inner.RVX", cloneFile("C3"));
        fs::create_directories(root + "/locked");
        fs::create_directories(root + "/my.dir");
        // Fixed times, so the rows can be compared.
        for (const auto& e : fs::recursive_directory_iterator(root)) stamp(e.path().string());
        stamp(root);
        // Root may enter any directory: the failure is injected as well.
        ::chmod((root + "/locked").c_str(), 0);
        h.dirs.machine = true;
        h.dirs.home = root + "/sub";
        h.dirs.failChangeInto = "locked";
        fs::current_path(root);
        ASSERT_TRUE(h.start()) << h.failure;
    }
    void TearDown() override {
        ::chmod((root + "/locked").c_str(), 0755);
        fs::current_path(start);
    }
    void make(const std::string& name, const std::string& text) {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }
    void stamp(const std::string& path) { test::setFileTime(path, 2024, 1, 2, 13, 4, 5); }
    // The ten list rows, trailing blanks removed.
    std::vector<std::string> listRows() const {
        std::vector<std::string> rows;
        for (int r = 6; r <= 15; ++r) rows.push_back(test::rtrim(h.text(r, 14, 30)));
        return rows;
    }
    std::string status() const { return test::rtrim(h.text(h.console.height(), 1, 60)); }
    std::string field() const { return test::rtrim(h.text(3, 18, 36)); }
    // Which of n cells from (row, col) are highlighted (x) and which not (.).
    std::string highlighted(int row, int col, int n) const {
        std::string marks;
        for (int c = col; c < col + n; ++c) marks += h.cell(row, c).bg == 7 ? 'x' : '.';
        return marks;
    }
    const std::string& fileName() const { return h.program->runState().currentFileName; }
    unsigned firstByte() const { return h.program->image().byte(0xE000); }
    std::string cwd() const { return fs::current_path().string(); }

    test::TempDir tmp;
    std::string start, root;
    test::Harness h;
};

// The date and time of every entry the fixture made.
inline const std::string kDate = "24-01-02 13:04:05";

}  // namespace test
