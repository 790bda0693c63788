#include "story/StoryStartup.h"

#include "core/Startup.h"

namespace story {

void registerStoryStartupSteps() {
  // One line per component that installs something at start-up.
}

}  // namespace story
