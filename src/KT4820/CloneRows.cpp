// The Clone actions of the dispatcher: PC -> TR and PC <- TR. The dispatcher
// validates the image before a send and after a receive, trims the path and,
// after a receive, has the table rebuilt from the new image.
#include "Program.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"

namespace kt {
namespace {

void runLink(Program& p, int direction) {
    rvx::LinkContext ctx{p.platform.serial,
                         p.platform.clock,
                         p.ui.keyboard(),
                         p.errors,
                         p.image,
                         p.imageTables,
                         [&p](std::string_view text) {
                             p.ui.showStatus(text);
                             p.console.present();
                         },
                         [&p] {
                             p.ui.terminalResized();
                             p.console.present();
                         }};
    rvx::runCloneTransfer(ctx, direction, p.settings.modelCode, p.settings.modelSubCode,
                          p.settings.baudRate, p.settings.portNumber);
}

}  // namespace

void Program::sendRow() {
    runLink(*this, rvx::link::kSend);
    if (errors.number() != 0) return;
    backUpImage("written");
    history.markClean(image);
}
void Program::receiveRow() {
    if (!changesMayGo()) return;
    // A receive that fails part-way would leave the image half the radio's:
    // the image the user had is put back.
    const rvx::MemoryImage kept = image;
    runLink(*this, rvx::link::kReceive);
    if (errors.number() != 0) {
        image = kept;
        return;
    }
    // The image as the radio gave it, then as the program keeps it: a new
    // history begins with it.
    backUpImage("read");
    validateImage();
    history.begin(image);
}

}  // namespace kt
