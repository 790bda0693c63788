/*
 * Builds a command bar from two layouts and drives it by events while it is on stage. Its fight,
 * equipment, shop and load buttons switch the bar off and open a screen that gets a once-only
 * callback to switch it on again; saving opens no screen. A confirmed sortie travels from the
 * picker as FIGHT_PREPARE_DONE to fightPrepareDone(), which sends the parked plot block on with
 * FIGHT_PRESSED_PLOT. Separately, a countdown holds back a callback for a number of frames.
 */
#include "scenes/RPlotUI.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "scenes/EquipUI.h"
#include "scenes/LoadUI.h"
#include "scenes/ShopUI.h"
#include "ui/TipUtils.h"
#include "ui/TouchLayer.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace scenes {

namespace {
namespace EC = core::EventConst;

constexpr const char* kButtons[] = {"FightButton", "EquipsButton", "ShopButton", "SaveButton", "LoadButton"};
// Names the scheduled countdown so that a restart or onExit() can cancel it.
constexpr const char* kCountdownKey = "rplot_careerism";

// A once-only wrapper: the first call runs `fn`, later calls are ignored.
std::function<void()> once(std::function<void()> fn) {
  // The function sits behind a shared pointer because copies of a std::function copy its captures:
  // held by value, each copy of the wrapper could fire once.
  auto left = std::make_shared<std::function<void()>>(std::move(fn));
  return [left] {
    if (!*left) return;
    // Moved out and cleared before it runs, so a call that comes back into the wrapper finds
    // nothing to run.
    auto f = std::move(*left);
    *left = nullptr;
    f();
  };
}

// The sortie picker's panel, centred on an 800 x 533 screen.
constexpr const char* kPickerLayout = R"({
 "version": 1,
 "root": {"type": "Node", "name": "RPlotSortiePicker", "children": [
  {"type": "Panel", "name": "Panel", "size": [360, 220], "position": [220, 156],
   "backgroundImage": "quelt/dialog/tipbox2.png", "scale9": true, "children": [
    {"type": "Text", "name": "CountLabel", "position": [180, 190], "anchor": [0.5, 0.5],
     "text": "", "fontName": "隶书", "fontSize": 22, "textColor": [255, 255, 255]},
    {"type": "Text", "name": "NamesLabel", "position": [180, 118], "anchor": [0.5, 0.5], "size": [320, 96],
     "text": "", "fontName": "隶书", "fontSize": 18, "textColor": [255, 255, 255]},
    {"type": "Button", "name": "OkButton", "position": [110, 36], "anchor": [0.5, 0.5], "size": [110, 40],
     "normal": "quelt/ui/title_button.png", "scale9": true, "capInsets": [12, 12, 24, 24],
     "text": "出战", "fontName": "隶书", "fontSize": 20, "textColor": [60, 30, 10]},
    {"type": "Button", "name": "CancelButton", "position": [250, 36], "anchor": [0.5, 0.5], "size": [110, 40],
     "normal": "quelt/ui/title_button.png", "scale9": true, "capInsets": [12, 12, 24, 24],
     "text": "取消", "fontName": "隶书", "fontSize": 20, "textColor": [60, 30, 10]}
  ]}
 ]}
})";

// The picker: a full-screen layer that keeps touches from the stage below.
class SortiePicker : public ui::TouchLayer {
 public:
  SortiePicker(core::Value chosen, std::function<void()> closed)
      : chosen_(std::move(chosen)), closed_(once(std::move(closed))) {}

