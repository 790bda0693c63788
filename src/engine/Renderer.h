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

  // Clears the current target to `clear`, then draws `root` with the design
  // size `design` mapped onto the whole output.
  void renderTree(Node& root, const Size& design, const Color4B& clear);
  // Draws `root` into a new texture of width x height pixels (one pixel per
  // design unit, the world's bottom-left at the image's bottom-left) first
  // cleared to `clear`, and reads it back: the texture is upright.
  TexturePtr renderToTexture(Node& root, int width, int height, const Color4B& clear);

  // Walks `root` into the draw list and drops it without drawing: the CPU
  // cost of a frame before rasterising (benchmarks). Returns the count.
  std::size_t queueTree(Node& root);

  // Commands drawn in the last frame (diagnostics, benchmarks).
  std::size_t lastCommandCount() const { return lastCount_; }

  // A software renderer for off-screen work when no back end runs.
  static Renderer& offscreen();

 private:
  void collect(Node& root);
  void play(float designHeight, float scale);

  SDL_Renderer* renderer_;
  bool owns_;
  std::uint64_t id_;
  RenderQueue queue_;
  std::size_t lastCount_ = 0;
};

// Walks `node` and its subtree in drawing order into `queue`.
void visitTree(Node& node, RenderQueue& queue);

}  // namespace engine
