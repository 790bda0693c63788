#include "storyscene/ScenesStartup.h"

#include "core/Startup.h"
#include "storyscene/RPlotRunner.h"
#include "storyscene/StoryDataCheck.h"

namespace storyscene {

void registerScenesStartupSteps() {
  // One line per component that installs something at start-up.
  registerRPlotRunnerStartupStep();  // the story-scene player and the shipped story scripts
  registerStoryDataCheckStartupStep();  // the story's names against the tables and resources
}

}  // namespace storyscene
