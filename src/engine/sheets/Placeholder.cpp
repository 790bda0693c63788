/*
 * Builds an opaque checkerboard in memory, hands out one shared 32 x 32 frame of it, and
 * recognises that frame later by its texture.
 */
#include "engine/sheets/Placeholder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

TexturePtr placeholderTexture(int width, int height) {
  width = std::clamp(width, 1, 4096);
  height = std::clamp(height, 1, 4096);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Integer division groups pixels into 8 x 8 squares: pixel (9, 3) gives 1 + 0, an odd sum,
      // so it is dark.
      const bool light = ((x / 8) + (y / 8)) % 2 == 0;
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = light ? 255 : 60;
      p[1] = light ? 0 : 60;
      p[2] = light ? 255 : 60;
      p[3] = 255;
    }
  }
  return Texture2D::createWithPixels(px.data(), width, height);
}

SpriteFramePtr placeholderFrame() {
  static const SpriteFramePtr frame = SpriteFrame::create(placeholderTexture(32, 32));
  return frame;
}

bool isPlaceholder(const SpriteFramePtr& frame) {
  return frame && frame->getTexture() == placeholderFrame()->getTexture();
}

}  // namespace engine
