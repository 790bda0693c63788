// The battle map view's range overlays: the movement range with its move
// boxes, and the attack, special-attack, strategy and item ranges.
#include <string>

#include "battle/MapConst.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "core/EventConst.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

namespace {

void removeLayer(engine::NodePtr& layer) {
  if (!layer) return;
  layer->removeFromParent();
  layer.reset();
}

// A touch on a move box of unit u's range.
void touchMoveBox(const GeneralPtr& u, int row, int col) {
  if (!u->isPlayer()) {
    ui::TipUtils::showTip(std::string("这是") + (u->isFriend() ? "友军" : "敌军") + "部分。");
    battle::MapUtils::setCurrentGeneral(nullptr);
    core::EventMgr::triggerEvent(EC::HIDE_ALL_VIEW);
    return;
  }
  GeneralPtr t = battle::asGeneral(battle::MapUtils::getGeneralByRowAndCol(row, col));
  if (t == u) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, u);
  } else if (t && !t->isEnemy()) {
    ui::TipUtils::showTip("因为有其他部队，所以不能移动。");
  } else if (!t) {
    core::EventMgr::triggerEvent(EC::GENERAL_MOVE, u, row, col);
  }
}

// The movement overlay: one box per cell of the range, above the units, each
// acting when a touch begins on it.
engine::NodePtr makeMoveRangeLayer(const GeneralPtr& general, const core::Path& range) {
  auto layer = engine::Node::create();
  layer->setName("moveRangeLayer");
  battle::GeneralWeak weakUnit = general;
  for (const core::PathCell& cell : range) {
    auto box = engine::DrawNode::create();
    box->setContentSize(battle::MapConst::BLOCK_WIDTH, battle::MapConst::BLOCK_HEIGHT);
    box->drawSolidRect(engine::Vec2(1, 1), engine::Vec2(47, 47), ui::LightBlueColor);
    box->drawRect(engine::Vec2(1, 1), engine::Vec2(47, 47), engine::Color4F(0.6f, 0.8f, 1, 0.9f), 2);
    box->setPosition(battle::MapUtils::getPosByRowAndCol(cell.row, cell.col));
    auto listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    const int row = cell.row;
    const int col = cell.col;
    listener->onTouchBegan = [weakUnit, row, col](const engine::Touch&) {
      if (auto u = weakUnit.lock()) touchMoveBox(u, row, col);
      return true;
    };
    box->addTouchListener(listener);
    layer->addChild(box);
  }
  return layer;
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
  if (gd.curWJ.lock() == general && !gd.moveRange.empty()) {
    // The range and grid the AI published for the unit it is playing.
    range = gd.moveRange;
    if (gd.mapBlock.rows() > 0) grid = gd.mapBlock;
  } else {
    battle::UnitMoveRange own = general->getMoveRange();
    range = std::move(own.cells);
    if (own.blocks.rows() > 0) grid = std::move(own.blocks);
  }
  if (general->isPlayer()) {
    moveRangeLayer = makeMoveRangeLayer(general, range);
    bg->addChild(moveRangeLayer, MapViewConst::ZORDER_MOVE_LAYER);
  }
  mapBlock = grid;
  return grid;
}

void MapView::hideGeneralMoveRange() { removeLayer(moveRangeLayer); }

void MapView::showAttackRange(const GeneralPtr& general) {
  hideAllView();
  engine::logInfo("attack range of ", general ? general->getId() : std::string("nobody"), ": no overlay yet");
}

void MapView::showBigAttackRange(const GeneralPtr& general) {
  engine::logInfo("special-attack range of ", general ? general->getId() : std::string("nobody"), ": no overlay yet");
}

void MapView::hideAttackRange() { removeLayer(attackRangeLayer); }

void MapView::showMagicRange(const GeneralPtr& general, const core::EventArgs&) {
  hideAllView();
  engine::logInfo("strategy range of ", general ? general->getId() : std::string("nobody"), ": no overlay yet");
}

void MapView::hideMagicRange() { removeLayer(magicRangeLayer); }

void MapView::showItemRange(const GeneralPtr& general, const std::string& itemId) {
  hideAllView();
  engine::logInfo("item range of ", itemId, " for ", general ? general->getId() : std::string("nobody"),
                  ": no overlay yet");
}

void MapView::hideItemRange() { removeLayer(itemRangeLayer); }

}  // namespace battlemap
