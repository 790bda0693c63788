// The unit information view as a screen: opened by a long press on a unit,
// modal over the map, its left column for units of each side, the unit list
// and its step buttons, tab switching and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ResMgr.h"
#include "info_support.h"

namespace info_test {
namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using core::Value;
using engine::Vec2;
using map_test::unit;

// Each test starts the same battle and reaches the view either through longPress, the player's way
// in, or through GeneralInfoView::create when only its content matters. Touches go through screen
// points, so tests that tap the map depend on the view position start() sets.
class InfoView : public InfoViewTest {
 protected:
  // Three players, two friends and three enemies on their start points,
  // plus a hidden and a dead enemy placed by hand; the bottom of the field in view.
  battlemap::MapViewPtr start() {
    // With story set to true each side takes its own start points in list order. So 主角, 澜川 and 步兵1
    // stand on (12, 3), (12, 5) and (13, 4), and the cells tapped below rely on that. Reordering a
    // list moves its units.
    auto view = startBattle(Value::list({unit("主角"), unit("澜川"), unit("步兵1")}),
                            Value::list({unit("策士5"), unit("步兵6"), unit("步兵7"),
                                         unit("骑兵4", {{"row", 6}, {"col", 6}, {"isHide", true}}),
                                         unit("弓兵2", {{"row", 6}, {"col", 8}, {"isDie", true}})}),
                            Value::list({unit("步兵3"), unit("骑兵8")}), true);
    endOpening();
    view->setViewPosition(Vec2(0, 139));
    return view;
  }

  // Keeps the order of generals, which is the order the step buttons walk.
  std::vector<std::string> listIds(const GeneralInfoView& info) {
    std::vector<std::string> ids;
    for (const auto& g : info.generals) ids.push_back(g->getId());
    return ids;
  }
};

TEST_F(InfoView, ALongPressOnAUnitOpensTheViewForIt) {
  auto view = start();
  GeneralPtr enemy = unitById("步兵7");
  enemy->setRowAndCol(12, 8);  // in view, outside the panel
  ASSERT_FALSE(infoView());

  // longPress hands back the view that is open afterwards, or null when none opened.
  GeneralInfoViewPtr info = longPress(*view, enemy);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->general, enemy);
  EXPECT_EQ(info->getParent(), &scene());
  // It lies above the battle map view and covers the whole map.
  const auto& children = scene().getChildren();
  // Compares positions among the scene's children. A view missing from the scene would be found at
  // end() and pass here, so the parent check before it is needed as well.
  EXPECT_GT(std::find(children.begin(), children.end(), info) - children.begin(),
            std::find(children.begin(), children.end(), view) - children.begin());
  EXPECT_GE(info->getContentSize().width, battle::MapUtils::getMapWidth());
  EXPECT_GE(info->getContentSize().height, battle::MapUtils::getMapHeight());
  // Tab 1 is shown and only tab 1 is built.
  EXPECT_EQ(info->showButtonViewIndex, 1);
  ASSERT_TRUE(info->node1View);
  EXPECT_TRUE(info->node1View->node->isVisible());
  EXPECT_FALSE(info->node2View || info->node3View || info->node4View || info->node5View);
  // The panel is centred on the screen.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const Vec2 corner = info->bgNode->convertToWorldSpace(Vec2(0, 0));
  // Half of the width the panel leaves free must lie to its left; the same holds for the height
  // below it.
  EXPECT_FLOAT_EQ(corner.x, (screen.width - GeneralInfoView::PANEL_WIDTH) / 2);
  EXPECT_FLOAT_EQ(corner.y, (screen.height - GeneralInfoView::PANEL_HEIGHT) / 2);
}

TEST_F(InfoView, ALongPressOnAUnitMarkedDeadOpensNothingAndHidesIt) {
  auto view = start();
  GeneralPtr g = unitById("澜川");
  // Only the flag is set here; the unit is still on the map and visible. The long press itself has
  // to hide it and bring its HP to 0, which the checks after it read.
  g->battleModel->setDie(true);
  ASSERT_TRUE(g->isVisible());
  EXPECT_FALSE(longPress(*view, g));
  EXPECT_FALSE(g->isVisible());
  EXPECT_EQ(g->getCurrentHp(), 0);
}

