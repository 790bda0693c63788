// One frame of a busy battle screen, headless: 1,500 sprites (the opaque map
// picture and 1,499 blended 48 x 48 pictures, a share of them moving) and 150
// Chinese labels, updated and drawn by the software renderer. The second
// figure leaves out the rasterising (what the GPU does behind an accelerated
// renderer): update, tree walk and draw list only.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {

TexturePtr cellTexture(std::uint8_t shade) {
  std::vector<std::uint8_t> px(48 * 48 * 4);
  for (int i = 0; i < 48 * 48; ++i) {
    px[i * 4] = shade;
    px[i * 4 + 1] = static_cast<std::uint8_t>(255 - shade);
    px[i * 4 + 2] = 90;
    px[i * 4 + 3] = (i % 48 < 4) ? 0 : 255;  // some transparent pixels to blend
  }
  return Texture2D::createWithPixels(px.data(), 48, 48);
}

struct Screen {
  std::unique_ptr<Application> app;
  ScenePtr scene;

  Screen() {
    Director::instance().reset();
    AppConfig config;
    config.headless = true;
    app = std::make_unique<Application>(config);
    app->init();
    scene = Scene::create();
    Director::instance().runWithScene(scene);
    std::vector<TexturePtr> textures;
    for (int t = 0; t < 8; ++t) textures.push_back(cellTexture(static_cast<std::uint8_t>(t * 30)));
    std::vector<std::uint8_t> map(800 * 533 * 4, 255);
    auto picture = Sprite::createWithTexture(Texture2D::createWithPixels(map.data(), 800, 533));
    picture->setAnchorPoint(Vec2(0, 0));
    scene->addChild(picture, -1);
    // Units, cells, bars and marks.
    for (int i = 1; i < 1500; ++i) {
      auto s = Sprite::createWithTexture(textures[i % textures.size()]);
      s->setPosition(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 533));
      if (i % 10 == 0) {
        s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(0, 2)),
                                                            MoveBy::create(0.5f, Vec2(0, -2)))));
      }
      if (i % 25 == 0) s->setOpacity(160);
      scene->addChild(s, i % 3);
    }
    const char* names[] = {"霁屿", "昀舟", "岑朔", "澜川", "铖野", "枫弦", "墨云衡", "漪珩"};
    for (int i = 0; i < 150; ++i) {
      auto l = Label::create(std::string(names[i % 8]) + "兵力" + std::to_string(1000 + i), "隶书", 16);
      l->setPosition(static_cast<float>((i * 71) % 760 + 20), static_cast<float>((i * 29) % 500 + 16));
      scene->addChild(l, 5);
    }
    app->renderFrame();  // labels rasterised and textures uploaded once
  }
  ~Screen() {
    Director::instance().reset();
    scene.reset();
    app.reset();
  }
};

void BM_FrameUpdateAndDraw(benchmark::State& state) {
  Screen screen;
  Director& d = Director::instance();
  for (auto _ : state) {
    d.stepFrame(1.0 / 60);
    screen.app->renderFrame();
  }
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMillisecond);

void BM_FrameUpdateAndDrawList(benchmark::State& state) {
  Screen screen;
  Director& d = Director::instance();
  for (auto _ : state) {
    d.stepFrame(1.0 / 60);
    benchmark::DoNotOptimize(screen.app->renderer()->queueTree(*screen.scene));
  }
}
BENCHMARK(BM_FrameUpdateAndDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
