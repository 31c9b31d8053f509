// How the shell of File > Dos says where it ended: with a hook of its own,
// as terminal file managers have their shells tell them.
//
// The shell starts with a private start-up file, made for the one run in a
// private directory (the caller makes it, mode 0700), that runs the user's
// own start-up file and then sets a hook the shell runs as it exits, which
// writes the shell's directory (pwd) to kShellEndFile in the same directory:
//
//   bash      --rcfile DIR/bashrc: sources ~/.bashrc, then trap ... EXIT (an
//             EXIT trap the user's file set runs after it)
//   zsh       ZDOTDIR=DIR, whose .zshenv and .zshrc source the user's own
//             (in the user's ZDOTDIR, else HOME) and put ZDOTDIR back; the
//             hook is a zshexit function
//   sh, dash, ash, posh
//             ENV=DIR/env: puts the user's ENV back, sources the file it
//             names, then trap ... EXIT
//
// Nothing of it is traced or polled, and exec in the shell (su, a setuid
// program) works as it does anywhere. Any other shell has no hook here:
// where it ended is not known. This file only makes the texts; Shell.cpp
// writes them, starts the shell and reads what it wrote.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "os/Paths.h"

namespace rvx {

enum class ShellHookKind { None, Bash, Zsh, PosixEnv };

// The hook a shell program takes, by its name (the last part of its path).
ShellHookKind shellHookKind(const std::string& program);

// Where the shell writes the directory it ended in, in the private directory.
inline constexpr char kShellEndFile[] = "pwd";

struct ShellHook {
    std::vector<std::string> arguments;  // before the user's own (--rcfile FILE)
    std::vector<std::pair<std::string, std::string>> environment;  // set for the shell
    std::vector<std::pair<std::string, std::string>> files;        // name, text
};

// The user's environment as the hook reads it (ENV, ZDOTDIR); null: unset.
using Environment = std::function<const char*(const char*)>;

// The hook of a kind (None: nothing) in the private directory.
ShellHook makeShellHook(ShellHookKind kind, const std::string& directory, const Environment& env);

// The directory the shell wrote (its pwd and a line end); empty when that is
// no absolute path.
std::string shellEndDirectory(std::string written);

// The shell's command line from SHELL: /bin/sh when it is unset or blank;
// the value whole when it names a file (a path with blanks); otherwise its
// words, split on blanks ("/bin/sh -x").
std::vector<std::string> shellCommand(const char* setting, const PathTest& isFile);

// text as one word of a POSIX shell, in single quotes.
std::string shellQuoted(const std::string& text);

}  // namespace rvx
