#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Renderer.h"

namespace engine::widgets {

namespace {

// The scroll bar's thumb, drawn over the content from the view's state at
// each frame (so a drag, a jump or a bounce never leaves it behind).
class ScrollBarNode : public Node {
 public:
  void draw(RenderQueue& queue, const DrawContext& ctx) override {
    auto* view = dynamic_cast<const ScrollView*>(getParent());
    if (!view || !view->isScrollBarEnabled()) return;
    const Color4F thumb(0.16f, 0.11f, 0.06f, 0.55f);
    for (const Rect& r : {view->verticalThumb(), view->horizontalThumb()})
      if (r.size.width > 0 && r.size.height > 0) queue.addSolidRect(r, thumb, ctx);
  }
};

struct Thumb {
  float start = 0;   // from the track's start (the top, or the left)
  float length = 0;  // 0: no thumb
};

// The thumb along a track as long as a view of `view` over content of
// `inner`, scrolled `scrolled` from its start (kept on the track while the
// content bounces past an edge); none while the content fits.
Thumb thumbAlong(float view, float inner, float scrolled) {
  if (inner <= view + 0.5f || view <= 0) return {};
  const float length = std::max(ScrollView::kScrollBarMinLength, view * view / inner);
  const float part = std::clamp(scrolled / (inner - view), 0.0f, 1.0f);
  return {part * (view - length), length};
}

}  // namespace

ScrollViewPtr ScrollView::create() { return make<ScrollView>(); }

ScrollView::ScrollView() {
  setTouchEnabled(true);
  clipping_ = true;
}

bool ScrollView::init() {
  if (!Panel::init()) return false;
  inner_ = Node::create();
  inner_->setAnchorPoint(Vec2(0, 0));
  addChild(inner_);
  addChild(make<ScrollBarNode>(), 1 << 29);
  if (const auto& listener = getTouchListener()) {
    listener->onMouseWheel = [this](const Vec2&, float lines) { return scrollByWheel(lines); };
  }
  return true;
}

bool ScrollView::scrollByWheel(float lines) {
  if (!isEnabled() || !std::isfinite(lines)) return false;
  const Vec2 lo = minOffset();
  const bool vertical = scrollsVertically() && lo.y < 0;
  const bool horizontal = !vertical && scrollsHorizontally() && lo.x < 0;
  if (!vertical && !horizontal) return false;
  if (tracking_ && scrolling_) return true;  // the finger holds the content
  Vec2 p = inner_->getPosition();
  const float by = lines * wheelStep();
  // Up shows what lies above: the content moves down (the top shows at the
  // lowest offset); on a horizontal view it shows what lies to the left.
  if (vertical)
    p.y -= by;
  else
    p.x += by;
  setInnerContainerPosition(clampOffset(p));
  return true;
}

Rect ScrollView::verticalThumb() const {
  if (!scrollsVertically()) return {};
  const Size view = getContentSize();
  const float inner = inner_->getContentSize().height;
  const Thumb t = thumbAlong(view.height, inner, inner_->getPositionY() - (view.height - inner));
  if (t.length <= 0) return {};
  return Rect(view.width - kScrollBarWidth - 1, view.height - t.start - t.length, kScrollBarWidth, t.length);
}

Rect ScrollView::horizontalThumb() const {
  if (!scrollsHorizontally()) return {};
  const Thumb t = thumbAlong(getContentSize().width, inner_->getContentSize().width, -inner_->getPositionX());
  if (t.length <= 0) return {};
  return Rect(t.start, 1, t.length, kScrollBarWidth);
}

void ScrollView::setContentSize(const Size& s) {
  const float oldViewH = getContentSize().height;
  Panel::setContentSize(s);
  if (inner_) resizeInner(requestedInner_, oldViewH);
}

void ScrollView::setInnerContainerSize(const Size& s) {
  requestedInner_ = s;
  resizeInner(s, getContentSize().height);
}

void ScrollView::resizeInner(const Size& requested, float oldViewHeight) {
  const Size view = getContentSize();
  const Size old = inner_->getContentSize();
  const Size next(std::max(requested.width, view.width), std::max(requested.height, view.height));
  // Distance scrolled from the top and from the left, kept within the new range.
  const float fromTop = std::clamp(inner_->getPositionY() - (oldViewHeight - old.height), 0.0f,
                                   std::max(0.0f, next.height - view.height));
  const float fromLeft = std::clamp(-inner_->getPositionX(), 0.0f, std::max(0.0f, next.width - view.width));
  inner_->setContentSize(next);
  inner_->setPosition(-fromLeft, (view.height - next.height) + fromTop);
}

void ScrollView::setInnerContainerPosition(const Vec2& p) {
  inner_->stopAllActionsByTag(kBounceActionTag);
  inner_->setPosition(p);
}

Vec2 ScrollView::minOffset() const {
  const Size& view = getContentSize();
  const Size& in = inner_->getContentSize();
  return Vec2(std::min(0.0f, view.width - in.width), std::min(0.0f, view.height - in.height));
}

Vec2 ScrollView::clampOffset(const Vec2& p) const {
  const Vec2 lo = minOffset();
  return Vec2(std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f));
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), minOffset().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minOffset().x, inner_->getPositionY())); }

