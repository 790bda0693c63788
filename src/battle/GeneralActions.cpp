// The actions a unit starts on its turn (physical attack, special attack,
// strategy), the statuses its hits lay, and the scripted attack display.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/BigAttack.h"
#include "battle/General.h"
#include "battle/MagicAttack.h"
#include "battle/NormalAttack.h"
#include "core/EventConst.h"
#include "core/Random.h"
#include "core/TableUtils.h"
#include "engine/Log.h"
#include "rules/ItemInfo.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
using rules::EquipEffectInfo::EFFECT_ADD_HITSTATUS;

namespace {

// The drain of "北冥神功": every opponent within three cells loses its share
// (plus a fixed amount). Gives the sum taken, counted in full even where a
// unit had less HP left, and the units it brought down.
struct Drain {
  int sum = 0;
  GeneralList fallen;
};

Drain drainAround(General& unit, int extra) {
  Drain drain;
  for (const GeneralPtr& g : unit.getAroundEnemy(3)) {
    const int amount = static_cast<int>(std::floor(g->getMaxHp() * 0.15)) + extra;
    g->subHp(amount);
    drain.sum += amount;
    if (g->isDie()) drain.fallen.push_back(g);
  }
  return drain;
}

// The fallen go through their death step one after another, then `next`
// runs, so no dead unit stays shown when the cast begins.
void afterDeaths(const GeneralList& fallen, std::function<void()> next) {
  core::table::oneByOne(
      fallen, [](const GeneralPtr& g, core::table::Next step) { g->checkDie(std::move(step)); }, std::move(next));
}

constexpr const char* kDrainStatus = "北冥神功";

}  // namespace

// --- physical attack ------------------------------------------------------------

void General::attack(const GeneralPtr& mainTarget, const GeneralList& targets) {
  world::GameData& gd = world::gameData();
  world::WarScratch& war = gd.war;
  const std::string gid(getGid());

  // Guided extra attacks go to the other opponents in range, in range order.
  const int guided = getYinDaoCiShu();
  war.yindao[gid] = guided;
  if (guided > 0) {
    war.yindaoTargets.clear();
    for (const GeneralPtr& g : getAttackTargets()) {
      if (static_cast<int>(war.yindaoTargets.size()) >= guided) break;
      if (g != mainTarget) war.yindaoTargets.push_back(g);
    }
    war.yindaoIndex = 1;
  }

  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "NormalAttack流程Start");

  const std::string uid = getId();
  if (uid == "Brondar") war.brondar = war.brondar.value_or(1) + 1;
  if (uid == "Morvane") war.morvane = war.morvane.value_or(1) + 1;
  if (hasTF("愈战愈勇A") || hasTF("愈战愈勇B")) war.selquin = std::min(6, war.selquin.value_or(1) + 1);

  war.attacker = self();
  war.mainTarget = mainTarget;
  war.targets.assign(targets.begin(), targets.end());

  if (getArmyCategory() != "wen") {
    if (isProtagonist()) {
      // The repeated-target count belongs to one target: a new target starts it again.
      const bool sameTarget = mainTarget && gd.ZJtarget.lock() == mainTarget;
      if (!sameTarget) {
        gd.ZJtargetCount = 0;
      } else if (world::zhujiao().getSkill("专一") > 0) {
        ++gd.ZJtargetCount;
      }
      gd.ZJtarget = mainTarget;
    }
    NormalAttack::start(self(), mainTarget, targets);
    return;
  }

  // A civil unit attacks with its army's strategy on the main target's cell.
  GeneralWeak weak = self();
  auto cast = [weak, mainTarget] {
    auto g = weak.lock();
    if (!g) return;
    const std::optional<std::string> magicId = g->getMagicId();
    const rules::MagicInfoRow* config = magicId ? rules::InfoUtil::getMagicConfig(*magicId) : nullptr;
    if (!config || !mainTarget) {
      engine::logError(g->getId(), " has no strategy to attack with; its action ends");
      g->makeActionDone();
      return;
    }
    GeneralList hit = g->getMagicHitTargets(*config, mainTarget->getRow(), mainTarget->getCol());
    if (hit.empty()) hit.push_back(mainTarget);
    MagicAttack::start(g, *config, mainTarget, std::move(hit));
  };
  if (!hasStatus(kDrainStatus)) {
    cast();
    return;
  }
  const Drain drain = drainAround(*this, 0);
  if (drain.sum > 0) {
    subHp(-drain.sum);
    addMp(drain.sum / 10);
  }
  afterDeaths(drain.fallen, cast);
}

