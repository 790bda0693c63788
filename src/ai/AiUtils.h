#pragma once
// The AI's service table: the scores by which it compares attacks and
// strategies, the search for the best attack a unit can make this turn, the
// choice of the cell a unit walks to on its way to a far cell, and the
// constructors of the command records.
//
// Scores are whole numbers, the higher the more the AI wants the action. They
// are built on the damage and hit estimates of the combat formulas, which draw
// random numbers of their own, so two scorings of one situation may differ.
//
// Hand-off slots of the world state shared with the unit queries and the map
// view: GameData.curWJ (the unit whose range is published), moveRange (its
// free cells: no unit stands there, its own cell is not among them), mapBlock
// (its 0/1 reach grid) and movePath (a path for the map view's AI move). Any
// reader of a unit's free cells takes moveRange while curWJ is that unit, and
// asks the unit otherwise (getMoveRangeOf).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ai/ActionCmd.h"
#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "rules/MagicInfo.h"

namespace ai {

// The best attack of a unit this turn.
struct AttackCost {
  int cost = 0;
  TargetInfo targetInfo;  // mainTarget, targets, and the cell to attack from
  std::string type = "attack";
};

// The best strategy of a unit from one cell. index: 1 attack strategy,
// 2 healing strategy, 3 support strategy.
struct MagicCost {
  std::string magicId;
  int cost = 0;
  int index = 0;
  TargetInfo targetInfo;
};

// A cell to walk to on the way to a goal; canMoveToDestination when it is the
// goal itself.
struct MoveCost {
  int moveRow = 0;
  int moveCol = 0;
  bool canMoveToDestination = false;
};

// What one cell offers a unit: the better of its best attack and its best
// strategy ("attack" or "magic"), or cost 0 with no type.
struct TileCost {
  int cost = 0;
  std::string type;
  std::optional<AttackCost> attack;
  std::optional<MagicCost> magic;
};

// The estimates the scores are built on; the combat formulas unless a test
// pins them.
struct AiFormulas {
  std::function<std::optional<battle::damgeInfo>(const battle::General& attacker, const battle::General& target)>
      attackDamge;
  std::function<battle::damgeInfo(const battle::General& magicer, const battle::General& target,
                                  const rules::MagicInfoRow& magicConfig)>
      magicDamge;
  std::function<int(const battle::General& magicer, const battle::General& target,
                    const rules::MagicInfoRow& magicConfig)>
      magicHitrate;
};

namespace AiUtils {

AiFormulas& formulas();
// Back to the combat formulas.
void resetFormulas();

// --- scores ------------------------------------------------------------------

// The score of `general` striking `mainTarget` from (moveRow, moveCol), by
// default its own cell. `targets` and `aiType` do not change the score.
int getAttackCost(const battle::General& general, const battle::General& mainTarget,
                  const battle::GeneralList& targets = {}, const std::optional<std::string>& aiType = std::nullopt,
                  std::optional<int> moveRow = std::nullopt, std::optional<int> moveCol = std::nullopt);

// The best strategy `general` can cast from (moveRow, moveCol), by default
// its own cell, over every strategy it can cast now that the AI knows and
// every unit each can be aimed at. isMove: it would move first;
// hasAttackTargets: a physical attack is possible too. Nothing when no
// strategy scores above 0.
std::optional<MagicCost> getMagicCost(const battle::General& general, bool isMove = false,
                                      bool hasAttackTargets = false, std::optional<int> moveRow = std::nullopt,
                                      std::optional<int> moveCol = std::nullopt);

// The score of one strategy on one target entry, without the adjustment for
// moving or for attack targets.
MagicCost getSingleMagicCost(const battle::General& general, std::string_view magicId, const TargetInfo& targetInfo);
// The best getSingleMagicCost of one strategy over every unit it reaches from
// some free cell of the unit's range; cost 0 when there is none.
MagicCost getNewMagicCost(const battle::General& general, std::string_view magicId);

// The three score tables of one target (n = the number of targets).
int getAttackMagicCost(const battle::General& general, std::string_view magicId, const battle::General& target);
int getHealMagicCost(const battle::General& general, std::string_view magicId, const battle::General& target,
                     std::size_t n);
int getFuZhuMagicCost(const battle::General& general, std::string_view magicId, const battle::General& target,
                      std::size_t n);

// --- moves -------------------------------------------------------------------

// The unit's free cells: GameData.moveRange while the unit is GameData.curWJ,
// else the unit's own answer.
battle::Cells getMoveRangeOf(const battle::General& general);

// The best attack this turn: the opponents in attack range from the own
// cell, or else the first opponent found along the range; the entry scoring
// highest, nothing when none scores above 0. Clears GameData.movePath.
std::optional<AttackCost> newCalcTileCost(const battle::General& general);

// The cell to walk to towards (toRow, toCol): along the AI's weighted path
// (which stays in GameData.movePath, goal first), the cell nearest the goal
// that lies in the unit's range. `callback` runs at once when that cell is
// the goal. Nothing when there is no path or no cell of it in range.
std::optional<MoveCost> calcMoveTile(const battle::General& general, int toRow, int toCol,
                                     const std::function<void()>& callback = nullptr);

// What one cell offers (nothing in the game asks it).
TileCost calcTileCost(const battle::General& general, int moveRow, int moveCol);

// --- command records --------------------------------------------------------

ActionCmd genAttackCmd(const battle::GeneralPtr& general, const AttackCost& attackCost);
ActionCmd genMagicCmd(const battle::GeneralPtr& general, const MagicCost& magicCost);
ActionCmd genHealCmd(const battle::GeneralPtr& general, std::string_view magic, const battle::GeneralPtr& target);
ActionCmd genMoveCmd(const battle::GeneralPtr& general, const MoveCost& moveCost);
ActionCmd genMoveCmd(const battle::GeneralPtr& general, int moveRow, int moveCol);
ActionCmd genNoneCmd();

}  // namespace AiUtils
}  // namespace ai
