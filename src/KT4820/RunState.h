// The state of a run of the full screen: where the menus stand, the name the
// image goes by and the file it holds, the port and the directories. Set at
// start-up, then changed only by the dispatcher (the menu path), the Port
// menu (the port number), Load and Save (the current file name), the changes
// to the image (Changes.h: the image's file, as a load, a save or PC <- TR
// leaves it) and the shell (the working directory).
#pragma once

#include <string>

#include "MenuCodes.h"
#include "menu/MenuPath.h"

namespace kt {

struct RunState {
    rvx::MenuPath menuPath{code::kFallback};
    std::string currentFileName = "NONAME.RVX";
    // The file the image holds as it was loaded or last saved, from the root;
    // empty when it is in no file (the default image, a read from the radio).
    // Saving over any other existing file asks first.
    std::string imageFile;
    int portNumber = 1;
    std::string startDirectory;    // where the program started; put back as it ends
    std::string workingDirectory;  // where the last shell ended
};

}  // namespace kt
