// The cell round trip of every model (the test models' too) on the shipped
// images and the variant fixture, loaded as the program loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellNames.h"
#include "CellStore.h"
#include "Cells.h"
#include "Channel.h"
#include "Model.h"
#include "Models.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace {

// Every cell of a model, on the shipped images and the variant fixture with
// /EXPERT: the text the table shows, stored back as the user would type it
// or pick it, is taken and leaves the image as it was, byte for byte; and
// the model's cells are its columns, WX channels and COMMON values.
class CellRoundTrip : public ::testing::TestWithParam<const radio::Model*> {};

TEST_P(CellRoundTrip, EveryCellStoresWhatItShows) {
    const radio::Model& model = *GetParam();
    for (const std::string& file : {std::string(SOURCE_DATA_DIR) + "/Air_usa.INI",
                                    std::string(SOURCE_DATA_DIR) + "/Air_othr.INI",
                                    std::string(TEST_DATA_DIR) + "/radio_variant.RVX"}) {
        SCOPED_TRACE(file);
        rvx::MemoryImage image;
        image.create(model.imageTables.first, model.imageTables.last);
        rvx::PosixFileSystem files;
        rvx::ErrorState errors;
        rvx::CloneFileContext ctx{files, image, model.imageTables, errors, nullptr};
        ASSERT_EQ(rvx::loadCloneFile(ctx, file, model.modelCode, model.modelSubCode), 0);
        radio::RadioState radio(model, image);
        radio.expert = true;
        ASSERT_EQ(radio::validateImage(radio), 0);
        const std::vector<radio::NamedCell> cells = radio::namedCells(model);
        for (const radio::NamedCell& c : cells) {
            SCOPED_TRACE(c.name);
            int width = c.width;
            const std::string shown =
                radio::formatCell(radio, c.tableCode, c.fieldCode, c.row, width);
            // Dashes: no value to store (a disabled cell, the DISP SEL. of a
            // channel without a comment).
            if (shown.find_first_not_of('-') == std::string::npos) continue;
            const std::vector<std::uint8_t> before = image.bytes();
            const radio::StoreResult r =
                radio::storeCellText(radio, c.tableCode, c.fieldCode, c.row, shown);
            EXPECT_TRUE(r.stored) << "'" << shown << "': " << r.reason;
            EXPECT_EQ(image.bytes(), before) << "'" << shown << "'";
            width = c.width;
            EXPECT_EQ(radio::formatCell(radio, c.tableCode, c.fieldCode, c.row, width), shown);
        }
        // The model's cells are its columns on every channel, its WX
        // channels and its COMMON values.
        std::size_t commonValues = 0;
        for (const radio::CommonRow& row : model.commonRows)
            commonValues += row.twoValues() ? 2 : 1;
        EXPECT_EQ(cells.size(), model.memoryColumns.size() * model.map.channelCount +
                                    model.map.wxChannelCount + commonValues);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, CellRoundTrip, ::testing::ValuesIn(test::everyModel()),
                         [](const ::testing::TestParamInfo<const radio::Model*>& info) {
                             return std::string(info.param->id);
                         });

}  // namespace
