/*
 * Turns a node tree into SDL draw calls in two steps. First collect() empties the queue and walks
 * the tree while nodes add commands in world space, y up, with colour, global z and the index of
 * the clip in force. Then play() maps the commands to output pixels, y down, issues them in order
 * and empties the queue. Commands refer to clips and vertices by index, so they can be sorted
 * without moving either. Drawing to the current target and drawing to a texture share this path
 * and the one queue.
 */
#include "engine/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {
namespace {

// Holds ids instead of addresses, because a new renderer may be allocated where a destroyed one
// was.
std::set<std::uint64_t>& aliveRenderers() {
  // Never destroyed: textures held by other static objects ask it at exit.
  static auto* ids = new std::set<std::uint64_t>();
  return *ids;
}

// Ids start at 1 and are not reused, so 0 names no renderer. The counter has no lock.
std::uint64_t nextRendererId() {
  static std::uint64_t counter = 0;
  return ++counter;
}

// Converts to bytes first, then multiplies per channel and truncates: 200 under a context value of
// 128 gives 200 * 128 / 255 = 100. A context value of 255 changes nothing.
Color4B modulate(const Color4F& c, const Color4B& ctx) {
  Color4B base(c);
  return Color4B(static_cast<std::uint8_t>(base.r * ctx.r / 255), static_cast<std::uint8_t>(base.g * ctx.g / 255),
                 static_cast<std::uint8_t>(base.b * ctx.b / 255), static_cast<std::uint8_t>(base.a * ctx.a / 255));
}

// 255 acts as one, and the result is not above the smaller operand: 128 by 128 gives 64.
std::uint8_t mulByte(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(unsigned(a) * b / 255); }

// Emits a subtree depth first: children with negative local z, the node itself, then the other
// children. The inherited opacity and colour already reflect the parent's cascade switches, so
// this function just multiplies them in.
void visit(Node& node, const AffineTransform& parentWorld, std::uint8_t inheritedOpacity,
           const Color3B& inheritedColor, RenderQueue& queue) {
  // Hiding a node skips its descendants too. Zero opacity does not end the walk, since a child of
  // a node with cascading off can still be seen.
  if (!node.isVisible()) return;
  DrawContext ctx;
  ctx.transform = parentWorld * node.nodeToParentTransform();
  const Color3B& own = node.getColor();
  const Color3B color(mulByte(own.r, inheritedColor.r), mulByte(own.g, inheritedColor.g),
                      mulByte(own.b, inheritedColor.b));
  const std::uint8_t opacity = mulByte(node.getOpacity(), inheritedOpacity);
  ctx.color = Color4B(color, opacity);
  ctx.globalZ = node.getGlobalZOrder();

  // With cascading off the children start again from 255 or white, which cuts off the higher
  // ancestors as well. With it on, 128 inside 128 reaches the children as 64.
  const std::uint8_t childOpacity = node.isCascadeOpacityEnabled() ? opacity : 255;
  const Color3B childColor = node.isCascadeColorEnabled() ? color : Color3B::white();
  const auto clip = node.childClipRect();
  // This reference and the index stay in use across node.draw(), so draw() must not add or remove
  // children of this node.
  const auto& children = node.getChildren();
  std::size_t i = 0;
  if (clip) queue.pushClip(ctx.transform.applyRect(*clip));
  // Relies on getChildren() being sorted by local z: the loop stops at the first child at 0 or
  // above, and the later loop goes on from the same index.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
    visit(*children[i], ctx.transform, childOpacity, childColor, queue);
  }
  // The clip is meant for the children, so it is lifted while the node draws itself and pushed
  // again for the rest.
  if (clip) queue.popClip();
  node.draw(queue, ctx);
  if (clip) queue.pushClip(ctx.transform.applyRect(*clip));
  for (; i < children.size(); ++i) visit(*children[i], ctx.transform, childOpacity, childColor, queue);
  if (clip) queue.popClip();
}

// SDL's software rasteriser reads outside the texture when a textured
// triangle is large on screen for the size of its texture (a 1024-pixel
// picture turned 30 degrees at its own size is enough). Textured triangles
// are therefore cut to the output (with a pixel to spare) and split until
// every edge is short enough for the texture; small pictures pass unchanged.
struct ClipVertex {
  // Colours are floats from 0 to 255, so repeated splitting does not round them at each step;
  // toSdl() rounds once at the end.
  float x, y, u, v, r, g, b, a;
};

