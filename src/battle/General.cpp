// The battle unit's node: construction, scene entry and exit, the HP bar,
// touch gestures and the short display animations.
#include "battle/General.h"

#include <utility>

#include "battle/BattleServices.h"
#include "battle/CharViewConst.h"
#include "battle/GeneralUtils.h"
#include "battle/MapConst.h"
#include "core/EventConst.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "rules/StatusInfo.h"
#include "ui/TipUtils.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace EC = core::EventConst;

// Compares unit addresses and returns the first match, so a repeated main target added later is
// not found here. The pointer leads into the vector, and a later add() may invalidate it.
const TargetMapEntry* TargetMap::find(const General* mainTarget) const {
  for (const auto& e : entries_)
    if (e.mainTarget.get() == mainTarget) return &e;
  return nullptr;
}

// Gives null both for a null unit and for a unit of another kind, so callers test the result once.
GeneralPtr asGeneral(const MapUnitPtr& unit) { return std::dynamic_pointer_cast<General>(unit); }
GeneralPtr asGeneral(const engine::NodePtr& node) { return std::dynamic_pointer_cast<General>(node); }

GeneralPtr General::create(const std::string& uid, const std::string& side,
                           world::GeneralDataMgr::GeneralBattleDataPtr data) {
  return engine::make<General>(uid, side, std::move(data));
}

// Only stores its arguments. The set-up waits for init() because its steps call self(), and
// shared_from_this() does not work inside a constructor.
General::General(std::string uid, std::string side, world::GeneralDataMgr::GeneralBattleDataPtr data)
    : initUid_(std::move(uid)), initSide_(std::move(side)), initData_(std::move(data)) {
  setAnchorPoint(engine::Vec2(0, 0));
  setContentSize(MapConst::BLOCK_WIDTH, MapConst::BLOCK_HEIGHT);
}

General::~General() = default;

// The order of the steps matters: initModel fills the two records that the later steps
// dereference, and initAnimation must make the sprite before initExtraData tints it.
bool General::init() {
  initModel(initUid_, initSide_, initData_);
  // battleModel owns the record from here on; the constructor's extra reference is let go.
  initData_.reset();
  setName(initUid_);
  initAnimation();
  initStatusIcon(*battleModel);
  initExtraData(*battleModel);
  initBloodBar();
  initTouchEvent();

  handlers_.add(EC::GENERAL_HP_CHANGE, [this](const core::EventArgs&) { updateBloodBar(); });
  // Arguments that are absent or of the wrong type fall back to an empty uid, one level and no new
  // strategies.
  handlers_.add(EC::GENERAL_LEVELUP, [this](const core::EventArgs& a) {
    levelUpEvent(core::eventArgOr<std::string>(a, 0, ""), static_cast<int>(core::eventNumber(a, 1).value_or(1)),
                 core::eventArgOr<std::vector<std::string>>(a, 2, {}));
  });
  handlers_.add(EC::GENERAL_ARMYUP, [this](const core::EventArgs& a) {
    armyUpEvent(core::eventArgOr<std::string>(a, 0, ""), core::eventArgOr<std::vector<std::string>>(a, 1, {}));
  });
  return true;
}

void General::initModel(const std::string& uid, const std::string& side,
                        const world::GeneralDataMgr::GeneralBattleDataPtr& data) {
  model = world::GeneralDataMgr::regGeneralData(uid, side);
  // A record passed in is shared with its other holders, not duplicated, so HP or status changes
  // made through the unit show up there too.
  battleModel = data ? data : world::GeneralDataMgr::regGeneralBattleData(uid, side);
}

void General::initAnimation() {
  // Made once. A repeated call after a class change only loads other frames into the same sprite
  // instead of adding a second child.
  if (!animation) {
    animation = Animation::create();
    animation->setAnchorPoint(engine::Vec2(0, 0));
    addChild(animation, CharViewConst::ZORDER_GENERAL_ANIMATION);
  }
  auto config = rules::InfoUtil::getGeneralAnimation(model->getGeneralId(), model->getProfessionType(),
                                                     battleModel->getSide());
  // The sprite node exists even without a config, so later uses of animation do not meet a null
  // pointer; curAnimationConfig keeps its former content.
  if (!config) {
    engine::logError("no sprite for ", getId(), " as ", model->getProfessionType());
    return;
  }
  animation->loadAnimation(*config, this);
  curAnimationConfig = *config;
}

void General::initStatusIcon(const world::GeneralBattleData& data) {
  for (const auto& status : data.getStatusMgr().getAllStatuses()) addStatusIcon(status->getId());
}

