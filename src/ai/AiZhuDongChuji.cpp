// The default strategy "主动出击".
#include <cstdlib>

#include "ai/AiStrategies.h"
#include "ai/AiUtils.h"
#include "battle/MapUtils.h"
#include "core/SearchPathUtils.h"
#include "engine/Log.h"
#include "world/GameData.h"

namespace ai {

using battle::General;
using battle::GeneralPtr;

namespace {

constexpr std::string_view kCatapult = "神投石车";
// A healer lets allies above this share of their max HP be.
constexpr double kHealShare = 0.8;

// The cells around the target a catapult's stone also lands on, as (rows,
// columns) from the target's cell, in the order they are looked at.
constexpr int kSplash[16][2] = {{1, 0},  {-1, 0}, {1, 1},  {1, -1}, {-1, 1}, {-1, -1}, {0, 1},  {0, -1},
                                {2, 2},  {2, -2}, {-2, -2}, {-2, 2}, {2, 0},  {-2, 0},  {0, -2}, {0, 2}};

std::string withoutDigits(std::string_view id) {
  std::string out;
  for (char c : id)
    if (c < '0' || c > '9') out.push_back(c);
  return out;
}

ActionCmds none() { return {AiUtils::genNoneCmd()}; }

// A healer heals the weakest shown ally it can pay for, and does nothing else.
ActionCmds healPlan(const GeneralPtr& healer) {
  GeneralPtr ally = healer->getLowHpFriend();
  if (!ally || ally->isDie() || !ally->isVisible() || ally->getMaxHp() <= 0) return none();
  const double share = static_cast<double>(ally->getCurrentHp()) / ally->getMaxHp();
  if (share > kHealShare) return none();
  const std::string_view magic = healer->getArmyType() == "医士" ? "大补给" : "援军";
  const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(magic);
  if (!config) {
    engine::logError("AI healer ", healer->getId(), ": no strategy row ", magic);
    return none();
  }
  // The cast charges the cost times the unit's cost rate.
  if (healer->getCurrentMp() < config->getMpCost() * healer->getMagicCostRate()) return none();
  return {AiUtils::genHealCmd(healer, magic, ally)};
}

// A catapult hurls its stone at the target from wherever it stands; the
// opponents around the target are struck too.
ActionCmds catapultPlan(const GeneralPtr& general, const GeneralPtr& target) {
  AttackCost attack;
  attack.targetInfo.mainTarget = target;
  attack.targetInfo.targets.push_back(target);
  attack.targetInfo.row = target->getRow();
  attack.targetInfo.col = target->getCol();
  attack.targetInfo.moveRow = general->getRow();
  attack.targetInfo.moveCol = general->getCol();
  for (const auto& d : kSplash) {
    GeneralPtr g = battle::asGeneral(battle::MapUtils::getGeneralByRowAndCol(target->getRow() + d[0],
                                                                              target->getCol() + d[1]));
    if (g && g->isOpponent(*general)) attack.targetInfo.targets.push_back(g);
  }
  return {AiUtils::genAttackCmd(general, attack)};
}

}  // namespace

ActionCmds AiZhuDongChuji::run() {
  GeneralPtr general = getGeneral();
  if (!general) return none();
  world::GameData& gd = world::gameData();

  // Badly hurt units head for healing terrain, outside versus battles.
  if (general->isInjury() && gd.healSelf) {
    const std::vector<battle::RecoverTile> tiles = general->getAllRecoverTiles();
    if (!tiles.empty() && battle::MapUtils::canPutGeneral(tiles.front().tile.row, tiles.front().tile.col))
      return {AiUtils::genMoveCmd(general, tiles.front().tile.row, tiles.front().tile.col)};
  }

  const std::string_view armyType = general->getArmyType();
  if (armyType == "运粮车" || armyType == "医士") return healPlan(general);

  // The unit's range, for the searches below and the map view's walk.
  battle::UnitMoveRange range = general->getMoveRange(true);
  gd.curWJ = general;
  gd.moveRange = std::move(range.cells);
  gd.mapBlock = std::move(range.blocks);

  GeneralPtr target = general->getNearestOppotenter();
  if (!target) return none();

  if (withoutDigits(general->getGid()) == kCatapult) return catapultPlan(general, target);

  const int m = general->model->getMovement();
  if (m < std::abs(general->getRow() - target->getRow()) || m < std::abs(general->getCol() - target->getCol()))
    return longApproach(general, *target);

  std::optional<AttackCost> best = AiUtils::newCalcTileCost(*general);
  if (!best) return longApproach(general, *target);
  // An attack in place may become the unit's special attack.
  gd.war.bigA2 = true;
  if (general->isInAttackRange(*best->targetInfo.mainTarget)) return {AiUtils::genAttackCmd(general, *best)};
  return {AiUtils::genMoveCmd(general, best->targetInfo.moveRow, best->targetInfo.moveCol),
          AiUtils::genAttackCmd(general, *best)};
}

// Marches along a path on which only opponents block, ignoring terrain costs
// and zones of control, towards a cell within two rows and two columns of the
// target; the map view walks the path handed over in GameData.movePath.
ActionCmds AiZhuDongChuji::longApproach(const GeneralPtr& general, const General& target) {
  const core::BlockGrid grid = battle::MapUtils::getMapBlocksByGeneral2(*general);
  std::optional<core::Path> found = core::SearchPathUtils::getAiAPath2(grid, general->getRow(), general->getCol(),
                                                                       target.getRow(), target.getCol());
  if (!found || found->empty()) return none();
  // Walking order: the unit's cell first.
  const core::Path walk(found->rbegin(), found->rend());
  const std::size_t m = static_cast<std::size_t>(std::max(1, general->model->getMovement()));

  std::size_t dest = 0;
  if (walk.size() >= m) {
    // The cell the unit's reach ends on, or, when an ally stands there, the
    // free cell on the way nearest to it: a column behind its own front
    // units still closes in instead of waiting for ever.
    for (std::size_t i = m - 1; i > 0; --i) {
      if (battle::MapUtils::canPutGeneral(walk[i].row, walk[i].col)) {
        dest = i;
        break;
      }
    }
  } else {
    // A path shorter than the unit's reach: the free cell nearest its end.
    for (std::size_t i = walk.size() - 1; i > 0; --i) {
      if (battle::MapUtils::canPutGeneral(walk[i].row, walk[i].col)) {
        dest = i;
        break;
      }
    }
  }
  world::GameData& gd = world::gameData();
  gd.movePath.assign(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(std::min(walk.size(), m)));
  if (dest == 0) return none();
  gd.movePath.assign(walk.begin(), walk.begin() + static_cast<std::ptrdiff_t>(dest + 1));
  return {AiUtils::genMoveCmd(general, walk[dest].row, walk[dest].col)};
}

}  // namespace ai
