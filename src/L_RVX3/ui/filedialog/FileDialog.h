// The file dialog: asks for the name of a clone file to load or save.
//
// One input line, "FILE: " and the name. A name the dialog offers (the one
// it opens with, and what the list leaves in the field) is highlighted until
// the first key: a character typed replaces its name part, the directory
// before it staying; an editing key keeps it. Enter on a name that is a pattern
// (empty, or with "*" or "?" in its name part) opens the list of the
// matching files, "..", the subdirectories and the drives of the current
// directory; the user walks through it with Enter (into a directory, up,
// to a drive) until a file is picked, whose full path then stands in the
// name field; Enter on it accepts it. ESC in the list goes back to the name
// field; ESC in the name field cancels. A name without a point anywhere
// gets ".RVX". Names keep their case. At 80 columns the boxes are as they
// always were; a wider terminal widens them, the field and the list's name
// column; the status line names the highlighted entry whole.
//
// The current directory follows the user's walk and stays where the user
// ended, except when a browse fails: then the directory it started in is
// put back. A directory that cannot be entered shows its error on the
// status line and the previous listing again. The dialog leaves the screen
// to the caller, which redraws it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "os/Directories.h"
#include "status/Ui.h"

namespace rvx {

struct FileDialogContext {
    Ui& ui;
    Directories& directories;
    const DriveTable& drives;
    std::string_view allowed;  // the characters a name may be typed with
    // F1 in the name field: shows the field's help and waits for a key; the
    // dialog then goes on as it was. Not set: F1 does nothing.
    std::function<void()> help = {};
    // The screen width the boxes are laid out for (set by fileDialog as it
    // opens; 0: the console's width now).
    int width = 0;
};

// What the dialog and its list answer besides an error number.
inline constexpr int kNameChosen = 0;   // fileDialog: name holds the chosen name
inline constexpr int kCancelled = 1;    // fileDialog: Esc, name unchanged
inline constexpr int kPicked = 0;       // listAndPick: directory and pattern name the file
inline constexpr int kBackToName = -1;  // listAndPick: Esc, back to the name field

// kNameChosen: a name was chosen and name holds it; kCancelled: name unchanged.
int fileDialog(FileDialogContext& ctx, std::string& name);

// The list for a pattern (directory and name part); gives the new text of
// the name field: the picked file's full path (its name alone when the path
// is longer than the field holds: the walk ended in its directory), after
// ESC the pattern in the directory reached, after a failure the pattern
// unchanged.
std::string browseFiles(FileDialogContext& ctx, const std::string& pattern);

// Lists the current directory and lets the user walk and pick. kPicked: a
// file was picked (directory and pattern now name it); kBackToName: ESC; an
// error number when even the last good directory could not be made current
// again.
int listAndPick(FileDialogContext& ctx, std::string& directory, std::string& pattern);

}  // namespace rvx
