#include "cli/Transfers.h"

#include <algorithm>
#include <ctime>

#include "Channel.h"
#include "ImageCheck.h"
#include "ImageDiff.h"
#include "RadioState.h"
#include "backup/Backups.h"
#include "cli/FileCommands.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "link/CloneTransfer.h"

namespace kt::cli {
namespace {

// An empty image of the model's size.
rvx::MemoryImage emptyImage(const radio::Model& model) {
    rvx::MemoryImage image;
    image.create(model.imageTables.first, model.imageTables.last);
    return image;
}

// "CLONE error: no answer from the radio on /dev/ttyUSB0 in 2 s: ...": the
// words of a transfer that failed, as the full screen shows them.
std::string failureWords(int error, const std::string& cause) {
    const std::string message(rvx::ErrorTable().message(error));
    if (message.empty() || cause.empty()) return message + cause;
    return message + ": " + cause;
}

// One transfer over the line: how it ended, the blocks it moved (of a send:
// the data frames sent), and the words, the device and the trace's refusal
// of the Outcome.
struct Moved {
    rvx::CloneResult result = rvx::CloneResult::Completed;
    int blocks = 0;
    int blockCount = 0;
    Outcome outcome;
};

Moved moveImage(CliContext& ctx, const radio::Model& model, RadioLine& line,
                rvx::link::Direction direction, rvx::MemoryImage& image, const char* phase) {
    const rvx::ImageTables& tables = model.imageTables;
    std::unique_ptr<rvx::SerialPorts> ports = line.open();
    rvx::link::KeySource& keys = line.begin(phase, direction == rvx::link::kSend);
    const std::vector<int> bytesAfter = bytesAfterBlocks(tables);
    rvx::ErrorState errors;
    rvx::LinkContext link{ports.get(), ctx.clock, keys, errors, image, tables, {}, {}};
    Moved m;
    m.blockCount = tables.blockCount();
    m.outcome.device = ports ? ports->deviceName(line.portNumber) : std::string();
    link.quietLineWait = [&line](bool waiting) { line.waiting(waiting); };
    link.progress = [&](int blocks) {
        m.blocks = blocks;
        line.moved(bytesAfter[static_cast<std::size_t>(blocks)]);
    };
    m.result = rvx::runCloneTransfer(link, direction, model.modelCode, model.modelSubCode,
                                     model.baudRate, line.portNumber);
    line.end();
    m.outcome.traceRefusal = link.traceRefusal;
    const std::string words =
        failureWords(errors.number(), errors.detail().empty() ? link.cause : errors.detail());
    Outcome& o = m.outcome;
    if (m.result == rvx::CloneResult::Stopped) {
        o.ending = Ending::Stopped;
    } else if (m.result != rvx::CloneResult::Completed) {
        o.ending = Ending::Failed;
        o.words = words;
    } else if (m.blocks < m.blockCount && direction == rvx::link::kReceive) {
        o.ending = Ending::EndedEarly;
        o.words = "the radio sent its end of data after " + std::to_string(m.blocks) + " of " +
                  std::to_string(m.blockCount) + " blocks";
    }
    return m;
}

// Keeps a copy of an image that went over the line in the backup directory
// ("..._read_VR40.RVX"; with the line's name, "..._read_VR40_ttyUSB0.RVX");
// why it could not, in words, or empty.
std::string backUp(const CliContext& ctx, const rvx::MemoryImage& image, const char* kind,
                   const radio::Model& model, const std::string& lineName) {
    if (ctx.backupDirectory.empty()) return {};
    const std::string text =
        rvx::cloneFileText(image, model.imageTables, model.modelCode, model.modelSubCode);
    std::string name = model.backupName();
    if (!lineName.empty()) name += "_" + lineName;
    const rvx::BackupResult r =
        rvx::writeBackup(ctx.backupDirectory, rvx::backupName(std::time(nullptr), kind, name), text,
                         static_cast<std::size_t>(std::max(ctx.backupKeep, 0)));
    return r.reason;
}

// Whether an image read is one to save: validated as the full screen does
// after a receive, with its problems in problems.
bool imageReadValid(rvx::MemoryImage& image, const radio::Model& model,
                    std::vector<std::string>& problems) {
    problems = radio::checkImage(image, model);
    radio::RadioState radio(model, image);
    return radio::validateImage(radio) == 0 && problems.empty();
}

// What a radio read back after a write holds that was not written, one line
// each as --diff has them; empty when every byte is the same.
std::vector<std::string> verifyDifferences(const rvx::MemoryImage& written,
                                           const rvx::MemoryImage& readBack,
                                           const radio::Model& model) {
    if (readBack.bytes() == written.bytes()) return {};
    std::vector<std::string> lines = radio::diffImages(written, readBack, model);
    if (lines.empty()) lines.push_back("the image read back differs from the one written");
    return lines;
}

}  // namespace

Outcome readRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                  rvx::MemoryImage& image) {
    image = emptyImage(model);
    Outcome o = moveImage(ctx, model, line, rvx::link::kReceive, image, "reading").outcome;
    if (o.ending != Ending::Done) return o;
    o.backupTrouble = backUp(ctx, image, "read", model, line.name);
    if (!imageReadValid(image, model, o.details)) o.ending = Ending::NotValid;
    return o;
}

