// The battle maps the game ships: every map a story battle or a campaign city
// names loads as the battle grid reads it, holds start objects for every unit
// its battles place (with room to spare), on distinct cells a unit may stand
// on and that join up over walkable ground; the cells the battle scripts use
// are where the scripts need them; and every map's field picture and minimap
// are there at the map's size.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "battle/MapUtils.h"
#include "engine/FileUtils.h"
#include "engine/plist/SpriteSheet.h"
#include "rules/DataFile.h"
#include "rules/MapTileInfo.h"

namespace MapUtils = battle::MapUtils;
using battle::StartPoint;

namespace {

// Start objects the story battle on each map places: player, friend and
// enemy entries (hidden ones included).
struct StoryNeed {
  // Counts in the order of the initialisers: {22, {2, 40, 3}} means map 22 places 2 player units,
  // 40 friends and 3 enemies.
  int player, friends, enemy;
};
// The least number of start objects per map, keyed by map number. The table is built on the first
// call and handed out by reference, so callers can use at() on it directly.
const std::map<int, StoryNeed>& storyNeeds() {
  // There is no entry for map 2, so the keys 0 to 57 make 57 maps. The first test expects that
  // number even after the cities' maps are merged in, and it looks up each map here with at(). A
  // city on a map outside this table would therefore fail the count and then throw; a new map
  // needs a row here and a new total there.
  static const std::map<int, StoryNeed> needs = {
      {0, {2, 3, 14}},  {1, {1, 0, 3}},   {3, {2, 0, 27}},  {4, {4, 0, 27}},  {5, {3, 0, 35}},  {6, {3, 0, 37}},
      {7, {3, 0, 34}},  {8, {4, 0, 30}},  {9, {1, 3, 15}},  {10, {3, 2, 17}}, {11, {2, 10, 29}}, {12, {2, 0, 41}},
      {13, {2, 6, 24}}, {14, {2, 4, 24}}, {15, {2, 0, 28}}, {16, {2, 3, 20}}, {17, {2, 5, 27}}, {18, {2, 0, 42}},
      {19, {2, 0, 24}}, {20, {5, 0, 27}}, {21, {2, 0, 36}}, {22, {2, 40, 3}}, {23, {2, 0, 37}}, {24, {2, 0, 34}},
      {25, {1, 4, 22}}, {26, {2, 3, 36}}, {27, {4, 16, 28}}, {28, {2, 16, 28}}, {29, {2, 0, 36}}, {30, {2, 0, 22}},
      {31, {2, 1, 26}}, {32, {2, 0, 38}}, {33, {2, 0, 24}}, {34, {2, 0, 44}}, {35, {2, 20, 6}}, {36, {2, 0, 38}},
      {37, {2, 4, 32}}, {38, {2, 0, 41}}, {39, {2, 0, 48}}, {40, {2, 0, 66}}, {41, {2, 0, 35}}, {42, {2, 0, 46}},
      {43, {2, 0, 48}}, {44, {2, 0, 45}}, {45, {2, 0, 34}}, {46, {1, 20, 6}}, {47, {2, 13, 32}}, {48, {2, 0, 30}},
      {49, {2, 0, 67}}, {50, {2, 0, 62}}, {51, {2, 0, 74}}, {52, {2, 1, 20}}, {53, {2, 0, 41}}, {54, {2, 0, 60}},
      {55, {2, 0, 62}}, {56, {2, 0, 36}}, {57, {2, 0, 33}},
  };
  return needs;
}

// Every map leaves room for the larger armies of campaign battles and for
// the continuing enemy lists of the scripts.
constexpr int kMinPlayer = 20, kMinFriend = 20, kMinEnemy = 60;

// Cells are numbered from 1, as the bounds check in reachable() shows. The fields are in (row,
// col) order while the scripts write (col, row), so script cells go through cr().
struct Cell {
  int row, col;
  // Orders by row first and by column within a row, which std::set needs: (1, 9) comes before (2,
  // 0).
  bool operator<(const Cell& o) const { return row != o.row ? row < o.row : col < o.col; }
  bool operator==(const Cell&) const = default;
};

// Cells given in the scripts' (col, row) order.
Cell cr(int col, int row) { return {row, col}; }

// The map is walked in rising index order, so when the indices run 0, 1, 2 without a gap, position
// k of the result is start object k. The map 0 case relies on this to pick friends 0 to 2.
std::vector<Cell> cellsOf(const std::map<int, StartPoint>& group) {
  std::vector<Cell> out;
  for (const auto& [index, p] : group) out.push_back({p.row, p.col});
  return out;
}

// Joins the three groups of the map loaded last and keeps duplicates on purpose: the first test
// finds shared cells by comparing this length with that of a set.
std::vector<Cell> allStarts() {
  const battle::BeginPoses& poses = MapUtils::getBeginPoses();
  std::vector<Cell> out;
  for (const auto* g : {&poses.playerBegin, &poses.friendAIBegin, &poses.enemyAIBegin})
    for (const Cell& c : cellsOf(*g)) out.push_back(c);
  return out;
}

// Asks only about the ground, through the tile's isCannotMove flag; start objects play no part in
// it. The cell should lie on the map, which is why reachable() checks the bounds first.
bool walkable(Cell c) { return !MapUtils::getTileInfo(c.row, c.col).isCannotMove; }

// The cells reachable from `from` over walkable ground, with `closed` shut.
std::set<Cell> reachable(Cell from, const std::set<Cell>& closed = {}) {
  // The start cell counts as reached without being tested for walkable ground or against `closed`.
  // Callers that shut cells check with freeOfStarts() that no start object stands on them.
  std::set<Cell> seen{from};
  std::queue<Cell> q;
  q.push(from);
  while (!q.empty()) {
    const Cell p = q.front();
    q.pop();
    // Only the four side neighbours are steps. Two areas that touch at a corner alone count as
    // separate.
    for (const Cell d : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
      const Cell n{p.row + d.row, p.col + d.col};
      if (n.row < 1 || n.col < 1 || n.row > MapUtils::getRows() || n.col > MapUtils::getCols()) continue;
      // The insert comes last, so a blocked or shut cell never enters the result. It reports false
      // for a cell already seen, which keeps each cell from being queued twice and makes the loop
      // end.
      if (!walkable(n) || closed.count(n) || !seen.insert(n).second) continue;
      q.push(n);
    }
  }
  return seen;
}

// Width and height of a PNG (found through the search paths) from its header.
std::pair<int, int> pngSize(const std::string& path) {
  const std::string full = engine::FileUtils::instance().fullPathForFilename(path);
  // Enough for the fixed start of a PNG: 8 bytes of signature, 8 of chunk length and type, then
  // the width at byte 16 and the height at byte 20.
  unsigned char b[24] = {};
  std::ifstream in(full, std::ios::binary);
  // A file that is not found or is shorter than 24 bytes gives {0, 0}. No real picture has that
  // size, so the caller's comparison fails instead of passing on unread bytes.
  if (full.empty() || !in.read(reinterpret_cast<char*>(b), sizeof b)) return {0, 0};
  auto be32 = [&](int at) {
    // Each byte is widened to an unsigned 32-bit value before the shift, so a high top byte does
    // not run into the sign of an int. The bytes 0, 0, 3, 192 give 3 * 256 + 192 = 960.
    return static_cast<int>((std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                            (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]});
  };
  return {be32(16), be32(20)};
}

class ShippedMaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before "res/" is added, so that TearDown can put back exactly the earlier list and
    // later tests don't find the shipped files.
    savedPaths_ = engine::FileUtils::instance().searchPaths();
    engine::FileUtils::instance().addSearchPath("res/");
    // The data directory has to be set before the tile table is loaded, since the load reads from
    // it. The reset in between drops a table another test may have left.
    rules::setDataDir(std::string(QUELT_SOURCE_DIR) + "/res/quelt/data");
    rules::resetMapTileInfo();
    rules::loadMapTileInfo();
    MapUtils::reset();
  }
  void TearDown() override {
    MapUtils::reset();
    rules::resetMapTileInfo();
    rules::setDataDir("");
    engine::FileUtils::instance().setSearchPaths(savedPaths_);
  }

  // The story maps and every campaign city's map.
  static std::set<int> mapsTheGameNames() {
    // A set, because several cities may use one map and may share it with a story battle; each map
    // is then checked once.
    std::set<int> out;
    for (const auto& [n, need] : storyNeeds()) out.insert(n);
    const rules::Json cities = rules::loadDataFile("campaign/chengchi.json");
    for (auto it = cities.begin(); it != cities.end(); ++it) {
      const std::string id = it.value().at("mapId").get<std::string>();
      // Cuts the last four characters, the length of the ".tmx" that load() puts back: "12.tmx"
      // becomes 12.
      out.insert(std::stoi(id.substr(0, id.size() - 4)));
    }
    return out;
  }

  // The MapUtils queries and the helpers above answer for the map loaded last, so each case loads
  // its map before it asks anything.
  static void load(int n) { MapUtils::initLevel(std::to_string(n) + ".tmx"); }

 private:
  std::vector<std::string> savedPaths_;
};

