#pragma once
// Pictures stretched or repeated over a size: the nine-slice sprite (corners
// kept, edges and centre stretched) and the tiled sprite (the picture
// repeated, unscaled, over a rectangle).
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace engine {

class Scale9Sprite;
class TiledSprite;
using Scale9SpritePtr = std::shared_ptr<Scale9Sprite>;
using TiledSpritePtr = std::shared_ptr<TiledSprite>;

class Scale9Sprite : public Node {
 public:
  // capInsets: the stretchable centre of the picture in its own pixels (top-
  // left origin); a zero rectangle means the middle third on both axes.
  // The preferred (content) size starts as the picture's size. A missing
  // picture is logged and draws nothing.
  static Scale9SpritePtr create(const std::string& file, const Rect& capInsets = Rect::zero());
  static Scale9SpritePtr createWithSpriteFrame(const SpriteFramePtr& frame, const Rect& capInsets = Rect::zero());
  static Scale9SpritePtr createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::zero());

  Scale9Sprite();

  void setSpriteFrame(const SpriteFramePtr& frame);
  const SpriteFramePtr& getSpriteFrame() const { return frame_; }
  void setCapInsets(const Rect& insets) { capInsets_ = insets; }
  const Rect& getCapInsets() const { return capInsets_; }
  void setPreferredSize(const Size& s) { setContentSize(s); }
  const Size& getPreferredSize() const { return getContentSize(); }
  Size getOriginalSize() const;

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 private:
  SpriteFramePtr frame_;
  Rect capInsets_;
};

class TiledSprite : public Node {
 public:
  // The picture repeated from the top-left corner of `area`; tiles at the
  // right and bottom edges are cut. Anchored at the bottom-left.
  static TiledSpritePtr create(const std::string& file, const Size& area);
  static TiledSpritePtr createWithTexture(const TexturePtr& texture, const Size& area);

  void setTexture(const TexturePtr& texture) { texture_ = texture; }
  const TexturePtr& getTexture() const { return texture_; }

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 private:
  TexturePtr texture_;
};

}  // namespace engine
