#pragma once
// Pictures of the sortie selection screen: the two slot frames and the
// candidate icon's card, the one frame of the sheet
// "quelt/general/icon/general_icons".
#include "Canvas.h"

namespace resgen {

// quelt/general/fight_prepare/must_frame.png and optional_frame.png: 48 x 64,
// the unit icon sits in the top 48 x 48 (from 15 px up), the slot number below.
Canvas drawSortieSlotFrame(bool must);
// general_icon_bg.png: 60 x 62, stretched as nine slices.
Canvas drawSortieIconCard();

}  // namespace resgen
