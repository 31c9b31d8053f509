/*
 * Edits the memory channels of a radio image in place: each operation reads whole channels as byte
 * strings with channelBytes, rearranges or builds them, and writes them back with putChannel.
 * Operations that can be refused test everything before their first write and answer through
 * ChannelOpResult. A sort reduces each channel to a SortKey, orders the copies and then writes
 * them all out. Since the default frequency, the duplex edge and the sort classes come from
 * radio.edges, those edges must be derived before a call. Image comparison and the WX lock-out
 * bits work on the same memory map.
 */
#include "ChannelOps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Airports.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

constexpr unsigned char kInhibit = 1u << map::ch::kInhibitBit;
constexpr unsigned char kWx = 1u << map::ch::kWxBit;
const char* const kChannelOneUnused = "channel 1 cannot be unused";

// Tests the inhibit bit of a channel's bytes, not of the image, so a copied or not yet written
// channel can be judged too.
bool inUse(const rvx::Bytes& channel) {
    return (rvx::byteAt(channel, map::ch::kFlags) & kInhibit) == 0;
}

// Channel 1 in use again, as choosing RX_FRQ. makes it: the default
// frequency, no WX, not inhibited; its other bytes stay.
void keepChannelOneInUse(RadioState& radio) {
    rvx::Bytes one = channelBytes(*radio.model, radio.image, 1);
    if (inUse(one)) return;
    one.replace(map::ch::kRxFrequency, 3, frequencyBytes(defaultFrequency(radio)));
    // With the WX bit left set, the first frequency byte just written would be read as a WX
    // number.
    one[map::ch::kMode] = static_cast<char>(rvx::byteAt(one, map::ch::kMode) & ~kWx);
    one[map::ch::kFlags] = static_cast<char>(rvx::byteAt(one, map::ch::kFlags) & ~kInhibit);
    putChannel(*radio.model, radio.image, 1, one);
}

ChannelOpResult refused(std::string reason) {
    return {false, std::move(reason), 0, {}};
}

ChannelOpResult doneAt(int channel) {
    return {true, {}, channel, {}};
}

bool validChannel(const RadioState& radio, int n) {
    return n >= 1 && n <= radio.model->map.channelCount;
}

// Where a channel goes in a sort: its class first, then a number (the
// frequency, the WX number, or the place of the channel's airport in the
// order the airports first come).
struct SortKey {
    int group = 0;
    int number = 0;
    auto operator<=>(const SortKey&) const = default;
};

// The airports of the channels in the order each first comes: the route an
// import put them in.
class AirportOrder {
  public:
    // The place of an airport (from 0), given one the first time it is asked for.
    int placeOf(const std::string& airport) {
        const auto at = std::find(seen_.begin(), seen_.end(), airport);
        if (at != seen_.end()) return static_cast<int>(at - seen_.begin());
        seen_.push_back(airport);
        return static_cast<int>(seen_.size()) - 1;
    }

  private:
    std::vector<std::string> seen_;
};

// By frequency: 0 frequency, 1 WX, 2 no valid value, 3 unused; by comment:
// 0 an airport's channel, 1 another on a frequency, 2 WX, 3 no valid value,
// 4 unused. The channels are asked for in channel order.
SortKey sortKey(const rvx::Bytes& c, const BandEdges& e, SortOrder order, AirportOrder& airports) {
    // A comment sort has one class more in front (airport channels apart from other frequencies),
    // so the later classes shift by one: WX is 1 by frequency and 2 by comment.
    const int byComment = order == SortOrder::Comment ? 1 : 0;
    // Inhibit is tested before the mode, so an unused channel goes last whatever its other bytes
    // hold.
    if (!inUse(c)) return {3 + byComment, 0};
    if (rvx::byteAt(c, map::ch::kMode) & kWx) {
        // A WX number is one packed-BCD byte from 1 to 10: byte 10 hex is ten, while 0A hex is no
        // BCD and puts the channel in the class without a valid value.
        const int wx =
            decodeBcdValue(std::string_view(c).substr(map::ch::kRxFrequency, 1), 1, 10, 1);
        return wx > 0 ? SortKey{1 + byComment, wx} : SortKey{2 + byComment, 0};
    }
    const int kHz = decodeBcdValue(std::string_view(c).substr(map::ch::kRxFrequency, 3),
                                   e.rxEdgeLow, e.rxEdgeHigh, 25);
    // Error codes are negative. When the receive edges are unusable every frequency gets one, so
    // all such channels fall in this class and keep their order.
    if (kHz < 0) return {2 + byComment, 0};
    if (order == SortOrder::Frequency) return {0, kHz};
    // An airport gets its place only here, so unused, WX and invalid channels do not influence the
    // order of the airports.
    const std::string airport = commentAirport(channelComment(c));
    return airport.empty() ? SortKey{1, 0} : SortKey{0, airports.placeOf(airport)};
}

}  // namespace

