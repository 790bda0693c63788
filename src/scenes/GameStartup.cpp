#include "scenes/GameStartup.h"

#include "ai/AiMgr.h"
#include "battle/BattleServices.h"
#include "battlemap/MapView.h"
#include "campaign/CampaignStartup.h"
#include "core/Startup.h"
#include "homebase/HomeBaseStartup.h"
#include "rules/RuleData.h"
#include "scenes/ScenesStartup.h"
#include "story/StoryStartup.h"
#include "ui/UIKit.h"
#include "world/GameData.h"

namespace scenes {

void registerGameStartupSteps() {
  // The rule tables, the campaign tables among them, with every cross-reference.
  core::registerStartupStep(core::StartupOrder::RuleData, "rule data", [] { rules::loadRuleData(); });
  // The tip and dialog handlers, the error panel and the cover transition.
  ui::registerUIKitStartupStep();
  // The battle map view, made by the world state when a battle starts.
  battlemap::registerBattleMapStartupStep();
  // The battle AI's handlers of battle start and end.
  ai::registerAiStartupStep();
  // The formulas behind the general records' rolls and their view of the world.
  core::registerStartupStep(core::StartupOrder::BattleUnits, "battle units", [] { battle::installBattleServices(); });
  // The campaign record, its event handlers and the hooks it fills.
  world::registerWorldStateStartupStep();
  // The story battles, the campaign and title flow, the home-base screens and
  // the story scenes: the hooks the app shell and the battle map reach them by.
  story::registerStoryStartupSteps();
  campaign::registerCampaignStartupSteps();
  homebase::registerHomeBaseStartupSteps();
  registerScenesStartupSteps();
}

}  // namespace scenes