void General::initExtraData(const world::GeneralBattleData& data) {
  if (data.isActionDone()) {
    updateActionDoneStatus(true);
    // Lowered by 100 from white: the grey of a unit that has acted.
    animation->setColor(engine::Color3B(155, 155, 155));
    core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_DONE, self());
  }
  // A unit is placed only when both coordinates are set. A unit without a cell is neither
  // positioned nor made to stand.
  if (data.getRow() && data.getCol()) {
    setRowAndCol(*data.getRow(), *data.getCol());
    stand(data.getDir().value_or(""));
  }
  if (data.isHide()) setVisible(false);
}

void General::initBloodBar() {
  bloodBarBackground = engine::DrawNode::create();
  bloodBarBackground->drawSolidRect(engine::Vec2(2, 43), engine::Vec2(46, 48), engine::Color4F(0, 0, 0, 0.7f));
  addChild(bloodBarBackground, 0);

  // The enemy picture is the default, and the two side tests below replace it for player and
  // friend units.
  const char* image = "quelt/general/tile_view/enemy_blood_bar.png";
  if (isPlayer()) image = "quelt/general/tile_view/hurt_fg.png";
  if (isFriend()) image = "quelt/general/tile_view/heal_fg.png";
  bloodBar = engine::widgets::LoadingBar::create();
  bloodBar->setScale9Enabled(true);
  bloodBar->setCapInsets(engine::Rect(0, 0, 8, 8));
  bloodBar->loadTexture(image);
  bloodBar->setContentSize(engine::Size(44, 5));
  bloodBar->setAnchorPoint(engine::Vec2(0, 0));
  bloodBar->setPosition(2, 43);
  addChild(bloodBar, CharViewConst::ZORDER_GENERAL_BLOOD_BAR);
  updateBloodBar();
}

void General::updateBloodBar() {
  // Quietly does nothing before initBloodBar has made the bar. A max HP of 0 shows an empty bar
  // instead of dividing by zero; 150 of 400 HP shows 37.5 %.
  if (!bloodBar) return;
  const int maxHp = getMaxHp();
  bloodBar->setPercent(maxHp > 0 ? static_cast<float>(static_cast<double>(getCurrentHp()) / maxHp * 100.0) : 0.f);
}

void General::initTouchEvent() {
  touchNode = ui::TouchNode::create();
  touchNode->setContentSize(MapConst::BLOCK_WIDTH, MapConst::BLOCK_HEIGHT);
  touchNode->setAnchorPoint(engine::Vec2(0, 0));
  addChild(touchNode, CharViewConst::ZORDER_GENERAL_TOUCH);
  // The touch node is a child of this unit, so callbacks holding a strong pointer would form a
  // cycle that keeps the unit alive for good.
  GeneralWeak weak = self();
  touchNode->setOnClick([weak](const ui::TouchEvent& e) {
    if (auto g = weak.lock()) g->onClick(e);
  });
  touchNode->setOnDoubleClick([weak](const ui::TouchEvent& e) {
    if (auto g = weak.lock()) g->onDoubleClick(e);
  });
  touchNode->setOnLongClick([weak](const ui::TouchEvent& e) {
    if (auto g = weak.lock()) g->onLongClick(e);
  });
}

// The handlers capture a bare this, so their registration has to end with onExit, before the unit
// can be destroyed.
void General::onEnter() { handlers_.registerAll(); }

void General::onExit() { handlers_.unregisterAll(); }

void General::initEquips(const std::string& wuqiId, std::optional<int> wuqiLevel, std::optional<int> wuqiExp,
                         const std::string& fangjuId, std::optional<int> fangjuLevel, std::optional<int> fangjuExp,
                         const std::string& shipinId) {
  // Passes a missing experience value on as missing, so that it stays distinct from an experience
  // of 0.
  auto exp = [](std::optional<int> e) {
    return e ? std::optional<world::GeneralExp>(world::GeneralExp(*e)) : std::nullopt;
  };
  model->initEquip(world::GeneralDataConst::EQUIP_WUQI, wuqiId, wuqiLevel, exp(wuqiExp));
  model->initEquip(world::GeneralDataConst::EQUIP_FANGJU, fangjuId, fangjuLevel, exp(fangjuExp));
  model->initEquip(world::GeneralDataConst::EQUIP_SHIPIN, shipinId);
}

namespace {

// A 4 px strip over the HP bar: `from` and `width` in percent of the bar.
engine::DrawNodePtr previewStrip(General& unit, double from, double width, const engine::Color4F& color) {
  // The bar is 44 px wide and starts at x = 2: from 50 and width 25 give a strip from x = 24 to x
  // = 35.
  auto strip = engine::DrawNode::create();
  const float x = static_cast<float>(2 + 44 * from / 100);
  const float w = static_cast<float>(44 * width / 100);
  strip->drawSolidRect(engine::Vec2(x, 44), engine::Vec2(x + w, 48), color);
  unit.addChild(strip, CharViewConst::ZORDER_GENERAL_HURT_STRIP);
  return strip;
}

double hpPercent(const General& unit) {
  return unit.getMaxHp() > 0 ? static_cast<double>(unit.getCurrentHp()) / unit.getMaxHp() * 100.0 : 0.0;
}

}  // namespace

