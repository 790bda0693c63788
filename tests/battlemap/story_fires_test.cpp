// Story fires, fire traps and obstacles on the battle map, raised as the
// battle scripts and the fire-setting strategy raise them, and the
// battlefield record a battle save keeps of them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlemap/MapViewConst.h"
#include "battlemap/MapViewFires.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
namespace MU = battle::MapUtils;
using core::Value;

// A continuation that counts its calls.
struct Calls {
  std::shared_ptr<int> n = std::make_shared<int>(0);
  std::function<void()> fn() const {
    return [n = n] { ++*n; };
  }
  int count() const { return *n; }
};

class StoryFires : public MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::newTable(), true);
    endOpening();
    return view;
  }
  // The pictures of a kind standing on the field, in the order added.
  template <typename T>
  std::vector<std::shared_ptr<T>> onField(const battlemap::MapView& view) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& child : view.bg->getChildren())
      if (auto p = std::dynamic_pointer_cast<T>(child)) out.push_back(p);
    return out;
  }
  void rebuildFrom(const Value& record) {
    gd().removeMapView();
    advance(0.1);
    setUpBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::newTable(), true);
    gd().mapData = record;
    buildView();
  }
};

TEST_F(StoryFires, StoryFiresBurnTheirCellsAndComeBackFromTheSaveRecord) {
  auto view = start();
  Calls first, second;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_FIRE, 3, 4, first.fn());
  EXPECT_EQ(first.count(), 0);
  advance(0.1);
  EXPECT_EQ(first.count(), 1);
  core::EventMgr::triggerEvent(EC::PLOT_ADD_FIRE, 5, 6, second.fn());
  advance(0.2);
  EXPECT_EQ(second.count(), 1);

  auto fires = onField<battlemap::Fire>(*view);
  ASSERT_EQ(fires.size(), 2u);
  EXPECT_EQ(fires[0]->getPosition(), MU::getPosByRowAndCol(4, 3));
  EXPECT_EQ(fires[0]->getLocalZOrder(), battlemap::MapViewConst::ZORDER_FIRE);
  EXPECT_TRUE(fires[0]->holdsSheet());
  EXPECT_EQ(MU::getTileName(4, 3), "火");
  EXPECT_EQ(MU::getTileName(6, 5), "火");

  const Value record = view->getSaveData();
  EXPECT_EQ(record.get("fires"), Value::list({Value::record({{"row", 4}, {"col", 3}}),
                                              Value::record({{"row", 6}, {"col", 5}})}));
  EXPECT_EQ(record.get("obstacles"), Value::newTable());

  rebuildFrom(record);
  auto restored = battlemap::MapView::current();
  ASSERT_TRUE(restored);
  EXPECT_FALSE(restored->hasNonTouchLayer());
  EXPECT_EQ(onField<battlemap::Fire>(*restored).size(), 2u);
  EXPECT_EQ(MU::getTileName(4, 3), "火");
  EXPECT_EQ(MU::getTileName(6, 5), "火");
  // Fires lit after the restore join the restored list; the save record
  // handed in stays as it was.
  core::EventMgr::triggerEvent(EC::PLOT_ADD_FIRE, 7, 8, std::function<void()>([] {}));
  EXPECT_EQ(restored->getSaveData().get("fires").length(), 3u);
  EXPECT_EQ(record.get("fires").length(), 2u);
}

TEST_F(StoryFires, AFireTrapIsLaidOnlyWhereUnitsMayWalkAndIsNotSaved) {
  auto view = start();
  const std::string before = MU::getTileName(12, 6);
  core::EventMgr::triggerEvent(EC::MAGIC_ADD_FIRE, 6, 12);
  EXPECT_EQ(MU::getTileName(12, 6), "火陷阱");
  ASSERT_EQ(gd().war.fires.size(), 1u);
  EXPECT_EQ(gd().war.fires[0].row, 12);
  EXPECT_EQ(gd().war.fires[0].col, 6);
  auto trap = gd().war.fires[0].icon.lock();
  ASSERT_TRUE(trap);
  EXPECT_EQ(trap->getParent(), view->bg.get());
  EXPECT_EQ(trap->getPosition(), MU::getPosByRowAndCol(12, 6));

  // The gate across row 9 cannot be entered: no trap opens it.
  core::EventMgr::triggerEvent(EC::MAGIC_ADD_FIRE, 9, 9);
  EXPECT_EQ(MU::getTileName(9, 9), "城门");
  EXPECT_EQ(gd().war.fires.size(), 1u);

  // A battle restored from a save taken now has no trap and the map's terrain.
  const Value record = view->getSaveData();
  EXPECT_EQ(record.get("fires"), Value::newTable());
  rebuildFrom(record);
  EXPECT_EQ(MU::getTileName(12, 6), before);
  EXPECT_TRUE(onField<battlemap::Fire>(*battlemap::MapView::current()).empty());
}

