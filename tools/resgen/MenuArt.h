#pragma once
// The battle map's command menu and range overlays: the menu's paper and its
// row icons ("quelt/general/menu/"), the four target boxes ("quelt/step.png",
// "quelt/att.png", "quelt/mag.png", "quelt/item.png") and the area marks
// ("quelt/map/box/green_box.png", "red_box.png").
#include <string>

#include "Canvas.h"

namespace resgen {

Canvas drawMenuPaper();                      // menu_bg.png: 48 x 48, repeated behind the rows
Canvas drawMenuIcon(const std::string& kind);  // "attack", "xuli", "magic", "item", "stop": 24 x 24
Canvas drawRangeBox(const std::string& kind);  // "move", "attack", "magic", "item": 48 x 48
Canvas drawAreaMark(bool green);             // 48 x 48 frame

}  // namespace resgen
