// The home-base bar: its layout and buttons, the touch switch, the menus and
// screens it makes, the chain steps it answers, the roster clean-up, the
// ambition countdown, and what it leaves behind when it goes.
#include <gtest/gtest.h>

#include "core/EventConst.h"
#include "homebar_support.h"

namespace {

namespace EC = core::EventConst;
using bigmap_test::HomeBarTest;

TEST_F(HomeBarTest, BuildsLayoutMenusAndScreens) {
  auto bar = makeBar();
  // The world state holds the bar weakly, so it has to be locked to compare it.
  EXPECT_EQ(gd().neizhengUI.node.lock(), bar);
  ASSERT_TRUE(bar->bottomRootNode);
  EXPECT_EQ(bar->bottomRootNode->getName(), "Panel");
  EXPECT_FALSE(bar->bottomRootNode->isTouchEnabled());
  // The panel's lower left corner lies at the origin of the screen.
  EXPECT_EQ(bar->bottomRootNode->convertToWorldSpace({0, 0}), (engine::Vec2{0, 0}));
  ASSERT_EQ(bar->buttons().size(), 13u);
  for (const auto& [name, button] : bar->buttons()) {
    // Asserted rather than expected, because the next checks dereference the button.
    ASSERT_TRUE(button) << name;
    EXPECT_TRUE(button->isTouchEnabled()) << name;
    EXPECT_TRUE(button->isPressedActionEnabled()) << name;
  }
  // A second name for the same button object, not another button.
  EXPECT_EQ(bar->zhuanzhiButton, bar->buttonByName("ChangeButton"));

  // Every menu made, hidden, with the load menu's rows from the files present
  // (none yet).
  for (const auto& field : campaign::neiZhengMenuOrder()) EXPECT_FALSE(menu(field).shown) << field;
  EXPECT_TRUE(menu(campaign::MENU_LOAD).rows.empty());
  // The two screens sit hidden on the running scene, not in the bar.
  for (auto* s : {&shop_, &equip_}) {
    EXPECT_EQ(s->node->getParent(), &scene());
    EXPECT_EQ(s->node->getLocalZOrder(), 1);
    EXPECT_FALSE(s->node->isVisible());
  }
  // The shop's money title is reachable through the world state.
  ASSERT_TRUE(gd().neizhengUI.refreshShopMoney);
  // The call goes through the world state's function and must reach the shop recorder exactly
  // once.
  gd().neizhengUI.refreshShopMoney();
  EXPECT_EQ(shop_.moneyRefreshes, 1);
}

TEST_F(HomeBarTest, TouchSwitchLeavesTheLookAsItIs) {
  auto bar = makeBar();
  // The argument is the new touch state, whatever the event's name suggests: false switches the
  // buttons off and true switches them on.
  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, false);
  for (const auto& [name, button] : bar->buttons()) {
    EXPECT_FALSE(button->isTouchEnabled()) << name;
    // Only the touch flag may change; isEnabled and isBright stay true, so the buttons are not
    // greyed out.
    EXPECT_TRUE(button->isEnabled()) << name;
    EXPECT_TRUE(button->isBright()) << name;
  }
  // A tap on a switched-off button does nothing.
  tapButton(bar, "FightButton");
  EXPECT_FALSE(menu(campaign::MENU_SORTIE_CITY).shown);

  core::EventMgr::triggerEvent(EC::DISABLE_BUTTON_NEIZHENG, true);
  for (const auto& [name, button] : bar->buttons()) EXPECT_TRUE(button->isTouchEnabled()) << name;
  // The same tap that did nothing above now opens the menu, so it was the switch that blocked it.
  tapButton(bar, "FightButton");
  EXPECT_TRUE(menu(campaign::MENU_SORTIE_CITY).shown);
}