  bool init() override {
    if (!TouchLayer::init()) return false;
    setName("RPlotSortiePicker");
    ui_ = engine::widgets::loadLayoutFromString(kPickerLayout, "RPlotSortiePicker");
    addChild(ui_);
    const int n = static_cast<int>(chosen_.length());
    // Without a maxLimit the count stands in for it, so four names show as 4/4.
    const int maxLimit = static_cast<int>(chosen_.intOr("maxLimit", n));
    std::string names;
    // Entries of a Value table count from 1, and the separator goes before each name but the
    // first.
    for (int i = 1; i <= n; ++i) names += (i > 1 ? "、" : "") + chosen_.get(i).string().value_or("");
    if (auto t = engine::widgets::seekWidgetByName<engine::widgets::Text>(ui_, "CountLabel"))
      t->setString("出阵武将 " + std::to_string(n) + "/" + std::to_string(maxLimit));
    if (auto t = engine::widgets::seekWidgetByName<engine::widgets::Text>(ui_, "NamesLabel")) t->setString(names);
    // The handlers hold a weak pointer because the buttons hang below this layer: a shared one
    // would tie layer and handlers into a cycle that keeps both alive.
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::UIHelper::buttonRegisterByName(ui_, "OkButton", [weak] {
      auto self = std::static_pointer_cast<SortiePicker>(weak.lock());
      // done_ is shared by both buttons, so whichever is pressed first decides and a later press
      // does nothing.
      if (!self || self->done_) return;
      self->done_ = true;
      const core::Value list = self->chosen_;
      // The picker leaves the stage before the event is sent, so handlers of FIGHT_PREPARE_DONE
      // run with it already gone. The shared pointer self keeps the object alive until the handler
      // ends.
      self->removeFromParent();
      core::AudioMgr::playSound("Se5.wav");
      core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, list);
    });
    ui::UIHelper::buttonRegisterByName(ui_, "CancelButton", [weak] {
      auto self = std::static_pointer_cast<SortiePicker>(weak.lock());
      if (!self || self->done_) return;
      self->done_ = true;
      self->removeFromParent();
    });
    return true;
  }
  void onExit() override {
    TouchLayer::onExit();
    // Reported here and not in the button handlers, so that leaving the stage in another way also
    // switches the bar on again.
    closed_();
  }

 private:
  core::Value chosen_;
  std::function<void()> closed_;
  engine::NodePtr ui_;
  bool done_ = false;
};

}  // namespace