TEST_F(ShippedMaps, EveryMapTheGameNamesLoadsWithGenerousJoinedStartGroups) {
  const std::set<int> maps = mapsTheGameNames();
  EXPECT_EQ(maps.size(), 57u);
  for (int n : maps) {
    SCOPED_TRACE("map " + std::to_string(n));
    // A failed load ends the test here, because the checks below would otherwise read a map that
    // isn't there.
    ASSERT_NO_THROW(load(n));
    EXPECT_EQ(MapUtils::getBlockWidth(), 48);
    EXPECT_EQ(MapUtils::getBlockHeight(), 48);
    // With 48-pixel cells these limits allow fields from 960 x 720 up to 1920 x 1440 pixels.
    EXPECT_GE(MapUtils::getCols(), 20);
    EXPECT_LE(MapUtils::getCols(), 40);
    EXPECT_GE(MapUtils::getRows(), 15);
    EXPECT_LE(MapUtils::getRows(), 30);

    const battle::BeginPoses& poses = MapUtils::getBeginPoses();
    const StoryNeed need = storyNeeds().at(n);
    // The larger of the general minimum and the story's need counts. Map 22 must hold 40 friends
    // because its story places that many, but still 60 enemies although it places 3; map 49 needs
    // 67 enemies.
    const std::pair<const std::map<int, StartPoint>*, int> groups[] = {
        {&poses.playerBegin, std::max(kMinPlayer, need.player)},
        {&poses.friendAIBegin, std::max(kMinFriend, need.friends)},
        {&poses.enemyAIBegin, std::max(kMinEnemy, need.enemy)}};
    for (const auto& [group, atLeast] : groups) {
      EXPECT_GE(static_cast<int>(group->size()), atLeast);
      // Indices run 0, 1, 2 ... without a gap, each with a facing.
      int expected = 0;
      // The keys come in rising order, so a running counter is enough to find a gap: indices 0, 1,
      // 3 fail at the third, where 3 meets the expected 2.
      for (const auto& [index, p] : *group) {
        EXPECT_EQ(index, expected++);
        EXPECT_TRUE(p.dir == "up" || p.dir == "down" || p.dir == "left" || p.dir == "right") << p.dir;
      }
    }

    const std::vector<Cell> starts = allStarts();
    const std::set<Cell> distinct(starts.begin(), starts.end());
    EXPECT_EQ(distinct.size(), starts.size()) << "two start objects share a cell";
    for (const Cell& c : starts)
      EXPECT_TRUE(MapUtils::canPutGeneral(c.row, c.col)) << "start cell (" << c.row << ", " << c.col << ")";
    // One search from player start 0 covers all pairs. Steps work in both directions, so two
    // starts that are both reached from it can also reach each other.
    const std::set<Cell> ground = reachable({poses.playerBegin.at(0).row, poses.playerBegin.at(0).col});
    for (const Cell& c : starts)
      EXPECT_TRUE(ground.count(c)) << "start cell (" << c.row << ", " << c.col << ") is cut off";
  }
}

