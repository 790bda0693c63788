#pragma once
// The campaign and battle state that the combat formulas read.
//
// The formulas never write world state; they read the protagonist's name and
// bought skill levels, the per-battle counters and charge distances, the
// campaign cycle count and the weather of the round. The world state installs
// an adapter over its live record at start-up; until then (and in tests) a
// plain FormulaState answers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace battle {

class FormulaWorld {
 public:
  virtual ~FormulaWorld() = default;
  // The protagonist's display name (the general id its record carries).
  virtual std::string_view protagonistName() const = 0;
  // A bought protagonist skill's level 0..5 (0 when not bought).
  virtual int skillLevel(std::string_view skill) const = 0;
  // The unit's charge distance this action, by general id; none until the
  // unit first moved in the battle.
  virtual std::optional<int> chargeDistance(std::string_view gid) const = 0;
  // The shared counter of the "愈战愈勇" talents (1 at battle start, at most 6).
  virtual int selquin() const = 0;
  // The per-battle attack counter of "Morvane"; none outside a set-up battle.
  virtual std::optional<int> morvane() const = 0;
  // Completed campaign cycles; none when the campaign has no count.
  virtual std::optional<int> campaignCount() const = 0;
  // A story battle is running.
  virtual bool isStoryBattle() const = 0;
  // The weather of the current round ("晴", "雨", "风" ...).
  virtual std::string getWeather() const = 0;
};

// Plain values: the state of a fresh battle until something else is installed.
class FormulaState : public FormulaWorld {
 public:
  std::string zhujiaoName;
  std::map<std::string, int, std::less<>> skill;
  std::map<std::string, int, std::less<>> chongJi;
  int selquinCount = 1;
  std::optional<int> morvaneCount = 1;
  std::optional<int> count = 0;
  bool story = false;
  std::string weather = "晴";

  std::string_view protagonistName() const override { return zhujiaoName; }
  int skillLevel(std::string_view name) const override;
  std::optional<int> chargeDistance(std::string_view gid) const override;
  int selquin() const override { return selquinCount; }
  std::optional<int> morvane() const override { return morvaneCount; }
  std::optional<int> campaignCount() const override { return count; }
  bool isStoryBattle() const override { return story; }
  std::string getWeather() const override { return weather; }
};

// The process-wide source the formulas read.
const FormulaWorld& formulaWorld();
// Installs a source; null restores a fresh FormulaState.
void setFormulaWorld(std::shared_ptr<const FormulaWorld> world);

}  // namespace battle
