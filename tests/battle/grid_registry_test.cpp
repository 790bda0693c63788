// The unit registry's queries: each one's filter (shown, alive, the script's
// hidden flag) against one mixed battle, and what they answer once the
// battle's units are gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/UnitRegistry.h"
#include "grid_support.h"

namespace MapUtils = battle::MapUtils;
using grid_test::addUnit;
using grid_test::FakePtr;
using grid_test::GridTest;
using grid_test::ids;
using Ids = std::vector<std::string>;

namespace {

// Checks which units each registry query lets through. The fixture fills one battle with units
// that differ in being shown, alive and flagged hidden by a script; addUnit registers them in
// order and also keeps them alive, because the registry only refers to them. List queries are
// compared by id and order, single lookups by pointer. The last test lets its units go, so it uses
// GridTest directly and makes its own.
class GridRegistry : public grid_test::GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    grid_test::loadPlainMap(6, 8);
    // Players.
    yunzhou = addUnit("昀舟", "player", 1, 1, 0);
    lanchuan = addUnit("澜川", "player", 1, 2, 1);  // dead, death animation over
    lanchuan->dead = true;
    lanchuan->visible = false;
    chengye = addUnit("铖野", "player", 1, 3, 2);  // hidden by a script
    chengye->visible = false;
    chengye->hide = true;
    // An absent flag is not the same as false: getAllPlayerGeneralUnhidden leaves this unit out.
    fengxian = addUnit("枫弦", "player", 1, 4, 3);  // a script gave no hidden flag
    fengxian->hide = std::nullopt;
    lifeng = addUnit("砺锋", "player", 1, 5, 4);  // dead, still shown while it falls
    lifeng->dead = true;
    // Alive and not shown, like 铖野, but the false flag lets the unhidden query list it.
    tanli = addUnit("檀砾", "player", 1, 6, 5);  // not shown, flag false
    tanli->visible = false;
    // Friends.
    censhuo = addUnit("岑朔", "friend", 2, 1, 0);  // dead but shown
    censhuo->dead = true;
    // Enemies.
    jiyu = addUnit("霁屿", "enemy", 3, 1, 0);
    moheng = addUnit("墨衡", "enemy", 3, 2, 1);  // alive, not shown
    moheng->visible = false;
    tieya = addUnit("铁崖", "enemy", 3, 3, 2);
    tieya->dead = true;
    tieya->visible = false;
    // With two shown, living units on (1, 1) the occupant lookup has to settle on one; 昀舟 was
    // registered first.
    zhuyin = addUnit("竹隐", "enemy", 1, 1, 3);  // stands on 昀舟's cell
  }

  FakePtr yunzhou, lanchuan, chengye, fengxian, lifeng, tanli, censhuo, jiyu, moheng, tieya, zhuyin;
};

