/*
 * Plain value arithmetic with no shared state and no required order of calls. Vec2 and Size are
 * the pieces Rect is built from, and AffineTransform carries points, directions and whole
 * rectangles from one coordinate space to another. Colours exist as bytes and as floats, with
 * conversions both ways through Color4B and Color4F. The == operators compare exactly; fuzzyEquals
 * is there for positions and sizes that have been through rounding arithmetic.
 */
#pragma once
// Value types of the scene graph: points, sizes, rectangles (origin at the
// bottom-left, y up), colours and the 2D affine transform.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(const Vec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Exact comparison: a point sent through a transform and back may differ in its last digits and
  // compare unequal. Use fuzzyEquals for computed positions.
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const { return std::sqrt(x * x + y * y); }
  // The length of the difference, so from (0, 0) to (3, 4) it is sqrt(9 + 16) = 5.
  float distance(const Vec2& o) const { return (*this - o).length(); }
  // Equal within `eps` on both axes.
  bool fuzzyEquals(const Vec2& o, float eps = 1e-4f) const {
    // The tolerance is absolute and does not grow with the coordinates. Above 1024 neighbouring
    // floats lie more than 1e-4 apart, so there the default accepts only equal values; pass a
    // larger eps for big coordinates.
    return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
  }

  static constexpr Vec2 zero() { return {0, 0}; }
  // Anchors are fractions of a size, not points on the screen. As y goes up, the top is y = 1 and
  // the bottom y = 0.
  static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
  static constexpr Vec2 anchorBottomLeft() { return {0, 0}; }
  static constexpr Vec2 anchorTopLeft() { return {0, 1}; }
  static constexpr Vec2 anchorBottomRight() { return {1, 0}; }
  static constexpr Vec2 anchorTopRight() { return {1, 1}; }
  static constexpr Vec2 anchorMiddleLeft() { return {0, 0.5f}; }
  static constexpr Vec2 anchorMiddleRight() { return {1, 0.5f}; }
  static constexpr Vec2 anchorMiddleTop() { return {0.5f, 1}; }
  static constexpr Vec2 anchorMiddleBottom() { return {0.5f, 0}; }
};

// Lets the factor stand on the left as well; it forwards to the member operator, so both orders
// give the same result.
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Size {
  float width = 0;
  float height = 0;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}

  constexpr Size operator*(float s) const { return {width * s, height * s}; }
  constexpr Size operator/(float s) const { return {width / s, height / s}; }
  constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
  // Not clamped: taking a larger size from a smaller one gives negative sides.
  constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  bool fuzzyEquals(const Size& o, float eps = 1e-4f) const {
    return std::fabs(width - o.width) <= eps && std::fabs(height - o.height) <= eps;
  }

  static constexpr Size zero() { return {0, 0}; }
};

