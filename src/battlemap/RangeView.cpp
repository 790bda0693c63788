/*
 * Lays a touchable box on each cell of a unit's move, attack, magic or item range and turns a
 * touch there into an action. A layer holds the acting unit weakly, collects the cells in init and
 * adds one box per cell; a box looks up who stands on its cell only when it needs to know. Results
 * leave as events or as calls on the acting unit. The attack and magic boxes can also send
 * TOUCH_ATTACK_BOX and TOUCH_MAGIC_BOX, which their layers answer, between onEnter and onExit, by
 * redrawing the hit area. Marks put on units do not belong to the layer, so the onExit methods
 * must take them off.
 */
#include "battlemap/RangeView.h"

#include <utility>

#include "battle/AttackRangeUtils.h"
#include "battle/ItemUse.h"
#include "battle/MapConst.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "core/EventConst.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "rules/BigAttackInfo.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

namespace {

// Green marks the hit area of an attack or strategy, red the attack range that MoveRangeLayer can
// draw.
constexpr const char* kAreaMark = "quelt/map/box/green_box.png";
constexpr const char* kAttackMark = "quelt/map/box/red_box.png";

// Looks the cell up anew on each call, so callers see who stands there now, not who stood there
// when the range was drawn. They treat null as an empty cell.
GeneralPtr unitOn(int row, int col) { return battle::asGeneral(battle::MapUtils::getGeneralByRowAndCol(row, col)); }

}  // namespace

// ---- boxes ---------------------------------------------------------------------------------

RangeBox::RangeBox(const GeneralPtr& general, int r, int c, std::string picture)
    : row(r), col(c), general_(general), picture_(std::move(picture)) {}

bool RangeBox::init() {
  // A missing picture leaves the sprite empty; the box keeps its cell's size
  // so it can still be touched.
  setTexture(picture_);
  // With the anchor at (0, 0) the cell's position is taken as the box's corner, not its centre.
  // addAreaMark uses the same anchor, so marks on empty cells line up with the boxes.
  setAnchorPoint(engine::Vec2(0, 0));
  setContentSize(battle::MapConst::BLOCK_WIDTH, battle::MapConst::BLOCK_HEIGHT);
  setPosition(battle::MapUtils::getPosByRowAndCol(row, col));

  auto listener = engine::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](const engine::Touch&) {
    onTouch();
    // Returning true claims the touch; the handlers for the later phases depend on it.
    return true;
  };
  // Later phases repeat the action while the box is still on the map.
  auto again = [this](const engine::Touch&) {
    // The first onTouch may have taken the layer off the map through an event. Without this check
    // the lift of the finger would attack or cast a second time.
    if (getParent() && isRunning()) onTouch();
  };
  listener->onTouchMoved = again;
  listener->onTouchEnded = again;
  addTouchListener(listener);
  return true;
}

// The colour box sits on the unit, not under this box, so it would stay on the field if it were
// not removed here.
void RangeBox::onExit() {
  if (colorBox) {
    colorBox->removeFromParent();
    colorBox.reset();
  }
  Sprite::onExit();
}

void RangeBox::onMoved(const engine::Vec2& delta) {
  core::EventMgr::triggerEvent(EC::MOVE_MAP_VIEW, delta.x, delta.y);
}

GeneralPtr RangeBox::target() const { return unitOn(row, col); }

// Called once, from init: a second call would overwrite colorBox and lose the handle that onExit
// needs. The two flags filter in turn. With (false, true), as for an attack, the acting unit and
// its allies stay unmarked; with (true, false) whoever stands on the cell is marked.
void RangeBox::markUnit(const engine::Color4F& color, bool includeSelf, bool opponentsOnly) {
  GeneralPtr u = getGeneral();
  GeneralPtr t = target();
  if (!u || !t) return;
  if (t == u && !includeSelf) return;
  if (opponentsOnly && !u->isOpponent(*t)) return;
  colorBox = t->addColorBox(color);
}

MoveBox::MoveBox(const GeneralPtr& general, int r, int c) : RangeBox(general, r, c, "quelt/step.png") {}

