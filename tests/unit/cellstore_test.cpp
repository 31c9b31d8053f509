// The cell store: for each rule a text, the bytes that change (none when it
// is refused) and the reason given; every byte not named stays as it was.
#include "CellStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CellImages.h"
#include "CellNames.h"
#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "Models.h"
#include "TestBytes.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace {

using rvx::Bytes;
using test::b;
using test::Writes;

// Table codes, passed as the second argument of storeCellText. In kCases, field codes 90 to 92
// belong to kMemory and 100 and 110 to kCommon, while code 1 works in both kMemory and kWx.
constexpr int kMemory = 61, kWx = 62, kCommon = 63;

// An aggregate filled by position, so the order of its fields is part of every row below: a case
// that needs bytes in before must also spell out vr40 and expert, which is why some rows carry
// "false, false".
struct Case {
    // Passed on as it stands, with its outer blanks. They count towards the length: " 118.025 "
    // has 9 characters and is refused in a cell of 7, while " ON       " is taken in a wider one.
    const char* text;
    // Rows count from 0, so INHIBIT on row 0 is refused as channel 1. Memory channels lie 16 bytes
    // apart from 0xE010: row 1 starts at 0xE020 with its frequency at 0xE022, and row 3 starts at
    // 0xE040 with its duplex frequency at 0xE045 and its comment at 0xE048.
    int table, code, row;
    // Addresses are absolute. Frequencies are packed two digits to a byte, so 118.025 is 11 80 25.
    // An accepted text has to name at least one byte, even one that keeps its value, because an
    // empty list is read as a refusal.
    Writes after;        // the bytes that change; empty: refused
    const char* reason;  // the reason of a refusal, or the note of a store ("" none)
    // vr40 picks the model, which decides whether DUP FREQ. exists. expert opens the COMMON cells
    // that are otherwise closed: MEMO ONLY on row 5 is refused without it and writes 0x04 to
    // 0xE360 with it.
    bool vr40 = false, expert = false;
    // Bytes laid over the fixture first, for rules that depend on what is already stored. With
    // 0x08 at 0xE041 the typed KPAO reads back as KPA-O: the dash flag is not among the changed
    // bytes, so it stays set.
    Writes before = {};
};

