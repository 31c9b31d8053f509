#include "filedialog/FileDialog.h"

#include <algorithm>
#include <climits>

#include "boxes/Boxes.h"
#include "console/Cp437.h"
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
constexpr int kBoxWidth = 46;           // the name box and the list's frame, at 80 columns
constexpr std::size_t kTitleRoom = 28;  // the pick list shows this much of its title

// The dialog at the terminal's width: at 80 columns as it always was; a
// wider terminal widens the boxes, the field and the list's name column.
struct Geometry {
    int boxWidth, fieldWidth;
    std::size_t nameColumn, titleRoom;
};

// For the width the dialog was opened at: a terminal that grows meanwhile
// leaves the boxes as they were drawn (one that shrinks narrows them).
Geometry geometry(const FileDialogContext& ctx) {
    const int now = ctx.ui.console().width();
    const int width = ctx.width > 0 ? std::min(ctx.width, now) : now;
    const int extra = std::max(width - 80, 0);
    const auto wider = static_cast<std::size_t>(extra);
    return {kBoxWidth + extra, kFieldWidth + extra, kNameColumn + wider, kTitleRoom + wider};
}

bool isPattern(const std::string& namePart) {
    return namePart.empty() || namePart.find_first_of("*?") != std::string::npos;
}

void drawNameBox(FileDialogContext& ctx) {
    Console& console = ctx.ui.console();
    drawClearedBox(console, 2, 10, 2, geometry(ctx).boxWidth);
    console.writeAt(kNameRow, kLabelCol, "FILE: ");
}

// The status line with the pending error, which it then clears.
void showError(Ui& ui) {
    ui.refreshStatus();
}

// A path too long for the list's title shows its end, where the user is;
// each UTF-8 character as the status line shows it.
std::string listTitle(const std::string& path, std::size_t room) {
    std::string shown = cp437::fromUtf8(path);
    if (shown.size() <= room) return shown;
    return "..." + shown.substr(shown.size() - (room - 3));
}

// Where the name part of a text begins (after its last "/"): what typing
// over an offered name replaces, the directory before it staying.
std::size_t namePartAt(const std::string& text) {
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The name field as the line editor draws it, the cursor after the text;
// from markedFrom (a position from 1) highlighted. The text stays as it is.
void drawField(FileDialogContext& ctx, const std::string& text, int& cursor, int& origin,
               int markedFrom = 0) {
    std::string shown(trimTrailingBlanks(text));
    cursor = std::min(static_cast<int>(shown.size()) + 1, kMaxName + 1);
    origin = 1;
    LineField field(ctx.ui, shown, kMaxName, geometry(ctx).fieldWidth, cursor, origin, ctx.allowed);
    field.draw(kNameRow, kFieldCol, markedFrom);
}

// An offered name (the one the dialog was opened with, or what the list
// left in the field), its name part highlighted until the first key: a
// character typed replaces the name part, the directory before it staying;
// F1 shows the help and the offer stands; a key the editor does not take
// (Up, Tab) leaves the offer as it is; any other key (Home, End, the arrows,
// Backspace, Del, Ctrl+A/E/K/U/W, Ins) edits the name as the editor does,
// and Enter or Esc is given back in key. cursor and origin are where the
// editing goes on.
void offerName(FileDialogContext& ctx, std::string& text, int& cursor, int& origin,
               std::string& key) {
    const std::size_t namePart = namePartAt(text);
    for (;;) {
        drawField(ctx, text, cursor, origin, static_cast<int>(namePart) + 1);
        {
            const Ui::TextInput pasteGoesHere(ctx.ui);
            key = ctx.ui.waitKey();
        }
        if (key == keys::F(1) && ctx.help) {
            ctx.help();
            continue;
        }
        if (key == keys::Enter || key == keys::Esc) return;
        if (key.size() == 1 && ctx.allowed.find(key[0]) != std::string_view::npos) {
            text = text.substr(0, namePart) + key;
            cursor = static_cast<int>(namePart) + 2;
            origin = 1;
            break;
        }
        LineField field(ctx.ui, text, kMaxName, geometry(ctx).fieldWidth, cursor, origin,
                        ctx.allowed);
        if (field.act(key)) break;
    }
    key.clear();
}

// A name that is a pattern: the list opens under the name field (its box
// drawn the first time), and what the browse gives back becomes the text.
void browseFromField(FileDialogContext& ctx, const PathParts& parts, std::string& text,
                     bool& listDrawn) {
    Console& console = ctx.ui.console();
    if (!listDrawn) {
        drawClearedBox(console, 2, 10, 16, geometry(ctx).boxWidth);
        drawNameBox(ctx);
        listDrawn = true;
    }
    int cursor = 1, origin = 1;
    drawField(ctx, text, cursor, origin);
    console.moveCursor(kListRow, kListCol, false);
    text = browseFiles(ctx, parts.directory + parts.name);
}

}  // namespace

