// The duel view: opened by the battle map on PK_SHOW_VIEW, then driven step
// by step by the duel events, each with its one continuation; and a picture
// of a duel in mid-exchange, written to shots/battlemap/duel.png.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battlemap/PkView.h"
#include "engine/Label.h"
#include "engine/Platform.h"
#include "engine/UserDefault.h"
#include "map_support.h"
#include "ui/GraySprite.h"
#include "world/GeneralWorld.h"

namespace map_test {
namespace {

namespace EC = core::EventConst;
using battlemap::PkGeneral;
using battlemap::PkView;
using core::Value;

struct Calls {
  std::shared_ptr<int> n = std::make_shared<int>(0);
  std::function<void()> fn() const {
    return [n = n] { ++*n; };
  }
  int count() const { return *n; }
};

class DuelView : public MapViewTest {
 protected:
  // The battle, the view opened and both duellists stepped in: "步兵6"
  // (right, facing left) against the protagonist (left, facing right).
  std::shared_ptr<PkView> open(bool stepIn = true) {
    startBattle(Value::list({unit("主角"), unit("澜川")}), Value::list({unit("步兵6")}), Value::newTable(), true);
    endOpening();
    Calls opened;
    core::EventMgr::triggerEvent(EC::PK_SHOW_VIEW, opened.fn());
    EXPECT_EQ(opened.count(), 1);
    std::shared_ptr<PkView> view;
    for (const auto& child : scene().getChildren())
      if (auto v = std::dynamic_pointer_cast<PkView>(child)) view = v;
    if (!view) return view;
    Calls prepared;
    core::EventMgr::triggerEvent(EC::PK_PREPARE, std::string("步兵6"), std::string("主角"), prepared.fn());
    advance(1.3);
    EXPECT_EQ(prepared.count(), 1);
    if (stepIn) {
      Calls left, right;
      core::EventMgr::triggerEvent(EC::PK_GENERAL_SHOW, true, std::string("来将通名！"), std::string("无"), left.fn());
      core::EventMgr::triggerEvent(EC::PK_GENERAL_SHOW, false, std::string("看刀！"), std::string("无"), right.fn());
      advance(2);
      EXPECT_EQ(left.count() + right.count(), 2);
    }
    return view;
  }
  static float x(const std::shared_ptr<PkGeneral>& g) { return g->getPositionX(); }
};

TEST_F(DuelView, TheIntroductionShowsBothSidesInTurn) {
  auto view = open(false);
  ASSERT_TRUE(view);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PK_OVER), 1u);
  EXPECT_EQ(view->getBgSize().width * view->getBackground()->getScaleX(), PkView::viewWidth());
  EXPECT_EQ(PkView::viewWidth(), 720);
  EXPECT_EQ(PkView::viewHeight(), 480);
  EXPECT_EQ(view->getRightGeneral()->getUid(), "步兵6");
  EXPECT_EQ(view->getRightGeneral()->getDir(), "left");
  EXPECT_EQ(view->getLeftGeneral()->getUid(), "主角");
  EXPECT_EQ(view->getLeftGeneral()->getDir(), "right");
  EXPECT_FALSE(view->getForeground()->isVisible());

  // The same again on a second view, timed.
  core::EventMgr::triggerEvent(EC::PK_OVER, std::function<void()>([] {}));
  advance(0.3);
  core::EventMgr::triggerEvent(EC::PK_SHOW_VIEW, std::function<void()>([] {}));
  std::shared_ptr<PkView> second;
  for (const auto& child : scene().getChildren())
    if (auto v = std::dynamic_pointer_cast<PkView>(child)) second = v;
  ASSERT_TRUE(second && second != view);
  Calls prepared;
  core::EventMgr::triggerEvent(EC::PK_PREPARE, std::string("步兵6"), std::string("主角"), prepared.fn());
  EXPECT_FALSE(second->getVsLabel()->isVisible());
  advance(0.42);
  EXPECT_TRUE(second->getVsLabel()->isVisible());
  EXPECT_FALSE(second->getRightIntro()->isVisible());
  advance(0.4);
  EXPECT_TRUE(second->getRightIntro()->isVisible());
  EXPECT_EQ(prepared.count(), 0);
  advance(0.4);
  EXPECT_EQ(prepared.count(), 1);
  EXPECT_FALSE(second->getForeground()->isVisible());
}

