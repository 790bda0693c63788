#pragma once
// A scrolling view: a clipped window onto an inner container, dragged by the
// finger along its directions (vertical, horizontal or both).
//
// The inner container is anchored at its bottom-left corner, and its position
// is the scroll offset: x from (view width - inner width) to 0 and y from
// (view height - inner height) to 0; y at its lowest shows the top of the
// content. It is never smaller than the view. Content goes into the inner
// container (getInnerContainer()->addChild); children added to the view itself
// stay put.
//
// A drag scrolls once the finger has gone kScrollThreshold points from where
// it began; from then on the content follows the finger exactly and a press
// on a widget inside the view is cancelled. The touches of widgets inside the
// view reach it too (see Widget::setPropagateTouchEvents), and so do touches
// that nodes in front let through. Without bounce a drag stops at the edges;
// with it the content follows past an edge at half the finger's pace and
// slides back in kBounceTime after the release.
//
// Setting the offset from code is not limited to the edges; the jumps are.
//
// The mouse wheel over the view (or over anything inside it) scrolls it by
// wheelStep() a notch along its axis, within the edges. While the content is
// longer (or wider) than the view, a thin scroll bar along the right (or
// bottom) edge shows which part of it is in view.
#include <memory>

#include "engine/widgets/Panel.h"

namespace engine::widgets {

class ScrollView;
using ScrollViewPtr = std::shared_ptr<ScrollView>;

class ScrollView : public Panel {
 public:
  enum class Direction { Vertical, Horizontal, Both };

  static constexpr float kScrollThreshold = 8;
  static constexpr float kBounceTime = 0.2f;
  static constexpr int kBounceActionTag = 0x5C00;
  // What a wheel notch scrolls when the view has no step of its own.
  static constexpr float kWheelStep = 40;
  static constexpr float kScrollBarWidth = 4;
  static constexpr float kScrollBarMinLength = 16;

  static ScrollViewPtr create();

  ScrollView();
  bool init() override;

  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }

  const NodePtr& getInnerContainer() const { return inner_; }
  // Grown to the view's size where smaller. The content keeps its distance
  // from the top-left corner.
  void setInnerContainerSize(const Size& s);
  const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
  void setInnerContainerPosition(const Vec2& p);
  const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();

  // The lowest and highest offsets on each axis.
  Vec2 minOffset() const;
  Vec2 maxOffset() const { return Vec2(0, 0); }

  // Whether a drag is scrolling the content now.
  bool isScrolling() const { return scrolling_; }

  // The distance one wheel notch scrolls.
  virtual float wheelStep() const { return kWheelStep; }
  // Scrolls `lines` wheel notches (positive: towards the top, or the left of
  // a horizontal view). False when the content has no room to scroll that
  // way at all (it fits the view), so the wheel may go to what lies behind.
  bool scrollByWheel(float lines);

  // The scroll bar (on by default); its thumb in the view's own space, zero
  // sized while the content fits the view on that axis.
  void setScrollBarEnabled(bool on) { scrollBar_ = on; }
  bool isScrollBarEnabled() const { return scrollBar_; }
  Rect verticalThumb() const;
  Rect horizontalThumb() const;

  void setContentSize(const Size& s) override;

  bool isScrollContainer() const override { return true; }
  void interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) override;

 protected:
  bool onTouchBegan(const Touch& touch) override;
  void onTouchMoved(const Touch& touch) override;
  void onTouchEnded(const Touch& touch) override;
  void onTouchCancelled(const Touch& touch) override;

  // Sizes the inner container for the view (the view was oldViewHeight
  // high), keeping the content's distance from the top-left corner.
  void resizeInner(const Size& requested, float oldViewHeight);

 private:
  void beginDrag(const Touch& touch, Widget* child);
  void moveDrag(const Touch& touch);
  void endDrag();
  Vec2 clampOffset(const Vec2& p) const;
  Vec2 localPoint(const Touch& touch) const;
  bool scrollsVertically() const { return direction_ != Direction::Horizontal; }
  bool scrollsHorizontally() const { return direction_ != Direction::Vertical; }

  NodePtr inner_;
  Size requestedInner_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = true;
  bool scrollBar_ = true;

  bool tracking_ = false;
  int touchId_ = 0;
  bool scrolling_ = false;
  Vec2 startPoint_;
  Vec2 startOffset_;
  std::weak_ptr<Node> child_;
};

}  // namespace engine::widgets
