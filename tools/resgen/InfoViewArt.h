#pragma once
// Pictures of the unit information view ("quelt/general/info_view/") and the
// empty equipment slot's icon.
#include "Canvas.h"

namespace resgen {

Canvas drawInfoPanelTile();             // main_bg.png: paper, repeated over the panel
Canvas drawInfoTitleBar();              // tile_bg.png: the title bar, nine-slice
Canvas drawInfoBarFill(Rgba colour);    // exp_fg, hp_fg, mp_fg, prop, prop_extra: 8 x 8 stretched fills
Canvas drawInfoArmySquare();            // general_bg.png: the framed square under the army picture
Canvas drawInfoListTile();              // listview_bg.png: the strategy list's ruled paper
Canvas drawEmptySlotIcon();             // quelt/item/none.png: 32 x 32

// The fill colours of the bars.
inline constexpr Rgba kInfoExpFill{236, 188, 52, 255};
inline constexpr Rgba kInfoHpFill{204, 58, 44, 255};
inline constexpr Rgba kInfoMpFill{52, 104, 214, 255};
inline constexpr Rgba kInfoPropFill{176, 120, 60, 255};
inline constexpr Rgba kInfoPropExtraFill{70, 168, 76, 255};

}  // namespace resgen
