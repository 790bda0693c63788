#pragma once
// The start-up steps of the story-scene player and its screens.

namespace storyscene {

// Registers this folder's start-up steps (hooks and event handlers it
// installs for the folders below it). Called once by the game's entry point.
void registerScenesStartupSteps();

}  // namespace storyscene
