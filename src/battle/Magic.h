#pragma once
// A one-shot strategy or status effect: the frames of a sheet under
// "quelt/magic/animation/", played once on the cell of the node it is added
// to, then the callback, then the sprite removes itself.
//
//   auto effect = battle::Magic::create(&row, *row.animationConfig);
//   unit->addChild(effect, CharViewConst::ZORDER_GENERAL_MAGIC);
//
// The sprite holds its sheet (through core::ResMgr) from construction until
// it leaves the scene, so several effects on one sheet keep it loaded until
// the last of them has gone. A sprite whose parent goes first (the battle map
// at the end of a battle) goes with it and never calls back.
//
// Frames "<action>_<n>.png", n = startIndex .. startIndex + frameLen - 1, each
// shown FRAME_TIME (twice as long for the three slow strategies below); a
// frame the sheet lacks shows the engine's placeholder, so the effect keeps
// its length.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sprite.h"
#include "rules/MagicInfo.h"
#include "rules/StatusInfo.h"

namespace battle {

class Magic;
using MagicPtr = std::shared_ptr<Magic>;

class Magic : public engine::Sprite {
 public:
  static constexpr const char* SHEET_FOLDER = "quelt/magic/animation/";
  // 15 frames in 0.4 s.
  static constexpr float FRAME_TIME = 0.4f / 15;

  // magicConfig may be null (only its name is read); callback is optional.
  static MagicPtr create(const rules::MagicInfoRow* magicConfig, const rules::MagicAnimationConfig& animationConfig,
                         std::function<void()> callback = nullptr);
  // A status row's effect.
  static MagicPtr create(const rules::MagicInfoRow* magicConfig, const rules::StatusAnimationConfig& animationConfig,
                         std::function<void()> callback = nullptr);

  Magic(const rules::MagicInfoRow* magicConfig, rules::MagicAnimationConfig animationConfig,
        std::function<void()> callback);
  ~Magic() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The status form of an animation config.
  static rules::MagicAnimationConfig fromStatus(const rules::StatusAnimationConfig& config);
  // The frame names a config plays, in order.
  static std::vector<std::string> frameNames(const rules::MagicAnimationConfig& config);
  // The time of one frame for a strategy of that name.
  static float frameTimeFor(std::string_view magicName);

  // The sheet path without extension ("quelt/magic/animation/<res>").
  const std::string& getRes() const { return res_; }
  const std::string& getMagicName() const { return magicName_; }
  float getFrameTime() const { return frameTime_; }
  const rules::MagicAnimationConfig& getAnimationConfig() const { return animationConfig_; }
  // The sheet is held (from construction until the sprite leaves the scene).
  bool holdsSheet() const { return held_; }

 private:
  void hold();
  void release();
  void finish();

  std::string magicName_;
  rules::MagicAnimationConfig animationConfig_;
  std::function<void()> callback_;
  std::string res_;
  float frameTime_ = FRAME_TIME;
  bool held_ = false;
  std::weak_ptr<const void> holder_;
};

}  // namespace battle
