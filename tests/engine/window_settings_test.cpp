// The window's size and state kept between runs: the file round trip, damage
// that leaves nothing usable falling back to the defaults, damaged lines left
// out while the good ones are kept, and a window opening as kept.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/WindowSettings.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Checks the kept window state at two levels. The fixture's tests work on the settings file alone,
// writing text and comparing what `load` returns with a whole `WindowSettings`. The
// `WindowOpening` tests build a real `Application` from an `AppConfig`, call `init`, and compare
// the SDL window and `windowState()` with what was asked for. Those tests share the process-wide
// `Director` and environment variables, so each resets the `Director` at both ends.
class WindowSettingsTest : public HeadlessTest {};

TEST_F(WindowSettingsTest, TheFileLivesInTheWritableFolderAndRoundTrips) {
  const std::string path = WindowSettings::defaultPath();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(path.rfind(writablePath(), 0), 0u) << path;
  EXPECT_EQ(WindowSettings::load(path), WindowSettings{}) << "no file yet: the defaults";

  // Each pass saves over the same file, so a load that kept anything from the pass before would
  // compare unequal.
  for (const WindowSettings& s : {WindowSettings{1280, 853, true, false}, WindowSettings{1920, 1080, false, true},
                                  WindowSettings{400, 266, false, false}}) {
    ASSERT_TRUE(s.save(path));
    EXPECT_EQ(WindowSettings::load(path), s);
  }
}

// `name` becomes the test's suffix, so it must be unique and hold only letters and digits. `text`
// is a `std::string` because one case contains NUL bytes.
struct DamagedCase {
  const char* name;
  std::string text;
};

class DamagedWindowSettings : public WindowSettingsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedWindowSettings, FallBackToTheDefaults) {
  const std::string path = writablePath() + "window.cfg";
  ASSERT_TRUE(FileUtils::instance().writeStringToFile(GetParam().text, path));
  EXPECT_EQ(WindowSettings::load(path), WindowSettings{});
}

// The explicit length 10 keeps the two trailing NULs; without it the string would stop at 8 bytes.
// A size counts only as a pair: in "halfASize" the width 1000 is good, yet without a height the
// default width is expected too.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedWindowSettings,
                         ::testing::Values(DamagedCase{"garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
                                           DamagedCase{"notANumber", "width=wide\nheight=600\n"},
                                           DamagedCase{"trailingJunk", "width=1000px\nheight=600\n"},
                                           DamagedCase{"tooSmall", "width=10\nheight=10\n"},
                                           DamagedCase{"tooLarge", "width=99999\nheight=600\n"},
                                           DamagedCase{"negative", "width=-1000\nheight=600\n"},
                                           DamagedCase{"halfASize", "width=1000\n"},
                                           DamagedCase{"cutOff", "width=1000\nhei"},
                                           DamagedCase{"noEquals", "width 1000\nheight 600\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowOpening, AWindowOpensWithTheKeptSizeAndStateAndReportsThemBack) {
  // The last argument 0 leaves a driver chosen by the caller in place.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Director::instance().reset();
  AppConfig config;
  config.outputWidth = 1000;
  config.outputHeight = 700;
  config.fullscreen = true;
  {
    // The inner scope destroys this application before the second one is built.
    Application app(config);
    ASSERT_TRUE(app.init()) << SDL_GetError();
    EXPECT_TRUE(app.isFullscreen());
    // The size under the fullscreen is the one to come back to.
    EXPECT_EQ(app.windowState(), (WindowSettings{1000, 700, false, true}));
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(800, 533)) << "the design frame never changes";
  }
  // A size kept from a larger screen is cut to this one.
  config.outputWidth = 9000;
  config.outputHeight = 6000;
  config.fullscreen = false;
  Application app(config);
  ASSERT_TRUE(app.init()) << SDL_GetError();
  SDL_Rect usable{};
  // SDL can answer this only once its video part is running, so it comes after `init`.
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.window(), &w, &h);
  EXPECT_LE(w, usable.w);
  EXPECT_LE(h, usable.h);
  EXPECT_FALSE(app.isFullscreen());
  Director::instance().reset();
}

TEST(WindowOpening, LeavingFullscreenGivesTheWindowTheSizeItHadBefore) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Director::instance().reset();
  struct Case {
    const char* what;
    bool startFullscreen;
  };
  for (const Case& c : {Case{"a plain window put in fullscreen", false}, Case{"a window opened in fullscreen", true}}) {
    AppConfig config;
    config.outputWidth = 900;
    config.outputHeight = 620;
    config.fullscreen = c.startFullscreen;
    Application app(config);
    ASSERT_TRUE(app.init()) << SDL_GetError();
    // For the window opened in fullscreen this asks for the state it already has, which must not
    // replace the remembered 900 by 620 with the screen's size.
    app.setFullscreen(true);
    ASSERT_TRUE(app.isFullscreen()) << c.what;
    app.runFrames(1);
    app.setFullscreen(false);
    // The window's own events of the change come in with the next frames.
    app.run(3);
    int w = 0, h = 0;
    SDL_GetWindowSize(app.window(), &w, &h);
    EXPECT_EQ(w, 900) << c.what;
    EXPECT_EQ(h, 620) << c.what;
    EXPECT_EQ(app.windowState(), (WindowSettings{900, 620, false, false})) << c.what;
  }
  Director::instance().reset();
}

TEST(WindowOpening, WithNoDisplayNoWindowOpensAndTheLogSaysWhy) {
  // SDL would fall back on a driver that draws nowhere; the game must not
  // run on unseen.
  const char* driver = getenv("SDL_VIDEODRIVER");
  const char* display = getenv("DISPLAY");
  // Copied before the variables are unset, as the pointers from `getenv` may not stay valid after
  // that.
  const std::string keptDriver = driver ? driver : "", keptDisplay = display ? display : "";
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("DISPLAY");
  std::vector<std::string> errors;
  // The sink holds `errors` by reference, so the previous one must be back before this test
  // returns. That is why the fatal assertion waits until after the restore.
  auto previous = setLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Director::instance().reset();
  AppConfig config;
  // With x11 as the sole driver and no `DISPLAY`, opening has to fail.
  config.videoDrivers = {"x11"};
  {
    Application app(config);
    EXPECT_FALSE(app.init());
    EXPECT_EQ(app.window(), nullptr);
  }
  setLogSink(std::move(previous));
  if (!keptDriver.empty()) setenv("SDL_VIDEODRIVER", keptDriver.c_str(), 1);
  if (!keptDisplay.empty()) setenv("DISPLAY", keptDisplay.c_str(), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("no window could be opened: x11: ", 0), 0u) << errors[0];
  // The prefix is 32 characters long, so a line of exactly 32 would carry no reason.
  EXPECT_GT(errors[0].size(), std::string("no window could be opened: x11: ").size()) << "SDL's reason is missing";
  Director::instance().reset();
}

}  // namespace
