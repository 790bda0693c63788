#pragma once
// The battle maps the game names, each built from its plan: size, the side
// the player's army starts on, a landscape, and the start objects its battles
// need. A map number gives the same map on every run.
#include <string>
#include <vector>

#include "Field.h"

namespace mapgen {

struct BuiltMap {
  int number = 0;
  Field field;
  std::vector<Start> player, friends, enemy;  // start index = position
};

// Every map number the game loads, in ascending order.
std::vector<int> mapNumbers();

// Builds map `number`; throws std::runtime_error when the plan cannot be met.
BuiltMap buildMap(int number);

}  // namespace mapgen