int fileDialog(FileDialogContext& ctx, std::string& name) {
    Console& console = ctx.ui.console();
    std::string text(trimBlanks(name));
    ctx.width = console.width();
    drawNameBox(ctx);

    bool listDrawn = false;
    bool offered = true;  // the text was just put in the field
    bool helped = false;  // the edit goes on after F1 where it was
    int cursor = 1, origin = 1;
    for (;;) {
        console.setColours(colour::kWhite, colour::kBlack);
        std::string key;
        if (offered && namePartAt(text) < text.size()) {
            offerName(ctx, text, cursor, origin, key);
        } else if (!helped) {
            cursor = std::min(static_cast<int>(text.size()) + 1, kMaxName + 1);
            origin = 1;
        }
        offered = helped = false;
        console.moveCursor(kNameRow, kFieldCol);
        key = lineEdit(ctx.ui, text, kMaxName, geometry(ctx).fieldWidth, cursor, origin, key,
                       ctx.allowed);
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
            offered = true;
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

// A directory that could not be read in full shows its error on the status
// line ("..", the directories found and the drives still lead away); one
// with more entries than the list holds gives the note that says so.
std::string listingNote(Ui& ui, const DirectoryListing& listing) {
    ErrorState& errors = ui.errors();
    if (listing.readError != 0) {
        errors.set(listing.readError);
        showError(ui);
        errors.clear();
    }
    if (listing.total <= listing.entries.size()) return {};
    return std::to_string(listing.entries.size()) + " of " + std::to_string(listing.total) +
           " entries listed";
}

// What the status line says of the highlighted entry, whatever the list's
// column cut of it: a file's whole name, a directory's with "/" after it,
// and for ".." and a drive the directory they lead to.
std::string wholeName(const FileDialogContext& ctx, const ListEntry& entry,
                      const std::string& current) {
    const auto asDirectory = [](const std::string& path) {
        return path.ends_with('/') ? path : path + "/";
    };
    switch (entry.kind) {
        case ListEntry::Kind::File:
            return entry.name;
        case ListEntry::Kind::Directory:
            return entry.name + "/";
        case ListEntry::Kind::Parent:
            return asDirectory(directoryOf(current));
        case ListEntry::Kind::Drive:
            break;
    }
    const Drive* drive = ctx.drives.find(entry.name[0]);
    return drive ? asDirectory(drive->path) : entry.name;
}

// The status line while the list waits: the highlighted entry (at, from 1)
// whole, and the listing's note after it.
void showHighlighted(FileDialogContext& ctx, const DirectoryListing& listing,
                     const std::string& current, const std::string& note, int at) {
    std::string said = note;
    if (at >= 1 && at <= static_cast<int>(listing.entries.size())) {
        const std::string whole =
            wholeName(ctx, listing.entries[static_cast<std::size_t>(at - 1)], current);
        said = note.empty() ? whole : whole + " (" + note + ")";
    }
    if (!said.empty()) ctx.ui.showAside(said);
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
    const Geometry g = geometry(ctx);

    for (;;) {
        if (errors.number() != 0) {
            showError(ui);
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
            readDirectory(ctx.directories, ctx.drives, pattern, current, g.nameColumn);
        std::vector<std::string> items;
        for (const ListEntry& e : listing.entries) items.push_back(e.item);
        const std::string note = listingNote(ui, listing);
        const auto shown = [&](int at) { showHighlighted(ctx, listing, current, note, at); };

        int selected = 1;
        std::string key;
        do {
            console.setColours(colour::kWhite, colour::kBlack);
            console.moveCursor(top, left);
            key = pickList(ui, selected, listTitle(makePath(current, pattern), g.titleRoom), items,
                           kListRows, 7, 0, shown);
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