ClipVertex lerpVertex(const ClipVertex& p, const ClipVertex& q, float t) {
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  return {mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
          mix(p.r, q.r), mix(p.g, q.g), mix(p.b, q.b), mix(p.a, q.a)};
}

// Sutherland-Hodgman against one edge: keeps the side where inside(v) >= 0.
template <typename F>
std::vector<ClipVertex> clipEdge(const std::vector<ClipVertex>& poly, F inside) {
  std::vector<ClipVertex> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const ClipVertex& p = poly[i];
    const ClipVertex& q = poly[(i + 1) % poly.size()];
    // These are signed distances to the edge. A corner exactly on the edge counts as inside.
    const float dp = inside(p), dq = inside(q);
    if (dp >= 0) out.push_back(p);
    // The signs differ here, so dp - dq cannot be zero. With dp = 3 and dq = -1 the crossing lies
    // at t = 0.75 of the way from p to q.
    if ((dp >= 0) != (dq >= 0)) out.push_back(lerpVertex(p, q, dp / (dp - dq)));
  }
  return out;
}

SDL_Vertex toSdl(const ClipVertex& c) {
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return SDL_Vertex{SDL_FPoint{c.x, c.y}, SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)},
                    SDL_FPoint{c.u, c.v}};
}

// Halves the longest edge until it fits maxEdge. With a limit of 512, a right triangle with legs
// of 600 has a long side of about 849; the first cut leaves two triangles whose longest edge is
// 600, and the next cut leaves four whose longest edge is about 424. The depth limit ends the
// recursion whatever the lengths are.
void splitAndDraw(SDL_Renderer* r, SDL_Texture* tex, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  float maxEdge, int depth) {
  const float ab = std::hypot(b.x - a.x, b.y - a.y);
  const float bc = std::hypot(c.x - b.x, c.y - b.y);
  const float ca = std::hypot(a.x - c.x, a.y - c.y);
  const float longest = std::max({ab, bc, ca});
  if (longest <= maxEdge || depth >= 24) {
    const SDL_Vertex tri[3] = {toSdl(a), toSdl(b), toSdl(c)};
    SDL_RenderGeometry(r, tex, tri, 3, nullptr, 0);
    return;
  }
  // Exact comparison works because longest is a copy of one of the three lengths. Both halves keep
  // the corner order of the original triangle.
  if (longest == ab) {
    const ClipVertex m = lerpVertex(a, b, 0.5f);
    splitAndDraw(r, tex, a, m, c, maxEdge, depth + 1);
    splitAndDraw(r, tex, m, b, c, maxEdge, depth + 1);
  } else if (longest == bc) {
    const ClipVertex m = lerpVertex(b, c, 0.5f);
    splitAndDraw(r, tex, a, b, m, maxEdge, depth + 1);
    splitAndDraw(r, tex, a, m, c, maxEdge, depth + 1);
  } else {
    const ClipVertex m = lerpVertex(c, a, 0.5f);
    splitAndDraw(r, tex, a, b, m, maxEdge, depth + 1);
    splitAndDraw(r, tex, m, b, c, maxEdge, depth + 1);
  }
}

