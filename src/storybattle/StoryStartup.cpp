#include "story/StoryStartup.h"

#include "core/Startup.h"
#include "story/SPlotRunner.h"

namespace story {

void registerStoryStartupSteps() {
  // One line per component that installs something at start-up.
  registerSPlotRunnerStartupStep();  // the battle-script runner and the shipped scripts
}

}  // namespace story