Vec2 ScrollView::localPoint(const Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

void ScrollView::beginDrag(const Touch& touch, Widget* child) {
  if (tracking_) return;
  tracking_ = true;
  touchId_ = touch.getId();
  scrolling_ = false;
  startPoint_ = localPoint(touch);
  inner_->stopAllActionsByTag(kBounceActionTag);
  startOffset_ = inner_->getPosition();
  child_.reset();
  if (child) child_ = child->shared_from_this();
}

void ScrollView::moveDrag(const Touch& touch) {
  if (!tracking_ || touch.getId() != touchId_) return;
  Vec2 d = localPoint(touch) - startPoint_;
  if (direction_ == Direction::Vertical) d.x = 0;
  if (direction_ == Direction::Horizontal) d.y = 0;
  if (!scrolling_) {
    if (d.length() <= kScrollThreshold) return;
    scrolling_ = true;
    if (auto child = std::dynamic_pointer_cast<Widget>(child_.lock())) child->cancelPress();
  }
  Vec2 target = startOffset_ + d;
  if (!bounce_) {
    target = clampOffset(target);
  } else {
    // Past an edge the content follows at half the finger's pace.
    const Vec2 limit = clampOffset(target);
    target = limit + (target - limit) * 0.5f;
  }
  inner_->setPosition(target);
}

void ScrollView::endDrag() {
  if (!tracking_) return;
  tracking_ = false;
  scrolling_ = false;
  child_.reset();
  const Vec2 p = inner_->getPosition();
  const Vec2 inside = clampOffset(p);
  if (bounce_ && !p.fuzzyEquals(inside, 1e-3f)) {
    auto back = MoveTo::create(kBounceTime, inside);
    back->setTag(kBounceActionTag);
    inner_->runAction(back);
  }
}

bool ScrollView::onTouchBegan(const Touch& touch) {
  if (tracking_) return false;  // already heard through a widget inside
  beginDrag(touch, nullptr);
  return true;
}

void ScrollView::onTouchMoved(const Touch& touch) { moveDrag(touch); }

void ScrollView::onTouchEnded(const Touch& touch) {
  if (touch.getId() == touchId_) endDrag();
}

void ScrollView::onTouchCancelled(const Touch& touch) {
  if (touch.getId() == touchId_) endDrag();
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, const Touch& touch) {
  if (!isEnabled() || !isTouchEnabled() || !isVisibleInTree()) return;
  switch (type) {
    case TouchEventType::Began:
      beginDrag(touch, sender);
      break;
    case TouchEventType::Moved:
      moveDrag(touch);
      break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
      if (touch.getId() == touchId_) endDrag();
      break;
  }
}

}  // namespace engine::widgets