rvx::Bytes channelBytes(const Model& model, const rvx::MemoryImage& image, int n) {
    return image.read(model.map.channel(n), model.map.channelSize);
}

void putChannel(const Model& model, rvx::MemoryImage& image, int n, const rvx::Bytes& bytes) {
    // Bytes beyond the channel size are cut off, so a long string cannot run into the next
    // channel.
    image.write(model.map.channel(n),
                std::string_view(bytes).substr(0, static_cast<std::size_t>(model.map.channelSize)));
}

bool channelInUse(const Model& model, const rvx::MemoryImage& image, int n) {
    return inUse(channelBytes(model, image, n));
}

rvx::Bytes unusedChannel(const RadioState& radio) {
    rvx::Bytes c(static_cast<std::size_t>(radio.model->map.channelSize), '\0');
    c[map::ch::kFlags] = static_cast<char>(kInhibit);
    c.replace(map::ch::kRxFrequency, 3, frequencyBytes(defaultFrequency(radio)));
    // An unusable transmit edge is a negative error code; it is stored as frequency 0.
    c.replace(map::ch::kDupFrequency, 3, frequencyBytes(std::max(radio.edges.txEdgeLow, 0)));
    return c;
}

ChannelOpResult insertChannel(RadioState& radio, int n) {
    if (!validChannel(radio, n)) return refused("no such channel");
    const int last = radio.model->map.channelCount;
    // The shift below overwrites the last channel, so it must be unused before anything is
    // written.
    if (channelInUse(*radio.model, radio.image, last))
        return refused("channel " + std::to_string(last) + " is in use: delete a channel first");
    // Runs from the last channel down so that each one is read before it is overwritten; for n =
    // 48 of 50, 49 goes to 50, then 48 to 49. Upwards, channel n would be copied over all below
    // it.
    for (int k = last; k > n; --k)
        putChannel(*radio.model, radio.image, k, channelBytes(*radio.model, radio.image, k - 1));
    putChannel(*radio.model, radio.image, n, unusedChannel(radio));
    keepChannelOneInUse(radio);
    return doneAt(n);
}

ChannelOpResult deleteChannel(RadioState& radio, int n) {
    if (!validChannel(radio, n)) return refused("no such channel");
    const int last = radio.model->map.channelCount;
    // Runs upwards for the same reason, reading k + 1 before it is replaced. For the last channel
    // the loop does nothing and the channel is just blanked.
    for (int k = n; k < last; ++k)
        putChannel(*radio.model, radio.image, k, channelBytes(*radio.model, radio.image, k + 1));
    putChannel(*radio.model, radio.image, last, unusedChannel(radio));
    // Deleting channel 1 may bring an unused channel 2 into its place.
    keepChannelOneInUse(radio);
    return doneAt(n);
}

ChannelOpResult moveChannel(RadioState& radio, int n, int by) {
    const int other = n + by;
    if (!validChannel(radio, n) || !validChannel(radio, other))
        return refused("no channel to swap with");
    // Both channels are copied out first, because the first write below destroys channel n. The
    // range check has already kept channel 0 out: n = 1 with by = -1 gives 0 and is refused.
    const rvx::Bytes a = channelBytes(*radio.model, radio.image, n),
                     b = channelBytes(*radio.model, radio.image, other);
    if ((n == 1 && !inUse(b)) || (other == 1 && !inUse(a))) return refused(kChannelOneUnused);
    putChannel(*radio.model, radio.image, n, b);
    putChannel(*radio.model, radio.image, other, a);
    return doneAt(other);
}