TEST_F(ShippedMaps, ScriptCellsAreWhereTheBattleScriptsNeedThem) {
  // Reads the start objects anew on each call, so it must follow the load of the map in question.
  auto freeOfStarts = [](const std::vector<Cell>& cells) {
    const std::vector<Cell> starts = allStarts();
    const std::set<Cell> taken(starts.begin(), starts.end());
    for (const Cell& c : cells) EXPECT_FALSE(taken.count(c)) << "(" << c.col << ", " << c.row << ") holds a start object";
  };
  auto fromPlayer = []() {
    const StartPoint& p = MapUtils::getBeginPoses().playerBegin.at(0);
    return Cell{p.row, p.col};
  };
  // `closed` shuts cells for this search only; the loaded map is not changed.
  auto reachedFromPlayer = [&](const std::vector<Cell>& cells, const std::set<Cell>& closed = {}) {
    const std::set<Cell> ground = reachable(fromPlayer(), closed);
    for (const Cell& c : cells) EXPECT_TRUE(ground.count(c)) << "(" << c.col << ", " << c.row << ") cannot be reached";
  };

  {
    SCOPED_TRACE("map 0: three friends walk to (10..12, 3)");
    load(0);
    const std::vector<Cell> goals = {cr(10, 3), cr(11, 3), cr(12, 3)};
    for (const Cell& c : goals) EXPECT_TRUE(MapUtils::canPutGeneral(c.row, c.col));
    freeOfStarts(goals);
    reachedFromPlayer(goals);
    // The goals and the first three friends are both reached from the same player start, which
    // together proves that the friends can walk to the goals.
    for (int k = 0; k < 3; ++k) reachedFromPlayer({cellsOf(MapUtils::getBeginPoses().friendAIBegin)[k]});
  }
  {
    SCOPED_TRACE("map 3: the enemies on column 28, rows 10 to 12");
    load(3);
    // Columns count from 1, so 29 columns put column 28 inside the map and not on its right edge.
    EXPECT_GE(MapUtils::getCols(), 29);
    std::set<Cell> enemies;
    for (const Cell& c : cellsOf(MapUtils::getBeginPoses().enemyAIBegin)) enemies.insert(c);
    for (int row = 10; row <= 12; ++row) EXPECT_TRUE(enemies.count(cr(28, row))) << "row " << row;
  }
  {
    SCOPED_TRACE("map 9: the goal on row 1, columns 17 to 20");
    load(9);
    std::vector<Cell> goal;
    for (int col = 17; col <= 20; ++col) goal.push_back(cr(col, 1));
    for (const Cell& c : goal) EXPECT_TRUE(MapUtils::canPutGeneral(c.row, c.col));
    freeOfStarts(goal);
    reachedFromPlayer(goal);
  }
  {
    SCOPED_TRACE("map 10: the 37 fires of the opening");
    load(10);
    const std::vector<Cell> fires = {
        cr(8, 6),   cr(9, 5),   cr(9, 6),   cr(10, 5),  cr(9, 7),   cr(10, 6),  cr(9, 8),   cr(10, 7),
        cr(11, 6),  cr(12, 6),  cr(10, 13), cr(11, 14), cr(11, 13), cr(12, 14), cr(12, 13), cr(12, 12),
        cr(13, 13), cr(21, 14), cr(21, 13), cr(20, 14), cr(21, 12), cr(20, 13), cr(19, 14), cr(20, 12),
        cr(19, 13), cr(20, 11), cr(19, 12), cr(18, 13), cr(19, 5),  cr(20, 6),  cr(18, 5),  cr(19, 6),
        cr(20, 7),  cr(17, 6),  cr(18, 6),  cr(19, 7),  cr(20, 8)};
    for (const Cell& c : fires) {
      EXPECT_TRUE(MapUtils::canPutGeneral(c.row, c.col)) << "(" << c.col << ", " << c.row << ")";
      // Being free to stand on is not enough for these cells: the ground must also be marked as
      // able to burn.
      EXPECT_TRUE(MapUtils::getTileInfo(c.row, c.col).fireSupport) << "(" << c.col << ", " << c.row << ")";
    }
    freeOfStarts(fires);
    // Burning, they cut no unit off.
    reachedFromPlayer(allStarts(), std::set<Cell>(fires.begin(), fires.end()));
  }
  {
    SCOPED_TRACE("map 15: the place to take at (30, 19)");
    load(15);
    // MapUtils takes the row first, so the place (30, 19) of the scripts is asked for as (19, 30).
    EXPECT_TRUE(MapUtils::canPutGeneral(19, 30));
    freeOfStarts({cr(30, 19)});
    reachedFromPlayer({cr(30, 19)});
  }
  {
    SCOPED_TRACE("map 30: the four gateways the opening closes");
    load(30);
    const std::vector<Cell> gates = {cr(8, 5), cr(8, 6), cr(15, 13), cr(16, 13)};
    for (const Cell& c : gates) EXPECT_TRUE(walkable(c)) << "(" << c.col << ", " << c.row << ")";
    // Each stands in a wall: impassable on both sides along the wall's line.
    EXPECT_FALSE(walkable(cr(8, 4)));
    // The first two gateways lie one above the other in column 8, rows 5 and 6, so the wall is
    // looked for at rows 4 and 7. The other two lie side by side in row 13, columns 15 and 16, so
    // it is looked for at columns 14 and 17.
    EXPECT_FALSE(walkable(cr(8, 7)));
    EXPECT_FALSE(walkable(cr(14, 13)));
    EXPECT_FALSE(walkable(cr(17, 13)));
    freeOfStarts(gates);
    // Closed, they still leave a way to every unit.
    reachedFromPlayer(allStarts(), std::set<Cell>(gates.begin(), gates.end()));
  }
}

