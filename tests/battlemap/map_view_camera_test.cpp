// The field's scroll bounds, the edge band, the camera moves to a unit or a
// cell, drags, and what taps on the empty field do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/NewTurnView.h"
#include "battlemap/TileView.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using core::Value;
using engine::Vec2;

// The fixture field is 960 x 672 on a screen of 800 x 533.
const Vec2 kMin(-160, 0);
const Vec2 kMax(0, 139);

class MapViewCamera : public MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    auto view = startBattle(Value::list({unit("主角"), unit("步兵1")}),
                            Value::list({unit("骑兵4"), unit("策士5"), unit("步兵6")}), Value::newTable(), true);
    endOpening();
    return view;
  }
};

TEST_F(MapViewCamera, ScrollsStayInsideTheField) {
  auto view = start();
  struct Case {
    const char* name;
    Vec2 from, offset;
    bool focusAdjust;
    Vec2 to;
  };
  const std::vector<Case> cases = {
      {"clamped to the bottom-right", {0, 0}, {-500, 500}, true, {kMin.x, kMax.y}},
      {"clamped to the top-left", {-40, 40}, {50, -50}, true, {0, 0}},
      {"inside", {-40, 40}, {-20, 30}, true, {-60, 70}},
      {"an axis that would leave stays", {0, 0}, {-100, 200}, false, {-100, 0}},
      {"the other axis", {0, 0}, {-200, 100}, false, {0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setViewPosition(c.from);
    view->moveMapView(c.offset.x, c.offset.y, c.focusAdjust);
    EXPECT_EQ(view->getViewPosition(), c.to);
  }
}

TEST_F(MapViewCamera, TheEdgeBandSparesTheOuterRowsAndTheFirstColumn) {
  auto view = start();
  struct Case {
    const char* name;
    Vec2 viewAt, point;
    bool close;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"screen middle", {0, 0}, {400, 266}, false, 0, 0},
      {"left edge over the first column", {0, 0}, {10, 266}, false, 0, 0},
      {"left edge over column 4", {-160, 0}, {10, 266}, true, 48, 0},
      {"right edge", {0, 0}, {790, 266}, true, -48, 0},
      {"right edge over the last column", {-160, 0}, {790, 266}, true, -48, 0},
      {"top edge over row 1", {0, 0}, {400, 520}, false, 0, 0},
      {"top edge over row 4", {0, 139}, {400, 500}, true, 0, -48},
      {"bottom edge over row 11", {0, 0}, {400, 30}, true, 0, 48},
      {"bottom edge over the last row", {0, 139}, {400, 30}, false, 0, 0},
      {"corner", {-80, 60}, {30, 30}, true, 48, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->setViewPosition(c.viewAt);
    const auto edge = view->isCloseToMapBoundry(c.point.x, c.point.y);
    EXPECT_EQ(edge.close, c.close);
    EXPECT_EQ(edge.xOffset, c.dx);
    EXPECT_EQ(edge.yOffset, c.dy);
  }
}

TEST_F(MapViewCamera, MoveToNodeCentresAUnitInTheEdgeBandAsFarAsTheBoundsAllow) {
  auto view = start();
  view->setViewPosition(Vec2(0, 0));

  // (2, 12) lies in the middle of the screen: no scroll, but the flag is set.
  gd().did = false;
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, unitById("步兵6"));
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
  EXPECT_TRUE(gd().did);

  // (4, 17) is within a cell of the right edge; the right border stops the
  // field before the unit reaches the centre.
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, unitById("策士5"));
  EXPECT_EQ(view->getViewPosition(), Vec2(kMin.x, 0));

  // From the bottom-right, a unit near the top-left edge comes back in view.
  view->setViewPosition(Vec2(kMin.x, kMax.y));
  core::EventMgr::triggerEvent(EC::MOVE_TO_POS, 4, 4);
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
}

