// The battle field read from its map file: size, terrain, start points,
// conversions between cells, map pixels and screen points, terrain changes
// and which strategies a cell supports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/MapUtils.h"
#include "core/Assert.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/tmx/TmxMap.h"
#include "grid_support.h"
#include "rules/MagicInfo.h"

namespace MapUtils = battle::MapUtils;
using battle::Cell;
using battle::StartPoint;
using grid_test::GridTest;

namespace {

// Checks the map functions against one loaded battle that they share, so a test loads its own map
// before asking about cells. This fixture reads a real map file through the engine's search paths;
// the tests on GridTest mostly build small maps from text, where one character is one cell. Rows
// and columns count from 1 at the top left. Positions come in two forms, engine points with y
// upwards and map points with y measured from the top edge, and much of the arithmetic below is
// the step between them.
class GridFixtureMap : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    // Taken before the test folder is added; saved later, the list would carry that folder into
    // the following tests.
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().addSearchPath(std::string(QUELT_TEST_DATA_DIR) + "/battle/", true);
    // Needs the search path added above, since the map is named without a folder.
    MapUtils::initLevel("grid_fixture.tmx");
  }
  // Undoes the setup in reverse order. The search paths belong to a shared FileUtils instance, so
  // they would otherwise outlive this test.
  void TearDown() override {
    engine::FileUtils::instance().setSearchPaths(savedPaths_);
    GridTest::TearDown();
  }

 private:
  std::vector<std::string> savedPaths_;
};

TEST_F(GridFixtureMap, ReadsSizeResourcesAndTerrainOfTheMapFile) {
  EXPECT_EQ(MapUtils::getRows(), 15);
  EXPECT_EQ(MapUtils::getCols(), 20);
  EXPECT_EQ(MapUtils::getBlockWidth(), 48);
  EXPECT_EQ(MapUtils::getBlockHeight(), 48);
  // 20 columns of 48 give 960, and 15 rows of 48 give the height of 720.
  EXPECT_EQ(MapUtils::getMapWidth(), 960);
  EXPECT_EQ(MapUtils::getMapHeight(), 720);
  EXPECT_EQ(MapUtils::getMapId(), "grid_fixture.tmx");
  EXPECT_EQ(MapUtils::getBackgroundRes(), "quelt/tmx/grid_fixture.tmx");
  EXPECT_EQ(MapUtils::getBackgroundSmallRes(), "quelt/tmx/small/7.png");

  struct Sample {
    int row, col;
    const char* tile;
  };
  const Sample samples[] = {
      {1, 11, "大河"}, {15, 11, "大河"}, {2, 3, "山地"},
      {2, 4, "树林"},  // covered by 山地 and 树林: the terrain taken last wins
      {3, 1, "树林"},  {5, 5, "荒地"},   {8, 20, "城门"},
      {1, 1, "平原"},  // only a layer that is no terrain covers it
      {10, 10, "平原"}, {15, 20, "平原"},
  };
  for (const Sample& s : samples) {
    EXPECT_EQ(MapUtils::getTileName(s.row, s.col), s.tile) << s.row << "," << s.col;
    // The info lookup falls back to plain for a name its table lacks, so a matching name here also
    // shows that the terrain has a table entry.
    EXPECT_EQ(MapUtils::getTileInfo(s.row, s.col).name, s.tile) << s.row << "," << s.col;
  }
}

// The number in an object's name becomes the key of its start point. Gaps are kept: the player
// group has 0, 1 and 3, and nothing moves up to fill 2.
TEST_F(GridFixtureMap, ReadsTheStartPointsOfTheThreeGroups) {
  const battle::BeginPoses& poses = MapUtils::getBeginPoses();
  // "1" appears twice: the later object wins.
  EXPECT_EQ(poses.playerBegin, (std::map<int, StartPoint>{
                                   {0, {1, 1, "down"}}, {1, {3, 4, "up"}}, {3, {4, 3, "left"}}}));
  // A point object without a size stands for the tile it lies in.
  EXPECT_EQ(poses.friendAIBegin, (std::map<int, StartPoint>{{1, {7, 6, "left"}}}));
  // A tile object's y is its bottom edge; the cell is the one below its top.
  EXPECT_EQ(poses.enemyAIBegin, (std::map<int, StartPoint>{{1, {15, 20, "up"}}, {2, {5, 11, "down"}}}));
}

