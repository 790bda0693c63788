/*
 * Keeps one process-wide platform name, "linux" until replaced; the desktop test compares it
 * exactly, so case matters.
 */
#include "engine/Platform.h"

namespace engine {
namespace {
std::string& name() {
  static std::string n = "linux";
  return n;
}
}  // namespace

const std::string& platformName() { return name(); }
void setPlatformName(std::string n) { name() = std::move(n); }
bool isDesktopPlatform() {
  const auto& n = name();
  return n == "windows" || n == "mac" || n == "linux";
}

}  // namespace engine
