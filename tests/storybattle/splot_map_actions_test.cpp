// The battle-script actions carried out by the battle map and the duel view,
// and the remaining flow actions: each raises its event with the script's
// arguments in the order the map takes them and waits for its continuation;
// choices keep one branch; delays, ambition, money, round limit, the
// victory-condition banner and jumps.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "engine/UserDefault.h"
#include "story_battle_support.h"
#include "storybattle/BattleConditionLayer.h"
#include "ui/ChatDialog.h"

namespace story_test {
namespace {

namespace EC = core::EventConst;

// Turns one event argument into text so that mixed arguments can be compared as strings. The
// pointer form of any_cast gives null on another type instead of throwing, so the types are tried
// in turn. The match is exact: a double, for example, ends at "?". A script list becomes its
// entries in brackets, such as [enemy,friend].
std::string show(const std::any& a) {
  if (!a.has_value()) return "nil";
  if (const auto* s = std::any_cast<std::string>(&a)) return *s;
  if (const auto* i = std::any_cast<int>(&a)) return std::to_string(*i);
  if (const auto* b = std::any_cast<bool>(&a)) return *b ? "true" : "false";
  if (const auto* v = std::any_cast<core::Value>(&a)) {
    std::string out = "[";
    // Script lists count from 1. An entry that has no text form shows as "?", and the comma is
    // left out before the first one.
    for (std::size_t k = 1; k <= v->length(); ++k) out += (k > 1 ? "," : "") + v->stringOr(static_cast<int>(k), "?");
    return out + "]";
  }
  return "?";
}

// Fixture that stands in for the battle map. `record` listens for one event, writes down its
// arguments and keeps its continuation, so a test decides when the action is finished and can
// check that the list waited until then.
class MapActionsTest : public StoryBattleTest {
 protected:
  // The battle is started with its map as usual, and only then is the map view removed. If it
  // stayed, it would answer the events too and a list could go on without the test.
  void SetUp() override {
    StoryBattleTest::SetUp();
    start("90");
    settle();
    // The map view's own answers are taken away; a recorder answers instead.
    gd().removeMapView();
    advance(0.1);
  }
  // The recorder's handlers capture this fixture, so they are unregistered before the base class
  // takes the battle down.
  void TearDown() override {
    recorder_.unregisterAll();
    StoryBattleTest::TearDown();
  }
  std::shared_ptr<int> runList(const std::string& list) {
    auto calls = std::make_shared<int>(0);
    runner->runPlot(js(list), [calls] { ++*calls; });
    return calls;
  }
  // Records the event's arguments (the continuation left out) and keeps the
  // continuation for the test to call.
  void record(std::string_view event) {
    // Starts listening for `event`. The continuation is recognised by its type and not by its
    // place, so the same handler serves events with any number of arguments.
    recorder_.add(event, [this](const core::EventArgs& a) {
      std::vector<std::string> args;
      // Cleared for every event, so that a continuation left from an earlier one cannot pass for
      // this one's.
      pending_ = nullptr;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (auto cb = core::eventCallback(a, i)) pending_ = cb;
        else args.push_back(show(a[i]));
      }
      seen_.push_back(args);
    });
    recorder_.registerAll();
  }
  core::EventTable recorder_;
  // One entry for each event received, holding its arguments as text.
  std::vector<std::vector<std::string>> seen_;
  // Continuation of the latest event, or empty if that event carried none.
  std::function<void()> pending_;
};

TEST_F(MapActionsTest, MapActionsRaiseTheirEventInTheMapsOrderAndWaitForIt) {
  // Script order and event order can differ. PlayerGeneralMove has name, 5, 7, down and raises
  // name, down, 5, 7, while RoleMove already has the direction second. GeneralChangeDirection
  // shares the event of GeneralAction with "move" put in, AddObstacle gains a final false, and
  // HighlightRange drops its fifth number.
  const struct {
    const char* item;
    std::string_view event;
    std::vector<std::string> args;
  } cases[] = {
      {R"({"cmd":"PlayerGeneralMove","args":["澜川",5,7,"down"]})", EC::PLOT_SHOW_GENERAL_MOVE, {"澜川", "down", "5", "7"}},
      {R"({"cmd":"RoleMove","args":["步兵1","up",3,4]})", EC::PLOT_SHOW_GENERAL_MOVE, {"步兵1", "up", "3", "4"}},
      {R"({"cmd":"GeneralAction","args":["澜川","attack"]})", EC::PLOT_GENERAL_ACTION, {"澜川", "attack", ""}},
      {R"({"cmd":"GeneralChangeDirection","args":["澜川","left"]})", EC::PLOT_GENERAL_ACTION, {"澜川", "move", "left"}},
      {R"({"cmd":"AddObstacle","args":["城门",true,"城门",3,4]})", EC::PLOT_ADD_OBSTACLE,
       {"城门", "true", "城门", "3", "4", "false"}},
      {R"({"cmd":"HighlightRange","args":[1,2,3,4,5]})", EC::HIGHLIGHT_RANGE, {"1", "2", "3", "4"}},
      {R"({"cmd":"RangeGeneralsRetreat","args":[["enemy","friend"],1,1,9,9,true]})", EC::PLOT_RANGE_RETREAT,
       {"[enemy,friend]", "1", "1", "9", "9", "true"}},
      {R"({"cmd":"GeneralStatusChange","args":[0,"攻击力","上升","无",10,0]})", EC::PLOT_GENERAL_STATUS_CHANGE,
       {"0", "攻击力", "上升", "无", "10", "0"}},
      {R"({"cmd":"AllGeneralsRecover"})", EC::PLOT_ALL_GENERALS_RECOVER, {}},
      {R"({"cmd":"PkGeneralAttack","args":[true,"原地攻击",false]})", EC::PK_GENERAL_ATTACK,
       {"true", "原地攻击", "false"}},
      {R"({"cmd":"PkOver"})", EC::PK_OVER, {}},
  };
  for (const auto& c : cases) {
    seen_.clear();
    // Several rows use the same event. Without emptying the table, the handler of an earlier row
    // could record it a second time and break the count of one.
    recorder_.clear();
    record(c.event);
    auto calls = runList(std::string("[") + c.item + "]");
    // An ASSERT, since the next line reads the first entry and must not do so when no event came.
    ASSERT_EQ(seen_.size(), 1u) << c.item;
    EXPECT_EQ(seen_[0], c.args) << c.item;
    // The list has to stand still between the event and its continuation: 0 completions here, 1
    // after pending_() below.
    EXPECT_EQ(*calls, 0) << c.item;
    ASSERT_TRUE(pending_) << c.item;
    pending_();
    EXPECT_EQ(*calls, 1) << c.item;
  }
  // Without anyone to carry it out, a map action goes on at once.
  recorder_.clear();
  EXPECT_EQ(*runList(R"([{"cmd":"GeneralShow","args":["骑兵3"]},{"cmd":"AddFire","args":[3,4]}])"), 1);
}

TEST_F(MapActionsTest, MoveToPosGoesOnAtOnceAndPkPrepareOpensTheViewFirst) {
  record(EC::MOVE_TO_POS);
  // The recorder never calls a continuation by itself, so a count of 1 shows that this action did
  // not wait for one.
  EXPECT_EQ(*runList(R"([{"cmd":"MoveToPos","args":[6,2]}])"), 1);
  EXPECT_EQ(seen_.back(), (std::vector<std::string>{"6", "2"}));

  std::vector<std::string> order;
  core::EventTable duel;
  // Each handler calls its continuation at once, at index 0 for the view and index 2 for the
  // preparation, after the two names. PK_PREPARE is expected only after the view has answered,
  // which `order` makes visible.
  duel.add(EC::PK_SHOW_VIEW, [&](const core::EventArgs& a) {
    order.push_back("view");
    core::eventCallback(a, 0)();
  });
  duel.add(EC::PK_PREPARE, [&](const core::EventArgs& a) {
    order.push_back("prepare " + show(a[0]) + " " + show(a[1]));
    core::eventCallback(a, 2)();
  });
  duel.registerAll();
  EXPECT_EQ(*runList(R"([{"cmd":"PkPrepare","args":["澜川","步兵1"]}])"), 1);
  EXPECT_EQ(order, (std::vector<std::string>{"view", "prepare 澜川 步兵1"}));
}

TEST_F(MapActionsTest, AChoiceRunsItsBranchAndTheItemsAfterTheBranchesAndLeavesTheScriptAsRead) {
  // Answer k is picked: its step runs, then the box's continuation.
  int answer = 0;
  core::EventTable box;
  // Plays the part of the dialog box. `answer` is captured by reference, so each round can pick
  // another entry without registering again.
  box.add(EC::PLOT_SHOW_CHOICES, [&](const core::EventArgs& a) {
    const auto& entries = *core::eventArg<std::vector<ui::ChatChoice>>(a, 1);
    // A result of 0 from rfind with start 0 means that the label begins with this text: the
    // entries are numbered from 1.
    EXPECT_EQ(entries[0].label.rfind("1、", 0), 0u);
    // The entry's own step must run before the box's continuation, because it settles which branch
    // the list takes when it goes on.
    entries.at(static_cast<std::size_t>(answer - 1)).fn();
    core::eventCallback(a, 2)();
  });
  box.registerAll();
  // Writes Var1 to Var4 as four digits, 1 for true: "0101" means that only Var2 and Var4 were set.
  const auto vars = [this] {
    std::string out;
    for (int v = 1; v <= 4; ++v) out += gd().checkVars({"Var" + std::to_string(v)}) ? "1" : "0";
    return out;
  };
  // The items after the dialog are its branches, one for each choice. With three choices and
  // answer 2, Var1 and Var3 are skipped, Var2 runs, and Var4 follows as the first item past the
  // branches. In the last row answer 2 has no item of its own: nothing runs, and the list still
  // completes.
  const struct {
    const char* list;
    int answer;
    const char* ran;
  } cases[] = {
      {R"([{"cmd":"ChoiceDialog","args":["澜川",["战","守","退"]]},{"cmd":"VarSet","args":["Var1",true]},
          {"cmd":"VarSet","args":["Var2",true]},{"cmd":"VarSet","args":["Var3",true]},
          {"cmd":"VarSet","args":["Var4",true]}])",
       2, "0101"},
      {R"([{"cmd":"ChoiceDialog","args":["澜川",["是","否"]]},{"cmd":"VarSet","args":["Var1",true]}])", 1, "1000"},
      {R"([{"cmd":"ChoiceDialog","args":["澜川",["是","否"]]},{"cmd":"VarSet","args":["Var1",true]}])", 2, "0000"},
  };
  for (const auto& c : cases) {
    // Variables outlast a run, so they are set back to false; otherwise a digit could come from
    // the row before.
    for (int v = 1; v <= 4; ++v) gd().setVar("Var" + std::to_string(v), core::Value(false));
    answer = c.answer;
    EXPECT_EQ(*runList(c.list), 1) << c.list;
    EXPECT_EQ(vars(), c.ran) << c.list;
  }

  // The script stays as it was read: the same block asked twice in one
  // battle runs the branch chosen each time and loses no item.
  const core::Value block = js(R"([{"cmd":"ChoiceDialog","args":["澜川",["是","否"]]},
      {"cmd":"VarSet","args":["Var1",true]},{"cmd":"VarSet","args":["Var2",true]},
      {"cmd":"VarSet","args":["Var3",true]}])");
  // Var1 and Var2 are the branches and Var3 comes after them, so answer 1 gives 1010 and answer 2
  // gives 0110. Asking for 1 again at the end shows that the rounds before took nothing out of the
  // block.
  for (const auto& [pick, ran] : {std::pair{1, "1010"}, std::pair{2, "0110"}, std::pair{1, "1010"}}) {
    for (int v = 1; v <= 4; ++v) gd().setVar("Var" + std::to_string(v), core::Value(false));
    answer = pick;
    auto calls = std::make_shared<int>(0);
    // runPlot is called directly, because runList would parse a fresh list each time and hide a
    // change to the script.
    runner->runPlot(block, [calls] { ++*calls; });
    EXPECT_EQ(*calls, 1);
    EXPECT_EQ(vars(), ran) << "answer " << pick;
    EXPECT_EQ(block.length(), 4u);
  }
}

