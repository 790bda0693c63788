#pragma once
// The start-up steps of the story battles (battle-script runner, victory banner, reward panel).

namespace storybattle {

// Registers this folder's start-up steps (hooks and event handlers it
// installs for the folders below it). Called once by the game's entry point.
void registerStoryStartupSteps();

}  // namespace storybattle
