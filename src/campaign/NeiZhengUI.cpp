#include "campaign/NeiZhengUI.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "campaign/BigMapRunner.h"
#include "campaign/RestTurn.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/widgets/LayoutLoader.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;

// The z-order of the hidden screens on the running scene, and of the sortie
// selection screen.
constexpr int kScreenZOrder = 1;

}  // namespace

// The order is tied to the field table in loadLayout, which pairs names and button fields by
// index. A name added, removed or moved here needs the same change there; the last one,
// "ChangeButton", fills zhuanzhiButton.
const std::vector<std::string>& neiZhengButtonNames() {
  static const std::vector<std::string> names = {
      "FightButton",    "EquipsButton",   "ShopButton",  "SaveButton",    "LoadButton",
      "ZhaoBingButton", "DiaoBingButton", "XiuXiButton", "PracticeButton", "JiuguanButton",
      "SetButton",      "BishaButton",    "ChangeButton"};
  return names;
}

// Both the set of menus makeMenus builds and their stacking: a later menu lies above an earlier
// one.
const std::vector<std::string>& neiZhengMenuOrder() {
  static const std::vector<std::string> order = {
      MENU_SORTIE_CITY, MENU_TARGET_CITY, MENU_ZHUANZHI,   MENU_BISHA,    MENU_ZHAOBING_CITY,
      MENU_ZHAOBING,    MENU_DIAOBING_FROM, MENU_DIAOBING_TO, MENU_DIAOBING, MENU_PRACTICE,
      MENU_JIUGUAN,     MENU_SAVE,        MENU_LOAD};
  return order;
}

// Makers are read while a bar is being initialised, so one registered afterwards takes effect with
// the next bar.
std::map<std::string, BarMenuMaker>& neiZhengMenuMakers() {
  static std::map<std::string, BarMenuMaker> makers;
  return makers;
}

// Unlike the menu makers, this is read at every opening of the sortie screen, so it may be set
// after the bar exists.
SortieScreenOpener& sortieScreenOpener() {
  static SortieScreenOpener opener;
  return opener;
}

std::string barMenuTitle(const std::string& field) {
  static const std::map<std::string, std::string> titles = {
      {MENU_SORTIE_CITY, "出兵城池"}, {MENU_TARGET_CITY, "攻击城池"}, {MENU_ZHUANZHI, "转职"},
      {MENU_BISHA, "必杀技"},         {MENU_ZHAOBING_CITY, "招兵城池"}, {MENU_ZHAOBING, "招兵"},
      {MENU_DIAOBING_FROM, "调兵城池"}, {MENU_DIAOBING_TO, "目的城池"}, {MENU_DIAOBING, "调兵"},
      {MENU_PRACTICE, "修炼"},        {MENU_JIUGUAN, "酒馆"},          {MENU_SAVE, "存档"},
      {MENU_LOAD, "读档"}};
  auto it = titles.find(field);
  return it == titles.end() ? field : it->second;
}

BarMenu placeholderMenu(const std::string& title) {
  // The stand-in keeps its closing callback and hands it back at once: the
  // button that opened it switched the bar off, and nothing else would switch
  // it on again.
  auto callback = std::make_shared<std::function<void()>>();
  auto shown = std::make_shared<bool>(false);
  BarMenu m;
  m.setCallback = [callback](std::function<void()> cb) { *callback = std::move(cb); };
  m.result = [] { return std::string(); };
  m.isShown = [shown] { return *shown; };
  m.hide = [shown] { *shown = false; };
  m.show = [callback, title] {
    engine::logInfo("内政：", title, "暂未开放");
    ui::TipUtils::showTip(title + "暂未开放");
    if (*callback) (*callback)();
  };
  // init, setText, setMoney and node stay unset, which is why the bar tests them before use.
  return m;
}

NeiZhengUIPtr NeiZhengUI::create() { return engine::make<NeiZhengUI>(); }