TEST_F(DuelView, SteppingInPlacesTheDuellistsAndWaitsForTheirWords) {
  auto view = open(false);
  ASSERT_TRUE(view);
  const float w = view->getBgSize().width;
  auto left = view->getLeftGeneral();
  Calls spoke;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_SHOW, true, std::string("报上名来"), std::string("攻击预备"),
                               spoke.fn());
  EXPECT_EQ(left->getPosition(), engine::Vec2(w / 2 - 72, 0.5f * PkView::viewHeight()));
  advance(0.45);
  EXPECT_EQ(left->getOpacity(), 255);
  EXPECT_FALSE(view->getDialogBox());
  advance(0.1);
  ASSERT_TRUE(view->getDialogBox());
  // Four characters at 40 a second, then 0.4 s.
  advance(0.35);
  EXPECT_EQ(spoke.count(), 0);
  advance(0.2);
  EXPECT_EQ(spoke.count(), 1);
  EXPECT_FALSE(view->getDialogBox());

  Calls banner;
  core::EventMgr::triggerEvent(EC::PK_SHOW_START, banner.fn());
  ASSERT_TRUE(view->getStartLabel());
  EXPECT_EQ(view->getStartLabel()->getString(), "胜 负");
  EXPECT_TRUE(view->getStartLabel()->isVisible());
  advance(0.42);
  EXPECT_EQ(banner.count(), 1);
  EXPECT_FALSE(view->getStartLabel()->isVisible());
}

TEST_F(DuelView, WithoutQuickDialogsADuellistsWordsWaitForTheTap) {
  auto view = open(false);
  ASSERT_TRUE(view);
  engine::UserDefault::instance().setBoolForKey("QuickDialog", false);
  Calls spoke;
  core::EventMgr::triggerEvent(EC::PK_SHOW_DIALOG, true, std::string("报上名来"), std::string("无"), spoke.fn());
  advance(10);
  EXPECT_EQ(spoke.count(), 0) << "the words went by themselves";
  ASSERT_TRUE(view->getDialogBox());
  tap(400, 266);
  EXPECT_EQ(spoke.count(), 1);
  EXPECT_FALSE(view->getDialogBox());

  // A tap while the words are typed shows them whole, and they go a moment later.
  core::EventMgr::triggerEvent(EC::PK_SHOW_DIALOG, false, std::string("看刀！你的死期到了！"), std::string("无"),
                               spoke.fn());
  advance(0.1);
  ASSERT_TRUE(view->getDialogBox());
  tap(400, 266);
  EXPECT_EQ(spoke.count(), 1);
  advance(0.25);
  EXPECT_EQ(spoke.count(), 2);
}

TEST_F(DuelView, ExchangesMoveTheDuellistsAsTheirKindSays) {
  auto view = open();
  ASSERT_TRUE(view);
  auto left = view->getLeftGeneral();
  auto right = view->getRightGeneral();
  const float l0 = x(left), r0 = x(right);

  // In place, not parried: the left steps 36 in and strikes, the right
  // flashes and reels 36 back.
  Calls hit;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ATTACK, true, std::string("原地攻击"), false, hit.fn());
  EXPECT_EQ(right->getSprite()->getFilter(), engine::Sprite::Filter::Exposure);
  advance(0.21);
  EXPECT_EQ(hit.count(), 0);
  EXPECT_FLOAT_EQ(x(left), l0 + 36);
  EXPECT_FLOAT_EQ(x(right), r0 + 36);
  EXPECT_EQ(right->getSprite()->getFilter(), engine::Sprite::Filter::None);
  advance(1);
  EXPECT_EQ(hit.count(), 1);

  // The mutual charge: both 216 px on along their facing, passing each other.
  const float l1 = x(left), r1 = x(right);
  Calls charged;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ATTACK, false, std::string("互相冲锋"), false, charged.fn());
  advance(0.21);
  EXPECT_EQ(charged.count(), 0);
  advance(0.2);
  EXPECT_EQ(charged.count(), 1);
  EXPECT_FLOAT_EQ(x(left), l1 + 216);
  EXPECT_FLOAT_EQ(x(right), r1 - 216);
  EXPECT_GT(x(left), x(right));
}

