// The codes of the menu path (rvx::MenuPath): each names a table screen, a
// menu or an action, as the menu tables (MenuTables.cpp) write them.
#pragma once

#include "Cells.h"

namespace kt::code {

inline constexpr int kTopMenu = 0, kFile = 10, kLoad = 11, kSave = 12, kDos = 13, kQuit = 14;
inline constexpr int kPlanFlight = 15;
inline constexpr int kScreen = 20, kClone = 30, kSend = 31, kReceive = 32, kPort = 33;
inline constexpr int kPrint = 40, kPrintCurrent = 41, kPrintCard = 42;
inline constexpr int kMemory = radio::table::kMemory, kWx = radio::table::kWx,
                     kCommon = radio::table::kCommon;
// The path the menus leave when they close everything (r on a path of one
// code): it names no screen, and the dispatcher goes back to the table
// underneath, or to COMMON.
inline constexpr int kFallback = 68;

inline constexpr bool isTable(int c) {
    return c == kMemory || c == kWx || c == kCommon;
}
// A code of a screen: the tables, and the fallback path's code above them.
inline constexpr bool isScreen(int c) {
    return c >= kMemory;
}

}  // namespace kt::code