TEST_F(StoryFires, ObstaclesCloseTheirCellAndGiveBackItsTerrainWhenRemoved) {
  auto view = start();
  const std::string before = MU::getTileName(5, 8);
  Calls added;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, std::string("Gate-39"), true, std::string("城门"), 8, 5, false,
                               added.fn());
  EXPECT_EQ(added.count(), 1);
  auto obstacles = onField<battlemap::Obstacle>(*view);
  ASSERT_EQ(obstacles.size(), 1u);
  EXPECT_EQ(obstacles[0]->getName(), "Gate-39");
  EXPECT_EQ(obstacles[0]->getPicture(), std::optional<std::string>("quelt/obstacle/gate/39.png"));
  EXPECT_EQ(obstacles[0]->getPosition(), MU::getPosByRowAndCol(5, 8));
  EXPECT_EQ(obstacles[0]->getLocalZOrder(), battlemap::MapViewConst::ZORDER_OBSTACLE);
  EXPECT_EQ(MU::getTileName(5, 8), "城门");
  EXPECT_EQ(view->getSaveData().get("obstacles"),
            Value::list({Value::record({{"name", "Gate-39"}, {"row", 5}, {"col", 8}})}));

  // Removing: a name on another cell matches nothing; the right one blinks
  // for 0.2 s, then goes and calls back; a second removal calls back at once.
  Calls elsewhere, removed, again;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, std::string("Gate-39"), false, Value(), 9, 5, Value(),
                               elsewhere.fn());
  EXPECT_EQ(elsewhere.count(), 1);
  core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, std::string("Gate-39"), false, Value(), 8, 5, Value(),
                               removed.fn());
  advance(0.1);
  EXPECT_EQ(removed.count(), 0);
  EXPECT_TRUE(obstacles[0]->getParent());
  advance(0.15);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_FALSE(obstacles[0]->getParent());
  EXPECT_EQ(MU::getTileName(5, 8), before);
  EXPECT_EQ(view->getSaveData().get("obstacles"), Value::newTable());
  core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, std::string("Gate-39"), false, Value(), 8, 5, Value(),
                               again.fn());
  EXPECT_EQ(again.count(), 1);
}

TEST_F(StoryFires, EachObstacleKindGivesItsTerrainAndARestoredOneCanBeRemoved) {
  struct Case {
    std::string name;
    std::optional<std::string> picture;
    std::string tile;  // what the cell reads
  };
  const std::vector<Case> cases = {
      {"船", "quelt/obstacle/boat/boat1.png", "船"},
      {"起火船", "quelt/obstacle/boat/fire_boat1.png", "起火船"},
      {"木桩", std::nullopt, "平原"},
  };
  auto view = start();
  const std::string mapTile = MU::getTileName(6, 2);
  int col = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls added;
    core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, c.name, true, Value(), col, 6, true, added.fn());
    // A delayed add scrolls there first and calls back 0.1 s later.
    EXPECT_EQ(added.count(), 0);
    advance(0.1);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(onField<battlemap::Obstacle>(*view).back()->getPicture(), c.picture);
    EXPECT_EQ(MU::getTileName(6, col), c.tile);
    ++col;
  }
  const Value record = view->getSaveData();
  ASSERT_EQ(record.get("obstacles").length(), 3u);

  rebuildFrom(record);
  auto restored = battlemap::MapView::current();
  EXPECT_EQ(onField<battlemap::Obstacle>(*restored).size(), 3u);
  EXPECT_EQ(MU::getTileName(6, 2), "船");
  Calls removed;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_OBSTACLE, std::string("船"), false, Value(), 2, 6, Value(), removed.fn());
  advance(0.25);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(MU::getTileName(6, 2), mapTile);
  EXPECT_EQ(restored->getSaveData().get("obstacles").length(), 2u);
}

}  // namespace
}  // namespace map_test
