// Any bytes as a clone file: the loader must end with 0 or 78, never read past
// a line's limit, and keep the image 880 bytes long.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "MemoryFiles.h"
#include "Model.h"
#include "clonefile/CloneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rvx::ImageTables tables = radio::defaultModel().imageTables;
    test::MemoryFileSystem files;
    files.files["f.RVX"] = std::string(reinterpret_cast<const char*>(data), size);
    rvx::MemoryImage image;
    image.create(tables.first, tables.last);
    rvx::ErrorState errors;
    rvx::CloneFileContext ctx{files, image, tables, errors, nullptr};
    const int result = rvx::loadCloneFile(ctx, "f.RVX", radio::defaultModel().modelCode,
                                          radio::defaultModel().modelSubCode);
    if (result != 0 && result != 78) std::abort();
    if (image.size() != 880) std::abort();
    // Whatever loaded saves and loads back to the same image.
    if (rvx::saveCloneFile(ctx, "g.RVX", radio::defaultModel().modelCode,
                           radio::defaultModel().modelSubCode) != 0)
        std::abort();
    const auto saved = image.bytes();
    image.create(tables.first, tables.last);
    if (rvx::loadCloneFile(ctx, "g.RVX", radio::defaultModel().modelCode,
                           radio::defaultModel().modelSubCode) != 0 ||
        image.bytes() != saved)
        std::abort();
    return 0;
}
