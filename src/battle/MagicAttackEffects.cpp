// The strategy cast's effect step: the three modes, the resolution of one
// target (hit and status rolls, dodges, the effect by kind, the HP-loss
// modifiers, the weather), and the after-effects.
#include <utility>

#include "battle/CharViewConst.h"
#include "battle/GeneralUtils.h"
#include "battle/Magic.h"
#include "battle/MagicAttack.h"
#include "battle/MagicAttackDetail.h"
#include "core/Assert.h"
#include "core/EventConst.h"
#include "core/TableUtils.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
using namespace magic_detail;

namespace {

void addEffect(const GeneralPtr& unit, const rules::MagicInfoRow& row) {
  if (!row.animationConfig) return;
  unit->addChild(Magic::create(&row, *row.animationConfig), CharViewConst::ZORDER_GENERAL_MAGIC);
}

// The facing from a unit's cell towards a cell; none on the same cell (the
// unit keeps its facing).
std::string facingTowards(const General& unit, int row, int col) {
  return MapUtils::calcDirection(unit.getRow(), unit.getCol(), row, col).value_or("");
}

}  // namespace

void MagicAttack::handleMagicType() {
  targetsInfo_.clear();
  auto self = shared_from_this();

  if (magicConfig_.randomTargets) {
    handleRandomTargetsMagic(*magicConfig_.randomTargets);
    return;
  }

  if (hurtType_ == "randomMagic") {
    // One target after another, each with a row drawn for it and a sure hit.
    core::table::oneByOne(
        targets_,
        [self](const GeneralPtr& target, core::table::Next next) {
          const std::vector<std::string>& names = *self->magicConfig_.randomMagics;
          const std::string& name = names[draw(1, static_cast<int>(names.size())) - 1];
          const rules::MagicInfoRow* row = rules::InfoUtil::getMagicConfig(name);
          core::gameAssert(row != nullptr, "策略错误，不是有效的策略:" + name);
          core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, target);
          self->handleNormalMagic(target, *row, true, std::move(next));
        },
        [self] { self->handleOutStatus(); });
    return;
  }

  // Every target at once; the after-effects follow the last of them.
  core::table::walkAll(
      targets_,
      [self](const GeneralPtr& target, core::table::Done done) {
        self->handleNormalMagic(target, self->magicConfig_, false, std::move(done));
      },
      [self] { self->handleOutStatus(); });
}

bool MagicAttack::dodges(const General& target, const rules::MagicInfoRow& row) const {
  // The two defence statuses turn away only what would harm the unit.
  // The second one is tried when the first gave no dodge.
  if (!row.isGood()) {
    if (target.hasStatus("绝对防御") && draw(1, 2) == 1) return true;
    if (target.hasStatus("初级防御") && draw(1, 3) == 1) return true;
  }
  return target.getId() == "Harrowin" && magicer_->getDir() == target.getOppositeDir() && draw(1, 10) < 4;
}

void MagicAttack::applyHpLossModifiers(const General& target, const rules::MagicInfoRow& row, double& h, double& m) {
  const world::ProtagonistRecord& zhujiao = world::zhujiao();
  const bool zj = magicer_->isProtagonist();

  // The protagonist's great strategies add part of his physical blow; the
  // cast's own row decides, also in random sub-row mode.
  const std::string& name = magicConfig_.name;
  double k = 0;
  if (name == "天雷破") k = 0.7;
  if (name == "横扫千军") k = 1.3;
  if (name == "降龙十八掌") k = 1;
  if (name == "Halvane九剑") k = 2;
  if (name == "打狗棒法") k = 1.5;
  if (k != 0) h += k * GeneralUtils::_calcEstimatedAttackDamge(*magicer_, target);

  if (zj && zhujiao.tianfu == "智力") h += 0.1 * magicer_->model->getMaxMp();
  if (target.isProtagonist() && zhujiao.tianfu == "防御") {
    const double cap = 0.2 * target.model->getMaxHp();
    if (draw(1, 10) > 3 && cap < h) h = cap;
  }
  if (target.getId() == "Raddock" && draw(1, 10) <= 3) h *= 1.3;
  if (magicer_->getId() == "Kestrin") m = h;
  if (magicer_->getId() == "Coswyn") {
    const int maxHp = magicer_->getMaxHp();
    const double share = maxHp > 0 ? static_cast<double>(magicer_->getCurrentHp()) / maxHp : 1;
    h *= 1.5 - 0.5 * share;
  }

  // The terrain under the target.
  const rules::MapTileRow& tile = MapUtils::getTileInfo(target.getRow(), target.getCol());
  const std::string_view element = row.element();
  if (element == "fire" && tile.waterSupport) h *= 0.8;
  if (element == "water" && tile.waterSupport) h *= 1.25;
  if (element == "fire" && tile.fireSupport) h *= 1.15;
  if (element == "wind" && tile.windSupport) h *= 1.2;
  if (element == "mountain" && tile.mountainSupport) h *= 1.3;

  // The caster drinks from the blow, before the cap of the accounting.
  auto heal = [this](int amount) {
    if (amount != 0) magicer_->subHp(-amount);
  };
  if (magicer_->hasTF("法术吸血A")) heal(floorInt(h));
  if (magicer_->hasTF("法术吸血B")) heal(floorInt(h * 0.7));
  if (magicer_->hasTF("法术吸血C")) heal(floorInt(h * 0.5));
  if (zj) {
    heal(floorInt(h * 0.16 * zhujiao.getSkill("嗜血")));
    const int mp = floorInt(h * 0.1 * zhujiao.getSkill("回梦"));
    if (mp != 0) magicer_->addMp(mp);
  }
}

