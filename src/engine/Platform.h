#pragma once
// The platform name the game's rules test ("android", "ios", "mac", "windows",
// and "linux" on our builds). A setting, so tests can reach every branch.
#include <string>

namespace engine {

const std::string& platformName();
void setPlatformName(std::string name);
// Desktop platforms: "windows", "mac" and "linux".
bool isDesktopPlatform();

}  // namespace engine
