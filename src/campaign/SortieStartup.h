#pragma once
// Puts the sortie road into the home-base bar: its sortie-city and
// target-city menus (the menu fields "itemMenu" and "itemMenu2") and the
// sortie selection screen it opens at OPEN_XUAN_REN_UI.

namespace campaign {

// Installs the two menu makers and the screen opener of the bar.
void installSortie();
// Registers installSortie as a start-up step.
void registerSortieStartupStep();

}  // namespace campaign
