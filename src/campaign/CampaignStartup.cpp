#include "campaign/CampaignStartup.h"

#include "core/Startup.h"

namespace campaign {

void registerCampaignStartupSteps() {
  // One line per component that installs something at start-up.
}

}  // namespace campaign
