// The window back end (on SDL's dummy video driver): the mouse is touch 0
// through the Director's dispatch, closing the window or Director::end()
// ends the loop, and frames can be read back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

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

TEST_F(WindowApp, TheWheelGoesToWhatLiesUnderThePointer) {
  // Two listeners side by side; the wheel over the right one reaches it
  // alone, in notches (up positive), with the pointer where it was.
  std::vector<std::string> log;
  for (const char* name : {"left", "right"}) {
    auto n = Node::create();
    n->setContentSize(400, 533);
    n->setPosition(std::string(name) == "left" ? 0 : 400, 0);
    auto l = TouchListener::create();
    l->onMouseWheel = [&log, name](const Vec2& at, float lines) {
      log.push_back(std::string(name) + " " + std::to_string(int(at.x)) + " " + std::to_string(int(lines)));
      return true;
    };
    n->addTouchListener(l);
    scene_->addChild(n);
  }
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.mouseX = 600;
  e.wheel.mouseY = 200;
  e.wheel.y = -2;
  e.wheel.preciseY = -2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(e);
  e.wheel.y = 1;
  e.wheel.preciseY = 1;
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  push(e);
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"right 600 -2", "right 600 -1"}));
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

// --- a window of another size -------------------------------------------------

namespace {

// Two widgets side by side in the design frame, each logging the touches that
// begin on it.
struct TwoWidgets {
  std::vector<std::string> log;
  void addTo(Scene& scene) {
    for (const char* name : {"left", "right"}) {
      auto n = Node::create();
      n->setAnchorPoint(Vec2(0, 0));
      n->setContentSize(100, 50);
      n->setPosition(std::string(name) == "left" ? 100 : 200, 100);
      auto l = TouchListener::create();
      l->setSwallowTouches(true);
      l->onTouchBegan = [this, name](const Touch&) {
        log.push_back(name);
        return true;
      };
      n->addTouchListener(l);
      scene.addChild(n);
    }
  }
};

struct ScaleCase {
  const char* name;
  int width, height;  // window points
};

class WindowScale : public ::testing::TestWithParam<ScaleCase> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    Director::instance().reset();
    app_ = std::make_unique<Application>(AppConfig{});
    ASSERT_TRUE(app_->init()) << SDL_GetError();
    // Sized as a player would drag it (a window opened larger than the
    // screen would be cut to the screen).
    SDL_SetWindowSize(app_->window(), GetParam().width, GetParam().height);
    int w = 0, h = 0;
    SDL_GetWindowSize(app_->window(), &w, &h);
    ASSERT_EQ(w, GetParam().width);
    ASSERT_EQ(h, GetParam().height);
    scene_ = Scene::create();
    Director::instance().runWithScene(scene_);
  }
  void TearDown() override {
    Director::instance().reset();
    scene_.reset();
    app_.reset();
  }
  // A click at a design point, placed in the window the way a player sees
  // the frame there: scaled uniformly to fit and centred.
  static void clickAt(int windowW, int windowH, float x, float y) {
    const float s = std::min(windowW / 800.0f, windowH / 533.0f);
    const float ox = (windowW - 800 * s) / 2, oy = (windowH - 533 * s) / 2;
    clickAtPixel(static_cast<int>(ox + x * s), static_cast<int>(oy + (533 - y) * s));
  }
  static void clickAtPixel(int px, int py) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = px;
    e.button.y = py;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
  }
  static void quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
  std::unique_ptr<Application> app_;
  ScenePtr scene_;
};

TEST_P(WindowScale, TouchesLandOnTheWidgetUnderThemAtAnyScale) {
  const auto& c = GetParam();
  TwoWidgets widgets;
  widgets.addTo(*scene_);
  // Two design units inside each edge the widgets share or do not share.
  clickAt(c.width, c.height, 102, 102);
  clickAt(c.width, c.height, 198, 148);
  clickAt(c.width, c.height, 202, 148);
  clickAt(c.width, c.height, 298, 102);
  clickAt(c.width, c.height, 150, 153);  // just above both
  clickAt(c.width, c.height, 98, 125);   // just left of both
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_EQ(widgets.log, (std::vector<std::string>{"left", "left", "right", "right"}));
  EXPECT_EQ(Director::instance().getVisibleSize(), Size(800, 533));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowScale,
                         ::testing::Values(ScaleCase{"design", 800, 533}, ScaleCase{"oneAndAHalf", 1200, 800},
                                           ScaleCase{"double", 1600, 1066}, ScaleCase{"wideBars", 1600, 600},
                                           ScaleCase{"tallBars", 900, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

class WindowBars : public WindowScale {};

TEST_P(WindowBars, APressOnTheBarsTouchesNothingEvenBesideAWidgetAtTheEdge) {
  const auto& c = GetParam();
  std::vector<std::string> log;
  // A widget covering the whole frame: the nearest frame point of any bar.
  auto all = Node::create();
  all->setContentSize(800, 533);
  auto l = TouchListener::create();
  l->onTouchBegan = [&](const Touch&) {
    log.push_back("frame");
    return true;
  };
  all->addTouchListener(l);
  scene_->addChild(all);
  clickAtPixel(2, 2);
  clickAtPixel(c.width - 3, c.height - 3);
  clickAt(c.width, c.height, 400, 266);
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"frame"}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowBars,
                         ::testing::Values(ScaleCase{"wideBars", 1600, 600}, ScaleCase{"tallBars", 900, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowApp, AResizedWindowMapsTouchesThroughItsNewSizeAndKeepsThatSize) {
  TwoWidgets widgets;
  widgets.addTo(*scene_);
  SDL_SetWindowSize(app_->window(), 1600, 1066);
  // The press lands on "right" only at the new size (at 800 x 533 it is
  // off both widgets).
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 2 * 250;
  e.button.y = 2 * (533 - 125);
  push(e);
  e.type = SDL_MOUSEBUTTONUP;
  push(e);
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_EQ(widgets.log, (std::vector<std::string>{"right"}));
  const WindowSettings kept = app_->windowState();
  EXPECT_EQ(kept.width, 1600);
  EXPECT_EQ(kept.height, 1066);
  EXPECT_FALSE(kept.fullscreen);
}

TEST_F(WindowApp, F11SwitchesFullscreenOnAndOffAndTheStateIsKept) {
  auto pressF11 = [] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
  };
  pressF11();
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_TRUE(app_->isFullscreen());
  EXPECT_TRUE(app_->windowState().fullscreen);
  // The size kept is the window's own, not the screen's.
  EXPECT_EQ(app_->windowState().width, 800);
  pressF11();
  quit();
  EXPECT_EQ(app_->run(), 0);
  EXPECT_FALSE(app_->isFullscreen());
}

}  // namespace
