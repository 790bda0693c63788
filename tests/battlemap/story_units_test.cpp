// Story commands that change units: AI modes, HP, MP and statuses, falls and
// withdrawals, recovery, equipment, levels, return and placement, each raised
// as a battle script raises it, with its one continuation.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
namespace MU = battle::MapUtils;
using battle::GeneralPtr;
using core::Value;

struct Calls {
  std::shared_ptr<int> n = std::make_shared<int>(0);
  std::function<void()> fn() const {
    return [n = n] { ++*n; };
  }
  int count() const { return *n; }
};

const std::vector<std::string> kEnemies{"enemy"};

class StoryUnits : public MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    // Enemies at (3, 15), (4, 17) and (2, 12).
    auto view = startBattle(Value::list({unit("主角"), unit("澜川"), unit("步兵1")}),
                            Value::list({unit("步兵6"), unit("步兵7"), unit("步兵8")}), Value::newTable(), true);
    endOpening();
    return view;
  }
};

TEST_F(StoryUnits, AStatusChangeTakesHpAndMpThenWaitsForEachStatus) {
  start();
  GeneralPtr hero = unitById("主角");
  const int hp = hero->getCurrentHp();
  const int mp = hero->getCurrentMp();
  Calls plain;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_STATUS_CHANGE, std::string("主角"), std::string("无"), Value(),
                               std::string("无"), 50, 0, plain.fn());
  EXPECT_EQ(plain.count(), 1);
  EXPECT_EQ(hero->getCurrentHp(), hp - 50);
  EXPECT_EQ(hero->getCurrentMp(), mp);

  // A number is a player script index; the status id is the two parts joined.
  GeneralPtr ally = unitById("澜川");
  Calls withStatus;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_STATUS_CHANGE, 1, std::string("攻击力"), std::string("上升"),
                               std::string("中毒"), 0, -5, withStatus.fn());
  EXPECT_EQ(withStatus.count(), 0);
  advance(3);
  EXPECT_EQ(withStatus.count(), 1);
  EXPECT_TRUE(ally->hasStatus("攻击力上升"));
  EXPECT_TRUE(ally->hasStatus("中毒"));

  // Absent or fallen: at once, nothing changed.
  Calls absent;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_STATUS_CHANGE, std::string("无名"), std::string("无"), Value(),
                               std::string("无"), 50, 0, absent.fn());
  EXPECT_EQ(absent.count(), 1);
}

TEST_F(StoryUnits, AScriptedLossThatFellsAUnitRunsItsDeathStep) {
  start();
  GeneralPtr enemy = unitById("步兵6");
  log.watch({EC::GENERAL_DIE});
  Calls done;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_STATUS_CHANGE, std::string("步兵6"), std::string("无"), Value(),
                               std::string("无"), enemy->getCurrentHp() + 10, 0, done.fn());
  advance(2);
  EXPECT_EQ(done.count(), 1);
  EXPECT_TRUE(enemy->isDie());
  EXPECT_FALSE(enemy->isVisible());
  EXPECT_EQ(log.count(EC::GENERAL_DIE), 1u);
}

TEST_F(StoryUnits, RectangleCommandsTakeTheirUnitsInTheirOwnOrder) {
  start();
  // Sorted: row by row from the top. The rectangle holds all three enemies,
  // its corners given bottom-right first.
  log.watch({EC::MOVE_TO_NODE});
  Calls statuses;
  core::EventMgr::triggerEvent(EC::PLOT_RANGE_CHANGE_STATUS, kEnemies, 18, 5, 10, 1, std::string("无"), Value(),
                               std::string("中毒"), 0, 0, statuses.fn());
  advance(5);
  EXPECT_EQ(statuses.count(), 1);
  std::vector<std::string> order;
  for (const auto& r : log.raised) {
    auto g = battlemap::eventUnit(r.args, 0);
    if (g && (order.empty() || order.back() != g->getId())) order.push_back(g->getId());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"步兵8", "步兵6", "步兵7"}));
  for (const char* uid : {"步兵6", "步兵7", "步兵8"}) EXPECT_TRUE(unitById(uid)->hasStatus("中毒")) << uid;

  // An AI change with a fixed target that has fallen gives no fixed general.
  unitById("澜川")->battleModel->setDie(true);
  Calls ai;
  core::EventMgr::triggerEvent(EC::PLOT_RANGE_CHANGE_AI, kEnemies, 10, 1, 18, 5, std::string("攻击武将"),
                               std::string("澜川"), Value(), Value(), ai.fn());
  EXPECT_EQ(ai.count(), 1);
  for (const char* uid : {"步兵6", "步兵7", "步兵8"}) {
    EXPECT_EQ(unitById(uid)->getAiType(), std::optional<std::string>("攻击武将")) << uid;
    EXPECT_FALSE(unitById(uid)->getFixGeneral()) << uid;
  }
  // One unit, a living target and a fixed cell.
  Calls one;
  core::EventMgr::triggerEvent(EC::PLOT_CHANGE_AI, std::string("步兵6"), std::string("攻击武将"),
                               std::string("主角"), Value(), Value(), one.fn());
  EXPECT_EQ(unitById("步兵6")->getFixGeneral(), unitById("主角"));
  core::EventMgr::triggerEvent(EC::PLOT_CHANGE_AI, std::string("步兵7"), std::string("到指定点"), Value(), 6, 9,
                               one.fn());
  ASSERT_EQ(unitById("步兵7")->getFixTiles().size(), 1u);
  EXPECT_EQ(unitById("步兵7")->getFixTiles()[0].row, 9);
  EXPECT_EQ(unitById("步兵7")->getFixTiles()[0].col, 6);
  EXPECT_EQ(one.count(), 2);
}

