// The program's settings: set at start-up from the command line and the
// platform, and changed afterwards only by the Port menu (port number), Load
// and Save (current file name), the shell (working directory) and the
// dispatcher (menu path).
#pragma once

#include <cstddef>
#include <string>

#include "backup/Backups.h"

namespace kt {

struct Settings {
    bool vr40 = false;             // model flag: true selects the VR-40, false the VR-30
    bool expert = false;           // /EXPERT: every COMMON item can be changed
    std::string programDirectory;  // ends in "/"
    std::string currentFileName = "NONAME.RVX";
    std::string defaultImagePath;
    std::string commandLineFile;
    int portNumber = 1;
    int baudRate = 2400;
    std::string modelCode = "1541";
    std::string modelSubCode = "0001";
    std::string menuPath = "68";
    std::string fallbackPath = "68";
    std::string printableSet;  // characters accepted when typing a file name
    std::string startDirectory;
    std::string workingDirectory;
    std::string backupDirectory;                       // empty: no automatic backups
    std::size_t backupKeep = rvx::kDefaultBackupKeep;  // the newest kept; 0 keeps all

    std::string title() const { return vr40 ? "KT-4820(FOR VR-40)" : "KT-4820(FOR VR-30)"; }
};

}  // namespace kt