engine::DrawNodePtr General::addHurtBloodBar(const General& attacker) {
  if (!isOpponent(attacker)) return nullptr;
  auto info = GeneralUtils::calcAttackDamge(&attacker, this);
  if (!info || info->type != "hp") return nullptr;
  // The strip ends at the current HP and covers the share about to be lost: at 80 % with a limit
  // of 30 it spans 50 to 80.
  const double limit = info->estimatedDamgePercentLimit;
  return previewStrip(*this, hpPercent(*this) - limit, limit, engine::Color4F(1, 1, 0, 0.7f));
}

engine::DrawNodePtr General::addMagicHurtBloodBar(const General& magicer, const rules::MagicInfoRow& magicConfig) {
  if (!isMatchMagicTarget(magicer, magicConfig)) return nullptr;
  damgeInfo info = GeneralUtils::calcMagicDamge(magicer, *this, magicConfig);
  if (info.type != "hp") return nullptr;
  const double limit = info.estimatedDamgePercentLimit;
  // Healing extends to the right of the current HP instead: at 40 % with a limit of 20 the green
  // strip spans 40 to 60.
  if (magicConfig.isGood()) return previewStrip(*this, hpPercent(*this), limit, engine::Color4F(0, 1, 0, 0.7f));
  return previewStrip(*this, hpPercent(*this) - limit, limit, engine::Color4F(1, 1, 0, 0.7f));
}

// Finishes a death at once. showAnimation marks a unit dead 0.4 s before hiding it, and a tap
// landing in between ends up here.
void General::completeDeath() {
  battleModel->setDie(true);
  battleModel->setHp(0);
  setHide(true);
}

// Dead, acted and confused units are turned away in that order before any selection happens. The
// first tap on a remaining unit selects it and shows its range; a second tap on a player unit
// opens its menu.
void General::onClick(const ui::TouchEvent&) {
  if (isDie()) {
    completeDeath();
    return;
  }
  if (isActionDone()) {
    ui::TipUtils::showTip(world::shownName(getName()) + "回合结束，已经无法再行动。");
    return;
  }
  if (isHunLuan()) {
    ui::TipUtils::showTip(world::shownName(getName()) + "处于混乱状态，已经无法再行动。");
    return;
  }
  GeneralPtr current = asGeneral(MapUtils::getCurrentGeneral());
  if (current.get() == this) {
    if (isPlayer()) {
      core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, self());
    } else {
      // Other sides have no menu, so the second tap names the side, clears the selection and
      // closes the views.
      ui::TipUtils::showTip(std::string("这是") + (isFriend() ? "友军" : "敌军") + "部分。");
      MapUtils::setCurrentGeneral(nullptr);
      core::EventMgr::triggerEvent(EC::HIDE_ALL_VIEW);
    }
    return;
  }
  // The cancel carries the previously selected unit and is raised before this unit becomes the
  // current one.
  if (current) core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, current);
  MapUtils::setCurrentGeneral(self());
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MOVE_RANGE, self());
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, self());
}

// Works for acted and confused units too, since it only shows information. Another unit's pending
// selection is cancelled, but this unit does not become the current one.
void General::onDoubleClick(const ui::TouchEvent& event) {
  GeneralPtr current = asGeneral(MapUtils::getCurrentGeneral());
  if (current && current.get() != this) core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, current);
  const MapArea area = MapUtils::getMapAreaByTouchPos(event.x, event.y);
  core::EventMgr::triggerEvent(EC::GENERAL_SHOW_TILE_VIEW, self(), getRow(), getCol(), area.isLeft, area.isBottom);
}

void General::onLongClick(const ui::TouchEvent&) {
  if (isDie()) {
    completeDeath();
    return;
  }
  GeneralPtr current = asGeneral(MapUtils::getCurrentGeneral());
  if (current && current.get() != this) core::EventMgr::triggerEvent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION, current);
  // The view is reached through a hook that may be unset; the gesture then only logs an error.
  if (generalHooks().openInfoView) {
    generalHooks().openInfoView(self());
  } else {
    engine::logError("no unit information view installed for ", getId());
  }
}

std::string General::facing() const { return std::string(getDir()); }

bool General::isPlayingOnce() const { return animation && animation->isOneShotAwaited(); }

