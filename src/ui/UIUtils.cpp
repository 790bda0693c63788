#include "ui/UIUtils.h"

#include "engine/RenderTexture.h"

namespace ui::UIUtils {

engine::SpritePtr captureScreen(const engine::Rect& rect, engine::SpritePtr sp) {
  engine::TexturePtr texture = engine::captureScreen();
  if (!sp) sp = engine::Sprite::create();
  if (!texture) return sp;
  // The capture has the screen's pixel density: the rectangle in its pixels,
  // and the sprite scaled back to design size.
  const float scale = engine::captureScale();
  // The capture's first row is the top of the screen: turn the bottom-left
  // rectangle into the picture's top-left one.
  const float height = static_cast<float>(texture->getPixelsHigh());
  const engine::Rect inTexture(rect.origin.x * scale, height - (rect.origin.y + rect.size.height) * scale,
                               rect.size.width * scale, rect.size.height * scale);
  sp->setTexture(texture);
  sp->setTextureRect(inTexture);
  sp->setScale(1 / scale);
  return sp;
}

}  // namespace ui::UIUtils
