// The quelt executable: starts the game in its window and runs until the
// window is closed or the game ends itself. `quelt --help` lists the options.
//
// The window keeps its size and fullscreen state (F11) between runs in the
// writable folder.
#include <SDL.h>

#include <iostream>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "core/MyApp.h"
#include "core/Startup.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/WindowSettings.h"
#include "engine/audio/AudioEngine.h"
#include "game/GameStartup.h"

namespace {

#ifndef QUELT_VERSION
#define QUELT_VERSION "unknown"
#endif

constexpr const char* kHelp =
    "usage: quelt [options]\n"
    "\n"
    "Starts the game in a window that can be resized, maximised and put in\n"
    "fullscreen with F11; the window keeps its size and state between runs.\n"
    "\n"
    "options:\n"
    "  --frames N             run the window for N frames, then quit\n"
    "  --headless-frames N    run N frames without a window\n"
    "  --screenshot PATH.png  after the frames, save the last one as PNG\n"
    "  --help                 show this help and quit\n"
    "  --version              show the version and quit\n";

int usage(const std::string& error) {
  std::cerr << "quelt: " << error << "\n\n" << kHelp;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const core::CommandLine options = core::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.action) {
    case core::CommandLine::Action::Help:
      std::cout << kHelp;
      return 0;
    case core::CommandLine::Action::Version:
      std::cout << "quelt " << QUELT_VERSION << "\n";
      return 0;
    case core::CommandLine::Action::Usage:
      return usage(options.error);
    case core::CommandLine::Action::Run:
      break;
  }
  engine::AppConfig config;
  config.headless = options.headless;
  const int frames = options.frames;
  const std::string& screenshot = options.screenshot;

  core::prepareEntryPoint();

  const std::string windowFile = engine::WindowSettings::defaultPath();
  if (!config.headless) {
    const engine::WindowSettings kept = engine::WindowSettings::load(windowFile);
    config.outputWidth = kept.width;
    config.outputHeight = kept.height;
    config.maximized = kept.maximized;
    config.fullscreen = kept.fullscreen;
  }

  int rc = 0;
  {
    engine::Application backend(config);
    if (!backend.init()) {
      // The reason is on stderr already.
      if (!config.headless) std::cerr << "quelt: --headless-frames N runs the game without a window\n";
      return 1;
    }
    core::installAudioBackEnd(config.headless);

    core::registerCoreStartupSteps();
    game::registerGameStartupSteps();
    const core::StartupResult started = core::runStartup();
    if (!started) {
      // Already logged; a player at the window sees it too.
      if (!config.headless && frames == 0) {
        const std::string text = started.failedStep + ": " + started.message;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "quelt", text.c_str(), nullptr);
      }
      rc = 1;
    } else {
      core::MyApp app;
      app.run();
      rc = backend.run(frames);
      // Only a player's run is kept, not a timed one.
      if (!config.headless && frames == 0) backend.windowState().save(windowFile);
      if (!screenshot.empty() && !backend.saveFrame(screenshot)) rc = 1;
    }
    // The scenes leave while every service is still there.
    engine::Director::instance().reset();
    engine::setAudioEngine(nullptr);
  }
  SDL_Quit();
  return rc;
}
