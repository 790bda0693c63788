#pragma once
// The story stage's background pictures ("quelt/tmx/rmap/<name>.jpg", written
// as JPEG like their names say): each stage is a place the
// story's scenes are set in (a governor's hall, a commander's tent, a ford at
// night, a mountain pass ...), drawn on the stage's slanted lattice so the
// actors stand on its floor; "china" is the campaign map as a framed scroll.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "CampaignArt.h"

namespace resgen {

// The stage picture's size (the stage lattice spans it).
inline constexpr int kStageWidth = 680;
inline constexpr int kStageHeight = 640;

// Every stage picture: the fixed set and those the scripts name
// (`scriptStages`), {path below res/, its drawing}. The drawings read
// `cities` when they run.
std::vector<std::pair<std::string, std::function<Canvas()>>> storyStagePictures(
    const std::vector<std::string>& scriptStages, const std::vector<CampaignCity>& cities);

// One stage picture for a name ("MMap-62", "china").
Canvas drawStagePicture(const std::string& name, const std::vector<CampaignCity>& cities);

}  // namespace resgen
