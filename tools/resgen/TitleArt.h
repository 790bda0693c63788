#pragma once
// Pictures of the list-select menu ("quelt/magic/menu/") and the title screen
// ("quelt/ui/title_*.png").
#include "Canvas.h"

namespace resgen {

Canvas drawMenuPanelTile();   // menu_bg.png: the panel's parchment, repeated
Canvas drawMenuListTile();    // listview_bg.png: the list's lighter paper, repeated
Canvas drawMenuButton();      // button.png: the panel's button face, nine-slice
Canvas drawTitleBackground(); // title_bg.png: 800 x 533, hills under a dawn sky
Canvas drawTitleButton();     // title_button.png: the title buttons' face, nine-slice

}  // namespace resgen
