#pragma once
// A strategy cast by one unit on a main target and its other targets: the
// cast display, the effect on every target, the accounting, combos and the
// end of the action.
#include <functional>
#include <memory>

#include "battle/General.h"
#include "rules/MagicInfo.h"

namespace battle {

class MagicAttack : public std::enable_shared_from_this<MagicAttack> {
 public:
  // Starts the sequence at once. isCalc false: no MP cost and no experience,
  // and the caster's action does not end (bursts, turn-begin casts).
  // The sequence keeps itself alive until it has run finalCallback.
  static std::shared_ptr<MagicAttack> start(GeneralPtr magicer, const rules::MagicInfoRow& magicConfig,
                                            GeneralPtr mainTarget, GeneralList targets,
                                            std::function<void()> finalCallback = nullptr, bool isCalc = true);

 private:
  MagicAttack() = default;
};

}  // namespace battle
