#pragma once
// The physical attack of one unit on a main target and its other targets:
// announcement, strikes, counters, double strikes, after-hit effects and the
// end of the action.
#include <functional>
#include <memory>

#include "battle/General.h"

namespace battle {

class NormalAttack : public std::enable_shared_from_this<NormalAttack> {
 public:
  // Starts the sequence at once. attackBackCount counts the counter-attacks of
  // the exchange (0 for the attacker's own strike; the follow-up after a
  // defence passes 10), doubleAttackCount the extra strikes already made.
  // The sequence keeps itself alive until it has run finalCallback.
  static std::shared_ptr<NormalAttack> start(GeneralPtr attacker, GeneralPtr mainTarget, GeneralList targets,
                                             std::function<void()> finalCallback = nullptr,
                                             int attackBackCount = 0, int doubleAttackCount = 0);

 private:
  NormalAttack() = default;
};

}  // namespace battle
