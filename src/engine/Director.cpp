/*
 * Turns elapsed time into whole frames and runs the scene change, timers, actions and updates of
 * each in a fixed order. advance() cuts real or virtual time into intervals and hands each to
 * stepFrame(), which carries out a pending scene swap before anything else runs. Touches go on to
 * the dispatcher together with the running scene as their root where one is needed, and typed text
 * goes to the one attached handler.
 */
#include "engine/Director.h"

#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {
namespace {
constexpr double kDefaultInterval = 1.0 / 60;
// Slack for rounding: sums of 1/60 can land a hair below the interval, and without it a due frame
// would slip to the next call.
constexpr double kFrameEpsilon = 1e-9;
}  // namespace

Director& Director::instance() {
  static Director d;
  return d;
}

Director::Director() = default;

// `old` keeps the leaving scene alive until its exit and cleanup are done. Touches are cancelled
// first, while its nodes are still in the tree. A null `next` leaves no scene running.
void Director::swapScene(const ScenePtr& next) {
  ScenePtr old = running_;
  if (old) {
    touches_.cancelAll();
    old->exitTree();
    old->cleanup();
  }
  running_ = next;
  if (running_) {
    running_->setContentSize(designSize_);
    running_->enterTree();
  }
}

void Director::runWithScene(const ScenePtr& scene) {
  // Drops a queued replacement, which would otherwise oust this scene at the next frame.
  hasNext_ = false;
  next_.reset();
  swapScene(scene);
}

void Director::replaceScene(const ScenePtr& scene) {
  if (!running_) {
    runWithScene(scene);
    return;
  }
  // The last call before the frame wins. The separate flag lets a null scene be queued too.
  next_ = scene;
  hasNext_ = true;
}

void Director::setAnimationInterval(double seconds) {
  // The negated test also catches NaN. An interval of 0 would keep the loop in advance() running
  // forever.
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    logError("setAnimationInterval: ignoring an interval of ", seconds);
    return;
  }
  interval_ = seconds;
}

void Director::stepFrame(double dt) {
  if (hasNext_) {
    // The request is cleared before the swap, so a replaceScene() made while scenes exit or enter
    // is kept for the following frame.
    ScenePtr next = std::move(next_);
    hasNext_ = false;
    swapScene(next);
  }
  ++frame_;
  totalTime_ += dt;
  scheduler_.beginFrame(frame_);
  actions_.beginFrame(frame_);
  const float fdt = static_cast<float>(dt);
  scheduler_.tickTimers(fdt);
  actions_.step(fdt);
  scheduler_.tickUpdates(fdt);
}

void Director::advance(double seconds) {
  if (!(seconds > 0)) return;
  accumulator_ += seconds;
  // The interval may change inside a frame (a screen switching to 1/30): the
  // loop reads it again for every frame.
  while (accumulator_ + kFrameEpsilon >= interval_) {
    // With an interval of 0.02, advance(0.05) runs two frames and leaves 0.01 for the next call.
    const double dt = interval_;
    accumulator_ -= dt;
    stepFrame(dt);
  }
  // The slack can let a frame run slightly early, leaving a tiny negative rest.
  if (accumulator_ < 0) accumulator_ = 0;
}

void Director::advanceFrames(int n) {
  for (int i = 0; i < n; ++i) stepFrame(interval_);
}

void Director::setFrameSize(float windowWidth, float windowHeight) {
  if (!(windowWidth > 0) || !(windowHeight > 0)) return;
  // A 1600 x 900 frame gives a scale of 2 and a design size of 800 x 450.
  contentScale_ = windowWidth / kDesignWidth;
  designSize_ = Size(kDesignWidth, windowHeight * kDesignWidth / windowWidth);
  if (running_) running_->setContentSize(designSize_);
}

void Director::dispatchTouchBegan(float x, float y, int id) { touches_.began(id, Vec2(x, y), running_.get()); }
void Director::dispatchTouchMoved(float x, float y, int id) { touches_.moved(id, Vec2(x, y)); }
void Director::dispatchTouchEnded(float x, float y, int id) { touches_.ended(id, Vec2(x, y)); }
void Director::dispatchTouchCancelled(float x, float y, int id) { touches_.cancelled(id, Vec2(x, y)); }
bool Director::dispatchMouseWheel(float x, float y, float lines) {
  return touches_.wheel(Vec2(x, y), lines, running_.get());
}

void Director::attachTextInput(std::shared_ptr<TextInputHandler> handler) { textInput_ = std::move(handler); }

void Director::detachTextInput(const std::shared_ptr<TextInputHandler>& handler) {
  // A field that lets go late must not detach the handler that has since replaced its own.
  if (textInput_ == handler) textInput_.reset();
}

void Director::dispatchTextInput(const std::string& utf8) {
  // The local copy keeps the handler alive if its callback detaches it.
  if (auto h = textInput_; h && h->onText) guarded("text input", [&] { h->onText(utf8); });
}

void Director::dispatchTextComposition(const std::string& utf8) {
  if (auto h = textInput_; h && h->onComposition) guarded("text input", [&] { h->onComposition(utf8); });
}

void Director::dispatchTextBackspace() {
  if (auto h = textInput_; h && h->onBackspace) guarded("text input", [&] { h->onBackspace(); });
}

void Director::dispatchTextReturn() {
  if (auto h = textInput_; h && h->onReturn) guarded("text input", [&] { h->onReturn(); });
}

void Director::reset() {
  hasNext_ = false;
  next_.reset();
  touches_.cancelAll();
  if (running_) {
    // Unlike in swapScene(), running_ is already null while the old scene exits. The scheduler and
    // actions are reset afterwards, which also drops whatever the exit code added.
    ScenePtr old = std::move(running_);
    running_.reset();
    old->exitTree();
    old->cleanup();
  }
  touches_.reset();
  scheduler_.reset();
  actions_.reset();
  textInput_.reset();
  interval_ = kDefaultInterval;
  accumulator_ = 0;
  totalTime_ = 0;
  frame_ = 0;
  designSize_ = Size(800, 533);
  contentScale_ = 1;
  endRequested_ = false;
}

// --- Scene ---------------------------------------------------------------------

std::shared_ptr<Scene> Scene::create() { return make<Scene>(); }

bool Scene::init() {
  setContentSize(Director::instance().getVisibleSize());
  return true;
}

}  // namespace engine
