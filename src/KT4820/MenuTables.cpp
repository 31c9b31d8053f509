/*
 * Holds the words of the menus as data: the definitions with their key scripts, and the help shown
 * for a menu, the file name box or a table. The scripts and the help are tied by number: an h
 * script such as h20 names the case of helpText that describes that menu. The c and j scripts
 * carry the codes of MenuCodes.h in the same way, so a number changed in one place has to be
 * changed in the other. Help that depends on the radio is put together from the model at each
 * call.
 */
#include "MenuTables.h"

#include "CellStore.h"
#include "MenuCodes.h"

namespace kt {

// Each block is a heading, six strings for each item, then the key scripts. An item's second
// string is its hot key and its third the offset of that letter in the label, counted from 0: T is
// at 7 in " PC <- TR  ". The G scripts go by the item's place, not by its code: Plan flight stands
// second in File, so G02 has c15 (kPlanFlight) and Save, third, has G03:c12. An item put in or
// moved therefore renumbers the G scripts and the m scripts of the hot keys after it. The list is
// built at the first call and its reference stays good afterwards.
const std::vector<std::string_view>& menuDefinitions() {
    // clang-format off
    static const std::vector<std::string_view> defs = {
        // TOP MENU
        "1", "2", "TOP MENU", "4", "40", "2",
        " File   ", "F", "1", "7", "1", "2",
        " Screen ", "S", "1", "8", "1", "12",
        " Clone  ", "C", "1", "7", "1", "22",
        " Print  ", "P", "1", "7", "1", "32",
        "^D:Gp", "^R:n0401", "^L:b0104", "^Q:r", "^E:Gp", "^H:Hp",
        "G00:r", "G01:c10", "G02:c20", "G03:c30", "G04:c40",
        "H00:h00", "H01:h01", "H02:h02", "H03:h03", "H04:h04",
        "F:m01:^E", "S:m02:^E", "C:m03:^E", "P:m04:^E", "",
        // File
        "3", "2", "", "5", "14", "6",
        " Load        ", "L", "1", "13", "1", "1",
        " Plan flight ", "P", "1", "13", "2", "1",
        " Save        ", "S", "1", "13", "3", "1",
        " Dos         ", "D", "1", "13", "4", "1",
        " Quit        ", "Q", "1", "13", "5", "1",
        "^U:b0000", "^D:n0505", "^R:r:^R:^E", "^L:r:^L:^E", "^Q:r", "^E:Gp", "^H:h10",
        "G00:r", "G01:c11", "G02:c15", "G03:c12", "G04:c13", "G05:c14",
        "L:m01:^E", "P:m02:^E", "S:m03:^E", "D:m04:^E", "Q:m05:^E", "",
        // Screen
        "3", "12", "", "3", "13", "4",
        " Common     ", "C", "1", "12", "1", "1",
        " Memory  ch ", "M", "1", "12", "2", "1",
        " WX      ch ", "W", "1", "12", "3", "1",
        "^U:b0000", "^D:n0303", "^R:r:^R:^E", "^L:r:^L:^E", "^Q:r", "^E:Gp", "^H:h20",
        "G00:r", "G01:j63", "G02:j61", "G03:j62",
        "C:m01:^E", "M:m02:^E", "W:m03:^E", "",
        // Clone
        "3", "21", "", "3", "12", "4",
        " PC -> TR  ", "P", "1", "11", "1", "1",
        " PC <- TR  ", "T", "7", "11", "2", "1",
        " RS-232C   ", "R", "1", "11", "3", "1",
        "^U:b0000", "^D:n0303", "^R:r:^R:^E", "^L:r:^L:^E", "^Q:r", "^E:Gp", "^H:h30",
        "G00:r", "G01:c31", "G02:c32", "G03:c33",
        "P:m01:^E", "T:m02:^E", "R:m03:^E", "",
        // Print
        "3", "31", "", "2", "10", "3",
        " Current ", "C", "1", "9", "1", "1",
        " Card    ", "A", "2", "9", "2", "1",
        "^U:b0000", "^D:n0202", "^R:r:^R:^E", "^L:r:^L:^E", "^Q:r", "^E:Gp", "^H:h40",
        "G00:r", "G01:c41", "G02:c42", "C:m01:^E", "A:m02:^E", "",
        // Port
        "5", "33", "", "2", "10", "3",
        " Port #1 ", "1", "7", "9", "1", "1",
        " Port #2 ", "2", "7", "9", "2", "1",
        "^U:n0201", "^D:b0102", "^E:Gp", "^Q:r", "G01:r", "G02:r",
        "1:m01:^E", "2:m02:^E", "",
    };
    // clang-format on
    return defs;
}

std::vector<std::string> helpText(int number, const radio::Model& model) {
    // The counts are made anew at each call because the model is an argument; kept in a static,
    // they would stay those of the first model asked about. The key lists below name nothing of
    // the model and can be static.
    const std::string channels = std::to_string(model.map.channelCount);
    const std::string wx = std::to_string(model.map.wxChannelCount);
    static const std::vector<std::string> topKeys = {
        "Left/Right move along the bar, Down or Enter",
        "opens the pull-down, a hot key opens its menu,",
        "Esc goes back to the table.",
        "F2 shows the last 20 messages again.",
    };
    static const std::vector<std::string> pullKeys = {
        "Up/Down move, Enter or a hot key runs the item,",
        "Left/Right open the next menu, Esc closes this one.",
        "F2 shows the last 20 messages again.",
    };
    // Takes the lines by value, so the caller's list becomes the result and the shared key list is
    // only copied from. The File help of the bar has two lines of its own, one between and four of
    // keys, seven in all.
    auto with = [](std::vector<std::string> lines, const std::vector<std::string>& keys) {
        lines.push_back("");
        lines.insert(lines.end(), keys.begin(), keys.end());
        return lines;
    };
    // 0 to 4 come from the H scripts of the TOP MENU, 10, 20, 30 and 40 from the ^H scripts of the
    // pull-downs. The Port menu has no ^H script, and so no case here.
    switch (number) {
        case 0:
            return with({"TOP MENU: the program's commands."}, topKeys);
        case 1:
            return with({"File: load or save a clone file (.RVX) or a channel",
                         "list (.CSV), leave for the shell, or quit."},
                        topKeys);
        case 2:
            return with({"Screen: show the COMMON settings, the " + channels,
                         "MEMORY channels or the " + wx + " WX channels."},
                        topKeys);
        case 3:
            return with({"Clone: write the image to the radio (PC -> TR),",
                         "read the radio (PC <- TR), choose the port."},
                        topKeys);
        case 4:
            return with({"Print: print the table on the screen, or make",
                         "the kneeboard card of the channels (a PDF)."},
                        topKeys);
        // The sample list shows a channel given by its frequency and one given by a WX channel,
        // under the heading line of the columns.
        case 10:
            return with(
                {"Load: read a clone file.  Save: write one.",
                 "Plan flight: the airports of a route from the",
                 "airport data kept (kt4820 --airports update).",
                 "Dos: a shell (exit comes back).  Quit: end.",
                 "A name ending in .CSV loads or saves the channels",
                 "as a list; a bad line changes nothing. list.csv:",
                 "  channel,frequency,comment,lockout", "  1,121.500,TWR-ONE,L", "  2,WX 7,,"},
                pullKeys);
        // The number shares this switch with those of the scripts, so no menu's help can take 11
        // as well: two cases of one value do not compile. The box has editing keys of its own,
        // which is why neither key list is added.
        case kFileBoxHelp:
            return {"FILE: the clone file (.RVX) or channel list (.CSV)",
                    "to load or save. The first character typed",
                    "replaces the name offered (highlighted), its",
                    "directory staying; an editing key keeps it. Enter",
                    "takes it, Esc cancels; a pattern (*.RVX, an empty",
                    "name, a directory ending in /) lists the files.",
                    "",
                    "Left/Right, Home/End, Del, Backspace; Ins: overwrite",
                    "Ctrl+A / Ctrl+E  to the start / to the end",
                    "Ctrl+U / Ctrl+K  clear to the start / to the end",
                    "Ctrl+W           remove the word before the cursor"};
        case 20:
            return with({"Common: settings.  Memory ch: channels 1-" + channels + ".",
                         "WX ch: the lock-outs of the WX channels."},
                        pullKeys);
        case 30:
            return with({"PC -> TR: write the image to the radio.",
                         "PC <- TR: read the radio.  RS-232C: the port."},
                        pullKeys);
        case 40:
            return with({"Current: print the whole table on the screen.",
                         "Card: the kneeboard card, NAME.pdf beside the",
                         "file (and to KT4820_PRINT_COMMAND when set)."},
                        pullKeys);
        default:
            return {};
    }
}

std::vector<std::string> tableHelp(int tableCode, const radio::Model& model,
                                   const std::vector<std::string>& keyLines) {
    // The keys the table editor itself reads, on every table.
    static const std::vector<std::string> editorKeys = {
        "Arrows (or Ctrl+E X S D) move, PgUp/PgDn a page.",
        "Enter stores a typed value, Esc leaves the cell.",
        "Ctrl+Z/Ctrl+Y undo/redo, Esc the TOP MENU, F1 help.",
    };
    std::vector<std::string> lines;
    // Each case sets only what is particular to its table; the keys are added once, after the
    // switch.
    switch (tableCode) {
        case code::kMemory:
            lines = {"MEMORY: channels 1-" + std::to_string(model.map.channelCount) +
                         ". Space/Backspace step a cell;",
                     "digits, letters, . and - type a frequency or a", "comment (ABC-DEF)."};
            break;
        case code::kWx:
            lines = {"WX: the " + std::to_string(model.map.wxChannelCount) +
                         " weather channels. Space/Backspace",
                     "step a channel's lock-out mark."};
            break;
        // The rows open without /EXPERT are asked of the model, so this line follows it without a
        // list kept here.
        case code::kCommon:
            lines = {"COMMON: the settings. Space/Backspace step a",
                     "value, digits type a band edge. Without /EXPERT",
                     "only " + radio::rowsOpenWithoutExpert(model) + " can be changed."};
            break;
        // Returning here leaves out the key lines too: an unknown table gets no help at all, not a
        // list of keys without a table.
        default:
            return {};
    }
    // The bound keys come from the caller and go in as they are, between the table's own lines and
    // the editor's. With two of them MEMORY's help has 3 + 2 + 1 + 3 = 9 lines.
    lines.insert(lines.end(), keyLines.begin(), keyLines.end());
    lines.push_back("");
    lines.insert(lines.end(), editorKeys.begin(), editorKeys.end());
    return lines;
}

}  // namespace kt
