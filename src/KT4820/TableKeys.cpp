#include "TableKeys.h"

#include <algorithm>

#include "ChannelOps.h"
#include "FieldChecks.h"
#include "MenuCodes.h"
#include "MenuTables.h"
#include "console/Keys.h"

namespace kt {
namespace {

// The rows of a table that show a difference between two images: on MEMORY
// the channels whose bytes differ, unless something outside the channels
// changed (it can change how every channel shows); on WX and COMMON the
// whole table.
KeyReaction changedRows(const radio::Model& model, const rvx::MemoryImage& a,
                        const rvx::MemoryImage& b, int tableCode) {
    // The cursor members keep their defaults, which leave the current cell where it is; callers
    // set them afterwards.
    KeyReaction r;
    if (tableCode != code::kMemory) {
        r.wholeTable = true;
        return r;
    }
    radio::ChangedChannels changed = radio::changedChannels(model, a, b);
    r.rows = std::move(changed.rows);
    // When this is true the editor formats all rows and ignores the list above.
    r.wholeTable = changed.outside;
    return r;
}

// A reaction with nothing but a message: no rows to format, and the cursor stays.
KeyReaction refused(std::string reason) {
    return {.message = std::move(reason)};
}

// Builds the same reaction as refused(), for keys that were not turned down but have something to
// tell.
KeyReaction saying(std::string message) {
    return {.message = std::move(message)};
}

using ChannelOp = std::function<radio::ChannelOpResult(radio::RadioState&, int channel)>;

// A change of the image as one undo step, and the rows it shows on.
KeyReaction changeAsStep(const TableKeyContext& ctx, int tableCode, int fieldIndex, int row,
                         const ChannelOp& op) {
    const rvx::MemoryImage before = ctx.radio.image;
    const radio::ChannelOpResult done = op(ctx.radio, row + 1);
    if (!done.done) return refused(done.reason);
    ctx.changes.recordStep(before, {.table = tableCode, .fieldIndex = fieldIndex, .row = row});
    KeyReaction r = changedRows(*ctx.radio.model, before, ctx.radio.image, tableCode);
    r.cursorRow = done.channel - 1;
    return r;
}

// A channel operation bound to a key, with its description for F1.
struct ChannelKey {
    std::string key;
    const char* help;
    bool helpWithNext;
    ChannelOp op;
};

// What the status line says after F9: the order, and the next F9's.
struct SortedMessage {
    radio::SortOrder order;
    const char* text;
};
constexpr SortedMessage kSortedMessages[] = {
    {.order = radio::SortOrder::Frequency,
     .text = "Sorted by frequency; F9 again sorts by comment"},
    {.order = radio::SortOrder::Comment, .text = "Sorted by comment; F9 again sorts by frequency"},
};

std::string sortedMessage(radio::SortOrder order) {
    for (const SortedMessage& m : kSortedMessages)
        if (m.order == order) return m.text;
    // An order missing from the list gives an empty message, on which the editor refreshes the
    // status line instead.
    return {};
}

// F9 sorts by frequency, and keeps what F9 again needs; an undo step.
std::function<KeyReaction(int, int)> sortByFrequency(const TableKeyContext& ctx, int tableCode) {
    return [ctx, tableCode](int fieldIndex, int row) {
        KeyReaction r = changeAsStep(ctx, tableCode, fieldIndex, row,
                                     [&kept = ctx.kept](radio::RadioState& s, int n) {
                                         kept.beforeSort = s.image;
                                         radio::ChannelOpResult done =
                                             radio::sortChannels(s, n, radio::SortOrder::Frequency);
                                         kept.sortPlaces = done.places;
                                         return done;
                                     });
        r.message = sortedMessage(radio::SortOrder::Frequency);
        return r;
    };
}

// The channel at n after the sort by frequency: where it stood before it.
int placeBeforeSort(const KeptByKeys& kept, int n) {
    const auto at = std::find(kept.sortPlaces.begin(), kept.sortPlaces.end(), n);
    return at == kept.sortPlaces.end() ? n : static_cast<int>(at - kept.sortPlaces.begin()) + 1;
}

// F9 again at once: by comment instead, from the order the channels had
// before the sort by frequency; an undo step of its own.
std::function<KeyReaction(int, int)> sortByCommentInstead(const TableKeyContext& ctx,
                                                          int tableCode) {
    return [ctx, tableCode](int fieldIndex, int row) {
        KeyReaction r = changeAsStep(
            ctx, tableCode, fieldIndex, row, [&kept = ctx.kept](radio::RadioState& s, int n) {
                if (!kept.sortPlaces.empty()) {
                    s.image = kept.beforeSort;
                    n = placeBeforeSort(kept, n);
                }
                return radio::sortChannels(s, n, radio::SortOrder::Comment);
            });
        r.message = sortedMessage(radio::SortOrder::Comment);
        return r;
    };
}

// The channel operations on MEMORY, and F5 to copy a channel for F6.
void bindMemoryKeys(const TableKeyContext& ctx, std::vector<KeyBinding>& keys, int tableCode) {
    using namespace rvx::keys;
    KeptByKeys& kept = ctx.kept;
    const ChannelKey ops[] = {
        {.key = Ins,
         .help = "insert an unused channel",
         .helpWithNext = true,
         .op = [](radio::RadioState& r, int n) { return radio::insertChannel(r, n); }},
        {.key = Del,
         .help = "delete this one",
         .helpWithNext = false,
         .op = [](radio::RadioState& r, int n) { return radio::deleteChannel(r, n); }},
    };
    const ChannelKey moves[] = {
        {.key = F(6),
         .help = "paste it over this one",
         .helpWithNext = false,
         .op = [&kept](radio::RadioState& r,
                       int n) { return radio::pasteChannel(r, n, kept.channel); }},
        {.key = F(7),
         .help = "move this channel up",
         .helpWithNext = true,
         .op = [](radio::RadioState& r, int n) { return radio::moveChannel(r, n, -1); }},
        {.key = F(8),
         .help = "down one",
         .helpWithNext = false,
         .op = [](radio::RadioState& r, int n) { return radio::moveChannel(r, n, 1); }},
    };
    auto bind = [&](const ChannelKey& k) {
        keys.push_back({.key = k.key,
                        .help = k.help,
                        .helpWithNext = k.helpWithNext,
                        .handle = [ctx, tableCode, op = k.op](int fieldIndex, int row) {
                            return changeAsStep(ctx, tableCode, fieldIndex, row, op);
                        }});
    };
    for (const ChannelKey& k : ops) bind(k);
    keys.push_back(
        {.key = F(5),
         .help = "copy this channel",
         .helpWithNext = true,
         .handle = [ctx](int, int row) {
             ctx.kept.channel = radio::channelBytes(*ctx.radio.model, ctx.radio.image, row + 1);
             return saying("Channel " + std::to_string(row + 1) + " copied: F6 pastes it");
         }});
    for (const ChannelKey& k : moves) bind(k);
    keys.push_back({.key = F(9),
                    .help = "sort by frequency; F9 again: by comment",
                    .handle = sortByFrequency(ctx, tableCode),
                    .again = sortByCommentInstead(ctx, tableCode)});
}

// F5 copies the lock-out of a WX channel, F6 pastes it on another.
void bindWxKeys(const TableKeyContext& ctx, std::vector<KeyBinding>& keys, int tableCode) {
    using namespace rvx::keys;
    keys.push_back({.key = F(5),
                    .help = "copy this lock-out",
                    .helpWithNext = true,
                    .handle = [ctx](int, int row) {
                        // The value is kept apart from the channel bytes of MEMORY, so copying on
                        // one table does not disturb the other.
                        ctx.kept.lockOut = radio::wxLockOut(ctx.radio, row + 1);
                        return saying("Lock-out of WX " + std::to_string(row + 1) +
                                      " copied: F6 pastes it");
                    }});
    keys.push_back(
        {.key = F(6), .help = "paste it here", .handle = [ctx, tableCode](int fieldIndex, int row) {
             // A negative value means that no lock-out has been copied, and the key is refused
             // before a step can be recorded.
             if (ctx.kept.lockOut < 0) return refused("nothing copied yet: F5 copies a lock-out");
             return changeAsStep(ctx, tableCode, fieldIndex, row,
                                 [&kept = ctx.kept, row](radio::RadioState& r, int) {
                                     // The operation leaves its channel argument unused and takes
                                     // the captured row: both name the same channel, row + 1.
                                     radio::putWxLockOut(r, row + 1, kept.lockOut);
                                     return radio::ChannelOpResult{.done = true,
                                                                   .channel = row + 1};
                                 });
         }});
}

// Undo and redo: the image of the step in place, the cursor at the cell it
// changed (on its own table: the editor leaves for it).
KeyReaction travelHistory(const TableKeyContext& ctx, int tableCode, bool forward) {
    const rvx::EditStep* step = forward ? ctx.history.redo() : ctx.history.undo();
    if (!step) return saying(forward ? "Nothing to redo" : "Nothing to undo");
    rvx::MemoryImage& image = ctx.radio.image;
    const rvx::MemoryImage before = image;
    image = forward ? step->after : step->before;
    radio::readDuplexFunction(ctx.radio);
    radio::deriveBandEdges(ctx.radio);
    const rvx::EditPlace at = step->place;
    if (at.table != tableCode && ctx.tables.byCode(at.table)) {
        Table& other = *ctx.tables.byCode(at.table);
        other.layout.cursorLine = other.layout.headerLines + 1 + at.row;
        other.layout.cursorField = at.fieldIndex;
        ctx.menuPath.reset(at.table);
        return {.leave = true};
    }
    KeyReaction r = changedRows(*ctx.radio.model, before, image, tableCode);
    r.cursorRow = at.row;
    r.cursorField = at.fieldIndex;
    return r;
}

}  // namespace

std::vector<KeyBinding> tableKeys(const TableKeyContext& ctx, int tableCode) {
    std::vector<KeyBinding> keys;
    using namespace rvx::keys;

    if (tableCode == code::kMemory) bindMemoryKeys(ctx, keys, tableCode);
    if (tableCode == code::kWx) bindWxKeys(ctx, keys, tableCode);
    if (ctx.showMessages)
        keys.push_back({.key = kMessagesKey,
                        .help = "the last 20 messages again, whole",
                        .handle = [ctx](int, int) {
                            ctx.showMessages();
                            return KeyReaction{.wholeTable = true};
                        }});
    // Help on the keys above, the table's own words around them.
    const std::vector<std::string> help =
        tableHelp(tableCode, *ctx.radio.model, keyHelpLines(keys));

    keys.push_back({.key = ctrl('Z'), .handle = [ctx, tableCode](int, int) {
                        return travelHistory(ctx, tableCode, false);
                    }});
    keys.push_back({.key = ctrl('Y'), .handle = [ctx, tableCode](int, int) {
                        return travelHistory(ctx, tableCode, true);
                    }});
    keys.push_back({.key = F(1), .handle = [ctx, help](int, int) {
                        ctx.showHelp(help);
                        return KeyReaction{.wholeTable = true};
                    }});
    return keys;
}

// Gathers names and descriptions until a key without helpWithNext closes the line. The last key
// with a description must therefore not have it set, or its line would not be added.
std::vector<std::string> keyHelpLines(const std::vector<KeyBinding>& keys) {
    // The keys of a line, then their descriptions: "F5/F6    copy ... / paste ...".
    constexpr std::size_t kKeysWidth = 9;
    std::vector<std::string> lines;
    std::string names, text;
    for (const KeyBinding& k : keys) {
        // A key without a description is passed over and does not close a line that is still open.
        if (k.help.empty()) continue;
        names += (names.empty() ? "" : "/") + rvx::keys::keyName(k.key);
        text += (text.empty() ? "" : " / ") + std::string(k.help);
        if (k.helpWithNext) continue;
        // Short names are padded so that the descriptions line up: "F5/F6" has 5 characters and
        // gets 4 blanks.
        if (names.size() < kKeysWidth) names.resize(kKeysWidth, ' ');
        lines.push_back(names + text);
        names.clear();
        text.clear();
    }
    return lines;
}

}  // namespace kt
