// kt4820-screenshot: a terminal's screen, as `tmux capture-pane -e -p -N`
// gives it on standard input, drawn as a PNG picture (tools/screenshot.sh
// makes doc/screen.png with it).
//
//   kt4820-screenshot COLUMNS ROWS OUT.png < capture
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <string>

#include "Capture.h"
#include "Render.h"

namespace {

// A size of 1 to 1000; 0 when text is none.
int size(const char* text) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    return end && !*end && n >= 1 && n <= 1000 ? static_cast<int>(n) : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int columns = argc == 4 ? size(argv[1]) : 0;
    const int rows = argc == 4 ? size(argv[2]) : 0;
    if (columns == 0 || rows == 0) {
        std::fprintf(stderr, "usage: kt4820-screenshot COLUMNS ROWS OUT.png < capture\n");
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(std::cin), {}};
    std::string reason;
    if (!screenshot::writePng(screenshot::parseCapture(text, columns, rows), argv[3], reason)) {
        std::fprintf(stderr, "kt4820-screenshot: %s\n", reason.c_str());
        return 1;
    }
    return 0;
}
