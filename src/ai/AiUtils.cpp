// The AI's choice of attacks and move cells, and its command records.
#include <algorithm>

#include "ai/AiUtils.h"
#include "battle/MapUtils.h"
#include "core/SearchPathUtils.h"
#include "engine/Log.h"
#include "world/GameData.h"

namespace ai::AiUtils {

using battle::Cells;
using battle::General;
using battle::GeneralPtr;

// The unit is matched by address, and an expired curWJ yields null, which matches no unit. Code
// that sets curWJ must refill moveRange in the same step, as AiZhuDongChuji::run does, or this
// returns another unit's cells.
Cells getMoveRangeOf(const General& general) {
  const world::GameData& gd = world::gameData();
  if (gd.curWJ.lock().get() == &general) return gd.moveRange;
  return general.getMoveRange(true).cells;
}

std::optional<AttackCost> newCalcTileCost(const General& general) {
  // Clearing comes before the search, so a path left by an earlier plan is gone even when no
  // attack is found.
  world::gameData().movePath.clear();
  const auto [candidates, count] = general.newGetAttackAllHitTargets();
  if (count == 0) return std::nullopt;

  const std::optional<std::string>& aiType = general.getAiType();
  std::optional<AttackCost> best;
  // Starting at 0 with a strict comparison drops entries that score 0 and keeps the first of
  // equals: scores 14, 22, 22 choose the second entry.
  int bestCost = 0;
  for (const battle::TargetMapEntry& e : candidates) {
    if (!e.mainTarget) continue;
    const int cost = getAttackCost(general, *e.mainTarget, e.targets, aiType, e.moveRow, e.moveCol);
    if (cost <= bestCost) continue;
    bestCost = cost;
    AttackCost choice;
    choice.cost = cost;
    // Two cells are stored: first the target's own, then the one to strike from, which the
    // strategy turns into a move command.
    choice.targetInfo = {e.mainTarget, e.targets, e.mainTarget->getRow(), e.mainTarget->getCol(), e.moveRow,
                         e.moveCol};
    best = std::move(choice);
  }
  return best;
}

std::optional<MoveCost> calcMoveTile(const General& general, int toRow, int toCol,
                                     const std::function<void()>& callback) {
  const core::BlockGrid grid = battle::MapUtils::getMapBlocksByGeneral(general);
  std::optional<core::SearchResult> found =
      core::SearchPathUtils::getAiAPath(grid, general.getRow(), general.getCol(), toRow, toCol);
  if (!found) return std::nullopt;

  const Cells range = getMoveRangeOf(general);
  auto inRange = [&range](const battle::Cell& c) { return std::find(range.begin(), range.end(), c) != range.end(); };
  // The path runs goal first: the first cell of it in range is the one
  // nearest the goal.
  for (const battle::Cell& c : found->path) {
    // The unit's own cell is not in its range, so a path with no other cell in range ends in
    // nothing rather than in a move on the spot.
    if (!inRange(c)) continue;
    MoveCost choice{c.row, c.col, c.row == toRow && c.col == toCol};
    // The callback runs while planning, before the caller has built a move command; a cell short
    // of the goal does not trigger it.
    if (choice.canMoveToDestination && callback) callback();
    return choice;
  }
  return std::nullopt;
}

TileCost calcTileCost(const General& general, int moveRow, int moveCol) {
  std::vector<AttackCost> attacks;
  const std::optional<std::string>& aiType = general.getAiType();
  for (const battle::TargetEntry& e : general.getAttackAllHitTargets(moveRow, moveCol)) {
    if (!e.mainTarget) continue;
    AttackCost a;
    a.cost = getAttackCost(general, *e.mainTarget, e.targets, aiType, moveRow, moveCol);
    a.targetInfo = {e.mainTarget, e.targets, e.row, e.col, moveRow, moveCol};
    attacks.push_back(std::move(a));
  }
  std::stable_sort(attacks.begin(), attacks.end(),
                   [](const AttackCost& a, const AttackCost& b) { return a.cost > b.cost; });

  std::optional<MagicCost> magic;
  if (general.canUseMagic()) {
    const bool moves = moveRow != general.getRow() || moveCol != general.getCol();
    magic = getMagicCost(general, moves, !attacks.empty(), moveRow, moveCol);
  }

  TileCost out;
  // The attack must score strictly more: at 14 against 14 the strategy is chosen. Without a
  // strategy the top attack is taken, whatever its score.
  if (!attacks.empty() && (!magic || attacks.front().cost > magic->cost)) {
    out.cost = attacks.front().cost;
    out.type = "attack";
    out.attack = attacks.front();
  } else if (magic) {
    out.cost = magic->cost;
    out.type = "magic";
    out.magic = magic;
  }
  return out;
}

// --- command records --------------------------------------------------------------

ActionCmd genAttackCmd(const GeneralPtr& general, const AttackCost& attackCost) {
  // The cell to strike from is not copied; when it differs from the unit's own, the caller puts a
  // move command in front.
  ActionCmd cmd;
  cmd.cmd = AiConst::CMD_ATTACK;
  cmd.attacker = general;
  cmd.mainTarget = attackCost.targetInfo.mainTarget;
  cmd.targets = attackCost.targetInfo.targets;
  return cmd;
}

ActionCmd genMagicCmd(const GeneralPtr& general, const MagicCost& magicCost) {
  ActionCmd cmd;
  cmd.cmd = AiConst::CMD_MAGIC;
  cmd.magicer = general;
  cmd.magicConfig = rules::InfoUtil::getMagicConfig(magicCost.magicId);
  cmd.mainTarget = magicCost.targetInfo.mainTarget;
  cmd.targets = magicCost.targetInfo.targets;
  return cmd;
}

ActionCmd genHealCmd(const GeneralPtr& general, std::string_view magic, const GeneralPtr& target) {
  ActionCmd cmd;
  cmd.cmd = AiConst::CMD_HEAL;
  cmd.magicer = general;
  // The lookup gives null for an id without a row, which healPlan rules out before it calls. The
  // healed unit is mainTarget alone; targets stays empty.
  cmd.magicConfig = rules::InfoUtil::getMagicConfig(magic);
  cmd.mainTarget = target;
  return cmd;
}

ActionCmd genMoveCmd(const GeneralPtr& general, const MoveCost& moveCost) {
  return genMoveCmd(general, moveCost.moveRow, moveCost.moveCol);
}

ActionCmd genMoveCmd(const GeneralPtr& general, int moveRow, int moveCol) {
  ActionCmd cmd;
  cmd.cmd = AiConst::CMD_MOVE;
  cmd.mover = general;
  cmd.moveRow = moveRow;
  cmd.moveCol = moveCol;
  return cmd;
}

// A plan with nothing to do holds this one record instead of being empty.
ActionCmd genNoneCmd() {
  ActionCmd cmd;
  cmd.cmd = AiConst::CMD_NONE;
  return cmd;
}

}  // namespace ai::AiUtils