// A unit that is not the player's own can only be looked at: the tip names its side, then the
// current unit is cleared before the views are told to hide. For a player unit its own cell opens
// the menu and an empty cell sends the move. A cell held by an enemy matches no branch and does
// nothing.
void MoveBox::onTouch() {
  GeneralPtr u = getGeneral();
  if (!u) return;
  if (!u->isPlayer()) {
    ui::TipUtils::showTip(std::string("这是") + (u->isFriend() ? "友军" : "敌军") + "部分。");
    battle::MapUtils::setCurrentGeneral(nullptr);
    core::EventMgr::triggerEvent(EC::HIDE_ALL_VIEW);
    return;
  }
  GeneralPtr t = target();
  if (t == u) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
  } else if (t && !t->isEnemy()) {
    ui::TipUtils::showTip("因为有其他部队，所以不能移动。");
  } else if (!t) {
    core::EventMgr::triggerEvent(EC::GENERAL_MOVE, u, row, col);
  }
}

AttackBox::AttackBox(const GeneralPtr& general, int r, int c, bool isBig)
    : RangeBox(general, r, c, "quelt/att.png"), big(isBig) {}

bool AttackBox::init() {
  if (!RangeBox::init()) return false;
  markUnit(ui::LightRedColor, false, true);
  return true;
}

void AttackBox::onTouch() {
  GeneralPtr u = getGeneral();
  if (!u) return;
  GeneralPtr t = target();
  // The special attack is aimed at a cell, not a unit, so it needs no target; only the attacker's
  // own cell leads back to the menu.
  if (big) {
    if (t == u) {
      core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
      return;
    }
    // Any other cell of the range, empty and allied cells included.
    u->bigAttack(row, col);
    core::EventMgr::triggerEvent(EC::GENERAL_HIDE_ATTACK_RANGE);
    core::EventMgr::triggerEvent(EC::HIDE_ATTACK_PREVIEW);
    return;
  }
  if (t && u->isOpponent(*t)) {
    // The struck units are gathered before the attack starts, around the target's present cell, so
    // nothing the attack changes can alter the list.
    const battle::GeneralList targets = u->getHitTargets(t->getRow(), t->getCol());
    u->attack(t, targets);
    core::EventMgr::triggerEvent(EC::GENERAL_HIDE_ATTACK_RANGE);
  } else if (t == u) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
  }
  // Reached on every path of the normal attack; on an empty or allied cell, dropping the preview
  // is all that happens.
  core::EventMgr::triggerEvent(EC::HIDE_ATTACK_PREVIEW);
}

// AttackRangeLayer hears TOUCH_ATTACK_BOX and draws the splash area there. An empty cell still
// shows the area but has no unit to preview, so any open preview is closed. The special attack has
// neither.
void AttackBox::onLongClicked() {
  GeneralPtr u = getGeneral();
  if (!u || big) return;
  GeneralPtr t = target();
  if (!t) {
    core::EventMgr::triggerEvent(EC::HIDE_ATTACK_PREVIEW);
    core::EventMgr::triggerEvent(EC::TOUCH_ATTACK_BOX, row, col);
  } else if (u->isOpponent(*t)) {
    core::EventMgr::triggerEvent(EC::SHOW_ATTACK_PREVIEW, u, t);
    core::EventMgr::triggerEvent(EC::TOUCH_ATTACK_BOX, row, col);
  } else {
    ui::TipUtils::showTip("不能攻击己方部队。");
  }
}

MagicBox::MagicBox(const GeneralPtr& general, int r, int c, rules::MagicInfoRow config)
    : RangeBox(general, r, c, "quelt/mag.png"), magicConfig(std::move(config)) {
  // Reads the member, not the parameter, whose contents have just been moved away.
  isFriendMagic = magicConfig.isGood();
}

bool MagicBox::init() {
  if (!RangeBox::init()) return false;
  if (isFriendMagic) {
    markUnit(ui::LightBlueColor, true, false);
  } else {
    markUnit(ui::LightRedColor, false, false);
  }
  return true;
}

void MagicBox::onTouch() {
  GeneralPtr u = getGeneral();
  if (!u) return;
  // This one strategy is picked out by its name because it acts on an empty cell, while cast needs
  // a unit to aim at.
  if (magicConfig.name == "放火") {
    layFireTrap(u);
  } else {
    cast(u);
  }
}

void MagicBox::layFireTrap(const GeneralPtr& u) {
  GeneralPtr t = target();
  if (t == u) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
    return;
  }
  const rules::MapTileRow& tile = battle::MapUtils::getTileInfo(row, col);
  // No trap on water, under a unit, on a trap, or where no unit may stand
  // (a trap there would open walls and gates once it burns).
  if (tile.waterSupport || t || battle::MapUtils::isFireTile(row, col) || tile.isCannotMove) return;
  // The column goes first here, the reverse of the row and column order in TOUCH_MAGIC_BOX.
  core::EventMgr::triggerEvent(EC::MAGIC_ADD_FIRE, col, row);
  GeneralPtr current = battle::asGeneral(battle::MapUtils::getCurrentGeneral());
  // This path never calls magic on the unit, so the action is ended by this event, for the caster
  // if no current unit is set.
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_STOP, current ? current : u);
}

