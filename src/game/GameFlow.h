#pragma once
// The game's wiring: every hook through which a lower folder reaches the
// pieces above it, installed in one place, in the order a player meets them.
// GameFlow.cpp reads as the game's flow; src/storyscene/StoryChain.cpp and
// src/core/MainScene.cpp tell how a story scene reaches its battle and back.
//
// Left with their packages, since they are part of a service rather than of
// the flow and live and end with it: the world state's fields the app shell
// reads (core::worldHooks, filled by GameData::init), the battle map view the
// world state makes when a battle starts, a unit's info view, and the
// campaign's own menu makers inside its home-base bar.

namespace game {

// Installs every hook of the flow (title, campaign, versus, story scenes and
// battles, the loss panel's road, the ending, the home base's screens) and the
// one lasting NEXT_PLOT handler that hands over between plots. Calling it
// again replaces what it installed.
void installGameFlow();
// Registers installGameFlow as a start-up step, after every package it wires.
void registerGameFlowStartupStep();

}  // namespace game
