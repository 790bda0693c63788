#include "campaign/CampaignStartup.h"

#include "campaign/GameStartUI.h"
#include "core/Startup.h"

namespace campaign {

void registerCampaignStartupSteps() {
  // One line per component that installs something at start-up.
  registerGameStartUIStartupStep();  // the title screen
}

}  // namespace campaign
