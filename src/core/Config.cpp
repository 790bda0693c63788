#include "core/Config.h"

namespace core {

Config& config() {
  static Config c;
  return c;
}

void resetConfig() { config() = Config{}; }

}  // namespace core
