/*
 * Seeds the shared random generator when the application object is built, publishes that object
 * through a static pointer, and leaves scene changes and shutdown to the engine's director.
 */
#include "core/MyApp.h"

#include <ctime>

#include "core/GameStartScene.h"
#include "core/Random.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace core {
namespace {
MyApp*& current() {
  static MyApp* a = nullptr;
  return a;
}
}  // namespace

void seedRandomAtLaunch(std::int64_t seconds) {
  seedRandom(static_cast<std::uint32_t>(seconds));
  for (int i = 0; i < 4; ++i) randomFraction();
}

MyApp::MyApp(SecondsClock clock) {
  const std::int64_t now = clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
  seedRandomAtLaunch(now);
  current() = this;
}

MyApp::~MyApp() {
  // A later object takes over the pointer, so destroying an earlier one must not clear it.
  if (current() == this) current() = nullptr;
}

void MyApp::run() {
  engine::FileUtils::instance().addSearchPath("res/");
  engine::Director::instance().replaceScene(GameStartScene::create());
}

void MyApp::exit() { engine::Director::instance().end(); }

MyApp* app() { return current(); }

}  // namespace core
