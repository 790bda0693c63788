// The unit's statuses as the player sees them change: added with an icon and
// an effect, removed with a fading icon, aged at each turn begin, the bad ones
// cured together, and the short icons that mark a unit already holding a
// strategy's status.
#include <memory>
#include <utility>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/Magic.h"
#include "battle/MapConst.h"
#include "core/EventConst.h"
#include "core/TableUtils.h"
#include "engine/Actions.h"
#include "rules/StatusInfo.h"

namespace battle {

namespace EC = core::EventConst;

namespace {

// A status icon with its top-left corner on the cell's top-left corner.
engine::SpritePtr statusIconSprite(General& unit, const std::string& statusId) {
  std::optional<std::string> icon = rules::InfoUtil::getStatusIcon(statusId);
  auto sprite = icon ? engine::Sprite::create(*icon) : engine::Sprite::create();
  sprite->setAnchorPoint(engine::Vec2(0, 1));
  sprite->setPosition(0, MapConst::BLOCK_HEIGHT);
  unit.addChild(sprite, CharViewConst::ZORDER_GENERAL_STATUS);
  return sprite;
}

rules::MagicAnimationConfig effectOf(const rules::StatusAnimationConfig& config) {
  rules::MagicAnimationConfig effect;
  effect.res = config.res;
  effect.action = config.action;
  effect.startIndex = config.getStartIndex();
  effect.frameLen = config.frameLen;
  return effect;
}

}  // namespace

void General::addStatus(const std::string& statusId, std::function<void()> callback) {
  getStatusMgr().addStatus(statusId);
  addStatusIcon(statusId);
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, self());

  if (const rules::StatusAnimationConfig* animation = getStatusMgr().getAnimationConfig(statusId)) {
    auto effect = Magic::create(nullptr, effectOf(*animation), std::move(callback));
    addChild(effect, CharViewConst::ZORDER_GENERAL_MAGIC);
    return;
  }
  // Without an effect the icon hops half a cell right and back.
  auto hop = statusIconSprite(*this, statusId);
  auto done = engine::CallFunc::create([callback = std::move(callback)] {
    if (callback) callback();
  });
  hop->runAction(engine::Sequence::create(
      engine::MoveBy::create(0.05f, engine::Vec2(24, -5)), engine::MoveBy::create(0.05f, engine::Vec2(14, 5)),
      engine::MoveBy::create(0.05f, engine::Vec2(-14, 5)), engine::MoveBy::create(0.05f, engine::Vec2(-24, -5)),
      done));
  hop->runAction(engine::Sequence::create(engine::DelayTime::create(1.2f), engine::RemoveSelf::create()));
}

void General::removeStatus(const std::string& statusId, std::function<void()> callback) {
  // A status held only inside a compound one stays with it: nothing to fade.
  if (!hasStatus(statusId) || !getStatusMgr().removeStatus(statusId)) {
    if (callback) callback();
    return;
  }
  removeStatusIconOnly(statusId);
  auto icon = statusIconSprite(*this, statusId);
  auto done = engine::CallFunc::create([callback = std::move(callback)] {
    if (callback) callback();
  });
  icon->runAction(engine::Sequence::create(engine::FadeOut::create(0.4f), done, engine::RemoveSelf::create()));
}

void General::statusTurnBegin(std::function<void()> callback) {
  // A copy: expired statuses leave the list while it is walked.
  const auto statuses = getStatusMgr().getAllStatuses();
  for (const auto& status : statuses) {
    status->turnBegin();
    if (status->canRemove()) {
      const std::string id = status->getId();
      removeStatus(id);
      removeStatusIconOnly(id);
    }
  }
  if (callback) callback();
}

void General::removeAllBadStatus(std::function<void()> callback) {
  GeneralWeak weak = self();
  core::table::oneByOne(
      rules::StatusMappingInfo().badStatuses,
      [weak](const std::string& statusId, core::table::Next next) {
        if (auto g = weak.lock()) {
          g->removeStatus(statusId, std::move(next));
        } else {
          next();
        }
      },
      std::move(callback));
}

// --- icons ---------------------------------------------------------------------------

engine::NodePtr General::addStatusIconOnly(const std::string& statusId) {
  statusIdNow = statusId;
  auto icon = statusIconSprite(*this, statusId);
  GeneralWeak weak = self();
  icon->setOnEnterCallback([weak] {
    if (auto g = weak.lock()) g->hideStatusIcon();
  });
  icon->setOnExitCallback([weak] {
    if (auto g = weak.lock()) g->showStatusIcon();
  });
  // Added before the callbacks were set: the persistent icon hides now.
  if (icon->isRunning()) hideStatusIcon();
  icon->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::RemoveSelf::create()));
  return icon;
}

void General::hideStatusIcon() {
  if (statusIcon) statusIcon->setVisible(false);
}

void General::showStatusIcon() {
  if (statusIcon) statusIcon->setVisible(true);
}

void General::removeStatusIconOnly(const std::string& statusId) {
  if (statusIcon && statusIdNow == statusId) {
    statusIcon->removeFromParent();
    statusIcon.reset();
  }
}

void General::removeStatusIconOnlyForce() {
  if (statusIcon) {
    statusIcon->stopAllActions();
    statusIcon->removeFromParent();
    statusIcon.reset();
  }
  if (animation) animation->clearFilter();
}

}  // namespace battle
