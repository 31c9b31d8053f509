#include "cli/CardCommand.h"

#include "card/CardMaker.h"
#include "cli/FileCommands.h"
#include "document/PdfWriter.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

// Names under which the card goes to standard output.
bool isStandardOutput(const std::string& name) {
    return name == "-" || name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

// Where the card goes: the name given (".pdf" after one without an
// extension), or beside the clone file.
std::string outputOf(const Invocation& inv) {
    if (inv.output.empty()) return card::cardPathFor(inv.files.at(0));
    if (isStandardOutput(inv.output)) return inv.output;
    return card::withPdfExtension(inv.output);
}

// The airport data the names come from: the list given, with the kept
// names; else the kept data.
card::AirportSources sourcesOf(CliContext& ctx, const Invocation& inv) {
    card::AirportSources kept = card::keptSources(ctx.files, ctx.airportDirectory);
    if (!inv.list.empty()) kept.frequencies = inv.list;
    return kept;
}

int writeOut(CliContext& ctx, const std::string& path, const std::string& bytes) {
    if (isStandardOutput(path)) {
        std::fwrite(bytes.data(), 1, bytes.size(), ctx.out);
        return 0;  // a failure of standard output is said once the mode ends
    }
    const int e = rvx::writeWholeFile(ctx.files, path, bytes);
    if (e != 0) say(ctx, rvx::fileProblem(ctx.files, path, e));
    return e == 0 ? 0 : 1;
}

void sayProblems(CliContext& ctx, const card::MadeCard& made, const std::string& kind) {
    for (const std::string& p : made.problems) say(ctx, kind + p);
}

}  // namespace

int writeCard(CliContext& ctx, const Invocation& inv, rvx::DocumentWriter& writer,
              const std::string& date) {
    const std::string& from = inv.files.at(0);
    const std::string output = outputOf(inv);
    if (isStandardOutput(output) && ctx.outIsTerminal) {
        std::fprintf(ctx.err,
                     "kt4820: --output %s: standard output is a terminal; send the PDF to a file "
                     "or a pipe (> card.pdf, | lp)\n",
                     inv.output.c_str());
        return 1;
    }
    if (!inv.list.empty() && !ctx.files.exists(inv.list)) {
        std::fprintf(ctx.err, "kt4820: %s: File not found\n", inv.list.c_str());
        return 1;
    }
    rvx::MemoryImage image;
    if (!loadImage(ctx, *inv.model, from, image)) return 1;
    validateLoaded(image, *inv.model);
    const card::Paper* paper = card::paperNamed(inv.paper);
    if (!paper) paper = &card::papers().front();
    const card::CardRequest request{
        image,  *inv.model,         rvx::splitPath(from).name, date, inv.title.value_or(""),
        *paper, sourcesOf(ctx, inv)};
    const card::MadeCard made = card::makeCard(ctx.files, request, writer);
    // A list named that cannot be read is the command's failure; the kept
    // data's problems are warnings.
    if (!inv.list.empty() && made.namesWanted) {
        sayProblems(ctx, made, "");
        return 1;
    }
    sayProblems(ctx, made, "warning: ");
    if (made.namesWanted)
        say(ctx, "note: no airport data: names need kt4820 --airports update or --list FILE.csv");
    if (!made.ok) {
        say(ctx, output + ": " + made.reason);
        return 1;
    }
    if (writeOut(ctx, output, made.pdf) != 0) return 1;
    const bool toStandardOutput = isStandardOutput(output);
    std::fprintf(toStandardOutput ? ctx.err : ctx.out, "%s\n",
                 rvx::shownText(
                     card::cardSummary(toStandardOutput ? "standard output" : output, made, *paper))
                     .c_str());
    return 0;
}

int runCard(CliContext& ctx, const Invocation& inv) {
    rvx::PdfWriter pdf;
    return writeCard(ctx, inv, pdf, card::todayDate());
}

}  // namespace kt::cli
