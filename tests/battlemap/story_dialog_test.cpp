// Story dialogs, highlights and unit presentation on the battle map, each
// command raised as a battle script raises it, with its one continuation.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/Magic.h"
#include "battlemap/MapViewConst.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "map_support.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils.h"
#include "ui/TipUtils2.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
namespace MU = battle::MapUtils;
using battle::GeneralPtr;
using core::Value;

struct Calls {
  std::shared_ptr<int> n = std::make_shared<int>(0);
  std::function<void()> fn() const {
    return [n = n] { ++*n; };
  }
  int count() const { return *n; }
};

class StoryDialogs : public MapViewTest {
 protected:
  battlemap::MapViewPtr start() {
    auto view = startBattle(Value::list({unit("主角"), unit("澜川"), unit("步兵1", {{"isHide", true}})}),
                            Value::list({unit("步兵6"), unit("步兵7")}), Value::newTable(), true);
    endOpening();
    return view;
  }
  std::size_t fieldBoxes(const battlemap::MapView& view) {
    std::size_t n = 0;
    for (const auto& child : view.bg->getChildren())
      n += std::dynamic_pointer_cast<engine::DrawNode>(child) &&
           child->getLocalZOrder() == battlemap::MapViewConst::ZORDER_FIRE;
    return n;
  }
  std::vector<std::string> logged;
};

TEST_F(StoryDialogs, HighlightsBoxUnitsAndCellsFor04Seconds) {
  auto view = start();
  GeneralPtr hero = unitById("主角");  // (12, 3)
  const std::size_t onHero = hero->getChildrenCount();

  // Columns 2..4 of rows 12..13: the protagonist gets a box, the other five
  // cells get rectangles of the field (the hidden unit's cell among them).
  Calls done;
  core::EventMgr::triggerEvent(EC::HIGHLIGHT_RANGE, 2, 12, 4, 13, done.fn());
  EXPECT_EQ(hero->getChildrenCount(), onHero + 1);
  EXPECT_EQ(fieldBoxes(*view), 5u);
  advance(0.38);
  EXPECT_EQ(done.count(), 0);
  advance(0.05);
  EXPECT_EQ(done.count(), 1);
  EXPECT_EQ(hero->getChildrenCount(), onHero);
  EXPECT_EQ(fieldBoxes(*view), 0u);

  // Corners given the other way round cover no cell; the wait is the same.
  Calls reversed;
  core::EventMgr::triggerEvent(EC::HIGHLIGHT_RANGE, 4, 12, 2, 13, reversed.fn());
  EXPECT_EQ(fieldBoxes(*view), 0u);
  advance(0.45);
  EXPECT_EQ(reversed.count(), 1);

  // One unit: its own cell; an absent one calls back at once.
  Calls one, none;
  core::EventMgr::triggerEvent(EC::HIGHLIGHT_GENERAL, std::string("主角"), one.fn());
  EXPECT_EQ(hero->getChildrenCount(), onHero + 1);
  core::EventMgr::triggerEvent(EC::HIGHLIGHT_GENERAL, std::string("无名"), none.fn());
  EXPECT_EQ(none.count(), 1);
  advance(0.45);
  EXPECT_EQ(one.count(), 1);
}

