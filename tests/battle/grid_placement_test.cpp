// Facing between cells, the AI's blocking grids, where a unit may be put, and
// the start cell of every side with its fallbacks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MapUtils.h"
#include "core/Assert.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "grid_support.h"

namespace MapUtils = battle::MapUtils;
using battle::BattleKind;
using battle::StartPoint;
using grid_test::addUnit;
using grid_test::GridTest;

namespace {

// Checks the grid queries of MapUtils: directions between cells, the cost grids of one unit, cells
// free for placing a unit, and the choice of a start cell. Apart from the direction test, each
// test loads a map through initLevel after GridTest has reset the model, adds units where it needs
// them, and compares the answers. Rows and columns count from 1. The start cell tests also script
// the random source, so a roll must be pushed before the query that draws it.
TEST(GridDirections, FacingFromOneCellToAnother) {
  struct Case {
    int toRow, toCol;
    std::optional<std::string> defaultDir;
    std::optional<std::string> expected;
  };
  // Rows run downwards, so a smaller target row is up. From (5, 5) to (3, 9) the answer is up
  // although the column gap of 4 beats the row gap of 2. For the same cell the given default comes
  // back, even when it holds no value.
  const std::vector<Case> cases = {
      {5, 5, "left", "left"}, {5, 5, std::nullopt, std::nullopt},
      {5, 2, std::nullopt, "left"}, {5, 8, std::nullopt, "right"},
      {9, 5, std::nullopt, "down"}, {1, 5, std::nullopt, "up"},
      {3, 9, std::nullopt, "up"},  // a diagonal faces vertically
      {6, 4, std::nullopt, "down"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MapUtils::calcDirection(5, 5, c.toRow, c.toCol, c.defaultDir), c.expected) << c.toRow << "," << c.toCol;
  }
  EXPECT_EQ(MapUtils::getOppositeDir("left"), "right");
  EXPECT_EQ(MapUtils::getOppositeDir("right"), "left");
  EXPECT_EQ(MapUtils::getOppositeDir("up"), "down");
  EXPECT_EQ(MapUtils::getOppositeDir("down"), "up");
  EXPECT_EQ(MapUtils::getOppositeDir(""), std::nullopt);
  EXPECT_EQ(MapUtils::getOppositeDir("north"), std::nullopt);
}

// Fixture around one enemy unit, self. Units of each side, one hidden and one dead unit stand near
// it, so a rendered grid shows which of them count.
class GridBlocks : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    grid_test::loadTextMap({
        ".....",
        ".....",
        ".....",
        "m...#",
    });
    self = addUnit("霁屿", "enemy", 2, 2);
    self->costs = {{"山地", 3}};
    addUnit("墨衡", "enemy", 2, 3);
    addUnit("岑朔", "friend", 3, 3);
    addUnit("昀舟", "player", 3, 4);
    addUnit("铖野", "player", 1, 1)->visible = false;  // hidden
    // Since it stays visible, only the dead flag can keep it from blocking (1, 2).
    addUnit("铁崖", "enemy", 1, 2)->dead = true;       // dead, still shown
  }

  // Each cell as "B<cost>" (blocked) or "<cost>", row by row.
  static std::vector<std::string> render(const core::BlockGrid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.rows(); ++r) {
      std::string line;
      for (int c = 1; c <= g.cols(); ++c) {
        const core::BlockCell& cell = g.at(r, c);
        EXPECT_NE(cell.isBlock, cell.isNonBlock) << r << "," << c;
        if (c > 1) line += ' ';
        // The cast drops any fraction, so the text shows whole costs, such as 3 for the hill and
        // B999 for a blocked cell.
        line += (cell.isBlock ? "B" : "") + std::to_string(static_cast<int>(cell.cost));
      }
      out.push_back(line);
    }
    return out;
  }

  grid_test::FakePtr self;
};

// self blocks its own cell (2, 2) too. The impassable (4, 5) reads B999 like an occupied cell,
// while the hidden unit at (1, 1) and the dead one at (1, 2) leave a cost of 1.
TEST_F(GridBlocks, EveryOccupantBlocksTheFirstGrid) {
  EXPECT_EQ(render(MapUtils::getMapBlocksByGeneral(*self)), (std::vector<std::string>{
                                                                "1 1 1 1 1",
                                                                "1 B999 B999 1 1",
                                                                "1 1 B999 B999 1",
                                                                "3 1 1 1 B999",
                                                            }));
}

