#include "card/PrintCard.h"

#include "Actions.h"
#include "card/CardMaker.h"
#include "document/PdfWriter.h"
#include "os/Paths.h"

namespace kt {
namespace {

std::string currentDirectory(CardActionContext& ctx) {
    std::string cwd;
    if (ctx.directories.currentDirectory(cwd) != 0) cwd.clear();
    return cwd;
}

// Where the card of the image goes, from the root: beside the file the
// image holds, else in the current directory under the current file name.
std::string cardFile(CardActionContext& ctx) {
    std::string from = ctx.run.imageFile;
    if (from.empty())
        from = rvx::absolutePath(currentDirectory(ctx), rvx::nameOf(ctx.run.currentFileName));
    return card::cardPathFor(from);
}

// The card's name as the status line shows it: alone in the current
// directory, else with its directory.
std::string shownName(CardActionContext& ctx, const std::string& path) {
    return rvx::directoryOf(path) == currentDirectory(ctx) ? rvx::nameOf(path) : path;
}

// The PDF to the printer command; false with the error set.
bool sendToPrinter(CardActionContext& ctx, const std::string& pdf, const std::string& name) {
    rvx::PrintSpooler& printer = *ctx.printer;
    const PrintWait wait(&printer, ctx.ui, ctx.console);
    ctx.ui.showStatus("Printing " + name + " ...");
    ctx.console.present();
    ctx.errors.clear();
    ctx.errors.trap(printer.begin());
    if (ctx.errors.number() == 0) {
        ctx.errors.trap(printer.sendBytes(pdf));
        // The job ends in every case, so the command is not left behind.
        const int ended = printer.end();
        ctx.errors.trap(ended);
    }
    if (ctx.errors.number() == 0) return true;
    // The card is there all the same: said with what the printer said.
    const std::string said = printerSaid(printer);
    ctx.errors.setDetail(name + " written, not printed" + (said.empty() ? "" : " (" + said + ")"));
    return false;
}

}  // namespace

void runPrintCard(CardActionContext& ctx) {
    const std::string path = cardFile(ctx), name = shownName(ctx, path);
    const card::CardRequest request{ctx.image,
                                    ctx.model,
                                    rvx::nameOf(ctx.run.currentFileName),
                                    card::todayDate(),
                                    "",
                                    card::papers().front(),
                                    card::keptSources(ctx.files, ctx.airportDirectory)};
    rvx::PdfWriter writer;
    const card::MadeCard made = card::makeCard(ctx.files, request, writer);
    if (!made.ok) {
        ctx.errors.set(rvx::err::kDeviceIo);
        ctx.errors.setDetail(made.reason);
        return;
    }
    if (const int e = rvx::writeWholeFile(ctx.files, path, made.pdf); e != 0) {
        ctx.errors.set(e);
        ctx.errors.setDetail(name);
        return;
    }
    if (ctx.printer && !sendToPrinter(ctx, made.pdf, name)) return;
    std::string said = "Card " + name + ": " + card::cardBrief(made);
    if (ctx.printer) said += ", printed";
    if (made.namesWanted) said += "; names need kt4820 --airports update";
    ctx.ui.notify(said);
    if (!made.problems.empty()) ctx.ui.warn(made.problems.front());
}

}  // namespace kt