TEST_F(StoryUnits, AStatusForAllEnemiesGoesRowByRowAndScriptedExchangesCallBack) {
  start();
  log.watch({EC::MOVE_TO_NODE});
  Calls all;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_STATUS, std::string("混乱"), std::string("allEnemies"), all.fn());
  advance(5);
  EXPECT_EQ(all.count(), 1);
  std::vector<std::string> order;
  for (const auto& r : log.raised) {
    auto g = battlemap::eventUnit(r.args, 0);
    if (g && (order.empty() || order.back() != g->getId())) order.push_back(g->getId());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"步兵8", "步兵6", "步兵7"}));

  // The scripted strike: the enemy of script index 0 on the player of index 1.
  Calls struck, done;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL_ATTACK, std::string("enemy"), 0, std::string("player"), 1,
                               std::string("left"), struck.fn());
  EXPECT_EQ(struck.count(), 0);
  advance(3);
  EXPECT_EQ(struck.count(), 1);
  EXPECT_FALSE(unitById("澜川")->isDie());
  // The action end of the player of index 0 runs its win/loss check first.
  steps.clear();
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL_ACTION_DONE, std::string("player"), 0, done.fn());
  advance(0.5);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(steps.size(), 1u);
  EXPECT_TRUE(unitById("主角")->isActionDone());
  // A side and index without a unit: at once.
  Calls none;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL_ACTION_DONE, std::string("friend"), 0, none.fn());
  EXPECT_EQ(none.count(), 1);
}

TEST_F(StoryUnits, FallsAndWithdrawals) {
  start();
  // One unit, isDead false: it blinks as it falls and is hidden after 0.4 s.
  GeneralPtr e6 = unitById("步兵6");
  Calls fell;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_RETREAT, std::string("步兵6"), false, fell.fn());
  EXPECT_TRUE(e6->isDie());
  advance(0.3);
  EXPECT_EQ(fell.count(), 0);
  EXPECT_TRUE(e6->isVisible());
  advance(0.15);
  EXPECT_EQ(fell.count(), 1);
  EXPECT_FALSE(e6->isVisible());

  // A rectangle with isDead false: the others withdraw one after another.
  log.watch({EC::GENERAL_DIE});
  Calls withdrew;
  core::EventMgr::triggerEvent(EC::PLOT_RANGE_RETREAT, kEnemies, 10, 1, 18, 5, false, withdrew.fn());
  advance(0.45);
  EXPECT_EQ(withdrew.count(), 0);
  advance(0.5);
  EXPECT_EQ(withdrew.count(), 1);
  EXPECT_TRUE(unitById("步兵7")->isDie() && unitById("步兵8")->isDie());
  EXPECT_FALSE(unitById("步兵8")->isVisible());
  EXPECT_EQ(log.count(EC::GENERAL_DIE), 2u);

  // An empty rectangle and an absent unit: at once.
  Calls empty, absent;
  core::EventMgr::triggerEvent(EC::PLOT_GENERALS_DISAPPEAR, kEnemies, 1, 1, 3, 3, empty.fn());
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_DISAPPEAR, std::string("无名"), absent.fn());
  EXPECT_EQ(empty.count() + absent.count(), 2);
  // The protagonist withdraws.
  Calls gone;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_DISAPPEAR, std::string("澜川"), gone.fn());
  advance(0.5);
  EXPECT_EQ(gone.count(), 1);
  EXPECT_TRUE(unitById("澜川")->isDie());
}

