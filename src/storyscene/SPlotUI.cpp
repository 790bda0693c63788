/*
 * Runs the story battle's bar: saving, loading and a looping weather picture. init loads the
 * sprite sheet and the layout and leaves the bar hidden; show() picks the weather and reveals it,
 * and SHOW_WEATHER picks it again later. Events are heard only between onEnter and onExit, and
 * leaving also gives up the sprite sheet.
 */
#include "storyscene/SPlotUI.h"

#include "core/EventConst.h"
#include "core/ResMgr.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/Animation.h"
#include "engine/widgets/LayoutLoader.h"
#include "storyscene/LoadUI.h"
#include "ui/QuickDialogBox.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace storyscene {

namespace {
namespace EC = core::EventConst;
constexpr std::uint8_t kWeatherOpacity = 170;
constexpr float kFrameTime = 0.1f;
}  // namespace

std::string SPlotUI::weatherStem(const std::string& weather) {
  if (weather == "晴") return "qing";
  if (weather == "豪雨") return "haoyu";
  if (weather == "阴") return "yin";
  if (weather == "雨") return "yu";
  if (weather == "雪") return "xue";
  if (weather == "风") return "feng";
  // An unknown weather gives an empty stem, on which showWeather hides the picture.
  return {};
}

SPlotUI::SPlotUI() { setName("SPlotUI"); }

bool SPlotUI::init() {
  if (!Node::init()) return false;
  core::ResMgr::addSpriteFrames(WEATHER_SHEET);
  holdsSheet_ = true;
  ui_ = engine::widgets::loadLayout(LAYOUT);
  addChild(ui_);
  if (auto node = ui::UIHelper::seekNodeByName(ui_, "WeatherNode")) {
    weather_ = engine::Sprite::create();
    weather_->setOpacity(kWeatherOpacity);
    node->addChild(weather_);
  }
  const engine::Size screen = engine::Director::instance().getWinSize();
  const auto panel = ui::UIHelper::seekNodeByName(ui_, "Panel");
  const float half = panel ? panel->getContentSize().height / 2 : 0;
  setPosition(screen.width / 2, half);

  ui::UIHelper::buttonRegisterByName(ui_, "SaveButton", [] {
    engine::logInfo("弹出保存界面，直接就生成一个固定的文件SaveData[3]来保存");
    core::EventMgr::triggerEvent(EC::SAVE_DATA, false, SAVE_SLOT);
    ui::TipUtils::showTip(world::gameData().lastSaveOk ? "保存成功" : "保存失败");
  });
  std::weak_ptr<engine::Node> weak = weak_from_this();
  ui::UIHelper::buttonRegisterByName(ui_, "LoadButton", [weak] {
    engine::logInfo("弹出载入进度界面");
    auto self = weak.lock();
    // The load screen becomes a sibling of the bar, not its child, so it does not take on the
    // bar's position.
    if (self && self->getParent()) self->getParent()->addChild(engine::make<LoadUI>(), 1000);
  });
  addChild(ui::QuickDialogBox::create(ui_));

  handlers_.add(EC::SHOW_WEATHER, [this](const core::EventArgs&) { showWeather(); });
  handlers_.add(EC::SPLOT_UI_ENABLED, [this](const core::EventArgs& a) {
    // Only a bool that is true enables the buttons; a missing argument or another type disables
    // them. The type is checked first because any_cast throws on a mismatch.
    enabled(core::hasEventArg(a, 0) && a[0].type() == typeid(bool) && std::any_cast<bool>(a[0]));
  });
  setVisible(false);
  return true;
}

void SPlotUI::onEnter() {
  Node::onEnter();
  handlers_.registerAll();
}

void SPlotUI::onExit() {
  handlers_.unregisterAll();
  // The flag pairs the one load in init with one removal, even if the node exits more than once.
  if (holdsSheet_) {
    core::ResMgr::removeSpriteFramesWithFile(WEATHER_SHEET);
    holdsSheet_ = false;
  }
  Node::onExit();
}

float SPlotUI::barHeight() const {
  const auto panel = ui::UIHelper::seekNodeByName(ui_, "Panel");
  return panel ? panel->getContentSize().height : 0;
}

void SPlotUI::show() {
  showWeather();
  setVisible(true);
}

void SPlotUI::showWeather() {
  if (!weather_) return;
  shownStem_ = weatherStem(world::gameData().getWeather());
  // Stopped first, or each weather change would add another endless loop to the same sprite.
  weather_->stopAllActions();
  if (shownStem_.empty()) {
    weather_->setVisible(false);
    return;
  }
  std::vector<std::string> frames;
  // "晴" gives qing_1.png to qing_4.png, so at kFrameTime 0.1 a loop takes 0.4 seconds.
  for (int i = 1; i <= 4; ++i) frames.push_back(shownStem_ + "_" + std::to_string(i) + ".png");
  auto anim = engine::Animation::createWithSpriteFrameNames(frames, kFrameTime);
  weather_->setVisible(true);
  if (anim) weather_->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
}

void SPlotUI::enabled(bool isEnabled) {
  for (const char* name : {"LoadButton", "SaveButton"})
    ui::UIHelper::buttonEnabled(ui::UIHelper::seekNodeByName(ui_, name), isEnabled);
}

}  // namespace storyscene