// For an enemy unit both friend and player are opponents, so (3, 3) and (3, 4) stay blocked, while
// self and its ally 墨衡 leave their cells at the terrain cost of 1.
TEST_F(GridBlocks, OnlyOpponentsBlockTheSecondGrid) {
  EXPECT_EQ(render(MapUtils::getMapBlocksByGeneral2(*self)), (std::vector<std::string>{
                                                                 "1 1 1 1 1",
                                                                 "1 1 1 1 1",
                                                                 "1 1 B999 B999 1",
                                                                 "3 1 1 1 B999",
                                                             }));
}

TEST_F(GridBlocks, AUnitMayBePutOnAnyFreePassableCellOfTheWholeMap) {
  struct Case {
    int row, col;
    bool free;
  };
  // The hill at (4, 1) costs more but is passable, and the hidden and dead units at (1, 1) and (1,
  // 2) do not occupy their cells. Coordinates just outside the 4 by 5 map answer false.
  for (const Case& c : {Case{4, 4, true},  // last row
                        Case{1, 5, true},  // last column
                        Case{4, 5, false}, Case{4, 1, true}, Case{1, 1, true}, Case{1, 2, true},
                        Case{2, 2, false}, Case{3, 3, false}, Case{0, 1, false}, Case{5, 1, false},
                        Case{1, 6, false}, Case{1, 0, false}}) {
    EXPECT_EQ(MapUtils::canPutGeneral(c.row, c.col), c.free) << c.row << "," << c.col;
  }
}

// --- start cells -------------------------------------------------------------

struct StartObject {
  const char* group;
  const char* name;
  int row, col;
  const char* dir;
};

class GridStarts : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    random = std::make_shared<core::ScriptedRandom>();
    random->setStrict(true);
    core::setRandomSource(random);
  }
  void TearDown() override {
    // Detaches the scripted source, so that it does not go on serving draws after the test.
    core::setRandomSource(nullptr);
    GridTest::TearDown();
  }

  static void load(const std::vector<std::string>& rows, const std::vector<StartObject>& starts) {
    engine::tmx::TmxMap map = grid_test::textMap(rows);
    for (const StartObject& s : starts) {
      // Looked up anew for each start, because adding a group may move the others and leave an
      // older pointer dangling.
      engine::tmx::TmxObjectGroup* group = nullptr;
      for (auto& g : map.objectGroups) {
        if (g.name == s.group) group = &g;
      }
      if (!group) {
        map.objectGroups.emplace_back();
        group = &map.objectGroups.back();
        group->name = s.group;
      }
      engine::tmx::TmxObject obj;
      obj.name = s.name;
      // Cells become pixel corners on 48 pixel tiles: column 4 gives x = 144, and row -1 gives y =
      // -96.
      obj.x = (s.col - 1) * 48.0;
      obj.y = (s.row - 1) * 48.0;
      obj.width = obj.height = 48;
      obj.properties.set({"orientation", engine::tmx::TmxProperties::Type::String, s.dir});
      group->objects.push_back(obj);
    }
    MapUtils::initLevel(map, "starts.tmx");
  }

  static std::vector<std::string> plain(int rows, int cols) { return std::vector<std::string>(rows, std::string(cols, '.')); }

  // Bounds of the whole-number draws made, as "lo-hi".
  std::vector<std::string> drawBounds() const {
    std::vector<std::string> out;
    for (const auto& d : random->draws()) out.push_back(std::to_string(d.lo) + "-" + std::to_string(d.hi));
    return out;
  }

  std::shared_ptr<core::ScriptedRandom> random;
};

using Bounds = std::vector<std::string>;

TEST_F(GridStarts, AFreeOwnPointIsTakenWithoutADraw) {
  load(plain(8, 8), {{"playerBegin", "0", 3, 4, "up"}, {"enemyAIBegin", "0", 6, 6, "left"}});
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 0, {}), (StartPoint{3, 4, "up"}));
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("enemy", 0, {}), (StartPoint{6, 6, "left"}));
  EXPECT_TRUE(random->draws().empty());
}

