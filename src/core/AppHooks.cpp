/*
 * Keeps each hook set in a function-local static, which is built on first use and overwritten in
 * place by a reset.
 */
#include "core/AppHooks.h"

namespace core {

SceneHooks& sceneHooks() {
  static SceneHooks h;
  return h;
}

WorldHooks& worldHooks() {
  static WorldHooks h;
  return h;
}

void resetAppHooks() {
  sceneHooks() = SceneHooks{};
  worldHooks() = WorldHooks{};
}

}  // namespace core
