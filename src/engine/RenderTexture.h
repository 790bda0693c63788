#pragma once
// Off-screen drawing: node trees rendered into a texture that stays on the
// CPU (upright: its first row is the top of the picture), shown by sprites
// like any other texture.
#include <memory>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace engine {

class RenderTexture;
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

class RenderTexture {
 public:
  // A width x height picture (one pixel per design unit), transparent at first.
  static RenderTexturePtr create(int width, int height);

  // Fills the whole picture with one colour.
  void clear(const Color4F& color);
  // Draws `node` and its subtree (placed as in its tree) over the picture;
  // world point (0, 0) is the picture's bottom-left corner.
  void draw(Node& node);

  const TexturePtr& getTexture() const { return texture_; }
  // A sprite showing the whole picture, made once and kept up to date.
  SpritePtr getSprite();
  int getWidth() const { return width_; }
  int getHeight() const { return height_; }

 private:
  int width_ = 0;
  int height_ = 0;
  TexturePtr texture_;
  SpritePtr sprite_;
};

// Renders the running scene into a texture the size of the screen, first
// cleared to opaque black. Upright, so a sprite shows any part of it with a
// plain texture rectangle (top-left origin). An empty black picture when no
// scene runs. The picture is drawn by the software renderer of off-screen
// work, so it never depends on the window's back end being able to read
// pixels back (the pictures keep their pixels on the CPU).
//
// The picture has the screen's pixel density (`captureScale()` pixels per
// design unit: the scale the window last drew at), so it stays as sharp as
// the screen when shown at design size.
TexturePtr captureScreen();
float captureScale();

}  // namespace engine
