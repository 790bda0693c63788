#pragma once
// Drawing order of the children of a battle unit's node, bottom to top. The
// HP and MP numbers are children of the unit sprite, the others of the node.
namespace battle::CharViewConst {

inline constexpr int ZORDER_GENERAL_BOX = 0;        // range boxes on the unit's cell
inline constexpr int ZORDER_GENERAL_TOUCH = 1;      // the touch area
inline constexpr int ZORDER_GENERAL_ANIMATION = 2;  // the unit sprite
inline constexpr int ZORDER_GENERAL_MAGIC = 3;      // strategy, status and attack effects
inline constexpr int ZORDER_GENERAL_STATUS = 4;     // status icons
inline constexpr int ZORDER_GENERAL_HURT = 5;       // HP and MP numbers (on the sprite)

// Children of the node above the sprite and its effects.
inline constexpr int ZORDER_GENERAL_TILE_MARK = 100;    // terrain mark picture (a boat on a river)
inline constexpr int ZORDER_GENERAL_BLOOD_BAR = 1000;   // the HP bar
inline constexpr int ZORDER_GENERAL_HURT_STRIP = 2000;  // damage preview strips

}  // namespace battle::CharViewConst
