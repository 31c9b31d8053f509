// The Clone actions of the dispatcher: PC -> TR and PC <- TR. The dispatcher
// validates the image before a send and after a receive, trims the path and,
// after a receive, has the table rebuilt from the new image.
#include "Actions.h"
#include "link/CloneTransfer.h"
#include "link/Frames.h"

namespace kt {
namespace {

void runLink(CloneActionContext& p, rvx::link::Direction direction) {
    rvx::LinkContext ctx{p.serial,
                         p.clock,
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

void runSend(CloneActionContext& ctx) {
    runLink(ctx, rvx::link::kSend);
}
void runReceive(CloneActionContext& ctx) {
    runLink(ctx, rvx::link::kReceive);
}

}  // namespace kt