bool NeiZhengUI::init() {
  if (!Node::init()) return false;
  auto& gd = world::gameData();
  // shared_from_this needs the bar to be owned by a shared_ptr already, so create it through
  // create().
  gd.neizhengUI.node = std::static_pointer_cast<engine::Node>(shared_from_this());
  gd.neizhengUI.refreshShopMoney = nullptr;
  // The layout comes first because the menus are added to bottomNode. makeScreens must also follow
  // the reset of refreshShopMoney above, since it sets that hook.
  loadLayout();
  makeScreens();
  makeMenus();
  refreshLoadRows();
  initTouchEvent();
  return true;
}

void NeiZhengUI::loadLayout() {
  try {
    bottomNode = engine::widgets::loadLayout(NEIZHENG_LAYOUT);
  } catch (const std::exception& e) {
    // Without its layout the bar has no buttons; the map still shows.
    engine::logError("内政：", e.what());
    // An empty node keeps bottomNode usable: the searches below find nothing, and the menus still
    // have a parent.
    bottomNode = engine::Node::create();
  }
  bottomRootNode = std::dynamic_pointer_cast<engine::widgets::Panel>(ui::UIHelper::seekNodeByName(bottomNode, "Panel"));
  if (bottomRootNode) {
    // Touches that miss a button go on to the campaign map.
    bottomRootNode->setTouchEnabled(false);
    bottomRootNode->setAnchorPoint({0, 0});
    bottomRootNode->setPosition(0, 0);
  }
  engine::widgets::ButtonPtr* fields[] = {&fightButton,    &equipsButton,   &shopButton,  &saveButton,
                                          &loadButton,     &zhaobingButton, &diaobingButton, &xiuxiButton,
                                          &practiceButton, &jiuguanButton,  &setButton,   &bishaButton,
                                          &zhuanzhiButton};
  const auto& names = neiZhengButtonNames();
  for (std::size_t i = 0; i < names.size(); ++i) {
    *fields[i] = std::dynamic_pointer_cast<engine::widgets::Button>(ui::UIHelper::seekNodeByName(bottomNode, names[i]));
    if (!*fields[i]) engine::logError("内政：没有按钮 ", names[i]);
    // A missing button is kept as null, so users of buttons_ must test the pointer.
    buttons_.emplace_back(names[i], *fields[i]);
  }
  addChild(bottomNode);
}

void NeiZhengUI::makeScreens() {
  auto& hook = homeScreensHook();
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  auto place = [&](const HomeScreenMaker& maker, HomeScreen& screen, const char* title) {
    if (maker) screen = maker(buttonRelease());
    if (!screen.node) {
      // A stand-in: opening it shows a tip and gives the buttons back.
      BarMenu stand = placeholderMenu(title);
      stand.setCallback(buttonRelease());
      screen.show = stand.show;
      return;
    }
    screen.node->setVisible(false);
    if (scene) scene->addChild(screen.node, kScreenZOrder);
  };
  place(hook.makeShopView, shopUI, "商店");
  place(hook.makeEquipView, equipView, "装备");
  world::gameData().neizhengUI.refreshShopMoney = shopUI.refreshMoney;
}

void NeiZhengUI::makeMenus() {
  int z = 0;
  for (const auto& field : neiZhengMenuOrder()) {
    BarMenu m;
    auto it = neiZhengMenuMakers().find(field);
    if (it != neiZhengMenuMakers().end() && it->second) m = it->second();
    // After this every entry has a show, so the chain methods call show without a test. A made
    // menu lacking show is replaced as a whole.
    if (!m.show) m = placeholderMenu(barMenuTitle(field));
    if (m.node) {
      // Only menus with a node use up a z value, so the numbers run 1, 2, 3 without gaps.
      bottomNode->addChild(m.node, ++z);
      m.node->setVisible(false);
    }
    if (m.hide) m.hide();
    menus_[field] = std::move(m);
  }
}