TEST_F(HomeBarTest, ChainStepsOpenTheNextMenu) {
  struct Case {
    std::string event;
    std::vector<std::string> args;
    std::string from, to;
    std::vector<std::string> log;  // what the next menu is asked, in order
  };
  // The event's cities are passed to the next menu's init in order, so the last case, with a
  // source and a destination, logs "init 襄阳 新野". The column titles, the callback and show follow,
  // in that order.
  const std::vector<Case> cases = {
      {std::string(EC::OPEN_ATTACK_CITY_UI), {"襄阳"}, campaign::MENU_SORTIE_CITY, campaign::MENU_TARGET_CITY,
       {"init 襄阳", "text 1 攻击城池", "text 2 武将数", "callback", "show"}},
      {std::string(EC::OPEN_ZHAOBING_UI), {"新野"}, campaign::MENU_ZHAOBING_CITY, campaign::MENU_ZHAOBING,
       {"init 新野", "text 1 兵种", "text 2 价格", "text 3 数量", "callback", "show"}},
      {std::string(EC::OPEN_DIAOBING_UI), {"襄阳"}, campaign::MENU_DIAOBING_FROM, campaign::MENU_DIAOBING_TO,
       {"init 襄阳", "text 1 目的城池", "text 2 武将数", "callback", "show"}},
      {std::string(EC::OPEN_DIAOBING_UI2), {"襄阳", "新野"}, campaign::MENU_DIAOBING_TO, campaign::MENU_DIAOBING,
       {"init 襄阳 新野", "text 1 武将", "text 2 疲劳度", "text 3 是否", "callback", "show"}},
  };
  auto bar = makeBar();
  for (const auto& c : cases) {
    clearLogs();
    // Puts the step in the middle of a chain by hand: the previous menu is open and the bar is
    // already off, as after a button press.
    menu(c.from).shown = true;
    bar->setButtonEnabled(false);
    // Built from the strings one by one, so that one loop can raise events with one or two
    // arguments.
    core::EventArgs args(c.args.begin(), c.args.end());
    core::EventMgr::triggerEvent(c.event, args);
    EXPECT_FALSE(menu(c.from).shown) << c.event;
    EXPECT_EQ(menu(c.to).log, c.log) << c.event;
    // The bar stays off between the two menus; otherwise another button could start a second
    // chain.
    EXPECT_FALSE(bar->buttonsEnabled()) << c.event;
    // The last menu's closing switches the bar on again.
    menu(c.to).close();
    EXPECT_TRUE(bar->buttonsEnabled()) << c.event;
  }
}

TEST_F(HomeBarTest, SortieScreenSwitchesTheButtonsOffUntilItLeaves) {
  auto bar = makeBar();
  std::vector<std::string> opened;
  std::function<void()> onClose;
  // Replaces the opener with a recorder that keeps the closing callback, so the test decides when
  // the screen leaves.
  campaign::sortieScreenOpener() = [&](engine::Node& parent, const std::string& from, const std::string& to,
                                       std::function<void()> closed) {
    EXPECT_EQ(&parent, &scene());
    opened.push_back(from + ">" + to);
    onClose = std::move(closed);
  };
  menu(campaign::MENU_TARGET_CITY).shown = true;
  // Checked first, so that the bar being off below is known to come from this event.
  ASSERT_TRUE(bar->buttonsEnabled());
  core::EventMgr::triggerEvent(EC::OPEN_XUAN_REN_UI, "襄阳", "新野");
  EXPECT_EQ(opened, (std::vector<std::string>{"襄阳>新野"}));
  EXPECT_FALSE(menu(campaign::MENU_TARGET_CITY).shown);
  EXPECT_FALSE(bar->buttonsEnabled());
  ASSERT_TRUE(onClose);
  onClose();
  EXPECT_TRUE(bar->buttonsEnabled());

  // Without a sortie screen the stand-in says so and gives the buttons back.
  campaign::sortieScreenOpener() = nullptr;
  // With no opener there is nobody to call the closing callback, so the bar must not stay off
  // waiting for it.
  core::EventMgr::triggerEvent(EC::OPEN_XUAN_REN_UI, "襄阳", "新野");
  EXPECT_TRUE(bar->buttonsEnabled());
  EXPECT_EQ(lastTip(), "武将出阵暂未开放");
}

