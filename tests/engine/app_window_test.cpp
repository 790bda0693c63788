// The window back end (on SDL's dummy video driver): the mouse is touch 0
// through the Director's dispatch, closing the window or Director::end()
// ends the loop, and frames can be read back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

class WindowApp : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director::instance().reset();
    app_ = std::make_unique<Application>(AppConfig{});
    ASSERT_TRUE(app_->init()) << SDL_GetError();
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    Director::instance().reset();
    scene_.reset();
    app_.reset();
  }
  static void push(SDL_Event e) { SDL_PushEvent(&e); }
  static void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    push(e);
  }
  static void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
  }
  std::unique_ptr<Application> app_;
  ScenePtr scene_;
};

TEST_F(WindowApp, MouseButtonBecomesTouchZeroWithTheOriginAtTheBottomLeft) {
  EXPECT_EQ(Director::instance().getVisibleSize(), Size(800, 533));
  auto target = Node::create();
  target->setContentSize(800, 533);
  std::vector<std::string> log;
  auto l = TouchListener::create();
  l->onTouchBegan = [&](const Touch& t) {
    log.push_back("began " + std::to_string(int(t.getLocation().x)) + "," + std::to_string(int(t.getLocation().y)));
    return true;
  };
  l->onTouchMoved = [&](const Touch& t) {
    log.push_back("moved " + std::to_string(int(t.getLocation().x)) + "," + std::to_string(int(t.getLocation().y)));
  };
  l->onTouchEnded = [&](const Touch&) { log.push_back("ended"); };
  target->addTouchListener(l);
  scene_->addChild(target);

  mouse(SDL_MOUSEMOTION, 5, 5);  // no button held yet: not a touch
  mouse(SDL_MOUSEBUTTONDOWN, 10, 523);
  mouse(SDL_MOUSEMOTION, 20, 513);
  mouse(SDL_MOUSEBUTTONUP, 20, 513);
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "moved 20,20", "ended"}));
}

TEST_F(WindowApp, DirectorEndStopsTheLoopAndMaxFramesBoundsIt) {
  Director::instance().getScheduler().schedule([] { Director::instance().end(); }, 0.05f);
  EXPECT_EQ(app_->run(), 0);
  EXPECT_GE(Director::instance().getFrameCount(), 3u);
  EXPECT_LT(Director::instance().getFrameCount(), 10u);

  Director::instance().reset();
  Director::instance().runWithScene(Scene::create());
  EXPECT_EQ(app_->run(4), 0);
  EXPECT_EQ(Director::instance().getFrameCount(), 4u);
}

TEST_F(WindowApp, TheLastFrameCanBeReadAndSaved) {
  EXPECT_EQ(app_->run(2), 0);
  EXPECT_EQ(app_->pixelAt(10, 10), Color4B(0, 0, 0, 255));
  const std::string path = ::testing::TempDir() + "quelt-window-frame.png";
  EXPECT_TRUE(app_->saveFrame(path));
  std::remove(path.c_str());
}

}  // namespace
