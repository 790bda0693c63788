#include "homebase/HomeBaseStartup.h"

#include "core/Startup.h"

namespace homebase {

void registerHomeBaseStartupSteps() {
  // One line per component that installs something at start-up.
}

}  // namespace homebase