TEST_F(GridRegistry, ListQueriesApplyTheirExactFilters) {
  struct Case {
    const char* query;
    std::function<MapUtils::UnitList()> run;
    Ids expected;
  };
  // The plain side lists want units shown and alive, true drops the shown condition, and _all
  // drops both. 岑朔 is dead, so the first two friend lists are empty, without a placeholder.
  // getAllPlayerAndFriendGenerals answers the asking unit's own camp, which for an enemy means the
  // enemies. Range corners are given as column, row, column, row.
  const std::vector<Case> cases = {
      {"getAllPlayersGeneral()", [] { return MapUtils::getAllPlayersGeneral(); }, {"昀舟", "枫弦"}},
      {"getAllPlayersGeneral(true)", [] { return MapUtils::getAllPlayersGeneral(true); },
       {"昀舟", "铖野", "枫弦", "檀砾"}},
      {"getAllPlayerGeneralUnhidden", [] { return MapUtils::getAllPlayerGeneralUnhidden(); }, {"昀舟", "檀砾"}},
      {"getAllPlayerGeneral_all", [] { return MapUtils::getAllPlayerGeneral_all(); },
       {"昀舟", "澜川", "铖野", "枫弦", "砺锋", "檀砾"}},
      {"getAllFriendsGeneral()", [] { return MapUtils::getAllFriendsGeneral(); }, {}},
      {"getAllFriendsGeneral(true)", [] { return MapUtils::getAllFriendsGeneral(true); }, {}},
      {"getAllFriendsGeneral_all", [] { return MapUtils::getAllFriendsGeneral_all(); }, {"岑朔"}},
      {"getAllEnemiesGeneral()", [] { return MapUtils::getAllEnemiesGeneral(); }, {"霁屿", "竹隐"}},
      {"getAllEnemiesGeneral(true)", [] { return MapUtils::getAllEnemiesGeneral(true); },
       {"霁屿", "墨衡", "竹隐"}},
      {"getAllEnemiesGeneral_all", [] { return MapUtils::getAllEnemiesGeneral_all(); },
       {"霁屿", "墨衡", "铁崖", "竹隐"}},
      {"getGeneralsBySide(enemy)", [] { return MapUtils::getGeneralsBySide("enemy"); }, {"霁屿", "竹隐"}},
      {"getGeneralsBySide(player, friend)",
       [] { return MapUtils::getGeneralsBySide(std::vector<std::string>{"player", "friend"}); }, {"昀舟", "枫弦"}},
      {"getAllGenerals", [] { return MapUtils::getAllGenerals(); }, {"昀舟", "枫弦", "霁屿", "竹隐"}},
      {"getAllGenerals2", [] { return MapUtils::getAllGenerals2(); },
       {"昀舟", "澜川", "铖野", "枫弦", "砺锋", "檀砾", "岑朔", "霁屿", "墨衡", "铁崖", "竹隐"}},
      {"getAllOppositeGenerals(friend)", [this] { return MapUtils::getAllOppositeGenerals(*censhuo); },
       {"霁屿", "竹隐"}},
      {"getAllOppositeGenerals(enemy)", [this] { return MapUtils::getAllOppositeGenerals(*jiyu); },
       {"昀舟", "枫弦"}},
      {"getAllPlayerAndFriendGenerals(enemy)",
       [this] { return MapUtils::getAllPlayerAndFriendGenerals(*jiyu); }, {"霁屿", "竹隐"}},
      {"getAllPlayerAndFriendGenerals(player)",
       [this] { return MapUtils::getAllPlayerAndFriendGenerals(*yunzhou); }, {"昀舟", "枫弦"}},
      // Columns 1 to 4, rows 1 to 3, corners given either way round.
      {"getRangeGeneralsBySide(4,1,1,3)",
       [] { return MapUtils::getRangeGeneralsBySide(4, 1, 1, 3, {"player", "enemy"}); },
       {"昀舟", "枫弦", "霁屿", "竹隐"}},
      {"getRangeGeneralsBySide(1,3,4,1)",
       [] { return MapUtils::getRangeGeneralsBySide(1, 3, 4, 1, {"player", "enemy"}); },
       {"昀舟", "枫弦", "霁屿", "竹隐"}},
      {"getRangeGeneralsBySide(2,1,4,3 enemy)",
       [] { return MapUtils::getRangeGeneralsBySide(2, 1, 4, 3, {"enemy"}); }, {}},
      {"getRangeGeneralsBySide(1,2,1,3 enemy, friend)",
       [] { return MapUtils::getRangeGeneralsBySide(1, 2, 1, 3, {"enemy", "friend"}); }, {"霁屿"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(c.run()), c.expected) << c.query;
}

TEST_F(GridRegistry, SingleUnitQueries) {
  // The occupant: the first shown living unit; hidden and dead units occupy nothing.
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(1, 1), yunzhou);
  // 墨衡 is here but not shown; in the next check 砺锋 is shown but dead. Either is enough to leave
  // the cell empty.
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(3, 2), nullptr);
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(1, 5), nullptr);
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(0, 0), nullptr);
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(3, 1), jiyu);

  EXPECT_EQ(MapUtils::isGeneralAlive("player", 0), true);
  EXPECT_EQ(MapUtils::isGeneralAlive("player", 1), false);
  EXPECT_EQ(MapUtils::isGeneralAlive("enemy", 1), true);  // hidden, but alive
  // No friend has index 3; the missing value keeps an unknown unit apart from a dead one.
  EXPECT_EQ(MapUtils::isGeneralAlive("friend", 3), std::nullopt);

  EXPECT_EQ(MapUtils::getGeneralByScriptIndex(2), chengye);  // shown is not asked
  // The living enemy 墨衡 also has index 1 and is not found; nor is the dead friend 岑朔 found by
  // index 0 below.
  EXPECT_EQ(MapUtils::getGeneralByScriptIndex(1), nullptr);
  EXPECT_EQ(MapUtils::getDieGeneralByScriptIndex(1), lanchuan);
  EXPECT_EQ(MapUtils::getDieGeneralByScriptIndex(0), nullptr);

  EXPECT_EQ(MapUtils::getGeneralById("澜川"), nullptr);
  // The second argument admits dead units. 墨衡 is found without it, since being shown is not asked.
  EXPECT_EQ(MapUtils::getGeneralById("澜川", true), lanchuan);
  EXPECT_EQ(MapUtils::getGeneralById("墨衡"), moheng);
  EXPECT_EQ(MapUtils::getGeneralById("无名"), nullptr);
  EXPECT_EQ(MapUtils::getDieGeneralById("澜川"), lanchuan);
  EXPECT_EQ(MapUtils::getDieGeneralById("昀舟"), nullptr);

  EXPECT_TRUE(MapUtils::hasFriendsGenerals());  // its only friend is dead but shown
  // Only the shown flag decides here: 岑朔 was dead before this line too.
  censhuo->visible = false;
  EXPECT_FALSE(MapUtils::hasFriendsGenerals());

  EXPECT_EQ(MapUtils::getFirstVisiblePlayer(), yunzhou);
  yunzhou->visible = false;
  fengxian->visible = false;
  // 澜川, 铖野 and 檀砾 were not shown from the start, so 砺锋 is the only one left.
  EXPECT_EQ(MapUtils::getFirstVisiblePlayer(), lifeng);  // shown while dead counts
}