BarMenu& NeiZhengUI::menu(const std::string& field) {
  auto it = menus_.find(field);
  if (it == menus_.end()) it = menus_.emplace(field, placeholderMenu(barMenuTitle(field))).first;
  return it->second;
}

engine::widgets::ButtonPtr NeiZhengUI::buttonByName(const std::string& name) const {
  for (const auto& [n, b] : buttons_)
    if (n == name) return b;
  return nullptr;
}

std::function<void()> NeiZhengUI::buttonRelease() {
  // The callback ends up in menus the bar itself holds; a strong pointer would make a cycle and
  // keep the bar alive. Once the bar is gone the callback does nothing.
  std::weak_ptr<NeiZhengUI> self = std::static_pointer_cast<NeiZhengUI>(shared_from_this());
  return [self] {
    if (auto bar = self.lock()) bar->setButtonEnabled(true);
  };
}

void NeiZhengUI::onEnter() {
  Node::onEnter();
  regisEvents();
}

void NeiZhengUI::onExit() {
  handlers_.clear();
  // The screens stay on the scene only as long as their bar: a new bar makes
  // new ones, and nothing reaches these afterwards.
  for (HomeScreen* screen : {&shopUI, &equipView}) {
    // The screen's own exit hook runs while its node is still in place; the entry is emptied last.
    if (screen->onExit) screen->onExit();
    if (screen->node) screen->node->removeFromParent();
    *screen = HomeScreen{};
  }
  auto& gd = world::gameData();
  // A new bar registers itself in init, possibly before the old one leaves its scene. The
  // comparison keeps the old bar from wiping the new one's entry.
  if (gd.neizhengUI.node.lock().get() == this) gd.neizhengUI = world::NeiZhengRef{};
  stopCountdown();
  Node::onExit();
}

void NeiZhengUI::regisEvents() {
  // Entering a scene again must not double the handlers. They hold a bare this, so they must also
  // be gone before the bar is, which onExit sees to.
  handlers_.clear();
  using core::eventArgOr;
  auto text = [](const core::EventArgs& a, std::size_t i) { return eventArgOr<std::string>(a, i, ""); };
  handlers_.add(EC::OPEN_ATTACK_CITY_UI, [this, text](const core::EventArgs& a) { openAttackCityUI(text(a, 0)); });
  handlers_.add(EC::OPEN_XUAN_REN_UI,
                [this, text](const core::EventArgs& a) { openXuanRenUI(text(a, 0), text(a, 1)); });
  handlers_.add(EC::OPEN_ZHAOBING_UI, [this, text](const core::EventArgs& a) { openZhaoBingUI(text(a, 0)); });
  handlers_.add(EC::OPEN_DIAOBING_UI, [this, text](const core::EventArgs& a) { openDiaoBingUI(text(a, 0)); });
  handlers_.add(EC::OPEN_DIAOBING_UI2,
                [this, text](const core::EventArgs& a) { openDiaoBingUI2(text(a, 0), text(a, 1)); });
  // The argument is the wanted state, not a request to disable: true switches the buttons on, and
  // false or no argument switches them off.
  handlers_.add(EC::DISABLE_BUTTON_NEIZHENG,
                [this](const core::EventArgs& a) { setButtonEnabled(eventArgOr<bool>(a, 0, false)); });
  handlers_.add(EC::RE_INIT_NEIZHENG, [this](const core::EventArgs&) { reInit(); });
  handlers_.add(EC::PLOT_ADD_CAREERISM, [this](const core::EventArgs& a) {
    // The cast drops the fraction: 2.9 counts as 2, and 0.5 as 0, which runs the callback at once.
    const double delta = core::eventNumber(a, 0).value_or(0);
    addCareerism(static_cast<int>(delta), core::eventCallback(a, 1));
  });
  handlers_.add(EC::SHOW_PLOT_MENU,
                [this](const core::EventArgs& a) { showPlotMenu(eventArgOr<bool>(a, 0, false)); });
  // The story scenes' name and title: the bar shows neither.
  handlers_.add(EC::SET_SCENE_NAME, [](const core::EventArgs&) {});
  handlers_.add(EC::SET_PLOT_TITLE, [](const core::EventArgs&) {});
  handlers_.add(EC::FIGHT_PREPARE_DONE, [this](const core::EventArgs& a) {
    fightPrepareDone(eventArgOr<core::Value>(a, 0, core::Value::newTable()));
  });
  handlers_.registerAll();
}

