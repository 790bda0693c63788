/*
 * Passes the start of each touch to onTouch and keeps the layer's size. The size starts as the
 * visible screen and is fitted again on each onEnter, until the setContentSize override clears
 * autoSize_. listener_ is made in init, so the swallowing calls need init first.
 */
#include "ui/TouchLayer.h"

#include "engine/Director.h"
#include "ui/TouchNode.h"

namespace ui {

std::shared_ptr<TouchLayer> TouchLayer::create() { return engine::make<TouchLayer>(); }

// The qualified call goes past the override, which would clear autoSize_.
TouchLayer::TouchLayer() { Node::setContentSize(engine::Director::instance().getVisibleSize()); }

bool TouchLayer::init() {
  listener_ = engine::TouchListener::create();
  listener_->setSwallowTouches(true);
  listener_->onTouchBegan = [this](const engine::Touch& t) {
    onTouch(makeTouchEvent(TouchEvent::Phase::Began, t));
    return false;
  };
  addTouchListener(listener_);
  return true;
}

void TouchLayer::onTouch(const TouchEvent& event) {
  if (touchHook_) touchHook_(event);
}

void TouchLayer::setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }
bool TouchLayer::isSwallowTouches() const { return listener_->isSwallowTouches(); }

void TouchLayer::setContentSize(const engine::Size& s) {
  autoSize_ = false;
  Node::setContentSize(s);
}

void TouchLayer::fitToParent() {
  if (!autoSize_) return;
  engine::Size size = engine::Director::instance().getVisibleSize();
  if (engine::Node* parent = getParent()) {
    const engine::Size& ps = parent->getContentSize();
    // A parent of 960 by 0 counts as having no size.
    if (ps.width > 0 && ps.height > 0) size = ps;
  }
  Node::setContentSize(size);
}

void TouchLayer::onEnter() { fitToParent(); }

}  // namespace ui