// clang-format off
const Case kCases[] = {
    // FREQUENCY
    {"118.5", kMemory, 90, 1, {{0xE022, b({0x11, 0x85, 0x00})}}, ""},
    {" 118.025 ", kMemory, 90, 1, {}, "longer than the cell's 7 characters"},
    {"118.025", kMemory, 90, 1, {{0xE022, b({0x11, 0x80, 0x25})}}, ""},
    {"121.51", kMemory, 90, 1, {}, "not on the 25 kHz steps (121.500 or 121.525?)"},
    {"135.26", kMemory, 90, 1, {}, "not on the 25 kHz steps (135.250 or 135.275?)"},
    {"135.98", kMemory, 90, 1, {}, "not on the 25 kHz steps (135.975?)"},  // 136.000 is above the edge
    {"118.270", kMemory, 90, 1, {}, "not on the 25 kHz steps (118.250 or 118.275?)"},
    // Two decimals ending in 2 or 7: the 25 kHz channel they name.
    {"135.27", kMemory, 90, 1, {{0xE022, b({0x13, 0x52, 0x75})}}, "read as 135.275"},
    {"118.02", kMemory, 90, 1, {{0xE022, b({0x11, 0x80, 0x25})}}, "read as 118.025"},
    {"118,07", kMemory, 90, 1, {{0xE022, b({0x11, 0x80, 0x75})}}, "read as 118.075"},
    {"135.97", kMemory, 90, 1, {{0xE022, b({0x13, 0x59, 0x75})}}, "read as 135.975"},
    {"136.02", kMemory, 90, 1, {}, "above the receive band edge 135.975"},
    // A decimal comma is a point.
    {"118,5", kMemory, 90, 1, {{0xE022, b({0x11, 0x85, 0x00})}}, ""},
    {"1,2.3", kMemory, 90, 1, {}, "not a frequency in MHz"},
    // A blank inside is no frequency, whatever its length.
    {"119 .00", kMemory, 90, 1, {}, "not a frequency in MHz"},
    {"119 .000", kMemory, 90, 1, {}, "not a frequency in MHz"},
    {"118.0000", kMemory, 90, 1, {}, "longer than the cell's 7 characters"},
    {"107.975", kMemory, 90, 1, {}, "below the receive band edge 108.000"},
    {"137.000", kMemory, 90, 1, {}, "above the receive band edge 135.975"},
    {"12a", kMemory, 90, 1, {}, "not a frequency in MHz"},
    {"100", kMemory, 90, 1, {}, "not a frequency in MHz"},
    {"1.2.3", kMemory, 90, 1, {}, "not a frequency in MHz"},
    {"inhibit", kMemory, 90, 4, {{0xE050, b({0x40, 0x00, 0x11, 0x80, 0x00})}}, ""},
    {"INHIBIT", kMemory, 90, 0, {}, "channel 1 cannot be unused"},
    {"RX_FRQ.", kMemory, 90, 2, {{0xE032, b({0x11, 0x80, 0x00})}}, ""},
    {"WX 7", kMemory, 90, 2, {{0xE031, b({0x10, 0x07})}}, ""},
    {"wx10", kMemory, 90, 2, {{0xE031, b({0x10, 0x10})}}, ""},
    {"WX    1", kMemory, 90, 2, {{0xE031, b({0x10, 0x01})}}, ""},
    {"WX 11", kMemory, 90, 2, {}, "WX channels are WX 1 to WX 10"},
    {"WX 0", kMemory, 90, 2, {}, "WX channels are WX 1 to WX 10"},
    {"WX", kMemory, 90, 2, {}, "WX channels are WX 1 to WX 10"},
    // COMMENT
    {"twr-one", kMemory, 91, 3, {{0xE041, b({0x08})}, {0xE048, b({'T', 'W', 'R', 'O', 'N', 'E'})}}, ""},
    {"ABC DEF", kMemory, 91, 3, {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}, ""},
    {"ABC_DEF", kMemory, 91, 3, {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}, ""},
    // Stored in the 3 + 3 shape, and said so when it reads otherwise.
    {"ATIS", kMemory, 91, 3, {{0xE048, b({'A', 'T', 'I', 'S', ' ', ' '})}}, "stored as ATI S"},
    {"guard", kMemory, 91, 3, {{0xE048, b({'G', 'U', 'A', 'R', 'D', ' '})}}, "stored as GUA RD"},
    {"ABCDEFG", kMemory, 91, 3, {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}, "stored as ABC DEF"},
    {"KPAO", kMemory, 91, 3, {{0xE048, b({'K', 'P', 'A', 'O', ' ', ' '})}}, "stored as KPA-O", false, false,
     {{0xE041, b({0x08})}, {0xE048, b({'P', 'A', 'O', 'T', 'W', 'R'})}}},
    {"   -ABC", kMemory, 91, 3, {{0xE041, b({0x08})}, {0xE048, b({' ', ' ', ' ', 'A', 'B', 'C'})}}, ""},
    {"ABC", kMemory, 91, 3, {{0xE048, b({'A', 'B', 'C', ' ', ' ', ' '})}}, ""},
    {"GND", kMemory, 91, 3, {{0xE048, b({'G', 'N', 'D', ' ', ' ', ' '})}}, ""},
    {"[BLANK]", kMemory, 91, 3, {{0xE048, Bytes(6, '\0')}}, "", false, false, {{0xE048, b({'A', 'B', 'C', 'D', 'E', 'F'})}}},
    {"AB-CDEF", kMemory, 91, 3, {}, "a comment holds 3 + 3 characters: ABC-DEF or ABC DEF"},
    {"ABC/DEF", kMemory, 91, 3, {}, "a comment takes only A to Z, 0 to 9, blank and -"},
    {"TOWER ONE", kMemory, 91, 3, {}, "longer than the cell's 7 characters"},
    // DUP FREQ.
    {"125.000", kMemory, 92, 3, {{0xE041, b({0x01})}, {0xE045, b({0x12, 0x50, 0x00})}}, "", true},
    {"SIMPLEX", kMemory, 92, 3, {{0xE041, b({0x00})}}, "", true, false, {{0xE041, b({0x01})}}},
    {"DUPLEX", kMemory, 92, 3, {{0xE041, b({0x01})}}, "", true},
    {"140.000", kMemory, 92, 3, {}, "above the transmit band edge 135.975", true},
    {"125,02", kMemory, 92, 3, {{0xE041, b({0x01})}, {0xE045, b({0x12, 0x50, 0x25})}}, "read as 125.025", true},
    {"125 .000", kMemory, 92, 3, {}, "not a frequency in MHz", true},
    {"125.000", kMemory, 92, 3, {}, "the VR-30 has no DUP FREQ. column"},
    {"125.000", kMemory, 92, 3, {}, "this cell does not apply to this row or model", true, false, {{0xE041, b({0x10, 0x05})}}},
    // Two-state cells
    {"L", kMemory, 1, 9, {{0xE0A0, b({0x80})}}, ""},
    {"l", kWx, 1, 9, {{0xE35A, b({0x80})}}, ""},
    {"", kMemory, 1, 9, {{0xE0A0, b({0x00})}}, "", false, false, {{0xE0A0, b({0x80})}}},
    {"X", kMemory, 1, 9, {}, "not blank or L"},
    {"I", kMemory, 2, 9, {{0xE0A0, b({0x20})}}, ""},
    {"<", kMemory, 0, 9, {{0xE0A0, b({0x10})}}, "", false, false, {{0xE0A8, b({'A'})}}},
    {"OFF", kCommon, 100, 3, {{0xE334, b({0x10})}}, ""},
    {" ON       ", kCommon, 100, 2, {{0xE333, b({0x10})}}, ""},
    {"maybe", kCommon, 100, 2, {}, "not OFF or ON"},
    {"MEMO ONLY", kCommon, 100, 5, {}, "only ANL, BEEP and KEY LOCK can be changed without /EXPERT"},
    {"MEMO ONLY", kCommon, 100, 5, {{0xE360, b({0x04})}}, "", false, true},
    {"DISABLE", kCommon, 100, 8, {{0xE360, b({0x01})}}, "", true, true},
    // Edge cells
    {"[118.000]", kCommon, 100, 0, {{0xE360, b({0x20})}}, "", false, true},
    {"110", kCommon, 100, 0, {{0xE340, b({0x11, 0x00, 0x00})}, {0xE360, b({0x40})}}, "", false, true, {{0xE340, b({0x10, 0x80, 0x00})}}},
    {"122", kCommon, 100, 1, {{0xE348, b({0x12, 0x20, 0x00})}, {0xE360, b({0xC0})}}, "", false, true},
    {"200", kCommon, 110, 0, {}, "a user-defined edge lies from 103.000 to 199.975", false, true},
    {"118.01", kCommon, 110, 0, {}, "not on the 25 kHz steps (118.000 or 118.025?)", false, true},
    {"110.02", kCommon, 100, 0, {{0xE340, b({0x11, 0x00, 0x25})}, {0xE360, b({0x40})}}, "read as 110.025", false, true, {{0xE340, b({0x10, 0x80, 0x00})}}},
    {"118", kCommon, 100, 0, {}, "only ANL, BEEP and KEY LOCK can be changed without /EXPERT"},
};
// clang-format on