// An axis-aligned rectangle. In node and world space the origin is the
// bottom-left corner (y up); texture rectangles use the image's own top-left
// origin, as their comments say where they are used.
struct Rect {
  Vec2 origin;
  // Expected not to be negative. With x = 20 and width = -10 the right edge is 10, left of the
  // left edge, and containsPoint is false for every point.
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }

  // Edges included: a point on the border is inside.
  constexpr bool containsPoint(const Vec2& p) const {
    // Rect(0, 0, 10, 10) holds (10, 10), and a zero-size rectangle holds its own origin. Two
    // neighbours that share an edge both hold the points on it, so a search among them must settle
    // which one wins.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Rectangles that only touch at an edge do not intersect.
  constexpr bool intersects(const Rect& r) const {
    // Rules out the four ways of lying apart: left, right, below and above. A zero-size rectangle
    // strictly inside another passes this test, although intersection then returns a zero size.
    return !(getMaxX() <= r.getMinX() || r.getMaxX() <= getMinX() || getMaxY() <= r.getMinY() ||
             r.getMaxY() <= getMinY());
  }
  // The overlap of two rectangles (zero size when they do not overlap).
  Rect intersection(const Rect& r) const {
    float x0 = std::max(getMinX(), r.getMinX());
    float y0 = std::max(getMinY(), r.getMinY());
    float x1 = std::min(getMaxX(), r.getMaxX());
    float y1 = std::min(getMaxY(), r.getMaxY());
    // Keeps the size from going negative: for x ranges 0..10 and 20..25, x0 is 20 and x1 is 10, a
    // width of -10. The origin is still (x0, y0), so test the size for emptiness rather than
    // comparing with Rect::zero().
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The smallest rectangle holding both.
  Rect unionWith(const Rect& r) const {
    // An empty rectangle is not skipped: Rect::zero() joined with Rect(20, 20, 5, 5) gives Rect(0,
    // 0, 25, 25). Start a running union from the first real rectangle, not from zero().
    float x0 = std::min(getMinX(), r.getMinX());
    float y0 = std::min(getMinY(), r.getMinY());
    float x1 = std::max(getMaxX(), r.getMaxX());
    float y1 = std::max(getMaxY(), r.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
  constexpr bool operator==(const Rect& r) const { return equals(r); }
  constexpr bool operator!=(const Rect& r) const { return !equals(r); }

  static constexpr Rect zero() { return {0, 0, 0, 0}; }
};

struct Color3B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;

  constexpr Color3B() = default;
  constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
  constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

  static constexpr Color3B white() { return {255, 255, 255}; }
  static constexpr Color3B black() { return {0, 0, 0}; }
  static constexpr Color3B red() { return {255, 0, 0}; }
  static constexpr Color3B green() { return {0, 255, 0}; }
  static constexpr Color3B blue() { return {0, 0, 255}; }
  static constexpr Color3B yellow() { return {255, 255, 0}; }
  static constexpr Color3B gray() { return {166, 166, 166}; }
};

// Declared ahead because a Color4B constructor takes one; that constructor's body has to wait
// until Color4F is complete.
struct Color4F;

struct Color4B {
  std::uint8_t r = 255;
  std::uint8_t g = 255;
  std::uint8_t b = 255;
  std::uint8_t a = 255;

  constexpr Color4B() = default;
  constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
      : r(r_), g(g_), b(b_), a(a_) {}
  // Implicit, so a Color3B can be passed where a Color4B is wanted and becomes opaque.
  constexpr Color4B(const Color3B& c, std::uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
  // Explicit, unlike the conversions to Color4F, because it loses information: components are
  // clamped and rounded to bytes.
  inline explicit Color4B(const Color4F& c);
  constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
  constexpr Color3B rgb() const { return {r, g, b}; }

  static constexpr Color4B white() { return {255, 255, 255, 255}; }
  static constexpr Color4B black() { return {0, 0, 0, 255}; }
  static constexpr Color4B transparent() { return {0, 0, 0, 0}; }
};

// Components in 0..1.
struct Color4F {
  // The range is not enforced here: a component of 1.5 is stored as it is and only clamped on
  // conversion to bytes.
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr Color4F() = default;
  constexpr Color4F(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color4F(const Color4B& c) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
  // The alpha is already a 0..1 value here, while the matching Color4B constructor takes it as a
  // byte.
  constexpr Color4F(const Color3B& c, float a_ = 1) : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
  constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }
};

namespace detail {
inline std::uint8_t unitToByte(float v) {
  // Clamping comes before the cast because a byte would wrap: 1.2 * 255 is 306, which would end up
  // as 50.
  v = std::clamp(v, 0.0f, 1.0f);
  // Rounds to the nearest byte, so 0.5 (127.5) becomes 128, and a byte turned into a float by
  // Color4F comes back unchanged.
  return static_cast<std::uint8_t>(std::lround(v * 255.0f));
}
}  // namespace detail

inline Color4B::Color4B(const Color4F& c)
    : r(detail::unitToByte(c.r)), g(detail::unitToByte(c.g)), b(detail::unitToByte(c.b)), a(detail::unitToByte(c.a)) {}

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  // (a, b) is where the unit x vector lands and (c, d) where the unit y vector lands; the defaults
  // are the identity. A quarter turn counter-clockwise is a = 0, b = 1, c = -1, d = 0.
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;

  constexpr AffineTransform() = default;
  constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
      : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

  static constexpr AffineTransform identity() { return {}; }
  static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }

  constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies only the linear part (for directions and sizes).
  constexpr Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  // (this * o)(p) == this(o(p)): `o` is applied first.
  constexpr AffineTransform operator*(const AffineTransform& o) const {
    // The order matters: translation(10, 0) * scaling(2, 2) takes (3, 0) to (16, 0), while the
    // product the other way round takes it to (26, 0).
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  AffineTransform inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0 on one axis, has no inverse. The
    // identity stands in for it, and the caller cannot tell this from a real result.
    if (det == 0) return identity();
    float inv = 1.0f / det;
    // The translation is undone through the inverted linear part. For a scale of 2 with tx = 10,
    // det is 4, a becomes 0.5 and tx becomes -20 * 0.25 = -5, so 16 goes back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
  }
  // The bounding box of `r` after the transform.
  Rect applyRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme one. A
    // quarter turn counter-clockwise takes Rect(0, 0, 10, 20) to Rect(-20, 0, 20, 10). At other
    // angles the box is larger than the turned shape, so applying the inverse to it does not give
    // `r` back.
    Vec2 p0 = apply({r.getMinX(), r.getMinY()});
    Vec2 p1 = apply({r.getMaxX(), r.getMinY()});
    Vec2 p2 = apply({r.getMinX(), r.getMaxY()});
    Vec2 p3 = apply({r.getMaxX(), r.getMaxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x});
    float x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y});
    float y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // No rotation or skew: the transform maps rectangles to rectangles.
  constexpr bool isAxisAligned() const { return b == 0 && c == 0; }
};

inline std::ostream& operator<<(std::ostream& o, const Vec2& v) { return o << "(" << v.x << ", " << v.y << ")"; }
inline std::ostream& operator<<(std::ostream& o, const Size& s) { return o << "[" << s.width << " x " << s.height << "]"; }
inline std::ostream& operator<<(std::ostream& o, const Rect& r) { return o << "{" << r.origin << " " << r.size << "}"; }
inline std::ostream& operator<<(std::ostream& o, const Color3B& c) {
  // The casts make the stream print numbers; a std::uint8_t would be written as a character.
  return o << "rgb(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}
inline std::ostream& operator<<(std::ostream& o, const Color4B& c) {
  return o << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

}  // namespace engine