// ---- buttons --------------------------------------------------------------------

void NeiZhengUI::setButtonEnabled(bool isEnabled) {
  // Only touch changes: a switched-off button looks the same.
  if (!fightButton) return;
  // Without a fight button the early return above leaves this state and the other buttons
  // untouched.
  buttonsEnabled_ = isEnabled;
  for (const auto& [name, button] : buttons_)
    if (button) button->setTouchEnabled(isEnabled);
}

// ---- chains ---------------------------------------------------------------------

void NeiZhengUI::openAttackCityUI(const std::string& sortieCity) {
  // The earlier menu is hidden without running its callback, so the buttons stay off until the
  // next menu hands them back.
  if (auto& from = menu(MENU_SORTIE_CITY); from.hide) from.hide();
  BarMenu& next = menu(MENU_TARGET_CITY);
  if (next.init) next.init({sortieCity});
  if (next.setText) {
    next.setText(1, "攻击城池");
    next.setText(2, "武将数");
  }
  if (next.setCallback) next.setCallback(buttonRelease());
  next.show();
}

void NeiZhengUI::openXuanRenUI(const std::string& sortieCity, const std::string& targetCity) {
  setButtonEnabled(false);
  if (auto& from = menu(MENU_TARGET_CITY); from.hide) from.hide();
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  const SortieScreenOpener& opener = sortieScreenOpener();
  if (opener && scene) {
    opener(*scene, sortieCity, targetCity, buttonRelease());
    return;
  }
  BarMenu stand = placeholderMenu("武将出阵");
  stand.setCallback(buttonRelease());
  stand.show();
}

void NeiZhengUI::openZhaoBingUI(const std::string& city) {
  if (auto& from = menu(MENU_ZHAOBING_CITY); from.hide) from.hide();
  BarMenu& next = menu(MENU_ZHAOBING);
  if (next.init) next.init({city});
  if (next.setText) {
    next.setText(1, "兵种");
    next.setText(2, "价格");
    next.setText(3, "数量");
  }
  if (next.setCallback) next.setCallback(buttonRelease());
  next.show();
}

void NeiZhengUI::openDiaoBingUI(const std::string& fromCity) {
  if (auto& from = menu(MENU_DIAOBING_FROM); from.hide) from.hide();
  BarMenu& next = menu(MENU_DIAOBING_TO);
  if (next.init) next.init({fromCity});
  if (next.setText) {
    next.setText(1, "目的城池");
    next.setText(2, "武将数");
  }
  if (next.setCallback) next.setCallback(buttonRelease());
  next.show();
}

void NeiZhengUI::openDiaoBingUI2(const std::string& fromCity, const std::string& toCity) {
  if (auto& from = menu(MENU_DIAOBING_TO); from.hide) from.hide();
  BarMenu& next = menu(MENU_DIAOBING);
  // Source first, then destination; the menu receives both cities by position.
  if (next.init) next.init({fromCity, toCity});
  if (next.setText) {
    next.setText(1, "武将");
    next.setText(2, "疲劳度");
    next.setText(3, "是否");
  }
  if (next.setCallback) next.setCallback(buttonRelease());
  next.show();
}

void NeiZhengUI::showPlotMenu(bool isShow) {
  if (bottomRootNode) bottomRootNode->setVisible(isShow);
}

