// A picture of a battle in progress, drawn headless and written into the
// build folder (shots/battlemap/battle_in_progress.png) for a look by eye: the
// field drawn from its terrain (the fixture map has no picture of its own),
// units of the three sides, one that has acted, the protagonist selected
// with its movement range, and the End-turn and Retreat buttons; then the
// terrain popup of a gate (terrain_popup.png). A few pixels are checked too.
#include <gtest/gtest.h>

#include <filesystem>

#include "battlemap/FieldPicture.h"
#include "battlemap/TileView.h"
#include "map_support.h"

namespace map_test {
namespace {

using core::Value;
using engine::Vec2;

class MapViewPicture : public MapViewTest {};

TEST_F(MapViewPicture, ABattleInProgress) {
  auto view = startBattle(Value::list({unit("主角", {{"dir", "up"}}), unit("步兵1"), unit("澜川")}),
                          Value::list({unit("骑兵4"), unit("策士5"), unit("步兵6")}),
                          Value::list({unit("步兵3"), unit("骑兵8")}), true);
  endOpening();
  view->setViewPosition(Vec2(-48, 96));

  // The armies have closed in.
  unitById("澜川")->setRowAndCol(8, 6);
  unitById("步兵1")->setRowAndCol(10, 6);
  unitById("步兵1")->updateActionDoneStatus(true);
  unitById("步兵1")->stand();
  unitById("骑兵4")->setRowAndCol(6, 9);
  unitById("骑兵4")->stand("left");
  unitById("策士5")->setRowAndCol(5, 12);
  unitById("策士5")->stand("left");
  unitById("步兵6")->setRowAndCol(7, 11);
  unitById("步兵6")->stand("down");
  unitById("骑兵8")->setRowAndCol(9, 12);
  unitById("骑兵8")->stand("up");
  unitById("策士5")->battleModel->setHp(unitById("策士5")->getMaxHp() / 2);
  unitById("策士5")->subHp(0);
  // The acted unit goes grey.
  core::EventMgr::triggerEvent(core::EventConst::REFRESH_GENERALS, battle::GeneralList{});
  unitById("步兵1")->makeActionDone();

  tapCell(*view, 12, 3);
  ASSERT_TRUE(view->moveRangeLayer);
  advance(0.5);

  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "battle_in_progress.png"));

  // A plain cell far from any unit shows the plain colour; the gate its own.
  auto cellPixel = [&](int row, int col) {
    const Vec2 p = battle::MapUtils::getTouchPosByRowAndCol(row, col, *view->bg);
    return pixelAt(static_cast<int>(p.x) + 10, static_cast<int>(p.y) + 40);
  };
  const engine::Color4B plain = battlemap::FieldPicture::terrainColor("平原");
  EXPECT_EQ(cellPixel(6, 3), plain);
  EXPECT_NE(cellPixel(9, 9), plain);
  // The End-turn button is drawn in the bottom-left corner.
  EXPECT_NE(pixelAt(30, 30), plain);

  // Then the terrain popup of the gate (shots/battlemap/terrain_popup.png).
  view->hideAllView();
  view->clearTouchGeneral();
  tapCell(*view, 9, 9);
  ASSERT_TRUE(view->tileView->isVisible());
  renderFrame();
  EXPECT_TRUE(saveShot("battlemap", "terrain_popup.png"));
  // The popup shows its picture and its lines, not a plain box.
  EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*view->tileView)), 8);
}

}  // namespace
}  // namespace map_test
