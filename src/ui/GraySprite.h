#pragma once
// A picture that can be shown in grey (a command that cannot be chosen now)
// and back in colour.
#include <memory>
#include <string>

#include "engine/Sprite.h"

namespace ui {

class GraySprite : public engine::Sprite {
 public:
  static std::shared_ptr<GraySprite> create(const std::string& filename, float x = 0, float y = 0);

  // Grey from now on; nothing when already grey.
  void gray();
  // In colour again; nothing when not grey.
  void normal();
  bool isGray() const { return isGray_; }

 private:
  bool isGray_ = false;
};

using GraySpritePtr = std::shared_ptr<GraySprite>;

}  // namespace ui
