#pragma once
// Start-up of the game, in its fixed order.
//
// The entry point first prepares the process (prepareEntryPoint: the error
// hook, no pop-ups for missing files, the search path "res/quelt/ui/"). Then
// the packages start one after another: each step publishes a subsystem's
// process-wide services (resets them to their start state, loads its data,
// registers its lasting event handlers), so a step may use only what the
// steps before it published. The steps of the subsystems above the app shell
// are registered by the executable, which links them all; the shell's own
// steps come from registerCoreStartupSteps().
//
// A step that throws stops start-up: runStartup() logs the step and the
// message and hands them back, and the executable shows them and exits.
#include <functional>
#include <string>
#include <vector>

namespace core {

// The order numbers of the packages. Steps run by ascending number; steps of
// equal number in the order they were registered.
namespace StartupOrder {
inline constexpr int Settings = 0;         // "QuickDialog" on; the scheduler and settings store
inline constexpr int LookConstants = 10;   // font, sizes, colours, animation times
inline constexpr int RuleData = 20;        // rule tables and their lookup layer
inline constexpr int BattleMap = 30;       // grid model constants and movement range
inline constexpr int BattleAI = 40;
inline constexpr int CommonServices = 50;  // events, random, audio, sprite-sheet counts, path searches
inline constexpr int UIKit = 60;
inline constexpr int BattleUnits = 70;
inline constexpr int GeneralRecords = 80;
inline constexpr int WorldState = 90;
inline constexpr int CampaignTables = 100;
inline constexpr int DebugLog = 110;       // the "mac" debug log, once every package is in place
}  // namespace StartupOrder

struct StartupStep {
  int order = 0;
  std::string name;
  std::function<void()> run;
};

struct StartupResult {
  bool ok = true;
  std::string failedStep;  // the name of the step that stopped start-up
  std::string message;     // what it said
  explicit operator bool() const { return ok; }
};

// Adds a step. An empty name or function is refused (logged).
void registerStartupStep(int order, std::string name, std::function<void()> run);
// The steps in the order they will run.
std::vector<StartupStep> startupSteps();
// Forgets every registered step (tests).
void clearStartupSteps();

// Runs every step in order and stops at the first one that throws; its name
// and message are logged as an error and returned.
StartupResult runStartup();

// The entry point's own preparation: installs the game's error hook, turns
// off pop-ups for missing files and adds the search path "res/quelt/ui/".
void prepareEntryPoint();

// The sound the entry point plays with: through SDL_mixer at a window when a
// device opens; headless, or without a device, the silent back end, which
// keeps no record of its calls.
void installAudioBackEnd(bool headless);

// The app shell's steps: the settings ("QuickDialog" true at every launch),
// the common services it owns (sound and sprite-sheet counts with their
// plot-end handlers, the profiler) and the "mac" debug log.
void registerCoreStartupSteps();

}  // namespace core
