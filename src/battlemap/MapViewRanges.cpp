// The battle map view's range overlays: the movement range with its move
// boxes, and the attack, special-attack, strategy and item ranges.
#include <string>

#include "battle/MapConst.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/RangeView.h"
#include "engine/Log.h"
#include "rules/BigAttackInfo.h"
#include "rules/MagicInfo.h"

namespace battlemap {

using battle::GeneralPtr;

namespace {

// The handle is taken by reference, so the reset clears the view's own field. A second hide then
// finds it null and returns at once.
void removeLayer(engine::NodePtr& layer) {
  if (!layer) return;
  layer->removeFromParent();
  layer.reset();
}

}  // namespace

std::optional<core::ReachGrid> MapView::showGeneralMoveRange(const GeneralPtr& general) {
  hideAllView();
  if (!general) return std::nullopt;
  const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(general->getRow(), general->getCol());
  showSelectBox(p.x, p.y);

  core::Path range;
  std::optional<core::ReachGrid> grid;
  world::GameData& gd = world::gameData();
  // The published range is used for this one unit and when it holds cells. With another unit, or
  // an empty range, the unit works out its own range below.
  if (gd.curWJ.lock() == general && !gd.moveRange.empty()) {
    // The range and grid the AI published for the unit it is playing.
    range = gd.moveRange;
    // A grid without rows counts as absent, so the caller gets an empty optional instead of a grid
    // it cannot index.
    if (gd.mapBlock.rows() > 0) grid = gd.mapBlock;
  } else {
    battle::UnitMoveRange own = general->getMoveRange();
    range = std::move(own.cells);
    if (own.blocks.rows() > 0) grid = std::move(own.blocks);
  }
  // For a unit that is not the player's no layer is drawn. The select box still marks it, and the
  // grid is still stored and returned.
  if (general->isPlayer()) {
    moveRangeLayer = MoveRangeLayer::create(general, range);
    bg->addChild(moveRangeLayer, MapViewConst::ZORDER_MOVE_LAYER);
  }
  // This also overwrites the grid of the previous call, with an empty optional when this unit has
  // none.
  mapBlock = grid;
  return grid;
}

void MapView::hideGeneralMoveRange() { removeLayer(moveRangeLayer); }

void MapView::showAttackRange(const GeneralPtr& general) {
  hideAllView();
  if (!general) return;
  attackRangeLayer = AttackRangeLayer::create(general, false);
  bg->addChild(attackRangeLayer, MapViewConst::ZORDER_ATTACK_LAYER);
}

void MapView::showBigAttackRange(const GeneralPtr& general) {
  // Without a special attack, or short of its share of MP, nothing changes.
  if (!general) return;
  const std::optional<std::string> name = general->getBigAttack();
  const rules::BigAttackRow* info = name ? rules::BigAttackInfo().find(*name) : nullptr;
  // These checks come before hideAllView, so a refused request leaves the open views as they are.
  // showAttackRange closes them first, even without a unit.
  if (!info || !info->canOpen(general->getCurrentMp(), general->getMaxMp())) return;
  hideAllView();
  attackRangeLayer = AttackRangeLayer::create(general, true);
  bg->addChild(attackRangeLayer, MapViewConst::ZORDER_ATTACK_LAYER);
}

void MapView::hideAttackRange() { removeLayer(attackRangeLayer); }

void MapView::showMagicRange(const GeneralPtr& general, const core::EventArgs& args) {
  hideAllView();
  const std::optional<rules::MagicInfoRow> magicConfig = eventMagicRow(args, 1);
  if (!general || !magicConfig) {
    engine::logError("strategy range without a unit or a strategy row");
    return;
  }
  // The row is copied out of the event arguments above and handed on by value or reference from
  // that copy, so the layer is built without reading the arguments again.
  magicRangeLayer = MagicRangeLayer::create(general, *magicConfig);
  bg->addChild(magicRangeLayer, MapViewConst::ZORDER_MAGIC_LAYER);
}

void MapView::hideMagicRange() { removeLayer(magicRangeLayer); }

void MapView::showItemRange(const GeneralPtr& general, const std::string& itemId) {
  hideAllView();
  if (!general) return;
  itemRangeLayer = ItemRangeLayer::create(general, itemId);
  bg->addChild(itemRangeLayer, MapViewConst::ZORDER_ITEM_LAYER);
}

void MapView::hideItemRange() { removeLayer(itemRangeLayer); }

}  // namespace battlemap
