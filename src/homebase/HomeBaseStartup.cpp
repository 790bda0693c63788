#include "homebase/HomeBaseStartup.h"

#include "core/Startup.h"
#include "homebase/HomeScreens.h"

namespace homebase {

void registerHomeBaseStartupSteps() {
  // One line per component that installs something at start-up.
  installHomeScreens();
}

}  // namespace homebase