TEST(StoreCellText, EachRule) {
    // Each case gets an image and a radio of its own, so no case sees what an earlier one stored
    // and the rows can be reordered freely.
    for (const Case& c : kCases) {
        rvx::MemoryImage image;
        // The bytes of before go in ahead of validation, so a case starts from an image that has
        // been checked as a whole.
        test::cellTestImage(image, c.before);
        radio::RadioState radio(test::model(c.vr40 ? "V40" : "V30"), image);
        radio.expert = c.expert;
        // A fixture that does not validate ends the whole test here, since its later results would
        // mean nothing. The checks after the store are EXPECTs, so one wrong rule does not hide
        // the others.
        ASSERT_EQ(radio::validateImage(radio), 0) << c.text;
        // Taken after validation and before the store, so the comparison below shows the effect of
        // storeCellText alone.
        const std::vector<std::uint8_t> expected = test::bytesAfter(image, c.after);

        const radio::StoreResult r = radio::storeCellText(radio, c.table, c.code, c.row, c.text);
        // Names the case in a failure by its text and its table/code/row, for example 'OFF' on
        // 63/100/3.
        const std::string what = std::string("'") + c.text + "' on " + std::to_string(c.table) +
                                 "/" + std::to_string(c.code) + "/" + std::to_string(c.row);
        // The whole image is compared, so a stray write anywhere fails, and so does a refusal that
        // has already changed something.
        EXPECT_EQ(image.bytes(), expected) << what;
        EXPECT_EQ(r.stored, !c.after.empty()) << what;
        // One column serves both outcomes. For a stored text, "" also demands that there is no
        // note, so a value silently read as another one fails here.
        EXPECT_EQ(r.stored ? r.note : r.reason, c.reason) << what;
    }
}

TEST(StoreCellText, UnusableReceiveEdgesCloseTheFrequencyCells) {
    rvx::MemoryImage image;
    test::cellTestImage(image);
    radio::RadioState radio(test::model("V30"), image);
    // This is the flag that storing 110 in the first COMMON edge cell sets, together with the
    // three digits bytes at 0xE340. Here the bytes are written directly, which bypasses the checks
    // of storeCellText.
    image.setByte(0xE360, 0x40);
    // Packed like any other frequency, these bytes read as 999.999.
    image.write(0xE340, b({0x99, 0x99, 0x99}));
    // Has to follow both writes, so that the edges are worked out from them and not from the
    // values of the fixture.
    radio::deriveBandEdges(radio);
    const auto before = image.bytes();
    // 120.000 is well formed and on the 25 kHz steps, which leaves the edges as the ground for
    // refusing it.
    const auto r = radio::storeCellText(radio, kMemory, 90, 3, "120.000");
    EXPECT_FALSE(r.stored);
    EXPECT_EQ(r.reason, "the receive band edges are unusable: fix them in COMMON first");
    EXPECT_EQ(image.bytes(), before);
}