// Checks run from cheap to costly, and each failure returns before anything is changed: a unit on
// the cell, its side, the terrain, then the list of targets. An empty cell counts as backing out
// and reopens the menu.
void MagicBox::cast(const GeneralPtr& u) {
  GeneralPtr t = target();
  if (!t) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
    return;
  }
  // A hostile strategy is never aimed at the caster's own side: its main
  // target would take the effects meant for an opponent.
  if (!isFriendMagic && !u->isOpponent(*t)) {
    ui::TipUtils::showTip("不能攻击己方部队。");
    return;
  }
  if (isFriendMagic && u->isOpponent(*t)) {
    ui::TipUtils::showTip("此技能不能用于敌方部队。");
    return;
  }
  // Only the aimed cell's terrain is tested, not that of the other cells in the hit area.
  if (!battle::MapUtils::isSupportMagicTile(magicConfig.name, row, col)) {
    ui::TipUtils::showTip("该地形无法施展" + magicConfig.name);
    return;
  }
  // A hit area can cover both sides, so each unit in it is tested again. For a hostile strategy
  // over five cells holding two opponents, one ally and two empty cells, the list ends up with two
  // units.
  auto fits = [&](const GeneralPtr& g) { return g && (isFriendMagic ? !u->isOpponent(*g) : u->isOpponent(*g)); };
  battle::GeneralList targets;
  if (magicConfig.hitRangeType) {
    for (const battle::Cell& cell :
         battle::AttackRangeUtils::getAttackRange(*magicConfig.hitRangeType, row, col, u->getRow(), u->getCol())) {
      GeneralPtr g = unitOn(cell.row, cell.col);
      if (fits(g)) targets.push_back(g);
    }
  } else if (fits(t)) {
    targets.push_back(t);
  }
  // A single target has already passed the side check, so the list can be empty only with a hit
  // area, if its shape leaves out the aimed cell. Nothing is cast then and the overlay stays open.
  if (targets.empty()) return;
  u->magic(magicConfig, t, targets);
  core::EventMgr::triggerEvent(EC::GENERAL_HIDE_MAGIC_RANGE);
  core::EventMgr::triggerEvent(EC::HIDE_MAGIC_PREVIEW);
}

void MagicBox::onLongClicked() {
  GeneralPtr u = getGeneral();
  if (!u || magicConfig.name == "放火") return;
  GeneralPtr t = target();
  if (!t) return;
  // True when strategy and target match: friendly on a unit that is no opponent (true == true), or
  // hostile on an opponent (false == false). The branches below tell the two mismatches apart.
  if (isFriendMagic == !u->isOpponent(*t)) {
    core::EventMgr::triggerEvent(EC::TOUCH_MAGIC_BOX, t->getRow(), t->getCol());
    core::EventMgr::triggerEvent(EC::SHOW_MAGIC_PREVIEW, u, t, magicConfig);
  } else if (isFriendMagic) {
    ui::TipUtils::showTip("此技能不能用于敌方部队。");
  } else {
    ui::TipUtils::showTip("不能攻击己方部队。");
  }
}

ItemBox::ItemBox(const GeneralPtr& general, int r, int c, std::string item)
    : RangeBox(general, r, c, "quelt/item.png"), itemId(std::move(item)) {}

bool ItemBox::init() {
  if (!RangeBox::init()) return false;
  markUnit(ui::LightBlueColor, true, false);
  return true;
}

// The user's own cell has no branch of its own: it is judged like any other target and does not
// open the menu as it does in the move and attack boxes.
void ItemBox::onTouch() {
  GeneralPtr u = getGeneral();
  if (!u) return;
  GeneralPtr t = target();
  if (!t) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
  } else if (u->isOpponent(*t)) {
    ui::TipUtils::showTip("此道具不能用于敌方部队。");
  } else if (!battle::ItemUse::canUse(itemId, *t)) {
    ui::TipUtils::showTip("此部队现在无法升级兵种。");
  } else {
    u->useItem(t, itemId);
    core::EventMgr::triggerEvent(EC::GENERAL_HIDE_ITEM_RANGE);
  }
}

// ---- layers -----------------------------------------------------------------------------------

