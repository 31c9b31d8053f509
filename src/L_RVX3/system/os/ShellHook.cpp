/*
 * Builds the private start-up texts that make a shell report its last directory, and interprets
 * what comes back. A program name selects a kind, and makeShellHook turns that kind into
 * arguments, environment entries and file texts that all refer to one directory. The scripts
 * source the user's own set-up first and install the exit note last, so that set-up cannot replace
 * it. Everything here works on strings; the environment and the file test come in as callbacks.
 */
#include "os/ShellHook.h"

#include "text/Text.h"

namespace rvx {
namespace {

constexpr char kHeader[] =
    "# kt4820's start-up file for File > Dos: the user's own first, then a\n"
    "# note of where the shell ends. Made for this shell alone, removed after it.\n";

// The shells each hook is for, by name.
struct KnownShell {
    const char* name;
    ShellHookKind kind;
};
constexpr KnownShell kKnownShells[] = {
    {"bash", ShellHookKind::Bash},    {"zsh", ShellHookKind::Zsh},
    {"sh", ShellHookKind::PosixEnv},  {"dash", ShellHookKind::PosixEnv},
    {"ash", ShellHookKind::PosixEnv}, {"posh", ShellHookKind::PosixEnv},
};

// The user's value of a variable put back, or the variable unset.
std::string restored(const char* name, const char* value) {
    // Unset and empty stay distinct: null gives an unset line, while "" gives NAME=''.
    if (!value) return std::string("unset ") + name + "\n";
    return std::string(name) + "=" + shellQuoted(value) + "\n";
}

std::string bashRc(const std::string& endFile) {
    // An EXIT trap of the user's runs after the note: trap -p gives it as
    // "trap -- 'COMMAND' EXIT".
    const std::string hook = "pwd >| " + shellQuoted(endFile) + "; eval \"$__kt4820_exit\"";
    // The prefix and suffix are cut from what trap -p printed, and the eval removes its quoting,
    // leaving the bare command. Without a user trap the variable is empty and the final eval does
    // nothing. The end file is quoted once for pwd and again as part of the trap's argument; >|
    // writes even under noclobber.
    return std::string(kHeader) +
           "[ -f ~/.bashrc ] && . ~/.bashrc\n"
           "__kt4820_exit=$(trap -p EXIT)\n"
           "__kt4820_exit=${__kt4820_exit#trap -- }\n"
           "eval \"__kt4820_exit=${__kt4820_exit% EXIT}\"\n"
           "trap " +
           shellQuoted(hook) + " EXIT\n";
}

std::string posixEnv(const std::string& endFile, const char* userEnv) {
    // ENV is expanded as the shell expands it before the file is read.
    return std::string(kHeader) + restored("ENV", userEnv) +
           "if [ -n \"${ENV-}\" ]; then\n"
           "    eval \"__kt4820_env=\\\"$ENV\\\"\"\n"
           "    [ -r \"$__kt4820_env\" ] && . \"$__kt4820_env\"\n"
           "    unset __kt4820_env\n"
           "fi\n"
           "trap " +
           shellQuoted("pwd >| " + shellQuoted(endFile)) + " EXIT\n";
}

// zsh reads $ZDOTDIR/.zshenv, then $ZDOTDIR/.zshrc: the first sources the
// user's .zshenv (which may set ZDOTDIR) and points ZDOTDIR here again, the
// second puts the user's ZDOTDIR back and sources the user's .zshrc.
std::string zshEnv(const std::string& directory, const char* userZdotdir) {
    // The value and the fact of being set are saved separately, since ${ZDOTDIR+1} gives 1 even
    // for an empty value. Both variables last until .zshrc, which the same shell reads.
    return std::string(kHeader) + restored("ZDOTDIR", userZdotdir) +
           "[ -f \"${ZDOTDIR:-$HOME}/.zshenv\" ] && . \"${ZDOTDIR:-$HOME}/.zshenv\"\n"
           "__kt4820_zdotdir=${ZDOTDIR-}\n"
           "__kt4820_zdotdir_set=${ZDOTDIR+1}\n"
           "ZDOTDIR=" +
           shellQuoted(directory) + "\n";
}

std::string zshRc(const std::string& endFile) {
    // ZDOTDIR must be put back before the user's .zshrc is looked up, or the path would lead to
    // this very file. Appending to zshexit_functions keeps the user's own exit functions.
    return std::string(kHeader) +
           "if [ -n \"$__kt4820_zdotdir_set\" ]; then ZDOTDIR=$__kt4820_zdotdir; else unset "
           "ZDOTDIR; fi\n"
           "unset __kt4820_zdotdir __kt4820_zdotdir_set\n"
           "[ -f \"${ZDOTDIR:-$HOME}/.zshrc\" ] && . \"${ZDOTDIR:-$HOME}/.zshrc\"\n"
           "__kt4820_exit() { pwd >| " +
           shellQuoted(endFile) +
           "; }\n"
           "zshexit_functions+=(__kt4820_exit)\n";
}

}  // namespace

ShellHookKind shellHookKind(const std::string& program) {
    const std::string name = nameOf(program);
    for (const KnownShell& s : kKnownShells)
        if (name == s.name) return s.kind;
    return ShellHookKind::None;
}

ShellHook makeShellHook(ShellHookKind kind, const std::string& directory, const Environment& env) {
    const std::string endFile = makePath(directory, kShellEndFile);
    ShellHook hook;
    switch (kind) {
        case ShellHookKind::Bash:
            hook.files = {{"bashrc", bashRc(endFile)}};
            hook.arguments = {"--rcfile", makePath(directory, "bashrc")};
            break;
        case ShellHookKind::Zsh:
            hook.files = {{".zshenv", zshEnv(directory, env("ZDOTDIR"))},
                          {".zshrc", zshRc(endFile)}};
            hook.environment = {{"ZDOTDIR", directory}};
            break;
        case ShellHookKind::PosixEnv:
            hook.files = {{"env", posixEnv(endFile, env("ENV"))}};
            hook.environment = {{"ENV", makePath(directory, "env")}};
            break;
        case ShellHookKind::None:
            break;
    }
    return hook;
}

std::string shellEndDirectory(std::string written) {
    // Only one line end goes, so a directory whose name ends in one survives: "/tmp/a\n\n" gives
    // "/tmp/a\n".
    if (written.ends_with('\n')) written.pop_back();
    if (written.empty() || written[0] != '/') return {};
    return written;
}

std::vector<std::string> shellCommand(const char* setting, const PathTest& isFile) {
    const std::string value(trimBlanks(setting ? setting : ""));
    if (value.find_first_not_of(" \t") == std::string::npos) return {"/bin/sh"};
    // Tested before splitting, or a path with blanks would be cut into words.
    if (isFile(value)) return {value};
    return wordsOf(value);
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace rvx
