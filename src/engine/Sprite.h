#pragma once
// A node that shows a picture: a whole image, a sprite-sheet frame or a
// sub-rectangle of an image. Anchored at its centre by default; its content
// size is the picture's original (untrimmed) size. Setting another content
// size does not stretch the picture (scale the node for that).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite : public Node {
 public:
  enum class Filter { None, Gray, Exposure };

  // An empty sprite (nothing drawn, zero size).
  static SpritePtr create();
  // An image file through the search paths; "#name" is a sprite-frame name.
  // A missing picture is logged and gives an empty sprite.
  static SpritePtr create(const std::string& file);
  // The part `rect` of an image (texture pixels, top-left origin).
  static SpritePtr create(const std::string& file, const Rect& rect);
  static SpritePtr createWithTexture(const TexturePtr& texture);
  static SpritePtr createWithTexture(const TexturePtr& texture, const Rect& rect, bool rotated = false);
  static SpritePtr createWithSpriteFrame(const SpriteFramePtr& frame);
  static SpritePtr createWithSpriteFrameName(const std::string& name);

  Sprite();

  // Shows the whole image; false (and the sprite left as it was) when the
  // file cannot be loaded.
  bool setTexture(const std::string& file);
  void setTexture(const TexturePtr& texture);
  const TexturePtr& getTexture() const { return texture_; }
  // Shows the part `rect` of the current texture (top-left origin); the
  // content size becomes the rectangle's size.
  void setTextureRect(const Rect& rect, bool rotated = false);
  const Rect& getTextureRect() const { return rect_; }
  bool isTextureRectRotated() const { return rotated_; }

  void setSpriteFrame(const SpriteFramePtr& frame);
  // By name, through the sprite-frame lookup; false when unknown.
  bool setSpriteFrame(const std::string& name);
  // The frame shown (made from the texture and rectangle when set otherwise).
  SpriteFramePtr getSpriteFrame() const;
  bool isFrameDisplayed(const SpriteFramePtr& frame) const;

  // Mirrors the picture inside the node (the node's geometry is unchanged).
  void setFlippedX(bool on) { flippedX_ = on; }
  void setFlippedY(bool on) { flippedY_ = on; }
  bool isFlippedX() const { return flippedX_; }
  bool isFlippedY() const { return flippedY_; }

  // Picture filters: grey, or brightened by 2^strength per colour channel.
  void applyGrayFilter() { filter_ = Filter::Gray; }
  void applyExposureFilter(float strength) {
    filter_ = Filter::Exposure;
    exposure_ = strength;
  }
  void clearFilter() { filter_ = Filter::None; }
  Filter getFilter() const { return filter_; }
  float getExposureStrength() const { return exposure_; }

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 protected:
  // The texture to draw, filter applied.
  TexturePtr drawnTexture() const;

  TexturePtr texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  SpriteFramePtr frame_;
  bool flippedX_ = false;
  bool flippedY_ = false;
  Filter filter_ = Filter::None;
  float exposure_ = 0;
};

}  // namespace engine