void MagicAttack::handleNormalMagic(const GeneralPtr& target, const rules::MagicInfoRow& row, bool forceHit,
                                    std::function<void()> done) {
  addEffect(target, row);
  const std::string blockDir = facingTowards(*target, magicerRow_, magicerCol_);
  const std::string kind = row.hurtType.value_or("");

  // Two rolls: the hit, and whether the row's status lands.
  bool isHited = forceHit || magicer_->isMagicHited(*target, row);
  bool isStatusHited = forceHit || magicer_->isMagicHited(*target, row);
  if (isHited && dodges(*target, row)) isHited = false;

  if (!isHited) {
    targetInfo info;
    info.general = target;
    info.outStatus = row.outStatus;
    // Only a damaging row lays its status on a unit it missed.
    info.isStatusHited = isStatusHited && !(row.outStatus && kind != "subHp");
    targetsInfo_.push_back(std::move(info));
    target->defense(blockDir, std::move(done));
    return;
  }

  double h = 0;
  double m = 0;
  const world::ProtagonistRecord& zhujiao = world::zhujiao();
  if (kind == "subHp") {
    h = GeneralUtils::calcMagicDamge(*magicer_, *target, row).normalDamgeLimit;
    applyHpLossModifiers(*target, row, h, m);
  } else if (kind == "addHp" || kind == "addHpRemoveStatus") {
    h = GeneralUtils::calcMagicDamge(*magicer_, *target, row).normalDamgeLimit;
    if (magicer_->isProtagonist() && zhujiao.tianfu == "智力") h -= 0.1 * magicer_->model->getMaxMp();
  } else if (kind == "subMp" || kind == "addMp") {
    m = GeneralUtils::calcMagicDamge(*magicer_, *target, row).normalDamgeLimit;
  } else if (kind == "status") {
    isStatusHited = true;
  }

  if (row.weatherChange) {
    world::gameData().setWeather(*row.weatherChange);
    core::EventMgr::triggerEvent(EC::SHOW_WEATHER);
  }

  targetInfo info;
  info.general = target;
  info.isHited = true;
  info.hpDamge = floorInt(h);
  info.mpDamge = floorInt(m);
  info.outStatus = row.outStatus;
  info.isStatusHited = isStatusHited;
  targetsInfo_.push_back(info);

  if (kind == "refreshAction") {
    target->refreshAction();
    done();
    return;
  }
  if (row.isGood()) {
    target->excitation(-info.hpDamge, -info.mpDamge, std::move(done));
  } else {
    target->hurt(info.hpDamge, info.mpDamge, std::move(done));
  }
}

void MagicAttack::handleRandomTargetsMagic(int n) {
  GeneralList living;
  for (const GeneralPtr& g : targets_)
    if (present(g) && g->isAlive()) living.push_back(g);
  if (n <= 0 || living.empty()) {
    showAttackView();
    return;
  }

  auto self = shared_from_this();
  const GeneralPtr target = living[draw(1, static_cast<int>(living.size())) - 1];
  addEffect(target, magicConfig_);
  auto next = [self, n] {
    if (self->onMap()) self->handleRandomTargetsMagic(n - 1);
  };

  targetInfo info;
  info.general = target;
  info.isRandomStrike = true;
  if (!magicer_->isMagicHited(*target, magicConfig_)) {
    targetsInfo_.push_back(info);
    target->defense(facingTowards(*target, magicerRow_, magicerCol_), next);
    return;
  }

  // Each strike is capped like every other HP loss.
  const int h = std::min(floorInt(GeneralUtils::calcMagicDamge(*magicer_, *target, magicConfig_).normalDamgeLimit),
                         MAX_DAMAGE);
  info.isHited = true;
  info.hpDamge = h;
  targetsInfo_.push_back(info);
  target->hurt(h, 0, [self, target, h, next] {
    target->setAttacker(self->magicer_);
    HurtEntry entry;
    entry.general = target;
    entry.hpDamge = h;
    showHurtViewList({entry}, self->magicer_, next);
  });
}

void MagicAttack::handleOutStatus() {
  auto self = shared_from_this();
  const bool removesBadStatuses = hurtType_ == "removeStatus" || hurtType_ == "addHpRemoveStatus";
  core::table::oneByOne(
      targetsInfo_,
      [removesBadStatuses](const targetInfo& info, core::table::Next next) {
        if (!present(info.general)) {
          next();
        } else if (removesBadStatuses) {
          // Cures reach every unit of the cast, hit or not.
          info.general->removeAllBadStatus(std::move(next));
        } else if (info.outStatus && info.isStatusHited) {
          info.general->addStatus(*info.outStatus, std::move(next));
        } else {
          next();
        }
      },
      [self] { self->showAttackView(); });
}

}  // namespace battle
