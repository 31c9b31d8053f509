/*
 * Turns a radio image into the grouped channels a card prints. cardContent() walks the channels by
 * number, takes the cell texts of each one in use, and files it by its frequency text and its
 * comment into one of three lists, which are joined at the end. The fields for airport data stay
 * empty here; airportCodes() gives the codes to look them up by.
 */
#include "card/CardContent.h"

#include "Airports.h"
#include "Cells.h"
#include "Channel.h"
#include "ChannelOps.h"
#include "FieldChecks.h"
#include "text/Text.h"

namespace kt::card {
namespace {

namespace fc = radio::fieldcode;

std::string cell(radio::RadioState& radio, int tableCode, int fieldCode, int row) {
    int width = 0;
    return radio::formatCell(radio, tableCode, fieldCode, row, width);
}

// "WX 7" of "WX    7": the words of a cell's text with one blank between.
std::string singleBlanks(std::string_view text) {
    // The trim keeps back() off an empty string: the first character left is no blank, so the test
    // is decided before back() is reached.
    std::string out;
    for (char c : rvx::trimBlanks(text))
        if (c != ' ' || out.back() != ' ') out.push_back(c);
    return out;
}

bool onlyDashes(const std::string& text) {
    // True for an empty text as well, so an empty DUP FREQ. cell counts as no duplex.
    return text.find_first_not_of('-') == std::string::npos;
}

CardChannel channelOnCard(radio::RadioState& radio, int n) {
    const int row = n - 1;
    CardChannel c;
    c.number = n;
    c.frequency = singleBlanks(cell(radio, radio::table::kMemory, fc::kFrequency, row));
    c.comment = std::string(rvx::trimTrailingBlanks(
        radio::channelComment(radio::channelBytes(*radio.model, radio.image, n))));
    c.lockOut = cell(radio, radio::table::kMemory, fc::kLockOut, row) == "L";
    c.txInhibit = cell(radio, radio::table::kMemory, fc::kTxInhibit, row) == "I";
    if (radio.model->hasColumn(fc::kDupFrequency)) {
        const std::string dup = cell(radio, radio::table::kMemory, fc::kDupFrequency, row);
        if (dup != "SIMPLEX" && !onlyDashes(dup)) c.duplex = std::string(rvx::trimBlanks(dup));
    }
    return c;
}

CardGroup& groupFor(std::vector<CardGroup>& groups, GroupKind kind, const std::string& name) {
    // push_back() may move the groups, so the reference returned is good only until the next call
    // on the same list. New names go to the end: SFO, OAK, SFO on channels 1 to 3 give SFO (1, 3),
    // then OAK (2).
    for (CardGroup& g : groups)
        if (g.kind == kind && g.name == name) return g;
    groups.push_back({kind, name, {}});
    return groups.back();
}

}  // namespace

std::set<std::string> airportCodes(const CardContent& card) {
    std::set<std::string> codes;
    for (const CardGroup& g : card.groups)
        if (g.kind == GroupKind::Airport) codes.insert(g.name);
    return codes;
}

int CardContent::channelCount() const {
    int n = 0;
    for (const CardGroup& g : groups) n += static_cast<int>(g.channels.size());
    return n;
}

CardContent cardContent(const rvx::MemoryImage& image, const radio::Model& model) {
    rvx::MemoryImage copy = image;
    radio::RadioState radio(model, copy);
    radio::readDuplexFunction(radio);
    radio::deriveBandEdges(radio);

    CardContent card;
    std::vector<CardGroup> airports, others, wx;
    for (int n = 1; n <= model.map.channelCount; ++n) {
        if (!radio::channelInUse(model, copy, n)) continue;
        CardChannel c = channelOnCard(radio, n);
        // The WX test comes first, so a channel that reads "WX 7" joins the WX group even when its
        // comment has an airport's shape.
        if (c.frequency.rfind("WX", 0) == 0)
            groupFor(wx, GroupKind::Wx, "").channels.push_back(std::move(c));
        else if (const std::string airport = radio::commentAirport(c.comment); !airport.empty())
            groupFor(airports, GroupKind::Airport, airport).channels.push_back(std::move(c));
        else
            groupFor(others, GroupKind::Other, "").channels.push_back(std::move(c));
    }
    // A model without the WX ch row shows no WX channels.
    const int wxRow = model.commonRowNamed("WX ch");
    card.wxEnabled = wxRow >= 0 && rvx::trimBlanks(cell(radio, radio::table::kCommon,
                                                        fc::kFirstValue, wxRow)) == "ENABLE";
    for (int w = 1; w <= model.map.wxChannelCount; ++w)
        if (cell(radio, radio::table::kWx, fc::kLockOut, w - 1) == "L")
            card.wxLockedOut.push_back(w);
    // The layout gives even an empty WX group its heading and the WX table's line, so an enabled
    // WX table shows without a WX channel in memory.
    if (card.wxEnabled && wx.empty()) wx.push_back({GroupKind::Wx, "", {}});
    for (auto* part : {&airports, &others, &wx})
        card.groups.insert(card.groups.end(), part->begin(), part->end());
    return card;
}

}  // namespace kt::card
