#pragma once
// Frames cut from plain images: vertical strips of equal frames stacked from
// the top (frame k at y = k * frame height, x = 0; the unit strips use square
// frames of 64 and 48), and whole images taken as one frame.
//
// Missing images are logged once (by the texture cache) and give no frames.
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

// The number of whole frames of `frameHeight` in the strip (0 for no texture
// or a height that is not above 0).
int stripFrameCount(const TexturePtr& texture, float frameHeight);

// Frame `index` (from 0, top first) of frameSize, or null when the index lies
// outside the strip or the frame is wider than the image.
SpriteFramePtr stripFrame(const TexturePtr& texture, int index, const Size& frameSize);
SpriteFramePtr stripFrame(const std::string& file, int index, const Size& frameSize);
inline SpriteFramePtr stripFrame(const std::string& file, int index, float size) {
  return stripFrame(file, index, Size(size, size));
}

// Every whole frame of the strip, top first.
std::vector<SpriteFramePtr> stripFrames(const TexturePtr& texture, const Size& frameSize);
std::vector<SpriteFramePtr> stripFrames(const std::string& file, const Size& frameSize);
inline std::vector<SpriteFramePtr> stripFrames(const std::string& file, float size) {
  return stripFrames(file, Size(size, size));
}

// The whole image as one frame; null when it cannot be loaded.
SpriteFramePtr wholeImageFrame(const std::string& file);

}  // namespace engine
