/*
 * Runs one item use as a chain of continuations: start() checks and spends, moveIcon() times each
 * icon, useForTarget() handles the target's side and applyEffects() makes the remaining changes.
 * The stages' lambdas hold a shared pointer to the ItemUse, so the object lives while a stage is
 * pending. HP and MP gains leave as negative losses in a HurtEntry, the sign rule shared with the
 * attack code.
 */
#include "battle/ItemUse.h"

#include <utility>

#include "battle/CharViewConst.h"
#include "battle/Magic.h"
#include "battle/MagicAttack.h"
#include "core/Assert.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "rules/Ranges.h"
#include "rules/ResPathInfo.h"
#include "rules/StatusInfo.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"

namespace battle {

namespace {

// Above every layer of the unit's own node.
constexpr int kIconZ = 1000;
constexpr float kCellCentre = 24;

// The cast is valid because isConsumable() has been asked first. A missing row and a row of
// another kind both give nullptr, so callers need one test.
const rules::ConsumableRow* consumableRow(const std::string& itemId) {
  const rules::ItemRow* row = rules::InfoUtil::getItemConfig(itemId);
  if (!row || !row->isConsumable()) return nullptr;
  return static_cast<const rules::ConsumableRow*>(row);
}

// The item's icon on a unit's node, moving by dy in ICON_TIME, then removed
// before `next` runs.
void moveIcon(const rules::ConsumableRow& row, const GeneralPtr& unit, float y, float dy, std::function<void()> next) {
  engine::SpritePtr icon;
  if (std::optional<std::string> path = rules::InfoUtil::getItemPath(row.icon, row.type)) {
    icon = engine::Sprite::create(*path);
  }
  // A missing path and a null sprite both end in a blank one, because the action below must run on
  // something for next to be called.
  if (!icon) icon = engine::Sprite::create();
  icon->setPosition(kCellCentre, y);
  unit->addChild(icon, kIconZ);
  std::weak_ptr<engine::Sprite> weak = icon;
  icon->runAction(engine::Sequence::create(
      engine::MoveBy::create(ItemUse::ICON_TIME, engine::Vec2(0, dy)), engine::CallFunc::create([weak, next] {
        if (auto i = weak.lock()) i->removeFromParent();
        if (next) next();
      })));
}

}  // namespace

std::shared_ptr<ItemUse> ItemUse::start(const std::string& itemId, GeneralPtr user, GeneralPtr target,
                                        std::function<void()> callback) {
  const rules::ConsumableRow* row = consumableRow(itemId);
  core::gameAssert(row != nullptr, "有问题，使用了不存在的道具");
  core::gameAssert(user && target, "有问题，使用了不存在的道具");
  // Refusal comes before the object exists and before the inventory is touched. The caller gets
  // nullptr, but a callback it passed has already run.
  if (!canUse(itemId, *target)) {
    engine::logInfo("道具无法使用：" + itemId + "（" + target->getName() + "）");
    if (callback) callback();
    return nullptr;
  }
  std::shared_ptr<ItemUse> self(new ItemUse(*row));

  // The inventory changes before anything is shown.
  if (user->isPlayer()) world::gameData().subItem(itemId);

  if (user == target) {
    self->useForTarget(itemId, target, std::move(callback));
    return self;
  }
  moveIcon(*row, user, kCellCentre, ICON_MOVE, [self, itemId, target, callback = std::move(callback)]() mutable {
    self->useForTarget(itemId, target, std::move(callback));
  });
  return self;
}

void ItemUse::useForTarget(const std::string&, const GeneralPtr& target, std::function<void()> callback) {
  auto self = shared_from_this();
  // An item used when hurt runs beside the attack that hurt the unit: the
  // cheer would cut off the hurt or counter the attack waits for.
  if (!target->isPlayingOnce()) target->excitation(0, 0);
  // The icon starts at 24 + 10 = 34 and sinks to 24, the reverse of its rise over the user.
  moveIcon(row_, target, kCellCentre + ICON_MOVE, -ICON_MOVE, [self, target, callback = std::move(callback)]() mutable {
    // Kept as a continuation so that the gains are measured after a level-up or promotion has
    // finished.
    auto effects = [self, target, callback = std::move(callback)]() mutable {
      self->applyEffects(target, std::move(callback));
    };
    // A row with both levelAdd and armyUp takes just the level branch, which is why canUse() asks
    // canArmyUp() only for rows without levelAdd.
    if (self->row_.levelAdd) {
      target->levelUp(*self->row_.levelAdd, std::move(effects));
    } else if (self->row_.armyUp) {
      target->armyUp(std::move(effects));
    } else {
      effects();
    }
  });
}

bool ItemUse::canUse(const std::string& itemId, const General& target) {
  const rules::ConsumableRow* row = consumableRow(itemId);
  if (!row) return false;
  if (row->armyUp && !row->levelAdd) return target.model && target.model->canArmyUp();
  // A level item on a record at the highest level would be used up for nothing.
  if (row->levelAdd && target.model && target.model->getLevel() >= rules::range::Level.max()) return false;
  return true;
}

int ItemUse::hpGain(const rules::ConsumableRow& row, const General& target) {
  // The amount is not cut to the missing part: with an hpAdd of 50, a unit at 90 of 100 HP gets 50
  // here, and one at 100 gets 0.
  return target.getCurrentHp() >= target.getMaxHp() ? 0 : row.hpAdd.value_or(0);
}

int ItemUse::mpGain(const rules::ConsumableRow& row, const General& target) {
  return target.getCurrentMp() >= target.getMaxMp() ? 0 : row.mpAdd.value_or(0);
}

void ItemUse::applyEffects(const GeneralPtr& target, std::function<void()> callback) {
  // Permanent stat bonuses: the keys of the bonus mapping that the row names.
  if (row_.addProps) {
    for (const auto& [prop, field] : world::GeneralDataConst::ADD_PROP_MAPPING) {
      (void)field;
      if (const int* amount = row_.addProps->find(prop)) target->addBasicProp2(prop, *amount);
    }
  }

  const int hp = hpGain(row_, *target);
  const int mp = mpGain(row_, *target);

  // Removal goes before the new status, so a row that cures and gives the same one leaves the unit
  // with it.
  if (row_.statusRemove) target->removeStatus(*row_.statusRemove);
  if (row_.outStatus) {
    target->addStatus(*row_.outStatus);
    const rules::StatusRow* status = rules::InfoUtil::getStatusConfig(*row_.outStatus);
    if (status && status->animationConfig) {
      target->addChild(Magic::create(nullptr, *status->animationConfig), CharViewConst::ZORDER_GENERAL_MAGIC);
    }
  }

  if (hp == 0 && mp == 0) {
    if (callback) callback();
    return;
  }
  HurtEntry entry;
  entry.general = target;
  entry.hpDamge = -hp;
  entry.mpDamge = -mp;
  showHurtViewList({entry}, target, std::move(callback));
}

}  // namespace battle