bool RangeLayer::init() {
  setAnchorPoint(engine::Vec2(0, 0));
  return true;
}

// The box is kept twice: boxes_ holds the range order for lookups, and the child list puts it on
// the map.
void RangeLayer::addBox(const std::shared_ptr<RangeBox>& box) {
  boxes_.push_back(box);
  addChild(box);
}

std::shared_ptr<RangeBox> RangeLayer::boxAt(int row, int col) const {
  for (const auto& b : boxes_)
    if (b->row == row && b->col == col) return b;
  return nullptr;
}

// Callers must keep the returned mark. One placed on a unit does not go away with the layer, and
// this handle is the way to remove it.
engine::SpritePtr RangeLayer::addAreaMark(int row, int col, const std::string& picture) {
  if (GeneralPtr g = unitOn(row, col)) return g->addSpriteBox(picture);
  auto mark = engine::Sprite::create(picture);
  mark->setAnchorPoint(engine::Vec2(0, 0));
  mark->setPosition(battle::MapUtils::getPosByRowAndCol(row, col));
  addChild(mark);
  return mark;
}

namespace {

// Clearing the list makes a second call harmless, so onExit can follow an earlier clear.
void removeAll(std::vector<engine::SpritePtr>& marks) {
  for (auto& m : marks)
    if (m) m->removeFromParent();
  marks.clear();
}

}  // namespace

std::shared_ptr<MoveRangeLayer> MoveRangeLayer::create(const GeneralPtr& general, const core::Path& path) {
  return engine::make<MoveRangeLayer>(general, path);
}

MoveRangeLayer::MoveRangeLayer(const GeneralPtr& general, core::Path path)
    : general_(general), path_(std::move(path)) {}

bool MoveRangeLayer::init() {
  RangeLayer::init();
  setName("moveRangeLayer");
  GeneralPtr g = general_.lock();
  // With the unit gone, init still succeeds and leaves a layer without boxes. The other layers do
  // the same.
  if (!g) return true;
  for (const core::PathCell& cell : path_) addBox(engine::make<MoveBox>(g, cell.row, cell.col));
  return true;
}

void MoveRangeLayer::onExit() {
  removeAll(attackRangeBoxes);
  RangeLayer::onExit();
}

void MoveRangeLayer::initAttakRange() {
  removeAll(attackRangeBoxes);
  GeneralPtr g = general_.lock();
  if (!g) return;
  for (const battle::Cell& cell : g->getAttackRange()) {
    GeneralPtr t = unitOn(cell.row, cell.col);
    // Only the mover's own cell is skipped; an empty cell gives null, which differs from g, and so
    // gets a mark.
    if (t == g) continue;
    attackRangeBoxes.push_back(addAreaMark(cell.row, cell.col, kAttackMark));
  }
}

// The marks are only made invisible and stay in the list, so onExit can still remove them.
void MoveRangeLayer::hideAttackRange() {
  for (auto& m : attackRangeBoxes)
    if (m) m->setVisible(false);
}

std::shared_ptr<AttackRangeLayer> AttackRangeLayer::create(const GeneralPtr& general, bool big) {
  return engine::make<AttackRangeLayer>(general, big);
}

AttackRangeLayer::AttackRangeLayer(const GeneralPtr& general, bool isBig) : big(isBig), general_(general) {}

bool AttackRangeLayer::init() {
  RangeLayer::init();
  setName("attackRangeLayer");
  GeneralPtr g = general_.lock();
  if (!g) return true;
  battle::Cells cells;
  if (big) {
    // A unit without a special attack range gives an empty list, hence no boxes.
    cells = g->getBigAttackRange().value_or(battle::Cells{});
  } else {
    cells = g->getAttackRange();
  }
  for (const battle::Cell& cell : cells) addBox(engine::make<AttackBox>(g, cell.row, cell.col, big));
  return true;
}

void AttackRangeLayer::onEnter() {
  RangeLayer::onEnter();
  // Clearing first keeps a second onEnter from registering the handler twice and drawing the area
  // twice.
  handlers_.clear();
  handlers_.add(EC::TOUCH_ATTACK_BOX, [this](const core::EventArgs& a) {
    initHitRange(static_cast<int>(core::eventNumber(a, 0).value_or(0)),
                 static_cast<int>(core::eventNumber(a, 1).value_or(0)));
  });
  handlers_.registerAll();
}

void AttackRangeLayer::onExit() {
  // Handlers go first, so no event can add new marks after the old ones are cleared. The handler
  // also captures this and must not outlast the layer's time on the map.
  handlers_.clear();
  clearHitRange();
  RangeLayer::onExit();
}