engine::NodePtr makeRPlotSortiePicker(const core::Value& chosen, std::function<void()> closed) {
  return engine::make<SortiePicker>(chosen, std::move(closed));
}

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
    // With a centred anchor, a size of 200 x 100 and a screen height of 533 this gives (100, 483),
    // which puts the top edge at 483 + 50 = 533.
    root->setPosition(a.x * s.width, screen.height - (1 - a.y) * s.height);
  }
  if (auto panel = campPanel()) {
    const engine::Size s = panel->getContentSize();
    const engine::Vec2 a = panel->getAnchorPoint();
    // The same sum for the bottom-left corner: a centred 200 x 100 panel goes to (100, 50). It
    // stays hidden until SHOW_PLOT_MENU asks for it.
    panel->setPosition(a.x * s.width, a.y * s.height);
    panel->setVisible(false);
  }

  ui::UIHelper::buttonRegisterByName(ui2_, "FightButton", [this] { onFightButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "EquipsButton", [this] { onEquipsButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "ShopButton", [this] { onShopButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "SaveButton", [this] { onSaveButton(); });
  ui::UIHelper::buttonRegisterByName(ui2_, "LoadButton", [this] { onLoadButton(); });

  if (auto box = engine::widgets::seekWidgetByName<engine::widgets::CheckBox>(ui1_, "QuickDialogCheckBox")) {
    // The setting counts as on while nothing is stored. The box is set before its listener is
    // added, so showing the stored value does not write it back.
    box->setSelected(engine::UserDefault::instance().getBoolForKey("QuickDialog", true));
    box->addEventListener([](engine::widgets::CheckBox*, engine::widgets::CheckBox::EventType type) {
      engine::UserDefault::instance().setBoolForKey("QuickDialog",
                                                    type == engine::widgets::CheckBox::EventType::Selected);
    });
  }

  handlers_.add(EC::SET_SCENE_NAME, [](const core::EventArgs&) {});
  handlers_.add(EC::SET_PLOT_TITLE, [](const core::EventArgs&) {});
  handlers_.add(EC::SHOW_PLOT_MENU,
                [this](const core::EventArgs& a) { showPlotMenu(core::eventArgOr<bool>(a, 0, false)); });
  handlers_.add(EC::PLOT_ADD_CAREERISM, [this](const core::EventArgs& a) {
    // A missing number counts as 0, which makes startCountdown() run the callback at once.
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
  // Paired with unregisterAll() in onExit(), so the bar answers events only while it is on stage.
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
  // Only touch is switched, not visibility; a name the layout lacks is skipped.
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
    // Taken out of the member before the call, so a callback that starts a countdown itself does
    // not find itself still stored and run twice.
    auto previous = std::move(percentCallback_);
    percentCallback_ = nullptr;
    previous();
  }
  // Rounds to the nearest whole, halves away from zero: 2.5 gives 3 and -2.5 gives -3, while 0.4
  // gives 0 and finishes without waiting.
  const long frames = std::lround(value);
  if (frames == 0) {
    if (callback) callback();
    return;
  }
  percentValue_ = frames;
  // The step carries the sign, so both directions end at 0 after as many ticks as the size of the
  // value: 3, 2, 1, 0 or -3, -2, -1, 0.
  percentStep_ = frames > 0 ? 1 : -1;
  // percentCallback_ also marks a running countdown, so a missing callback is replaced by one that
  // does nothing.
  percentCallback_ = callback ? std::move(callback) : [] {};
  schedule(
      [this] {
        percentValue_ -= percentStep_;
        if (percentValue_ != 0) return;
        unschedule(kCountdownKey);
        // Cleared before the call, so a callback that starts the next countdown finds none
        // running.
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
  core::Value plot = *fightButtonPlot_;
  auto callback = std::move(finalCallback_);
  // Emptied before the event is sent: a handler that parks a new block keeps it, where a reset
  // afterwards would wipe it out.
  fightButtonPlot_.reset();
  finalCallback_ = nullptr;
  core::EventMgr::triggerEvent(EC::FIGHT_PRESSED_PLOT, plot, list, std::function<void()>(callback));
}

std::function<void()> RPlotUI::reenable() {
  // The opened screen may outlive the bar; the callback then does nothing.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  return once([weak] {
    if (auto self = std::static_pointer_cast<RPlotUI>(weak.lock())) self->setButtonEnabled(true);
  });
}

void RPlotUI::openOnScene(const engine::NodePtr& node) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (scene) scene->addChild(node);
}

// Fills the list in two passes: first the names in playerList, then other generals up to maxLimit.
// A name with a leading "!" is barred from the second pass. With {"A", "!B", "A"}, a maxLimit of 3
// and the generals A, B, C, D, the first pass gives A and the second, walking backwards, adds D
// and C.
core::Value RPlotUI::chooseSortie(const std::optional<core::Value>& playerList) {
  core::Value out = core::Value::newTable();
  std::set<std::string> excluded, taken;
  // These limits hold when there is no list or the list leaves one out.
  int maxLimit = 15;
  int minLimit = 1;
  if (playerList && playerList->isTable()) {
    maxLimit = static_cast<int>(playerList->intOr("maxLimit", maxLimit));
    minLimit = static_cast<int>(playerList->intOr("minLimit", minLimit));
    const std::size_t n = playerList->length();
    for (std::size_t i = 1; i <= n; ++i) {
      // An entry that is no text reads as empty and is skipped.
      const std::string uid = playerList->get(static_cast<std::int64_t>(i)).string().value_or("");
      if (uid.empty()) continue;
      // The lead by his own name and the protagonist record are one general.
      if (uid[0] == '!') {
        excluded.insert(world::canonicalUid(uid.substr(1)));
      } else if (taken.insert(world::canonicalUid(uid)).second) {
        out.push(uid);
      }
    }
  }
  std::vector<std::string> others = world::GeneralDataMgr::getAllGeneralNames();
  std::reverse(others.begin(), others.end());
  for (const auto& uid : others) {
    if (static_cast<int>(out.length()) >= maxLimit) break;
    // insert() tests and records in one step, so a general already listed, even under another form
    // of the uid, is not added again.
    if (excluded.count(world::canonicalUid(uid)) || !taken.insert(world::canonicalUid(uid)).second) continue;
    out.push(uid);
  }
  // The limits travel as named fields in the same table as the uids, so the picker and whoever
  // receives the confirmed list get both together.
  out.set("maxLimit", maxLimit);
  out.set("minLimit", minLimit);
  return out;
}

void RPlotUI::onFightButton() {
  engine::logInfo("弹出出战选将界面");
  if (!fightButtonPlot_) {
    // Nothing waits for a sortie yet.
    return;
  }
  // The bar goes off before the screen opens, so the closing callback always has the last word.
  setButtonEnabled(false);
  openOnScene(makeRPlotSortiePicker(chooseSortie(playerList_), reenable()));
}

// The camp's own equipment and shop screens, built from their layouts; each
// switches the bar on again when it closes.
void RPlotUI::onEquipsButton() {
  engine::logInfo("弹出装备界面");
  setButtonEnabled(false);
  openOnScene(EquipUI::create(reenable()));
}

void RPlotUI::onShopButton() {
  engine::logInfo("弹出购买界面");
  setButtonEnabled(false);
  openOnScene(ShopUI::create(reenable()));
}

void RPlotUI::onSaveButton() {
  engine::logInfo("弹出保存界面，直接就生成一个固定的文件SaveData[2]来保存");
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, SAVE_SLOT);
  // The tip reads lastSaveOk right after the event, so it depends on the save being finished when
  // triggerEvent() returns.
  ui::TipUtils::showTip(world::gameData().lastSaveOk ? "保存成功" : "保存失败");
}

void RPlotUI::onLoadButton() {
  engine::logInfo("弹出载入进度界面");
  setButtonEnabled(false);
  openOnScene(engine::make<LoadUI>(reenable()));
}

}  // namespace scenes
