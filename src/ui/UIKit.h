#pragma once
// The UI kit as a package: its lasting event handlers (the tips and dialogs
// forget their boxes at plot end and scene exit) and the error panel behind
// the game's error hook, installed by the start-up step; and a reset to the
// start state for tests. The main scene's cover transition
// (makeDividedCoverTransition) is installed by the game's wiring.
namespace ui {

// Registers the plot-end and scene-exit handlers of the tip and dialog
// services (once).
void installUIKitHandlers();
// Everything the package publishes: the handlers above and the error panel
// as the panel of the error hook.
void installUIKit();
// Registers installUIKit as the start-up step of the UI kit.
void registerUIKitStartupStep();
// Unregisters the handlers and forgets every remembered tip and dialog.
void resetUIKit();

}  // namespace ui
