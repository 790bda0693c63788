#pragma once
// A sprite frame: a picture that is part of a texture (a whole image, a
// sprite-sheet frame or a sub-rectangle).
#include <functional>
#include <memory>
#include <string>

#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

class SpriteFrame;
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrame {
 public:
  // rect: the picture in texture pixels, top-left origin, with the picture's
  // own (unrotated) width and height. rotated: packed turned 90 degrees
  // clockwise, so it covers rect.height x rect.width pixels of the texture.
  // offset: where the centre of the trimmed picture sits relative to the
  // centre of the original (y up). originalSize: the size before trimming.
  static SpriteFramePtr create(const TexturePtr& texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = Vec2(), const Size& originalSize = Size());
  // The whole texture.
  static SpriteFramePtr create(const TexturePtr& texture);

  const TexturePtr& getTexture() const { return texture_; }
  const Rect& getRect() const { return rect_; }
  bool isRotated() const { return rotated_; }
  const Vec2& getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  // The texture pixels the picture covers (width and height swapped when rotated).
  Rect getTextureRegion() const;

 private:
  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
};

// Frames known by name ("bg002.png"), served by the sprite-frame cache once
// it is installed; Sprite::create("#name") and createWithSpriteFrameName go
// through it.
using SpriteFrameLookup = std::function<SpriteFramePtr(const std::string& name)>;
void setSpriteFrameLookup(SpriteFrameLookup lookup);
SpriteFramePtr findSpriteFrame(const std::string& name);

}  // namespace engine
