/*
 * Puts one message box on the running scene and runs its callback when the box completes, by timer
 * or by touch. The showTip variants differ in the display time and plot flag they pass to show(),
 * which clears the remembered box, makes and remembers the new one and adds it to the scene.
 * Entering the scene starts the timer unless the box waits for a tap, and followPace() can later
 * switch a plot tip between the two. The first completion takes the callback; later calls of
 * complete() do nothing.
 */
#include "ui/TipUtils.h"

#include "core/EventMgr.h"
#include "core/TableUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/LastShown.h"
#include "ui/UIConst.h"

namespace ui::TipUtils {
namespace {

const char* const kBackground = "quelt/dialog/tipbox-bg.png";
const char* const kDisplayKey = "tipDisplay";

LastShown<TipBox>& last() {
  static LastShown<TipBox> l({core::EventConst::PLOT_OVER, core::EventConst::SCENE_EXIT});
  return l;
}

void show(const std::string& tip, std::optional<engine::Color3B> color, std::function<void()> callback,
          float displayTime, bool plot = false) {
  last().replace(nullptr);  // the tip before goes before this one is made
  auto box = engine::make<TipBox>(tip, color, std::move(callback), displayTime, plot);
  last().replace(box);
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) {
    engine::logError("TipUtils: no running scene for the tip ", tip);
    // With no scene to enter, the timer would not start, so the callback is taken now and the
    // remembered box counts as completed.
    runNextFrame(box->takePendingCallback());
    return;
  }
  scene->addChild(box, TOP_ZORDER);
}

}  // namespace

TipBox::TipBox(std::string tip, std::optional<engine::Color3B> color, std::function<void()> callback, float displayTime,
               bool plot)
    : tip_(std::move(tip)),
      color_(color.value_or(FontLightBlueColor)),
      callback_(std::move(callback)),
      displayTime_(displayTime),
      plot_(plot) {}

bool TipBox::init() {
  if (!TouchLayer::init()) return false;
  // An ordinary tip does not wait, whatever the setting; a plot tip waits only while quick dialogs
  // are off.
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
  if (!callback_.done() && !waitsForTap_) startDisplayTime();
}

void TipBox::startDisplayTime() {
  // A timer already running keeps its start, so being told of the quick pace twice does not
  // lengthen the display.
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
  if (!plot_ || callback_.done()) return;
  waitsForTap_ = !quick;
  setSwallowTouches(waitsForTap_);
  // Waiting removes the timer, so a later switch to quick gives the full display time again, not
  // what was left of it.
  if (waitsForTap_)
    unschedule(kDisplayKey);
  else
    startDisplayTime();
}

void TipBox::complete() {
  if (callback_.done()) return;
  // The box is completed before the callback runs, since that callback may show the next tip and
  // replace this one.
  auto cb = callback_.take();
  setVisible(false);
  if (cb) cb();
}

std::function<void()> TipBox::takePendingCallback() { return callback_.take(); }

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
  // Each tip gets next as its callback, so the following tip is made when this one completes; a
  // touch brings it sooner than the 0.4 s.
  core::table::oneByOne(
      tips, [color](const std::string& tip, core::table::Next next) { showTip(tip, color, std::move(next)); },
      [finalCallback = std::move(finalCallback)] {
        if (finalCallback) finalCallback();
      });
}

void hide() {
  // Only the visibility changes: the callback stays untaken and the timer is left alone, while
  // isDialogShown() no longer counts the box.
  const TipBoxPtr& box = last().get();
  if (box && box->isVisible()) box->setVisible(false);
}

void plotOver() { last().forget(); }

TipBoxPtr lastTipBox() { return last().get(); }

void install() { last().install(); }

void reset() { last().reset(); }

}  // namespace ui::TipUtils