// Every cell of a model, on the shipped images and the variant fixture with
// /EXPERT: the text the table shows, stored back as the user would type it
// or pick it, is taken and leaves the image as it was, byte for byte; and
// the model's cells are its columns, WX channels and COMMON values.
class CellRoundTrip : public ::testing::TestWithParam<const radio::Model*> {};

TEST_P(CellRoundTrip, EveryCellStoresWhatItShows) {
    const radio::Model& model = *GetParam();
    // Every file is loaded under every model, with that model's codes, so the cells are tried on
    // settings that differ from the small fixture of the tests above.
    for (const std::string& file : {std::string(SOURCE_DATA_DIR) + "/Air_usa.INI",
                                    std::string(SOURCE_DATA_DIR) + "/Air_othr.INI",
                                    std::string(TEST_DATA_DIR) + "/radio_variant.RVX"}) {
        SCOPED_TRACE(file);
        rvx::MemoryImage image;
        // The image has to span the model's tables before loadCloneFile can fill it.
        image.create(model.imageTables.first, model.imageTables.last);
        rvx::PosixFileSystem files;
        rvx::ErrorState errors;
        rvx::CloneFileContext ctx{files, image, model.imageTables, errors, nullptr};
        ASSERT_EQ(rvx::loadCloneFile(ctx, file, model.modelCode, model.modelSubCode), 0);
        radio::RadioState radio(model, image);
        // Without this the COMMON cells other than ANL, BEEP and KEY LOCK would be refused, and
        // the loop could not store them back.
        radio.expert = true;
        ASSERT_EQ(radio::validateImage(radio), 0);
        const std::vector<radio::NamedCell> cells = radio::namedCells(model);
        for (const radio::NamedCell& c : cells) {
            SCOPED_TRACE(c.name);
            // A fresh copy goes into each formatCell call, so a width altered by the first call
            // cannot influence the second.
            int width = c.width;
            const std::string shown =
                radio::formatCell(radio, c.tableCode, c.fieldCode, c.row, width);
            // Dashes: no value to store (a disabled cell, the DISP SEL. of a
            // channel without a comment).
            if (shown.find_first_not_of('-') == std::string::npos) continue;
            // Taken anew for each cell, because all cells of a file share one image. A cell that
            // changes a byte is then reported itself and does not make the cells after it fail.
            const std::vector<std::uint8_t> before = image.bytes();
            const radio::StoreResult r =
                radio::storeCellText(radio, c.tableCode, c.fieldCode, c.row, shown);
            EXPECT_TRUE(r.stored) << "'" << shown << "': " << r.reason;
            EXPECT_EQ(image.bytes(), before) << "'" << shown << "'";
            width = c.width;
            // Equal bytes are not enough: the text is formatted again to show that the radio's
            // state still reads them the same way.
            EXPECT_EQ(radio::formatCell(radio, c.tableCode, c.fieldCode, c.row, width), shown);
        }
        // The model's cells are its columns on every channel, its WX
        // channels and its COMMON values.
        std::size_t commonValues = 0;
        // A row with two values gives two cells in namedCells, so it counts twice.
        for (const radio::CommonRow& row : model.commonRows)
            commonValues += row.twoValues() ? 2 : 1;
        // The loop above visits just the cells that namedCells returns and would not notice a
        // missing one. This count does.
        EXPECT_EQ(cells.size(), model.memoryColumns.size() * model.map.channelCount +
                                    model.map.wxChannelCount + commonValues);
    }
}

// The lambda runs at once and hands over pointers to the elements of radio::models(), so those
// have to outlive the tests. A model added there is tested without a change here.
INSTANTIATE_TEST_SUITE_P(EveryModel, CellRoundTrip, ::testing::ValuesIn([] {
                             std::vector<const radio::Model*> all;
                             for (const radio::Model& m : radio::models()) all.push_back(&m);
                             return all;
                         }()),
                         [](const ::testing::TestParamInfo<const radio::Model*>& info) {
                             // The id becomes the end of the test's name. GoogleTest wants these
                             // names unique and made of letters, digits and underscores.
                             return std::string(info.param->id);
                         });

}  // namespace
