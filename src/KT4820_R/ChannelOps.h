// Channel operations on the image: insert, delete, move, copy and paste, and
// sort the memory channels 1 to the model's last (50 on the VR-40).
//
// A channel always moves as its whole 16 bytes, including the bits no cell
// shows; the work record (channel 0), the WX table and COMMON are never
// touched. Channel 1 is never left unused: an operation that would leave it
// so either gives it the default frequency (as choosing RX_FRQ. does) or is
// refused. A refused operation leaves the image as it was and says why.
//
// Order of calls: the band edges of the state are current (validateImage or
// a store did it); then any operation, with channel numbers from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "RadioState.h"
#include "image/Bytes.h"

namespace radio {

struct ChannelOpResult {
    bool done = false;
    std::string reason = {};       // why not, in words, when refused
    int channel = 0;               // where the current channel is now (the highlight follows it)
    std::vector<int> places = {};  // after a sort: where channel n went, at index n - 1
};

// The 16 bytes of the model's channel n, and writing them back.
rvx::Bytes channelBytes(const Model& model, const rvx::MemoryImage& image, int n);
void putChannel(const Model& model, rvx::MemoryImage& image, int n, const rvx::Bytes& bytes);
// False for an unused channel (INHIBIT).
bool channelInUse(const Model& model, const rvx::MemoryImage& image, int n);
// The bytes of a new, unused channel: INHIBIT, the default frequency, the
// transmit lower edge as its duplex frequency, no comment.
rvx::Bytes unusedChannel(const RadioState& radio);

// A new unused channel at n; n and every channel below move down one.
// Refused when the last channel is in use. At channel 1 the new channel gets
// the default frequency.
ChannelOpResult insertChannel(RadioState& radio, int n);
// Removes channel n; the channels below move up one and the last channel
// becomes unused.
ChannelOpResult deleteChannel(RadioState& radio, int n);
// Swaps channel n with its neighbour (by -1: up, +1: down).
ChannelOpResult moveChannel(RadioState& radio, int n, int by);
// Writes a copied channel over channel n.
ChannelOpResult pasteChannel(RadioState& radio, int n, const rvx::Bytes& bytes);
// The orders of a sort. By frequency: valid frequencies ascending, then WX
// channels by number, then channels that hold no valid value, then the
// unused ones. By comment: the channels on a valid frequency whose comment
// names an airport (commentAirport: "SFO-TWR"), each airport's together,
// the airports in the order of their first channels (the order of the
// route an import put them in); then the other channels on a valid
// frequency ("GUA RD", "NOR CAL", blanks, no comment); then WX channels by
// number, then channels that hold no valid value, then the unused ones.
// Either sort is stable: channels of equal keys (an airport's, the others)
// keep their order.
enum class SortOrder { Frequency, Comment };

// Sorts the memory channels. current is the channel the highlight is on; the
// result tells where it went.
ChannelOpResult sortChannels(RadioState& radio, int current,
                             SortOrder order = SortOrder::Frequency);

// What differs between two images of the model: the memory channels (as
// rows, channel n at n - 1, ascending) whose bytes differ, and whether a
// byte outside channels 1 to the last differs (the work record, channel 0,
// does not count: validation rewrites it).
struct ChangedChannels {
    std::vector<int> rows;
    bool outside = false;
};
ChangedChannels changedChannels(const Model& model, const rvx::MemoryImage& a,
                                const rvx::MemoryImage& b);

// The lock-out bit (0 or 1) of WX channel n (from 1), and setting it.
int wxLockOut(const RadioState& radio, int n);
void putWxLockOut(RadioState& radio, int n, int bit);

// "frequency", "comment": the order's name, and the order of a name (any
// case); false for a name that is neither.
const char* sortOrderName(SortOrder order);
bool sortOrderNamed(std::string_view name, SortOrder& order);

}  // namespace radio