// --- special attack and strategy ---------------------------------------------------

void General::bigAttack(int row, int col) { BigAttack::start(self(), row, col); }

void General::magic(const rules::MagicInfoRow& magicConfig, const GeneralPtr& mainTarget, const GeneralList& targets) {
  // The row is copied: the cast may start after the caller's row is gone.
  auto config = std::make_shared<const rules::MagicInfoRow>(magicConfig);
  GeneralWeak weak = self();
  auto cast = [weak, config, mainTarget, targets] {
    if (auto g = weak.lock()) MagicAttack::start(g, *config, mainTarget, targets);
  };
  if (!hasStatus(kDrainStatus)) {
    cast();
    return;
  }
  const Drain drain = drainAround(*this, 30);
  if (drain.sum > 0) subHp(-drain.sum);
  afterDeaths(drain.fallen, cast);
}

// --- statuses laid by hits -------------------------------------------------------

bool General::hasAttackStatus() {
  const rules::ArmyRow& army = model->getArmyConfig();
  if (army.outStatus && core::Random::isTrigger(army.getOutStatusRate() * 100).value_or(false)) {
    armyOutStatusHit = true;
    return true;
  }
  return !model->hasEquipEffect(EFFECT_ADD_HITSTATUS).empty();
}

std::vector<std::string> General::getAttackStatus() {
  std::vector<std::string> statuses;
  const rules::ArmyRow& army = model->getArmyConfig();
  if (armyOutStatusHit) {
    if (army.outStatus) statuses.push_back(*army.outStatus);
    armyOutStatusHit = false;
  } else if (army.outStatus && core::Random::isTrigger(army.getOutStatusRate() * 100).value_or(false)) {
    statuses.push_back(*army.outStatus);
  }
  for (world::Equipment* item : model->hasEquipEffect(EFFECT_ADD_HITSTATUS)) {
    const rules::EquipEffect* effect = item->getEffectValue();
    const std::string* status = effect ? effect->getText() : nullptr;
    if (!status) continue;
    const rules::ItemRow* row = item->getConfig();
    const std::string name = row ? row->name : item->getId();
    // A few heavy weapons lay their status only now and then.
    if (name == "擂鼓瓮金锤" && core::randomInt(1, 10) > 3) continue;
    if ((name == "熟铜窝瓜锤" || name == "Doskel之弓") && core::randomInt(1, 10) > 5) continue;
    statuses.push_back(*status);
  }
  return statuses;
}

// --- scripted attack ---------------------------------------------------------------

void General::showPlotAttack(const GeneralPtr& hurter, const std::string& dir, std::function<void()> callback) {
  if (!callback) callback = [] {};
  GeneralWeak weak = self();
  GeneralWeak weakHurter = hurter;
  showAnimation("attack", dir, [weak, weakHurter, dir, callback] {
    auto g = weak.lock();
    if (!g) {
      callback();
      return;
    }
    g->showAnimation("stand", dir, [weakHurter, callback] {
      auto h = weakHurter.lock();
      if (!h) {
        callback();
        return;
      }
      h->showAnimation("hurt", "", [weakHurter, callback] {
        if (auto h2 = weakHurter.lock()) {
          h2->showAnimation("weak", "", callback);
        } else {
          callback();
        }
      });
    });
  });
}

}  // namespace battle
