#pragma once
// A unit's special attack on a chosen cell: the pre-hits of talents and named
// generals, the variant of the special attack, the effect on every hit cell,
// the protagonist's bought add-ons, the MP cost, one attack animation, the
// damage, experience and hit animations, the action end and the death checks.
//
// Events raised: SHOW_BIG_ATTACK (row, col, dir, const rules::BigAttackRow*
// info) once per hit cell, and REMOVE_NONTOUCH_LAYER ("BigAttack流程End") at
// the end; the unit operations raise their own events. The sequence holds the
// input blocker its caller put up and takes it away at the end.
#include <functional>
#include <memory>
#include <string>

#include "battle/General.h"
#include "rules/BigAttackInfo.h"

namespace battle {

class BigAttack : public std::enable_shared_from_this<BigAttack> {
 public:
  // The damage of one hit is capped here.
  static constexpr int MAX_DAMAGE = 500;
  // A player attacker's experience per target hit, and the extra for a kill.
  static constexpr int EXP_PER_HIT = 20;
  static constexpr int EXP_PER_KILL = 40;

  // Starts the sequence at once. finalCallback (optional) runs after the last
  // death check. The sequence keeps itself alive until its closing step.
  static std::shared_ptr<BigAttack> start(GeneralPtr attacker, int row, int col,
                                          std::function<void()> finalCallback = nullptr);

  // The special attack the attacker fires when it chooses `key`: the variants
  // of "神鬼乱舞" by weapon, by the protagonist's talent and wins, and for one
  // named general. Null when neither the key nor a variant has a row.
  static const rules::BigAttackRow* chooseVariant(const General& attacker, const std::string& key);

  GeneralPtr attacker;
  int attackerRow = 0, attackerCol = 0;
  int mainTargetRow = 0, mainTargetCol = 0;
  int attackBackCount = 0, doubleAttackCount = 0;

 private:
  BigAttack() = default;
  void run();
  void preHits();
  void applySelfAddOns();
  void strike();
  int damageOn(const General& target) const;
  void finish();
  // Keeps a unit for the death checks of the closing step (once each).
  void noteDamaged(const GeneralPtr& g);

  const rules::BigAttackRow* info_ = nullptr;
  std::string dir_;
  GeneralList targets_;
  GeneralList damaged_;
  std::function<void()> callerCallback_;
  std::shared_ptr<BigAttack> keepAlive_;
};

}  // namespace battle
