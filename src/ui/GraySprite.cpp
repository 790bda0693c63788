#include "ui/GraySprite.h"

namespace ui {

std::shared_ptr<GraySprite> GraySprite::create(const std::string& filename, float x, float y) {
  auto sp = engine::make<GraySprite>();
  // A missing picture is logged by the engine and leaves an empty sprite.
  sp->setTexture(filename);
  sp->setPosition(x, y);
  return sp;
}

void GraySprite::gray() {
  if (isGray_) return;
  isGray_ = true;
  applyGrayFilter();
}

void GraySprite::normal() {
  if (!isGray_) return;
  isGray_ = false;
  clearFilter();
}

}  // namespace ui
