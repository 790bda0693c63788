/*
 * Answers the formulas' unit queries from plain fields, so a test describes a situation by
 * assigning to them instead of building a real battle. The fixture installs a scripted random
 * source and a world state through global setters before a test and replaces both afterwards. A
 * test then changes units and world, queues the draws it expects, calls a formula and compares the
 * result. The fixture keeps shared pointers to both objects, so the test and the formulas work on
 * the same world and the same queue of draws.
 */
#pragma once
// A battle unit made of plain fields, and the fixture the formula tests share:
// a strict scripted random source (an unexpected draw fails the test) and a
// fresh world state.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "battle/FormulaWorld.h"
#include "battle/GeneralUtils.h"
#include "battle/UnitView.h"
#include "core/Config.h"
#include "core/Random.h"

namespace formula_test {

struct FakeUnit : battle::UnitView {
  std::string gid = "甲";
  int level = 10;
  // The transparent comparator lets getProp look up a string_view without building a string. A
  // property that is not listed reads as 0.
  std::map<std::string, int, std::less<>> props = {
      {"attack", 100}, {"defense", 80}, {"mentality", 50}, {"explode", 50}, {"morale", 50}};
  int tileAddition = 100;
  std::string tileName = "草原";  // a terrain no talent or rule names
  int hp = 100, maxHp = 100, mp = 10, maxMp = 20;
  std::string armyType = "无兵种";  // in no army class
  std::string armyCategory = "wu";
  std::string profession = "无职业";
  std::set<std::string, std::less<>> tianfu;
  std::set<std::string, std::less<>> status;
  std::string dir = "down";
  std::string wuqi, fangju, shipin;  // ids
  std::string wuqiName;              // row name of the weapon
  double itemDamgeFactor = 1;
  double defenseAttackDamageRate = 1;
  double itemHitAttack = 0, itemHitDefense = 0;
  bool mustCrit = false;
  double itemMagicAttack = 1, itemMagicDefense = 1;
  double itemMagicHitAttack = 0, itemMagicHitDefense = 0;
  double addExpRate = 1;
  double armyMagicFactor = 1;
  // Overrides the factor of a row that has one. It cannot give a factor to a row without one,
  // because getMagicDamageFactor returns 0 before looking here.
  std::optional<double> magicDamageFactor;  // none: the row's own factor, 0 without one
  // Called on each query, so it must hold a callable: an empty std::function would throw.
  std::function<bool()> mpGuard = [] { return false; };
  int aroundEnemies = 0;
  bool yiFu = false;
  bool die = false;
  bool key = false;

  // The views returned by these getters point into this unit's own strings and last until the
  // field is reassigned or the unit is destroyed. A copied unit returns views of its own copies.
  std::string_view getGid() const override { return gid; }
  int getLevel() const override { return level; }
  int getProp(std::string_view p) const override {
    auto it = props.find(p);
    return it == props.end() ? 0 : it->second;
  }
  int getTileAddition() const override { return tileAddition; }
  std::string_view getTileName() const override { return tileName; }
  int getCurrentHp() const override { return hp; }
  int getMaxHp() const override { return maxHp; }
  int getCurrentMp() const override { return mp; }
  int getMaxMp() const override { return maxMp; }
  std::string_view getArmyType() const override { return armyType; }
  std::string_view getArmyCategory() const override { return armyCategory; }
  std::string_view getProfessionType() const override { return profession; }
  bool hasTF(std::string_view t) const override { return tianfu.count(t) > 0; }
  bool hasStatus(std::string_view s) const override { return status.count(s) > 0; }
  std::string_view getDir() const override { return dir; }
  // A slot other than the weapon or the armour falls through to shipin, even an unknown one.
  std::string_view getEquipId(std::string_view slot) const override {
    if (slot == EQUIP_WUQI) return wuqi;
    if (slot == EQUIP_FANGJU) return fangju;
    return shipin;
  }
  std::string_view getEquipName(std::string_view slot) const override {
    return slot == EQUIP_WUQI ? std::string_view(wuqiName) : std::string_view();
  }
  double getItemDamgeFactor(const UnitView&) const override { return itemDamgeFactor; }
  double getDefenseAttackDamageRate() const override { return defenseAttackDamageRate; }
  double getItemHitrateFactor(bool isAttacker, const UnitView&) const override {
    return isAttacker ? itemHitAttack : itemHitDefense;
  }
  bool isMustCritAttack() const override { return mustCrit; }
  double getItemMagicFactor(bool isAttacker, const rules::MagicInfoRow&) const override {
    return isAttacker ? itemMagicAttack : itemMagicDefense;
  }
  double getItemMagicHitRate(bool isAttacker) const override {
    return isAttacker ? itemMagicHitAttack : itemMagicHitDefense;
  }
  double getAddExpRate() const override { return addExpRate; }
  double getArmyMagicFactor() const override { return armyMagicFactor; }
  double getMagicDamageFactor(const rules::MagicInfoRow& row) const override {
    if (!row.damgeFactor) return 0;
    return magicDamageFactor ? *magicDamageFactor : *row.damgeFactor;
  }
  bool isCanUseMpReplaceHp() const override { return mpGuard(); }
  // The range argument is ignored, so the count is the same at whatever distance the formula asks
  // for.
  int getAroundEnemyCount(int) const override { return aroundEnemies; }
  bool isYiFuDangGuan() const override { return yiFu; }
  bool isDie() const override { return die; }
  bool isKeyGeneral() const override { return key; }
};

// The world state of the tests: a fresh battle of a protagonist named 昀舟.
struct TestWorld : battle::FormulaState {
  TestWorld() { zhujiaoName = "昀舟"; }
  // Assigns over the existing object instead of making a new one, so the pointer given to
  // setFormulaWorld stays valid between the cases of a table.
  void resetBattle() { *this = TestWorld(); }
};

class FormulaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rnd = std::make_shared<core::ScriptedRandom>();
    rnd->setStrict(true);
    core::setRandomSource(rnd);
    world = std::make_shared<TestWorld>();
    battle::setFormulaWorld(world);
  }
  // Keeps a test's draws, world and config switches, such as DEBUG_SHOW_DAMGEINFO, from reaching
  // the next test.
  void TearDown() override {
    core::setRandomSource(nullptr);
    battle::setFormulaWorld(nullptr);
    core::resetConfig();
  }

  // The whole-number draws made so far, as (lo, hi) pairs.
  std::vector<std::pair<int, int>> drawBounds() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& d : rnd->draws()) out.emplace_back(d.lo, d.hi);
    return out;
  }

  std::shared_ptr<core::ScriptedRandom> rnd;
  std::shared_ptr<TestWorld> world;
};

}  // namespace formula_test
