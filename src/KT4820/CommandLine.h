// The command line: model, region and expert switches and an optional clone
// file.
//
// Switches begin with "/" or "-" and compare without regard to case: a
// model's id, /V30 or /V40 (at most one model switch; the models are those
// given, radio::models() for the program), /EXPERT, /USA or /OTHER (the last
// region wins). Any other word is a clone file name, or a channel list
// when it ends in ".csv" (the last one wins); a name part without a point
// gets ".RVX". A word beginning with "/" is a file path rather
// than a switch when it names an existing file, or when it holds a further
// "/" and everything before its last "/" is an existing directory. At most
// nine words are read. A bad line names the word at fault and what is
// allowed (badSwitchLine) before the usage line.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Model.h"
#include "os/Paths.h"

namespace kt {

inline constexpr const char* kUsageLine = " usage: kt4820 /EXPERT /OTHER [/USA] [userfile[.RVX]]";

struct CommandLine {
    bool ok = true;  // false: print the usage line and end
    // With ok false: the first word at fault and why ("/V50: not a switch",
    // "/V30: a second model switch after /V40").
    std::string problem;
    const radio::Model* model = nullptr;  // the model whose switch was given (/V40), or null
    bool expert = false;
    std::string defaultImageName = "Air_usa.INI";
    bool regionGiven = false;  // /USA or /OTHER was given
    std::string file;          // empty when none was named
};

struct PathTests {
    rvx::PathTest isFile;       // names an existing non-directory
    rvx::PathTest isDirectory;  // names an existing directory
};

CommandLine parseCommandLine(const std::vector<std::string>& words, const PathTests& paths,
                             std::span<const radio::Model> models);

// Whether a switch's word (without its "/", any case) is one of the full
// screen's switches: a model's id, EXPERT, USA or OTHER.
bool isSwitchWord(std::string_view word, std::span<const radio::Model> models);

// Every switch, as a message offers them: "/V30 /V40 /EXPERT /USA /OTHER".
std::string switchWords(std::span<const radio::Model> models);

// The line before the usage line of a bad command line: "/V50: not a switch
// (/V30 /V40 /EXPERT /USA /OTHER; kt4820 --help lists the modes)".
std::string badSwitchLine(const CommandLine& line, std::span<const radio::Model> models);

// The model switches as a usage line shows them: "[/V30|/V40]", or without
// the first model (the one taken when none is named) "[/V40]".
std::string modelSwitchUsage(std::span<const radio::Model> models, bool withFirst);

// Drive, directory and name of a path (os/Paths.h): the drive is always
// empty, an empty path or one ending in "/" gets "*.*".
using rvx::PathParts;
using rvx::splitPath;

}  // namespace kt
