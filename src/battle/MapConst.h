#pragma once
// Size of one battle-map cell in pixels. Unit nodes, boxes, menus and panels
// of the battle are laid out in these units too.
namespace battle::MapConst {

inline constexpr int BLOCK_WIDTH = 48;
inline constexpr int BLOCK_HEIGHT = 48;

}  // namespace battle::MapConst
