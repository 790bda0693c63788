// The quelt executable: starts the game in its window and runs until the
// window is closed or the game ends itself.
//
//   quelt                                   the window, until closed
//   quelt --frames N [--screenshot out.png] the window for N frames
//   quelt --headless-frames N [--screenshot out.png]
//                                           N frames without a window (smoke runs)
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/MyApp.h"
#include "core/Startup.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/audio/AudioEngine.h"
#include "scenes/GameStartup.h"

namespace {

int usage() {
  std::cerr << "usage: quelt [--frames N | --headless-frames N] [--screenshot path.png]\n";
  return 2;
}

bool parseCount(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v <= 0 || v > 1000000) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  engine::AppConfig config;
  int frames = 0;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--frames" || arg == "--headless-frames") && i + 1 < argc) {
      if (!parseCount(argv[++i], frames)) return usage();
      config.headless = arg == "--headless-frames";
    } else if (arg == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      return usage();
    }
  }
  if (config.headless && frames == 0) return usage();

  core::prepareEntryPoint();

  int rc = 0;
  {
    engine::Application backend(config);
    if (!backend.init()) return 1;
    core::installAudioBackEnd(config.headless);

    core::registerCoreStartupSteps();
    scenes::registerGameStartupSteps();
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
      if (!screenshot.empty() && !backend.saveFrame(screenshot)) rc = 1;
    }
    // The scenes leave while every service is still there.
    engine::Director::instance().reset();
    engine::setAudioEngine(nullptr);
  }
  SDL_Quit();
  return rc;
}
