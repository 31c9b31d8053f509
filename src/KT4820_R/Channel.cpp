/*
 * Reads channels out of the image, judges them and makes the whole image acceptable. decodeChannel
 * fills a record and passes it to channelFaults, whose verdict also tells the repair step which
 * duplex frequencies it may overwrite. validateImage runs the sequence: prepareForValidation
 * first, because decoding compares with the band edges held in the state, then the repairs, then
 * the check of each channel, and channel 0 last.
 */
#include "Channel.h"

#include "Cells.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "errors/ErrorState.h"
#include "text/Text.h"

namespace radio {

// The record is filled completely even when the result is false, so a caller can still use the
// fields of an invalid channel.
bool decodeChannel(RadioState& radio, rvx::Address a, ChannelRecord& r) {
    rvx::MemoryImage& image = radio.image;
    const BandEdges& e = radio.edges;
    const unsigned char flags = image.byte(a + map::ch::kFlags);
    const unsigned char mode = image.byte(a + map::ch::kMode);
    r.lockOut = flags & 0x80;
    r.inhibit = flags & 0x40;
    r.txInhibit = flags & 0x20;
    r.displaySelect = flags & 0x10;
    r.wx = mode & 0x10;
    r.separator = mode & 0x08;
    r.duplex = mode & 0x01;
    r.rxFrequency =
        decodeBcdValue(image.read(a + map::ch::kRxFrequency, 3), e.rxEdgeLow, e.rxEdgeHigh, 25);
    // The first byte of the receive frequency is also decoded as a WX number, whatever the mode.
    // One of the two results may be an error code; channelFaults looks only at the one that r.wx
    // selects.
    r.wxNumber = decodeBcdValue(image.read(a + map::ch::kRxFrequency, 1), 1, 10, 1);
    const rvx::Bytes comment = image.read(a + map::ch::kComment, map::ch::kCommentLength);
    for (std::size_t i = 0; i < r.comment.size(); ++i)
        r.comment[i] = i < comment.size() ? static_cast<unsigned char>(comment[i]) : 0;
    r.dupFrequency =
        decodeBcdValue(image.read(a + map::ch::kDupFrequency, 3), e.txEdgeLow, e.txEdgeHigh, 25);

    return channelFaults(radio, r) == 0;
}

namespace {

// The duplex frequency of the channel at address, when it does not decode
// and the channel does not depend on it, set to the transmit lower edge;
// true when it was.
bool repairDuplexFrequency(RadioState& radio, rvx::Address a) {
    ChannelRecord r;
    decodeChannel(radio, a, r);
    // With unusable edges there is no valid lower edge to write, and a channel that depends on its
    // duplex frequency must stay faulty instead of silently getting another one.
    if (r.dupFrequency >= 0 || r.dupFrequency == field::kEdgeUnusable ||
        (channelFaults(radio, r) & kDupFault))
        return false;
    radio.image.write(a + map::ch::kDupFrequency, frequencyBytes(radio.edges.txEdgeLow));
    return true;
}

}  // namespace

unsigned channelFaults(const RadioState& radio, const ChannelRecord& r) {
    unsigned faults = 0;
    const bool usesDup = radio.model->hasColumn(fieldcode::kDupFrequency);
    // Being inhibited excuses this fault only; the duplex checks below still apply.
    if (!r.inhibit && (r.wx ? r.wxNumber < 0 : r.rxFrequency < 0)) faults |= kRxFault;
    // Tested before the general negative case: unusable transmit edges fault every channel of a
    // model with the column, duplex or not.
    if (r.dupFrequency == field::kEdgeUnusable) {
        if (usesDup) faults |= kDupFault;
    } else if (r.dupFrequency < 0 && usesDup && radio.edges.duplexFunctionOff == 0 && r.duplex &&
               !r.wx) {
        faults |= kDupFault;
    }
    return faults;
}

bool prepareForValidation(RadioState& radio) {
    rvx::MemoryImage& image = radio.image;
    const Model& model = *radio.model;
    readDuplexFunction(radio);
    image.write(model.fixedBytes.address, model.fixedBytes.bytes);
    // Once in use, channel 1 also needs a receive frequency or WX number that decodes.
    image.putBit(map::ch::kInhibitBit, model.map.channel(1) + map::ch::kFlags, 0);
    return deriveBandEdges(radio);
}

int validateImage(RadioState& radio, Repairs* repairs) {
    rvx::MemoryImage& image = radio.image;
    const Model& model = *radio.model;
    const MemoryMap& m = model.map;
    const rvx::Address first = m.channel(1) + map::ch::kFlags;
    // Must be read before prepareForValidation clears the bit.
    const bool firstUnused = image.getBit(map::ch::kInhibitBit, first) != 0;
    bool ok = prepareForValidation(radio);
    Repairs made;
    made.firstChannelTaken = firstUnused;
    for (int n = 1; n <= m.channelCount; ++n)
        if (repairDuplexFrequency(radio, m.channel(n))) made.duplexFrequencies.push_back(n);
    made.duplexFrequency = radio.edges.txEdgeLow;
    if (!model.hasColumn(fieldcode::kDupFrequency)) made.unusedBy = model.name;
    // Handed over before the channels are judged, so the caller learns of the repairs even when 79
    // is returned; they stay in the image then too.
    if (repairs) *repairs = made;
    for (int n = 1; ok && n <= m.channelCount; ++n) {
        ChannelRecord record;
        ok = decodeChannel(radio, m.channel(n), record);
    }
    if (!ok) return rvx::err::kIllegalData;

    const BandEdges& e = radio.edges;
    const int rx = defaultFrequency(radio);
    image.write(m.channel0, std::string(2, '\0'));
    image.write(m.channel0 + map::ch::kComment, std::string(8, '\0'));
    image.write(m.channel0 + map::ch::kRxFrequency, frequencyBytes(rx));
    image.write(m.channel0 + map::ch::kDupFrequency, frequencyBytes(e.txEdgeLow));
    return 0;
}

}  // namespace radio

namespace radio {

// With channel 1 taken and channels 3 and 7 set to 118000 on a model that uses the column: "3
// channels repaired: channel 1 is in use again (the radio needs it); the DUP FREQ. of channels 3
// and 7 did not decode and is now 118.000".
std::string Repairs::text() const {
    const std::size_t n = duplexFrequencies.size() + (firstChannelTaken ? 1 : 0);
    if (n == 0) return {};
    std::string said = std::to_string(n) + (n == 1 ? " channel" : " channels") + " repaired:";
    if (firstChannelTaken) said += " channel 1 is in use again (the radio needs it)";
    if (!duplexFrequencies.empty()) {
        if (firstChannelTaken) said += ";";
        // Runs of channels as ranges: "channels 3, 7 and 10-50".
        const std::string list = rvx::listed(rvx::numberRanges(duplexFrequencies), "and");
        said += std::string(" the DUP FREQ. of ") +
                (duplexFrequencies.size() == 1 ? "channel " : "channels ") + list +
                (unusedBy.empty() ? "" : " (not used by the " + std::string(unusedBy) + ")") +
                " did not decode and is now " + formatFrequency(duplexFrequency);
    }
    return said;
}

}  // namespace radio
