#include "cli/CardCommand.h"

#include <ctime>

#include "card/CardContent.h"
#include "card/CardLayout.h"
#include "cli/FileCommands.h"
#include "document/PdfWriter.h"
#include "errors/ErrorState.h"
#include "os/Paths.h"
#include "text/Text.h"

namespace kt::cli {
namespace {

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[16] = "";
    if (localtime_r(&now, &local)) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The file's error in the full screen's words.
std::string fileError(int e) {
    const rvx::ErrorTable messages;
    const std::string_view text = messages.message(e);
    return text.empty() ? "error " + std::to_string(e) : std::string(text);
}

int writeFile(CliContext& ctx, const std::string& path, const std::string& bytes) {
    const int e = rvx::writeWholeFile(ctx.files, path, bytes);
    if (e != 0) std::fprintf(ctx.err, "kt4820: %s: %s\n", path.c_str(), fileError(e).c_str());
    return e == 0 ? 0 : 1;
}

}  // namespace

int writeCard(CliContext& ctx, const Invocation& inv, rvx::DocumentWriter& writer,
              const std::string& date) {
    const std::string& from = inv.files.at(0);
    rvx::MemoryImage image;
    if (!loadImage(ctx, *inv.model, from, image)) return 1;
    validateLoaded(image, *inv.model);
    const card::CardContent content = card::cardContent(image, *inv.model);
    const card::Paper* paper = card::paperNamed(inv.paper);
    if (!paper) paper = &card::papers().front();

    card::CardTitle title;
    const std::string name = rvx::splitPath(from).name;
    if (inv.title) {
        title.left = *inv.title;
        title.foot = name + " " + date;
    } else {
        title.left = name;
        title.right = date;
    }
    const rvx::Document document = card::layoutCard(content, *paper, title);
    std::string bytes, reason;
    if (!writer.write(document, bytes, reason)) {
        std::fprintf(ctx.err, "kt4820: %s: %s\n", inv.output.c_str(), reason.c_str());
        return 1;
    }
    if (writeFile(ctx, inv.output, bytes) != 0) return 1;
    const int channels = content.channelCount();
    const std::size_t pages = document.pages.size();
    std::fprintf(ctx.out, "%s: %d %s on %zu %s, %s\n", inv.output.c_str(), channels,
                 channels == 1 ? "channel" : "channels", pages, pages == 1 ? "page" : "pages",
                 rvx::toCapitals(paper->name).c_str());
    return 0;
}

int runCard(CliContext& ctx, const Invocation& inv) {
    rvx::PdfWriter pdf;
    return writeCard(ctx, inv, pdf, today());
}

}  // namespace kt::cli
