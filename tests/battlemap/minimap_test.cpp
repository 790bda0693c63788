// The minimap: set up by the battle map view beyond the screen's top-right
// corner with a square per living unit in its side's colour, kept up to date
// through the unit events, slid in and out, and out of the way of touches
// while it slides or is out of view.
#include <gtest/gtest.h>

#include "battlemap/SmallMapView.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using battlemap::MapSmallView;
using core::Value;
using engine::Vec2;

class Minimap : public MapViewTest {
 protected:
  // Three players (one has acted), a friend, two enemies (one hidden) and a
  // dead enemy; the fixture map is 20 x 14 cells.
  std::shared_ptr<MapSmallView> start() {
    view = startBattle(Value::list({unit("主角"), unit("澜川", {{"isActionDone", true}}), unit("步兵1")}),
                       Value::list({unit("策士5"), unit("骑兵4", {{"isHide", true}}),
                                    unit("弓兵2", {{"row", 6}, {"col", 8}, {"isDie", true}})}),
                       Value::list({unit("步兵3")}), true);
    endOpening();
    view->initSmallView();
    return view->smallView;
  }

  // The screen point of a spot on the minimap picture (from its bottom-left corner).
  Vec2 onPicture(const MapSmallView& mini, float x, float y) { return mini.bg->convertToWorldSpace(Vec2(x, y)); }
  // The middle of a unit's square on screen.
  Vec2 squareCentre(const MapSmallView& mini, const GeneralPtr& g) {
    const MapSmallView::Box* box = mini.boxOf(*g);
    return onPicture(mini, box->x + 3, box->y + 3);
  }

  battlemap::MapViewPtr view;
};

TEST_F(Minimap, SetUpHidesItBeyondTheTopRightCornerWithASquarePerLivingUnit) {
  auto mini = start();
  ASSERT_TRUE(mini);
  EXPECT_EQ(mini->getParent(), view.get());
  EXPECT_FALSE(mini->isVisible());
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  EXPECT_EQ(mini->getPosition(), Vec2(screen.width, screen.height));
  // 6 px a cell; the picture hangs below and right of the node's origin.
  EXPECT_EQ(mini->bgSize, engine::Size(20 * 6, 14 * 6));
  EXPECT_EQ(mini->bg->convertToWorldSpace(Vec2(0, mini->bgSize.height)), Vec2(screen.width, screen.height));

  // The dead enemy has none; the hidden one an invisible square.
  EXPECT_EQ(mini->boxes.size(), 6u);
  EXPECT_FALSE(mini->boxOf(*unitById("弓兵2")));
  ASSERT_TRUE(mini->boxOf(*unitById("骑兵4")));
  EXPECT_FALSE(mini->boxOf(*unitById("骑兵4"))->node->isVisible());
  for (const char* uid : {"主角", "澜川", "步兵1", "步兵3", "策士5"}) {
    GeneralPtr g = unitById(uid);
    const MapSmallView::Box* box = mini->boxOf(*g);
    ASSERT_TRUE(box) << uid;
    EXPECT_FLOAT_EQ(box->x, (g->getCol() - 1) * 6.f) << uid;
    EXPECT_FLOAT_EQ(box->y, 84 - g->getRow() * 6.f) << uid;
    EXPECT_EQ(box->node->getPosition(), Vec2(box->x + 0.5f, box->y + 0.5f)) << uid;
    EXPECT_TRUE(box->node->isVisible()) << uid;
    // Only the unit that acted before carries the done mark.
    EXPECT_EQ(box->tinyBox != nullptr, std::string(uid) == "澜川") << uid;
  }
}

TEST_F(Minimap, SlidInItShowsEachSidesSquaresInTheirColoursAndTheDoneMark) {
  auto mini = start();
  mini->showEffect();
  advance(0.6);
  renderFrame();
  struct Case {
    const char* uid;
    engine::Color4B colour;
  };
  const Case cases[] = {{"主角", {0, 255, 0, 255}}, {"步兵3", {0, 0, 255, 255}}, {"策士5", {255, 0, 0, 255}}};
  for (const Case& c : cases) {
    const Vec2 p = squareCentre(*mini, unitById(c.uid));
    EXPECT_EQ(pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)), c.colour) << c.uid;
  }
  // The acted unit's square is black in the middle, green at its edge.
  const MapSmallView::Box* done = mini->boxOf(*unitById("澜川"));
  const Vec2 mark = onPicture(*mini, done->x + 2.5f, done->y + 3);
  EXPECT_EQ(pixelAt(static_cast<int>(mark.x), static_cast<int>(mark.y)), (engine::Color4B{0, 0, 0, 255}));
  const Vec2 edge = onPicture(*mini, done->x + 4.2f, done->y + 3);
  EXPECT_EQ(pixelAt(static_cast<int>(edge.x), static_cast<int>(edge.y)), (engine::Color4B{0, 255, 0, 255}));
}

