/*
 * Keeps one process-wide list of named steps and runs them by order number. Registration appends
 * in call order; sorting waits until the steps are asked for. A run walks a sorted copy and turns
 * the first exception into a failed result, so a step must be registered before the run begins to
 * take part in it.
 */
#include "core/Startup.h"

#include <algorithm>
#include <exception>

#include "core/AudioMgr.h"
#include "core/Config.h"
#include "core/DebugLog.h"
#include "core/ErrorHook.h"
#include "core/Profiler.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SdlAudioEngine.h"

namespace core {
namespace {
// Built on first use, so registration also works from another file's static initialisers.
std::vector<StartupStep>& steps() {
  static std::vector<StartupStep> s;
  return s;
}
}  // namespace

void registerStartupStep(int order, std::string name, std::function<void()> run) {
  if (name.empty() || !run) {
    engine::logError("start-up step refused: ", name.empty() ? "no name" : "no function for " + name);
    return;
  }
  auto& all = steps();
  // Names are unique across all order numbers; the first registration stays.
  if (std::any_of(all.begin(), all.end(), [&](const StartupStep& s) { return s.name == name; })) {
    engine::logError("start-up step registered twice: ", name);
    return;
  }
  all.push_back({order, std::move(name), std::move(run)});
}

std::vector<StartupStep> startupSteps() {
  std::vector<StartupStep> ordered = steps();
  // Stability keeps registration order among equals: orders 50, 10, 50 registered as a, b, c run
  // as b, a, c.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const StartupStep& a, const StartupStep& b) { return a.order < b.order; });
  return ordered;
}

void clearStartupSteps() { steps().clear(); }

StartupResult runStartup() {
  // The loop holds its own copy, so a step that registers or clears steps cannot invalidate it.
  for (const StartupStep& step : startupSteps()) {
    std::string message;
    try {
      step.run();
      continue;
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
      // Catches thrown values that carry no message.
      message = "unknown error";
    }
    engine::logError("start-up stopped at ", step.name, ": ", message);
    return {false, step.name, message};
  }
  // The default result is a success, also when no step is registered.
  return {};
}

void prepareEntryPoint() {
  installErrorHook();
  auto& files = engine::FileUtils::instance();
  files.setPopupNotify(false);
  files.addSearchPath("res/quelt/ui/");
  // The start-up checks look resources up, so the resource folder is known
  // before the packages load (the app adds it again, which changes nothing).
  files.addSearchPath("res/");
}

void installAudioBackEnd(bool headless) {
  engine::setAudioEngine(headless ? engine::createSilentAudioEngine() : engine::createAudioEngine());
}

void registerCoreStartupSteps() {
  registerStartupStep(StartupOrder::Settings, "settings", [] { useLaunchDialogPace(); });
  registerStartupStep(StartupOrder::CommonServices, "common services", [] {
    AudioMgr::install();
    ResMgr::install();
    Profiler::reset();
  });
  registerStartupStep(StartupOrder::DebugLog, "debug log", [] { installDebugLog(); });
}

}  // namespace core
