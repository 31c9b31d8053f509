// kt4820-completion TEMPLATE OUT: the bash completion of kt4820, made from
// the command line's tables (cli/Completion.h) into OUT when the program is
// built; exit 1 when the template cannot be read or OUT written.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/Completion.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kt4820-completion TEMPLATE OUT\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "kt4820-completion: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << kt::cli::bashCompletion(text.str());
    out.close();
    if (!out) {
        std::fprintf(stderr, "kt4820-completion: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
