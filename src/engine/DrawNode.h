#pragma once
// Vector drawing in node space: filled and outlined rectangles, lines,
// polylines and filled convex polygons, with widths and colours with alpha.
#include <memory>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace engine {

class DrawNode;
using DrawNodePtr = std::shared_ptr<DrawNode>;

class DrawNode : public Node {
 public:
  static DrawNodePtr create();

  // Corners `origin` and `destination` (any two opposite corners).
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  // The outline centred on the rectangle's edges, `width` units wide.
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color, float width = 1);
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color, float width = 1);
  // Segments through the points; `closed` joins the last to the first.
  void drawPoly(const std::vector<Vec2>& points, bool closed, const Color4F& color, float width = 1);
  // A filled convex polygon with an optional border (width 0 for none).
  void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& fill, float borderWidth = 0,
                     const Color4F& borderColor = Color4F(0, 0, 0, 0));
  void clear() { shapes_.clear(); }
  bool empty() const { return shapes_.empty(); }
  // The end points of every line drawn so far (rectangle outlines and
  // polylines included), in node space.
  std::vector<std::pair<Vec2, Vec2>> lineSegments() const;

  void draw(RenderQueue& queue, const DrawContext& ctx) override;

 private:
  struct Shape {
    enum Kind { SolidRect, Line, Triangles } kind;
    Rect rect;
    Vec2 from, to;
    float width;
    Color4F color;
    std::vector<Vec2> points;
  };
  std::vector<Shape> shapes_;
};

// A rectangle of one colour, the size of the screen unless given a size.
// The colour's alpha is the layer's opacity; neither the colour nor the
// opacity cascades to the children by default (a dimming layer leaves the
// panel on it as it is).
class LayerColor;
using LayerColorPtr = std::shared_ptr<LayerColor>;

class LayerColor : public Node {
 public:
  static LayerColorPtr create(const Color4B& color);
  static LayerColorPtr create(const Color4B& color, float width, float height);

  LayerColor();
  void setColor4B(const Color4B& c);
  Color4B getColor4B() const { return Color4B(getColor(), getOpacity()); }

  void draw(RenderQueue& queue, const DrawContext& ctx) override;
};

// Children are drawn only inside `region` (node space), and get touches only
// there.
class ClippingRectangleNode;
using ClippingRectangleNodePtr = std::shared_ptr<ClippingRectangleNode>;

class ClippingRectangleNode : public Node {
 public:
  static ClippingRectangleNodePtr create(const Rect& region);
  void setClippingRegion(const Rect& region) { region_ = region; }
  const Rect& getClippingRegion() const { return region_; }
  void setClippingEnabled(bool on) { enabled_ = on; }
  bool isClippingEnabled() const { return enabled_; }

  std::optional<Rect> childClipRect() const override;

 private:
  Rect region_;
  bool enabled_ = true;
};

}  // namespace engine