TEST_F(StoryUnits, RecoveryLetsEveryUnitActAgainAndFallenOnesComeBack) {
  start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr ally = unitById("澜川");
  hero->subHp(40);
  hero->subMp(3);
  const int mp = hero->getCurrentMp();
  hero->updateActionDoneStatus(true);
  Calls recovered;
  core::EventMgr::triggerEvent(EC::PLOT_ALL_GENERALS_RECOVER, recovered.fn());
  EXPECT_EQ(hero->getCurrentHp(), hero->getMaxHp());
  EXPECT_EQ(hero->getCurrentMp(), mp);
  EXPECT_FALSE(hero->isActionDone());
  advance(0.25);
  EXPECT_EQ(recovered.count(), 0);
  advance(0.1);
  EXPECT_EQ(recovered.count(), 1);

  // Script index 1 among the fallen player units: back on (row 10, col 7)
  // with 30 % of its HP.
  ally->subHp(ally->getCurrentHp());
  ally->battleModel->setDie(true);
  ally->setHide(true);
  Calls reborn;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_REBORN, 1, 7, 10, std::string("up"), reborn.fn());
  EXPECT_EQ(reborn.count(), 1);
  EXPECT_FALSE(ally->isDie());
  EXPECT_EQ(ally->getRow(), 10);
  EXPECT_EQ(ally->getCol(), 7);
  EXPECT_EQ(ally->getCurrentHp(), ally->getMaxHp() * 3 / 10);
}

TEST_F(StoryUnits, PlacementEquipmentLevelAndRetreatWords) {
  start();
  GeneralPtr third = unitById("步兵1");  // script index 2
  Calls placed, byUid;
  core::EventMgr::triggerEvent(EC::PLOT_PLAYER_INIT, std::string("步兵1"), 8, 8, std::string("down"), false,
                               byUid.fn());
  EXPECT_EQ(byUid.count(), 1);
  EXPECT_NE(third->getRow(), 8);
  core::EventMgr::triggerEvent(EC::PLOT_PLAYER_INIT, 2, 8, 7, std::string("left"), true, placed.fn());
  EXPECT_EQ(placed.count(), 1);
  EXPECT_EQ(third->getRow(), 7);
  EXPECT_EQ(third->getCol(), 8);
  EXPECT_EQ(third->getDir(), "left");
  EXPECT_FALSE(third->isVisible());

  GeneralPtr hero = unitById("主角");
  const int level = hero->getLevel();
  Calls levels, equip, words;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_ADD_LEVEL, std::string("主角"), 2, levels.fn());
  EXPECT_EQ(hero->getLevel(), level + 2);
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_INIT_EQUIP, std::string("主角"), std::string("大剑"), 3, Value(),
                               Value(), Value(), equip.fn());
  EXPECT_EQ(hero->getEquipId("wuqi"), "大剑");
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_PLAYER_RETREATWORDS, std::string("主角"), false, words.fn());
  EXPECT_FALSE(hero->battleModel->isShowRetreatWords());
  EXPECT_EQ(levels.count() + equip.count() + words.count(), 3);
}

TEST_F(StoryUnits, ReviveAndPlaceNeverPutTwoUnitsOnOneCell) {
  start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr ally = unitById("澜川");    // script index 1
  GeneralPtr third = unitById("步兵1");  // script index 2
  const int heroRow = hero->getRow(), heroCol = hero->getCol();
  // Whoever stands on a cell is still the one found there, and the newcomer
  // stands on the free cell nearest to the one asked for.
  auto expectBeside = [](const GeneralPtr& unit, const GeneralPtr& occupant, int row, int col) {
    EXPECT_EQ(MU::getGeneralByRowAndCol(row, col).get(), occupant.get());
    EXPECT_EQ(MU::getGeneralByRowAndCol(unit->getRow(), unit->getCol()).get(), unit.get());
    EXPECT_EQ(std::abs(unit->getRow() - row) + std::abs(unit->getCol() - col), 1);
  };

  ally->subHp(ally->getCurrentHp());
  ally->battleModel->setDie(true);
  ally->setHide(true);
  Calls reborn;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_REBORN, 1, heroCol, heroRow, std::string("up"), reborn.fn());
  EXPECT_EQ(reborn.count(), 1);
  EXPECT_FALSE(ally->isDie());
  expectBeside(ally, hero, heroRow, heroCol);

  GeneralPtr enemy = unitById("步兵6");
  const int enemyRow = enemy->getRow(), enemyCol = enemy->getCol();
  Calls placed;
  core::EventMgr::triggerEvent(EC::PLOT_PLAYER_INIT, 2, enemyCol, enemyRow, std::string("left"), false, placed.fn());
  EXPECT_EQ(placed.count(), 1);
  expectBeside(third, enemy, enemyRow, enemyCol);

  // Its own cell is free for the unit itself.
  const int row = third->getRow(), col = third->getCol();
  core::EventMgr::triggerEvent(EC::PLOT_PLAYER_INIT, 2, col, row, std::string("down"), false, placed.fn());
  EXPECT_EQ(third->getRow(), row);
  EXPECT_EQ(third->getCol(), col);
}

}  // namespace
}  // namespace map_test
