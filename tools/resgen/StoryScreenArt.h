#pragma once
// The story stage's background pictures ("quelt/tmx/rmap/<name>.jpg", written
// as PNG: the image loader goes by content): a plain of the stage's slanted
// lattice with the picture's name, so a scene reads at a glance.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace resgen {

// The stage picture's size (the stage lattice spans it).
inline constexpr int kStageWidth = 680;
inline constexpr int kStageHeight = 640;

// Every stage picture the story scripts name: {path below res/, its drawing}.
const std::vector<std::pair<std::string, std::function<Canvas()>>>& storyStagePictures();

// One stage picture for a name ("MMap-62", "china").
Canvas drawStagePicture(const std::string& name);

}  // namespace resgen
