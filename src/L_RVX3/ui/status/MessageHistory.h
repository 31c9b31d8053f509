// The messages of the status line once more: the box that shows the last
// messages Ui kept (Ui::messages), for a message that was cut short or went
// by with a key.
//
// The box stands over the screen, as wide as the screen allows: the newest
// message first, each broken into lines of the box's width. Up and Down
// (Ctrl+E, Ctrl+X), PgUp and PgDn scroll a history longer than the box;
// any other key closes it, and the screen is as it was. The program binds
// the key that opens it.
#pragma once

#include "status/Ui.h"

namespace rvx {

void showMessageHistory(Ui& ui);

}  // namespace rvx