TEST_F(MapViewCamera, TheOpeningCameraShowsThePlayersUnitsClearOfTheBandThatCoversTheBottom) {
  auto view =
      startBattle(Value::list({unit("主角"), unit("步兵1")}), Value::list({unit("骑兵4")}), Value::newTable(), true);
  // A bar 48 high covers the bottom of the screen: the field scrolls past
  // its bottom edge by as much, so its last row can come out from under it.
  view->setBottomInset(48);
  EXPECT_EQ(view->maxViewPosition(), Vec2(0, kMax.y + 48));
  auto cellOnScreen = [&](const std::string& uid) {
    auto g = unitById(uid);
    const Vec2 p = battle::MapUtils::getTouchPosByRowAndCol(g->getRow(), g->getCol(), *view->bg);
    return engine::Rect(p.x, p.y, 48, 48);
  };
  struct Case {
    const char* what;
    int heroRow, heroCol, footRow, footCol;
    Vec2 viewBefore;
    bool moves;
    bool bothShown;  // else the first, the lead, at least
  };
  const std::vector<Case> cases = {
      {"both on the last row, under the bar", 14, 9, 14, 10, {0, 0}, true, true},
      {"both in the middle of the screen: the camera stays", 5, 5, 6, 6, {0, 0}, false, true},
      {"too far apart for one screen: the lead comes out from under the bar", 14, 8, 2, 8, {0, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unitById("主角")->setRowAndCol(c.heroRow, c.heroCol);
    unitById("步兵1")->setRowAndCol(c.footRow, c.footCol);
    view->setViewPosition(c.viewBefore);
    view->showPlayerUnits();
    EXPECT_EQ(view->getViewPosition() != c.viewBefore, c.moves);
    for (const char* uid : {"主角", "步兵1"}) {
      if (!c.bothShown && std::string(uid) != "主角") continue;
      const engine::Rect r = cellOnScreen(uid);
      EXPECT_GE(r.getMinY(), 48) << uid;
      EXPECT_LE(r.getMaxY(), 533) << uid;
      EXPECT_GE(r.getMinX(), 0) << uid;
      EXPECT_LE(r.getMaxX(), 800) << uid;
    }
  }
  // The opening's end places the camera so.
  unitById("主角")->setRowAndCol(14, 12);
  unitById("步兵1")->setRowAndCol(13, 12);
  view->setViewPosition(Vec2(0, 0));
  endOpening();
  EXPECT_GE(cellOnScreen("主角").getMinY(), 48);
}

TEST_F(MapViewCamera, ABattleWhosePlayerUnitsComeOutLaterStartsForHimAtHisFirstPhase) {
  auto view = startBattle(Value::list({unit("主角", {{"isHide", true}}), unit("步兵1", {{"isHide", true}})}),
                          Value::list({unit("骑兵4")}), Value::newTable(), true);
  view->setBottomInset(48);
  view->setViewPosition(Vec2(0, 0));
  // Nothing to command: the first player phase passes by itself.
  endOpening();
  EXPECT_TRUE(view->isPhaseCycleRunning());
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
  // The units come out meanwhile, on the last row, under the bar.
  for (const char* uid : {"主角", "步兵1"}) unitById(uid)->setHide(false);
  unitById("主角")->setRowAndCol(14, 9);
  unitById("步兵1")->setRowAndCol(14, 10);
  for (int i = 0; i < 40 && view->isPhaseCycleRunning(); ++i) advance(0.1);
  ASSERT_FALSE(view->isPhaseCycleRunning());
  ASSERT_EQ(gd().getCurRound(), 2);
  for (const char* uid : {"主角", "步兵1"}) {
    auto g = unitById(uid);
    const Vec2 p = battle::MapUtils::getTouchPosByRowAndCol(g->getRow(), g->getCol(), *view->bg);
    EXPECT_GE(p.y, 48) << uid;
    EXPECT_LE(p.y + 48, 533) << uid;
  }
  // From then on the camera is the player's: a later phase leaves it.
  view->setViewPosition(Vec2(0, 0));
  view->turnView->onEndTurn();
  for (int i = 0; i < 40 && gd().getCurRound() < 3; ++i) advance(0.1);
  for (int i = 0; i < 40 && view->isPhaseCycleRunning(); ++i) advance(0.1);
  EXPECT_EQ(gd().getCurRound(), 3);
  EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
}

TEST_F(MapViewCamera, MoveToPosNearTheTopLeftNeverLeavesTheBounds) {
  auto view = start();
  view->setViewPosition(Vec2(0, 0));
  gd().did = false;
  for (auto [col, row] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{2, 1}}) {
    core::EventMgr::triggerEvent(EC::MOVE_TO_POS, col, row);
    EXPECT_EQ(view->getViewPosition(), Vec2(0, 0));
  }
  EXPECT_FALSE(gd().did);
}

TEST_F(MapViewCamera, ADragScrollsTheFieldAndIsNoTap) {
  auto view = start();
  view->setViewPosition(Vec2(0, 0));
  touchDown(400, 300);
  for (int i = 1; i <= 5; ++i) touchMove(400 - 20 * i, 300 + 10 * i);
  touchUp(300, 350);
  advance(0.5);
  EXPECT_EQ(view->getViewPosition(), Vec2(-100, 50));
  EXPECT_FALSE(view->tileView->isVisible());

  // Far past the edge: the field stops at its border.
  touchDown(400, 300);
  for (int i = 1; i <= 4; ++i) touchMove(400 - 200 * i, 300 + 100 * i);
  touchUp(-400, 700);
  EXPECT_EQ(view->getViewPosition(), Vec2(kMin.x, kMax.y));
}

TEST_F(MapViewCamera, TapsOnTheFieldWhileAUnitIsSelectedDoNothing) {
  auto view = start();
  view->setViewPosition(Vec2(0, 0));
  tapCell(*view, 2, 12);  // an enemy unit: selected, its range shown without boxes
  ASSERT_EQ(battle::MapUtils::getCurrentGeneral(), unitById("步兵6"));
  tapCell(*view, 5, 5);
  EXPECT_FALSE(view->tileView->isVisible());
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), unitById("步兵6"));
}

TEST_F(MapViewCamera, DoubleTapsAndLongPressesOnTheEmptyFieldDoNothing) {
  auto view = start();
  view->setViewPosition(Vec2(0, 0));
  const Vec2 p = cellCentre(*view, 5, 5);
  tap(p.x, p.y);
  advance(0.1);
  tap(p.x, p.y);
  advance(0.5);
  EXPECT_FALSE(view->tileView->isVisible());

  touchDown(p.x, p.y);
  advance(0.6);
  touchUp(p.x, p.y);
  advance(0.5);
  EXPECT_FALSE(view->tileView->isVisible());
}

}  // namespace
}  // namespace map_test
