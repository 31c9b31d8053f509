// Drawing a menu from its record: the box, then the title on its top edge
// and the items, the current one in 0 on 7 and every hot-key letter picked
// out (15 on 0; 15 on 7 in the current item, or 7 on 0 without a colour
// display). The hot-key letter is read back from the screen at the item's
// hot-key offset. Only item cells are written.
#pragma once

#include "console/Console.h"
#include "menu/Menu.h"

namespace rvx {

void drawMenuBox(Console& console, const Menu& menu);
void drawMenuItems(Console& console, const Menu& menu);

}  // namespace rvx