TEST_F(StoryDialogs, AUnitSpeaksBesideItselfAndAnAbsentOneAsATip) {
  auto view = start();
  view->setViewPosition(engine::Vec2(0, 139));
  GeneralPtr hero = unitById("主角");

  // In the lower left of the screen: the box over the two rows above it,
  // kept at least 396 px from the left edge.
  Calls spoken;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_DIALOG, std::string("主角"), std::string("前进！"), spoken.fn());
  auto dialog = ui::ChatDialogUtils::lastDialog();
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->hasChoices());
  const engine::Vec2 anchor = MU::getTouchPosByRowAndCol(11, 4, *view->bg);
  EXPECT_EQ(dialog->getBgNode()->getPosition(), engine::Vec2(std::max(anchor.x, 396.0f), anchor.y));
  advance(0.6);
  EXPECT_EQ(spoken.count(), 0);
  advance(0.2);
  EXPECT_EQ(spoken.count(), 1);

  // A unit raises its own words; in the upper half of the screen the box
  // goes over the two rows below it.
  view->setViewPosition(engine::Vec2(-160, 0));
  GeneralPtr enemy = unitById("步兵6");  // (3, 15)
  Calls words;
  core::EventMgr::triggerEvent(EC::CHAT_DIALOG, enemy, std::string("杀！"), words.fn());
  const engine::Vec2 below = MU::getTouchPosByRowAndCol(5, 16, *view->bg);
  EXPECT_GT(MU::getTouchPosByRowAndCol(3, 15, *view->bg).y, 533 / 2);
  EXPECT_EQ(ui::ChatDialogUtils::lastDialog()->getBgNode()->getPosition(), engine::Vec2(below.x, below.y));
  advance(0.8);
  EXPECT_EQ(words.count(), 1);

  // A fallen unit still speaks where it fell.
  GeneralPtr ally = unitById("澜川");
  ally->battleModel->setDie(true);
  Calls fallen;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_DIALOG, std::string("澜川"), std::string("撤！"), fallen.fn());
  EXPECT_NE(ui::ChatDialogUtils::lastDialog(), dialog);
  advance(0.8);
  EXPECT_EQ(fallen.count(), 1);

  // Nobody of that id: "<uid>:<text>" for one second.
  Calls tip;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_DIALOG, std::string("信使"), std::string("急报"), tip.fn());
  ASSERT_TRUE(ui::TipUtils::lastTipBox());
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "信使:急报");
  advance(0.9);
  EXPECT_EQ(tip.count(), 0);
  advance(0.2);
  EXPECT_EQ(tip.count(), 1);
}

TEST_F(StoryDialogs, AChoiceRunsItsActionThenTheScriptGoesOnEvenWithoutItsUnit) {
  start();
  engine::setLogSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  auto order = std::make_shared<std::vector<std::string>>();
  for (const std::string uid : {"主角", "无名"}) {
    SCOPED_TRACE(uid);
    order->clear();
    std::vector<ui::ChatChoice> choices = {{"进攻", [order] { order->push_back("进攻"); }},
                                           {"撤退", [order] { order->push_back("撤退"); }}};
    core::EventMgr::triggerEvent(EC::PLOT_SHOW_CHOICES, uid, choices,
                                 std::function<void()>([order] { order->push_back("next"); }));
    auto dialog = ui::ChatDialogUtils::lastDialog();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->getChoiceLabels().size(), 2u);
    // The protagonist's box bears his chosen name.
    EXPECT_EQ(dialog->getNameLabel()->getString(), uid == "主角" ? "凌霄" : "");
    advance(2);
    EXPECT_TRUE(order->empty());  // a choice box waits for its tap
    const auto& piece = dialog->getChoiceLabels()[1]->getButtons()[0];
    const engine::Vec2 p = piece->convertToWorldSpace(engine::Vec2(3, 6));
    tap(p.x, p.y);
    EXPECT_EQ(*order, (std::vector<std::string>{"撤退", "next"}));
    advance(0.1);
  }
  engine::setLogSink(nullptr);
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [](const std::string& l) { return l.find("目标不存在，无法进行选择框无名") != std::string::npos; }),
            logged.end());
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(StoryDialogs, ActionsFacingsAndShowingUnits) {
  start();
  GeneralPtr hero = unitById("主角");
  GeneralPtr ally = unitById("澜川");  // (12, 5), same row

  Calls faced, missing;
  core::EventMgr::triggerEvent(EC::PLOT_FACE_TO_FACE, std::string("主角"), std::string("澜川"), faced.fn());
  EXPECT_EQ(faced.count(), 1);
  EXPECT_EQ(hero->getDir(), "right");
  EXPECT_EQ(ally->getDir(), "left");
  core::EventMgr::triggerEvent(EC::PLOT_FACE_TO_FACE, std::string("主角"), std::string("无名"), missing.fn());
  EXPECT_EQ(missing.count(), 1);
  EXPECT_TRUE(reportedErrors().empty());

  // An action plays to its end; a fallen unit with no stand-in goes on at once.
  Calls hurt, fallen;
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_ACTION, std::string("主角"), std::string("hurt"), std::string(),
                               hurt.fn());
  EXPECT_EQ(hurt.count(), 0);
  advance(0.5);
  EXPECT_EQ(hurt.count(), 1);
  ally->battleModel->setDie(true);
  core::EventMgr::triggerEvent(EC::PLOT_GENERAL_ACTION, std::string("澜川"), std::string("hurt"), std::string(),
                               fallen.fn());
  EXPECT_EQ(fallen.count(), 1);

  // The hidden third player unit (script index 2) shows 0.1 s later.
  GeneralPtr hidden = unitById("步兵1");
  ASSERT_FALSE(hidden->isVisible());
  log.watch({EC::GENERAL_SMALLMAP_SHOW});
  Calls shown;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL, 2, shown.fn());
  EXPECT_EQ(shown.count(), 0);
  advance(0.12);
  EXPECT_EQ(shown.count(), 1);
  EXPECT_TRUE(hidden->isVisible());
  EXPECT_EQ(log.count(EC::GENERAL_SMALLMAP_SHOW), 1u);
}

