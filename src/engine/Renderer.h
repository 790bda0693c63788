#pragma once
// Drawing a node tree with an SDL renderer (the window's, or a software one
// drawing into a surface when headless).
//
// A frame is drawn in two passes: the tree is walked in drawing order and
// every node adds its drawing to a RenderQueue (in world coordinates, origin
// at the bottom-left); the queue is then sorted by global z (stable) and
// played on the renderer, which flips y.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Texture2D.h"
#include "engine/Types.h"

struct SDL_Renderer;

namespace engine {

class Node;

// Where the design frame sits in an output of some pixel size: scaled
// uniformly to fit, centred, with black bars on the two sides (or above and
// below) where the output's shape differs from the design's.
struct Viewport {
  float scale = 1;              // output pixels per design unit
  float x = 0, y = 0;           // the frame's top-left corner, output pixels
  float width = 0, height = 0;  // the frame's size, output pixels
  int outputWidth = 0, outputHeight = 0;

  static Viewport fit(int outputWidth, int outputHeight, const Size& design);
  // Whether the output pixel position (top-left origin) is on the frame.
  bool contains(float px, float py) const;
  // An output pixel position to world coordinates (bottom-left origin);
  // positions on a bar give the nearest point of the frame's edge.
  Vec2 toWorld(float px, float py, const Size& design) const;
  // Whether the frame leaves bars of at least a pixel.
  bool letterboxed() const;
};

// What a node needs to draw itself: its node-to-world transform and its
// displayed colour (tint) and opacity.
struct DrawContext {
  AffineTransform transform;
  Color4B color;  // displayed colour, alpha = displayed opacity
  float globalZ = 0;
};

class RenderQueue {
 public:
  // Draws the part `src` of `texture` (texture pixels, top-left origin) over
  // the rectangle `dst` of node space. `rotated`: the part is stored turned
  // 90 degrees clockwise in the texture (sprite sheets), so `src` has the
  // width and height swapped.
  void addTexture(const TexturePtr& texture, const Rect& src, const Rect& dst, const DrawContext& ctx,
                  bool flipX = false, bool flipY = false, bool rotated = false);
  // Filled triangles (every three points one triangle) in node space.
  void addTriangles(const std::vector<Vec2>& points, const Color4F& color, const DrawContext& ctx);
  void addSolidRect(const Rect& rect, const Color4F& color, const DrawContext& ctx);
  // A straight line `width` units wide (never thinner than one pixel).
  void addLine(const Vec2& from, const Vec2& to, float width, const Color4F& color, const DrawContext& ctx);

  // Clipping of everything added until the matching pop (world space).
  void pushClip(const Rect& worldRect);
  void popClip();

  std::size_t size() const { return commands_.size(); }
  void clear();

  // Output pixels per world unit of the frame being queued (1 off screen):
  // text is rasterised at this scale so it stays sharp in a larger window.
  float pixelScale() const { return pixelScale_; }
  void setPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : 1; }

 private:
  friend class Renderer;
  struct Vertex {
    float x, y;  // world
    float u, v;
    Color4B color;
  };
  struct Command {
    float globalZ;
    int clip;  // index into clips_, -1 for none
    TexturePtr texture;
    bool axisAligned;  // drawn as a rectangle copy
    bool flipH, flipV;
    Rect worldRect;  // axis-aligned: the destination in world space
    Rect src;        // axis-aligned: the source rectangle
    Color4B color;
    std::uint32_t firstVertex, vertexCount;
  };
  std::vector<Command> commands_;
  std::vector<Vertex> vertices_;
  std::vector<Rect> clips_;
  std::vector<int> clipStack_;
  bool anyGlobalZ_ = false;
  float pixelScale_ = 1;
};

class Renderer {
 public:
  // Wraps an SDL renderer; `owns` destroys it with us.
  Renderer(SDL_Renderer* renderer, bool owns);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  SDL_Renderer* sdl() const { return renderer_; }
  std::uint64_t id() const { return id_; }
  static bool isAlive(std::uint64_t id);

  // Draws `root` with the design size `design` fitted into the output (see
  // Viewport): the frame is cleared to `clear`, the bars to black, and
  // nothing draws on the bars. At one pixel per unit the output is exactly
  // the design frame.
  void renderTree(Node& root, const Size& design, const Color4B& clear);
  // The viewport of the last renderTree.
  const Viewport& viewport() const { return viewport_; }
  // Draws the width x height world units at the origin of `root` into a new
  // texture (`scale` pixels per unit, the world's bottom-left at the image's
  // bottom-left) first cleared to `clear`, and reads it back: the texture is
  // upright.
  TexturePtr renderToTexture(Node& root, int width, int height, const Color4B& clear, float scale = 1);

  // Walks `root` into the draw list and drops it without drawing: the CPU
  // cost of a frame before rasterising (benchmarks). Returns the count.
  std::size_t queueTree(Node& root);

  // Commands drawn in the last frame (diagnostics, benchmarks).
  std::size_t lastCommandCount() const { return lastCount_; }

  // A software renderer for off-screen work when no back end runs.
  static Renderer& offscreen();

 private:
  void collect(Node& root);
  void play(float designHeight, const Viewport& vp);

  SDL_Renderer* renderer_;
  bool owns_;
  std::uint64_t id_;
  RenderQueue queue_;
  std::size_t lastCount_ = 0;
  Viewport viewport_;
};

// Walks `node` and its subtree in drawing order into `queue`.
void visitTree(Node& node, RenderQueue& queue);

}  // namespace engine