void drawTexturedTriangle(SDL_Renderer* r, SDL_Texture* tex, int texSize, const SDL_Vertex* v, int outW,
                          int outH) {
  // The larger the texture, the shorter the allowed edge: 1024 pixels give 64, 100 pixels would
  // give 655 and are held to 512, and very large textures stop at 8.
  const float maxEdge = std::clamp(65536.0f / static_cast<float>(std::max(texSize, 1)), 8.0f, 512.0f);
  // The common case (a small picture on the screen) goes straight through.
  bool plain = true;
  for (int i = 0; i < 3 && plain; ++i) {
    const SDL_FPoint& p = v[i].position;
    const SDL_FPoint& q = v[(i + 1) % 3].position;
    plain = p.x >= -1 && p.y >= -1 && p.x <= outW + 1.0f && p.y <= outH + 1.0f &&
            std::hypot(q.x - p.x, q.y - p.y) <= maxEdge;
  }
  if (plain) {
    SDL_RenderGeometry(r, tex, v, 3, nullptr, 0);
    return;
  }
  // Positions are already output pixels here, y down, as play() has mapped them.
  std::vector<ClipVertex> poly;
  for (int i = 0; i < 3; ++i) {
    poly.push_back({v[i].position.x, v[i].position.y, v[i].tex_coord.x, v[i].tex_coord.y, float(v[i].color.r),
                    float(v[i].color.g), float(v[i].color.b), float(v[i].color.a)});
  }
  const float x0 = -1, y0 = -1, x1 = outW + 1.0f, y1 = outH + 1.0f;
  poly = clipEdge(poly, [&](const ClipVertex& p) { return p.x - x0; });
  poly = clipEdge(poly, [&](const ClipVertex& p) { return x1 - p.x; });
  poly = clipEdge(poly, [&](const ClipVertex& p) { return p.y - y0; });
  poly = clipEdge(poly, [&](const ClipVertex& p) { return y1 - p.y; });
  // Nothing with an area is left inside the output.
  if (poly.size() < 3) return;
  // A clipped triangle stays convex, so a fan from corner 0 covers it: five corners give 0-1-2,
  // 0-2-3 and 0-3-4.
  for (std::size_t i = 1; i + 1 < poly.size(); ++i) splitAndDraw(r, tex, poly[0], poly[i], poly[i + 1], maxEdge, 0);
}

}  // namespace

// Supplies the starting values that visit() would have received had the walk begun at the root,
// taking transform, opacity and colour from the parent. It appends to the queue without clearing
// it, so a node's draw() may call it to insert another subtree.
void visitTree(Node& node, RenderQueue& queue) {
  // The node's ancestors count: a subtree is drawn where it is shown.
  AffineTransform parentWorld;
  std::uint8_t opacity = 255;
  Color3B color = Color3B::white();
  if (Node* p = node.getParent()) {
    parentWorld = p->nodeToWorldTransform();
    const Color3B pc = p->getDisplayedColor();
    // The displayed opacity already includes the higher ancestors, so one look at the parent is
    // enough. If the parent does not cascade, the subtree starts from full opacity.
    if (p->isCascadeOpacityEnabled()) opacity = p->getDisplayedOpacity();
    if (p->isCascadeColorEnabled()) color = pc;
  }
  visit(node, parentWorld, opacity, color, queue);
}

// --- queue ----------------------------------------------------------------------

void RenderQueue::clear() {
  // The pixel scale is left alone, because callers set it just before collect(), which begins with
  // this call.
  commands_.clear();
  vertices_.clear();
  clips_.clear();
  clipStack_.clear();
  anyGlobalZ_ = false;
}

// Nested clips only shrink: the new rectangle is cut to the one in force before it is stored, so a
// command needs just one index to know its whole clip.
void RenderQueue::pushClip(const Rect& worldRect) {
  Rect r = worldRect;
  if (!clipStack_.empty() && clipStack_.back() >= 0) r = clips_[clipStack_.back()].intersection(r);
  clips_.push_back(r);
  clipStack_.push_back(static_cast<int>(clips_.size()) - 1);
}

void RenderQueue::popClip() {
  // Takes the index off the stack but keeps the rectangle in clips_, since commands already queued
  // still point to it. A pop on an empty stack does nothing.
  if (!clipStack_.empty()) clipStack_.pop_back();
}

