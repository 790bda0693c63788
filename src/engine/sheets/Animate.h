#pragma once
// The action that plays a frame animation on a sprite.
//
// Frame i of pass p shows from (p * frames + i) * delay after the start, on
// the same virtual clock as every action; the first frame shows as soon as the
// action starts, and the last one stays when it ends. The action lasts
// frames x delay x loops. The completion callback (optional) runs once, when
// the last frame's time is over; it does not run when the action is stopped
// early. To loop without end, run the Animate inside RepeatForever.
//
// A one-shot Animate that has ended can be run again and plays again from the
// first frame. On a node that is not a sprite it only keeps the time.
#include <functional>
#include <memory>

#include "engine/Actions.h"
#include "engine/sheets/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
 public:
  static std::shared_ptr<Animate> create(const AnimationPtr& animation, std::function<void()> onDone = nullptr);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

  const AnimationPtr& getAnimation() const { return animation_; }
  // The index of the frame shown (within a pass), -1 before the start.
  int getCurrentFrameIndex() const { return current_; }

 protected:
  Animate(const AnimationPtr& animation, std::function<void()> onDone);
  void show(int index);

  AnimationPtr animation_;
  std::function<void()> onDone_;
  Sprite* sprite_ = nullptr;
  int current_ = -1;
  bool doneCalled_ = false;
};

}  // namespace engine