Outcome writeRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                   const rvx::MemoryImage& image) {
    // The transfer's own copy: the radios of a fleet send one image at once.
    rvx::MemoryImage sent = image;
    const Moved m = moveImage(ctx, model, line, rvx::link::kSend, sent, "writing");
    Outcome o = m.outcome;
    if (o.ending != Ending::Done) {
        o.ending = Ending::Failed;  // a write is never stopped
        o.writtenInPart = m.blocks > 0;
        return o;
    }
    o.backupTrouble = backUp(ctx, sent, "written", model, line.name);
    return o;
}

Outcome verifyRadio(CliContext& ctx, const radio::Model& model, RadioLine& line,
                    const rvx::MemoryImage& written) {
    rvx::MemoryImage readBack = emptyImage(model);
    Outcome o = moveImage(ctx, model, line, rvx::link::kReceive, readBack, "verifying").outcome;
    if (o.ending != Ending::Done) return o;
    o.details = verifyDifferences(written, readBack, model);
    if (o.details.empty()) return o;
    o.ending = Ending::Differs;
    // What the radio holds instead is in no file of the user's.
    o.backupTrouble = backUp(ctx, readBack, "read", model, line.name);
    return o;
}

std::vector<int> bytesAfterBlocks(const rvx::ImageTables& tables) {
    std::vector<int> bytesAfter(1, 0);
    for (const rvx::ImageBlock& b : tables.blocks)
        bytesAfter.push_back(bytesAfter.back() + b.length);
    return bytesAfter;
}

bool refuseExisting(CliContext& ctx, const std::string& out, bool force) {
    if (force || !ctx.files.exists(out)) return false;
    say(ctx, out + " exists: nothing read (--force replaces it)");
    return true;
}

bool refuseBeforeReading(CliContext& ctx, const std::string& out, bool force) {
    if (refuseExisting(ctx, out, force)) return true;
    if (ctx.files.isDirectory(out)) {
        say(ctx, out + " is a directory: nothing read");
        return true;
    }
    const std::string::size_type slash = out.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : out.substr(0, slash + 1);
    if (!ctx.files.isDirectory(dir)) {
        say(ctx, dir + " is not a directory: nothing read");
        return true;
    }
    // The file must be one that can be written (a directory this user may
    // not write in, a read-only disk), or the whole read would be for
    // nothing; the trial leaves nothing behind.
    std::unique_ptr<rvx::OutputFile> trial;
    if (const int e = ctx.files.openWrite(out, trial); e != 0) {
        say(ctx, rvx::fileProblem(ctx.files, out, e) + ": nothing read");
        return true;
    }
    return false;
}

int saveImage(CliContext& ctx, const radio::Model& model, rvx::MemoryImage& image,
              const std::string& out) {
    rvx::ErrorState errors;
    rvx::CloneFileContext files{ctx.files, image, model.imageTables, errors, {}};
    return rvx::saveCloneFile(files, out, model.modelCode, model.modelSubCode);
}

bool loadForWriting(CliContext& ctx, const radio::Model& model, const std::string& in,
                    rvx::MemoryImage& image) {
    // A file that ends early or holds stray characters is no image to put
    // in a radio: --check names it as a problem too.
    std::vector<std::string> problems;
    if (!loadAndCheck(ctx, model, in, image, problems)) return false;
    radio::RadioState radio(model, image);
    if (!problems.empty() || radio::validateImage(radio) != 0) {
        for (const std::string& p : problems) say(ctx, p);
        say(ctx, in + " is not valid: nothing written");
        return false;
    }
    return true;
}

}  // namespace kt::cli
