// Building the battle map view from a battle definition through the world
// state, its event table while it is on the scene, the input blocker, and a
// battle restored from its battlefield record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlemap/MapViewConst.h"
#include "battlemap/NewTurnView.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;

class MapViewBuild : public MapViewTest {};

TEST_F(MapViewBuild, EveryUnitOfTheDefinitionIsPlacedOnItsStartPoint) {
  auto view = startBattle(Value::list({unit("主角"), unit("步兵1"), unit("骑兵2")}),
                          Value::list({unit("骑兵4"), unit("策士5"), unit("步兵6")}), Value::list({unit("步兵3")}),
                          /*story=*/true);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->getParent(), &scene());
  EXPECT_EQ(view->mapId, "battlemap_fixture");
  EXPECT_EQ(gd().bg.lock(), view->bg);
  EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60);
  // The field is the map's size, its top-left corner at the screen's top-left.
  EXPECT_EQ(view->bg->getContentSize(), engine::Size(20 * 48, 14 * 48));
  EXPECT_EQ(view->getViewPosition(), engine::Vec2(0, 0));
  EXPECT_EQ(view->bg->convertToWorldSpace(engine::Vec2(0, 14 * 48)), engine::Vec2(0, 533));

  struct Placed {
    const char* uid;
    int row, col;
    const char* dir;
  };
  const std::vector<Placed> placed = {{"主角", 12, 3, "up"},    {"步兵1", 12, 5, "up"},   {"骑兵2", 13, 4, "up"},
                                      {"步兵3", 10, 8, "right"}, {"骑兵4", 3, 15, "down"}, {"策士5", 4, 17, "down"},
                                      {"步兵6", 2, 12, "left"}};
  for (const Placed& p : placed) {
    SCOPED_TRACE(p.uid);
    GeneralPtr g = unitById(p.uid);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->getRow(), p.row);
    EXPECT_EQ(g->getCol(), p.col);
    EXPECT_EQ(g->getDir(), p.dir);
    EXPECT_EQ(g->getParent(), view->bg.get());
    EXPECT_EQ(g->getLocalZOrder(), battlemap::MapViewConst::ZORDER_GENERAL);
    EXPECT_EQ(g->getPosition(), battle::MapUtils::getPosByRowAndCol(p.row, p.col));
  }
  // The registry holds players, then friends, then enemies.
  std::vector<std::string> order;
  for (const auto& u : battle::MapUtils::getAllGenerals2()) order.push_back(u->getId());
  EXPECT_EQ(order, (std::vector<std::string>{"主角", "步兵1", "骑兵2", "步兵3", "骑兵4", "策士5", "步兵6"}));

  // The buttons are fixed on the view above the field.
  ASSERT_TRUE(view->turnView);
  EXPECT_EQ(view->turnView->getParent(), view.get());
  EXPECT_EQ(view->turnView->getLocalZOrder(), battlemap::MapViewConst::ZORDER_TURN_VIEW);
}

TEST_F(MapViewBuild, TheTableIsRegisteredOnlyWhileTheViewIsOnTheScene) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  const auto& events = battlemap::MapView::eventTable();
  EXPECT_EQ(events.size(), 71u);
  std::vector<std::size_t> withView;
  for (std::string_view e : events) withView.push_back(core::EventMgr::handlerCount(e));

  gd().removeMapView();
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(std::string(events[i]));
    EXPECT_EQ(core::EventMgr::handlerCount(events[i]) + 1, withView[i]);
  }
  gd().did = false;
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, unitById("主角"));
  EXPECT_FALSE(gd().did);
}

TEST_F(MapViewBuild, ANewBattleStartsBlockedUntilItsOpeningEnds) {
  log.watch({EC::SPLOT_UI_ENABLED, EC::BATTLE_START});
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  EXPECT_TRUE(view->hasNonTouchLayer());
  EXPECT_FALSE(view->touchNode->isTouchEnabled());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"splot_ui_enabled:false", "battle_start"}));

  // While blocked a tap on a unit reaches nothing.
  view->setViewPosition(engine::Vec2(0, 200));  // the field's bottom rows in view
  tapCell(*view, 12, 3);
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());

  endOpening();
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_TRUE(view->touchNode->isTouchEnabled());
  tapCell(*view, 12, 3);
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), unitById("主角"));
}

TEST_F(MapViewBuild, BlocksDoNotNest) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  endOpening();
  log.watch({EC::SPLOT_UI_ENABLED});

  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "Ai Run Start");
  auto first = view->nonTouchLayer;
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "攻击开始");
  EXPECT_EQ(view->nonTouchLayer, first);
  core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, "攻击结束");
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{"splot_ui_enabled:false", "splot_ui_enabled:false", "splot_ui_enabled:true"}));

  // Nothing to lift: nothing is raised.
  log.clear();
  core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER);
  EXPECT_TRUE(log.raised.empty());
}

TEST_F(MapViewBuild, TheBlockerLiesAboveTheFieldAndBelowTheButtons) {
  auto view = startBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  ASSERT_TRUE(view->hasNonTouchLayer());
  const auto& children = view->getChildren();
  auto at = [&](const engine::NodePtr& n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
  EXPECT_LT(at(view->scrollView), at(view->nonTouchLayer));
  EXPECT_LT(at(view->nonTouchLayer), at(view->turnView));
  // It covers the whole screen.
  EXPECT_GE(view->nonTouchLayer->getContentSize().width, 800);
  EXPECT_GE(view->nonTouchLayer->getContentSize().height, 533);
}

TEST_F(MapViewBuild, ARestoredBattlefieldComesBackUnblockedWhereItWasSaved) {
  const Value fires = Value::list({Value::record({{"row", 3}, {"col", 4}})});
  setUpBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  gd().mapData = Value::record({{"viewPosition", Value::record({{"x", -96}, {"y", 48}})},
                                {"fires", fires},
                                {"obstacles", Value::newTable()}});
  auto view = buildView();
  EXPECT_FALSE(view->hasNonTouchLayer());
  EXPECT_TRUE(view->hasLoadExtraData);
  EXPECT_EQ(view->getViewPosition(), engine::Vec2(-96, 48));

  // The end of the opening leaves the camera where the save put it.
  endOpening();
  EXPECT_EQ(view->getViewPosition(), engine::Vec2(-96, 48));

  // The view's save form; changing it leaves the world's record alone.
  Value save = view->getSaveData();
  EXPECT_EQ(save.get("viewPosition").getNumber("x"), -96);
  EXPECT_EQ(save.get("viewPosition").getNumber("y"), 48);
  EXPECT_EQ(save.get("fires"), fires);
  EXPECT_TRUE(save.get("obstacles").isTable());
  view->fires.push(Value::record({{"row", 5}, {"col", 5}}));
  EXPECT_EQ(gd().mapData.get("fires"), fires);
}

TEST_F(MapViewBuild, ASavedViewPositionOutsideTheFieldIsKeptInside) {
  // Saved on a taller screen: past the bottom edge of this one.
  setUpBattle(Value::list({unit("主角")}), Value::list({unit("步兵6")}));
  gd().mapData = Value::record({{"viewPosition", Value::record({{"x", -500}, {"y", 400}})},
                                {"fires", Value::newTable()},
                                {"obstacles", Value::newTable()}});
  auto view = buildView();
  EXPECT_EQ(view->getViewPosition(), engine::Vec2(800 - 960, 672 - 533));
}

}  // namespace
}  // namespace map_test