TEST_F(ShippedMaps, EveryMapHasItsFieldPictureAndMinimapAtItsSize) {
  for (int n : mapsTheGameNames()) {
    SCOPED_TRACE("map " + std::to_string(n));
    load(n);
    const int w = MapUtils::getCols() * 48, h = MapUtils::getRows() * 48;
    // The picture files are numbered one higher than the maps: map 0 uses "1-1".
    const std::string base = "quelt/tmx/map/" + std::to_string(n + 1) + "-1";
    engine::plist::SpriteSheet sheet;
    ASSERT_NO_THROW(sheet = engine::plist::loadSpriteSheet(base + ".plist"));
    const engine::plist::SheetFrame* frame = sheet.find(std::to_string(n + 1) + "-1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect.width, w);
    EXPECT_EQ(frame->rect.height, h);
    // Compares the PNG on disk with the texture size its plist declares. The frame was held
    // against the map's size above, so a picture replaced without its plist fails here.
    EXPECT_EQ(pngSize("quelt/tmx/map/" + sheet.textureFileName), (std::pair{static_cast<int>(sheet.textureSize.width),
                                                                            static_cast<int>(sheet.textureSize.height)}));
    // The minimap has 6 pixels per cell, an eighth of the field's 48: a map of 40 x 30 cells needs
    // 240 x 180.
    EXPECT_EQ(pngSize(MapUtils::getBackgroundSmallRes()), (std::pair{MapUtils::getCols() * 6, MapUtils::getRows() * 6}));
  }
}

}  // namespace
