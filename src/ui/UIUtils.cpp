#include "ui/UIUtils.h"

#include "engine/RenderTexture.h"

namespace ui::UIUtils {

engine::SpritePtr captureScreen(const engine::Rect& rect, engine::SpritePtr sp) {
  engine::TexturePtr texture = engine::captureScreen();
  if (!sp) sp = engine::Sprite::create();
  if (!texture) return sp;
  // The capture's first row is the top of the screen: turn the bottom-left
  // rectangle into the picture's top-left one.
  const float height = static_cast<float>(texture->getPixelsHigh());
  const engine::Rect inTexture(rect.origin.x, height - rect.origin.y - rect.size.height, rect.size.width,
                               rect.size.height);
  sp->setTexture(texture);
  sp->setTextureRect(inTexture);
  return sp;
}

}  // namespace ui::UIUtils
