// The images the program ships with, loaded as the program loads them.
#include <gtest/gtest.h>

#include <string>

#include "Channel.h"
#include "Model.h"
#include "Models.h"
#include "RadioState.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace {

// The images the program ships with are legal for both models.
TEST(DefaultImages, ValidateToZero) {
    for (const char* name : {"Air_usa.INI", "Air_othr.INI"}) {
        for (bool vr40 : {false, true}) {
            const auto tables = radio::defaultModel().imageTables;
            rvx::MemoryImage image;
            image.create(tables.first, tables.last);
            rvx::PosixFileSystem files;
            rvx::ErrorState errors;
            rvx::CloneFileContext ctx{files, image, tables, errors, [](std::string_view) {}};
            ASSERT_EQ(
                rvx::loadCloneFile(ctx, std::string(SOURCE_DATA_DIR) + "/" + name, "1541", "0001"),
                0)
                << name;
            radio::RadioState radio(test::model(vr40 ? "V40" : "V30"), image);
            EXPECT_EQ(radio::validateImage(radio), 0) << name << (vr40 ? " VR-40" : " VR-30");
        }
    }
}

}  // namespace
