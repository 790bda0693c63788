/*
 * Feeds all four touch phases into onTouch, which runs one timer for the long press and one for
 * the double-tap window. pressLive_ says whether the coming release still counts, and click_ says
 * whether an earlier release is waiting for a partner. Each timer clears its own handle before it
 * calls a hook, so the handle never names a timer that has fired. listener_ is made in init, so
 * the swallowing calls need init first.
 */
#include "ui/TouchNode.h"

#include "engine/Director.h"
#include "ui/UIConst.h"

namespace ui {

const char* TouchEvent::name() const {
  switch (phase) {
    case Phase::Began:
      return "began";
    case Phase::Moved:
      return "moved";
    case Phase::Ended:
      return "ended";
    case Phase::Cancelled:
      return "cancelled";
  }
  // Reached only by a value outside the four phases.
  return "";
}

TouchEvent makeTouchEvent(TouchEvent::Phase phase, const engine::Touch& touch) {
  return TouchEvent{phase, touch.getLocation().x, touch.getLocation().y};
}

std::shared_ptr<TouchNode> TouchNode::create() { return engine::make<TouchNode>(); }

TouchNode::TouchNode() = default;

TouchNode::~TouchNode() {
  // The timers hold only weak references, but there is no reason to keep them queued.
  cancelLongClick();
  cancelSingleTouch();
}

bool TouchNode::init() {
  listener_ = engine::TouchListener::create();
  listener_->setSwallowTouches(true);
  using Phase = TouchEvent::Phase;
  listener_->onTouchBegan = [this](const engine::Touch& t) {
    onTouch(makeTouchEvent(Phase::Began, t));
    return true;
  };
  listener_->onTouchMoved = [this](const engine::Touch& t) { onTouch(makeTouchEvent(Phase::Moved, t)); };
  listener_->onTouchEnded = [this](const engine::Touch& t) { onTouch(makeTouchEvent(Phase::Ended, t)); };
  listener_->onTouchCancelled = [this](const engine::Touch& t) { onTouch(makeTouchEvent(Phase::Cancelled, t)); };
  addTouchListener(listener_);
  return true;
}

void TouchNode::setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }
bool TouchNode::isSwallowTouches() const { return listener_->isSwallowTouches(); }

void TouchNode::cancelLongClick() {
  if (longClickHandler_) engine::Director::instance().getScheduler().unschedule(longClickHandler_);
  longClickHandler_ = {};
}

void TouchNode::cancelSingleTouch() {
  if (singleTouchHandler_) engine::Director::instance().getScheduler().unschedule(singleTouchHandler_);
  singleTouchHandler_ = {};
}

void TouchNode::onTouch(const TouchEvent& event) {
  auto& scheduler = engine::Director::instance().getScheduler();
  // The callbacks lock a weak pointer, so a waiting timer neither keeps the node alive nor touches
  // it once it is gone.
  std::weak_ptr<Node> weak = weak_from_this();
  switch (event.phase) {
    case TouchEvent::Phase::Began: {
      // The double-tap timer keeps running through a new press: with releases at 0 s and 0.3 s,
      // the first tap is reported at 0.25 s and the second release opens a window of its own.
      moveCount_ = 0;
      dragged_ = false;
      cancelLongClick();
      pressStart_ = event.location();
      pressLive_ = true;
      longClickHandler_ = scheduler.schedule(
          [weak, event] {
            auto self = std::static_pointer_cast<TouchNode>(weak.lock());
            if (!self) return;
            self->longClickHandler_ = {};
            self->pressLive_ = false;
            self->onLongClick(event);
          },
          LONG_CLICK_TIME);
      break;
    }
    case TouchEvent::Phase::Moved:
      ++moveCount_;
      // This stays true until the next press, even if the finger comes back. The release does not
      // look at it, so a tap hook that cares must ask isDragged itself.
      if (event.location().distance(pressStart_) > DRAG_SLOP) dragged_ = true;
      if (longClickHandler_ && event.location().distance(pressStart_) > LONG_PRESS_SLOP) cancelLongClick();
      onMoved(event);
      break;
    case TouchEvent::Phase::Ended: {
      // After a long press the release means nothing.
      if (!pressLive_) break;
      pressLive_ = false;
      cancelLongClick();
      if (click_) {
        // Cleared before the hook runs, so a third quick release counts as a new first tap, not as
        // another double.
        click_ = false;
        cancelSingleTouch();
        onDoubleClick(event);
      } else {
        cancelSingleTouch();
        click_ = true;
        singleTouchHandler_ = scheduler.schedule(
            [weak, event] {
              auto self = std::static_pointer_cast<TouchNode>(weak.lock());
              if (!self) return;
              self->singleTouchHandler_ = {};
              if (!self->click_) return;
              self->click_ = false;
              self->onClick(event);
            },
            DOUBLE_CLICK_TIME);
      }
      break;
    }
    case TouchEvent::Phase::Cancelled:
      // A tap already waiting in click_ is left alone and is still reported when its window
      // closes.
      pressLive_ = false;
      cancelLongClick();
      break;
  }
}

void TouchNode::onExit() {
  pressLive_ = false;
  cancelLongClick();
  cancelSingleTouch();
  // The tap that opened the double-tap window will never be reported; a
  // first tap after the node comes back must not pair with it.
  click_ = false;
}

void TouchNode::onClick(const TouchEvent& event) {
  if (clickHook_) clickHook_(event);
}
void TouchNode::onDoubleClick(const TouchEvent& event) {
  if (doubleClickHook_) doubleClickHook_(event);
}
void TouchNode::onLongClick(const TouchEvent& event) {
  if (longClickHook_) longClickHook_(event);
}
void TouchNode::onMoved(const TouchEvent& event) {
  if (movedHook_) movedHook_(event);
}

}  // namespace ui