TEST_F(MapActionsTest, DelaysAmbitionMoneyRoundsAndJumps) {
  // The same Delay of 40 is timed under both settings: with QuickDialog on it ends between 0.15
  // and 0.25 s, with it off between 1.9 and 2.1 s.
  engine::UserDefault::instance().setBoolForKey("QuickDialog", true);
  auto calls = runList(R"([{"cmd":"Delay","args":[40]}])");
  advance(0.15);
  EXPECT_EQ(*calls, 0);
  advance(0.1);
  EXPECT_EQ(*calls, 1);
  engine::UserDefault::instance().setBoolForKey("QuickDialog", false);
  calls = runList(R"([{"cmd":"Delay","args":[40]}])");
  advance(1.9);
  EXPECT_EQ(*calls, 0);
  advance(0.2);
  EXPECT_EQ(*calls, 1);
  engine::UserDefault::instance().setBoolForKey("QuickDialog", true);

  // A known start makes the three signs checkable in turn: 50 + 10 = 60, 60 - 15 = 45, and "="
  // sets 50 whatever the value was.
  gd().setCareerism(50);
  runList(R"([{"cmd":"AddCareerism","args":["+",10]}])");
  EXPECT_EQ(gd().getCareerism(), 60);
  runList(R"([{"cmd":"AddCareerism","args":["-",15]}])");
  EXPECT_EQ(gd().getCareerism(), 45);
  runList(R"([{"cmd":"AddCareerism","args":["=",50]}])");
  EXPECT_EQ(gd().getCareerism(), 50);

  const auto money = gd().getMoney();
  // PlotJump stands in the middle on purpose of the check: it only notes the next script on the
  // runner, and the list still runs to its end and completes once.
  EXPECT_EQ(*runList(R"([{"cmd":"AddMoney","args":[300]},{"cmd":"RoundsSet","args":[99]},
                         {"cmd":"PlotJump","args":[7]},{"cmd":"ShowMenu","args":[true]},{"cmd":"GameWin"}])"),
            1);
  EXPECT_EQ(gd().getMoney(), money + 300);
  EXPECT_EQ(gd().getMaxRounds(), 99);
  EXPECT_EQ(runner->nextPlotIndex, 7);
}