void NeiZhengUI::fightPrepareDone(const core::Value& list) {
  core::EventMgr::triggerEvent(EC::FIGHT_PRESSED_PLOT, fightButtonPlot, list, finalCallback);
}

// ---- re-init, rest, counters -------------------------------------------------------

void NeiZhengUI::reInit() {
  // The three menus that start a chain are refilled with no arguments, as no city has been chosen
  // yet.
  for (const char* field : {MENU_SORTIE_CITY, MENU_DIAOBING_FROM, MENU_ZHAOBING_CITY})
    if (auto& m = menu(field); m.init) m.init({});
  // A general listed twice in one of the player's cities keeps his first place.
  auto& gd = world::gameData();
  auto player = gd.shili_chengchi.find(PLAYER_FACTION);
  if (player == gd.shili_chengchi.end()) return;
  for (const auto& city : player->second) {
    auto roster = gd.chengchi_wujiang.find(city);
    if (roster == gd.chengchi_wujiang.end()) continue;
    // A fresh set per city: {a, b, a, c} becomes {a, b, c}, while a general listed in two
    // different cities stays in both.
    std::set<std::string> seen;
    world::UidList kept;
    for (const auto& uid : roster->second)
      if (seen.insert(uid).second) kept.push_back(uid);
    roster->second = std::move(kept);
  }
}

void NeiZhengUI::enterGame() {
  if (auto& m = menu(MENU_SORTIE_CITY); m.init) m.init({});
}

// The campaign:: prefix is needed; without it the method would call itself without end.
void NeiZhengUI::initWarVariable() { campaign::initWarVariable(); }

void NeiZhengUI::xiuxiFunc() {
  // The rest turn gets closures over a weak pointer, so it may outlast the bar: the actions then
  // do nothing and isOnScene answers false.
  std::weak_ptr<NeiZhengUI> self = std::static_pointer_cast<NeiZhengUI>(shared_from_this());
  RestTurnBar bar;
  bar.hideAndDisable = [self] {
    if (auto b = self.lock()) {
      b->hide();
      b->setButtonEnabled(false);
    }
  };
  bar.isOnScene = [self] {
    auto b = self.lock();
    return b && b->isRunning();
  };
  bar.setRecruitMoney = [self](const std::string& money) {
    if (auto b = self.lock())
      if (auto& m = b->menu(MENU_ZHAOBING); m.setMoney) m.setMoney(money);
  };
  campaign::xiuxiFunc(bar);
}

// ---- ambition countdown ------------------------------------------------------------

void NeiZhengUI::addCareerism(int delta, std::function<void()> callback) {
  // A countdown still running is replaced: its callback is dropped.
  stopCountdown();
  // Counts updates, not ambition points applied: a delta of -3 waits three updates with step -1,
  // and the callback runs in the third.
  percentValue = std::abs(delta);
  percentStep = delta < 0 ? -1 : 1;
  percentCallback = std::move(callback);
  if (percentValue == 0) {
    // The callback is moved out and the field cleared before the call, so it may start another
    // countdown itself.
    auto done = std::move(percentCallback);
    percentCallback = nullptr;
    if (done) done();
    return;
  }
  countdownRunning = true;
  scheduleUpdate();
}

void NeiZhengUI::update(float) {
  if (!countdownRunning) return;
  if (--percentValue > 0) return;
  percentValue = 0;
  // Taken out before stopCountdown, which would drop it. The callback runs last, because stopping
  // after it would also end a countdown it had just started.
  auto done = std::move(percentCallback);
  stopCountdown();
  if (done) done();
}

// Drops the pending callback without running it, and may be called when no countdown is running,
// as addCareerism and onExit do.
void NeiZhengUI::stopCountdown() {
  countdownRunning = false;
  percentCallback = nullptr;
  unscheduleUpdate();
}

}  // namespace campaign
