#include "ui/TipUtils.h"

#include "core/EventMgr.h"
#include "core/TableUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/UIConst.h"

namespace ui::TipUtils {
namespace {

const char* const kBackground = "quelt/dialog/tipbox-bg.png";
const char* const kDisplayKey = "tipDisplay";

struct State {
  TipBoxPtr last;
  std::vector<core::EventHandle> handles;
};
State& state() {
  static State s;
  return s;
}

void show(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback,
          float displayTime, bool plot = false) {
  auto& s = state();
  if (s.last) {
    TipBoxPtr old = std::move(s.last);
    s.last = nullptr;
    if (auto owed = old->takePendingCallback())
      engine::Director::instance().getScheduler().schedule(std::move(owed), 0);
    old->removeFromParent();
  }
  auto box = engine::make<TipBox>(tip, color, std::move(callback), displayTime, plot);
  s.last = box;
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    engine::logError("TipUtils: no running scene for the tip ", tip);
    if (auto owed = box->takePendingCallback()) engine::Director::instance().getScheduler().schedule(std::move(owed), 0);
    return;
  }
  scene->addChild(box, TOP_ZORDER);
}

}  // namespace

TipBox::TipBox(std::string tip, std::optional<engine::Color3B> color, std::function<void()> callback,
               float displayTime, bool plot)
    : tip_(std::move(tip)),
      color_(color.value_or(FontLightBlueColor)),
      callback_(std::move(callback)),
      displayTime_(displayTime),
      plot_(plot) {}

bool TipBox::init() {
  if (!TouchLayer::init()) return false;
  waitsForTap_ = plot_ && !isQuickDialog();
  setSwallowTouches(waitsForTap_);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 centre(screen.width / 2, screen.height / 2);

  label_ = engine::Label::create(tip_, FontName, FontBigSize);
  label_->setTextColor(engine::Color4B(color_));
  label_->setPosition(centre);
  const engine::Size ls = label_->getContentSize();

  background_ = engine::TiledSprite::create(kBackground, engine::Size(ls.width + CELL_SIZE, ls.height + CELL_SIZE));
  background_->setAnchorPoint(engine::Vec2::anchorMiddle());
  background_->setPosition(centre);
  addChild(background_, 0);
  addChild(label_, 1);
  return true;
}

void TipBox::onEnter() {
  TouchLayer::onEnter();
  if (!completed_ && !waitsForTap_) startDisplayTime();
}

void TipBox::startDisplayTime() {
  if (isScheduled(kDisplayKey)) return;
  std::weak_ptr<Node> weak = weak_from_this();
  scheduleOnce(
      [weak] {
        if (auto self = std::static_pointer_cast<TipBox>(weak.lock())) self->complete();
      },
      displayTime_, kDisplayKey);
}

void TipBox::onTouch(const TouchEvent&) { complete(); }

void TipBox::followPace(bool quick) {
  if (!plot_ || completed_) return;
  waitsForTap_ = !quick;
  setSwallowTouches(waitsForTap_);
  if (waitsForTap_)
    unschedule(kDisplayKey);
  else
    startDisplayTime();
}

void TipBox::complete() {
  if (completed_) return;
  completed_ = true;
  setVisible(false);
  if (auto cb = std::move(callback_)) {
    callback_ = nullptr;
    cb();
  }
}

std::function<void()> TipBox::takePendingCallback() {
  if (completed_) return nullptr;
  completed_ = true;
  auto cb = std::move(callback_);
  callback_ = nullptr;
  return cb;
}

void showTip(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback) {
  show(tip, color, std::move(callback), 0.4f);
}
void showTip2(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback) {
  show(tip, color, std::move(callback), 5.0f);
}
void showTip3(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback) {
  show(tip, color, std::move(callback), 1.0f);
}

void showPlotTip(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback,
                 float displayTime) {
  show(tip, color, std::move(callback), displayTime, true);
}

void showTips(const std::vector<std::string>& tips, std::optional<engine::Color3B> color,
              std::function<void()> finalCallback) {
  core::table::oneByOne(
      tips, [color](const std::string& tip, core::table::Next next) { showTip(tip, color, std::move(next)); },
      [finalCallback = std::move(finalCallback)] {
        if (finalCallback) finalCallback();
      });
}

void hide() {
  auto& last = state().last;
  if (last && last->isVisible()) last->setVisible(false);
}

void plotOver() { state().last = nullptr; }

TipBoxPtr lastTipBox() { return state().last; }

void install() {
  auto& s = state();
  if (!s.handles.empty()) return;
  for (auto event : {core::EventConst::PLOT_OVER, core::EventConst::SCENE_EXIT})
    s.handles.push_back(core::EventMgr::registerEvent(event, [](const core::EventArgs&) { plotOver(); }));
}

void reset() {
  auto& s = state();
  for (const auto& h : s.handles) core::EventMgr::unregisterEvent(h);
  s.handles.clear();
  s.last = nullptr;
}

}  // namespace ui::TipUtils
