#include "scenes/ScenesStartup.h"

#include "core/Startup.h"
#include "scenes/RPlotRunner.h"
#include "scenes/StoryDataCheck.h"

namespace scenes {

void registerScenesStartupSteps() {
  // One line per component that installs something at start-up.
  registerRPlotRunnerStartupStep();  // the story-scene player and the shipped story scripts
  registerStoryDataCheckStartupStep();  // the story's names against the tables and resources
}

}  // namespace scenes
