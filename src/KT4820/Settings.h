// The program's settings: set at start-up from the command line and the
// platform, and changed afterwards only by the Port menu (port number), Load
// and Save (current file name, the image's file), PC <- TR (the image's
// file), the shell (working directory) and the dispatcher (menu path).
#pragma once

#include <string>

#include "MenuCodes.h"
#include "Model.h"
#include "menu/MenuPath.h"

namespace kt {

// The backups kept when the configuration file does not say.
inline constexpr int kDefaultBackupKeep = 500;

struct Settings {
    const radio::Model* model = &radio::defaultModel();  // never null
    bool expert = false;           // /EXPERT: every COMMON item can be changed
    std::string programDirectory;  // ends in "/"
    std::string currentFileName = "NONAME.RVX";
    // The file the image holds as it was loaded or last saved, from the root;
    // empty when it is in no file (the default image, a read from the radio).
    // Saving over any other existing file asks first.
    std::string imageFile;
    std::string defaultImagePath;
    std::string commandLineFile;
    int portNumber = 1;
    rvx::MenuPath menuPath{code::kFallback};
    std::string printableSet;  // characters accepted when typing a file name
    std::string startDirectory;
    std::string workingDirectory;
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
