/*
 * Records shapes in node space and replays them into the render queue on each draw, in the order
 * they were added. Outlines, polylines and polygon borders all come down to drawLine(), while
 * filled polygons become one triangle list. The colour layer stores no shape and fills its content
 * size, and the clipping node just reports a rectangle for its children.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {
namespace {
// Sorts the corners so the size is not negative: (10, 5) and (2, 9) give a rectangle at (2, 5), 8
// wide and 4 high.
Rect rectFromCorners(const Vec2& a, const Vec2& b) {
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
}  // namespace

DrawNodePtr DrawNode::create() { return make<DrawNode>(); }

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  // The braces fill Shape in declaration order (kind, rect, from, to, width, color, points), so a
  // change to its fields must be matched in each such initialiser.
  Shape s{Shape::SolidRect, rectFromCorners(origin, destination), {}, {}, 0, color, {}};
  shapes_.push_back(std::move(s));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color, float width) {
  const Rect r = rectFromCorners(origin, destination);
  const Vec2 bl(r.getMinX(), r.getMinY()), br(r.getMaxX(), r.getMinY());
  const Vec2 tr(r.getMaxX(), r.getMaxY()), tl(r.getMinX(), r.getMaxY());
  // Horizontal edges run past the corners so the corners are filled.
  const Vec2 ext(width / 2, 0);
  drawLine(bl - ext, br + ext, color, width);
  drawLine(tl - ext, tr + ext, color, width);
  // The sides stop at the corner points: with a width of 4, the horizontal edges already reach 2
  // units past them.
  drawLine(bl, tl, color, width);
  drawLine(br, tr, color, width);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width) {
  Shape s{Shape::Line, {}, from, to, width, color, {}};
  shapes_.push_back(std::move(s));
}

void DrawNode::drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color, float width) {
  if (points.size() < 2) return;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) drawLine(points[i], points[i + 1], color, width);
  // With two points, a closing line would only retrace the single segment.
  if (closed && points.size() > 2) drawLine(points.back(), points.front(), color, width);
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth,
                             const Color4F& borderColor) {
  if (points.size() >= 3) {
    Shape s{Shape::Triangles, {}, {}, {}, 0, fill, {}};
    // Fans out from the first point, which fills correctly only if the polygon is convex. Four
    // points give the triangles 0-1-2 and 0-2-3, so six entries in `points`.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
      s.points.push_back(points[0]);
      s.points.push_back(points[i]);
      s.points.push_back(points[i + 1]);
    }
    shapes_.push_back(std::move(s));
  }
  // Added after the fill, so it is queued later. Two points have no fill but still get a border
  // line.
  if (borderWidth > 0) drawPoly(points, true, borderColor, borderWidth);
}

// An outline from drawRect() yields four segments in the order bottom, top, left, right, the first
// two lengthened by half the line width at each end. Filled shapes are skipped.
std::vector<std::pair<Vec2, Vec2>> DrawNode::lineSegments() const {
  std::vector<std::pair<Vec2, Vec2>> out;
  for (const auto& s : shapes_)
    if (s.kind == Shape::Line) out.emplace_back(s.from, s.to);
  return out;
}

// The shapes stay stored after drawing, so they are queued again on each draw until clear() is
// called.
void DrawNode::draw(RenderQueue& queue, const DrawContext& ctx) {
  for (const auto& s : shapes_) {
    switch (s.kind) {
      case Shape::SolidRect:
        queue.addSolidRect(s.rect, s.color, ctx);
        break;
      case Shape::Line:
        queue.addLine(s.from, s.to, s.width, s.color, ctx);
        break;
      case Shape::Triangles:
        queue.addTriangles(s.points, s.color, ctx);
        break;
    }
  }
}

// --- colour layer -------------------------------------------------------------------

LayerColor::LayerColor() {
  // The colour and its alpha are the layer's fill, not a tint of its children.
  setCascadeOpacityEnabled(false);
  setCascadeColorEnabled(false);
}

LayerColorPtr LayerColor::create(const Color4B& color) {
  // Read once at creation: a later change of the design size does not resize the layer.
  const Size s = Director::instance().getVisibleSize();
  return create(color, s.width, s.height);
}

LayerColorPtr LayerColor::create(const Color4B& color, float width, float height) {
  auto l = make<LayerColor>();
  l->setColor4B(color);
  l->setContentSize(Size(width, height));
  return l;
}

// Splits the colour over the node's own colour and opacity, from which getColor4B() puts it
// together again.
void LayerColor::setColor4B(const Color4B& c) {
  setColor(c.rgb());
  setOpacity(c.a);
}

void LayerColor::draw(RenderQueue& queue, const DrawContext& ctx) {
  const Size& s = getContentSize();
  // The displayed colour and opacity are already in ctx.
  queue.addSolidRect(Rect(0, 0, s.width, s.height), Color4F(1, 1, 1, 1), ctx);
}

// --- clipping -----------------------------------------------------------------------

ClippingRectangleNodePtr ClippingRectangleNode::create(const Rect& region) {
  auto n = make<ClippingRectangleNode>();
  n->region_ = region;
  return n;
}

// No value means that this node sets no clip. The region is kept while clipping is off, so
// enabling it again restores the same rectangle.
std::optional<Rect> ClippingRectangleNode::childClipRect() const {
  if (!enabled_) return std::nullopt;
  return region_;
}

}  // namespace engine
