#pragma once
// Pictures of the battle map's small panels: the row icons of the status,
// result and preview panels ("quelt/general/tile_view/": hp, mp, exp, wuqi,
// fangju, 16 x 16), and the fills of their bars and of the strategy list's
// MP bar, which reuse the information view's stretched fill.
#include <string>

#include "Canvas.h"

namespace resgen {

// "hp", "mp", "exp", "wuqi" or "fangju".
Canvas drawPanelIcon(const std::string& kind);

inline constexpr Rgba kPanelHpFill{58, 196, 72, 255};
inline constexpr Rgba kPanelMpFill{60, 128, 230, 255};
inline constexpr Rgba kPanelExpFill{236, 196, 52, 255};

}  // namespace resgen
