#pragma once
// The configuration switches of the game, set once before anything else is
// loaded. Most of them tell the platform layer how much debugging to show;
// a few switch debug output of the combat formulas and the story-scene runner.
// They are process-wide values, mutable only so that tests can reach the
// branches they guard (resetConfig() brings back the shipped values).
#include <string>

namespace core {

struct Config {
  // Debug level of the platform layer; at 2 every unit sprite also gets a
  // white 46 x 46 outline inside its cell.
  int DEBUG = 0;
  bool DEBUG_FPS = false;            // frame-rate display
  bool DEBUG_MEM = false;            // memory report every 10 seconds
  bool LOAD_DEPRECATED_API = false;  // the platform's deprecated function set
  bool LOAD_SHORTCODES_API = true;   // the platform's short-hand function set
  std::string CONFIG_SCREEN_ORIENTATION = "landscape";
  int CONFIG_SCREEN_WIDTH = 800;   // design width, and the desktop window's width
  int CONFIG_SCREEN_HEIGHT = 533;  // the desktop window's height
  // Scale = screen width / 800; the design height follows the aspect ratio.
  std::string CONFIG_SCREEN_AUTOSCALE = "FIXED_WIDTH";
  bool DEBUG_SHOW_DAMGEINFO = false;  // the formulas log every damage record
  bool DEBUG_SHOW_AI_UTILS = false;
  bool DEBUG_SHOW_RPLOT_GRID = false;  // debug grid behind story scenes and the campaign map
  bool DEBUG_MAP_VIEW_INFO = false;
  bool RPLOT_UNION_DIALOG = false;         // a dialog command carries a list of dialogs
  bool RPLOT_UNION_SCENE_DIALOG = true;    // consecutive scene dialogs merged into one
  bool RPLOT_UNION_ROLEMOVE = true;        // consecutive role moves merged into one
  bool PLOT_NEED_SHOW_IGNORE_CMD = false;
  bool RPLOT_QUICK_TEST = false;  // story-scene introductions and dialogs complete at once
};

// The process-wide switches.
Config& config();
// Back to the shipped values.
void resetConfig();

// The reading pace. "QuickDialog" is the setting in force: on, lines close
// by themselves a short time after they are shown; off, each waits for the
// player's tap. The campaign and versus play with it on (its value at every
// launch and whenever the title comes back); the story plays at its own
// pace, the one the player last ticked on its 快速对话 box, kept across
// launches under its own key and off until he ticks it.
inline constexpr const char* kQuickDialogKey = "QuickDialog";
inline constexpr const char* kStoryQuickDialogKey = "StoryQuickDialog";

// The setting in force (on when the store has none).
bool isQuickDialog();
// The campaign's pace: on.
void useLaunchDialogPace();
// The story's pace: its remembered value.
void useStoryDialogPace();
// The player's tick on the story's box: the setting in force and the story's value.
void setStoryQuickDialog(bool on);

}  // namespace core
