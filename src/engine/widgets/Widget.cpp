/*
 * Turns the raw touches of one listener into a press with a highlight, touch events and a click.
 * The listener made in init forwards its four callbacks to the virtual touch methods, which share
 * pressing_ and highlighted_ and report through emit, click and propagate. Once a scroll container
 * ends a press through cancelPress, later moves and the release still go to the container, but no
 * more events or click reach the widget's own callbacks. Those callbacks may drop the widget, so
 * the touch methods hold a reference to it while they call out.
 */
#include "engine/widgets/Widget.h"

#include "engine/ErrorBoundary.h"

namespace engine::widgets {

WidgetPtr Widget::create() { return make<Widget>(); }

Widget::Widget() {
  setAnchorPoint(Vec2(0, 0));
  setTouchEnabled(false);
}

bool Widget::init() {
  listener_ = TouchListener::create();
  listener_->setSwallowTouches(swallow_);
  // The listener lives in this node, so the node outlives every call.
  listener_->setHitTest([this](const Node&, const Vec2& p) { return acceptsTouchAt(p); });
  listener_->onTouchBegan = [this](const Touch& t) { return onTouchBegan(t); };
  listener_->onTouchMoved = [this](const Touch& t) { onTouchMoved(t); };
  listener_->onTouchEnded = [this](const Touch& t) { onTouchEnded(t); };
  listener_->onTouchCancelled = [this](const Touch& t) { onTouchCancelled(t); };
  addTouchListener(listener_);
  return true;
}

void Widget::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) cancelPress();
  onLookChanged();
}

void Widget::setBright(bool on) {
  if (bright_ == on) return;
  bright_ = on;
  onLookChanged();
}

void Widget::setSwallowTouches(bool on) {
  swallow_ = on;
  // Before init there is no listener yet; init then applies the stored flag.
  if (listener_) listener_->setSwallowTouches(on);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const { return enabled_ && hitTest(worldPoint); }

void Widget::setHighlighted(bool on) {
  if (highlighted_ == on) return;
  highlighted_ = on;
  onLookChanged();
}

void Widget::emit(TouchEventType type) {
  if (!touchCallback_) return;
  auto cb = touchCallback_;  // the callback may replace itself
  cb(this, type);
}

void Widget::click() {
  if (!clickCallback_) return;
  auto cb = clickCallback_;
  cb(this);
}

void Widget::propagate(TouchEventType type, const Touch& touch) {
  if (!propagate_) return;
  for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
    auto* w = dynamic_cast<Widget*>(p);
    if (w != nullptr && w->isScrollContainer()) {
      // The container may be dropped by what it does with the touch, so it is held until the call
      // returns.
      NodePtr keep = w->shared_from_this();
      w->interceptTouchEvent(type, this, touch);
      return;
    }
  }
}

bool Widget::onTouchBegan(const Touch& touch) {
  pressing_ = true;
  setHighlighted(true);
  NodePtr keep = shared_from_this();
  emit(TouchEventType::Began);
  propagate(TouchEventType::Began, touch);
  return true;
}

void Widget::onTouchMoved(const Touch& touch) {
  NodePtr keep = shared_from_this();
  if (pressing_) {
    setHighlighted(hitTest(touch.getLocation()));
    emit(TouchEventType::Moved);
  }
  propagate(TouchEventType::Moved, touch);
}

void Widget::onTouchEnded(const Touch& touch) {
  NodePtr keep = shared_from_this();
  const bool wasPressing = pressing_;
  // A release counts as on the widget by where the finger lifts, so a touch
  // that leaves without any move report in between is judged right too.
  const bool inside = wasPressing && hitTest(touch.getLocation());
  // Cleared before propagate, so a container that calls cancelPress while handling Ended finds no
  // press, and no Canceled goes out ahead of the widget's own Ended.
  pressing_ = false;
  setHighlighted(false);
  propagate(TouchEventType::Ended, touch);
  if (!wasPressing) return;
  if (inside) {
    onReleasedInside();
    emit(TouchEventType::Ended);
    click();
  } else {
    emit(TouchEventType::Canceled);
  }
}

void Widget::onTouchCancelled(const Touch& touch) {
  NodePtr keep = shared_from_this();
  // The container hears of the cancel first. If it ends the press itself, the cancelPress below
  // finds nothing to do, so Canceled is emitted once.
  propagate(TouchEventType::Canceled, touch);
  cancelPress();
}

void Widget::cancelPress() {
  if (!pressing_) return;
  pressing_ = false;
  setHighlighted(false);
  emit(TouchEventType::Canceled);
}

}  // namespace engine::widgets
