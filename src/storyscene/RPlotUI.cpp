/*
 * Builds the story screen's two bars from their layouts and turns taps and story events into
 * screens, saves and callbacks. The event handlers are filled in init but listen only between
 * onEnter and onExit. For a sortie, the setters park a plot, a player list and a callback; the
 * Fight button opens the sortie screen, and its FIGHT_PREPARE_DONE leads to fightPrepareDone,
 * which raises FIGHT_PRESSED_PLOT with them. The buttons that open a screen switch the camp bar
 * off first and pass reenable() along to switch it on again.
 */
#include "storyscene/RPlotUI.h"

#include <algorithm>
#include <cmath>

#include "campaign/FightPrepareUI.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "homebase/EquipUI.h"
#include "homebase/ShopUI.h"
#include "storyscene/LoadUI.h"
#include "ui/QuickDialogBox.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace storyscene {

namespace {
namespace EC = core::EventConst;

constexpr const char* kButtons[] = {"FightButton", "EquipsButton", "ShopButton", "SaveButton", "LoadButton"};
constexpr const char* kCountdownKey = "rplot_careerism";

// A once-only wrapper: the first call runs `fn`, later calls are ignored.
std::function<void()> once(std::function<void()> fn) {
  // Copies of a std::function copy what they capture, so the target sits behind a shared pointer:
  // a call through one copy uses up all of them.
  auto left = std::make_shared<std::function<void()>>(std::move(fn));
  return [left] {
    if (!*left) return;
    // Emptied before the call, so that a call made from inside `f` finds nothing left to run.
    auto f = std::move(*left);
    *left = nullptr;
    f();
  };
}

}  // namespace

RPlotUI::RPlotUI() { setName("RPlotUI"); }

