// The kneeboard card: what it shows of an image (the groups by airport,
// their order, the marks, the WX channels) and where its layout puts it on
// each paper (everything on the page, in order, legible, one page while it
// fits), and the PDF writer's pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Channel.h"
#include "ChannelList.h"
#include "DefaultRadio.h"
#include "card/CardContent.h"
#include "card/CardLayout.h"
#include "clonefile/CloneFile.h"
#include "document/PdfWriter.h"
#include "errors/ErrorState.h"
#include "os/Files.h"

namespace {

using kt::card::CardContent;
using kt::card::GroupKind;

// The default image with a channel list imported into it.
rvx::MemoryImage imageWith(const std::string& csv, bool vr40 = false) {
    test::DefaultRadio r(vr40);
    const auto report = radio::importChannelList(r.radio, csv);
    EXPECT_TRUE(report.ok()) << (report.errors.empty() ? "" : report.errors[0]);
    return r.image;
}

const char* const kPlan =
    "channel,frequency,comment,lockout,tx_inhibit\n"
    "1,121.500,,,\n"
    "2,120.500,SFO-TWR,,\n"
    "3,118.300,OAK-TWR,,\n"
    "4,121.800,SFO-GND,L,\n"
    "5,WX 3,,L,\n"
    "6,INHIBIT,SQL-TWR,,\n"
    "7,118.850,SFO-ATI,,I\n"
    "8,122.750,\"   -ABC\",,\n";

// The groups as "NAME: numbers" lines.
std::vector<std::string> groupsOf(const CardContent& card) {
    std::vector<std::string> out;
    for (const auto& g : card.groups) {
        std::string line = g.kind == GroupKind::Wx          ? "WX"
                           : g.kind == GroupKind::NoComment ? "-"
                                                            : g.name;
        line += ":";
        for (const auto& c : g.channels) line += " " + std::to_string(c.number);
        out.push_back(line);
    }
    return out;
}

TEST(CardContent, UsedChannelsByAirportInChannelOrderThenNoCommentThenWx) {
    const CardContent card = kt::card::cardContent(imageWith(kPlan), test::model("V30"));
    EXPECT_EQ(groupsOf(card),
              (std::vector<std::string>{"SFO: 2 4 7", "OAK: 3", "-: 1 8", "WX: 5"}));
    EXPECT_EQ(card.channelCount(), 7);
    const auto& sfo = card.groups[0].channels;
    EXPECT_EQ(sfo[0].frequency, "120.500");
    EXPECT_EQ(sfo[0].comment, "SFO-TWR");
    EXPECT_TRUE(sfo[1].lockOut);
    EXPECT_FALSE(sfo[1].txInhibit);
    EXPECT_TRUE(sfo[2].txInhibit);
    EXPECT_EQ(card.groups[2].channels[1].comment, "   -ABC");
    EXPECT_EQ(card.groups[3].channels[0].frequency, "WX 3");
    EXPECT_TRUE(card.groups[3].channels[0].lockOut);
    EXPECT_TRUE(card.wxEnabled);
    EXPECT_TRUE(card.wxLockedOut.empty());
}

TEST(CardContent, TheWxTableItsLockOutsAndTheDuplexOfTheVr40) {
    rvx::MemoryImage image =
        imageWith("channel,frequency,comment,duplex_frequency\n2,121.500,SFO-TWR,122.000\n", true);
    image.setByte(0xE353, 0x80);  // WX 3 locked out
    image.setByte(0xE359, 0x80);  // WX 9
    CardContent card = kt::card::cardContent(image, test::model("V40"));
    EXPECT_EQ(card.groups[0].channels[0].duplex, "122.000");
    EXPECT_EQ(card.groups[0].channels[0].duplex.empty(), false);
    EXPECT_EQ(card.wxLockedOut, (std::vector<int>{3, 9}));
    EXPECT_EQ(groupsOf(card).back(), "WX:");  // the WX table, without memory WX channels
    EXPECT_EQ(kt::card::cardContent(image, test::model("V30")).groups[0].channels[0].duplex, "");

    image.setByte(0xE360, image.byte(0xE360) | 0x02);  // WX ch DISABLE
    card = kt::card::cardContent(image, test::model("V40"));
    EXPECT_FALSE(card.wxEnabled);
    EXPECT_EQ(groupsOf(card), (std::vector<std::string>{"SFO: 2", "-: 1"}));
}

// Every text of the document, page by page, in the order laid out.
std::vector<std::string> textsOf(const rvx::Document& doc) {
    std::vector<std::string> out;
    for (const rvx::Page& p : doc.pages)
        for (const rvx::PageText& t : p.texts) out.push_back(t.text);
    return out;
}

// A list of n channels: channel k at 118.000 + k * 0.175 MHz (wrapping
// below 136), of airports named by `airportOf`.
std::string channelList(int n, const std::function<std::string(int)>& airportOf) {
    std::string csv = "channel,frequency,comment,lockout,tx_inhibit\n";
    for (int k = 1; k <= n; ++k) {
        const int kHz = 118000 + (k * 175) % 18000;
        char f[16];
        std::snprintf(f, sizeof f, "%d.%03d", kHz / 1000, kHz % 1000);
        csv += std::to_string(k) + "," + f + "," + airportOf(k) + "-S" + std::to_string(k % 10) +
               std::to_string(k % 7) + "," + (k % 4 ? "" : "L") + "," + (k % 3 ? "" : "I") + "\n";
    }
    return csv;
}

std::string fourAirports(int k) {
    const char* names[] = {"SFO", "OAK", "PAO", "SQL"};
    return names[(k - 1) * 4 / 50];
}
std::string airportEach(int k) {
    return std::string("A") + static_cast<char>('A' + k / 26) + static_cast<char>('A' + k % 26);
}

struct Laid {
    rvx::Document doc;
    CardContent card;
};
Laid laidOut(const std::string& csv, const kt::card::Paper& paper,
             const kt::card::CardTitle& title = {"tower.RVX", "2024-05-01", ""}) {
    Laid l;
    l.card = kt::card::cardContent(imageWith(csv), test::model("V30"));
    l.doc = kt::card::layoutCard(l.card, paper, title);
    return l;
}

TEST(CardLayout, OnEveryPaperEachChannelInOrderOnThePageAndLegible) {
    for (const auto& [what, csv] : std::vector<std::pair<const char*, std::string>>{
             {"the plan", kPlan},
             {"fifty channels of four airports", channelList(50, fourAirports)},
             {"fifty airports", channelList(50, airportEach)}}) {
        for (const kt::card::Paper& paper : kt::card::papers()) {
            SCOPED_TRACE(std::string(what) + " on " + paper.name);
            const Laid l = laidOut(csv, paper);
            EXPECT_EQ(l.doc.width, paper.width);
            EXPECT_EQ(l.doc.height, paper.height);
            // Number, frequency and comment of each channel, group by group.
            std::vector<std::string> want;
            for (const auto& g : l.card.groups)
                for (const auto& c : g.channels) {
                    want.push_back(std::to_string(c.number));
                    want.push_back(c.frequency);
                    if (!c.comment.empty()) want.push_back(c.comment);
                }
            const std::vector<std::string> texts = textsOf(l.doc);
            std::size_t at = 0;
            for (const std::string& t : texts)
                if (at < want.size() && t == want[at]) ++at;
            EXPECT_EQ(at, want.size()) << "missing or out of order: " << want[at];
            for (const rvx::Page& p : l.doc.pages) {
                for (const rvx::PageText& t : p.texts) {
                    EXPECT_GE(t.x, 10) << t.text;
                    EXPECT_LE(t.x + rvx::monospaceWidth(t.text, t.size), paper.width - 10)
                        << t.text;
                    EXPECT_GE(t.y - t.size, 10) << t.text;
                    EXPECT_LE(t.y, paper.height - 10) << t.text;
                }
            }
            // The frequencies in large print, never below 12 points.
            for (const rvx::Page& p : l.doc.pages)
                for (const rvx::PageText& t : p.texts)
                    if (t.bold && t.text.size() == 7 && t.text[3] == '.') {
                        EXPECT_GE(t.size, 12);
                    }
        }
    }
}

// The texts of a page that no other text of it overlaps.
TEST(CardLayout, NoTwoTextsOfAPageOverlap) {
    for (const kt::card::Paper& paper : kt::card::papers()) {
        SCOPED_TRACE(paper.name);
        const Laid l = laidOut(channelList(50, fourAirports), paper);
        for (const rvx::Page& p : l.doc.pages) {
            for (std::size_t i = 0; i < p.texts.size(); ++i) {
                for (std::size_t j = i + 1; j < p.texts.size(); ++j) {
                    const rvx::PageText &a = p.texts[i], &b = p.texts[j];
                    const bool apartX = a.x + rvx::monospaceWidth(a.text, a.size) <= b.x ||
                                        b.x + rvx::monospaceWidth(b.text, b.size) <= a.x;
                    const bool apartY = a.y <= b.y - b.size * 0.75 || b.y <= a.y - a.size * 0.75;
                    EXPECT_TRUE(apartX || apartY) << a.text << " / " << b.text;
                }
            }
        }
    }
}

TEST(CardLayout, OnePageWhileTheChannelsFitThenTwo) {
    const kt::card::Paper& a5 = *kt::card::paperNamed("A5");
    Laid l = laidOut(kPlan, a5);
    ASSERT_EQ(l.doc.pages.size(), 1u);
    double frequency = 0;
    for (const rvx::PageText& t : l.doc.pages[0].texts)
        if (t.text == "120.500") frequency = t.size;
    EXPECT_EQ(frequency, kt::card::kFrequencySize);  // a short list in the largest print

    for (const kt::card::Paper& paper : kt::card::papers()) {
        SCOPED_TRACE(paper.name);
        EXPECT_EQ(laidOut(channelList(50, fourAirports), paper).doc.pages.size(), 1u);
    }
    for (const char* name : {"a5", "kneeboard"}) {
        SCOPED_TRACE(name);
        l = laidOut(channelList(50, airportEach), *kt::card::paperNamed(name));
        ASSERT_EQ(l.doc.pages.size(), 2u);
        const std::vector<std::string> texts = textsOf(l.doc);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "page 1 of 2"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "page 2 of 2"), texts.end());
        // The title on both pages.
        EXPECT_EQ(l.doc.pages[1].texts[0].text, "tower.RVX");
    }
}

