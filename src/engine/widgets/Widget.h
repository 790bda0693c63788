#pragma once
// The base of the screen widgets: a node with a touch listener of its own and
// three separate switches,
//   - touch enabled (Node::setTouchEnabled): whether it hears touches at all;
//   - enabled: whether it answers them (a disabled widget lets touches through
//     to what lies behind and keeps its look);
//   - bright: the look only (false shows the disabled look; the widget still
//     answers touches).
// A touch that begins on a widget that is touch-enabled, enabled and visible
// presses it: Began, then Moved while the finger moves (the press shows only
// while the finger is over the widget), then Ended with the click callback
// when it is lifted over the widget, or Canceled when it is lifted elsewhere,
// cancelled, or taken over by an enclosing scroll view that starts to scroll.
// A widget swallows the touches it takes by default.
//
// Widgets are anchored at their bottom-left corner and most hear no touches
// until switched on; buttons, check boxes, text fields and scroll views hear
// them from the start.
#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine::widgets {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget;
using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Widget* sender)>;

  static WidgetPtr create();

  Widget();
  bool init() override;

  void addTouchEventListener(TouchCallback cb) { touchCallback_ = std::move(cb); }
  void addClickEventListener(ClickCallback cb) { clickCallback_ = std::move(cb); }

  // A disabled widget drops the press it has.
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setBright(bool on);
  bool isBright() const { return bright_; }
  // Pressed, with the finger over the widget.
  bool isHighlighted() const { return highlighted_; }

  void setSwallowTouches(bool on);
  bool isSwallowTouches() const { return swallow_; }
  // Whether the widget's touches also go to the nearest enclosing scroll view
  // (so that a drag that starts on a row's button scrolls the list). On by
  // default.
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }

  // The point (world coordinates) lies in the widget's content rectangle.
  bool hitTest(const Vec2& worldPoint) const;

  // Ends the press in progress with Canceled and no click; the rest of the
  // touch still reaches the enclosing scroll view.
  void cancelPress();

  // The touch listener the widget hears through.
  const TouchListenerPtr& getTouchListener() const { return listener_; }

  // Scroll views take the touches of the widgets inside them through this.
  virtual bool isScrollContainer() const { return false; }
  virtual void interceptTouchEvent(TouchEventType /*type*/, Widget* /*sender*/, const Touch& /*touch*/) {}

 protected:
  // Whether the listener takes a touch beginning at this point.
  virtual bool acceptsTouchAt(const Vec2& worldPoint) const;
  virtual bool onTouchBegan(const Touch& touch);
  virtual void onTouchMoved(const Touch& touch);
  virtual void onTouchEnded(const Touch& touch);
  virtual void onTouchCancelled(const Touch& touch);
  // After a press ends over the widget, before the click callback.
  virtual void onReleasedInside() {}
  // The pressed, enabled or bright state changed: redraw the look.
  virtual void onLookChanged() {}

  void setHighlighted(bool on);
  void emit(TouchEventType type);
  void click();
  void propagate(TouchEventType type, const Touch& touch);

 private:
  TouchListenerPtr listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool swallow_ = true;
  bool propagate_ = true;
  bool pressing_ = false;  // a press in progress (not cancelled)
};

}  // namespace engine::widgets
