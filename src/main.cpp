// The quelt executable: opens the game window and runs until it is closed.
//
//   quelt                                   the window, until closed
//   quelt --frames N [--screenshot out.png] the window for N frames
//   quelt --headless-frames N [--screenshot out.png]
//                                           N frames without a window (smoke runs)
#include <cstdlib>
#include <iostream>
#include <string>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Scene.h"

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

  int rc = 0;
  {
    engine::Application app(config);
    if (!app.init()) return 1;
    engine::Director::instance().runWithScene(engine::Scene::create());
    rc = app.run(frames);
    if (!screenshot.empty() && !app.saveFrame(screenshot)) rc = 1;
    engine::Director::instance().reset();
  }
  return rc;
}
