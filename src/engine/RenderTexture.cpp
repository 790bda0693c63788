#include "engine/RenderTexture.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {
namespace {
Renderer& activeRenderer() {
  Renderer* r = Director::instance().getRenderer();
  return r ? *r : Renderer::offscreen();
}

// A node that shows a texture as it is, used to put the old picture under
// new drawing.
class TextureBackdrop : public Node {
 public:
  explicit TextureBackdrop(TexturePtr t) : texture_(std::move(t)) {}
  void draw(RenderQueue& queue, const DrawContext& ctx) override {
    const Size s = texture_->getContentSize();
    queue.addTexture(texture_, Rect(0, 0, s.width, s.height), Rect(0, 0, s.width, s.height), ctx);
  }

 private:
  TexturePtr texture_;
};
}  // namespace

RenderTexturePtr RenderTexture::create(int width, int height) {
  auto rt = std::make_shared<RenderTexture>();
  rt->width_ = std::max(1, width);
  rt->height_ = std::max(1, height);
  rt->texture_ = Texture2D::createWithPixels(nullptr, rt->width_, rt->height_);
  return rt;
}

void RenderTexture::clear(const Color4F& color) {
  const Color4B c(color);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  }
  texture_ = Texture2D::createWithPixels(px.data(), width_, height_);
  if (sprite_) sprite_->setTexture(texture_);
}

void RenderTexture::draw(Node& node) {
  // Old picture first, then the node on top, all in one off-screen pass.
  auto root = make<Node>();
  auto backdrop = make<TextureBackdrop>(texture_);
  root->addChild(backdrop);
  struct Proxy : Node {
    Node* target = nullptr;
    void draw(RenderQueue& queue, const DrawContext&) override { visitTree(*target, queue); }
  };
  auto proxy = make<Proxy>();
  proxy->target = &node;
  root->addChild(proxy);
  texture_ = activeRenderer().renderToTexture(*root, width_, height_, Color4B(0, 0, 0, 0));
  if (sprite_) sprite_->setTexture(texture_);
}

SpritePtr RenderTexture::getSprite() {
  if (!sprite_) sprite_ = Sprite::createWithTexture(texture_);
  return sprite_;
}

float captureScale() {
  Renderer* r = Director::instance().getRenderer();
  const float s = r ? r->viewport().scale : 1;
  return s > 0 ? s : 1;
}

TexturePtr captureScreen() {
  Director& d = Director::instance();
  const Size s = d.getVisibleSize();
  const int w = static_cast<int>(std::lround(s.width));
  const int h = static_cast<int>(std::lround(s.height));
  Scene* scene = d.getRunningScene();
  const float scale = captureScale();
  if (!scene) {
    auto rt = RenderTexture::create(static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)));
    rt->clear(Color4F(0, 0, 0, 1));
    return rt->getTexture();
  }
  // Drawn by the software renderer of off-screen work, so that the picture
  // never depends on the window's back end being able to read pixels back.
  return Renderer::offscreen().renderToTexture(*scene, w, h, Color4B(0, 0, 0, 255), scale);
}

}  // namespace engine
