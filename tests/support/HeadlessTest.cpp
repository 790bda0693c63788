/*
 * Clears the engine's process-wide singletons around each test and gives the test a headless
 * application with a running empty scene. SetUp must finish before the other methods are used,
 * because the drawing calls go through app_ and the input and time calls act on the scene handed
 * to the Director. The singletons outlive the fixture object, so both SetUp and TearDown empty
 * them.
 */
#include "HeadlessTest.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/Director.h"
#include "engine/ErrorBoundary.h"
#include "engine/FileUtils.h"
#include "engine/Platform.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sheets/AnimationCache.h"
#include "engine/sheets/SpriteFrameCache.h"

namespace {
// Kept from SetUp to TearDown; being one variable for the whole file, it fits one live fixture at
// a time.
engine::ErrorHook g_previousHook;
}

void HeadlessTest::SetUp() {
  engine::Director::instance().reset();
  engine::SpriteFrameCache::instance().removeAllSpriteFrames();
  engine::AnimationCache::instance().removeAllAnimations();
  engine::TextureCache::instance().removeAllTextures();
  engine::setAudioEngine(nullptr);

  auto& files = engine::FileUtils::instance();
  files.reset();
  // mkdtemp replaces the six X characters in place, so the string must be writable and end with
  // them.
  std::string pattern = (std::filesystem::temp_directory_path() / "quelt-test-XXXXXX").string();
  // FAIL returns from SetUp here, which leaves writable_ empty, and TearDown then deletes no
  // folder.
  if (mkdtemp(pattern.data()) == nullptr) FAIL() << "cannot make a temporary folder";
  writable_ = pattern + "/";
  files.setWritablePath(writable_);
  files.setSearchPaths({"res/quelt/ui/", "res/"});
  engine::UserDefault::instance().reset();
  engine::setPlatformName("linux");

  errors_.clear();
  // The hook captures this, so TearDown has to put the earlier one back before the fixture is
  // destroyed.
  g_previousHook = engine::setErrorHook(
      [this](const std::string& message, const std::string&) { errors_.push_back(message); });

  engine::AppConfig config;
  config.headless = true;
  app_ = std::make_unique<engine::Application>(config);
  ASSERT_TRUE(app_->init());
  scene_ = engine::Scene::create();
  engine::Director::instance().runWithScene(scene_);
}

void HeadlessTest::TearDown() {
  // The Director and scene_ let go of the scene before app_ is destroyed.
  engine::Director::instance().reset();
  scene_.reset();
  app_.reset();
  engine::SpriteFrameCache::instance().removeAllSpriteFrames();
  engine::AnimationCache::instance().removeAllAnimations();
  engine::TextureCache::instance().removeAllTextures();
  engine::setErrorHook(std::move(g_previousHook));
  // A moved-from hook has no dependable value, so it is emptied explicitly.
  g_previousHook = nullptr;
  auto& files = engine::FileUtils::instance();
  files.reset();
  engine::UserDefault::instance().reset();
  if (!writable_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(writable_, ec);
  }
}

void HeadlessTest::advance(double seconds) { engine::Director::instance().advance(seconds); }
void HeadlessTest::advanceFrames(int n) { engine::Director::instance().advanceFrames(n); }

void HeadlessTest::touchDown(float x, float y) { engine::Director::instance().dispatchTouchBegan(x, y); }
void HeadlessTest::touchMove(float x, float y) { engine::Director::instance().dispatchTouchMoved(x, y); }
void HeadlessTest::touchUp(float x, float y) { engine::Director::instance().dispatchTouchEnded(x, y); }

bool HeadlessTest::wheel(float x, float y, float lines) {
  return engine::Director::instance().dispatchMouseWheel(x, y, lines);
}

// The clock does not move between down and up; a test that waits for a timed effect calls advance
// afterwards.
void HeadlessTest::tap(float x, float y) {
  touchDown(x, y);
  touchUp(x, y);
}

void HeadlessTest::renderFrame() { app_->renderFrame(); }
bool HeadlessTest::saveFrame(const std::string& path) { return app_->saveFrame(path); }
engine::Color4B HeadlessTest::pixelAt(int x, int y) { return app_->pixelAt(x, y); }
bool HeadlessTest::saveShot(std::string_view group, std::string_view name) {
  return saveFrame(pictures::shotPath(group, name));
}
