#pragma once
// The picture shown where an image is missing: a magenta and dark grey
// checkerboard, so the gap is plain to see on screen and nothing crashes.
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// A placeholder of width x height pixels (at least 1 x 1, at most 4096 on a side).
TexturePtr placeholderTexture(int width, int height);
// A small placeholder frame (32 x 32), shared.
SpriteFramePtr placeholderFrame();
bool isPlaceholder(const SpriteFramePtr& frame);

}  // namespace engine