TEST_F(InfoView, OpeningPutsAnotherUnitThatMovedBackOnItsCellAndClearsTheSelection) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  tapCell(*view, 12, 3);
  ASSERT_EQ(battle::MapUtils::getCurrentGeneral(), hero);
  const Vec2 box = cellCentre(*view, 10, 4);
  // The first tap selected the hero, this one sends him to (10, 4), three cells from (12, 3). The
  // second that follows lets the walk finish on the virtual clock; without it the row would be
  // read too early.
  tap(box.x, box.y);
  advance(1.0);
  ASSERT_EQ(hero->getRow(), 10);

  GeneralInfoViewPtr info = longPress(*view, unitById("澜川"));
  ASSERT_TRUE(info);
  // Cell and drawn position are checked separately: a unit whose row and column are restored but
  // which is still drawn at (10, 4) must fail.
  EXPECT_EQ(hero->getRow(), 12);
  EXPECT_EQ(hero->getCol(), 3);
  EXPECT_EQ(hero->getPosition(), battle::MapUtils::getPosByRowAndCol(12, 3));
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
}

TEST_F(InfoView, WhileOpenNoTouchReachesTheMapUnitsOrButtonsAndCloseEndsThat) {
  auto view = start();
  GeneralPtr hero = unitById("主角");
  GeneralInfoViewPtr info = longPress(*view, unitById("澜川"));
  ASSERT_TRUE(info);
  // Taken before the taps, so that an end of turn shows as a changed side.
  const std::string side = gd().getCurSide();

  tapCell(*view, 12, 3);  // a unit outside the panel
  EXPECT_FALSE(battle::MapUtils::getCurrentGeneral());
  tap(40, 40);  // End-turn
  advance(2);
  EXPECT_EQ(gd().getCurSide(), side);
  EXPECT_TRUE(steps.empty());
  // A long press on a unit opens no second view.
  longPress(*view, hero);
  // Counts the scene's children that are information views; infoView() alone could not tell one
  // from two.
  int views = 0;
  for (const auto& child : scene().getChildren()) views += std::dynamic_pointer_cast<GeneralInfoView>(child) != nullptr;
  EXPECT_EQ(views, 1);
  // A touch on the panel's paper changes nothing either.
  tapNode(*info->bgNode);
  EXPECT_EQ(infoView(), info);

  tapButton(info->closeButton);
  EXPECT_FALSE(infoView());
  // The local pointer keeps the closed view alive, so its missing parent can still be checked.
  EXPECT_FALSE(info->getParent());
  // The same tap that did nothing while the view was open now selects the hero, which shows that
  // the view had stopped it and that it had not simply missed him.
  tapCell(*view, 12, 3);
  EXPECT_EQ(battle::MapUtils::getCurrentGeneral(), hero);
}

TEST_F(InfoView, TheLeftColumnShowsTheUnitsRecords) {
  start();
  GeneralPtr bubing = unitById("步兵1");
  bubing->getStatusMgr().addStatus("攻击力上升");
  gd().PLD["步兵1"] = 20;
  GeneralPtr friendUnit = unitById("步兵3");
  // Gives the friend a set HP value, so the HP label and bar are also read for a unit whose HP was
  // changed by hand.
  friendUnit->battleModel->setHp(31);
  struct Case {
    const char* uid;
    const char* name;
    const char* side;
    const char* status;
  };
  // The protagonist is the case where name and id differ. Fatigue appears for the player's units
  // alone: at 0 it follows 正常, at 20 it replaces that word and the status goes on the next line.
  // Friends and enemies get no fatigue text.
  const Case cases[] = {
      {"主角", "凌霄", "[ 我军 ]", "正常 疲劳度0"},
      {"步兵1", "步兵1", "[ 我军 ]", "疲劳度20\n攻击力上升"},
      {"步兵3", "步兵3", "[ 友军 ]", "正常"},
      {"策士5", "策士5", "[ 敌军 ]", "正常"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uid);
    GeneralPtr g = unitById(c.uid);
    GeneralInfoViewPtr info = GeneralInfoView::create(g);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->generalNameLabel->getString(), c.name);
    EXPECT_EQ(info->generalSideLabel->getString(), c.side);
    EXPECT_EQ(info->armyNameLabel->getString(), g->getProfessionName() + " " + std::string(g->getTileName()) +
                                                     std::to_string(g->getTileAddition()) + "%");
    EXPECT_EQ(info->lvLabel->getString(), "Lv " + std::to_string(g->getLevel()) + "  Exp");
    EXPECT_EQ(info->expLabel->getString(), std::to_string(g->getCurrentExp().value()) + "/100");
    EXPECT_EQ(info->hpLabel->getString(), std::to_string(g->getCurrentHp()) + "/" + std::to_string(g->getMaxHp()));
    // The float factor comes first, so the division is not cut to a whole number.
    EXPECT_FLOAT_EQ(info->hpProgress->getPercent(), 100.f * g->getCurrentHp() / g->getMaxHp());
    EXPECT_EQ(info->mpLabel->getString(), std::to_string(g->getCurrentMp()) + "/" + std::to_string(g->getMaxMp()));
    EXPECT_EQ(info->statusLabel->getString(), c.status);
    info->close();
  }
  // The side's terrain bonus reads as the unit's, here an enemy's on plain ground.
  EXPECT_EQ(unitById("策士5")->getTileName(), "平原");
}

