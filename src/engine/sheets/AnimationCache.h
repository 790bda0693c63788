#pragma once
// Named frame animations for the whole process ("101_attack_down").
#include <cstddef>
#include <map>
#include <string>

#include "engine/sheets/Animation.h"

namespace engine {

class AnimationCache {
 public:
  static AnimationCache& instance();

  // Stores the animation under the name, replacing one stored before.
  void addAnimation(const AnimationPtr& animation, const std::string& name);
  // Null when none has that name.
  AnimationPtr getAnimation(const std::string& name) const;
  // Animations already handed out keep working.
  void removeAnimation(const std::string& name);
  bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
  std::size_t size() const { return animations_.size(); }
  void removeAllAnimations() { animations_.clear(); }

 private:
  AnimationCache() = default;
  std::map<std::string, AnimationPtr> animations_;
};

}  // namespace engine
