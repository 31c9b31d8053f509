/*
 * Loads and saves the memory image as text: an identity line of model code and subcode, then one
 * line per block with its start, length and data in hexadecimal. Loading checks the lines against
 * the block list in order and writes each block to the image at once, so a failure leaves the
 * earlier blocks changed. Both operations clear the shared error number first, then let their
 * steps store failures in it and return it.
 */
#include "clonefile/CloneFile.h"

#include <cctype>
#include <cstdio>

#include "image/Bytes.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace rvx {
namespace {

// Pads with zeros but never cuts: 7 in two digits gives "07", while a value above FFh would take
// three and shift the data behind it.
std::string hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

// Whether a data line holds block n (counted from 1) of the list.
bool dataLineMatches(std::string_view line, const ImageTables& tables, int n) {
    // A line beyond the last block fails here. For a block at E000h of length 10h the line must be
    // "E00010" and 32 more characters, 38 in all.
    if (n > tables.blockCount() || line.size() < 6) return false;
    const ImageBlock& block = tables.block(n);
    return hexFieldValue(line.substr(0, 4)) == block.start &&
           hexFieldValue(line.substr(4, 2)) == block.length && line.size() - 6 == 2u * block.length;
}

bool allHexDigits(std::string_view text) {
    // The cast matters: isxdigit() is undefined for negative char values.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::string loadNotice(const std::string& path, const CloneFileReport& report) {
    const std::string name = nameOf(path);
    // Missing blocks are reported ahead of bad digits; a complete load without bad digits gives an
    // empty notice.
    if (!report.complete())
        return name + ": " + std::to_string(report.blocksRead) + " of " +
               std::to_string(report.blocksTotal) + " blocks; the rest kept from before";
    if (report.badDigitsLine != 0)
        return name + ": line " + std::to_string(report.badDigitsLine) +
               " holds characters that are not hexadecimal digits";
    return {};
}

std::string saveOwnerNotice(const std::string& path) {
    return nameOf(path) + " saved; its owner and group are now yours";
}

int openFileByMode(FileSystem& files, ErrorState& errors, const std::string& path,
                   std::string_view mode, OpenFile& file) {
    // Clearing bit 20h turns "i" (69h) into "I" (49h). An empty or other mode opens nothing.
    const char letter = mode.empty() ? ' ' : static_cast<char>(mode[0] & ~0x20);
    if (letter == 'I')
        errors.trap(files.openRead(path, file.input));
    else if (letter == 'O')
        errors.trap(files.openWrite(path, file.output));
    // This is the shared number, so an error left from earlier would look like a failed open;
    // callers clear it first.
    return errors.number();
}

int loadCloneFile(CloneFileContext& ctx, const std::string& path, std::string_view modelCode,
                  std::string_view modelSubCode) {
    ErrorState& errors = ctx.errors;
    errors.clear();
    OpenFile file;
    if (openFileByMode(ctx.files, errors, path, "I", file) != 0) return errors.number();
    if (ctx.showStatus) ctx.showStatus("Loading ...");
    const std::string identity = std::string(modelCode) + std::string(modelSubCode);
    CloneFileReport report;
    report.blocksTotal = ctx.tables.blockCount();
    int lineCounter = 0;
    std::string raw;
    while (errors.number() == 0) {
        const InputFile::Read r = file.input->readLine(raw, kMaxCloneLine);
        // The file may end early without an error, even before the identity line; only the block
        // counts in the report show it.
        if (r == InputFile::Read::End) break;
        if (r != InputFile::Read::Line) {
            // An unreadable or overlong line fails its test like any bad line.
            errors.set(err::kIllegalFormat);
            break;
        }
        const std::string_view line = trimBlanks(raw);
        if (lineCounter == 0) {
            if (line != identity)
                errors.set(err::kIllegalFormat);
            else
                lineCounter = 1;
            // After a mismatch the loop condition sees the error and ends the loop.
            continue;
        }
        if (!dataLineMatches(line, ctx.tables, lineCounter)) {
            errors.set(err::kIllegalFormat);
            break;
        }
        const ImageBlock& block = ctx.tables.block(lineCounter);
        if (report.badDigitsLine == 0 && !allHexDigits(line.substr(6)))
            report.badDigitsLine = lineCounter + 1;
        ctx.image.write(block.start, hexToBytes(line.substr(6)));
        ++lineCounter;
        ++report.blocksRead;
    }
    // Filled in after a format error too, but left untouched when the file could not be opened.
    if (ctx.report) *ctx.report = report;
    return errors.number();
}

std::string cloneFileText(const MemoryImage& image, const ImageTables& tables,
                          std::string_view modelCode, std::string_view modelSubCode) {
    std::string text = std::string(modelCode) + std::string(modelSubCode) + "\r\n";
    for (const ImageBlock& block : tables.blocks) {
        // The block must lie wholly inside the image: read() would return fewer bytes, and
        // loadCloneFile() refuses a line whose data does not match its length.
        text += hex(block.start, 4) + hex(block.length, 2) +
                bytesToHex(image.read(block.start, block.length)) + "\r\n";
    }
    return text;
}

int saveCloneFile(CloneFileContext& ctx, const std::string& path, std::string_view modelCode,
                  std::string_view modelSubCode) {
    ErrorState& errors = ctx.errors;
    errors.clear();
    if (ctx.showStatus) ctx.showStatus("Saving ...");
    OpenFile file;
    if (openFileByMode(ctx.files, errors, path, "O", file) != 0) return errors.number();
    errors.trap(file.output->write(cloneFileText(ctx.image, ctx.tables, modelCode, modelSubCode)));
    // A failed write is never committed, and its error number is the one returned.
    if (errors.number() == 0) errors.trap(file.output->commit());
    if (ctx.report) {
        *ctx.report = CloneFileReport{};
        ctx.report->ownerKept = file.output->ownerKept();
    }
    return errors.number();
}

}  // namespace rvx
