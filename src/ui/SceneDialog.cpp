#include "ui/SceneDialog.h"

#include "core/EventMgr.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "ui/UIConst.h"

namespace ui {
namespace {

const char* const kSkipKey = "sceneDialogSkip";

struct State {
  SceneDialogPtr last;
  std::vector<core::EventHandle> handles;
};
State& state() {
  static State s;
  return s;
}

void runNextFrame(std::function<void()> fn) {
  if (fn) engine::Director::instance().getScheduler().schedule(std::move(fn), 0);
}

}  // namespace

SceneDialog::SceneDialog(std::string content, std::function<void()> callback)
    : content_(std::move(content)), callback_(std::move(callback)) {}

bool SceneDialog::init() {
  if (!TouchLayer::init()) return false;
  auto& s = state();
  if (s.last) {
    SceneDialogPtr old = std::move(s.last);
    s.last = nullptr;
    runNextFrame(old->takePendingCallback());
    old->removeFromParent();
  }
  s.last = std::static_pointer_cast<SceneDialog>(shared_from_this());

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

  std::weak_ptr<Node> weak = weak_from_this();
  label_->playFadeInAnim(TYPING_SPEED, [weak] {
    if (auto self = std::static_pointer_cast<SceneDialog>(weak.lock())) self->complete();
  });
  return true;
}

void SceneDialog::onTouch(const TouchEvent&) {
  if (completed_) return;
  if (label_->isRunningAmim()) {
    label_->playEnded();
    std::weak_ptr<Node> weak = weak_from_this();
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
  if (!completed_ && label_) label_->followPace(quick);
}

void SceneDialog::complete() {
  if (completed_) return;
  completed_ = true;
  setVisible(false);
  if (auto cb = std::move(callback_)) {
    callback_ = nullptr;
    cb();
  }
}

std::function<void()> SceneDialog::takePendingCallback() {
  if (completed_) return nullptr;
  completed_ = true;
  auto cb = std::move(callback_);
  callback_ = nullptr;
  return cb;
}

namespace SceneDialogUtils {

SceneDialogPtr ShowDialog(const std::string& content, std::function<void()> callback) {
  auto dialog = engine::make<SceneDialog>(content, std::move(callback));
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
    scene->addChild(dialog, TOP_ZORDER);
  } else {
    engine::logError("SceneDialog: no running scene");
    runNextFrame(dialog->takePendingCallback());
  }
  return dialog;
}

void ShowSingleChat(const ChatDialogUtils::Speaker&, bool, std::optional<std::string>, std::function<void()>,
                    std::optional<engine::Vec2>, std::optional<float>) {}

void plotOver() { state().last = nullptr; }

SceneDialogPtr lastDialog() { return state().last; }

void install() {
  auto& s = state();
  if (!s.handles.empty()) return;
  s.handles.push_back(
      core::EventMgr::registerEvent(core::EventConst::PLOT_OVER, [](const core::EventArgs&) { plotOver(); }));
}

void reset() {
  auto& s = state();
  for (const auto& h : s.handles) core::EventMgr::unregisterEvent(h);
  s.handles.clear();
  s.last = nullptr;
}

}  // namespace SceneDialogUtils

}  // namespace ui
