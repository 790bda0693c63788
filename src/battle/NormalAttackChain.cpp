// What follows a physical strike: a double strike on the same target, the
// attacker's experience, and the end-of-strike decision between a guided
// attack on the next unit, a counter, a counter of the counter and the end of
// the action of the unit that began the exchange.
#include <utility>

#include "battle/NormalAttack.h"
#include "battle/NormalAttackDetail.h"

namespace battle {

using namespace attack_detail;

void NormalAttack::handleDoubleAttack() {
  // A clone slash is never doubled.
  const bool again = !fenshenzhan_ && attacker_->isDoubleAttack(*mainTarget_, attackBackCount_, doubleAttackCount_);
  if (again && canAct(attacker_) && mainTarget_->isAlive()) {
    attacker_->showString2("连击！");
    // The next strike takes over the list as this one built it, so its
    // splash and sweep units are not added a second time.
    strikeAgain(attacker_, mainTarget_, constructedTargets_, attackBackCount_, doubleAttackCount_ + 1, true);
    return;
  }
  showAttackView();
  handleAgainAttack();
}

void NormalAttack::showAttackView() {
  if (!attacker_->isPlayer()) return;
  std::vector<TargetResult> results;
  results.reserve(targetsInfo_.size());
  for (const TargetInfo& t : targetsInfo_) results.push_back({t.general.get(), t.isHited});
  attacker_->addExp(GeneralUtils::calcExp(*attacker_, results));
}

bool NormalAttack::nextGuidedTarget(GeneralPtr& target) {
  world::WarScratch& war = world::gameData().war;
  auto count = war.yindao.find(attacker_->getGid());
  if (count == war.yindao.end() || count->second <= 0 || war.yindaoTargets.empty()) return false;
  // Units that fell (or left the field) since the list was made are passed over.
  const int size = static_cast<int>(war.yindaoTargets.size());
  int index = std::max(war.yindaoIndex, 1);
  while (index <= size && !canAct(asGeneral(war.yindaoTargets[static_cast<std::size_t>(index - 1)].lock()))) ++index;
  if (index > size) {
    // Nobody left to guide the blow to: the strike ends as if the count were spent.
    count->second = 0;
    war.yindaoIndex = size;
    return false;
  }
  target = asGeneral(war.yindaoTargets[static_cast<std::size_t>(index - 1)].lock());
  // The index moves on before the guided strike starts.
  war.yindaoIndex = index + 1;
  if (war.yindaoIndex > size) {
    war.yindaoIndex = size;
    count->second = 0;
  }
  count->second -= 1;
  return true;
}

void NormalAttack::handleGuidedAttack(const GeneralPtr& target) {
  attacker_->showString2("引导攻击！");
  strikeAgain(attacker_, target, GeneralList{target}, ATTACK, 0, false);
}

void NormalAttack::endOriginatorsAction() {
  // The unit that began the exchange: the attacker of an attack or of the
  // counter of a counter, the main target of a counter.
  if (attackBackCount_ == COUNTER) {
    mainTarget_->makeActionDone(endStep());
  } else {
    attacker_->makeActionDone(endStep());
  }
}

void NormalAttack::counter() {
  GeneralList targets = mainTarget_->getHitTargets(attacker_->getRow(), attacker_->getCol());
  strikeAgain(mainTarget_, attacker_, std::move(targets), attackBackCount_ + 1, doubleAttackCount_, false);
}

void NormalAttack::handleAgainAttack() {
  // 1: a guided attack on the next unit of the list, while the attacker
  // stands. A follow-up guides nothing: it never ends an action, and the
  // guided strikes that end the exchange belong to the strike it interrupted.
  GeneralPtr guided;
  if (attackBackCount_ != FOLLOW_UP && canAct(attacker_) && nextGuidedTarget(guided)) {
    handleGuidedAttack(guided);
    return;
  }
  // 2: nobody left to answer, or the attacker allows no answer.
  if (mainTarget_->isDie() || attacker_->isCanMakeNoAttackBack()) {
    switch (attackBackCount_) {
      case ATTACK:
      case COUNTER_AGAIN:
        attacker_->makeActionDone(endStep());
        break;
      case COUNTER:
        if (!mainTarget_->isActionDone()) mainTarget_->makeActionDone();
        finish();
        break;
      default:
        finish();
        break;
    }
    return;
  }
  // 3: the main target answers when it can.
  if (attackBackCount_ == ATTACK || (attackBackCount_ == COUNTER && mainTarget_->isCanAttackBackAgain())) {
    if (!mainTarget_->isHunLuan() && canAct(attacker_) && canAct(mainTarget_)) {
      if (mainTarget_->isInAttackRange(*attacker_)) {
        mainTarget_->showString2("反击！");
        counter();
        return;
      }
      if (mainTarget_->getGid() == "Dravik") {
        counter();
        return;
      }
    }
    endOriginatorsAction();
    return;
  }
  // 4 to 6.
  switch (attackBackCount_) {
    case COUNTER:
      mainTarget_->makeActionDone(endStep());
      break;
    case COUNTER_AGAIN:
      attacker_->makeActionDone(endStep());
      break;
    default:
      finish();
      break;
  }
}

}  // namespace battle
