#include "filedialog/FileDialog.h"

#include <climits>

#include "boxes/Boxes.h"
#include "console/Keys.h"
#include "filedialog/DirectoryList.h"
#include "os/Paths.h"
#include "text/Text.h"
#include "widgets/Widgets.h"

namespace rvx {
namespace {

constexpr int kNameRow = 3, kLabelCol = 12, kFieldCol = 18;
// The field shows 36 columns of a name as long as the system accepts a path:
// a name is never cut before it is used.
constexpr int kFieldWidth = 36, kMaxName = PATH_MAX - 1;
constexpr int kListRow = 5, kListCol = 13, kListRows = 10;
constexpr std::size_t kTitleRoom = 28;  // the pick list shows this much of its title

std::string lastChars(const std::string& s, std::size_t n) {
    return s.size() > n ? s.substr(s.size() - n) : s;
}

bool endsWithNoName(const std::string& name) {
    static const std::string kNoName = "NONAME.RVX";
    if (name.size() < kNoName.size()) return false;
    return equalsIgnoringCase(std::string_view(name).substr(name.size() - kNoName.size()), kNoName);
}

bool isPattern(const std::string& namePart) {
    return namePart.empty() || namePart.find_first_of("*?") != std::string::npos;
}

void drawNameBox(Console& console) {
    drawClearedBox(console, 2, 10, 2, 46);
    console.writeAt(kNameRow, kLabelCol, "FILE: ");
}

// The status line with the pending error, which it then clears.
void showError(Ui& ui) {
    ui.refreshStatus();
}

// A path too long for the list's title shows its end, where the user is.
std::string listTitle(const std::string& path) {
    if (path.size() <= kTitleRoom) return path;
    return "..." + lastChars(path, kTitleRoom - 3);
}

// The default name shown in the field until the first key: a typed
// character takes its place (true); any other key is given in firstKey.
bool replaceDefaultName(FileDialogContext& ctx, std::string& text, std::string& firstKey) {
    Console& console = ctx.ui.console();
    bool replaced = false;
    const std::string shown = lastChars(text, kFieldWidth);
    console.writeAt(kNameRow, kFieldCol, shown);
    if (ctx.ui.overwriteMode)
        console.setCursorShape(1, 15);
    else
        console.setCursorShape(6, 15);
    console.moveCursor(kNameRow, kFieldCol + static_cast<int>(shown.size()), true);
    std::string key;
    for (;;) {
        {
            const Ui::TextInput pasteGoesHere(ctx.ui);
            key = ctx.ui.waitKey();
        }
        if (key != keys::F(1) || !ctx.help) break;
        ctx.help();  // the default name is still offered afterwards
    }
    if (key.size() == 1 && key[0] >= ' ' && key[0] <= 'z') {
        text = key;
        replaced = true;
    } else {
        firstKey = key;
    }
    console.showCursor(false);
    return replaced;
}

// A name that is a pattern: the list opens under the name field (its box
// drawn the first time), and what the browse gives back becomes the text.
void browseFromField(FileDialogContext& ctx, const PathParts& parts, std::string& text,
                     bool& listDrawn) {
    Console& console = ctx.ui.console();
    if (!listDrawn) {
        drawClearedBox(console, 2, 10, 16, 46);
        drawNameBox(console);
        listDrawn = true;
    }
    console.writeAt(kNameRow, kLabelCol, "FILE: " + lastChars(text, kFieldWidth));
    console.moveCursor(kListRow, kListCol);
    text = browseFiles(ctx, parts.directory + parts.name);
}

}  // namespace

int fileDialog(FileDialogContext& ctx, std::string& name) {
    Console& console = ctx.ui.console();
    std::string text(trimBlanks(name));
    drawNameBox(console);

    std::string firstKey;
    bool replaced = false;
    if (endsWithNoName(text)) replaced = replaceDefaultName(ctx, text, firstKey);

    bool listDrawn = false;
    bool helped = false;  // the edit goes on after F1 where it was
    int cursor = 1, origin = 1;
    for (bool firstPass = true;; firstPass = false) {
        console.setColours(colour::kWhite, colour::kBlack);
        console.moveCursor(kNameRow, kFieldCol);
        if (!helped) {
            cursor = (firstPass && replaced) ? 2 : static_cast<int>(text.size()) + 1;
            if (cursor > kMaxName + 1) cursor = kMaxName + 1;
            origin = 1;
        }
        helped = false;
        std::string key = firstPass ? firstKey : std::string();
        key = lineEdit(ctx.ui, text, kMaxName, kFieldWidth, cursor, origin, key, ctx.allowed);
        if (key == keys::F(1)) {
            if (ctx.help) ctx.help();
            helped = true;
            continue;
        }
        text = std::string(trimBlanks(text));
        if (key == keys::Esc) return kCancelled;
        if (key != keys::Enter) continue;

        const PathParts parts = splitPath(text);
        if (isPattern(parts.name)) {
            browseFromField(ctx, parts, text, listDrawn);
            continue;
        }
        if (text.find('.') == std::string::npos) text += ".RVX";
        name = text;
        return kNameChosen;
    }
}

std::string browseFiles(FileDialogContext& ctx, const std::string& pattern) {
    ErrorState& errors = ctx.ui.errors();
    std::string remembered;
    const bool haveRemembered = ctx.directories.currentDirectory(remembered) == 0;

    const PathParts parts = splitPath(pattern);
    std::string namePart = parts.name;
    errors.clear();
    std::string directory = parts.directory;
    if (directory.empty()) errors.trap(ctx.directories.currentDirectory(directory));
    if (errors.number() == 0) errors.trap(ctx.directories.changeDirectory(directory));
    if (errors.number() == 0) {
        const int result = listAndPick(ctx, directory, namePart);
        if (result == kPicked || result == kBackToName) {
            std::string current;
            errors.clear();
            errors.trap(ctx.directories.currentDirectory(current));
            // The walk ended in the file's directory: a path too long for
            // the name field is given as the name alone, which names the
            // same file from there.
            if (errors.number() == 0) {
                const std::string full = makePath(current, namePart);
                return full.size() <= static_cast<std::size_t>(kMaxName) ? full : namePart;
            }
        } else {
            errors.set(result);
        }
    }
    showError(ctx.ui);
    if (haveRemembered) ctx.directories.changeDirectory(remembered);
    return pattern;
}

namespace {

// The status line under the list: a directory that could not be read in
// full (its error; "..", the directories found and the drives still lead
// away), or how many entries were left out, or the file name again once
// such a note is no longer true.
void showListingStatus(Ui& ui, const DirectoryListing& listing, bool errorShown,
                       bool& noticeShown) {
    ErrorState& errors = ui.errors();
    if (listing.readError != 0) {
        errors.set(listing.readError);
        showError(ui);
        errors.clear();
    } else if (listing.total > listing.entries.size()) {
        ui.showStatus(std::to_string(listing.entries.size()) + " of " +
                      std::to_string(listing.total) + " entries listed");
        noticeShown = true;
    } else if (noticeShown && !errorShown) {
        ui.refreshStatus();
        noticeShown = false;
    }
}

// Into a picked drive, the parent or a directory; the error number.
int walkInto(FileDialogContext& ctx, const ListEntry& entry) {
    switch (entry.kind) {
        case ListEntry::Kind::Drive:
            return selectDrive(ctx.directories, ctx.drives, entry.name[0]);
        case ListEntry::Kind::Parent: {
            std::string up = "..";
            return ctx.directories.changeDirectory(up);
        }
        case ListEntry::Kind::Directory: {
            std::string into = entry.name;
            return ctx.directories.changeDirectory(into);
        }
        case ListEntry::Kind::File:
            break;
    }
    return 0;
}

}  // namespace

int listAndPick(FileDialogContext& ctx, std::string& directory, std::string& pattern) {
    Ui& ui = ctx.ui;
    Console& console = ui.console();
    ErrorState& errors = ui.errors();
    errors.clear();
    std::string lastGood;
    if (int e = ctx.directories.currentDirectory(lastGood)) return e;
    const int top = console.cursorRow(), left = console.cursorCol();
    bool noticeShown = false;  // the status line says entries were left out

    for (;;) {
        bool errorShown = false;
        if (errors.number() != 0) {
            showError(ui);
            errorShown = true;
            errors.clear();
            std::string back = lastGood;
            if (int e = ctx.directories.changeDirectory(back)) {
                errors.set(e);
                return e;
            }
        }
        std::string current;
        if (int e = ctx.directories.currentDirectory(current)) {
            errors.set(e);
            return e;
        }
        lastGood = current;
        const DirectoryListing listing =
            readDirectory(ctx.directories, ctx.drives, pattern, current);
        std::vector<std::string> items;
        for (const ListEntry& e : listing.entries) items.push_back(e.item);
        showListingStatus(ui, listing, errorShown, noticeShown);

        int selected = 1;
        std::string key;
        do {
            console.setColours(colour::kWhite, colour::kBlack);
            console.moveCursor(top, left);
            key = pickList(ui, selected, listTitle(makePath(current, pattern)), items, kListRows, 7,
                           0);
        } while (key != keys::Enter && key != keys::Esc);
        if (key == keys::Esc) return kBackToName;
        if (items.empty() || selected < 1 || selected > static_cast<int>(items.size())) continue;

        const ListEntry& entry = listing.entries[static_cast<std::size_t>(selected - 1)];
        if (entry.kind == ListEntry::Kind::File) {
            pattern = entry.name;
            directory = current;
            return kPicked;
        }
        errors.trap(walkInto(ctx, entry));
    }
}

}  // namespace rvx