TEST_F(DuelView, ABlowAFallAndTheClose) {
  auto view = open();
  ASSERT_TRUE(view);
  auto left = view->getLeftGeneral();
  auto right = view->getRightGeneral();

  // A critical blow from the right: it flashes and strikes, the left lies
  // down and the script goes on 0.2 s later.
  Calls blow;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ATTACK2, false, std::string("晕倒"), true, blow.fn());
  EXPECT_EQ(right->getSprite()->getFilter(), engine::Sprite::Filter::Exposure);
  EXPECT_EQ(left->getSprite()->getCurAction(), "dead");
  advance(0.15);
  EXPECT_EQ(blow.count(), 0);
  advance(0.1);
  EXPECT_EQ(blow.count(), 1);

  Calls fell;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_DIE, true, fell.fn());
  EXPECT_EQ(fell.count(), 1);
  EXPECT_EQ(left->getSprite()->getFilter(), engine::Sprite::Filter::Gray);
  EXPECT_TRUE(view->getLeftHead()->isGray());
  EXPECT_FALSE(view->getRightHead()->isGray());

  // The duel leaves the battle's units as they were.
  EXPECT_FALSE(unitById("主角")->isDie());

  Calls closed;
  core::EventMgr::triggerEvent(EC::PK_OVER, closed.fn());
  advance(0.15);
  EXPECT_EQ(closed.count(), 0);
  EXPECT_TRUE(view->getParent());
  advance(0.1);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(view->getParent());
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PK_GENERAL_ATTACK), 0u);
}

TEST_F(DuelView, ActionsOfTheDuelTable) {
  auto view = open();
  ASSERT_TRUE(view);
  auto left = view->getLeftGeneral();
  // {action, x change of the left duellist (facing right), seconds until the callback}
  struct Case {
    std::string action;
    float dx;
    double seconds;
  };
  const std::vector<Case> cases = {
      {"前移", 72, 0.2}, {"小步前移", 36, 0.2}, {"后退", -72, 0.2}, {"小步后退", -36, 0.2},
      {"格档后退", -72, 0.2}, {"晕倒", 0, 0.2}, {"喘气", 0, 0.4}, {"攻击预备", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const float x0 = x(left);
    Calls done;
    core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, true, c.action, done.fn());
    if (c.seconds > 0) {
      advance(c.seconds - 0.05);
      EXPECT_EQ(done.count(), 0);
    }
    advance(0.07);
    EXPECT_EQ(done.count(), 1);
    EXPECT_FLOAT_EQ(x(left), x0 + c.dx);
  }

  // The dodge round: 144 px on, turned about, visible again.
  const float x0 = x(left);
  Calls dodged;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, true, std::string("闪躲绕前"), dodged.fn());
  EXPECT_FALSE(left->isVisible());
  advance(0.22);
  EXPECT_EQ(dodged.count(), 1);
  EXPECT_TRUE(left->isVisible());
  EXPECT_FLOAT_EQ(x(left), x0 + 144);
  EXPECT_EQ(left->getDir(), "left");

  // Withdrawing fades out for good.
  Calls gone;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, true, std::string("撤退"), gone.fn());
  advance(0.42);
  EXPECT_EQ(gone.count(), 1);
  EXPECT_EQ(left->getOpacity(), 0);
}

