#pragma once
// The banner a battle script shows with ShowBattleWinCondition: for a moment
// it darkens the screen and states the battle's victory condition and round
// limit, then removes itself and lets the script go on.
#include <functional>
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"

namespace story {

class BattleConditionLayer : public engine::Node {
 public:
  static constexpr float SHOW_TIME = 0.8f;
  static constexpr int ZORDER = 1000;
  static constexpr float FONT_SIZE = 72;

  // Adds itself to the running scene (none: calls back at once).
  static std::shared_ptr<BattleConditionLayer> show(const std::string& condition, int maxRounds,
                                                    std::function<void()> callback);

  BattleConditionLayer(std::string condition, int maxRounds, std::function<void()> callback);
  bool init() override;

  const engine::LabelPtr& titleLabel() const { return title_; }
  const engine::LabelPtr& conditionLabel() const { return condition_; }
  const engine::LabelPtr& roundLabel() const { return rounds_; }

 private:
  std::string conditionText_;
  int maxRounds_;
  std::function<void()> callback_;
  engine::LabelPtr title_, condition_, rounds_;
};

}  // namespace story
