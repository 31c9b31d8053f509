// Any bytes as a channel list: the CSV reader gives records whose lines rise
// and lie within the text and whose fields hold no line end, and an import
// either succeeds or leaves the image byte for byte as it was, each of its
// messages one short line of plain text; what it leaves exports and imports
// back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Channel.h"
#include "ChannelList.h"
#include "Model.h"
#include "Models.h"
#include "clonefile/CloneFile.h"
#include "csv/Csv.h"
#include "image/MemoryImage.h"
#include "os/Files.h"

namespace {

// The shipped default image, which validates: the list starts from it.
const rvx::MemoryImage& defaultImage(const rvx::ImageTables& tables) {
    static const rvx::MemoryImage image = [&] {
        rvx::MemoryImage m;
        m.create(tables.first, tables.last);
        rvx::PosixFileSystem files;
        rvx::ErrorState errors;
        rvx::CloneFileContext ctx{files, m, tables, errors, nullptr};
        if (rvx::loadCloneFile(ctx, SOURCE_DATA_DIR "/Air_usa.INI", radio::defaultModel().modelCode,
                               radio::defaultModel().modelSubCode) != 0)
            std::abort();
        return m;
    }();
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const rvx::ImageTables tables = radio::defaultModel().imageTables;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const rvx::CsvText csv = rvx::readCsv(text);
    int last = 0;
    for (const rvx::CsvRecord& r : csv.records) {
        if (r.line < last || r.line < 1 || static_cast<std::size_t>(r.line) > size + 1)
            std::abort();
        last = r.line;
        for (const std::string& f : r.fields)
            if (f.find_first_of("\r\n") != std::string::npos) std::abort();
    }
    if (!csv.refusal.empty() && !csv.records.empty()) std::abort();

    rvx::MemoryImage image = defaultImage(tables);
    radio::RadioState radio(test::model(size % 2 == 1 ? "V40" : "V30"), image);
    if (radio::validateImage(radio) != 0) std::abort();
    const auto before = image.bytes();
    const radio::ChannelListReport report = radio::importChannelList(radio, text, {});
    if (!report.ok() && image.bytes() != before) std::abort();
    for (const auto* messages : {&report.errors, &report.warnings})
        for (const std::string& m : *messages) {
            if (m.size() > 400) std::abort();
            for (char c : m)
                if (static_cast<unsigned char>(c) < 0x20) std::abort();
        }
    if (image.size() != 880) std::abort();

    const std::string exported = radio::exportChannelList(radio);
    const auto now = image.bytes();
    if (!radio::importChannelList(radio, exported).ok() || image.bytes() != now) std::abort();
    return 0;
}
