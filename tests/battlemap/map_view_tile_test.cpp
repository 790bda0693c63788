// The terrain popup: where it opens beside the tapped cell, what it shows of
// the terrain, the second tap that closes it and the scroll near the edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/TileView.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "map_support.h"

namespace map_test {
namespace {

using core::Value;
using engine::Vec2;

class TerrainPopup : public MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}), Value::newTable(), true);
    endOpening();
    view->setViewPosition(Vec2(0, 0));
    return view;
  }
  static Vec2 corner(const battlemap::MapView& view) { return view.tileView->getPosition(); }
};

TEST_F(TerrainPopup, OpensBesideTheCellAndASecondTapClosesIt) {
  auto view = start();
  // Left of the screen centre and below it: right of the cell, over its row
  // and the one above.
  tapCell(*view, 8, 5);
  ASSERT_TRUE(view->tileView->isVisible());
  EXPECT_EQ(corner(*view), battle::MapUtils::getPosByRowAndCol(8, 6));
  EXPECT_EQ(view->touchTileRow, 8);
  EXPECT_EQ(view->touchTileCol, 5);
  // The select box follows on the next frame.
  EXPECT_TRUE(view->selectBoxNode->isVisible());
  EXPECT_EQ(view->selectBoxNode->getPosition(), battle::MapUtils::getPosByRowAndCol(8, 5));

  tapCell(*view, 8, 5);
  EXPECT_FALSE(view->tileView->isVisible());
  EXPECT_FALSE(view->touchTileRow);

  // Right of the centre and above it: left of the cell, over its row and the
  // one below.
  tapCell(*view, 3, 12);
  ASSERT_TRUE(view->tileView->isVisible());
  EXPECT_EQ(corner(*view), battle::MapUtils::getPosByRowAndCol(4, 9));
  // Another cell moves it there.
  tapCell(*view, 8, 5);
  EXPECT_EQ(corner(*view), battle::MapUtils::getPosByRowAndCol(8, 6));
}

TEST_F(TerrainPopup, ShowsTheTerrainNameTheBlockedNoteAndTheElements) {
  auto view = start();
  struct Case {
    int row, col;
    const char* name;
    bool blocked;
    std::vector<bool> gray;  // fire, water, mountain, wind
  };
  const std::vector<Case> cases = {
      {9, 8, "城门", true, {true, true, true, true}},
      {2, 3, "山地", false, {true, true, false, true}},
      {5, 5, "平原", false, {false, true, true, false}},
      {3, 14, "大河", false, {true, false, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->hideAllView();
    view->touchTileRow.reset();
    tapCell(*view, c.row, c.col);
    ASSERT_TRUE(view->tileView->isVisible());
    EXPECT_EQ(view->tileView->getNameLabel()->getString(), c.name);
    EXPECT_EQ(view->tileView->getCannotMoveLabel()->isVisible(), c.blocked);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(view->tileView->getIcon(i)->isGray(), c.gray[i]) << i;
    // The picture is the cell, cut from the screen.
    EXPECT_EQ(view->tileView->getPicture()->getContentSize(), engine::Size(48, 48));
  }
}

TEST_F(TerrainPopup, NearTheEdgeTheFieldFirstComesOneCellInwards) {
  auto view = start();
  view->setViewPosition(Vec2(-160, 0));
  // x = 10 lies over column 4; after the scroll the finger is over column 3.
  const Vec2 finger(10, 250);
  tap(finger.x, finger.y);
  advance(0.3);
  EXPECT_EQ(view->getViewPosition(), Vec2(-112, 0));
  const battle::Cell under = battle::MapUtils::getRowAndColByTouchPos(finger.x, finger.y, *view->bg);
  EXPECT_EQ(under.col, 3);
  EXPECT_EQ(view->touchTileCol, 3);
  EXPECT_EQ(view->touchTileRow, under.row);

  // Over the first column the field never scrolls sideways.
  view->hideAllView();
  view->setViewPosition(Vec2(0, 0));
  tap(finger.x, finger.y);
  advance(0.3);
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
  EXPECT_EQ(view->touchTileCol, 1);
}

TEST_F(TerrainPopup, StaysOnScreenBesideACellOnlyPartlyInView) {
  auto view = start();
  // Row 1 shows only its lower part; a tap there does not scroll (row 1 is
  // spared) and the popup, over rows 1 and 2, would stick out at the top.
  view->setViewPosition(Vec2(0, 20));
  tap(200, 520);
  advance(0.3);
  ASSERT_TRUE(view->tileView->isVisible());
  EXPECT_EQ(view->touchTileRow, 1);
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 20));
  const Vec2 top = view->tileView->convertToWorldSpace(Vec2(0, battlemap::TileView::HEIGHT));
  EXPECT_EQ(top.y, 533);
  EXPECT_EQ(top.x, 5 * 48);  // still right of the cell
}

}  // namespace
}  // namespace map_test

namespace map_test {
namespace {

TEST_F(TerrainPopup, ThePictureShowsTheCellWhateverTheWindowsBackEndCanReadBack) {
  auto view = start();
  // A window back end that cannot read its pixels back (nothing to draw
  // with): the picture is still the cell as the screen shows it.
  engine::Director& director = engine::Director::instance();
  engine::Renderer* window = director.getRenderer();
  engine::Renderer blind(nullptr, false);
  director.setRenderer(&blind);
  tapCell(*view, 9, 8);
  director.setRenderer(window);
  ASSERT_TRUE(view->tileView->isVisible());
  const auto& picture = view->tileView->getPicture();
  ASSERT_TRUE(picture->getTexture());
  const engine::Rect r = picture->getTextureRect();
  auto inPicture = [&](int x, int y) {
    return picture->getTexture()->getPixel(static_cast<int>(r.origin.x) + x, static_cast<int>(r.origin.y) + y);
  };

  view->hideAllView();
  renderFrame();
  const Vec2 cell = battle::MapUtils::getTouchPosByRowAndCol(9, 8, *view->bg);
  // (x, y) from the picture's top-left corner; the screen counts from the bottom.
  for (auto [x, y] : {std::pair{24, 24}, std::pair{4, 4}, std::pair{44, 40}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(inPicture(x, y), pixelAt(static_cast<int>(cell.x) + x, static_cast<int>(cell.y) + 47 - y));
  }
  EXPECT_EQ(inPicture(24, 24).a, 255);
}

}  // namespace
}  // namespace map_test
