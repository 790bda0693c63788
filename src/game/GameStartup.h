#pragma once
// The start-up steps of every subsystem above the app shell, each at its
// package's place in the order. The game's executable and the arena (the
// computer-vs-computer battle runner) start the same game through it.

namespace game {

// Registers the steps of the rule data, the UI kit, the battle map, the AI,
// the battle units, the world state, the story battles, the campaign, the
// story scenes and, last, the game's flow (GameFlow.h). The app shell's own
// steps are core::registerCoreStartupSteps().
void registerGameStartupSteps();

}  // namespace game