TEST(CardLayout, AGroupGoingOnInTheNextColumnHasItsHeadingAgain) {
    const Laid l = laidOut(channelList(50, fourAirports), *kt::card::paperNamed("kneeboard"));
    const std::vector<std::string> texts = textsOf(l.doc);
    int continued = 0;
    for (const std::string& t : texts) continued += t.ends_with(" (cont.)");
    EXPECT_EQ(continued, 1);
}

TEST(CardLayout, TheTitleGivenAndTheFileInTheFootOrTheFileAndTheDate) {
    const kt::card::Paper& kneeboard = *kt::card::paperNamed("kneeboard");
    Laid l = laidOut(kPlan, kneeboard, {"KSFO - KSQL \xff", "", "tower.RVX 2024-05-01"});
    std::vector<std::string> texts = textsOf(l.doc);
    EXPECT_EQ(texts[0], "KSFO - KSQL ?");
    EXPECT_EQ(texts.back(), "L lock-out  I Tx inhibit  tower.RVX 2024-05-01");
    EXPECT_EQ(l.doc.title, "KSFO - KSQL \xff");

    l = laidOut(kPlan, kneeboard);
    texts = textsOf(l.doc);
    EXPECT_EQ(texts[0], "tower.RVX");
    EXPECT_EQ(texts[1], "2024-05-01");
    EXPECT_EQ(texts.back(), "L lock-out  I Tx inhibit");

    // A title too long for the line is cut short of the date.
    l = laidOut(kPlan, kneeboard, {std::string(200, 'W'), "2024-05-01", ""});
    const rvx::PageText& title = l.doc.pages[0].texts[0];
    const rvx::PageText& date = l.doc.pages[0].texts[1];
    EXPECT_TRUE(title.text.ends_with("..."));
    EXPECT_LT(title.x + rvx::monospaceWidth(title.text, title.size), date.x);
}

