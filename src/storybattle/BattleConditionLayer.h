#pragma once
// The banner that states a battle's conditions at its start: for a moment it
// darkens the screen and shows the victory condition, the defeat conditions
// and the round limit, then removes itself and lets the script go on (a tap
// closes it sooner). The script shows it with ShowBattleWinCondition; a
// script that states its conditions (BattleWinCondition) without showing
// them has it shown when its opening ends.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace storybattle {

// The two parts of a battle's condition text (BattleWinCondition's lines:
// "胜利条件", the goals, an empty line, "失败条件", the conditions). Lines
// under no heading count as goals.
struct BattleConditions {
  std::vector<std::string> victory;
  std::vector<std::string> defeat;
  static BattleConditions parse(const std::vector<std::string>& lines);
};

class BattleConditionLayer : public engine::Node {
 public:
  // Long enough to read a few lines.
  static constexpr float SHOW_TIME = 2.5f;
  static constexpr int ZORDER = 1000;
  static constexpr float TITLE_SIZE = 44;
  static constexpr float FONT_SIZE = 28;

  // Adds itself to the running scene (none: calls back at once). `condition`
  // is the victory condition to show (empty: the goals of `conditions`).
  static std::shared_ptr<BattleConditionLayer> show(const std::string& condition, int maxRounds,
                                                    std::function<void()> callback,
                                                    const BattleConditions& conditions = {});

  BattleConditionLayer(std::string condition, int maxRounds, std::function<void()> callback,
                       BattleConditions conditions = {});
  bool init() override;

  const engine::LabelPtr& titleLabel() const { return title_; }
  const engine::LabelPtr& conditionLabel() const { return condition_; }
  // Null when the battle states no defeat condition.
  const engine::LabelPtr& defeatTitleLabel() const { return defeatTitle_; }
  const engine::LabelPtr& defeatLabel() const { return defeat_; }
  const engine::LabelPtr& roundLabel() const { return rounds_; }
  // Closes the banner now (a tap does this); the callback runs once.
  void close();

 private:
  std::string conditionText_;
  int maxRounds_;
  std::function<void()> callback_;
  BattleConditions conditions_;
  engine::LabelPtr title_, condition_, defeatTitle_, defeat_, rounds_;
  engine::TouchListenerPtr listener_;
};

}  // namespace storybattle