ChannelOpResult pasteChannel(RadioState& radio, int n, const rvx::Bytes& bytes) {
    if (!validChannel(radio, n)) return refused("no such channel");
    // An empty clipboard shows as a string of the wrong size, which also keeps a partial channel
    // from being written.
    if (bytes.size() != static_cast<std::size_t>(radio.model->map.channelSize))
        return refused("nothing copied yet: F5 copies a channel");
    if (n == 1 && !inUse(bytes)) return refused(kChannelOneUnused);
    putChannel(*radio.model, radio.image, n, bytes);
    return doneAt(n);
}

ChannelOpResult sortChannels(RadioState& radio, int current, SortOrder order) {
    struct Entry {
        SortKey key;
        int from;
        rvx::Bytes bytes;
    };
    std::vector<Entry> entries;
    AirportOrder airports;
    const int count = radio.model->map.channelCount;
    for (int k = 1; k <= count; ++k) {
        // All channels are read before any is written. The key is computed before c is moved from,
        // as a braced list is evaluated left to right.
        rvx::Bytes c = channelBytes(*radio.model, radio.image, k);
        entries.push_back({sortKey(c, radio.edges, order, airports), k, std::move(c)});
    }
    // Keys compare by group, then number, in the order SortKey declares them. Unused channels have
    // the highest group, so channel 1 ends up in use whenever at least one channel is.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
    ChannelOpResult result{.done = true,
                           .channel = current,
                           .places = std::vector<int>(static_cast<std::size_t>(count), 0)};
    for (int k = 1; k <= count; ++k) {
        const Entry& e = entries[static_cast<std::size_t>(k - 1)];
        putChannel(*radio.model, radio.image, k, e.bytes);
        // Maps old number to new: if channel 7 lands at 2, places[6] is 2.
        result.places[static_cast<std::size_t>(e.from - 1)] = k;
        if (e.from == current) result.channel = k;
    }
    return result;
}

ChangedChannels changedChannels(const Model& model, const rvx::MemoryImage& a,
                                const rvx::MemoryImage& b) {
    ChangedChannels changed;
    const auto& x = a.bytes();
    const auto& y = b.bytes();
    const MemoryMap& m = model.map;
    // The byte strings start at the image's first address, so map addresses become offsets by
    // subtracting it.
    const std::size_t zero = m.channel0 - a.firstAddress();
    const std::size_t first = m.channel(1) - a.firstAddress();
    const std::size_t end = m.channel(m.channelCount + 1) - a.firstAddress();
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        if (x[i] == y[i]) continue;
        if (i >= first && i < end) {
            // With 16-byte channels, offset 35 past channel 1 is row 2, which is channel 3. The
            // scan ascends, so comparing with the last row is enough to list each row once.
            const int row = static_cast<int>((i - first) / static_cast<std::size_t>(m.channelSize));
            if (changed.rows.empty() || changed.rows.back() != row) changed.rows.push_back(row);
        } else if (i < zero || i >= first) {
            // Reached for bytes before channel 0 or after the last channel; those of channel 0
            // itself match neither test and are ignored.
            changed.outside = true;
        }
    }
    return changed;
}

int wxLockOut(const RadioState& radio, int n) {
    // n is passed on without a range check, so the caller must give a WX channel the model has.
    return radio.image.getBit(map::ch::kLockOutBit, radio.model->map.wxChannel(n));
}

void putWxLockOut(RadioState& radio, int n, int bit) {
    radio.image.putBit(map::ch::kLockOutBit, radio.model->map.wxChannel(n), bit);
}

const char* sortOrderName(SortOrder order) {
    return order == SortOrder::Comment ? "comment" : "frequency";
}

bool sortOrderNamed(std::string_view name, SortOrder& order) {
    // Compares with the names sortOrderName gives, so both directions agree; a new order must be
    // added to this list as well. An unknown name leaves order as it was.
    for (SortOrder o : {SortOrder::Frequency, SortOrder::Comment}) {
        if (rvx::equalsIgnoringCase(name, sortOrderName(o))) {
            order = o;
            return true;
        }
    }
    return false;
}

}  // namespace radio