// Takes src in texture pixels with y down and dst in node space with y up. An axis-aligned,
// unturned picture becomes one rectangle command; otherwise it becomes six vertices. A turned part
// takes the vertex path even under a plain transform, because a rectangle command can express
// mirroring but no quarter turn.
void RenderQueue::addTexture(const TexturePtr& texture, const Rect& src, const Rect& dst, const DrawContext& ctx,
                             bool flipX, bool flipY, bool rotated) {
  if (!texture || ctx.color.a == 0 || dst.size.width == 0 || dst.size.height == 0) return;
  Command c{};
  c.globalZ = ctx.globalZ;
  c.clip = clipStack_.empty() ? -1 : clipStack_.back();
  c.texture = texture;
  c.color = ctx.color;
  // Lets collect() skip sorting when the whole tree stays at global z 0.
  if (ctx.globalZ != 0) anyGlobalZ_ = true;
  const AffineTransform& t = ctx.transform;
  if (!rotated && t.isAxisAligned()) {
    const Vec2 p0 = t.apply(Vec2(dst.getMinX(), dst.getMinY()));
    const Vec2 p1 = t.apply(Vec2(dst.getMaxX(), dst.getMaxY()));
    c.axisAligned = true;
    // A negative scale mirrors the picture.
    c.flipH = (p1.x < p0.x) != flipX;
    // Two mirrorings cancel out: a negative y scale together with flipY gives false.
    c.flipV = (p1.y < p0.y) != flipY;
    // Negative scales swap the corners, so minimum and absolute difference restore a rectangle
    // with positive size.
    c.worldRect = Rect(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
    c.src = src;
    commands_.push_back(std::move(c));
    return;
  }
  // General case: a textured quad. Texture coordinates of the picture's
  // corners (top-left, top-right, bottom-right, bottom-left of the picture).
  const float tw = static_cast<float>(texture->getPixelsWide());
  const float th = static_cast<float>(texture->getPixelsHigh());
  // Pixel edges become fractions of the texture: columns 32 to 64 of a 128-pixel texture give 0.25
  // to 0.5.
  const float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
  const float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;
  Vec2 tl, tr, br, bl;
  if (rotated) {
    // Packed turned clockwise: the picture's top-left is the part's top-right.
    tl = {u1, v0};
    // Going from tl to tr moves along v here, so the height of src covers the width of the upright
    // picture.
    tr = {u1, v1};
    br = {u0, v1};
    bl = {u0, v0};
  } else {
    tl = {u0, v0};
    tr = {u1, v0};
    br = {u1, v1};
    bl = {u0, v1};
  }
  // Flips come after the turn has been resolved, so they act on the picture as seen, not as
  // packed.
  if (flipX) {
    std::swap(tl, tr);
    std::swap(bl, br);
  }
  if (flipY) {
    std::swap(tl, bl);
    std::swap(tr, br);
  }
  // World y points up, so the lower y of dst pairs with the bottom of the picture.
  const Vec2 wbl = t.apply(Vec2(dst.getMinX(), dst.getMinY()));
  const Vec2 wbr = t.apply(Vec2(dst.getMaxX(), dst.getMinY()));
  const Vec2 wtr = t.apply(Vec2(dst.getMaxX(), dst.getMaxY()));
  const Vec2 wtl = t.apply(Vec2(dst.getMinX(), dst.getMaxY()));
  c.axisAligned = false;
  // An index is stored, not a pointer, because vertices_ may reallocate as it grows.
  c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  // Two triangles, tl-tr-br and tl-br-bl, share the diagonal from top left to bottom right.
  const Vertex quad[6] = {{wtl.x, wtl.y, tl.x, tl.y, ctx.color}, {wtr.x, wtr.y, tr.x, tr.y, ctx.color},
                          {wbr.x, wbr.y, br.x, br.y, ctx.color}, {wtl.x, wtl.y, tl.x, tl.y, ctx.color},
                          {wbr.x, wbr.y, br.x, br.y, ctx.color}, {wbl.x, wbl.y, bl.x, bl.y, ctx.color}};
  vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
  c.vertexCount = 6;
  commands_.push_back(std::move(c));
}

void RenderQueue::addTriangles(const std::vector<Vec2>& points, const Color4F& color, const DrawContext& ctx) {
  // Leftover points that do not complete a triangle are dropped: 8 points draw two triangles.
  const std::size_t n = points.size() - points.size() % 3;
  if (n == 0) return;
  const Color4B col = modulate(color, ctx.color);
  if (col.a == 0) return;
  Command c{};
  c.globalZ = ctx.globalZ;
  c.clip = clipStack_.empty() ? -1 : clipStack_.back();
  c.color = col;
  if (ctx.globalZ != 0) anyGlobalZ_ = true;
  c.axisAligned = false;
  c.firstVertex = static_cast<std::uint32_t>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 w = ctx.transform.apply(points[i]);
    vertices_.push_back({w.x, w.y, 0, 0, col});
  }
  c.vertexCount = static_cast<std::uint32_t>(n);
  commands_.push_back(std::move(c));
}

