#include "cli/CloneCommands.h"

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <optional>

#include "Channel.h"
#include "ImageCheck.h"
#include "ImageDiff.h"
#include "RadioState.h"
#include "backup/Backups.h"
#include "cli/FileCommands.h"
#include "cli/Interrupts.h"
#include "cli/Progress.h"
#include "clonefile/CloneFile.h"
#include "errors/ErrorState.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"

namespace kt::cli {
namespace {

// One transfer with progress on standard error; the transfer's answer.
struct Transfer {
    rvx::CloneResult result = rvx::CloneResult::Completed;
    int error = 0;
    std::string cause;  // in the words the full screen shows
    int signal = 0;     // the termination signal that ended it
    int blocks = 0;     // the blocks that went over the line
    int blockCount = 0;
    std::string device;  // the device it used
};

Transfer transfer(CliContext& ctx, const Invocation& inv, rvx::link::Direction direction,
                  rvx::MemoryImage& image, const char* verb) {
    const radio::Model& model = *inv.model;
    const rvx::ImageTables& tables = model.imageTables;
    const PortChoice port = choosePort(inv.port);
    std::unique_ptr<rvx::SerialPorts> ports = ctx.openPorts(port.device);

    const std::vector<int> bytesAfter = bytesAfterBlocks(tables);
    Progress progress(
        inv.quiet ? Progress::kQuiet : (ctx.errIsTerminal ? Progress::kBar : Progress::kLines),
        std::string("kt4820: ") + verb, bytesAfter.back());
    // The time left counts from when the line was quiet.
    std::int64_t start = ctx.clock.nowMs();
    auto write = [&ctx](const std::string& text) {
        if (text.empty()) return;
        std::fputs(text.c_str(), ctx.err);
        std::fflush(ctx.err);
    };

    std::optional<Interrupts> interrupts;
    if (ctx.catchSignals) interrupts.emplace();
    if (interrupts && direction == rvx::link::kSend) {
        interrupts->onInterrupt = [&] {
            write(progress.finish());
            say(ctx,
                "Ctrl+C refused: a write runs to its end (a radio left half written "
                "holds a broken memory)");
        };
    }
    rvx::link::NoKeys none;
    rvx::link::KeySource& keyboard =
        interrupts ? static_cast<rvx::link::KeySource&>(*interrupts) : none;
    rvx::ErrorState errors;
    rvx::LinkContext link{ports.get(), ctx.clock, keyboard, errors, image, tables, {}, {}};
    Transfer t;
    t.blockCount = tables.blockCount();
    t.device = ports ? ports->deviceName(port.number) : std::string();
    link.quietLineWait = [&](bool waiting) {
        if (!waiting)
            start = ctx.clock.nowMs();
        else if (!inv.quiet)
            say(ctx, "waiting for the line to be quiet");
    };
    link.progress = [&](int blocks) {
        t.blocks = blocks;
        write(progress.update(bytesAfter[static_cast<std::size_t>(blocks)],
                              ctx.clock.nowMs() - start));
    };
    t.result = rvx::runCloneTransfer(link, direction, model.modelCode, model.modelSubCode,
                                     model.baudRate, port.number);
    write(progress.finish());
    t.error = errors.number();
    t.cause = errors.detail().empty() ? link.cause : errors.detail();
    if (!link.traceRefusal.empty()) say(ctx, link.traceRefusal);
    if (interrupts) t.signal = interrupts->terminatedBy();
    return t;
}

// The status for a transfer that did not complete, after saying why.
int failed(CliContext& ctx, const Transfer& t, const char* what) {
    if (t.signal != 0) {
        say(ctx, std::string(what) + " ended by a signal");
        return 128 + t.signal;
    }
    std::string text = std::string(what) + " failed";
    if (const std::string words = failureWords(t.error, t.cause); !words.empty())
        text += ": " + words;
    say(ctx, text);
    return 1;
}

// A copy of an image that went over the line, in the backup directory; a
// backup that cannot be written is said, and fails nothing.
void keepBackup(CliContext& ctx, const rvx::MemoryImage& image, const char* kind,
                const radio::Model& model) {
    if (const std::string trouble = backUp(ctx, image, kind, model); !trouble.empty())
        say(ctx, "warning: backup not saved: " + trouble);
}

}  // namespace

std::vector<int> bytesAfterBlocks(const rvx::ImageTables& tables) {
    std::vector<int> bytesAfter(1, 0);
    for (const rvx::ImageBlock& b : tables.blocks)
        bytesAfter.push_back(bytesAfter.back() + b.length);
    return bytesAfter;
}

std::string earlyEndText(int blocks, int blockCount) {
    return "the radio sent its end of data after " + std::to_string(blocks) + " of " +
           std::to_string(blockCount) + " blocks";
}

std::string failureWords(int error, const std::string& cause) {
    const std::string message(rvx::ErrorTable().message(error));
    if (message.empty() || cause.empty()) return message + cause;
    return message + ": " + cause;
}

std::string backUp(const CliContext& ctx, const rvx::MemoryImage& image, const char* kind,
                   const radio::Model& model, const std::string& portName) {
    if (ctx.backupDirectory.empty()) return {};
    const std::string text =
        rvx::cloneFileText(image, model.imageTables, model.modelCode, model.modelSubCode);
    std::string name = model.backupName();
    if (!portName.empty()) name += "_" + portName;
    const rvx::BackupResult r =
        rvx::writeBackup(ctx.backupDirectory, rvx::backupName(std::time(nullptr), kind, name), text,
                         static_cast<std::size_t>(std::max(ctx.backupKeep, 0)));
    return r.reason;
}

PortChoice choosePort(const std::string& option) {
    if (option.empty() || option == "1") return {1, ""};
    if (option == "2") return {2, ""};
    return {1, option};
}

namespace {

// An existing OUT without --force: said, and true.
bool refuseExisting(CliContext& ctx, const Invocation& inv, const std::string& out) {
    if (inv.force || !ctx.files.exists(out)) return false;
    say(ctx, out + " exists: nothing read (--force replaces it)");
    return true;
}

}  // namespace

// What makes a read pointless before it starts (OUT cannot be saved): said,
// and true.
bool refuseBeforeReading(CliContext& ctx, const Invocation& inv, const std::string& out) {
    if (refuseExisting(ctx, inv, out)) return true;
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

bool imageReadValid(rvx::MemoryImage& image, const radio::Model& model,
                    std::vector<std::string>& problems) {
    problems = radio::checkImage(image, model);
    radio::RadioState radio(model, image);
    return radio::validateImage(radio) == 0 && problems.empty();
}

int saveImage(CliContext& ctx, const radio::Model& model, rvx::MemoryImage& image,
              const std::string& out) {
    rvx::ErrorState errors;
    rvx::CloneFileContext files{ctx.files, image, model.imageTables, errors, {}};
    return rvx::saveCloneFile(files, out, model.modelCode, model.modelSubCode);
}

std::vector<std::string> verifyDifferences(const rvx::MemoryImage& written,
                                           const rvx::MemoryImage& readBack,
                                           const radio::Model& model) {
    if (readBack.bytes() == written.bytes()) return {};
    std::vector<std::string> lines = radio::diffImages(written, readBack, model);
    if (lines.empty()) lines.push_back("the image read back differs from the one written");
    return lines;
}

namespace {

// After a write: the radio read back and compared with what was written,
// byte for byte; the status, after saying how it went.
int verifyWrite(CliContext& ctx, const Invocation& inv, const rvx::MemoryImage& written,
                const std::string& device) {
    rvx::MemoryImage readBack = emptyImage(*inv.model);
    const Transfer t = transfer(ctx, inv, rvx::link::kReceive, readBack, "verifying");
    if (t.result == rvx::CloneResult::Stopped) {
        say(ctx, "verify stopped by Ctrl+C: written to " + device + ", not checked");
        return kInterruptedStatus;
    }
    if (t.result != rvx::CloneResult::Completed) return failed(ctx, t, "verify");
    if (t.blocks < t.blockCount) {
        say(ctx, "verify failed: " + earlyEndText(t.blocks, t.blockCount));
        return 1;
    }
    const std::vector<std::string> differences = verifyDifferences(written, readBack, *inv.model);
    if (differences.empty()) {
        if (!inv.quiet) say(ctx, "written to " + t.device + " and verified");
        return 0;
    }
    // What the radio holds instead is in no file of the user's.
    keepBackup(ctx, readBack, "read", *inv.model);
    say(ctx, "verify failed: " + device + " holds what was not written:");
    for (const std::string& d : differences) say(ctx, "  " + d);
    return 1;
}

}  // namespace

int runRead(CliContext& ctx, const Invocation& inv) {
    const std::string& out = inv.files[0];
    if (refuseBeforeReading(ctx, inv, out)) return 1;

    rvx::MemoryImage image = emptyImage(*inv.model);
    const Transfer t = transfer(ctx, inv, rvx::link::kReceive, image, "reading");
    if (t.result == rvx::CloneResult::Stopped) {
        say(ctx, "read stopped by Ctrl+C: nothing saved");
        return kInterruptedStatus;
    }
    if (t.result != rvx::CloneResult::Completed) return failed(ctx, t, "read");
    // The full screen keeps its own image for the blocks a radio that ends
    // early did not send; here there is none to keep.
    if (t.blocks < t.blockCount) {
        say(ctx, "read failed: " + earlyEndText(t.blocks, t.blockCount) + ": nothing saved");
        return 1;
    }
    keepBackup(ctx, image, "read", *inv.model);

    std::vector<std::string> problems;
    if (!imageReadValid(image, *inv.model, problems)) {
        for (const std::string& p : problems) say(ctx, p);
        say(ctx, "the image read is not valid: nothing saved");
        return 1;
    }
    if (refuseExisting(ctx, inv, out)) return 1;  // made while the radio was read
    if (const int e = saveImage(ctx, *inv.model, image, out); e != 0) {
        say(ctx, rvx::fileProblem(ctx.files, out, e) + ": the image read is not saved");
        return 1;
    }
    if (!inv.quiet) say(ctx, "saved " + out);
    return 0;
}

bool loadForWriting(CliContext& ctx, const Invocation& inv, rvx::MemoryImage& image) {
    const std::string& in = inv.files[0];
    // A file that ends early or holds stray characters is no image to put
    // in a radio: --check names it as a problem too.
    std::vector<std::string> problems;
    if (!loadAndCheck(ctx, *inv.model, in, image, problems)) return false;
    radio::RadioState radio(*inv.model, image);
    if (!problems.empty() || radio::validateImage(radio) != 0) {
        for (const std::string& p : problems) say(ctx, p);
        say(ctx, in + " is not valid: nothing written");
        return false;
    }
    return true;
}

int runWrite(CliContext& ctx, const Invocation& inv) {
    rvx::MemoryImage image;
    if (!loadForWriting(ctx, inv, image)) return 1;
    const Transfer t = transfer(ctx, inv, rvx::link::kSend, image, "writing");
    if (t.result != rvx::CloneResult::Completed) return failed(ctx, t, "write");
    keepBackup(ctx, image, "written", *inv.model);
    if (inv.verify) return verifyWrite(ctx, inv, image, t.device);
    if (!inv.quiet) say(ctx, "written to " + t.device);
    return 0;
}

}  // namespace kt::cli
