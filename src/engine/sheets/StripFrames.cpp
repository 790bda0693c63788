/*
 * Cuts frames out of a texture by counting how many whole frame heights fit, then building one
 * rectangle per index. The file overloads load through the texture cache and pass the result on,
 * relying on the texture overloads to accept a null texture.
 */
#include "engine/sheets/StripFrames.h"

#include <cmath>

namespace engine {
namespace {
bool usable(const Size& s) { return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0; }
}  // namespace

int stripFrameCount(const TexturePtr& texture, float frameHeight) {
  if (!texture || !std::isfinite(frameHeight) || frameHeight <= 0) return 0;
  // The small addition keeps rounding from losing the last frame: 64 / 21.3334 is about 2.99999
  // and counts as 3, while 200 / 64 = 3.125 still gives 3.
  return static_cast<int>(std::floor(static_cast<float>(texture->getPixelsHigh()) / frameHeight + 1e-4f));
}

SpriteFramePtr stripFrame(const TexturePtr& texture, int index, const Size& frameSize) {
  if (!texture || !usable(frameSize) || index < 0) return nullptr;
  if (frameSize.width > static_cast<float>(texture->getPixelsWide()) + 1e-3f) return nullptr;
  if (index >= stripFrameCount(texture, frameSize.height)) return nullptr;
  return SpriteFrame::create(texture, Rect(0, static_cast<float>(index) * frameSize.height, frameSize.width,
                                           frameSize.height));
}

SpriteFramePtr stripFrame(const std::string& file, int index, const Size& frameSize) {
  return stripFrame(TextureCache::instance().addImage(file), index, frameSize);
}

std::vector<SpriteFramePtr> stripFrames(const TexturePtr& texture, const Size& frameSize) {
  std::vector<SpriteFramePtr> out;
  if (!usable(frameSize)) return out;
  const int n = stripFrameCount(texture, frameSize.height);
  for (int k = 0; k < n; ++k) {
    // A frame wider than the image makes every call return null, so the result is then empty.
    if (auto f = stripFrame(texture, k, frameSize)) out.push_back(std::move(f));
  }
  return out;
}

std::vector<SpriteFramePtr> stripFrames(const std::string& file, const Size& frameSize) {
  return stripFrames(TextureCache::instance().addImage(file), frameSize);
}

SpriteFramePtr wholeImageFrame(const std::string& file) {
  TexturePtr t = TextureCache::instance().addImage(file);
  return t ? SpriteFrame::create(t) : nullptr;
}

}  // namespace engine