// The first battle is given terrain, a changed cell, a unit and a current unit, so that anything
// surviving the second load is visible.
TEST_F(GridTest, LoadingABattleReplacesTerrainUnitsAndCurrentUnit) {
  grid_test::loadTextMap({"m..", "...", "..."}, "a.tmx");
  MapUtils::changeTileType(2, 2, "火");
  auto unit = grid_test::addUnit("铖野", "player", 1, 1);
  MapUtils::setCurrentGeneral(unit);

  grid_test::loadTextMap({"...", ".m.", "..."}, "b.tmx");
  EXPECT_EQ(MapUtils::getMapId(), "b.tmx");
  EXPECT_EQ(MapUtils::getTileName(1, 1), "平原");
  // This cell was turned to fire in the first battle; a change kept across loads would hide the
  // new map's mountain.
  EXPECT_EQ(MapUtils::getTileName(2, 2), "山地");
  EXPECT_TRUE(MapUtils::getAllGenerals2().empty());
  EXPECT_EQ(MapUtils::getCurrentGeneral(), nullptr);
}

// Tries a load that fails at three stages: on the name, on finding the file, and on reading the
// start points of a map whose terrain is fine. The last is the hardest to survive, because terrain
// may already have been read when the error appears.
TEST_F(GridTest, AFailedLoadLeavesTheLoadedBattleAsItWas) {
  grid_test::loadTextMap({"m..", "..."}, "kept.tmx");
  auto unit = grid_test::addUnit("铖野", "player", 1, 1);

  // A map name may not lead out of the map folder.
  for (const char* bad : {"../31.tmx", "sub/31.tmx", "..", ""}) {
    EXPECT_THROW(MapUtils::initLevel(bad), core::AssertionError) << bad;
  }
  EXPECT_THROW(MapUtils::initLevel("missing_grid_map.tmx"), engine::tmx::TmxError);

  engine::tmx::TmxMap broken = grid_test::textMap({"...", "..."});
  engine::tmx::TmxObjectGroup group;
  group.name = "enemyAIBegin";
  engine::tmx::TmxObject obj;
  obj.name = "首领";
  obj.width = obj.height = 48;
  group.objects.push_back(obj);
  broken.objectGroups.push_back(group);
  // Caught by hand because the message matters too: it has to name both the map and the object, so
  // that a map maker can find the mistake.
  try {
    MapUtils::initLevel(broken, "broken.tmx");
    ADD_FAILURE() << "a start object without a number was accepted";
  } catch (const core::AssertionError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.tmx"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("首领"), std::string::npos) << e.what();
  }

  EXPECT_EQ(MapUtils::getMapId(), "kept.tmx");
  EXPECT_EQ(MapUtils::getRows(), 2);
  // The telling check: the broken map also has 2 rows, but its first cell is plain, so a
  // half-finished load would show here and not in the row count.
  EXPECT_EQ(MapUtils::getTileName(1, 1), "山地");
  EXPECT_EQ(MapUtils::getAllGenerals2(), MapUtils::UnitList{unit});
}

TEST_F(GridTest, BeforeAnyMapTheMapSizeIsTheScreenSize) {
  engine::Size screen = engine::Director::instance().getVisibleSize();
  EXPECT_EQ(MapUtils::getMapWidth(), screen.width);
  EXPECT_EQ(MapUtils::getMapHeight(), screen.height);
}

TEST_F(GridTest, CellsAndMapPointsConvertBothWays) {
  grid_test::loadPlainMap(15, 20);
  // The top row has the largest y: 720 - 48 = 672. The last cell starts at x = 19 * 48 = 912 and y
  // = 0.
  EXPECT_EQ(MapUtils::getPosByRowAndCol(1, 1), engine::Vec2(0, 672));
  EXPECT_EQ(MapUtils::getPosByRowAndCol(15, 20), engine::Vec2(912, 0));

  struct Case {
    float x, yTop;
    int row, col;
  };
  // For the point 100, 300 the whole steps are 100 / 48 = 2 and 300 / 48 = 6; counting from 1
  // makes that column 3, row 7.
  for (const Case& c : {Case{0, 0, 1, 1}, Case{47, 47, 1, 1}, Case{48, 48, 2, 2}, Case{959.5f, 719.5f, 15, 20},
                        Case{100, 300, 7, 3}}) {
    EXPECT_EQ(MapUtils::getRowAndColByPos(c.x, c.yTop), (Cell{c.row, c.col})) << c.x << "," << c.yTop;
  }
  // A cell's position is its bottom-left corner, which lies on the lower
  // edge and so belongs to the cell below.
  for (Cell cell : {Cell{1, 1}, Cell{7, 12}, Cell{14, 20}}) {
    engine::Vec2 p = MapUtils::getPosByRowAndCol(cell.row, cell.col);
    EXPECT_EQ(MapUtils::getRowAndColByPos(p.x, MapUtils::getMapHeight() - p.y), (Cell{cell.row + 1, cell.col}));
  }
  // Snaps a top-down point to the corner of its cell: 100, 300 lies in row 7, column 3, whose
  // corner is 96, 384.
  EXPECT_EQ(MapUtils::getPosByPos(100, 300), MapUtils::getPosByRowAndCol(7, 3));
}

