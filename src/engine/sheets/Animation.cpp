/*
 * Builds frame animations, keeps them by name and plays them on a sprite. An Animate holds its
 * Animation and turns the progress value that update receives into a frame index, which show uses
 * to set the sprite's frame. startWithTarget must run before update, as it finds the sprite and
 * resets the state of the last run.
 */
#include "engine/sheets/Animation.h"

#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/AnimationCache.h"

namespace engine {

// --- animation --------------------------------------------------------------------

AnimationPtr Animation::create(std::vector<SpriteFramePtr> frames, float delayPerUnit, unsigned loops) {
  auto a = std::make_shared<Animation>();
  std::erase(frames, nullptr);
  a->frames_ = std::move(frames);
  a->setDelayPerUnit(std::isfinite(delayPerUnit) ? delayPerUnit : 0);
  a->setLoops(loops);
  return a;
}

AnimationPtr Animation::createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                   unsigned loops) {
  auto a = create({}, delayPerUnit, loops);
  for (const auto& name : names) a->addSpriteFrameWithName(name);
  return a;
}

void Animation::addSpriteFrame(const SpriteFramePtr& frame) {
  if (frame) frames_.push_back(frame);
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
  SpriteFramePtr f = findSpriteFrame(name);
  if (!f) return false;
  frames_.push_back(std::move(f));
  return true;
}

// --- cache ------------------------------------------------------------------------

AnimationCache& AnimationCache::instance() {
  static AnimationCache cache;
  return cache;
}

void AnimationCache::addAnimation(const AnimationPtr& animation, const std::string& name) {
  if (animation) animations_[name] = animation;
}

AnimationPtr AnimationCache::getAnimation(const std::string& name) const {
  auto it = animations_.find(name);
  return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) { animations_.erase(name); }

// --- action -----------------------------------------------------------------------

namespace {
// Worked out once, for the constructor; frames added to the animation later do not lengthen an
// existing action.
float durationOf(const AnimationPtr& a) {
  if (!a) return 0;
  return static_cast<float>(a->getDuration() * static_cast<double>(a->getLoops()));
}
}  // namespace

std::shared_ptr<Animate> Animate::create(const AnimationPtr& animation, std::function<void()> onDone) {
  return std::shared_ptr<Animate>(new Animate(animation, std::move(onDone)));
}

Animate::Animate(const AnimationPtr& animation, std::function<void()> onDone)
    : ActionInterval(durationOf(animation)), animation_(animation), onDone_(std::move(onDone)) {}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // Must precede show(0): on a second run a leftover index of 0 would make show return without
  // setting the frame.
  current_ = -1;
  doneCalled_ = false;
  show(0);
}

void Animate::show(int index) {
  if (!animation_ || animation_->getFrames().empty()) return;
  if (index == current_) return;
  current_ = index;
  if (sprite_) sprite_->setSpriteFrame(animation_->getFrames()[static_cast<std::size_t>(index)]);
}

void Animate::update(float t) {
  if (!target_) return;
  const std::size_t n = animation_ ? animation_->getFrames().size() : 0;
  if (n > 0) {
    // With 4 frames and 2 loops the total is 8: t = 0.6 gives 4.8, so position 4, which is frame 0
    // of the second pass.
    const double total = static_cast<double>(n) * (animation_ ? animation_->getLoops() : 1);
    // Frame boundaries that fall within a hair of a frame time count as reached.
    double pos = t >= 1 ? total - 1 : std::floor(static_cast<double>(t) * total + 1e-4);
    // Just below t = 1 the added 1e-4 can push the position up to total, which the modulo would
    // turn into frame 0; the clamp keeps the last frame.
    pos = std::clamp(pos, 0.0, total - 1);
    show(static_cast<int>(static_cast<std::size_t>(pos) % n));
  }
  if (t >= 1 && !doneCalled_) {
    // Set before the call so that an update made from the callback does not run it again. The
    // local copy keeps the function alive if the callback releases this action.
    doneCalled_ = true;
    if (onDone_) {
      auto fn = onDone_;
      guarded("animation done", fn);
    }
  }
}

ActionPtr Animate::clone() const {
  // The new action gets the same animation, callback and tag, but none of the playback state.
  auto a = Animate::create(animation_, onDone_);
  a->setTag(tag_);
  return a;
}

}  // namespace engine