TEST_F(Minimap, UnitEventsShowMoveMarkAndRemoveSquares) {
  auto mini = start();
  GeneralPtr hidden = unitById("骑兵4");
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_SHOW, hidden, true);
  EXPECT_TRUE(mini->boxOf(*hidden)->node->isVisible());
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_SHOW, hidden, false);
  EXPECT_FALSE(mini->boxOf(*hidden)->node->isVisible());

  // One mark however often it is given; refreshing takes it away.
  GeneralPtr hero = unitById("主角");
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_DONE, hero);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_DONE, hero);
  EXPECT_TRUE(mini->boxOf(*hero)->tinyBox);
  EXPECT_EQ(mini->boxOf(*hero)->node->getChildrenCount(), 1u);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_REFRESH, hero);
  EXPECT_FALSE(mini->boxOf(*hero)->tinyBox);
  EXPECT_EQ(mini->boxOf(*hero)->node->getChildrenCount(), 0u);
  // A unit ending its action marks its square too.
  hero->makeActionDone();
  EXPECT_TRUE(mini->boxOf(*hero)->tinyBox);

  // Two moves in a row: the square stands on the present cell each time.
  GeneralPtr bubing = unitById("步兵1");
  bubing->setRowAndCol(9, 2);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_MOVE, bubing);
  EXPECT_EQ(mini->boxOf(*bubing)->node->getPosition(), mini->squareOrigin(9, 2) + Vec2(0.5f, 0.5f));
  bubing->setRowAndCol(7, 5);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_MOVE, bubing);
  EXPECT_EQ(mini->boxOf(*bubing)->node->getPosition(), mini->squareOrigin(7, 5) + Vec2(0.5f, 0.5f));

  // A death removes the square; later events for the unit change nothing.
  GeneralPtr strategist = unitById("策士5");
  engine::NodePtr square = mini->boxOf(*strategist)->node;
  core::EventMgr::triggerEvent(EC::GENERAL_DIE, strategist);
  EXPECT_FALSE(mini->boxOf(*strategist));
  EXPECT_FALSE(square->getParent());
  const std::size_t left = mini->boxes.size();
  for (std::string_view e : {EC::GENERAL_SMALLMAP_DONE, EC::GENERAL_SMALLMAP_MOVE, EC::GENERAL_SMALLMAP_REFRESH})
    core::EventMgr::triggerEvent(e, strategist);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_SHOW, strategist, true);
  EXPECT_EQ(mini->boxes.size(), left);
  EXPECT_FALSE(mini->boxOf(*strategist));
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(Minimap, ItSlidesInAndOutAndTakesTouchesOnlyWhileInView) {
  auto mini = start();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  mini->showEffect();
  EXPECT_TRUE(mini->isVisible());
  advance(0.25);
  // Sliding: a touch on it starts nothing.
  Vec2 p = onPicture(*mini, 10, 40);
  touchDown(p.x, p.y);
  EXPECT_FALSE(mini->isLongClickPending());
  touchUp(p.x, p.y);
  advance(0.3);
  EXPECT_FLOAT_EQ(mini->getPositionX(), screen.width - mini->bgSize.width);

  // A tap does nothing.
  p = onPicture(*mini, 60, 40);
  tap(p.x, p.y);
  advance(1.0);
  EXPECT_TRUE(mini->isVisible());
  EXPECT_FLOAT_EQ(mini->getPositionX(), screen.width - mini->bgSize.width);
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());

  // A press that wanders off is no long press.
  touchDown(p.x, p.y);
  touchMove(p.x - 20, p.y);
  advance(0.6);
  touchUp(p.x - 20, p.y);
  EXPECT_TRUE(mini->isVisible());
  EXPECT_FLOAT_EQ(mini->getPositionX(), screen.width - mini->bgSize.width);

  // Held for half a second it slides out and hides.
  touchDown(p.x, p.y);
  EXPECT_TRUE(mini->isLongClickPending());
  advance(0.5);
  EXPECT_FALSE(mini->isLongClickPending());
  touchUp(p.x, p.y);
  advance(0.55);
  EXPECT_FALSE(mini->isVisible());
  EXPECT_FALSE(mini->isTouchEnabled());
  EXPECT_FLOAT_EQ(mini->getPositionX(), screen.width);
}

TEST_F(Minimap, LeavingTheSceneDropsItsHandlersAndThePendingLongPress) {
  auto mini = start();
  EXPECT_EQ(core::EventMgr::handlerCount(EC::GENERAL_SMALLMAP_DONE), 1u);
  mini->showEffect();
  advance(0.6);
  const Vec2 p = onPicture(*mini, 30, 30);
  touchDown(p.x, p.y);
  ASSERT_TRUE(mini->isLongClickPending());
  mini->removeFromParent();
  for (std::string_view e : {EC::GENERAL_SMALLMAP_SHOW, EC::GENERAL_SMALLMAP_MOVE, EC::GENERAL_SMALLMAP_DONE,
                             EC::GENERAL_SMALLMAP_REFRESH})
    EXPECT_EQ(core::EventMgr::handlerCount(e), 0u) << e;
  EXPECT_FALSE(mini->isLongClickPending());
  advance(1.0);
  touchUp(p.x, p.y);
  EXPECT_EQ(mini->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace map_test
