#include "Channel.h"

#include "FieldChecks.h"
#include "RadioMap.h"
#include "errors/ErrorState.h"

namespace radio {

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
    r.wxNumber = decodeBcdValue(image.read(a + map::ch::kRxFrequency, 1), 1, 10, 1);
    const rvx::Bytes comment = image.read(a + map::ch::kComment, map::ch::kCommentLength);
    for (std::size_t i = 0; i < r.comment.size(); ++i)
        r.comment[i] = i < comment.size() ? static_cast<unsigned char>(comment[i]) : 0;
    r.dupFrequency =
        decodeBcdValue(image.read(a + map::ch::kDupFrequency, 3), e.txEdgeLow, e.txEdgeHigh, 25);

    const unsigned faults = channelFaults(radio, r);
    if (r.dupFrequency < 0 && r.dupFrequency != field::kEdgeUnusable && !(faults & kDupFault))
        image.write(a + map::ch::kDupFrequency, frequencyBytes(e.txEdgeLow));
    return faults == 0;
}

unsigned channelFaults(const RadioState& radio, const ChannelRecord& r) {
    unsigned faults = 0;
    if (!r.inhibit && (r.wx ? r.wxNumber < 0 : r.rxFrequency < 0)) faults |= kRxFault;
    if (r.dupFrequency == field::kEdgeUnusable) {
        if (radio.vr40) faults |= kDupFault;
    } else if (r.dupFrequency < 0 && radio.vr40 && radio.edges.duplexFunctionOff == 0 && r.duplex &&
               !r.wx) {
        faults |= kDupFault;
    }
    return faults;
}

bool prepareForValidation(RadioState& radio) {
    rvx::MemoryImage& image = radio.image;
    readDuplexFunction(radio);
    image.write(map::kFixedBytes, std::string("\x01\x01\x20", 3));
    image.putBit(map::ch::kInhibitBit, map::channel(1) + map::ch::kFlags, 0);
    return deriveBandEdges(radio);
}

int validateImage(RadioState& radio) {
    rvx::MemoryImage& image = radio.image;
    bool ok = prepareForValidation(radio);
    for (int n = 1; ok && n <= map::kChannelCount; ++n) {
        ChannelRecord record;
        ok = decodeChannel(radio, map::channel(n), record);
    }
    if (!ok) return rvx::err::kIllegalData;

    const BandEdges& e = radio.edges;
    int rx = map::kDefaultFrequency;
    if (rx < e.rxEdgeLow || rx > e.rxEdgeHigh) rx = e.rxEdgeLow;
    image.write(map::kChannel0, std::string(2, '\0'));
    image.write(map::kChannel0 + map::ch::kComment, std::string(8, '\0'));
    image.write(map::kChannel0 + map::ch::kRxFrequency, frequencyBytes(rx));
    image.write(map::kChannel0 + map::ch::kDupFrequency, frequencyBytes(e.txEdgeLow));
    return 0;
}

}  // namespace radio
