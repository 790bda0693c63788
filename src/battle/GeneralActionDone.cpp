// The end of a unit's action and its return to readiness, and the short
// status icon shown on the unit.
#include <cmath>
#include <memory>
#include <utility>

#include "battle/CharViewConst.h"
#include "battle/General.h"
#include "battle/MapConst.h"
#include "core/EventConst.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "rules/StatusInfo.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;
namespace GDC = world::GeneralDataConst;

namespace {

// The grey of an acted unit and the white of a ready one replace each other.
constexpr int kTintTag = 0x7147;

void tintTo(const AnimationPtr& sprite, std::uint8_t level) {
  if (!sprite) return;
  sprite->stopAllActionsByTag(kTintTag);
  auto tint = engine::TintTo::create(0.2f, level, level, level);
  tint->setTag(kTintTag);
  sprite->runAction(tint);
}

// Takes `amount` HP from each unit; those it brings down go through their death step.
void strike(const GeneralList& units, const std::function<int(const General&)>& amount) {
  GeneralList fallen;
  for (const GeneralPtr& g : units) {
    g->subHp(amount(*g));
    if (g->isDie()) fallen.push_back(g);
  }
  for (const GeneralPtr& g : fallen) g->checkDie();
}

unsigned& actionEndCount() {
  static unsigned n = 0;
  return n;
}

}  // namespace

void General::makeActionDone(std::function<void()> callback) {
  world::GameData& gd = world::gameData();
  gd.movePath.clear();

  if (getEquipId(GDC::EQUIP_WUQI) == "水磨禅杖") {
    strike(getAroundEnemy(0), [](const General& g) { return static_cast<int>(std::floor(g.getMaxHp() * 0.05)); });
  }
  const std::string gid(getGid());
  if (isProtagonist()) {
    const world::ProtagonistRecord& zhujiao = world::zhujiao();
    const int talang = zhujiao.getSkill("踏浪");
    auto moved = gd.war.ChongJi.find(gid);
    if (talang > 0 && moved != gd.war.ChongJi.end()) {
      addHp(moved->second * talang * 7);
      addMp(moved->second * talang * 3);
    }
    const int xuanfeng = zhujiao.getSkill("旋风");
    if (xuanfeng > 0) {
      const int amount = static_cast<int>(std::floor(getMaxHp() * 0.02 * xuanfeng));
      strike(getAroundEnemy(1), [amount](const General&) { return amount; });
    }
  }
  if (auto moved = gd.war.ChongJi.find(gid); moved != gd.war.ChongJi.end()) moved->second = 0;

  origRow.reset();
  origCol.reset();
  resetMoveRangeCache();
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_DONE, self());

  updateActionDoneStatus(true);
  stand();
  tintTo(animation, 155);

  // The end-of-action effects above may have ended the battle (a blow around
  // the unit felled the last enemy, and the check of that death took the
  // map down with this unit on it). A unit off the field never runs its
  // timers again: its action end would wait for ever and keep the whole
  // finished battle in memory. Nothing follows it.
  if (!isRunning()) {
    engine::logInfo("行动结束时战场已关闭，不再继续");
    gd.curWJ.reset();
    return;
  }

  const std::string_view event = (!gd.war.story && !gd.temp) ? EC::PLOT_CHECK_CONDTION : EC::PLOT_CHECK_CONDTION2;
  GeneralWeak weak = self();
  // The continuation works once: a second answer to the check is logged and
  // ignored, so the next unit or phase is never started twice.
  auto used = std::make_shared<bool>(false);
  std::function<void()> continuation = [weak, used, callback = std::move(callback)] {
    if (*used) {
      engine::logInfo("行动结束的后续已执行过，忽略");
      return;
    }
    *used = true;
    if (callback) callback();
    auto g = weak.lock();
    if (g && MapUtils::getCurrentGeneral().get() == g.get()) MapUtils::setCurrentGeneral(nullptr);
    core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER);
    if (g) core::EventMgr::triggerEvent(EC::GENERAL_ACTION_DONE, g);
  };
  scheduleOnce([event, continuation] { core::EventMgr::triggerEvent(event, continuation); }, 0.2f,
               "actionDone." + std::to_string(++actionEndCount()));
  gd.curWJ.reset();

  if (isProtagonist() && world::zhujiao().tianfu == "敏捷" && !gd.war.minjie50) {
    // One extra action per phase.
    refreshAction();
    gd.war.minjie50 = true;
  }
}

void General::refreshAction() {
  if (!isActionDone()) return;
  updateActionDoneStatus(false);
  tintTo(animation, 255);
  core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_REFRESH, self());
}

void General::addStatusIcon(const std::string& statusId) {
  statusIdNow = statusId;
  std::optional<std::string> icon = rules::InfoUtil::getStatusIcon(statusId);
  if (!icon) return;
  auto sprite = engine::Sprite::create(*icon);
  sprite->setAnchorPoint(engine::Vec2(0, 1));
  sprite->setPosition(0, MapConst::BLOCK_HEIGHT);
  addChild(sprite, CharViewConst::ZORDER_GENERAL_STATUS);
  sprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::RemoveSelf::create()));
}

}  // namespace battle
