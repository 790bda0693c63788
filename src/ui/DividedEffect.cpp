/*
 * Slides one picture between the screen's centre and a place one screen height above it, and
 * reports the end of each slide through a callback. init loads the sheet, then makes and scales
 * the picture; onExit gives the sheet back. makeDividedCoverTransition wraps the two slides as the
 * cover and uncover functions of a transition.
 */
#include "ui/DividedEffect.h"

#include "core/ResMgr.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/sheets/SpriteFrameCache.h"

namespace ui {
namespace {

engine::Vec2 screenCentre() {
  const engine::Size s = engine::Director::instance().getVisibleSize();
  return {s.width / 2, s.height / 2};
}

engine::ActionPtr slideThenCall(const engine::Vec2& to, float time, std::function<void()> onComplete) {
  return engine::Sequence::create(engine::MoveTo::create(time, to),
                                  engine::DelayTime::create(DividedEffectConst::ENTER_DELAY_TIME),
                                  engine::CallFunc::create([cb = std::move(onComplete)] {
                                    if (cb) cb();
                                  }));
}

}  // namespace

std::shared_ptr<DividedEffect> DividedEffect::create() { return engine::make<DividedEffect>(); }

bool DividedEffect::init() {
  // Named as the holder, so a plot start while the transition runs keeps the sheet.
  core::ResMgr::addSpriteFrames(DividedEffectConst::RES_PATH, engine::kPackedTextureSuffix, weak_from_this());
  holdsSheet_ = true;
  pictureUp_ = engine::Sprite::create(DividedEffectConst::RES_URL_UP);
  addChild(pictureUp_);

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Size picture = pictureUp_->getContentSize();
  // Each axis is scaled on its own, and only upward: on a 1200 x 640 screen a 960 x 640 picture
  // gets 1.25 across and keeps its height. A size of 0 skips the division.
  if (picture.width > 0 && screen.width / picture.width > 1) pictureUp_->setScaleX(screen.width / picture.width);
  if (picture.height > 0 && screen.height / picture.height > 1)
    pictureUp_->setScaleY(screen.height / picture.height);
  alginToConverged();
  return true;
}

void DividedEffect::onExit() {
  // Pairs one release with the load in init; a second exit releases nothing.
  if (!holdsSheet_) return;
  holdsSheet_ = false;
  core::ResMgr::removeSpriteFramesWithFile(DividedEffectConst::RES_PATH, engine::kPackedTextureSuffix,
                                           weak_from_this());
}

void DividedEffect::alginToDivided() {
  const engine::Vec2 c = screenCentre();
  // The centre lies half a screen up, so three halves is one whole screen above it: at height 640,
  // 320 becomes 960.
  pictureUp_->setPosition(c.x, 3 * c.y);
}

void DividedEffect::alginToConverged() { pictureUp_->setPosition(screenCentre()); }

void DividedEffect::gotoConverged(Params params) {
  if (!params.needEffect) {
    if (params.onComplete) params.onComplete();
    return;
  }
  pictureUp_->runAction(
      slideThenCall(screenCentre(), DividedEffectConst::QUIT_EFFECT_TIME, std::move(params.onComplete)));
}

void DividedEffect::gotoDivided(Params params) {
  const engine::Vec2 c = screenCentre();
  pictureUp_->runAction(slideThenCall(engine::Vec2(c.x, 3 * c.y), DividedEffectConst::ENTER_EFFECT_TIME,
                                      std::move(params.onComplete)));
}

core::CoverTransition makeDividedCoverTransition() {
  auto effect = DividedEffect::create();
  effect->alginToDivided();
  // Held weakly, so the two functions do not keep the effect alive. If it is gone, done runs at
  // once, so that a caller waiting for it still goes on.
  std::weak_ptr<DividedEffect> weak = effect;
  core::CoverTransition t;
  t.node = effect;
  t.cover = [weak](std::function<void()> done) {
    if (auto e = weak.lock()) {
      e->gotoConverged({std::move(done), true});
    } else if (done) {
      done();
    }
  };
  t.uncover = [weak](std::function<void()> done) {
    if (auto e = weak.lock()) {
      e->gotoDivided({std::move(done), true});
    } else if (done) {
      done();
    }
  };
  return t;
}

}  // namespace ui
