#include "game/GameStartup.h"

#include "ai/AiMgr.h"
#include "battle/BattleServices.h"
#include "battlemap/MapView.h"
#include "campaign/CampaignStartup.h"
#include "core/Startup.h"
#include "game/GameFlow.h"
#include "rules/RuleData.h"
#include "storybattle/StoryStartup.h"
#include "storyscene/ScenesStartup.h"
#include "ui/UIKit.h"
#include "world/GameData.h"

namespace game {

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
  // The story battles' scripts, the campaign's own start-up (its map, battles
  // and home-base menus) and the story scenes' scripts and data check.
  storybattle::registerStoryStartupSteps();
  campaign::registerCampaignStartupSteps();
  storyscene::registerScenesStartupSteps();
  // Last, once every package it wires is in place: the game's flow, every
  // hook from the title to the ending in one file.
  registerGameFlowStartupStep();
}

}  // namespace game