void RenderQueue::addSolidRect(const Rect& rect, const Color4F& color, const DrawContext& ctx) {
  if (rect.size.width == 0 || rect.size.height == 0) return;
  // A turned rectangle cannot be a rectangle command, so it is drawn as two triangles, which apply
  // the colour and the transform themselves.
  if (!ctx.transform.isAxisAligned()) {
    const Vec2 a(rect.getMinX(), rect.getMinY()), b(rect.getMaxX(), rect.getMinY());
    const Vec2 c(rect.getMaxX(), rect.getMaxY()), d(rect.getMinX(), rect.getMaxY());
    addTriangles({a, b, c, a, c, d}, color, ctx);
    return;
  }
  const Color4B col = modulate(color, ctx.color);
  if (col.a == 0) return;
  Command cmd{};
  cmd.globalZ = ctx.globalZ;
  cmd.clip = clipStack_.empty() ? -1 : clipStack_.back();
  cmd.color = col;
  if (ctx.globalZ != 0) anyGlobalZ_ = true;
  cmd.axisAligned = true;
  cmd.worldRect = ctx.transform.applyRect(rect);
  commands_.push_back(std::move(cmd));
}

void RenderQueue::addLine(const Vec2& from, const Vec2& to, float width, const Color4F& color,
                          const DrawContext& ctx) {
  const Vec2 d = to - from;
  const float len = d.length();
  if (len == 0) return;
  // Widths below one pixel on screen are drawn one pixel wide, so thin
  // frame lines never vanish.
  const AffineTransform& t = ctx.transform;
  // The square root of the determinant is the geometric mean of the two scales: 4 across and 1 up
  // give 2.
  const float worldScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  float w = width;
  // The width is in node units, so the minimum is divided by the scale: a width of 1 at scale 0.5
  // becomes 2. The test against zero avoids dividing by a collapsed transform.
  if (worldScale > 0 && w * worldScale < 1) w = 1 / worldScale;
  // A vector at right angles to the line, half the width long: from (0, 0) to (10, 0) with width 2
  // it is (0, 1).
  const Vec2 n = Vec2(-d.y, d.x) / len * (w / 2);
  // For a horizontal or vertical line n has no part along the line, so the rectangle grows
  // sideways and the ends stay put. The example above becomes (0, -1) with size 10 by 2.
  if (t.isAxisAligned() && (d.x == 0 || d.y == 0)) {
    const float x0 = std::min(from.x, to.x) - std::fabs(n.x), x1 = std::max(from.x, to.x) + std::fabs(n.x);
    const float y0 = std::min(from.y, to.y) - std::fabs(n.y), y1 = std::max(from.y, to.y) + std::fabs(n.y);
    addSolidRect(Rect(x0, y0, x1 - x0, y1 - y0), color, ctx);
    return;
  }
  const Vec2 a = from + n, b = to + n, c = to - n, e = from - n;
  addTriangles({a, b, c, a, c, e}, color, ctx);
}

// --- viewport -------------------------------------------------------------------------

Viewport Viewport::fit(int outputWidth, int outputHeight, const Size& design) {
  Viewport v;
  v.outputWidth = std::max(outputWidth, 0);
  v.outputHeight = std::max(outputHeight, 0);
  // With no usable size on either side there is no ratio to compute, so the frame simply covers
  // the output.
  if (design.width <= 0 || design.height <= 0 || outputWidth <= 0 || outputHeight <= 0) {
    v.width = static_cast<float>(v.outputWidth);
    v.height = static_cast<float>(v.outputHeight);
    return v;
  }
  // The smaller ratio lets the whole design fit. A 1280 x 720 design in 1920 x 1200 has ratios 1.5
  // and 1.67; 1.5 gives a frame of 1920 x 1080 with y = 60.
  v.scale = std::min(static_cast<float>(outputWidth) / design.width, static_cast<float>(outputHeight) / design.height);
  v.width = design.width * v.scale;
  v.height = design.height * v.scale;
  // Whole-pixel bars, so the frame starts on a pixel edge.
  v.x = std::floor((static_cast<float>(outputWidth) - v.width) / 2);
  v.y = std::floor((static_cast<float>(outputHeight) - v.height) / 2);
  return v;
}