TEST_F(HomeBarTest, ReInitRebuildsMenusAndCleansPlayerRosters) {
  gd().shili_chengchi.clear();
  gd().shili_chengchi["主角"] = {"襄阳", "新野"};
  gd().shili_chengchi["东吴"] = {"建业"};
  // Repeats are dropped and the first of each is kept in place: X, Y, X, Z, Y becomes X, Y, Z.
  gd().chengchi_wujiang["襄阳"] = {"X", "Y", "X", "Z", "Y"};
  // Z is also in 襄阳 and stays in both cities, since the clean-up works within one roster and not
  // across them.
  gd().chengchi_wujiang["新野"] = {"Z", "Z"};
  gd().chengchi_wujiang["建业"] = {"A", "A", "B"};
  auto bar = makeBar();
  // Empties the logs after the bar is built, so they hold only what the event causes.
  clearLogs();
  core::EventMgr::triggerEvent(EC::RE_INIT_NEIZHENG);
  EXPECT_EQ(gd().chengchi_wujiang["襄阳"], (world::UidList{"X", "Y", "Z"}));
  EXPECT_EQ(gd().chengchi_wujiang["新野"], (world::UidList{"Z"}));
  // The city belongs to 东吴, and rosters outside the player's faction keep their repeats.
  EXPECT_EQ(gd().chengchi_wujiang["建业"], (world::UidList{"A", "A", "B"}));
  for (const char* field : {campaign::MENU_SORTIE_CITY, campaign::MENU_DIAOBING_FROM, campaign::MENU_ZHAOBING_CITY})
    EXPECT_EQ(menu(field).log, (std::vector<std::string>{"init"})) << field;
  // The target menu is left alone; its init takes a source city, which this event does not carry.
  EXPECT_TRUE(menu(campaign::MENU_TARGET_CITY).log.empty());
}

TEST_F(HomeBarTest, AmbitionCountdownCountsFrames) {
  struct Case {
    int delta;
    bool withCallback;
    int framesToCall;  // -1: never called
  };
  // The size of the change sets the frames, not its sign: 3 and -3 both take three. A change of 0
  // calls back at once, without a frame passing.
  const std::vector<Case> cases = {{3, true, 3}, {-3, true, 3}, {0, true, 0}, {3, false, -1}, {1, true, 1}};
  auto bar = makeBar();
  for (const auto& c : cases) {
    int calls = 0;
    std::function<void()> cb;
    // Left empty in the case without a callback; the countdown must still run its three frames and
    // end without calling it.
    if (c.withCallback) cb = [&] { ++calls; };
    core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, c.delta, cb);
    if (c.framesToCall == 0) {
      EXPECT_EQ(calls, 1) << c.delta;
      EXPECT_FALSE(bar->countdownRunning);
      continue;
    }
    const int frames = c.framesToCall > 0 ? c.framesToCall : 3;
    // Stops one frame short, so the single frame after it fixes the exact moment of the call.
    advanceFrames(frames - 1);
    EXPECT_EQ(calls, 0) << c.delta;
    EXPECT_TRUE(bar->countdownRunning) << c.delta;
    advanceFrames(1);
    EXPECT_EQ(calls, c.withCallback ? 1 : 0) << c.delta;
    EXPECT_FALSE(bar->countdownRunning) << c.delta;
    // Further frames must not repeat the call.
    advanceFrames(5);
    EXPECT_EQ(calls, c.withCallback ? 1 : 0) << c.delta;
  }
}

TEST_F(HomeBarTest, SecondCountdownReplacesTheFirst) {
  auto bar = makeBar();
  int first = 0, second = 0;
  // The lambda is wrapped explicitly because an event argument is matched by its exact type, and a
  // bare lambda would be stored under its own.
  core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, 5, std::function<void()>([&] { ++first; }));
  advanceFrames(2);
  // The first countdown has run 2 of its 5 frames. The second neither adds to the 3 remaining nor
  // waits for them: it ends after its own 2.
  core::EventMgr::triggerEvent(EC::PLOT_ADD_CAREERISM, 2, std::function<void()>([&] { ++second; }));
  advanceFrames(1);
  EXPECT_EQ(second, 0);
  advanceFrames(1);
  EXPECT_EQ(second, 1);
  // Well beyond the 3 frames the first had left, so it would have called by now if it were still
  // running.
  advanceFrames(10);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(HomeBarTest, StoryCampHoldersAndPlotMenu) {
  auto bar = makeBar();
  std::vector<std::any> got;
  core::EventTable listen;
  listen.add(EC::FIGHT_PRESSED_PLOT, [&](const core::EventArgs& a) { got = a; });
  listen.registerAll();
  int finals = 0;
  // The plot block and the final callback are only stored here; they come out again when the
  // preparation is done.
  bar->setFightButtonPlot(core::Value("block"));
  bar->setFinalCallback([&] { ++finals; });
  EXPECT_EQ(bar->getPlayerList().length(), 0u);
  core::Value list = core::Value::newTable();
  list.push(core::Value::record({{"uid", core::Value("主角")}}));
  // The bar answers with FIGHT_PRESSED_PLOT, carrying the stored block, the player list from this
  // event and the final callback, in that order.
  core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, list);
  // The size is asserted before the three arguments are indexed.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(std::any_cast<core::Value>(got[0]), core::Value("block"));
  EXPECT_EQ(std::any_cast<core::Value>(got[1]).length(), 1u);
  // The callback travels inside the event, so it is the receiver that decides when it runs; up to
  // here finals is still 0.
  std::any_cast<std::function<void()>>(got[2])();
  EXPECT_EQ(finals, 1);

  // Hides the bar's bottom panel, not the bar node itself, which goes on answering events.
  core::EventMgr::triggerEvent(EC::SHOW_PLOT_MENU, false);
  EXPECT_FALSE(bar->bottomRootNode->isVisible());
  core::EventMgr::triggerEvent(EC::SHOW_PLOT_MENU, true);
  EXPECT_TRUE(bar->bottomRootNode->isVisible());
}

