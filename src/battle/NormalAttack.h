#pragma once
// The physical attack of one unit on a main target and the other units the
// blow reaches: the opening (the defender may strike first or step aside),
// the strike with its critical roll, the hit or block of every struck unit,
// the damage and its application, the after-hit effects, the attacker's
// experience, and what follows: a double strike, a guided attack, a counter,
// a counter of the counter, or the end of the action.
//
// Every further strike of one exchange is a NormalAttack of its own, started
// by the strike before it with that strike's end step as its completion, so
// end steps nest: the innermost strike's end step checks its units' deaths,
// raises REMOVE_NONTOUCH_LAYER ("NormalAttack流程End") and calls the next end
// step outwards, and the caller's completion runs once, after the outermost.
//
// Who calls it: the unit's attack entry and the AI (attackBackCount 0, after
// they have raised ADD_NONTOUCH_LAYER and recorded the attack in
// GameData.war), and a unit's defence step for the follow-up after a block
// (attackBackCount 10). Nothing else keeps the object: it lives through its own
// pending callbacks until it has called its completion.
//
// Sounds (quelt/sound/): "Se37.wav" when an archer starts a strike; per
// struck unit "Se36.wav" (critical hit), "Se35.wav" (hit), "Se31.wav"
// (critical strike blocked) or "Se30.wav" (blocked).
//
// Rules of the exchange as a whole:
//  - only units that still stand act: a fallen or hidden main target neither
//    strikes first, nor steps aside, nor answers, and a guided attack passes
//    over listed units that have fallen meanwhile; when none is left the
//    strike ends as if the guided count were spent, so the action still ends;
//  - each strike works on its own list: a double strike takes over the list
//    as the strike before it built it (its splash and sweep units are not
//    added again), and a follow-up builds its own from the recorded attack;
//  - the knock-back of the main target comes before the after-hit statuses,
//    so what follows the strike sees the target where it ends up;
//  - the clone slash wounds and dashes, then the strike goes on through its
//    hits and the usual decision, which ends the action once;
//  - every unit the exchange brings to 0 HP, in a list or around it, goes
//    through its death step once, in the end step of the strike that felled it;
//  - at the end of the exchange the recorded attack (GameData.war.attacker,
//    mainTarget, targets) and the attacker's remaining guided strikes are
//    cleared, so no later defence or counter acts on them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/General.h"

namespace battle {

class NormalAttack : public std::enable_shared_from_this<NormalAttack> {
 public:
  // attackBackCount: 0 an attack (also each of its double strikes and each
  // guided attack), 1 the main target's counter, 2 the counter of the counter,
  // 10 the follow-up after a block.
  static constexpr int ATTACK = 0;
  static constexpr int COUNTER = 1;
  static constexpr int COUNTER_AGAIN = 2;
  static constexpr int FOLLOW_UP = 10;

  // Damage cap of one hit, as shown and as removed.
  static constexpr int MAX_DAMAGE = 500;
  static constexpr const char* END_REASON = "NormalAttack流程End";

  // One struck unit of a strike: a hit (isHited) with the HP and MP it takes,
  // or a block (both 0). A block that the attacker pierces is followed by a
  // second record, a hit.
  struct TargetInfo {
    GeneralPtr general;
    bool isHited = false;
    int hpDamge = 0;
    int mpDamge = 0;
    int fangjuExp = 0;
  };

  // Starts the sequence at once. An empty target list strikes the main target
  // alone. doubleAttackCount counts the strikes before this one in its double
  // chain. The returned object may be kept to look at the strike; the sequence
  // does not need it.
  static std::shared_ptr<NormalAttack> start(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets,
                                             std::function<void()> finalCallback = nullptr,
                                             int attackBackCount = 0, int doubleAttackCount = 0);

  // What the strike did, for whoever keeps the object.
  const GeneralList& getTargets() const { return targets_; }
  const std::vector<TargetInfo>& getTargetsInfo() const { return targetsInfo_; }
  // The records of the main target's first strike.
  const std::vector<TargetInfo>& getTargetsInfo2() const { return targetsInfo2_; }
  bool isCritAttack() const { return isCritAttack_; }
  bool isFenShenZhan() const { return fenshenzhan_; }
  bool isEnded() const { return ended_; }