void General::playOnce(const std::string& action, std::function<void()> callback) {
  Animation::PlayParams params;
  params.callback = std::move(callback);
  animation->playAction(action, std::move(params));
}

// Maps an action name to sprite frames. Actions with an end pass the callback to playOnce, looping
// ones call back at once, and the timed ones (die, dizzy) call back from a scheduled step.
void General::showAnimation(const std::string& action, const std::string& dir, std::function<void()> callback) {
  // Calling an empty std::function throws, so a do-nothing one stands in and the branches below
  // can call it without a test.
  if (!callback) callback = [] {};
  if (!dir.empty()) battleModel->setDir(dir);
  core::EventMgr::triggerEvent(EC::MOVE_TO_NODE, self());
  // Read after setDir, so a direction passed in already decides the frame names below.
  const std::string face = facing();
  GeneralWeak weak = self();

  if (action == "weak" || action == "deepBreath") {
    animation->playAction("dead", ActionParams::looping());
    callback();
  } else if (action == "hurt") {
    playOnce("hurt", std::move(callback));
  } else if (action == "die" || action == "dieForever") {
    animation->playAction("dead", ActionParams::looping());
    if (action == "die") {
      animation->runAction(engine::Blink::create(0.4f, 5));
    } else {
      animation->applyExposureFilter(4);
    }
    battleModel->setDie(true);
    // The unit counts as dead immediately, but hiding and the callback wait 0.4 s, the same time
    // the five blinks take.
    scheduleOnce(
        [weak, callback] {
          if (auto g = weak.lock()) g->setHide(true);
          callback();
        },
        0.4f, "showAnimation.die");
  } else if (action == "doubleAttack") {
    // Two strikes: the second request comes when the first one has ended.
    showAnimation("attack", dir, [weak, dir, callback] {
      // The caller's callback goes to the second strike only, so it runs once, after both. If the
      // unit is gone by then, neither the strike nor the callback follows.
      if (auto g = weak.lock()) g->showAnimation("attack", dir, callback);
    });
  } else if (action == "prepareAttack" || action == "raiseWuqi") {
    playOnce("attack_" + face, std::move(callback));
  } else if (action == "circle") {
    // Facing up, left, down and right in turn, then standing as before.
    playOnce("move_up", [weak, face, callback] {
      auto g = weak.lock();
      if (!g) return;
      g->playOnce("move_left", [weak, face, callback] {
        auto g = weak.lock();
        if (!g) return;
        g->playOnce("move_down", [weak, face, callback] {
          auto g = weak.lock();
          if (!g) return;
          g->playOnce("move_right", [weak, face, callback] {
            if (auto g = weak.lock()) g->playOnce("stand_" + face, callback);
          });
        });
      });
    });
  } else if (action == "dizzy") {
    animation->playAction("dead", ActionParams::looping());
    scheduleOnce(
        [weak, callback] {
          if (auto g = weak.lock()) g->stand();
          callback();
        },
        0.1f, "showAnimation.dizzy");
  } else if (action == "dead" || action == "hurt" || action == "excitation") {
    // The facing-less actions play as they are named.
    playOnce(action, std::move(callback));
  } else {
    // Any other name gets the facing as a suffix: "attack" while facing left plays "attack_left".
    playOnce(action + "_" + face, std::move(callback));
  }
}

void General::highlight() {
  animation->applyExposureFilter(4);
  // Held weakly so that the timer does not keep the sprite alive.
  std::weak_ptr<Animation> sprite = animation;
  scheduleOnce(
      [sprite] {
        if (auto s = sprite.lock()) s->clearFilter();
      },
      0.5f, "highlight");
}

void General::moveAndAttack(float distance, const std::string& dir) {
  playOnce("attack_" + dir, nullptr);
  // A direction other than these four leaves the offset at zero, so the node stays put. Only the
  // node slides; the cell and facing in the record are unchanged.
  engine::Vec2 delta;
  if (dir == "right") delta = engine::Vec2(distance, 0);
  if (dir == "left") delta = engine::Vec2(-distance, 0);
  if (dir == "up") delta = engine::Vec2(0, distance);
  if (dir == "down") delta = engine::Vec2(0, -distance);
  runAction(engine::MoveBy::create(0.5f, delta));
}

void General::fenShenZhan(const std::string& dir, std::function<void()> callback) {
  highlight();
  moveAndAttack(2 * MapConst::BLOCK_WIDTH, dir);
  // The delay equals the 0.5 s slide of moveAndAttack, so the callback comes as the dash of 2 * 48
  // = 96 px ends.
  if (callback) scheduleOnce(std::move(callback), 0.5f, "fenShenZhan");
}

}  // namespace battle
