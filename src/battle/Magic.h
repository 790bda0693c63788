#pragma once
// A one-shot strategy or status effect: the frames of a sheet under
// "quelt/magic/animation/", played once on the cell of the node it is added
// to, then the callback, then the sprite removes itself.
#include <functional>
#include <memory>
#include <optional>

#include "engine/Node.h"
#include "rules/MagicInfo.h"

namespace battle {

class Magic : public engine::Node {
 public:
  // magicConfig may be absent (only its name is read).
  static std::shared_ptr<Magic> create(const rules::MagicInfoRow* magicConfig,
                                       const rules::MagicAnimationConfig& animationConfig,
                                       std::function<void()> callback = nullptr);
  Magic(const rules::MagicInfoRow* magicConfig, rules::MagicAnimationConfig animationConfig,
        std::function<void()> callback);

 protected:
  rules::MagicAnimationConfig animationConfig_;
  std::function<void()> callback_;
};

}  // namespace battle