void AttackRangeLayer::clearHitRange() { removeAll(hitRangeBoxes); }

void AttackRangeLayer::initHitRange(int row, int col) {
  GeneralPtr g = general_.lock();
  if (!g) return;
  std::optional<battle::Cells> area = g->getHitRange(row, col);
  // No area for the cell leaves the earlier marks in place; MagicRangeLayer clears its own before
  // this test.
  if (!area) return;
  clearHitRange();
  for (const battle::Cell& cell : *area) hitRangeBoxes.push_back(addAreaMark(cell.row, cell.col, kAreaMark));
}

std::shared_ptr<MagicRangeLayer> MagicRangeLayer::create(const GeneralPtr& general,
                                                         const rules::MagicInfoRow& magicConfig) {
  return engine::make<MagicRangeLayer>(general, magicConfig);
}

MagicRangeLayer::MagicRangeLayer(const GeneralPtr& general, rules::MagicInfoRow config)
    : magicConfig(std::move(config)), general_(general) {}

bool MagicRangeLayer::init() {
  RangeLayer::init();
  setName("magicRangeLayer");
  GeneralPtr g = general_.lock();
  if (!g) return true;
  for (const battle::Cell& cell : g->getMagicRange(magicConfig))
    addBox(engine::make<MagicBox>(g, cell.row, cell.col, magicConfig));
  // The area is shown aimed at the caster's own cell and stays there.
  if (magicConfig.hitRangeType) initAttackRange(g->getRow(), g->getCol());
  return true;
}

void MagicRangeLayer::onEnter() {
  RangeLayer::onEnter();
  handlers_.clear();
  handlers_.add(EC::TOUCH_MAGIC_BOX, [this](const core::EventArgs& a) {
    initAttackRange(static_cast<int>(core::eventNumber(a, 0).value_or(0)),
                    static_cast<int>(core::eventNumber(a, 1).value_or(0)));
  });
  handlers_.registerAll();
}

void MagicRangeLayer::onExit() {
  handlers_.clear();
  clearAttackRange();
  // The icons sit on the units like the marks, but are plain nodes, so removeAll, which takes
  // sprites, cannot serve here.
  for (auto& icon : statusIcons)
    if (icon) icon->removeFromParent();
  statusIcons.clear();
  RangeLayer::onExit();
}

void MagicRangeLayer::clearAttackRange() { removeAll(attackRangeBoxes); }

void MagicRangeLayer::initAttackRange(int row, int col) {
  GeneralPtr g = general_.lock();
  if (!g || !magicConfig.hitRangeType) return;
  std::optional<battle::Cells> area = g->getMagicHitRange(magicConfig, row, col, g->getRow(), g->getCol());
  clearAttackRange();
  if (!area) return;
  for (const battle::Cell& cell : *area) attackRangeBoxes.push_back(addAreaMark(cell.row, cell.col, kAreaMark));
}

// Calls add up: icons from an earlier call stay until onExit.
void MagicRangeLayer::initGeneralStatus(const std::string& statusId, const std::vector<battle::Cell>& magicRange) {
  for (const battle::Cell& cell : magicRange) {
    GeneralPtr t = unitOn(cell.row, cell.col);
    if (t && t->hasStatus(statusId)) {
      if (engine::NodePtr icon = t->addStatusIconOnly(statusId)) statusIcons.push_back(icon);
    }
  }
}

std::shared_ptr<ItemRangeLayer> ItemRangeLayer::create(const GeneralPtr& general, const std::string& itemId) {
  return engine::make<ItemRangeLayer>(general, itemId);
}

ItemRangeLayer::ItemRangeLayer(const GeneralPtr& general, std::string item)
    : itemId(std::move(item)), general_(general) {}

bool ItemRangeLayer::init() {
  RangeLayer::init();
  setName("itemRangeLayer");
  GeneralPtr g = general_.lock();
  if (!g) return true;
  const int r = g->getRow();
  const int c = g->getCol();
  // The user's cell is passed both as the aimed cell and as the origin. For a user at (5, 5) the
  // boxes cover rows 4 to 6 and columns 4 to 6.
  for (const battle::Cell& cell : battle::AttackRangeUtils::getAttackRange("RANGE_RECT_8", r, c, r, c))
    addBox(engine::make<ItemBox>(g, cell.row, cell.col, itemId));
  return true;
}

}  // namespace battlemap
