/*
 * Loads clone files into memory images and prints what is found in them: a table, a list of
 * problems or a list of differences. Each mode goes through loadImage, which has already told the
 * user why when it answers false, so callers only return a status. Showing and comparing validate
 * the image after the load, while checking passes it on as loaded.
 */
#include "cli/FileCommands.h"

#include "Cells.h"
#include "Channel.h"
#include "FieldChecks.h"
#include "ImageCheck.h"
#include "ImageDiff.h"
#include "LayoutTables.h"
#include "Sheet.h"
#include "clonefile/CloneFile.h"
#include "console/Console.h"
#include "console/Keyboard.h"
#include "errors/ErrorState.h"
#include "printing/PrintSheet.h"
#include "status/Ui.h"

namespace kt::cli {
namespace {

// Printed lines go to a stream.
class StreamSpooler : public rvx::PrintSpooler {
  public:
    explicit StreamSpooler(std::FILE* to) : to_(to) {}
    int begin() override { return 0; }
    int sendLine(std::string_view line) override {
        // Written by length, since a string_view need not end in a null. The stream's error flag
        // stays set, so a failure on one line is also reported by the lines after it and by end().
        std::fwrite(line.data(), 1, line.size(), to_);
        std::fputc('\n', to_);
        return std::ferror(to_) ? rvx::err::kDeviceIo : 0;
    }
    // Not flushed here: the mode's end flushes the stream and says why it failed.
    int end() override { return std::ferror(to_) ? rvx::err::kDeviceIo : 0; }

  private:
    std::FILE* to_;
};

}  // namespace

void validateLoaded(rvx::MemoryImage& image, const radio::Model& model) {
    radio::RadioState radio(model, image);
    radio::validateImage(radio);
}

// The early end is tested first, so a file with both kinds of damage is described by its block
// count alone. A badDigitsLine of 0 means no such line.
std::string damagedFile(const std::string& path, const rvx::CloneFileReport& report) {
    if (!report.complete())
        return path + ": the file ends after " + std::to_string(report.blocksRead) + " of " +
               std::to_string(report.blocksTotal) + " blocks";
    if (report.badDigitsLine != 0)
        return path + ": line " + std::to_string(report.badDigitsLine) +
               " holds characters that are not hexadecimal digits";
    return {};
}

bool loadImage(CliContext& ctx, const radio::Model& model, const std::string& path,
               rvx::MemoryImage& image, std::string* damage, rvx::Address* unreadFrom) {
    const rvx::ImageTables& tables = model.imageTables;
    image.create(tables.first, tables.last);
    rvx::ErrorState errors;
    rvx::CloneFileReport report;
    rvx::CloneFileContext files{ctx.files, image, tables, errors, {}, &report};
    const int e = rvx::loadCloneFile(files, path, model.modelCode, model.modelSubCode);
    if (e == 0) {
        // Blocks count from 1 here: after 10 blocks read, the first unfilled address is the start
        // of block 11. A complete file has no next block to ask for, hence kAllRead.
        if (unreadFrom)
            *unreadFrom =
                report.complete() ? radio::kAllRead : tables.block(report.blocksRead + 1).start;
        const std::string words = damagedFile(path, report);
        if (damage)
            *damage = words;
        else if (!words.empty())
            say(ctx, "warning: " + words);
        return true;
    }
    // On this path damage and unreadFrom keep whatever the caller put in them.
    say(ctx, path + ": " + rvx::ErrorTable().words(e));
    return false;
}

int runShow(CliContext& ctx, const Invocation& inv) {
    rvx::MemoryImage image;
    if (!loadImage(ctx, *inv.model, inv.files[0], image)) return 1;
    validateLoaded(image, *inv.model);
    radio::RadioState radio(*inv.model, image);
    radio::readDuplexFunction(radio);
    radio::deriveBandEdges(radio);

    Table table;
    // Any name other than "wx" or "common", an empty one included, selects the memory table.
    const int tableCode = inv.table == "wx"       ? radio::table::kWx
                          : inv.table == "common" ? radio::table::kCommon
                                                  : radio::table::kMemory;
    const TableDefinition d = tableDefinition(*inv.model, tableCode);
    readLayout(d.layout, false, table.layout, table.fields);
    // Needs the row count that readLayout has just put into the layout, so it must come second.
    table.rowLabels = readRowLabels(d.rowLabels, table.layout.rowCount, false);

    // The sheet is built as the table screen builds it, on a console that is
    // never shown.
    rvx::Console console(80, 25, false);
    rvx::NoKeyboard keyboard;
    rvx::ErrorState errors;
    const rvx::ErrorTable messages;
    rvx::Ui ui(console, keyboard, errors, messages, ctx.clock);
    std::vector<std::string> sheet;
    buildSheet(ui, sheet, table, [&radio, tableCode](int fieldCode, int row, int& width) {
        return radio::formatCell(radio, tableCode, fieldCode, row, width);
    });
    // A failure of standard output is said once the mode ends (Modes.h).
    StreamSpooler out(ctx.out);
    return rvx::printSheet(sheet, &out, errors) == 0 ? 0 : 1;
}

bool loadAndCheck(CliContext& ctx, const radio::Model& model, const std::string& path,
                  rvx::MemoryImage& image, std::vector<std::string>& problems) {
    std::string damage;
    rvx::Address unreadFrom = radio::kAllRead;
    // The image is not validated after this load, so checkImage gets it as the file left it, along
    // with the address where the file's data stopped.
    if (!loadImage(ctx, model, path, image, &damage, &unreadFrom)) return false;
    problems = radio::checkImage(image, model, unreadFrom);
    if (!damage.empty()) problems.insert(problems.begin(), damage);
    return true;
}

int runCheck(CliContext& ctx, const Invocation& inv) {
    rvx::MemoryImage image;
    std::vector<std::string> problems;
    if (!loadAndCheck(ctx, *inv.model, inv.files[0], image, problems)) return 1;
    for (const std::string& p : problems) std::fprintf(ctx.out, "%s\n", p.c_str());
    return problems.empty() ? 0 : 1;
}

int runDiff(CliContext& ctx, const Invocation& inv) {
    rvx::MemoryImage a, b;
    const radio::Model& model = *inv.model;
    // The second file is not tried when the first fails. One that merely ends early loads with a
    // warning and is still compared.
    if (!loadImage(ctx, model, inv.files[0], a) || !loadImage(ctx, model, inv.files[1], b))
        return kDiffTroubleStatus;
    validateLoaded(a, model);
    validateLoaded(b, model);
    const std::vector<std::string> lines = radio::diffImages(a, b, model);
    for (const std::string& l : lines) std::fprintf(ctx.out, "%s\n", l.c_str());
    // Status 1 means the files differ, which is why a failed load above has its own status.
    return lines.empty() ? 0 : 1;
}

}  // namespace kt::cli
