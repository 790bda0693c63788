#include "storybattle/StoryStartup.h"

#include "core/Startup.h"
#include "storybattle/SPlotRunner.h"

namespace storybattle {

void registerStoryStartupSteps() {
  // One line per component that installs something at start-up.
  registerSPlotRunnerStartupStep();  // the battle-script runner and the shipped scripts
}

}  // namespace storybattle