bool Viewport::contains(float px, float py) const {
  // Half-open test: the left and top edges belong to the frame, the right and bottom edges do not.
  return px >= x && py >= y && px < x + width && py < y + height;
}

// fit() floors the offsets, so a leftover of one pixel gives an offset of 0 and does not count as
// bars.
bool Viewport::letterboxed() const { return x >= 1 || y >= 1; }

// Reverses the mapping of play(): the offset is removed, the scale divided out and y turned
// upwards. Points on the bars land on the nearest edge of the design. In the 1920 x 1200 example,
// pixel (960, 60) becomes (640, 720).
Vec2 Viewport::toWorld(float px, float py, const Size& design) const {
  const float s = scale > 0 ? scale : 1;
  const float wx = std::clamp((px - x) / s, 0.0f, design.width);
  const float wy = std::clamp(design.height - (py - y) / s, 0.0f, design.height);
  return {wx, wy};
}

// --- renderer -------------------------------------------------------------------------

Renderer::Renderer(SDL_Renderer* renderer, bool owns) : renderer_(renderer), owns_(owns), id_(nextRendererId()) {
  aliveRenderers().insert(id_);
  // A null renderer is accepted: renderTree() then returns at once and renderToTexture() hands
  // back an undrawn texture.
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
  // SDL_DestroyRenderer also frees the textures made with that renderer. Once the id is gone,
  // isAlive() tells holders of such textures not to use or destroy them.
  aliveRenderers().erase(id_);
  if (owns_ && renderer_) SDL_DestroyRenderer(renderer_);
}

bool Renderer::isAlive(std::uint64_t id) { return aliveRenderers().count(id) != 0; }

Renderer& Renderer::offscreen() {
  // Kept for the life of the process.
  static Renderer* r = [] {
    // The one-pixel surface exists because a software renderer needs one; renderToTexture() draws
    // into its own target texture.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) logError("no software renderer: ", SDL_GetError());
    // Built even when SDL gave no renderer, so callers get a usable reference and undrawn
    // pictures.
    return new Renderer(sdl, true);
  }();
  return *r;
}

void Renderer::collect(Node& root) {
  queue_.clear();
  visitTree(root, queue_);
  if (queue_.anyGlobalZ_) {
    // The sort must be stable, so that equal global z keeps the tree order of the walk. Clips and
    // vertices stay in place, as commands carry indices to them.
    std::stable_sort(queue_.commands_.begin(), queue_.commands_.end(),
                     [](const RenderQueue::Command& a, const RenderQueue::Command& b) { return a.globalZ < b.globalZ; });
  }
}

