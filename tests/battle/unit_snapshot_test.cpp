// A picture of units of every side on a small map, drawn headless and written
// into the build folder (shots/battle/units_on_map.png) for a look by eye:
// standing, walking between two cells, lying injured, fallen at 0 HP and
// greyed after acting, each with its HP bar. The test also checks a few
// pixels of the HP bars.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "battle/General.h"
#include "engine/DrawNode.h"
#include "unit_support.h"

namespace {

using battle::GeneralPtr;
using unit_test::UnitTest;

const std::vector<std::string> kMap = {
    "ffff......", "ff....mm..", "..w...mm..", "..ww......", "...w..v...", "...w......", "..........", "....####.."};

// A plain colour per terrain under the units, as the map picture would be.
void paintTerrain(engine::Node& bg) {
  const std::map<char, engine::Color4B> colours = {
      {'.', {112, 150, 84, 255}}, {'f', {52, 96, 52, 255}},   {'m', {138, 112, 80, 255}},
      {'w', {64, 110, 170, 255}}, {'v', {176, 150, 100, 255}}, {'#', {90, 90, 96, 255}}};
  for (int row = 1; row <= static_cast<int>(kMap.size()); ++row) {
    for (int col = 1; col <= static_cast<int>(kMap[0].size()); ++col) {
      auto cell = engine::LayerColor::create(colours.at(kMap[row - 1][col - 1]), 48, 48);
      cell->setPosition(battle::MapUtils::getPosByRowAndCol(row, col));
      bg.addChild(cell, -2);
    }
  }
  // Thin grid lines, so the cells read at a glance.
  auto grid = engine::DrawNode::create();
  const float w = 48.f * kMap[0].size(), h = 48.f * kMap.size();
  for (float x = 0; x <= w; x += 48) grid->drawLine({x, 0}, {x, h}, engine::Color4F(0, 0, 0, 0.4f), 1.5f);
  for (float y = 0; y <= h; y += 48) grid->drawLine({0, y}, {w, y}, engine::Color4F(0, 0, 0, 0.4f), 1.5f);
  bg.addChild(grid, -1);
}

class UnitSnapshot : public UnitTest {};

TEST_F(UnitSnapshot, UnitsOfEachSideStandingWalkingAndFallen) {
  loadMap(kMap);
  bg_->setPosition(160, 100);
  paintTerrain(*bg_);

  GeneralPtr hero = addUnit("主角", "player", 7, 2, core::Value::record({{"dir", "right"}}));
  GeneralPtr walker = addUnit("步兵1", "player", 6, 5);
  GeneralPtr rider = addUnit("澜川", "player", 4, 3, core::Value::record({{"dir", "right"}}));
  GeneralPtr acted = addUnit("步兵2", "player", 7, 4, core::Value::record({{"isActionDone", true}, {"dir", "up"}}));
  GeneralPtr ally = addUnit("步兵3", "friend", 2, 5, core::Value::record({{"dir", "down"}}));
  GeneralPtr foe = addUnit("骑兵1", "enemy", 3, 9, core::Value::record({{"dir", "left"}}));
  GeneralPtr strategist = addUnit("策士1", "enemy", 5, 8, core::Value::record({{"dir", "left"}}));
  GeneralPtr fallen = addUnit("骑兵2", "enemy", 2, 8, core::Value::record({{"dir", "left"}}));

  rider->battleModel->setHp(rider->getMaxHp() * 6 / 10);
  strategist->battleModel->setHp(strategist->getMaxHp() / 5);
  strategist->stand();  // injured: lying
  fallen->battleModel->setHp(0);
  fallen->stand();
  walker->battleModel->setHp(walker->getMaxHp() * 3 / 4);
  hero->subHp(0);  // every bar follows its unit's HP
  walker->origRow = 6;
  walker->origCol = 5;
  walker->move({{6, 6}, {5, 6}});
  advance(0.05);  // half way into its first step

  renderFrame();
  ASSERT_TRUE(saveShot("battle", "units_on_map.png"));

  // A full bar is filled to its right end; an empty one shows its dark ground.
  auto barPixel = [&](const GeneralPtr& g, float x) {
    engine::Vec2 p = g->convertToWorldSpace(engine::Vec2(x, 45));
    return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  auto brightness = [](engine::Color4B c) { return c.r + c.g + c.b; };
  EXPECT_GT(brightness(barPixel(hero, 44)), 150);
  EXPECT_LT(brightness(barPixel(fallen, 44)), 150);
  EXPECT_LT(brightness(barPixel(fallen, 44)), brightness(barPixel(foe, 44)));
  // The rider's bar ends at 60 %.
  EXPECT_GT(brightness(barPixel(rider, 20)), brightness(barPixel(rider, 40)));
  EXPECT_EQ(walker->getCol2(), 6);
}

}  // namespace