TEST_F(StoryDialogs, AScriptedWalkFollowsAPathAndTurnsAtTheEnd) {
  start();
  GeneralPtr ally = unitById("澜川");  // script index 1, at (12, 5)
  Calls walked;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL_MOVE, 1, std::string("up"), 7, 10, walked.fn());
  EXPECT_EQ(ally->origRow, 12);
  EXPECT_EQ(ally->origCol, 5);
  advance(0.2);
  EXPECT_EQ(walked.count(), 0);
  advance(2);
  EXPECT_EQ(walked.count(), 1);
  EXPECT_EQ(ally->getRow(), 10);
  EXPECT_EQ(ally->getCol(), 7);
  EXPECT_EQ(ally->getDir(), "up");

  // Onto the protagonist's cell there is no path: nothing moves.
  Calls blocked;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_GENERAL_MOVE, std::string("澜川"), std::string("down"), 3, 12,
                               blocked.fn());
  EXPECT_EQ(blocked.count(), 1);
  EXPECT_EQ(ally->getRow(), 10);
}

TEST_F(StoryDialogs, TheSpecialEffectFliesBetweenTwoCellsAndTheItemIsGiven) {
  auto view = start();
  Calls effectDone;
  core::EventMgr::triggerEvent(EC::PLOT_SHOW_SPECIAL_ANIMATION, std::string("任意"), 3, 10, 6, 8, effectDone.fn());
  std::shared_ptr<battle::Magic> effect;
  for (const auto& child : view->bg->getChildren())
    if (auto m = std::dynamic_pointer_cast<battle::Magic>(child)) effect = m;
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->getLocalZOrder(), 100);
  EXPECT_EQ(effect->getRes(), "quelt/magic/animation/Mcall05");
  EXPECT_EQ(effect->getPosition(), MU::getPosByRowAndCol(10, 3));
  advance(0.25);
  EXPECT_EQ(effect->getPosition(), MU::getPosByRowAndCol(8, 6));
  advance(0.5);
  EXPECT_EQ(effectDone.count(), 0);
  advance(0.1);
  EXPECT_EQ(effectDone.count(), 1);
  EXPECT_FALSE(effect->getParent());

  // Equipment always comes at level 1; the icon grows on the player unit of
  // script index 1 while the script goes on at once.
  GeneralPtr ally = unitById("澜川");
  const std::size_t onAlly = ally->getChildrenCount();
  Calls given;
  core::EventMgr::triggerEvent(EC::PLOT_ADD_ITEM, std::string("短剑"), 5, given.fn());
  EXPECT_EQ(given.count(), 1);
  EXPECT_EQ(ally->getChildrenCount(), onAlly + 1);
  ASSERT_TRUE(ui::TipUtils2::tipBox());
  bool found = false;
  for (const auto& item : gd().equipItems)
    if (item.itemId == "短剑") found = item.level == 1;
  EXPECT_TRUE(found);
  advance(0.5);
  EXPECT_EQ(ally->getChildrenCount(), onAlly);
}

}  // namespace
}  // namespace map_test
