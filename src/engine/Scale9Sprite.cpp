/*
 * Covers a node's content size with a picture, either as a three by three grid of stretched cells
 * or as repeated tiles. Both draw methods work out their rectangles anew from the current content
 * size and only queue addTexture calls, so a new size or picture shows at the next draw. The
 * factories hand back a node even when the picture is absent, and drawing then queues nothing.
 * Source rows count downwards and node space upwards, so each draw turns the vertical order over.
 */
#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"

namespace engine {

Scale9Sprite::Scale9Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Scale9SpritePtr Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  auto s = make<Scale9Sprite>();
  s->capInsets_ = capInsets;
  if (TexturePtr t = TextureCache::instance().addImage(file)) s->setSpriteFrame(SpriteFrame::create(t));
  return s;
}

Scale9SpritePtr Scale9Sprite::createWithSpriteFrame(const SpriteFramePtr& frame, const Rect& capInsets) {
  auto s = make<Scale9Sprite>();
  s->capInsets_ = capInsets;
  s->setSpriteFrame(frame);
  return s;
}

Scale9SpritePtr Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  SpriteFramePtr f = findSpriteFrame(name);
  if (!f) logError("sprite frame not found: ", name);
  return createWithSpriteFrame(f, capInsets);
}

void Scale9Sprite::setSpriteFrame(const SpriteFramePtr& frame) {
  // Read before frame_ is replaced, since only the change from no frame to a frame may set the
  // size.
  const bool hadFrame = frame_ != nullptr;
  frame_ = frame;
  // A new picture keeps a size chosen before; the first one gives the size.
  if (frame_ && !hadFrame && getContentSize() == Size()) setContentSize(frame_->getRect().size);
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }

void Scale9Sprite::draw(RenderQueue& queue, const DrawContext& ctx) {
  if (!frame_ || !frame_->getTexture()) return;
  const Rect& pic = frame_->getRect();
  const float pw = pic.size.width, ph = pic.size.height;
  if (pw <= 0 || ph <= 0) return;
  Rect centre = capInsets_;
  // A 30 x 30 picture without insets gets the centre (10, 10, 10, 10), so every cap is 10 wide.
  if (centre.size.width <= 0 || centre.size.height <= 0) centre = Rect(pw / 3, ph / 3, pw / 3, ph / 3);
  // Cap widths in picture pixels (top-left origin).
  float left = std::clamp(centre.getMinX(), 0.0f, pw);
  // Limiting this cap to what the left one leaves keeps the middle column from going negative:
  // insets from 10 to 110 on a 64 wide picture give left 10, right 0.
  float right = std::clamp(pw - centre.getMaxX(), 0.0f, pw - left);
  float top = std::clamp(centre.getMinY(), 0.0f, ph);
  float bottom = std::clamp(ph - centre.getMaxY(), 0.0f, ph - top);
  const Size& size = getContentSize();
  // Caps larger than the size shrink in proportion.
  float dl = left, dr = right, dt = top, db = bottom;
  // Caps of 20 and 20 in a width of 30 give k = 0.75, so both become 15 and the middle column
  // vanishes. Only the destination shrinks; the source caps stay whole.
  if (dl + dr > size.width && dl + dr > 0) {
    const float k = size.width / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > size.height && dt + db > 0) {
    const float k = size.height / (dt + db);
    dt *= k;
    db *= k;
  }
  const float srcX[4] = {0, left, pw - right, pw};
  const float srcY[4] = {0, top, ph - bottom, ph};           // picture rows, downwards
  const float dstX[4] = {0, dl, size.width - dr, size.width};
  const float dstY[4] = {size.height, size.height - dt, db, 0};  // node space, upwards
  const TexturePtr& tex = frame_->getTexture();
  const bool rotated = frame_->isRotated();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const float sw = srcX[col + 1] - srcX[col], sh = srcY[row + 1] - srcY[row];
      const float w = dstX[col + 1] - dstX[col], h = dstY[row] - dstY[row + 1];
      if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) continue;
      Rect src;
      // With ph = 20 and top = 5, the top row starts 15 to the right of the part's corner and is 5
      // wide there.
      if (rotated) {
        // Picture point (x, y) lies at (H - y, x) of the part turned clockwise.
        src = Rect(pic.getMinX() + ph - srcY[row + 1], pic.getMinY() + srcX[col], sh, sw);
      } else {
        src = Rect(pic.getMinX() + srcX[col], pic.getMinY() + srcY[row], sw, sh);
      }
      queue.addTexture(tex, src, Rect(dstX[col], dstY[row + 1], w, h), ctx, false, false, rotated);
    }
  }
}

// --- tiled -----------------------------------------------------------------------

TiledSpritePtr TiledSprite::create(const std::string& file, const Size& area) {
  return createWithTexture(TextureCache::instance().addImage(file), area);
}

TiledSpritePtr TiledSprite::createWithTexture(const TexturePtr& texture, const Size& area) {
  auto s = make<TiledSprite>();
  s->texture_ = texture;
  s->setContentSize(area);
  return s;
}

void TiledSprite::draw(RenderQueue& queue, const DrawContext& ctx) {
  if (!texture_) return;
  const float tw = static_cast<float>(texture_->getPixelsWide());
  const float th = static_cast<float>(texture_->getPixelsHigh());
  const Size& area = getContentSize();
  // A tile size of zero would also keep the loops below from ever advancing.
  if (tw <= 0 || th <= 0 || area.width <= 0 || area.height <= 0) return;
  for (float top = 0; top < area.height; top += th) {
    // With an area 100 high and tiles of 40, the rows start at 0, 40 and 80; the last is cut to 20
    // and lands at y = 0.
    const float h = std::min(th, area.height - top);
    for (float x = 0; x < area.width; x += tw) {
      const float w = std::min(tw, area.width - x);
      queue.addTexture(texture_, Rect(0, 0, w, h), Rect(x, area.height - top - h, w, h), ctx);
    }
  }
}

}  // namespace engine