TEST_F(InfoView, AUnitAtTheLevelCapReadsMaxWhenOpenedAndAHundredWhenSteppedTo) {
  start();
  GeneralPtr lanchuan = unitById("澜川");
  lanchuan->model->setLevel(world::GeneralData::MAX_LEVEL);
  // The level is raised to the cap first and the experience added after it; the assertion below
  // confirms that this leaves the experience in its Max state.
  lanchuan->model->addExp(100);
  ASSERT_TRUE(lanchuan->getCurrentExp().isMax());

  GeneralInfoViewPtr info = GeneralInfoView::create(lanchuan);
  EXPECT_EQ(info->expLabel->getString(), "Max/100");
  EXPECT_FLOAT_EQ(info->expProgress->getPercent(), 100);
  // Away and back again, so that the label is written by stepping instead of by opening. The two
  // write different texts for the same unit, Max/100 and 100/100, while the bar is full in both.
  tapButton(info->nextButton);
  EXPECT_NE(info->general, lanchuan);
  tapButton(info->prevButton);
  ASSERT_EQ(info->general, lanchuan);
  EXPECT_EQ(info->expLabel->getString(), "100/100");
  EXPECT_FLOAT_EQ(info->expProgress->getPercent(), 100);
}

TEST_F(InfoView, TheStepButtonsWalkTheShownLivingUnitsBySideAndCellAndWrap) {
  start();
  GeneralInfoViewPtr info = GeneralInfoView::create(unitById("主角"));
  // Players, friends, enemies; each side by row, then column. The hidden and
  // the dead enemy are not in it.
  EXPECT_EQ(listIds(*info), (std::vector<std::string>{"主角", "澜川", "步兵1", "步兵3", "骑兵8", "步兵7", "策士5",
                                                      "步兵6"}));
  // The index counts from 1, so going back from 1 wraps to 8, the size of the list, and going on
  // from 8 returns to 1.
  EXPECT_EQ(info->generalIndex, 1);

  tapButton(info->prevButton);
  EXPECT_EQ(info->generalIndex, 8);
  EXPECT_EQ(info->general->getId(), "步兵6");
  EXPECT_EQ(info->generalNameLabel->getString(), "步兵6");
  EXPECT_EQ(info->generalSideLabel->getString(), "[ 敌军 ]");
  tapButton(info->nextButton);
  EXPECT_EQ(info->generalIndex, 1);
  // Stepping to the protagonist shows his chosen name.
  EXPECT_EQ(info->generalNameLabel->getString(), "凌霄");
  tapButton(info->nextButton);
  EXPECT_EQ(info->general->getId(), "澜川");
  EXPECT_EQ(info->generalSideLabel->getString(), "[ 我军 ]");

  // The list is the one made on opening: a unit shown later is not added.
  unitById("骑兵4")->setHide(false);
  tapButton(info->nextButton);
  // 骑兵4 is now alive and shown, so a list made afresh would hold nine units.
  EXPECT_EQ(info->generals.size(), 8u);
}

