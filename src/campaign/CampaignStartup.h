#pragma once
// The start-up steps of the campaign map, the home base, its menus, the sortie, the title screen and versus mode.

namespace campaign {

// Registers this folder's start-up steps (hooks and event handlers it
// installs for the folders below it). Called once by the game's entry point.
void registerCampaignStartupSteps();

}  // namespace campaign