bool RPlotUI::init() {
  if (!Node::init()) return false;
  const engine::Size screen = engine::Director::instance().getWinSize();
  ui1_ = engine::widgets::loadLayout(LAYOUT1);
  ui2_ = engine::widgets::loadLayout(LAYOUT2);
  addChild(ui1_);
  addChild(ui2_);
  if (auto root = ui::UIHelper::seekNodeByName(ui1_, "Root")) {
    // Top-left corner at the screen's top-left corner.
    const engine::Size s = root->getContentSize();
    const engine::Vec2 a = root->getAnchorPoint();
    // A node is placed by its anchor: a 100 x 40 root anchored at (0.5, 0.5) on a screen 533 high
    // goes to (50, 513).
    root->setPosition(a.x * s.width, screen.height - (1 - a.y) * s.height);
  }
  if (auto panel = campPanel()) {
    const engine::Size s = panel->getContentSize();
    const engine::Vec2 a = panel->getAnchorPoint();
    // The same sum for the bottom-left corner: 800 x 60 anchored at (0.5, 0.5) goes to (400, 30).
    panel->setPosition(a.x * s.width, a.y * s.height);
    panel->setVisible(false);
  }

  ui::UIHelper::buttonRegisterByName(ui2_, "FightButton", [this] { onFightButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "EquipsButton", [this] { onEquipsButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "ShopButton", [this] { onShopButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "SaveButton", [this] { onSaveButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "LoadButton", [this] { onLoadButton(); });

  addChild(ui::QuickDialogBox::create(ui1_));

  handlers_.add(EC::SET_SCENE_NAME, [](const core::EventArgs&) {});
  handlers_.add(EC::SET_PLOT_TITLE, [](const core::EventArgs&) {});
  handlers_.add(EC::SHOW_PLOT_MENU,
                [this](const core::EventArgs& a) { showPlotMenu(core::eventArgOr<bool>(a, 0, false)); });
  handlers_.add(EC::PLOT_ADD_CAREERISM, [this](const core::EventArgs& a) {
    // An amount that cannot be read counts as 0, which runs the callback at once.
    startCountdown(core::eventNumber(a, 0).value_or(0), core::eventCallback(a, 1));
  });
  handlers_.add(EC::FIGHT_PREPARE_DONE, [this](const core::EventArgs& a) {
    fightPrepareDone(core::eventArgOr<core::Value>(a, 0, core::Value::newTable()));
  });

  engine::logInfo("设置野心值：", world::gameData().getCareerism());
  return true;
}

void RPlotUI::onEnter() {
  Node::onEnter();
  handlers_.registerAll();
}

void RPlotUI::onExit() {
  handlers_.unregisterAll();
  unschedule(kCountdownKey);
  Node::onExit();
}

engine::NodePtr RPlotUI::campPanel() const { return ui::UIHelper::seekNodeByName(ui2_, "Panel"); }

void RPlotUI::setButtonEnabled(bool isEnabled) {
  buttonsEnabled_ = isEnabled;
  for (const char* name : kButtons)
    if (auto b = ui::UIHelper::seekNodeByName(ui2_, name)) b->setTouchEnabled(isEnabled);
}

void RPlotUI::showPlotMenu(bool isShow) {
  if (auto panel = campPanel()) panel->setVisible(isShow);
}

void RPlotUI::startCountdown(double value, std::function<void()> callback) {
  // A countdown still running ends now, so its command is never left waiting.
  if (percentCallback_) {
    unschedule(kCountdownKey);
    auto previous = std::move(percentCallback_);
    // Cleared before the call, so isCounting() is already false while the previous callback runs;
    // a moved-from std::function is not guaranteed to be empty.
    percentCallback_ = nullptr;
    previous();
  }
  const long frames = std::lround(value);
  if (frames == 0) {
    if (callback) callback();
    return;
  }
  percentValue_ = frames;
  // The step carries the sign, so both directions end at zero: 3 goes 2, 1, 0 and fires on the
  // third tick, -2 goes -1, 0 and fires on the second.
  percentStep_ = frames > 0 ? 1 : -1;
  // percentCallback_ doubles as the "running" flag, so a missing callback is replaced by one that
  // does nothing.
  percentCallback_ = callback ? std::move(callback) : [] {};
  schedule(
      [this] {
        percentValue_ -= percentStep_;
        if (percentValue_ != 0) return;
        // Unscheduled before the callback runs: a countdown started by the callback uses the same
        // key and would otherwise be cancelled here.
        unschedule(kCountdownKey);
        auto cb = std::move(percentCallback_);
        percentCallback_ = nullptr;
        if (cb) cb();
      },
      0, kCountdownKey);
}

void RPlotUI::fightPrepareDone(const core::Value& list) {
  // Only a parked sortie block is handed back, and only once: a second
  // confirmation (or another bar's) finds nothing to hand over.
  if (!fightButtonPlot_) return;
  // Plot and callback are taken out and the members cleared before the event, so a block parked by
  // a listener during it is kept.
  core::Value plot = *fightButtonPlot_;
  auto callback = std::move(finalCallback_);
  fightButtonPlot_.reset();
  finalCallback_ = nullptr;
  core::EventMgr::triggerEvent(EC::FIGHT_PRESSED_PLOT, plot, list, std::function<void()>(callback));
}

// The returned function holds the bar weakly, so a screen that closes after the bar is gone does
// nothing, and a repeated close cannot switch the buttons on a second time.
std::function<void()> RPlotUI::reenable() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  return once([weak] {
    if (auto self = std::static_pointer_cast<RPlotUI>(weak.lock())) self->setButtonEnabled(true);
  });
}

void RPlotUI::openOnScene(const engine::NodePtr& node) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene) scene->addChild(node);
}

void RPlotUI::onFightButton() {
  engine::logInfo("弹出出战选将界面");
  if (!fightButtonPlot_) {
    // Nothing waits for a sortie yet.
    return;
  }
  // The sortie screen without a city: it offers the story's player generals
  // and answers with FIGHT_PREPARE_DONE.
  setButtonEnabled(false);
  // Without a list from the script, the opening list is offered.
  auto screen = campaign::FightPrepareUI::createForStory(
      playerList_.value_or(campaign::FightPrepareUI::openingList()), reenable());
  if (!screen) {
    engine::logError("出阵界面无法打开");
    // With no screen there is no closing to wait for, so the buttons are switched on here.
    setButtonEnabled(true);
    return;
  }
  openOnScene(screen);
}

// The camp's own equipment and shop screens, built from their layouts; each
// switches the bar on again when it closes.
void RPlotUI::onEquipsButton() {
  engine::logInfo("弹出装备界面");
  setButtonEnabled(false);
  openOnScene(homebase::EquipUI::create(reenable()));
}

void RPlotUI::onShopButton() {
  engine::logInfo("弹出购买界面");
  setButtonEnabled(false);
  openOnScene(homebase::ShopUI::create(reenable()));
}

void RPlotUI::onSaveButton() {
  engine::logInfo("弹出保存界面，直接就生成一个固定的文件SaveData[2]来保存");
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, SAVE_SLOT);
  // lastSaveOk is read straight after the event, so the save has to finish within triggerEvent for
  // the tip to be right.
  ui::TipUtils::showTip(world::gameData().lastSaveOk ? "保存成功" : "保存失败");
}

void RPlotUI::onLoadButton() {
  engine::logInfo("弹出载入进度界面");
  setButtonEnabled(false);
  openOnScene(engine::make<LoadUI>(reenable()));
}

}  // namespace storyscene
