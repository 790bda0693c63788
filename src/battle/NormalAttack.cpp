#include "battle/NormalAttack.h"

#include "engine/Log.h"

namespace battle {

// Stand-in until the sequence is built: the attacker's action ends.
std::shared_ptr<NormalAttack> NormalAttack::start(GeneralPtr attacker, GeneralPtr, GeneralList,
                                                  std::function<void()> finalCallback, int, int) {
  engine::logError("NormalAttack: not built yet");
  if (attacker) attacker->makeActionDone(std::move(finalCallback));
  else if (finalCallback) finalCallback();
  return nullptr;
}

}  // namespace battle
