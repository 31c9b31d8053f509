// The shipped default image (Air_usa.INI: channel 1 at 118.000, the others
// unused, the band edges 118.000 to 136.975) and the radio state over it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CellStore.h"
#include "Channel.h"
#include "Models.h"
#include "RadioState.h"
#include "clonefile/CloneFile.h"
#include "csv/Csv.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace test {

// The whole text of a file of tests/data.
inline std::string fixtureText(const std::string& name) {
    std::string text;
    rvx::PosixFileSystem files;
    bool tooBig = false;
    EXPECT_EQ(rvx::readTextFile(files, TEST_DATA_DIR "/" + name, 1 << 20, text, tooBig), 0) << name;
    return text;
}

struct DefaultRadio {
    explicit DefaultRadio(bool vr40 = false) : DefaultRadio(test::model(vr40 ? "V40" : "V30")) {}
    explicit DefaultRadio(const radio::Model& model) : radio(model, image) {
        const auto& tables = model.imageTables;
        image.create(tables.first, tables.last);
        rvx::PosixFileSystem files;
        rvx::ErrorState errors;
        rvx::CloneFileContext ctx{files, image, tables, errors, nullptr};
        EXPECT_EQ(rvx::loadCloneFile(ctx, SOURCE_DATA_DIR "/Air_usa.INI", model.modelCode,
                                     model.modelSubCode),
                  0);
        EXPECT_EQ(radio::validateImage(radio), 0);
    }
    DefaultRadio(const DefaultRadio&) = delete;
    DefaultRadio& operator=(const DefaultRadio&) = delete;

    // A MEMORY cell stored as typed (fieldCode 90 frequency, 91 comment ...).
    void set(int channel, int fieldCode, const char* text) {
        const auto r = radio::storeCellText(radio, 61, fieldCode, channel - 1, text);
        ASSERT_TRUE(r.stored) << channel << "/" << fieldCode << " " << text << ": " << r.reason;
    }

    rvx::MemoryImage image;
    radio::RadioState radio;
};

}  // namespace test
