#include "battle/Magic.h"

#include "engine/Log.h"

namespace battle {

Magic::Magic(const rules::MagicInfoRow*, rules::MagicAnimationConfig animationConfig, std::function<void()> callback)
    : animationConfig_(std::move(animationConfig)), callback_(std::move(callback)) {}

// Stand-in until the effect is built: the callback runs on the next frame.
std::shared_ptr<Magic> Magic::create(const rules::MagicInfoRow* magicConfig,
                                     const rules::MagicAnimationConfig& animationConfig,
                                     std::function<void()> callback) {
  engine::logError("Magic: not built yet");
  auto m = engine::make<Magic>(magicConfig, animationConfig, std::move(callback));
  if (m) {
    std::weak_ptr<Magic> weak = m;
    m->scheduleOnce(
        [weak] {
          auto self = weak.lock();
          if (!self) return;
          auto cb = std::move(self->callback_);
          self->removeFromParent();
          if (cb) cb();
        },
        0.0f, "magic_done");
  }
  return m;
}

}  // namespace battle
