// The keys the table editor binds beyond moving and typing: the channel
// operations on MEMORY, the lock-out copy on WX, undo and redo, and help.
#include <functional>

#include "ChannelOps.h"
#include "FieldChecks.h"
#include "Program.h"
#include "TableEditor.h"
#include "console/Keys.h"

namespace kt {
namespace {

// The rows of a table that show a difference between two images: on MEMORY
// the channels whose bytes differ, unless something outside the channels
// changed (it can change how every channel shows); on WX and COMMON the
// whole table.
KeyReaction changedRows(const radio::Model& model, const rvx::MemoryImage& a,
                        const rvx::MemoryImage& b, int tableCode) {
    KeyReaction r;
    if (tableCode != code::kMemory) {
        r.wholeTable = true;
        return r;
    }
    radio::ChangedChannels changed = radio::changedChannels(model, a, b);
    r.rows = std::move(changed.rows);
    r.wholeTable = changed.outside;
    return r;
}

using ChannelOp = std::function<radio::ChannelOpResult(radio::RadioState&, int channel)>;

struct ChannelKey {
    std::string key;
    ChannelOp op;
};

void bindKey(std::vector<KeyBinding>& keys, std::string key,
             std::function<KeyReaction(int, int)> handle) {
    keys.push_back({std::move(key), std::move(handle)});
}

// What the status line says after F9: the order, and the next F9's.
struct SortedMessage {
    radio::SortOrder order;
    const char* text;
};
constexpr SortedMessage kSortedMessages[] = {
    {radio::SortOrder::Frequency, "Sorted by frequency; F9 again sorts by comment"},
    {radio::SortOrder::Comment, "Sorted by comment; F9 again sorts by frequency"},
};

std::string sortedMessage(radio::SortOrder order) {
    for (const SortedMessage& m : kSortedMessages)
        if (m.order == order) return m.text;
    return {};
}

}  // namespace

std::vector<KeyBinding> Program::tableKeys(int tableCode) {
    std::vector<KeyBinding> keys;
    using namespace rvx::keys;

    if (tableCode == code::kMemory) bindMemoryKeys(keys, tableCode);
    if (tableCode == code::kWx) bindWxKeys(keys, tableCode);

    bindKey(keys, ctrl('Z'),
            [this, tableCode](int, int) { return travelHistory(tableCode, false); });
    bindKey(keys, ctrl('Y'),
            [this, tableCode](int, int) { return travelHistory(tableCode, true); });

    bindKey(keys, F(1), [this, tableCode](int, int) {
        showHelp(tableCode);
        KeyReaction r;
        r.wholeTable = true;
        return r;
    });
    return keys;
}

// A change of the image as one undo step, and the rows it shows on.
KeyReaction Program::changeAsStep(int tableCode, int row, int field, const ChannelOp& op) {
    const rvx::MemoryImage before = image_;
    const radio::ChannelOpResult done = op(radio_, row + 1);
    if (!done.done) return KeyReaction{{}, false, -1, 0, done.reason, false};
    recordStep(before, {tableCode, row, field});
    KeyReaction r = changedRows(radio_.model, before, image_, tableCode);
    r.cursorRow = done.channel - 1;
    return r;
}

// The channel operations on MEMORY, and F5 to copy a channel for F6.
void Program::bindMemoryKeys(std::vector<KeyBinding>& keys, int tableCode) {
    using namespace rvx::keys;
    const std::vector<ChannelKey> ops = {
        {Ins, [](radio::RadioState& r, int n) { return radio::insertChannel(r, n); }},
        {Del, [](radio::RadioState& r, int n) { return radio::deleteChannel(r, n); }},
        {F(6),
         [this](radio::RadioState& r, int n) { return radio::pasteChannel(r, n, copiedChannel_); }},
        {F(7), [](radio::RadioState& r, int n) { return radio::moveChannel(r, n, -1); }},
        {F(8), [](radio::RadioState& r, int n) { return radio::moveChannel(r, n, 1); }},
    };
    for (const ChannelKey& k : ops)
        bindKey(keys, k.key, [this, tableCode, op = k.op](int row, int field) {
            return changeAsStep(tableCode, row, field, op);
        });
    // F9 sorts by frequency, F9 again at once by comment; each an undo step.
    const auto sortBy = [this, tableCode](radio::SortOrder order) {
        return [this, tableCode, order](int row, int field) {
            KeyReaction r = changeAsStep(
                tableCode, row, field,
                [order](radio::RadioState& s, int n) { return radio::sortChannels(s, n, order); });
            r.message = sortedMessage(order);
            return r;
        };
    };
    keys.push_back({F(9), sortBy(radio::SortOrder::Frequency), sortBy(radio::SortOrder::Comment)});
    bindKey(keys, F(5), [this](int row, int) {
        copiedChannel_ = radio::channelBytes(image_, row + 1);
        KeyReaction r;
        r.message = "Channel " + std::to_string(row + 1) + " copied: F6 pastes it";
        return r;
    });
}

// F5 copies the lock-out of a WX channel, F6 pastes it on another.
void Program::bindWxKeys(std::vector<KeyBinding>& keys, int tableCode) {
    using namespace rvx::keys;
    bindKey(keys, F(5), [this](int row, int) {
        copiedLockOut_ = radio::wxLockOut(radio_, row + 1);
        KeyReaction r;
        r.message = "Lock-out of WX " + std::to_string(row + 1) + " copied: F6 pastes it";
        return r;
    });
    bindKey(keys, F(6), [this, tableCode](int row, int field) {
        if (copiedLockOut_ < 0)
            return KeyReaction{{}, false, -1, 0, "nothing copied yet: F5 copies a lock-out", false};
        return changeAsStep(tableCode, row, field, [this, row](radio::RadioState& r, int) {
            radio::putWxLockOut(r, row + 1, copiedLockOut_);
            return radio::ChannelOpResult{true, {}, row + 1, {}};
        });
    });
}

// Undo and redo: the image of the step in place, the cursor at the cell it
// changed (on its own table: the editor leaves for it).
KeyReaction Program::travelHistory(int tableCode, bool forward) {
    const rvx::EditStep* step = forward ? history_.redo() : history_.undo();
    KeyReaction r;
    if (!step) {
        r.message = forward ? "Nothing to redo" : "Nothing to undo";
        return r;
    }
    const rvx::MemoryImage before = image_;
    image_ = forward ? step->after : step->before;
    radio::readDuplexFunction(radio_);
    radio::deriveBandEdges(radio_);
    const rvx::EditPlace at = step->place;
    if (at.table != tableCode && tables_.byCode(at.table)) {
        Table& other = *tables_.byCode(at.table);
        other.layout.cursorLine = other.layout.headerLines + 1 + at.row;
        other.layout.cursorField = at.field;
        settings_.menuPath.reset(at.table);
        r.leave = true;
        return r;
    }
    r = changedRows(radio_.model, before, image_, tableCode);
    r.cursorRow = at.row;
    r.cursorField = at.field;
    return r;
}

}  // namespace kt