TEST_F(InfoView, WithASingleUnitBothStepButtonsShowItAgain) {
  startBattle(Value::list({unit("主角")}), Value::newTable(), Value::newTable(), true);
  endOpening();
  GeneralInfoViewPtr info = GeneralInfoView::create(unitById("主角"));
  ASSERT_EQ(info->generals.size(), 1u);
  // Tab 3 is chosen because a view opens on tab 1: the last check can then tell a kept tab from a
  // reset one.
  info->showButton3View();
  tapButton(info->prevButton);
  EXPECT_EQ(info->general->getId(), "主角");
  tapButton(info->nextButton);
  EXPECT_EQ(info->general->getId(), "主角");
  EXPECT_EQ(info->generalNameLabel->getString(), "凌霄");
  EXPECT_EQ(info->showButtonViewIndex, 3);
}

TEST_F(InfoView, EachTabButtonShowsItsBodyAloneBuiltOnceAndRewrittenOnEveryShow) {
  start();
  GeneralInfoViewPtr info = GeneralInfoView::create(unitById("澜川"));
  // The body nodes in tab order, with null for a tab not built yet. Raw pointers are enough, since
  // they are only compared and asked for visibility while the view lives.
  auto bodies = [&] {
    return std::vector<engine::Node*>{info->node1View ? info->node1View->node.get() : nullptr,
                                      info->node2View ? info->node2View->node.get() : nullptr,
                                      info->node3View ? info->node3View->node.get() : nullptr,
                                      info->node4View ? info->node4View->node.get() : nullptr,
                                      info->node5View ? info->node5View->node.get() : nullptr};
  };
  // In the first round, tab 5, bodies 2 to 4 do not exist yet and are skipped. By the last round
  // all five exist, so tab 1 has to hide four others.
  for (int tab = 5; tab >= 1; --tab) {
    tapButton(info->tabButtons[tab - 1]);
    EXPECT_EQ(info->showButtonViewIndex, tab);
    const auto b = bodies();
    for (int k = 1; k <= 5; ++k) {
      if (!b[k - 1]) continue;
      EXPECT_EQ(b[k - 1]->isVisible(), k == tab) << "tab " << tab << " body " << k;
    }
  }
  const auto built = bodies();
  tapButton(info->tabButtons[2]);
  tapButton(info->tabButtons[2]);
  // Equal pointers mean no body was replaced; the child count then rules out an extra one left
  // under bodyNode.
  EXPECT_EQ(bodies(), built);
  EXPECT_EQ(info->bodyNode->getChildrenCount(), 5u);

  // Stepping rewrites the tab on screen; the others when they are next shown.
  tapButton(info->tabButtons[0]);
  tapButton(info->nextButton);
  ASSERT_EQ(info->general->getId(), "步兵1");
  EXPECT_EQ(info->node1View->wuliLabel->getString(), "攻击 6");
  EXPECT_EQ(info->node3View->movement->getString(), std::to_string(unitById("澜川")->getProp("movement")));
  tapButton(info->tabButtons[2]);
  EXPECT_EQ(info->node3View->movement->getString(), std::to_string(unitById("步兵1")->getProp("movement")));
  // Pressing the tab already shown rewrites it.
  unitById("步兵1")->getStatusMgr().addStatus("攻击力上升");
  // Read before the press, because pressing rewrites this same label. The raised attack turns a
  // single number into value/base.
  const std::string before = info->node3View->childs["attack"].label->getString();
  tapButton(info->tabButtons[2]);
  EXPECT_NE(info->node3View->childs["attack"].label->getString(), before);
}

TEST_F(InfoView, TheArmyPicturesAreHeldWhileTheViewIsOpenAndReleasedWhenItCloses) {
  start();
  GeneralInfoViewPtr info = GeneralInfoView::create(unitById("澜川"));
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/char/19"), 0);
  // Tab 2 is shown twice with another tab between, and each count must still be 1: showing it
  // again must not take a second hold.
  info->showButton2View();
  info->showButton1View();
  info->showButton2View();
  // The frame sets of the four army pictures: infantry, cavalry, archers and the others. All are
  // held, whichever one the unit shows.
  for (const char* id : {"1", "10", "19", "138"})
    EXPECT_EQ(core::ResMgr::spriteFramesCount(std::string("quelt/char/") + id), 1) << id;
  // The test still owns the view at this point, so the counts must drop through closing and not
  // through its destruction.
  tapButton(info->closeButton);
  for (const char* id : {"1", "10", "19", "138"})
    EXPECT_EQ(core::ResMgr::spriteFramesCount(std::string("quelt/char/") + id), 0) << id;
}

}  // namespace
}  // namespace info_test
