// The keys the table editor binds on a table beyond moving and typing: the
// channel operations on MEMORY, the lock-out copy on WX, undo and redo, and
// F1, whose help lists the keys of the same table that binds them.
//
// Each key is a free function over a TableKeyContext: the radio state and
// the image in it, the undo history, the tables and the menu path (an undo
// on another table leaves for it), and what a key keeps between presses
// (KeptByKeys).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Actions.h"
#include "RadioState.h"
#include "TableEditor.h"
#include "Tables.h"
#include "console/Keys.h"
#include "history/EditHistory.h"
#include "image/Bytes.h"
#include "image/MemoryImage.h"
#include "menu/MenuPath.h"

namespace kt {

// What the keys keep from one press to another.
struct KeptByKeys {
    rvx::Bytes channel;  // F5 on MEMORY: the copied channel, empty none
    int lockOut = -1;    // F5 on WX: the copied lock-out bit, -1 none
    // F9: the image before its sort by frequency and where that put each
    // channel, so that F9 again sorts by comment in the order the channels
    // had (the route's), as if the comment sort had been chosen instead.
    rvx::MemoryImage beforeSort;
    std::vector<int> sortPlaces;
};

struct TableKeyContext {
    radio::RadioState& radio;
    rvx::EditHistory& history;
    ImageChanges& changes;  // each change is an undo step
    TableState& tables;
    rvx::MenuPath& menuPath;
    KeptByKeys& kept;
    // F1: a help box of these lines over the table, until a key.
    std::function<void(const std::vector<std::string>& lines)> showHelp;
    // kMessagesKey: the box of the last messages, until a key.
    std::function<void()> showMessages = {};
};

// The key that shows the last messages again, on every table and in the
// menus: free in all of them.
inline const std::string kMessagesKey = rvx::keys::F(2);

// The keys of the table (61 MEMORY, 62 WX, 63 COMMON).
std::vector<KeyBinding> tableKeys(const TableKeyContext& ctx, int tableCode);

// The help lines of the bindings that have a description, in their order:
// "F9       sort by frequency; F9 again: by comment"; a binding whose help
// goes on with the next shares its line ("Ins/Del  insert ... / delete ...").
std::vector<std::string> keyHelpLines(const std::vector<KeyBinding>& keys);

}  // namespace kt
