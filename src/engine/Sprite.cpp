/*
 * Keeps what a sprite shows as a texture, a rectangle, a rotation flag, a trim offset and an
 * original size, and turns these into one addTexture call per draw. The factories make an empty
 * sprite and hand the rest to setTexture, setTextureRect or setSpriteFrame, which replace the
 * picture fields and the node's content size together. Frame names go through one shared lookup
 * function, which must be installed before a name can be found. A filter changes no stored field
 * of the picture; it is applied when the texture to draw is chosen.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

// --- frames -----------------------------------------------------------------------

SpriteFramePtr SpriteFrame::create(const TexturePtr& texture, const Rect& rect, bool rotated, const Vec2& offset,
                                   const Size& originalSize) {
  auto f = std::make_shared<SpriteFrame>();
  f->texture_ = texture;
  f->rect_ = rect;
  f->rotated_ = rotated;
  f->offset_ = offset;
  // An original size without a positive width and height means untrimmed: a 40 x 30 rect given 0 x
  // 0 here gets 40 x 30.
  f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
  return f;
}

SpriteFramePtr SpriteFrame::create(const TexturePtr& texture) {
  const Size s = texture ? texture->getContentSize() : Size();
  return create(texture, Rect(0, 0, s.width, s.height));
}

Rect SpriteFrame::getTextureRegion() const {
  if (!rotated_) return rect_;
  // A picture 30 wide and 50 high that was packed rotated covers 50 x 30 texture pixels from the
  // same origin.
  return Rect(rect_.origin, Size(rect_.size.height, rect_.size.width));
}

namespace {
SpriteFrameLookup& frameLookup() {
  static SpriteFrameLookup lookup;
  return lookup;
}
}  // namespace

void setSpriteFrameLookup(SpriteFrameLookup lookup) { frameLookup() = std::move(lookup); }

SpriteFramePtr findSpriteFrame(const std::string& name) {
  const auto& lookup = frameLookup();
  // An empty std::function throws when called, so before a lookup is installed each name simply
  // counts as unknown.
  return lookup ? lookup(name) : nullptr;
}

// --- sprite -------------------------------------------------------------------------

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

SpritePtr Sprite::create() { return make<Sprite>(); }

SpritePtr Sprite::create(const std::string& file) {
  SpritePtr s = make<Sprite>();
  // "#hero.png" looks up the frame "hero.png". A missing frame is logged here, a missing file by
  // the texture cache.
  if (!file.empty() && file[0] == '#') {
    if (!s->setSpriteFrame(file.substr(1))) logError("sprite frame not found: ", file.substr(1));
  } else {
    s->setTexture(file);
  }
  return s;
}

SpritePtr Sprite::create(const std::string& file, const Rect& rect) {
  SpritePtr s = make<Sprite>();
  // setTexture selects the whole image, so the rectangle has to be set after it. After a failed
  // load it is skipped and the sprite stays empty.
  if (s->setTexture(file)) s->setTextureRect(rect);
  return s;
}

SpritePtr Sprite::createWithTexture(const TexturePtr& texture) {
  SpritePtr s = make<Sprite>();
  s->setTexture(texture);
  return s;
}

SpritePtr Sprite::createWithTexture(const TexturePtr& texture, const Rect& rect, bool rotated) {
  SpritePtr s = make<Sprite>();
  s->setTexture(texture);
  s->setTextureRect(rect, rotated);
  return s;
}

SpritePtr Sprite::createWithSpriteFrame(const SpriteFramePtr& frame) {
  SpritePtr s = make<Sprite>();
  s->setSpriteFrame(frame);
  return s;
}

SpritePtr Sprite::createWithSpriteFrameName(const std::string& name) {
  SpritePtr s = make<Sprite>();
  if (!s->setSpriteFrame(name)) logError("sprite frame not found: ", name);
  return s;
}

bool Sprite::setTexture(const std::string& file) {
  TexturePtr t = TextureCache::instance().addImage(file);
  if (!t) return false;
  setTexture(t);
  return true;
}

void Sprite::setTexture(const TexturePtr& texture) {
  texture_ = texture;
  // The old frame must go, or getSpriteFrame would keep returning the previous picture.
  frame_.reset();
  const Size s = texture ? texture->getContentSize() : Size();
  rect_ = Rect(0, 0, s.width, s.height);
  rotated_ = false;
  offset_ = Vec2();
  originalSize_ = s;
  setContentSize(s);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) {
  frame_.reset();
  rect_ = rect;
  rotated_ = rotated;
  // A plain rectangle carries no trim data, so it is centred in a content size equal to its own.
  offset_ = Vec2();
  originalSize_ = rect.size;
  setContentSize(rect.size);
}

void Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
  // A null frame leaves the current picture in place; it does not clear the sprite.
  if (!frame) return;
  texture_ = frame->getTexture();
  rect_ = frame->getRect();
  rotated_ = frame->isRotated();
  offset_ = frame->getOffset();
  originalSize_ = frame->getOriginalSize();
  frame_ = frame;
  setContentSize(originalSize_);
}

bool Sprite::setSpriteFrame(const std::string& name) {
  SpriteFramePtr f = findSpriteFrame(name);
  if (!f) return false;
  setSpriteFrame(f);
  return true;
}

SpriteFramePtr Sprite::getSpriteFrame() const {
  if (frame_) return frame_;
  // Builds a new object on each call, so compare such frames with isFrameDisplayed, not by
  // pointer.
  return SpriteFrame::create(texture_, rect_, rotated_, offset_, originalSize_);
}

bool Sprite::isFrameDisplayed(const SpriteFramePtr& frame) const {
  if (!frame) return false;
  if (frame_ == frame) return true;
  // Offset and original size are not compared: frames that differ only in trimming count as the
  // same picture.
  return frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rotated_;
}

TexturePtr Sprite::drawnTexture() const {
  if (!texture_) return nullptr;
  switch (filter_) {
    case Filter::Gray:
      return texture_->grayVariant();
    case Filter::Exposure:
      return texture_->exposureVariant(exposure_);
    case Filter::None:
      break;
  }
  return texture_;
}

void Sprite::draw(RenderQueue& queue, const DrawContext& ctx) {
  if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  // The trimmed picture sits inside the original size, shifted by the offset;
  // a flip mirrors the placement as well as the picture.
  const float w = rect_.size.width, h = rect_.size.height;
  // With an original width of 100, a picture width of 40 and an offset of 10, x is 30 + 10 = 40.
  // Flipped, it becomes 100 - 40 - 40 = 20, the same distance from the other edge.
  float x = (originalSize_.width - w) / 2 + offset_.x;
  float y = (originalSize_.height - h) / 2 + offset_.y;
  if (flippedX_) x = originalSize_.width - x - w;
  if (flippedY_) y = originalSize_.height - y - h;
  const Rect dst(x, y, w, h);
  const Rect region = rotated_ ? Rect(rect_.origin, Size(h, w)) : rect_;
  queue.addTexture(drawnTexture(), region, dst, ctx, flippedX_, flippedY_, rotated_);
}

}  // namespace engine
