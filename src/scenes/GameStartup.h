#pragma once
// The start-up steps of every package above the app shell, each at its
// package's place in the order (the shell's own steps come from
// core::registerCoreStartupSteps()). The executable registers them, and so
// do the tests that play the whole game.
namespace scenes {

void registerGameStartupSteps();

}  // namespace scenes
