// The state of a run of the full screen: where the menus stand, the name the
// image goes by, the port and the directories. Set at start-up, then changed
// only by the dispatcher (the menu path), the Port menu (the port number),
// Load and Save (the current file name) and the shell (the working
// directory). The file the image holds is the Changes' (Changes.h).
#pragma once

#include <string>

#include "MenuCodes.h"
#include "menu/MenuPath.h"

namespace kt {

struct RunState {
    rvx::MenuPath menuPath{code::kFallback};
    std::string currentFileName = "NONAME.RVX";
    int portNumber = 1;
    std::string startDirectory;    // where the program started; put back as it ends
    std::string workingDirectory;  // where the last shell ended
};

}  // namespace kt
