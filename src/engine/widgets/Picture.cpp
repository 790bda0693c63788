/*
 * Turns a name into a sprite frame and draws that frame over the node's content size. Drawing
 * first picks the normal or the grey frame, then either hands the work to a nine-slice helper or
 * queues one textured rectangle cut to the chosen horizontal part. The grey frame and the helper
 * are built on first need and kept.
 */
#include "engine/widgets/Picture.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/sheets/Placeholder.h"
#include "engine/sheets/SpriteFrameCache.h"

namespace engine::widgets {

SpriteFramePtr loadPicture(const std::string& name) {
  if (name.empty()) return nullptr;
  const bool frameOnly = name[0] == '#';
  const std::string key = frameOnly ? name.substr(1) : name;
  // A file wins over a cached frame of the same name; a leading '#' skips this check, so
  // "#button.png" looks up the frame "button.png" first.
  if (!frameOnly && FileUtils::instance().isFileExist(key)) {
    // A file that does not decode is logged once by the texture cache.
    if (TexturePtr t = TextureCache::instance().addImage(key)) return SpriteFrame::create(t);
    return placeholderFrame();
  }
  if (SpriteFramePtr f = SpriteFrameCache::instance().findSpriteFrame(key)) return f;
  // Neither a file nor a frame: the texture cache logs the name, once.
  if (TexturePtr t = TextureCache::instance().addImage(key)) return SpriteFrame::create(t);
  return placeholderFrame();
}

PicturePtr Picture::create() { return make<Picture>(); }

Picture::Picture() { setAnchorPoint(Vec2(0, 0)); }

void Picture::setFrame(const SpriteFramePtr& frame) {
  if (frame_ == frame) return;
  frame_ = frame;
  // The grey copy belongs to the old frame; keeping it would draw the old picture when grey.
  grayFrame_.reset();
}

Size Picture::getFrameSize() const { return frame_ ? frame_->getRect().size : Size(); }

void Picture::setScale9(bool on, const Rect& capInsets) {
  scale9_ = on;
  capInsets_ = capInsets;
}

void Picture::setHorizontalPart(float from, float to) {
  // Clamping lets NaN through, so non-finite ends fall back to the full width first.
  if (!std::isfinite(from)) from = 0;
  if (!std::isfinite(to)) to = 1;
  partFrom_ = std::clamp(from, 0.0f, 1.0f);
  // The end never falls before the start: 0.75 to 0.25 becomes 0.75 to 0.75, and a plain draw
  // shows nothing.
  partTo_ = std::clamp(to, partFrom_, 1.0f);
}

SpriteFramePtr Picture::drawnFrame() const {
  if (!gray_ || !frame_ || !frame_->getTexture()) return frame_;
  if (!grayFrame_) {
    grayFrame_ = SpriteFrame::create(frame_->getTexture()->grayVariant(), frame_->getRect(), frame_->isRotated(),
                                     frame_->getOffset(), frame_->getOriginalSize());
  }
  return grayFrame_;
}

void Picture::draw(RenderQueue& queue, const DrawContext& ctx) {
  const SpriteFramePtr frame = drawnFrame();
  if (!frame || !frame->getTexture()) return;
  const Size& size = getContentSize();
  // Written as a negation so that a NaN size is turned away too.
  if (!(size.width > 0) || !(size.height > 0)) return;
  if (scale9_) {
    if (!slicer_) slicer_ = make<Scale9Sprite>();
    slicer_->setSpriteFrame(frame);
    slicer_->setCapInsets(capInsets_);
    slicer_->setContentSize(size);
    slicer_->draw(queue, ctx);
    return;
  }
  const Size fs = frame->getRect().size;
  if (fs.width <= 0 || fs.height <= 0 || partTo_ <= partFrom_) return;
  const Rect region = frame->getTextureRegion();
  const float a = partFrom_, b = partTo_;
  // With a part of 0.25 to 0.75, a width of 200 and a frame 80 wide, this covers x 50 to 150 and
  // the source starts 20 in and spans 40.
  const Rect dst(a * size.width, 0, (b - a) * size.width, size.height);
  Rect src;
  if (frame->isRotated()) {
    // Stored a quarter turn clockwise: the picture's x runs down the texture.
    src = Rect(region.getMinX(), region.getMinY() + a * fs.width, region.size.width, (b - a) * fs.width);
  } else {
    src = Rect(region.getMinX() + a * fs.width, region.getMinY(), (b - a) * fs.width, region.size.height);
  }
  queue.addTexture(frame->getTexture(), src, dst, ctx, false, false, frame->isRotated());
}

}  // namespace engine::widgets
