/*
 * Turns a request into PDF bytes by passing one content object through reading, naming, layout and
 * writing. makeCard keeps that order because naming changes the content that the layout then
 * takes, and the foot can cite the data's date only once naming has succeeded. Problems with the
 * airport data and a failed write both come back in the MadeCard, beside what was made before
 * them. The other functions derive file names and the short texts that report a finished card.
 */
#include "card/CardMaker.h"

#include <cstdio>
#include <ctime>

#include "card/CardContent.h"
#include "card/CardNames.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt::card {
namespace {

// The foot line: the file, the date and the date of the airport data used.
std::string footOf(const CardRequest& r, const std::string& dataDate) {
    std::string foot = r.fileName + "  " + r.date;
    if (!dataDate.empty()) foot += "  airport data of " + dataDate;
    return foot;
}

// Where a name's extension begins (its last "." after the last "/", not
// the first character of the name); npos for none.
std::size_t extensionAt(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // The dot must lie beyond the name's first character: in "a.b/card" the dot is at 1 and the
    // name at 4, and in ".profile" both are 0, so neither has an extension.
    return dot == std::string::npos || dot <= nameAt ? std::string::npos : dot;
}

std::string channelsOf(const MadeCard& card) {
    return std::to_string(card.channels) + (card.channels == 1 ? " channel" : " channels");
}

std::string pagesOf(const MadeCard& card) {
    const std::size_t pages = card.laid.document.pages.size();
    return std::to_string(pages) + (pages == 1 ? " page" : " pages");
}

// "24 pt", "12.5 pt".
std::string pointsOf(const MadeCard& card) {
    char size[16];
    std::snprintf(size, sizeof size, "%g pt", card.laid.frequency);
    return size;
}

}  // namespace

MadeCard makeCard(rvx::FileSystem& files, const CardRequest& request, rvx::DocumentWriter& writer) {
    MadeCard made;
    CardContent content = cardContent(request.image, request.model);
    const std::set<std::string> codes = airportCodes(content);
    std::string dataDate;
    if (!codes.empty()) {
        CardAirportData data = readCardAirports(files, request.airports, codes);
        made.problems = std::move(data.problems);
        // The date is set only when some airport got its name, so the foot does not cite data that
        // the card leaves unused.
        if (data.facts && nameAirports(content, *data.facts)) dataDate = data.facts->date();
        // Data that was read but knows none of the codes leaves this false.
        made.namesWanted = !data.facts;
    }
    CardTitle title;
    title.left = request.title.empty() ? request.fileName : request.title;
    // A given title stands alone at the head; the date is still in the foot.
    if (request.title.empty()) title.right = request.date;
    title.foot = footOf(request, dataDate);
    made.laid = layoutCard(content, request.paper, title);
    made.channels = content.channelCount();
    made.ok = writer.write(made.laid.document, made.pdf, made.reason);
    return made;
}

std::string cardPathFor(const std::string& clonePath) {
    const std::size_t dot = extensionAt(clonePath);
    return (dot == std::string::npos ? clonePath : clonePath.substr(0, dot)) + ".pdf";
}

std::string withPdfExtension(const std::string& name) {
    return extensionAt(name) == std::string::npos ? name + ".pdf" : name;
}

std::string todayDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    // A failed conversion leaves the text, and so the date returned, empty.
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::string cardSummary(const std::string& name, const MadeCard& card, const Paper& paper) {
    return name + ": " + channelsOf(card) + " on " + pagesOf(card) + ", " +
           rvx::toCapitals(paper.name) + ", frequencies in " + pointsOf(card);
}

std::string cardBrief(const MadeCard& card) {
    return channelsOf(card) + ", " + pagesOf(card) + ", " + pointsOf(card);
}

}  // namespace kt::card