TEST_F(DuelView, AMissingDuellistOrAnUnknownActionLetsTheScriptGoOn) {
  auto view = open(false);
  ASSERT_TRUE(view);
  // A duel against a uid nobody has: an empty figure, and the script goes on.
  core::EventMgr::triggerEvent(EC::PK_OVER, std::function<void()>([] {}));
  advance(0.3);
  core::EventMgr::triggerEvent(EC::PK_SHOW_VIEW, std::function<void()>([] {}));
  Calls prepared, shown, action;
  core::EventMgr::triggerEvent(EC::PK_PREPARE, std::string("无名"), std::string("主角"), prepared.fn());
  advance(1.25);
  EXPECT_EQ(prepared.count(), 1);
  core::EventMgr::triggerEvent(EC::PK_GENERAL_SHOW, false, std::string("哼"), std::string("攻击"), shown.fn());
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, false, std::string("攻击"), action.fn());
  advance(1.5);
  EXPECT_EQ(shown.count(), 1);
  EXPECT_EQ(action.count(), 1);

  // An action or an attack kind the duel does not know (the script reader
  // refuses them, so only a script put together at run time has one): it is
  // logged and the script goes on, never the error panel.
  Calls unknownAction, unknownAttack, unknownAttack2;
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, true, std::string("飞天"), unknownAction.fn());
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ATTACK, true, std::string("飞天"), false, unknownAttack.fn());
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ATTACK2, true, std::string("飞天"), false, unknownAttack2.fn());
  advance(0.5);
  EXPECT_EQ(unknownAction.count(), 1);
  EXPECT_EQ(unknownAttack.count(), 1);
  EXPECT_EQ(unknownAttack2.count(), 1);
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(DuelView, DuellistNamesAreColouredTextOnDesktopsAndOutlinedElsewhere) {
  struct Case {
    const char* platform;
    bool desktop;
  };
  const Case cases[] = {{"linux", true}, {"windows", true}, {"mac", true}, {"android", false}, {"ios", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    gd().removeMapView();
    advance(0.1);
    engine::setPlatformName(c.platform);
    auto view = open(false);
    ASSERT_TRUE(view);
    // Every label of the view that shows the left duellist's name (small and large).
    std::vector<engine::LabelPtr> names;
    std::function<void(const engine::NodePtr&)> walk = [&](const engine::NodePtr& n) {
      auto l = std::dynamic_pointer_cast<engine::Label>(n);
      if (l && l->getString() == world::shownName(view->getLeftGeneral()->getName())) names.push_back(l);
      for (const auto& child : n->getChildren()) walk(child);
    };
    walk(view);
    ASSERT_FALSE(names.empty());
    for (const auto& l : names) {
      if (c.desktop) {
        EXPECT_EQ(l->getTextColor(), engine::Color4B(0, 0, 255, 255));
        EXPECT_EQ(l->getOutlineSize(), 0);
      } else {
        EXPECT_EQ(l->getTextColor(), engine::Color4B(255, 255, 255, 255));
        EXPECT_EQ(l->getOutlineSize(), 1);
      }
    }
    core::EventMgr::triggerEvent(EC::PK_OVER, std::function<void()>([] {}));
    advance(0.3);
  }
  engine::setPlatformName("linux");
}

TEST_F(DuelView, PictureOfADuel) {
  auto view = open();
  ASSERT_TRUE(view);
  core::EventMgr::triggerEvent(EC::PK_SHOW_DIALOG, false, std::string("今日便决个胜负！"), false,
                               std::function<void()>([] {}));
  core::EventMgr::triggerEvent(EC::PK_GENERAL_ACTION, true, std::string("攻击预备"), std::function<void()>([] {}));
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveShot("battlemap", "duel.png"));
  // The backdrop fills the middle of the screen; the map shows at the edge.
  const engine::Color4B middle = pixelAt(400, 200);
  EXPECT_GT(middle.r + middle.g + middle.b, 0);
  // Both duellists stand in the middle, the player's blue, the foe red, and
  // the words' box shows its dark text on its paper.
  const auto px = framePixels();
  EXPECT_GT(pictures::countWhere(px, pictures::regionAround(*view->getLeftGeneral(), 60, 70), pictures::isBluish), 20);
  EXPECT_GT(pictures::countWhere(px, pictures::regionAround(*view->getRightGeneral(), 60, 70), pictures::isReddish),
            20);
  ASSERT_TRUE(view->getDialogBox());
  const pictures::Region words = pictures::regionOfAll(*view->getDialogBox());
  EXPECT_GT(words.w, 200);
  EXPECT_GT(pictures::countWhere(px, words, pictures::isBright), words.w * words.h / 16) << "no paper";
  EXPECT_GT(pictures::countWhere(px, words, pictures::isDark), 20) << "no words on the paper";
}

}  // namespace
}  // namespace map_test
