#pragma once
// The battle map view's constants: the z-orders of what lies on the field
// picture (everything there scrolls with the field), the colours of the
// figures the previews and panels show, and one cell as a rectangle.
//
// Equal z-orders keep the order in which the children were added.
#include "engine/Types.h"
#include "ui/UIConst.h"

namespace battlemap::MapViewConst {

inline constexpr int ZORDER_FIRE = 10;
inline constexpr int ZORDER_OBSTACLE = 10;
inline constexpr int ZORDER_SELECT_BOX = 12;
inline constexpr int ZORDER_GENERAL = 20;
inline constexpr int ZORDER_MOVE_LAYER = 21;
inline constexpr int ZORDER_ATTACK_LAYER = 22;
inline constexpr int ZORDER_MAGIC_LAYER = 22;
inline constexpr int ZORDER_ITEM_LAYER = 22;
inline constexpr int ZORDER_MAP_TILE_VIEW = 40;
inline constexpr int ZORDER_GENERAL_TILE_VIEW = 40;
inline constexpr int ZORDER_ATTACK_PREVIEW_VIEW = 40;
inline constexpr int ZORDER_MAGIC_PREVIEW_VIEW = 40;
inline constexpr int ZORDER_HURT_VIEW = 40;
inline constexpr int ZORDER_GENERAL_MENU = 50;
inline constexpr int ZORDER_MAGIC_MENU = 50;
inline constexpr int ZORDER_ITEM_MENU = 50;

// On the view itself (not scrolled): the field and the input blocker at 0,
// the End-turn and Retreat buttons above both.
inline constexpr int ZORDER_SCROLL_VIEW = 0;
inline constexpr int ZORDER_NONTOUCH_LAYER = 0;
inline constexpr int ZORDER_TURN_VIEW = 100;
// On the running scene, above the view: the special-attack effect.
inline constexpr int ZORDER_BIG_ATTACK = 120;

inline constexpr engine::Color3B HURT_LABEL_COLOR = ui::FontOrangeColor;
inline constexpr engine::Color3B HEAL_LABEL_COLOR = ui::FontWaterBlueColor;
inline constexpr engine::Color3B NORMAL_LABEL_COLOR = ui::FontWhiteColor;
inline constexpr engine::Color3B HITRATE_LABEL_COLOR = ui::FontYellowColor;
inline constexpr engine::Color3B GENERAL_TILE_COLOR = ui::FontGreenColor;

inline constexpr engine::Rect TILE_RECT{0, 0, 48, 48};

}  // namespace battlemap::MapViewConst
