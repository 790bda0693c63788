#pragma once
// Pictures of the battle map's story pieces: the fire (a sheet of four
// frames), the obstacles a battle script puts on the map (city gates, boats,
// a burning boat) and the duel view (backdrop, foreground, speech box pieces).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace resgen {

// The sheet "quelt/map/other/fire": frames "fire_1.png" .. "fire_4.png", 48 x 48.
inline constexpr const char* kFireSheet = "quelt/map/other/fire";
std::vector<std::pair<std::string, Canvas>> drawFireFrames();

// The gate pictures drawn: "quelt/obstacle/gate/<n>.png" for n = 1 .. kGateCount.
inline constexpr int kGateCount = 64;

// Every single picture of these pieces: {path below res/, its drawing}.
const std::vector<std::pair<std::string, std::function<Canvas()>>>& storyPictures();

}  // namespace resgen
