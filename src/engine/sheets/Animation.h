#pragma once
// A frame animation: a list of sprite frames shown one after another, each for
// the same delay, played `loops` times. Plain data, shared by pointer; the
// Animate action plays it on a sprite.
#include <memory>
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"

namespace engine {

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

class Animation {
 public:
  // Null frames are left out. A delay below 0 counts as 0; loops below 1 as 1.
  static AnimationPtr create(std::vector<SpriteFramePtr> frames, float delayPerUnit, unsigned loops = 1);
  // Frames by name through the sprite-frame lookup; names that are not known
  // are left out (the animation is shorter by those frames).
  static AnimationPtr createWithSpriteFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                                 unsigned loops = 1);

  void addSpriteFrame(const SpriteFramePtr& frame);
  // False (and nothing added) when the name is not known.
  bool addSpriteFrameWithName(const std::string& name);

  const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
  std::size_t getFrameCount() const { return frames_.size(); }
  float getDelayPerUnit() const { return delay_; }
  void setDelayPerUnit(float delay) { delay_ = delay < 0 ? 0 : delay; }
  unsigned getLoops() const { return loops_; }
  void setLoops(unsigned loops) { loops_ = loops < 1 ? 1 : loops; }
  // One pass over the frames.
  double getDuration() const { return static_cast<double>(delay_) * static_cast<double>(frames_.size()); }

 private:
  std::vector<SpriteFramePtr> frames_;
  float delay_ = 0;
  unsigned loops_ = 1;
};

}  // namespace engine
