#include "scenes/ScenesStartup.h"

#include "core/Startup.h"

namespace scenes {

void registerScenesStartupSteps() {
  // One line per component that installs something at start-up.
}

}  // namespace scenes
