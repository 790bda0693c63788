#pragma once
// Hands the equipment and shop screens to the home-base bar, which builds
// them through campaign::homeScreensHook().
namespace homebase {

// Installs both screen makers into the bar's hook.
void installHomeScreens();
// Empties the hook (tests).
void uninstallHomeScreens();

}  // namespace homebase
