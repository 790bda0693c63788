#pragma once
// The start-up steps of the home-base panels, the equipment and shop screens.

namespace homebase {

// Registers this folder's start-up steps (hooks and event handlers it
// installs for the folders below it). Called once by the game's entry point.
void registerHomeBaseStartupSteps();

}  // namespace homebase
