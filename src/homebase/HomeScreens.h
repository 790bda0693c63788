#pragma once
// The equipment and shop screens as the home-base bar builds them
// (campaign::homeScreensHook(), filled with these makers by the game's
// wiring).
#include <functional>

#include "campaign/HomeScreensHook.h"

namespace homebase {

// The equipment screen, hidden; `closed` runs when its Close button is pressed.
campaign::HomeScreen makeEquipScreen(std::function<void()> closed);
// The shop screen, hidden, with its money title's refresh.
campaign::HomeScreen makeShopScreen(std::function<void()> closed);

}  // namespace homebase