TEST(PdfWriter, OnePdfPageForEachPageOfTheDocument) {
    rvx::Document doc;
    doc.width = 360;
    doc.height = 576;
    doc.title = "card";
    doc.pages.resize(2);
    doc.pages[0].texts.push_back({36, 72, 15, true, "121.500"});
    doc.pages[0].lines.push_back({36, 80, 300, 80, 1});
    doc.pages[1].texts.push_back({36, 72, 12, false, "not UTF-8 \xc3"});
    rvx::PdfWriter pdf;
    std::string bytes, reason;
    ASSERT_TRUE(pdf.write(doc, bytes, reason)) << reason;
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // "/Type /Page" opens each page's dictionary, "/Type /Pages" their list.
    std::size_t pages = 0;
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos;
         at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2u);
    EXPECT_NE(bytes.find("/MediaBox [ 0 0 360 576 ]"), std::string::npos);
}

TEST(DocumentText, PrintableAndFit) {
    EXPECT_EQ(rvx::printableText("a\tb\nc\xc3\xa9\xff"), "a b c\xc3\xa9?");
    EXPECT_EQ(rvx::printableText("\xed\xa0\x80"), "???");  // a surrogate is not UTF-8
    EXPECT_EQ(rvx::characterCount("\xc3\xa9t\xc3\xa9"), 3u);
    EXPECT_EQ(rvx::fitText("KSFO-KOAK", 20), "KSFO-KOAK");
    EXPECT_EQ(rvx::fitText("KSFO-KOAK", 6), "KSF...");
    EXPECT_EQ(rvx::fitText("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4), "\xc3\xa9...");
    EXPECT_EQ(rvx::fitText("abcdef", 2), "..");
}

}  // namespace