TEST_F(GridStarts, EachSideTakesItsGroupAndDefendersSwapThem) {
  load(plain(8, 8), {{"playerBegin", "0", 1, 1, "down"},
                     {"friendAIBegin", "0", 2, 2, "down"},
                     {"enemyAIBegin", "0", 8, 8, "up"}});
  struct Case {
    const char* side;
    BattleKind kind;
    StartPoint expected;
  };
  // The first flag is story, the second defenseAI; an empty {} therefore means a campaign battle
  // in the other tests too.
  const BattleKind campaign{}, defending{false, true}, story{true, false};
  // In a campaign friend shares the player's group, so its own point (2, 2) shows up only in the
  // story case. Defending swaps the groups: player and friend get (8, 8), enemy gets (1, 1).
  for (const Case& c : {Case{"player", campaign, {1, 1, "down"}}, Case{"friend", campaign, {1, 1, "down"}},
                        Case{"enemy", campaign, {8, 8, "up"}}, Case{"player", defending, {8, 8, "up"}},
                        Case{"friend", defending, {8, 8, "up"}}, Case{"enemy", defending, {1, 1, "down"}},
                        Case{"player", story, {1, 1, "down"}}, Case{"friend", story, {2, 2, "down"}},
                        Case{"enemy", story, {8, 8, "up"}}}) {
    EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex(c.side, 0, c.kind), c.expected)
        << c.side << " story=" << c.kind.story << " defending=" << c.kind.defenseAI;
  }
  EXPECT_TRUE(random->draws().empty());
}

TEST_F(GridStarts, AStoryPointIsTakenAsStoredAndAMissingOneStops) {
  load(plain(6, 6), {{"enemyAIBegin", "2", 3, 3, "left"}});
  // Stands on the very point asked for; a story battle returns it all the same.
  addUnit("霁屿", "enemy", 3, 3);
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("enemy", 2, {true, false}), (StartPoint{3, 3, "left"}));
  try {
    MapUtils::getBeginPosBySideAndScriptIndex("enemy", 4, {true, false});
    ADD_FAILURE() << "a missing story start point was accepted";
  } catch (const core::AssertionError& e) {
    const std::string message = e.what();
    for (const char* part : {"starts.tmx", "enemy", "4"}) EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  EXPECT_TRUE(random->draws().empty());
}

// Two ways lead to a draw: the own point is occupied, or its index does not exist. The run ends at
// the gap before 5, hence the bounds 1-3, and the number drawn is the index: 2 gives (4, 6), 3
// gives (6, 2).
TEST_F(GridStarts, ATakenOrMissingPointDrawsFromTheRunOfIndicesFromOne) {
  // Index 5 lies beyond the run 1..3 and is never drawn; index 0 neither.
  load(plain(8, 8), {{"playerBegin", "0", 1, 1, "down"},
                     {"playerBegin", "1", 2, 2, "down"},
                     {"playerBegin", "2", 4, 6, "right"},
                     {"playerBegin", "3", 6, 2, "left"},
                     {"playerBegin", "5", 8, 8, "up"}});
  addUnit("昀舟", "player", 1, 1);
  random->pushInt(2);
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 0, {}), (StartPoint{4, 6, "right"}));
  random->pushInt(3);
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 9, {}), (StartPoint{6, 2, "left"}));
  EXPECT_EQ(drawBounds(), (Bounds{"1-3", "1-3"}));
}

TEST_F(GridStarts, ATakenDrawnPointGivesTheFirstFreeCellOfItsBlock) {
  load(plain(8, 8), {{"playerBegin", "1", 2, 2, "down"}});
  addUnit("昀舟", "player", 2, 2);
  addUnit("澜川", "player", 2, 3);
  // Two units with the same point: the second one's point is taken, so it
  // draws (the same point again) and searches its block row by row.
  random->pushInt(1);
  // (2, 2) and (2, 3) are occupied, so the search along the row ends at (2, 4); the direction is
  // still that of the point.
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 1, {}), (StartPoint{2, 4, "down"}));
  EXPECT_EQ(drawBounds(), Bounds{"1-1"});
}

TEST_F(GridStarts, TheBlockSearchesTurnTowardsTheMapWhenTheFirstFindsNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int row, col;
    StartPoint expected;
  };
  // Each start cell is itself impassable, so the own point counts as taken and the draw returns it
  // again. In the first map (1, 2) is free too, but 6 columns away.
  const std::vector<Case> cases = {
      // down-right finds nothing, up-left nothing: down-left.
      {"top-right corner", {"..######", ".......#", ".......#", ".......#"}, 1, 8, {2, 7, "down"}},
      // down-right, up-left, down-left find nothing: up-right.
      {"bottom-left corner", {"#.......", "#.......", "#.......", "######.."}, 4, 1, {3, 2, "down"}},
      // up-left finds the last cell of the map's corner.
      {"bottom-right corner", {"........", "........", "........", ".......#"}, 4, 8, {4, 7, "down"}},
  };
  for (const Case& c : cases) {
    load(c.rows, {{"enemyAIBegin", "1", c.row, c.col, "down"}});
    random->pushInt(1);
    EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("enemy", 1, {}), c.expected) << c.name;
  }
}

