/*
 * Joins the general records and the combat formulas, which meet only through function objects and
 * an adapter. Installing gives the records four lambdas that forward to GeneralUtils, and gives
 * the formulas an object that looks up the world state on each call instead of keeping a copy.
 * Both units of a roll pass through one checked downcast before a formula sees them. Uninstalling
 * puts empty values in place of the rates, the adapter and the hooks.
 */
#include "battle/BattleServices.h"

#include <memory>

#include "battle/FormulaWorld.h"
#include "battle/GeneralUtils.h"
#include "core/Assert.h"
#include "world/GameData.h"
#include "world/GeneralUnit.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace {

// The combat formulas and the per-battle counters read from the live world state.
class GameDataFormulaWorld : public FormulaWorld {
 public:
  std::string_view protagonistName() const override { return world::zhujiao().name; }
  int skillLevel(std::string_view skill) const override { return world::zhujiao().getSkill(skill); }
  // nullopt and a stored 0 differ for calcMagicDamge: 0 earns the 静思 bonus, while nullopt skips
  // both charge factors.
  std::optional<int> chargeDistance(std::string_view gid) const override {
    const auto& chongJi = world::gameData().war.ChongJi;
    auto it = chongJi.find(gid);
    if (it == chongJi.end()) return std::nullopt;
    return it->second;
  }
  // An unset value reads as 1 here, whereas morvane passes its unset state on to the caller.
  int selquin() const override { return world::gameData().war.selquin.value_or(1); }
  std::optional<int> morvane() const override { return world::gameData().war.morvane; }
  std::optional<int> campaignCount() const override { return world::generalWorld().getCOUNT(); }
  bool isStoryBattle() const override { return world::gameData().war.story; }
  std::string getWeather() const override { return world::gameData().getWeather(); }
};

// The cast gives null for a record that is not a General, so the assert stands before the
// dereference and names the formula in its message.
const General& unitOf(const world::GeneralUnit& g, const char* formula) {
  const auto* unit = dynamic_cast<const General*>(&g);
  core::gameAssert(unit != nullptr, std::string(formula) + "：不是战场上的武将");
  return *unit;
}

}  // namespace

// Built on the first call and shared from then on; assigning through the reference changes the
// hooks for every user.
GeneralHooks& generalHooks() {
  static GeneralHooks hooks;
  return hooks;
}

void installBattleServices() {
  world::GeneralRates rates;
  rates.calcAttackHitrate = [](const world::GeneralUnit& g, const world::GeneralUnit& target) {
    return static_cast<double>(
        GeneralUtils::calcAttackHitrate(unitOf(g, "calcAttackHitrate"), unitOf(target, "calcAttackHitrate")));
  };
  rates.calcCritrate = [](const world::GeneralUnit& g, const world::GeneralUnit& target) {
    return static_cast<double>(GeneralUtils::calcCritrate(unitOf(g, "calcCritrate"), unitOf(target, "calcCritrate")));
  };
  rates.calcDoublerate = [](const world::GeneralUnit& g, const world::GeneralUnit& target) {
    return static_cast<double>(
        GeneralUtils::calcDoublerate(unitOf(g, "calcDoublerate"), unitOf(target, "calcDoublerate")));
  };
  rates.calcMagicHitrate = [](const world::GeneralUnit& g, const world::GeneralUnit& target,
                              const rules::MagicInfoRow& magicConfig) {
    return static_cast<double>(GeneralUtils::calcMagicHitrate(unitOf(g, "calcMagicHitrate"),
                                                              unitOf(target, "calcMagicHitrate"), magicConfig));
  };
  world::setGeneralRates(std::move(rates));
  setFormulaWorld(std::make_shared<GameDataFormulaWorld>());
}

void uninstallBattleServices() {
  world::setGeneralRates({});
  setFormulaWorld(nullptr);
  generalHooks() = GeneralHooks{};
}

}  // namespace battle
