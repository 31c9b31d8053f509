/*
 * Checks a radio image and lists what is wrong with it in words, changing nothing in it.
 * checkImage derives the band edges on a copy, reports unusable user-defined edges first and then
 * goes through the channels in ascending order, decoding each and turning its fault bits into
 * messages. Bytes from unreadFrom on count as not read, so findings that depend on them are held
 * back.
 */
#include "ImageCheck.h"

#include "CellNames.h"
#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "RadioMap.h"
#include "text/Text.h"

namespace radio {
namespace {

// Error codes come out as their table text, so an edge that is no BCD reads "Er:data" in a
// message.
std::string mhz(int kHz) {
    return std::string(rvx::trimBlanks(formatFrequency(kHz)));
}

std::string hexBytes(const rvx::Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index before the
    // digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// What is wrong with a decoded frequency (an error code) against its edges.
std::string frequencyProblem(int code, const char* band, int low, int high,
                             const rvx::Bytes& bytes) {
    switch (code) {
        case field::kBelowLimit:
            return std::string("below the ") + band + " band edge " + mhz(low) + " MHz";
        case field::kAboveLimit:
            return std::string("above the ") + band + " band edge " + mhz(high) + " MHz";
        // Takes bad BCD and values off the step; the caller drops kEdgeUnusable beforehand.
        default:
            return "not a frequency on the 25 kHz steps (bytes " + hexBytes(bytes) + ")";
    }
}

std::string edgeProblem(std::string_view name, int low, int high) {
    std::string detail;
    // Called for unusable edges only, so when neither is an error code, low must be above high.
    if (low < 0 || high < 0)
        detail = "L " + mhz(low) + ", U " + mhz(high);
    else
        detail = "L " + mhz(low) + " above U " + mhz(high);
    return "COMMON " + std::string(name) + ": user-defined edges unusable: " + detail;
}

}  // namespace

// Whether a decoded frequency's error code is a matter of the band edges.
bool edgeDependent(int code) {
    return code == field::kBelowLimit || code == field::kAboveLimit;
}

std::vector<std::string> checkImage(const rvx::MemoryImage& image, const Model& model,
                                    rvx::Address unreadFrom) {
    // prepareForValidation works on a state that may be changed, so it gets a copy and the
    // caller's image stays as it is.
    rvx::MemoryImage copy = image;
    RadioState radio(model, copy);
    prepareForValidation(radio);
    const BandEdges& e = radio.edges;
    const bool rxUsable = edgesUsable(e.rxEdgeLow, e.rxEdgeHigh);
    const bool txUsable = edgesUsable(e.txEdgeLow, e.txEdgeHigh);

    // The options byte is the highest byte the edges and the DUPLEX switch
    // come from.
    const bool edgesRead = model.options < unreadFrom;
    std::vector<std::string> problems;
    for (const CommonRow& row : model.commonRows) {
        if (!row.edges || !edgesRead) continue;
        const bool tx = row.edges->transmit;
        if (!(tx ? txUsable : rxUsable))
            problems.push_back(edgeProblem(row.name, tx ? e.txEdgeLow : e.rxEdgeLow,
                                           tx ? e.txEdgeHigh : e.rxEdgeHigh));
    }

    const MemoryMap& m = model.map;
    for (int n = 1; n <= m.channelCount; ++n) {
        const rvx::Address a = m.channel(n);
        // A channel must have been read whole: 16 bytes at 40 hex are checked when unreadFrom is
        // 50 hex, but 4F hex ends the loop.
        if (a + m.channelSize > unreadFrom) break;
        ChannelRecord r;
        decodeChannel(radio, a, r);
        const unsigned faults = channelFaults(radio, r);
        const std::string rxName = channelCellName(model, n, fieldcode::kFrequency);
        // The WX number has fixed limits, so it is reported even when the edges were not read.
        if ((faults & kRxFault) && r.wx) {
            problems.push_back(rxName + ": WX number not 1 to 10 (byte " +
                               hexBytes(copy.read(a + map::ch::kRxFrequency, 1)) + ")");
        } else if ((faults & kRxFault) && r.rxFrequency != field::kEdgeUnusable &&
                   (edgesRead || !edgeDependent(r.rxFrequency))) {
            // Unusable edges are left to the COMMON message, or one bad edge would be repeated for
            // every channel. Limit codes mean nothing until the edges were read, but bad BCD is
            // reported without them.
            problems.push_back(rxName + ": " +
                               frequencyProblem(r.rxFrequency, "receive", e.rxEdgeLow, e.rxEdgeHigh,
                                                copy.read(a + map::ch::kRxFrequency, 3)));
        }
        // Unlike the receive side, even bad BCD waits for the options byte here, because the
        // DUPLEX switch lies in it too.
        if ((faults & kDupFault) && r.dupFrequency != field::kEdgeUnusable && edgesRead)
            problems.push_back(channelCellName(model, n, fieldcode::kDupFrequency) + ": " +
                               frequencyProblem(r.dupFrequency, "transmit", e.txEdgeLow,
                                                e.txEdgeHigh,
                                                copy.read(a + map::ch::kDupFrequency, 3)));
    }
    return problems;
}

}  // namespace radio
