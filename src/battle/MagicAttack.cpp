#include "battle/MagicAttack.h"

#include "engine/Log.h"

namespace battle {

// Stand-in until the sequence is built: a counted cast ends the caster's action.
std::shared_ptr<MagicAttack> MagicAttack::start(GeneralPtr magicer, const rules::MagicInfoRow&, GeneralPtr,
                                                GeneralList, std::function<void()> finalCallback, bool isCalc) {
  engine::logError("MagicAttack: not built yet");
  if (magicer && isCalc) magicer->makeActionDone(std::move(finalCallback));
  else if (finalCallback) finalCallback();
  return nullptr;
}

}  // namespace battle
