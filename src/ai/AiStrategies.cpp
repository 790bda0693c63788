// The strategies of the AI types other than the default one.
#include "ai/AiStrategies.h"

#include <algorithm>

#include "ai/AiStrategySteps.h"
#include "ai/AiUtils.h"
#include "world/GeneralBattleData.h"

namespace ai {

using battle::General;
using battle::GeneralPtr;

namespace AiSteps {

// An empty result means the caller should plan on: the unit is not injured or has no recovery tile
// to go to. Otherwise the whole plan is one move to the first tile listed.
std::optional<ActionCmds> retreatToHeal(const GeneralPtr& general) {
  if (!general->isInjury()) return std::nullopt;
  const std::vector<battle::RecoverTile> tiles = general->getAllRecoverTiles();
  if (tiles.empty()) return std::nullopt;
  return ActionCmds{AiUtils::genMoveCmd(general, tiles.front().tile.row, tiles.front().tile.col)};
}

ActionCmds attackThisTurn(const GeneralPtr& general, const AttackCost& best) {
  ActionCmds plan;
  const TargetInfo& t = best.targetInfo;
  // A unit already on the chosen cell gets no move record. At (4, 5), an attack from (4, 5) gives
  // [attack] and one from (4, 6) gives [move, attack].
  if (t.moveRow != general->getRow() || t.moveCol != general->getCol())
    plan.push_back(AiUtils::genMoveCmd(general, t.moveRow, t.moveCol));
  plan.push_back(AiUtils::genAttackCmd(general, best));
  return plan;
}

std::optional<MoveCost> towardsFixTiles(const GeneralPtr& general, const std::function<void()>& onArrival) {
  // A copy: the arrival switch replaces the unit's list while it is walked.
  const std::vector<world::FixTile> tiles = general->getFixTiles();
  // Tiles are tried in list order and the first that yields a move wins, even if that move stops
  // short of it. An empty list, or one where no tile yields a move, gives nothing.
  for (const world::FixTile& tile : tiles) {
    if (std::optional<MoveCost> choice = AiUtils::calcMoveTile(*general, tile.row, tile.col, onArrival))
      return choice;
  }
  return std::nullopt;
}

GeneralPtr usableFixGeneral(const General& general) {
  GeneralPtr fix = general.getFixGeneral();
  // A fixed general that fell or left the field is no longer there to follow.
  if (!fix || fix->isDie() || !fix->isVisible()) return nullptr;
  return fix;
}

// A missing general, no near cell or no usable move each end in [none], so callers can pass a null
// fix.
ActionCmds approach(const GeneralPtr& general, const GeneralPtr& fix) {
  if (!fix) return {AiUtils::genNoneCmd()};
  std::optional<battle::Cell> cell = general->getNearestTile(*fix);
  if (!cell) return {AiUtils::genNoneCmd()};
  std::optional<MoveCost> choice = AiUtils::calcMoveTile(*general, cell->row, cell->col);
  if (!choice) return {AiUtils::genNoneCmd()};
  return {AiUtils::genMoveCmd(general, *choice)};
}

}  // namespace AiSteps

// --- 被动出击 ------------------------------------------------------------------

ActionCmds AiBeiDongChuji::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  // Healing goes before fighting: an injured unit with a recovery tile moves there even if a
  // target is in reach.
  if (auto heal = AiSteps::retreatToHeal(general)) return *heal;
  std::optional<AttackCost> best = AiUtils::newCalcTileCost(*general);
  if (!best) return {AiUtils::genNoneCmd()};
  return AiSteps::attackThisTurn(general, *best);
}

// --- 到指定点 ------------------------------------------------------------------

void AiDaoDaZhiDingDiDian::moveToDestination() {
  // AiMgr reads the AI type anew for each turn, so from the next one on the unit is planned as
  // "被动出击". Emptying the list forgets the remaining cells too.
  if (GeneralPtr general = getGeneral()) {
    general->setAiType(std::string(AiConst::AI_BEIDONG));
    general->setFixTiles({});
  }
}