// Issues the queued commands to the current SDL target. World y is turned by designHeight - y
// before scaling, so designHeight must be in world units, not pixels.
void Renderer::play(float designHeight, const Viewport& vp) {
  SDL_Renderer* r = renderer_;
  // Matches neither -1, which means no clip, nor a real index, so the first command sets the clip.
  int currentClip = -2;
  bool clipShowsNothing = false;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  const float scale = vp.scale, ox = vp.x, oy = vp.y;
  // Pictures are filtered when the frame is scaled; at one pixel per unit
  // they are copied as they are.
  const SDL_ScaleMode scaleMode = scale == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  // Nothing draws on the bars: everything is cut to the frame (no cut at all
  // when the frame fills the output).
  const double fx0 = std::clamp(std::floor(double(vp.x)), 0.0, double(ow));
  const double fy0 = std::clamp(std::floor(double(vp.y)), 0.0, double(oh));
  const double fx1 = std::clamp(std::ceil(double(vp.x) + vp.width), 0.0, double(ow));
  const double fy1 = std::clamp(std::ceil(double(vp.y) + vp.height), 0.0, double(oh));
  const bool frameFillsOutput = fx0 <= 0 && fy0 <= 0 && fx1 >= ow && fy1 >= oh;
  const SDL_Rect frame{static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1 - fx0),
                       static_cast<int>(fy1 - fy0)};
  std::vector<SDL_Vertex> verts;
  for (const auto& c : queue_.commands_) {
    if (c.clip != currentClip) {
      currentClip = c.clip;
      clipShowsNothing = false;
      if (c.clip < 0) {
        SDL_RenderSetClipRect(r, frameFillsOutput ? nullptr : &frame);
      } else {
        // In output pixels, cut to the output first: a clip far larger than
        // the screen must not overflow the integer rectangle.
        const Rect& w = queue_.clips_[c.clip];
        double x0 = std::clamp(std::floor(ox + double(w.getMinX()) * scale), -1.0, ow + 1.0);
        double x1 = std::clamp(std::ceil(ox + double(w.getMaxX()) * scale), -1.0, ow + 1.0);
        // The upper world edge gives the smaller row: in a 720-high design at scale 1, a clip from
        // y 100 to 300 covers rows 420 to 620.
        double y0 = std::clamp(std::floor(oy + (double(designHeight) - w.getMaxY()) * scale), -1.0, oh + 1.0);
        double y1 = std::clamp(std::ceil(oy + (double(designHeight) - w.getMinY()) * scale), -1.0, oh + 1.0);
        if (!frameFillsOutput) {
          x0 = std::max(x0, fx0);
          y0 = std::max(y0, fy0);
          x1 = std::min(x1, fx1);
          y1 = std::min(y1, fy1);
        }
        SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
        // Cutting to the frame can leave a negative size. Such a clip is not handed to SDL; its
        // commands are skipped until another index comes up.
        clipShowsNothing = w.size.width <= 0 || w.size.height <= 0 || clip.w <= 0 || clip.h <= 0;
        if (!clipShowsNothing) SDL_RenderSetClipRect(r, &clip);
      }
    }
    if (clipShowsNothing) continue;
    if (c.axisAligned) {
      SDL_FRect dst{ox + c.worldRect.getMinX() * scale, oy + (designHeight - c.worldRect.getMaxY()) * scale,
                    c.worldRect.size.width * scale, c.worldRect.size.height * scale};
      if (scale != 1 && c.texture && std::fabs(dst.w - c.src.size.width) < 0.01f &&
          std::fabs(dst.h - c.src.size.height) < 0.01f) {
        // A picture drawn pixel for pixel (text rasterised for this scale)
        // lands on whole pixels, so filtering does not soften it.
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
      } else if (scale != 1) {
        // Scaled rectangles end on whole pixels: pieces that meet in the
        // world (the nine parts of a frame, tiles) then meet on the screen
        // with neither a gap nor an overlap between them.
        const float x0 = std::round(dst.x), y0 = std::round(dst.y);
        // Both edges are rounded, not the size: x 10.4 with width 10.4 ends at 20.8, so it covers
        // 10 to 21, and a neighbour starting at 20.8 also starts at 21.
        dst.w = std::round(dst.x + dst.w) - x0;
        dst.h = std::round(dst.y + dst.h) - y0;
        dst.x = x0;
        dst.y = y0;
      }
      if (!c.texture) {
        SDL_SetRenderDrawColor(r, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRectF(r, &dst);
        continue;
      }
      SDL_Texture* tex = c.texture->textureFor(r, id_);
      // No SDL texture for this renderer means this command is passed over, and the rest still
      // play.
      if (!tex) continue;
      // Modulation, scale mode and blend mode stay on the SDL texture after a draw, so they are
      // set again for each textured command.
      SDL_SetTextureColorMod(tex, c.color.r, c.color.g, c.color.b);
      SDL_SetTextureAlphaMod(tex, c.color.a);
      SDL_SetTextureScaleMode(tex, scaleMode);
      // Opaque pictures drawn opaque are copied without blending.
      SDL_SetTextureBlendMode(tex, c.color.a == 255 && c.texture->isOpaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect src{static_cast<int>(std::lround(c.src.getMinX())), static_cast<int>(std::lround(c.src.getMinY())),
                   static_cast<int>(std::lround(c.src.size.width)), static_cast<int>(std::lround(c.src.size.height))};
      const int flip = (c.flipH ? SDL_FLIP_HORIZONTAL : 0) | (c.flipV ? SDL_FLIP_VERTICAL : 0);
      if (flip == 0) {
        SDL_RenderCopyF(r, tex, &src, &dst);
      } else {
        SDL_RenderCopyExF(r, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
      }
      continue;
    }
    SDL_Texture* tex = nullptr;
    if (c.texture) {
      tex = c.texture->textureFor(r, id_);
      if (!tex) continue;
      // The vertices carry the tint here, so a tint left by an earlier rectangle draw must be
      // reset or it would multiply in as well.
      SDL_SetTextureColorMod(tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex, 255);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(tex, scaleMode);
    }
    verts.resize(c.vertexCount);
    for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
      const auto& v = queue_.vertices_[c.firstVertex + i];
      verts[i].position = SDL_FPoint{ox + v.x * scale, oy + (designHeight - v.y) * scale};
      verts[i].color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
      verts[i].tex_coord = SDL_FPoint{v.u, v.v};
    }
    if (tex) {
      // One triangle per call: the software renderer turns a textured quad
      // into a rectangle copy and loses turned texture coordinates.
      const int texSize = std::max(c.texture->getPixelsWide(), c.texture->getPixelsHigh());
      for (std::size_t i = 0; i + 2 < verts.size(); i += 3) drawTexturedTriangle(r, tex, texSize, &verts[i], ow, oh);
    } else {
      // Without a texture the triangles need no splitting and go out in one call.
      SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
    }
  }
  SDL_RenderSetClipRect(r, nullptr);
  // Read before the queue is emptied; it includes commands that were skipped.
  lastCount_ = queue_.commands_.size();
  queue_.clear();
}

// Fits the design to the present output size on each call, so a resized window is picked up by
// itself. Presenting the frame is left to the caller.
void Renderer::renderTree(Node& root, const Size& design, const Color4B& clear) {
  if (!renderer_) return;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  viewport_ = Viewport::fit(ow, oh, design);
  // The frame fill below obeys the clip rectangle, so one left set would cut it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (viewport_.letterboxed()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // SDL_RenderClear would cover the bars too, so the clear colour goes on as a rectangle over
    // the black.
    const SDL_FRect frame{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderFillRectF(renderer_, &frame);
  } else {
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
  }
  // Must precede collect(), since that is when nodes draw into the queue.
  queue_.setPixelScale(viewport_.scale);
  collect(root);
  play(design.height, viewport_);
  SDL_RenderFlush(renderer_);
}

// Walks the tree to count its commands without playing them, so it works without an SDL renderer.
// It discards what was queued before.
std::size_t Renderer::queueTree(Node& root) {
  queue_.setPixelScale(1);
  collect(root);
  const std::size_t n = queue_.size();
  queue_.clear();
  return n;
}

// Uses the same queue as renderTree(), and collect() empties it, so a node's draw() must not call
// this on the renderer that is gathering its commands.
TexturePtr Renderer::renderToTexture(Node& root, int width, int height, const Color4B& clear, float scale) {
  // The negated test also catches NaN, which fails every comparison.
  if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
  const int pw = static_cast<int>(std::lround(static_cast<float>(width) * scale));
  const int ph = static_cast<int>(std::lround(static_cast<float>(height) * scale));
  if (!renderer_ || pw <= 0 || ph <= 0) return Texture2D::createWithPixels(nullptr, std::max(pw, 0), std::max(ph, 0));
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, pw, ph);
  if (!target) {
    logError("render target: ", SDL_GetError());
    return Texture2D::createWithPixels(nullptr, pw, ph);
  }
  // Remembered so that drawing into a texture in the middle of other work returns to the target
  // that was set.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(renderer_);
  queue_.setPixelScale(scale);
  collect(root);
  // A local viewport leaves viewport_ as the last renderTree() set it, and captureScale() reads
  // the scale from there.
  Viewport vp;
  vp.scale = scale;
  vp.width = static_cast<float>(pw);
  vp.height = static_cast<float>(ph);
  vp.outputWidth = pw;
  vp.outputHeight = ph;
  // Passes the height in design units, not ph, because the y turn happens before scaling.
  play(static_cast<float>(height), vp);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pw) * ph * 4);
  // Reads from the current target, so it must come before the old target is restored. If it fails,
  // the call still returns a texture made from the buffer.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), pw * 4) != 0) {
    logError("reading the render target: ", SDL_GetError());
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_DestroyTexture(target);
  return Texture2D::createWithPixels(pixels.data(), pw, ph);
}

}  // namespace engine
