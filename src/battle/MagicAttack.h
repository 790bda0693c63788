#pragma once
// A strategy cast by one unit on a main target and its other targets: the
// cast display, the effect on every target, the accounting, combos and the
// end of the action.
//
// Starting a cast runs all of it through completion callbacks:
//  1. ADD_NONTOUCH_LAYER ("MagicAttack流程Start"); GameData.lastMagicer names
//     the caster (a cast started while it already does is a combo); the
//     targets in row-major order of their cells (the main target alone when
//     none is given), with the protagonist's sweep and peerless skill;
//  2. the caster's attack pose, the strategy's name as a tip, its sound and
//     its special animation on the main target's cell;
//  3. the effect step, one of three modes: random strikes (`randomTargets`),
//     one drawn row per target ("randomMagic"), or every target at once;
//  4. the after-effects: statuses laid, bad statuses removed;
//  5. the accounting: the caster's MP cost and drain, the HP and MP of every
//     target (an HP loss at most 500 a unit), the rage and spirit gauges, the
//     caster's experience (player units, counted casts), measured once the
//     changes are applied so that a kill counts as a kill;
//  6. a combo (a second full cast, never a third) or the end of the caster's
//     action (counted casts only; a burst or turn-begin cast leaves the action
//     open);
//  7. the closing step: the death step of every target, the main target and
//     the caster, REMOVE_NONTOUCH_LAYER ("MagicAttack流程End"), the current
//     unit and GameData.lastMagicer cleared, and the caller's callback.
//
// Events raised besides the input blocker: MOVE_TO_NODE (unit), SHOW_WEATHER
// () after a weather change, and SHOW_HURT_VIEW (HurtEntries, caster, true,
// continuation) for every random strike that hits; the result panel applies
// that strike's HP loss. Nothing else keeps the object: it lives through its
// own pending callbacks.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/General.h"
#include "rules/MagicInfo.h"

namespace battle {

// Raises the list form of SHOW_HURT_VIEW (hurters, attacker, true,
// finalCallback). With no result panel to take it (a battle without its map
// view), the changes are applied at once, one after another, as the panel
// would (MP, then HP with subHp) and finalCallback runs, so no chain waits.
void showHurtViewList(HurtEntries hurters, const GeneralPtr& attacker, std::function<void()> finalCallback);

class MagicAttack : public std::enable_shared_from_this<MagicAttack> {
 public:
  static constexpr const char* START_REASON = "MagicAttack流程Start";
  static constexpr const char* END_REASON = "MagicAttack流程End";
  // The most HP one cast takes from one unit (per strike for random strikes).
  static constexpr int MAX_DAMAGE = 500;
  // The two gauge bursts of the turn begin: never a combo, never an action end.
  static constexpr const char* RAGE_BURST = "怒气爆发";
  static constexpr const char* SPIRIT_BURST = "锐气爆发";

  // One resolved unit (one strike in random-strike mode). Losses are
  // positive, gains negative.
  struct targetInfo {
    GeneralPtr general;
    bool isHited = false;
    int hpDamge = 0;
    int mpDamge = 0;
    std::optional<std::string> outStatus;
    bool isStatusHited = false;
    // A random strike: its HP loss went through the result panel.
    bool isRandomStrike = false;
  };

  // Starts the sequence at once. isCalc false: no MP cost and no experience,
  // and the caster's action does not end (bursts, turn-begin casts).
  // The sequence keeps itself alive until it has run finalCallback.
  static std::shared_ptr<MagicAttack> start(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig,
                                            GeneralPtr mainTarget, GeneralList targets,
                                            std::function<void()> finalCallback = nullptr, bool isCalc = true);

  // The MP a counted cast of the row charges the caster: its price times the
  // caster's cost rate, rounded down.
  static int getMpCost(const General& magicer, const rules::MagicInfoRow& magicConfig);

  // What the cast did, for whoever keeps the object.
  const rules::MagicInfoRow& getMagicConfig() const { return magicConfig_; }
  const GeneralPtr& getMagicer() const { return magicer_; }
  const GeneralPtr& getMainTarget() const { return mainTarget_; }
  // The effective target list, in resolution order.
  const GeneralList& getTargets() const { return targets_; }
  const std::vector<targetInfo>& getTargetsInfo() const { return targetsInfo_; }
  bool isCalc() const { return isCalc_; }
  // This cast is the repetition of another.
  bool isCombo() const { return combo_; }

 private:
  // The units whose death step a cast chain (a cast and its combo) has run.
  using DeathSteps = std::shared_ptr<std::vector<GeneralWeak>>;

  MagicAttack(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig, GeneralPtr mainTarget,
              std::function<void()> callback, bool isCalc, DeathSteps deathSteps);
  static std::shared_ptr<MagicAttack> begin(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig,
                                            GeneralPtr mainTarget, GeneralList targets,
                                            std::function<void()> callback, bool isCalc, DeathSteps deathSteps);

  void construct(GeneralList targets);
  void sweepAndPeerless();
  void showMagic();
  void playEffects();
  void handleMagicType();
  void handleNormalMagic(const GeneralPtr& target, const rules::MagicInfoRow& row, bool forceHit,
                         std::function<void()> done);
  void handleRandomTargetsMagic(int n);
  void handleOutStatus();
  void showAttackView();
  void handleAgainAttack();
  void finalCallback();

  // The HP change of a "subHp" hit before it is rounded, and its MP part.
  void applyHpLossModifiers(const General& target, const rules::MagicInfoRow& row, double& h, double& m);
  bool dodges(const General& target, const rules::MagicInfoRow& row) const;
  bool wantsCombo() const;
  // The battle map the cast runs on is still there.
  bool onMap() const;

  GeneralPtr magicer_;
  rules::MagicInfoRow magicConfig_;
  GeneralPtr mainTarget_;
  int magicerRow_ = 0, magicerCol_ = 0, mainTargetRow_ = 0, mainTargetCol_ = 0;
  GeneralList targets_;
  std::string hurtType_;
  bool isCalc_ = true;
  bool combo_ = false;
  std::function<void()> callback_;
  std::vector<targetInfo> targetsInfo_;
  DeathSteps deathSteps_;
};

}  // namespace battle
