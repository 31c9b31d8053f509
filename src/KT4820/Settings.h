// The program's settings: what the command line, the configuration file and
// the platform say at start-up (main.cpp). The Program takes them once and
// hands them out read-only; what changes while it runs is its RunState
// (RunState.h).
#pragma once

#include <string>

#include "Model.h"

namespace kt {

// The backups kept when the configuration file does not say.
inline constexpr int kDefaultBackupKeep = 500;

struct Settings {
    const radio::Model* model = &radio::defaultModel();  // never null
    bool expert = false;           // /EXPERT: every COMMON item can be changed
    std::string programDirectory;  // ends in "/"
    std::string defaultImagePath;
    // The clone file to start with (empty: the default image), or a channel
    // list (.csv) that goes over the default image as File > Load takes it.
    std::string commandLineFile;
    std::string backupDirectory;          // empty: no automatic backups
    int backupKeep = kDefaultBackupKeep;  // the newest backups kept; 0 keeps them all
    // Where the program keeps what it must remember from one run to the next
    // (the unsaved-changes backups written at a hang-up); empty: nowhere.
    std::string stateDirectory;
    // What was wrong in the configuration file, shown at start-up; empty
    // when nothing was.
    std::string configurationProblems;
    // Where the airport data is kept (File > Plan flight); empty: nowhere.
    std::string airportDirectory;
};

}  // namespace kt
