#include "campaign/CampaignStartup.h"

#include "campaign/BigMapRunner.h"
#include "campaign/CampaignBattle.h"
#include "campaign/CityActionMenus.h"
#include "campaign/HomeMenus.h"
#include "campaign/SortieStartup.h"
#include "core/Startup.h"

namespace campaign {

void registerCampaignStartupSteps() {
  // One line per component that installs something at start-up.
  registerBigMapRunnerStartupStep();  // the campaign map and the home-base bar
  registerCampaignBattleStartupStep();  // campaign battles: set-up, end check, outcomes
  registerSortieStartupStep();  // the sortie menus and selection screen of the home-base bar
  registerCityActionMenusStartupStep();  // the recruiting and transfer menus of the home-base bar
  registerHomeMenusStartupStep();        // add-ons, tavern, practice and class change of the home-base bar
}

}  // namespace campaign