TEST_F(GridTest, ScreenConversionsFollowTheScrolledMapPicture) {
  grid_test::loadPlainMap(15, 20);
  engine::NodePtr layer = engine::Node::create();
  engine::NodePtr mapBg = engine::Node::create();
  layer->setPosition(10, 20);
  layer->addChild(mapBg);
  mapBg->setPosition(-100, -50);  // scrolled left and down

  // Both parents' offsets add up: 0 - 100 + 10 = -90 and 672 - 50 + 20 = 642.
  EXPECT_EQ(MapUtils::getTouchPosByRowAndCol(1, 1, *mapBg), engine::Vec2(-90, 642));
  EXPECT_EQ(MapUtils::getTouchPosByMapPos(48, 0, *mapBg), engine::Vec2(-42, -30));
  EXPECT_EQ(MapUtils::getRowAndColByTouchPos(-90 + 1, 642 + 47, *mapBg), (Cell{1, 1}));
  // The result is measured from the top, 720 - 672 = 48, whereas getTouchPosByMapPos takes y from
  // the bottom. Feeding one into the other without flipping y would mirror the point.
  EXPECT_EQ(MapUtils::getMapPosByTouchPos(-90, 642, *mapBg), engine::Vec2(0, 48));
  engine::Rect box = MapUtils::getRealTileBox(2, 3, *mapBg);
  EXPECT_EQ(box.origin, MapUtils::getTouchPosByRowAndCol(2, 3, *mapBg));
  EXPECT_EQ(box.size, engine::Size(48, 48));

  // Scaled too: the centre of every cell on screen leads back to the cell.
  mapBg->setScale(1.5f);
  for (Cell cell : {Cell{1, 1}, Cell{8, 9}, Cell{15, 20}}) {
    engine::Vec2 p = MapUtils::getPosByRowAndCol(cell.row, cell.col);
    // Centres are used because a corner lies on a cell border, where rounding after scaling could
    // pick the neighbour.
    engine::Vec2 s = MapUtils::getTouchPosByMapPos(p.x + 24, p.y + 24, *mapBg);
    EXPECT_EQ(MapUtils::getRowAndColByTouchPos(s.x, s.y, *mapBg), cell) << cell.row << "," << cell.col;
  }
}

TEST_F(GridTest, ScreenHalvesAreTakenAgainstTheScreenCentre) {
  grid_test::loadPlainMap(15, 20);
  engine::Size screen = engine::Director::instance().getVisibleSize();
  const float cx = screen.width / 2, cy = screen.height / 2;
  auto area = MapUtils::getMapAreaByTouchPos(cx - 1, cy - 1);
  EXPECT_TRUE(area.isLeft);
  EXPECT_TRUE(area.isBottom);
  // The centre line itself counts as right, so x = cx is already not left.
  area = MapUtils::getMapAreaByTouchPos(cx, cy + 1);
  EXPECT_FALSE(area.isLeft);
  EXPECT_FALSE(area.isBottom);

  engine::NodePtr mapBg = engine::Node::create();
  mapBg->setPosition(-cx, 0);
  area = MapUtils::getMapAreaByMapPos(cx + 10, 0, *mapBg);  // on screen at x = 10
  EXPECT_TRUE(area.isLeft);
  EXPECT_TRUE(area.isBottom);
}