ActionCmds AiDaoDaZhiDingDiDian::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  if (auto heal = AiSteps::retreatToHeal(general)) return *heal;
  // The march is worked out before any fight, because only its result tells whether the cell can
  // be reached this turn; if it can, the fight is skipped.
  std::optional<MoveCost> choice = AiSteps::towardsFixTiles(general, [this] { moveToDestination(); });
  if (!choice || !choice->canMoveToDestination) {
    // Short of the cell: fight on the way when something is in reach.
    AiBeiDongChuji fight;
    // This local instance is not the cached one and has no unit until it is given one. Its [none]
    // is not returned, so that the march below still happens.
    fight.setGeneral(general);
    ActionCmds plan = fight.run();
    if (!plan.empty() && !plan.front().is(AiConst::CMD_NONE)) return plan;
  }
  if (!choice) return {AiUtils::genNoneCmd()};
  return {AiUtils::genMoveCmd(general, *choice)};
}

// --- 逃至指定点 ----------------------------------------------------------------

void AiTaoZhiZhiDingDiDian::moveToDestination() {
  if (GeneralPtr general = getGeneral()) {
    general->setAiType(std::string(AiConst::AI_BEIDONG));
    general->setFixTiles({});
  }
}

// Neither healing nor fighting is considered here: the unit only runs for its cells, or idles when
// no move is found.
ActionCmds AiTaoZhiZhiDingDiDian::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  std::optional<MoveCost> choice = AiSteps::towardsFixTiles(general, [this] { moveToDestination(); });
  if (!choice) return {AiUtils::genNoneCmd()};
  return {AiUtils::genMoveCmd(general, *choice)};
}

// --- 跟随武将 ------------------------------------------------------------------

ActionCmds AiGenSuiWuJiang::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  // Following yields a move or [none], never an attack, even with opponents in reach.
  return AiSteps::approach(general, AiSteps::usableFixGeneral(*general));
}

// --- 攻击武将 ------------------------------------------------------------------

ActionCmds AiGongJiWuJiang::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  if (auto heal = AiSteps::retreatToHeal(general)) return *heal;

  GeneralPtr fix = AiSteps::usableFixGeneral(*general);
  if (fix) {
    // The first cell of the range from which the fixed general can be struck.
    for (const battle::Cell& cell : AiUtils::getMoveRangeOf(*general)) {
      for (const battle::TargetEntry& e : general->getAttackAllHitTargets(cell.row, cell.col)) {
        if (e.mainTarget != fix) continue;
        AttackCost attack;
        // The order is main target, units hit, aimed cell, then the cell to act from;
        // attackThisTurn compares the last pair with the unit's position.
        attack.targetInfo = {fix, e.targets, e.row, e.col, cell.row, cell.col};
        attack.cost = AiUtils::getAttackCost(*general, *fix, e.targets, general->getAiType(), cell.row, cell.col);
        return AiSteps::attackThisTurn(general, attack);
      }
    }
  }
  // With the fixed general out of reach or gone, any other worthwhile attack comes next, and only
  // then a walk towards him.
  if (std::optional<AttackCost> best = AiUtils::newCalcTileCost(*general)) return AiSteps::attackThisTurn(general, *best);
  return AiSteps::approach(general, fix);
}

// --- 坚守原地 ------------------------------------------------------------------

ActionCmds AiJianShouYuanDi::run() {
  GeneralPtr general = getGeneral();
  if (!general) return {AiUtils::genNoneCmd()};
  // The unit's own cell is the acting cell of each attack below, and no move record is ever made,
  // which is what keeps it in place.
  const int row = general->getRow();
  const int col = general->getCol();

  std::vector<AttackCost> attacks;
  for (const battle::TargetEntry& e : general->getAttackAllHitTargets()) {
    if (!e.mainTarget) continue;
    AttackCost a;
    a.cost = AiUtils::getAttackCost(*general, *e.mainTarget, e.targets, general->getAiType(), row, col);
    a.targetInfo = {e.mainTarget, e.targets, e.row, e.col, row, col};
    attacks.push_back(std::move(a));
  }
  // Highest value first; equal attacks keep the order in which they were listed.
  std::stable_sort(attacks.begin(), attacks.end(),
                   [](const AttackCost& a, const AttackCost& b) { return a.cost > b.cost; });

  std::optional<MagicCost> magic;
  if (general->canUseMagic()) magic = AiUtils::getMagicCost(*general, false, !attacks.empty());

  // The attack must be strictly better: at 120 against 120 the strategy is used, at 121 against
  // 120 the attack.
  if (!attacks.empty() && (!magic || attacks.front().cost > magic->cost))
    return {AiUtils::genAttackCmd(general, attacks.front())};
  if (magic) return {AiUtils::genMagicCmd(general, *magic)};
  return {AiUtils::genNoneCmd()};
}

}  // namespace ai