  // What the strikes of one exchange share: the units that have had their
  // death step there (each has it once).
  struct Exchange;

 private:

  NormalAttack() = default;
  static std::shared_ptr<NormalAttack> create(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets,
                                              std::function<void()> finalCallback, int attackBackCount,
                                              int doubleAttackCount, std::shared_ptr<Exchange> exchange,
                                              bool extrasAdded);

  // Construction and opening.
  void construct(GeneralList targets, bool extrasAdded);
  void setFlags();
  bool isFirstStrike();
  bool isDodge();
  bool dodge();
  void showAA();

  // The main target's first strike.
  void handleXianshouAttack();
  void showAnimation2();
  void strikeOne2(const GeneralPtr& unit, std::function<void()> next);
  void showHurtView2();
  void handleOutStatus2();

  // The strike proper, the clone slash, the hits and their application.
  void handleCritAttack();
  void showCritMark(const GeneralPtr& striker, std::function<void()> next);
  bool canFenShenZhan(const std::string& dir);
  void fenShenZhan(const std::string& dir);
  void showAnimation();
  void strikeOne(const GeneralPtr& unit, std::function<void()> next);
  bool isBlockedByRule(const General& unit);
  TargetInfo hitDamage(const GeneralPtr& unit);
  void showHurtView();

  // After-hit effects.
  void applyHitEffects(const GeneralPtr& unit, int hp);
  void applyBlockEffects(const GeneralPtr& unit);
  void knockBack();
  void handleOutStatus();
  bool hasOutStatusStep();
  std::vector<std::string> outStatusList();

  // Extra targets and pre-strike effects.
  void addBonusTargets();
  void addSplashTargets();
  void addSweepTargets();
  void sortTargets();
  void addTwinSwordTargets();
  void applyPreStrikeEffects();

  // What follows a strike.
  void handleDoubleAttack();
  // Kept empty: the double strike is decided by handleDoubleAttack alone.
  void handleDoubleAttack2() {}
  void showAttackView();
  void handleAgainAttack();
  bool nextGuidedTarget(GeneralPtr& target);
  void handleGuidedAttack(const GeneralPtr& target);
  void endOriginatorsAction();
  void counter();
  void strikeAgain(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets, int attackBackCount,
                   int doubleAttackCount, bool extrasAdded);

  // The end step and the HP changes that may bring units down on the way.
  void finish();
  void deathStep(const GeneralPtr& unit, std::function<void()> next);
  void loseHp(const GeneralPtr& unit, int value);
  void heal(const GeneralPtr& unit, int value);
  void drainMp(const GeneralPtr& unit, int amount);
  // The end step as a continuation that runs it once.
  std::function<void()> endStep();

  int skill(std::string_view name) const;

  GeneralPtr attacker_;
  int attackerRow_ = 0, attackerCol_ = 0;
  GeneralPtr mainTarget_;
  int mainTargetRow_ = 0, mainTargetCol_ = 0;
  // The units struck, in striking order, and the list as it stood after
  // construction (before the twin swords), which a double strike takes over.
  GeneralList targets_;
  GeneralList constructedTargets_;
  // Units outside the list that this strike's side effects brought to 0 HP.
  GeneralList fallen_;
  int attackBackCount_ = 0;
  int doubleAttackCount_ = 0;
  bool isCritAttack_ = false;
  std::vector<TargetInfo> targetsInfo_;
  std::vector<TargetInfo> targetsInfo2_;
  bool fenshenzhan_ = false;
  bool attackerIsZhuJiao_ = false;
  // The facing the struck units defend in.
  std::string defenseDir_;

  // One-shot flags, used by the first unit hit.
  bool TXGJ = false, XSMP = false, FLRS = false, LTYJ = false, LLBF = false, ZMYJ = false;
  bool XXGJ1 = false, XXGJ2 = false, XXGJ3 = false, XXGJ4 = false, XXGJ5 = false, XXGJ6 = false, HM = false;

  std::function<void()> finalCallback_;
  std::shared_ptr<Exchange> exchange_;
  bool isRoot_ = false;
  bool ended_ = false;
};

}  // namespace battle
