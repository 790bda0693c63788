#pragma once
// A node that turns the touches landing on it into gestures: a tap, a double
// tap, a long press and moves.
//
//  - A press held LONG_CLICK_TIME (0.5 s) is a long press, reported with the
//    press's began event, whether or not it is still held; a press that is
//    cancelled, or that moves more than LONG_PRESS_SLOP pixels from where it
//    began, is no long press.
//  - A release that is not after a long press opens the double-tap window of
//    DOUBLE_CLICK_TIME (0.25 s): a second release inside it is a double tap
//    (reported at once, with the second release's event); otherwise the tap is
//    reported when the window closes, with its own release's event.
//  - Every moved event is reported; isTouchMoved() tells a drag (three moved
//    events or more) from a tap, and isDragged() a press that went farther
//    than DRAG_SLOP from where it began: the distance at which a list starts
//    to scroll under the finger, so a row that scrolled its list is not
//    chosen too.
//
// The two timers run on the global scheduler, so they run while the node is
// paused; leaving the scene cancels them and forgets a tap that was waiting
// for its second, so the node starts afresh when it comes back. Subclasses
// override the hooks; owners that keep a plain instance set the matching
// handler instead.
// Subclasses that override onExit call TouchNode::onExit.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"
#include "engine/widgets/ScrollView.h"
#include "ui/TouchEvent.h"

namespace ui {

class TouchNode : public engine::Node {
 public:
  // How far (in pixels) a press may wander and still become a long press.
  static constexpr float LONG_PRESS_SLOP = 10;
  // How far (in pixels) a press may wander and still choose a list row.
  static constexpr float DRAG_SLOP = engine::widgets::ScrollView::kScrollThreshold;

  using Hook = std::function<void(const TouchEvent&)>;

  static std::shared_ptr<TouchNode> create();

  TouchNode();
  ~TouchNode() override;
  bool init() override;

  // The gesture recogniser; every phase claims the touch.
  virtual void onTouch(const TouchEvent& event);

  virtual void onClick(const TouchEvent& event);
  virtual void onDoubleClick(const TouchEvent& event);
  virtual void onLongClick(const TouchEvent& event);
  virtual void onMoved(const TouchEvent& event);

  void setOnClick(Hook h) { clickHook_ = std::move(h); }
  void setOnDoubleClick(Hook h) { doubleClickHook_ = std::move(h); }
  void setOnLongClick(Hook h) { longClickHook_ = std::move(h); }
  void setOnMoved(Hook h) { movedHook_ = std::move(h); }

  // The touch was a drag, not a tap: three moved events or more since it began.
  bool isTouchMoved() const { return moveCount_ >= 3; }
  int getMoveCount() const { return moveCount_; }
  // The touch went farther than DRAG_SLOP from where it began.
  bool isDragged() const { return dragged_; }
  // A first tap waits for a possible second one.
  bool isClickPending() const { return click_; }

  // Swallowing is on by default: nodes beneath get none of this node's
  // touches. List rows turn it off so the list beneath gets the drag.
  void setSwallowTouches(bool on);
  bool isSwallowTouches() const;
  const engine::TouchListenerPtr& getTouchListener() const { return listener_; }

  // Cancels both pending timers.
  void onExit() override;

 private:
  void cancelLongClick();
  void cancelSingleTouch();

  engine::TouchListenerPtr listener_;
  int moveCount_ = 0;
  bool dragged_ = false;
  engine::ScheduleHandle longClickHandler_;
  bool click_ = false;
  engine::ScheduleHandle singleTouchHandler_;
  engine::Vec2 pressStart_;
  bool pressLive_ = false;  // the touch in progress can still end in a tap
  Hook clickHook_, doubleClickHook_, longClickHook_, movedHook_;
};

using TouchNodePtr = std::shared_ptr<TouchNode>;

// The event the touch classes build from an engine touch.
TouchEvent makeTouchEvent(TouchEvent::Phase phase, const engine::Touch& touch);

}  // namespace ui
