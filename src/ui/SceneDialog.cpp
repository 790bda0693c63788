/*
 * Shows a text that types itself out on a band and runs a callback when the dialog completes.
 * Three paths lead to complete(): the label's end callback, a timer started by a tap during the
 * typing, and a tap after it. OnceCallback lets the first one through and makes the others do
 * nothing. takePendingCallback() uses up the same callback without running it, so a dialog it was
 * taken from counts as completed too.
 */
#include "ui/SceneDialog.h"

#include "core/EventMgr.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/LastShown.h"
#include "ui/UIConst.h"

namespace ui {
namespace {

const char* const kSkipKey = "sceneDialogSkip";

LastShown<SceneDialog>& last() {
  static LastShown<SceneDialog> l({core::EventConst::PLOT_OVER});
  return l;
}

}  // namespace

SceneDialog::SceneDialog(std::string content, std::function<void()> callback)
    : content_(std::move(content)), callback_(std::move(callback)) {}

bool SceneDialog::init() {
  if (!TouchLayer::init()) return false;
  last().replace(std::static_pointer_cast<SceneDialog>(shared_from_this()));

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  bandSize_ = engine::Size(screen.width, screen.height / 4);
  band_ = engine::DrawNode::create();
  band_->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(bandSize_.width, bandSize_.height), LightBlackColor);
  band_->drawRect(engine::Vec2(0, 0), engine::Vec2(bandSize_.width, bandSize_.height), LightBlackColor);
  addChild(band_);

  FadeLabel::Params p;
  p.text = content_;
  p.fontName = FontName;
  p.fontSize = FontSize;
  p.fontColor = FontWhiteColor;
  p.dimensions = engine::Size(0.8f * screen.width, 0.8f * bandSize_.height);
  label_ = FadeLabel::create(std::move(p));
  label_->setPosition(0.1f * screen.width, 0.9f * bandSize_.height);
  addChild(label_, 1);

  // The dialog owns the label that is given this function, so the function refers back to the
  // dialog only weakly.
  std::weak_ptr<Node> weak = weak_from_this();
  label_->playFadeInAnim(TYPING_SPEED, [weak] {
    if (auto self = std::static_pointer_cast<SceneDialog>(weak.lock())) self->complete();
  });
  return true;
}

void SceneDialog::onTouch(const TouchEvent&) {
  if (callback_.done()) return;
  if (label_->isRunningAmim()) {
    label_->playEnded();
    std::weak_ptr<Node> weak = weak_from_this();
    // Another tap may complete the dialog within the delay; the timer's complete() then finds the
    // callback taken and returns.
    scheduleOnce(
        [weak] {
          if (auto self = std::static_pointer_cast<SceneDialog>(weak.lock())) self->complete();
        },
        SKIP_DELAY, kSkipKey);
  } else {
    complete();
  }
}

void SceneDialog::followPace(bool quick) {
  if (!callback_.done() && label_) label_->followPace(quick);
}

void SceneDialog::complete() {
  if (callback_.done()) return;
  // Taken and hidden before the call, because the callback may show the next dialog: by then this
  // one is completed and owes nothing.
  auto cb = callback_.take();
  setVisible(false);
  if (cb) cb();
}

std::function<void()> SceneDialog::takePendingCallback() { return callback_.take(); }

namespace SceneDialogUtils {

SceneDialogPtr ShowDialog(const std::string& content, std::function<void()> callback) {
  auto dialog = engine::make<SceneDialog>(content, std::move(callback));
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
    scene->addChild(dialog, TOP_ZORDER);
  } else {
    engine::logError("SceneDialog: no running scene");
    // Without a scene no tap can reach the dialog, so its callback is handed on for the next frame
    // and the returned dialog already counts as completed.
    runNextFrame(dialog->takePendingCallback());
  }
  return dialog;
}

void ShowSingleChat(const ChatDialogUtils::Speaker&, bool, std::optional<std::string>, std::function<void()>,
                    std::optional<engine::Vec2>, std::optional<float>) {}

void plotOver() { last().forget(); }

SceneDialogPtr lastDialog() { return last().get(); }

void install() { last().install(); }

void reset() { last().reset(); }

}  // namespace SceneDialogUtils

}  // namespace ui