TEST_F(GridStarts, WithNothingFreeNearbyTheNearestFreeCellOfTheMapIsTaken) {
  // Walls off rows 1 to 6 in columns 1 to 6 around the start in the corner. The vector counts from
  // 0, so entries 6 and 7 are map rows 7 and 8.
  std::vector<std::string> rows(8, "######..");
  rows[6] = rows[7] = "........";
  load(rows, {{"playerBegin", "1", 1, 1, "right"}});
  random->pushInt(1);
  // (1, 7) and (7, 1) are both 6 steps away; the upper one comes first.
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 1, {}), (StartPoint{1, 7, "right"}));
}

TEST_F(GridStarts, AFullMapLeavesTheUnitOnItsPointAndSaysSo) {
  load({"..", ".."}, {{"playerBegin", "1", 1, 1, "down"}});
  addUnit("甲", "enemy", 1, 1);
  addUnit("乙", "enemy", 1, 2);
  addUnit("丙", "enemy", 2, 1);
  addUnit("丁", "enemy", 2, 2);
  std::vector<std::string> errors;
  // The sink holds a reference to the local errors, so the previous one has to be back before the
  // test returns.
  auto previous = engine::setLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) errors.emplace_back(line);
  });
  random->pushInt(1);
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 1, {}), (StartPoint{1, 1, "down"}));
  // Comes before ASSERT_EQ, which leaves the test at once when it fails.
  engine::setLogSink(previous);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("starts.tmx"), std::string::npos) << errors[0];
}

// Each draw from 1 to 4 accepts a corner on a 1: first top-left, then bottom-right, then
// bottom-left. After a third miss, as with 2, 2, 4, top-right is taken without a fourth draw.
// Corners lie one cell inside the edge, so 10 rows and 12 columns give (9, 11) at the bottom
// right.
TEST_F(GridStarts, AGroupWithoutARunFromOneFallsBackToACornerOfTheMap) {
  struct Case {
    std::vector<int> rolls;
    StartPoint expected;
  };
  // 10 rows, 12 columns.
  const std::vector<Case> cases = {
      {{1}, {2, 2, "down"}},
      {{3, 1}, {9, 11, "down"}},
      {{4, 2, 1}, {9, 2, "down"}},
      {{2, 2, 4}, {2, 11, "down"}},
  };
  for (const Case& c : cases) {
    // Only index 0 exists: the run from 1 is empty.
    load(plain(10, 12), {{"friendAIBegin", "0", 5, 5, "up"}});
    random->clearDraws();
    for (int r : c.rolls) random->pushInt(r);
    // Asked while the rolls are waiting: a story battle finds the friend's own point and uses none
    // of them.
    EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("friend", 0, {true, false}), (StartPoint{5, 5, "up"}));
    // friend units take the player group in a campaign battle, which is empty.
    EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("friend", 0, {}), c.expected);
    EXPECT_EQ(drawBounds(), Bounds(c.rolls.size(), "1-4"));
    EXPECT_EQ(random->pending(), 0u);
  }
}

// One negative coordinate moves the whole point: (-1, 3) becomes (1, 1), not (1, 3). That cell is
// occupied, so the search goes on to (1, 2), and for the own point this happens without a draw.
TEST_F(GridStarts, APointBelowTheMapOriginMovesToTheFirstCellForGood) {
  load(plain(8, 8), {{"playerBegin", "0", -1, 3, "left"}, {"playerBegin", "1", 2, -1, "up"}});
  addUnit("昀舟", "player", 1, 1);
  // The own point: no draw.
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 0, {}), (StartPoint{1, 2, "left"}));
  EXPECT_TRUE(random->draws().empty());
  // A drawn point.
  random->pushInt(1);
  EXPECT_EQ(MapUtils::getBeginPosBySideAndScriptIndex("player", 7, {}), (StartPoint{1, 2, "up"}));
  // The stored points now read (1, 1); the cell (1, 2) found by the search is not written back.
  EXPECT_EQ(MapUtils::getBeginPoses().playerBegin.at(0), (StartPoint{1, 1, "left"}));
  EXPECT_EQ(MapUtils::getBeginPoses().playerBegin.at(1), (StartPoint{1, 1, "up"}));
}

}  // namespace