TEST_F(MapActionsTest, TheVictoryConditionBannerHoldsTheScriptForItsTime) {
  // The round limit is set first because the banner shows it, here as 99.
  runList(R"([{"cmd":"RoundsSet","args":[99]}])");
  auto calls = runList(R"([{"cmd":"ShowBattleWinCondition","args":["击败所有敌军\n守住本阵"]}])");
  std::shared_ptr<storybattle::BattleConditionLayer> banner;
  // The banner hangs on the scene and not on the runner, so the scene's children are searched.
  for (const auto& child : scene().getChildren())
    if (auto b = std::dynamic_pointer_cast<storybattle::BattleConditionLayer>(child)) banner = b;
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->getLocalZOrder(), 1000);
  EXPECT_EQ(banner->titleLabel()->getString(), "胜利条件");
  EXPECT_EQ(banner->conditionLabel()->getString(), "击败所有敌军\n守住本阵");
  EXPECT_EQ(banner->roundLabel()->getString(), "回合数限制 99");
  EXPECT_FALSE(banner->defeatLabel()) << "no defeat condition was stated";
  // Just before SHOW_TIME the script is still held; 0.2 s later, 0.1 s past it, the banner is gone
  // and the list has completed.
  advance(storybattle::BattleConditionLayer::SHOW_TIME - 0.1);
  EXPECT_EQ(*calls, 0);
  advance(0.2);
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(MapActionsTest, TheBannerStatesTheVictoryAndDefeatConditionsOfTheScriptAndATapClosesIt) {
  // The stated text holds two headed parts. The banner takes the defeat part from here, while its
  // victory text comes from the argument of ShowBattleWinCondition, not from the victory part of
  // this text.
  runList(R"([{"cmd":"RoundsSet","args":[20]},
              {"cmd":"BattleWinCondition","args":["胜利条件\n一、击败Morvane。\n\n失败条件\n一、Kestrin阵亡。\n二、回合数超过20。"]}])");
  auto calls = runList(R"([{"cmd":"ShowBattleWinCondition","args":["击败瓦岗寨主Morvane！"]}])");
  std::shared_ptr<storybattle::BattleConditionLayer> banner;
  for (const auto& child : scene().getChildren())
    if (auto b = std::dynamic_pointer_cast<storybattle::BattleConditionLayer>(child)) banner = b;
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->conditionLabel()->getString(), "击败瓦岗寨主Morvane！");
  ASSERT_TRUE(banner->defeatLabel());
  EXPECT_EQ(banner->defeatTitleLabel()->getString(), "失败条件");
  // The heading has its own label, so this one holds just the two lines below it.
  EXPECT_EQ(banner->defeatLabel()->getString(), "一、Kestrin阵亡。\n二、回合数超过20。");
  // Every line on the screen, the round limit below the conditions.
  for (const auto& label : {banner->titleLabel(), banner->conditionLabel(), banner->defeatTitleLabel(),
                            banner->defeatLabel(), banner->roundLabel()}) {
    const engine::Rect r = label->getBoundingBox();
    EXPECT_GE(r.getMinY(), 0) << label->getString();
    EXPECT_LE(r.getMaxY(), 533) << label->getString();
  }
  // y grows upwards, so "below" means that the top edge of the round limit lies under the bottom
  // edge of the defeat text.
  EXPECT_LT(banner->roundLabel()->getBoundingBox().getMaxY(), banner->defeatLabel()->getBoundingBox().getMinY());
  // A tap closes it at once and lets the script go on, once.
  tap(400, 266);
  EXPECT_EQ(*calls, 1);
  EXPECT_EQ(banner->getParent(), nullptr);
  // The full show time passes after the tap to prove that the banner's own timer no longer calls
  // the continuation; a second call would move the script on twice.
  advance(storybattle::BattleConditionLayer::SHOW_TIME);
  EXPECT_EQ(*calls, 1);
}

TEST_F(MapActionsTest, TheBannerTitleIsRedTextOnDesktopsAndOutlinedElsewhere) {
  struct Case {
    const char* platform;
    bool desktop;
  };
  const Case cases[] = {{"linux", true}, {"windows", true}, {"mac", true}, {"android", false}, {"ios", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.platform);
    // The platform is set before the banner is made, so that the title is built for it. Each row
    // makes a new banner for the same reason.
    engine::setPlatformName(c.platform);
    auto banner = engine::make<storybattle::BattleConditionLayer>("击败所有敌军", 30, nullptr);
    const engine::LabelPtr& title = banner->titleLabel();
    if (c.desktop) {
      EXPECT_EQ(title->getTextColor(), engine::Color4B(255, 0, 0, 255));
      EXPECT_EQ(title->getOutlineSize(), 0);
    } else {
      EXPECT_EQ(title->getOutlineSize(), 2);
    }
  }
  // The platform name is global and outlives the test, so it is put back for the tests that
  // follow.
  engine::setPlatformName("linux");
}

}  // namespace
}  // namespace story_test
