#pragma once
// The cover transition: a full-screen picture slides down from above the
// screen until it covers it, the caller swaps what lies below, and the picture
// slides up and out again. It does not block touches.
#include <functional>
#include <memory>

#include "core/AppHooks.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace ui {

namespace DividedEffectConst {
inline constexpr const char* RES_PATH = "quelt/effect/1";
inline constexpr const char* RES_URL_UP = "#bg002.png";
inline constexpr float QUIT_EFFECT_TIME = 0.5f;
inline constexpr float ENTER_EFFECT_TIME = 0.5f;
inline constexpr float ENTER_DELAY_TIME = 0.1f;
}  // namespace DividedEffectConst

class DividedEffect : public engine::Node {
 public:
  struct Params {
    std::function<void()> onComplete;
    bool needEffect = true;
  };

  static std::shared_ptr<DividedEffect> create();

  bool init() override;
  // Releases the picture's sheet.
  void onExit() override;

  // The picture one screen height above the centre, out of sight.
  void alginToDivided();
  // The picture over the screen.
  void alginToConverged();
  // Slides over the screen, then after a short pause calls onComplete; with
  // needEffect false, calls it at once and nothing moves.
  void gotoConverged(Params params);
  // Slides out upward, then after a short pause calls onComplete.
  void gotoDivided(Params params);

  const engine::SpritePtr& getPictureUp() const { return pictureUp_; }

 private:
  engine::SpritePtr pictureUp_;
  bool holdsSheet_ = false;
};

using DividedEffectPtr = std::shared_ptr<DividedEffect>;

// The main scene's cover transition made of a DividedEffect: cover slides it
// in from out of sight, uncover slides it out.
core::CoverTransition makeDividedCoverTransition();

}  // namespace ui