// Units come from makeUnit, since addUnit would keep a second owner in mapViewUnits and none would
// go away.
TEST_F(GridTest, GoneUnitsAnswerThePlaceholderAndNothingElse) {
  grid_test::loadPlainMap(4, 4);
  // The map view owns its units; the registry only refers to them.
  std::vector<FakePtr> view = {grid_test::makeUnit("昀舟", "player", 1, 1, 0),
                               grid_test::makeUnit("澜川", "player", 1, 2, 1),
                               grid_test::makeUnit("霁屿", "enemy", 3, 3, 0)};
  for (const FakePtr& u : view) MapUtils::addGeneral(u);
  MapUtils::setCurrentGeneral(view[2]);
  // With this second owner 昀舟 outlives the clear below, while 澜川 and 霁屿 are destroyed.
  FakePtr kept = view[0];  // something still holds the first unit
  view.clear();

  // The player lists answer a single placeholder although 昀舟 still exists, and the friend list
  // does so although no friend was added.
  for (const auto& list : {MapUtils::getAllPlayersGeneral(), MapUtils::getAllEnemiesGeneral(),
                           MapUtils::getAllFriendsGeneral(true), MapUtils::getAllPlayerGeneralUnhidden(),
                           MapUtils::getAllPlayerGeneral_all(), MapUtils::getAllEnemiesGeneral_all(),
                           MapUtils::getGeneralsBySide("player")}) {
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(MapUtils::isPlaceholder(list[0]));
  }
  // The other queries skip what is gone.
  EXPECT_EQ(ids(MapUtils::getAllGenerals2()), Ids{"昀舟"});
  EXPECT_EQ(MapUtils::getGeneralByRowAndCol(1, 2), nullptr);
  EXPECT_EQ(MapUtils::getGeneralById("霁屿", true), nullptr);
  // Gone is not dead: the answer is no value instead of false.
  EXPECT_EQ(MapUtils::isGeneralAlive("enemy", 0), std::nullopt);
  // Being the current unit does not keep 霁屿 alive.
  EXPECT_EQ(MapUtils::getCurrentGeneral(), nullptr);
  // 霁屿 stood here; a gone unit no longer occupies its cell.
  EXPECT_TRUE(MapUtils::canPutGeneral(3, 3));
}

}  // namespace