TEST_F(GridTest, TerrainQueriesAndChanges) {
  grid_test::loadTextMap({"wv.", "m..", "..."});
  // A terrain name the table lacks keeps its name but reads as plain.
  MapUtils::changeTileType(3, 3, "未知地形");
  EXPECT_EQ(MapUtils::getTileName(3, 3), "未知地形");
  EXPECT_EQ(MapUtils::getTileInfo(3, 3).name, "平原");

  // Returns the name the cell had before, or nothing if it had none, so a caller can tell
  // untouched plain from a cell explicitly set to plain.
  EXPECT_EQ(MapUtils::setTileType(1, 3, "火"), std::nullopt);  // the cell had no name of its own
  EXPECT_TRUE(MapUtils::getTileInfo(1, 3).isCannotMove);
  EXPECT_EQ(MapUtils::setTileType(1, 3, "平原"), std::optional<std::string>("火"));
  EXPECT_FALSE(MapUtils::getTileInfo(1, 3).isCannotMove);
  EXPECT_EQ(MapUtils::setTileType(2, 1, "火陷阱"), std::optional<std::string>("山地"));

  EXPECT_EQ(MapUtils::getTileMark(1, 1), "boat");
  EXPECT_EQ(MapUtils::getTileMark(2, 2), "");
  EXPECT_TRUE(MapUtils::isRecoverTile(1, 2));
  EXPECT_FALSE(MapUtils::isRecoverTile(2, 2));
  EXPECT_TRUE(MapUtils::isFireTile(2, 1));
  MapUtils::changeTileType(2, 2, "火");
  EXPECT_FALSE(MapUtils::isFireTile(2, 2));  // a story fire is no trap

  // Outside the map: plain, and changes go nowhere.
  EXPECT_EQ(MapUtils::getTileName(0, 1), "平原");
  EXPECT_EQ(MapUtils::getTileName(4, 1), "平原");
  // Column 4 of a 3-column map would share a flat index with row 2, column 1: (1 - 1) * 3 + 3 = 3.
  // That is why the next check looks at that cell.
  EXPECT_EQ(MapUtils::setTileType(1, 4, "火"), std::nullopt);
  EXPECT_EQ(MapUtils::getTileName(2, 1), "火陷阱");
  // The top-down point forms read the same cells.
  EXPECT_EQ(MapUtils::getTileNameByPos(10, 10), "大河");
  EXPECT_EQ(MapUtils::getTileInfoByPos(60, 10).name, "村庄");
}

TEST_F(GridTest, StrategiesNeedEveryElementTheirLimitNames) {
  grid_test::loadTextMap({".m", "w."});
  MapUtils::changeTileType(2, 2, "荒地");
  // The strategy table is shared between tests, so it is emptied before the rows are added and
  // again at the end.
  rules::resetMagicInfo();
  auto magic = [](std::string name, std::vector<std::string> tiles) {
    rules::MagicInfoRow row;
    row.name = std::move(name);
    // Without tiles the row gets no limit at all, which permits the strategy even on the river.
    if (!tiles.empty()) {
      row.limit = rules::MagicLimit{};
      row.limit->tiles = std::move(tiles);
    }
    rules::putMagicRow(row);
  };
  magic("火计", {});
  magic("落石", {"mountain"});
  magic("风火", {"fire", "wind"});

  struct Case {
    const char* magicId;
    int row, col;
    bool allowed;
  };
  // The wind and fire strategy needs both elements at once: plain offers them, while mountain and
  // river each lack at least one. The wasteland cell passes for the rockfall, so that limit asks
  // for an element and not for the terrain named mountain.
  for (const Case& c : {Case{"火计", 1, 1, true}, Case{"火计", 2, 1, true}, Case{"落石", 1, 1, false},
                        Case{"落石", 1, 2, true}, Case{"落石", 2, 2, true}, Case{"风火", 1, 1, true},
                        Case{"风火", 1, 2, false}, Case{"风火", 2, 1, false}}) {
    EXPECT_EQ(MapUtils::isSupportMagicTile(c.magicId, c.row, c.col), c.allowed)
        << c.magicId << " on " << MapUtils::getTileName(c.row, c.col);
  }
  try {
    MapUtils::isSupportMagicTile("无名", 1, 1);
    ADD_FAILURE() << "an unknown strategy was accepted";
  } catch (const core::AssertionError& e) {
    EXPECT_STREQ(e.what(), "策略错误，不是有效的策略:无名");
  }
  rules::resetMagicInfo();
}

}  // namespace
