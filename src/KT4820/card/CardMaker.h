// A kneeboard card of an image, made whole: its content (CardContent.h),
// named from the airport data (CardAirports.h, CardNames.h), laid out on
// the paper (CardLayout.h) and written as a PDF by a DocumentWriter. The
// command line (--card) and the full screen (Print > Card) both make their
// cards here, and name the file it goes to as cardPathFor() says.
#pragma once

#include <string>
#include <vector>

#include "Model.h"
#include "card/CardAirports.h"
#include "card/CardLayout.h"
#include "document/Document.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace kt::card {

struct CardRequest {
    const rvx::MemoryImage& image;
    const radio::Model& model;
    std::string fileName;  // of the clone file, for the title and the foot: "tower.RVX"
    std::string date;      // today: "2024-05-01"
    std::string title;     // given; empty: the file's name and the date
    const Paper& paper;
    AirportSources airports;  // where the names come from; empty: none
};

struct MadeCard {
    bool ok = false;
    std::string pdf;     // the file's bytes
    std::string reason;  // why not, in words
    LaidOutCard laid;
    int channels = 0;
    // The card has airports and no data named them: names need the data.
    bool namesWanted = false;
    std::vector<std::string> problems;  // with the data, each with its file's name
};

MadeCard makeCard(rvx::FileSystem& files, const CardRequest& request, rvx::DocumentWriter& writer);

// Where the card of a clone file goes by default: beside it, its extension
// (.RVX) made .pdf ("plan.RVX": "plan.pdf").
std::string cardPathFor(const std::string& clonePath);
// An output name as given, with ".pdf" after a name without an extension
// ("card": "card.pdf", "card.PDF" as it is).
std::string withPdfExtension(const std::string& name);

// Today's local date, "2024-05-01".
std::string todayDate();

// "card.pdf: 14 channels on 1 page, KNEEBOARD, frequencies in 24 pt".
std::string cardSummary(const std::string& name, const MadeCard& card, const Paper& paper);
// The same in short, for the status line: "14 channels, 1 page, 24 pt".
std::string cardBrief(const MadeCard& card);

}  // namespace kt::card