TEST_F(HomeBarTest, LeavingTheSceneEndsHandlersAndScreens) {
  const std::string_view events[] = {
      EC::OPEN_ATTACK_CITY_UI, EC::OPEN_XUAN_REN_UI, EC::OPEN_ZHAOBING_UI, EC::OPEN_DIAOBING_UI,
      EC::OPEN_DIAOBING_UI2,   EC::DISABLE_BUTTON_NEIZHENG, EC::RE_INIT_NEIZHENG, EC::PLOT_ADD_CAREERISM,
      EC::SHOW_PLOT_MENU,      EC::SET_SCENE_NAME, EC::SET_PLOT_TITLE, EC::FIGHT_PREPARE_DONE};
  // The world state answers some of the same events itself.
  std::vector<std::size_t> before;
  // Counts are compared with those from before the bar existed, so handlers that belong to others
  // do not matter.
  for (auto e : events) before.push_back(core::EventMgr::handlerCount(e));
  auto bar = makeBar();
  for (std::size_t i = 0; i < std::size(events); ++i)
    EXPECT_EQ(core::EventMgr::handlerCount(events[i]), before[i] + 1) << events[i];
  // The test still holds the bar, so the object lives on. The clean-up checked below must
  // therefore happen on leaving the scene and cannot wait for the destructor.
  bar->removeFromParent();
  for (std::size_t i = 0; i < std::size(events); ++i)
    EXPECT_EQ(core::EventMgr::handlerCount(events[i]), before[i]) << events[i];
  // The screens end their registrations and leave with their bar.
  for (auto* s : {&shop_, &equip_}) {
    // The screens were put on the scene and not in the bar, so removing the bar does not take them
    // along by itself; it has to end and detach each one, once.
    EXPECT_EQ(s->exits, 1);
    EXPECT_EQ(s->node->getParent(), nullptr);
  }
  // Empty although the bar is still alive, so the reference was cleared and did not merely expire.
  EXPECT_FALSE(gd().neizhengUI.node.lock());
  EXPECT_FALSE(gd().neizhengUI.refreshShopMoney);
}

TEST_F(HomeBarTest, MissingMenusAreStandIns) {
  // Emptied before makeBar, because the bar makes its menus and screens while it is being built.
  campaign::neiZhengMenuMakers().clear();
  campaign::homeScreensHook() = campaign::HomeScreensHook{};
  auto bar = makeBar();
  struct Case {
    const char* button;
    const char* tip;
  };
  // Eleven of the thirteen buttons; the rest turn and the music switch open no menu or screen, so
  // they have nothing to be missing.
  const Case cases[] = {{"FightButton", "出兵城池暂未开放"}, {"ChangeButton", "转职暂未开放"},
                        {"BishaButton", "必杀技暂未开放"},   {"JiuguanButton", "酒馆暂未开放"},
                        {"PracticeButton", "修炼暂未开放"},  {"ZhaoBingButton", "招兵城池暂未开放"},
                        {"DiaoBingButton", "调兵城池暂未开放"}, {"EquipsButton", "装备暂未开放"},
                        {"ShopButton", "商店暂未开放"},      {"SaveButton", "存档暂未开放"},
                        {"LoadButton", "读档暂未开放"}};
  for (const auto& c : cases) {
    tapButton(bar, c.button);
    EXPECT_EQ(lastTip(), c.tip) << c.button;
    // Nothing is left waiting: the buttons answer again.
    EXPECT_TRUE(bar->buttonsEnabled()) << c.button;
    advance(0.5);
  }
  // A missing menu is answered with a tip alone and is not reported as an error.
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
