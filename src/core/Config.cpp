/*
 * Holds the switches in one static object and keeps the dialog pace in the engine's stored
 * settings under two keys.
 */
#include "core/Config.h"

#include "engine/UserDefault.h"

namespace core {

Config& config() {
  static Config c;
  return c;
}

void resetConfig() { config() = Config{}; }

bool isQuickDialog() { return engine::UserDefault::instance().getBoolForKey(kQuickDialogKey, true); }

void useLaunchDialogPace() { engine::UserDefault::instance().setBoolForKey(kQuickDialogKey, true); }

void useStoryDialogPace() {
  auto& store = engine::UserDefault::instance();
  // Copies the remembered value into the setting in force and leaves the story's own key
  // untouched, so a launch reset cannot lose it.
  store.setBoolForKey(kQuickDialogKey, store.getBoolForKey(kStoryQuickDialogKey, false));
}

void setStoryQuickDialog(bool on) {
  auto& store = engine::UserDefault::instance();
  store.setBoolForKey(kStoryQuickDialogKey, on);
  store.setBoolForKey(kQuickDialogKey, on);
}

}  // namespace core
