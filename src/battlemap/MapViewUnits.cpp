// The battle map view's units: placing them, the player's and the AI's
// walks, the Wait and Cancel commands, the clean-up after a death, hiding
// everything, redrawing which units may act, and the special-attack effect.
#include <cstdlib>
#include <memory>
#include <utility>

#include "battle/Animation.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "core/SearchPathUtils.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace battlemap {

using battle::GeneralPtr;
using battle::GeneralWeak;

namespace {

// Charging units get the cells they cover in a move as an attack bonus.
bool isChargingUnit(const battle::General& g) {
  // Any one of three traits is enough: one of these profession names, one of the four attack
  // traits, or being the protagonist. The names are matched whole, so a renamed profession must be
  // changed here too.
  const std::string_view prof = g.getProfessionType();
  if (prof == "先锋骑" || prof == "Skarrow" || prof == "疾风骑") return true;
  for (const char* tf : {"冲锋攻击A", "冲锋攻击B", "冲锋攻击C", "冲锋攻击D"})
    if (g.hasTF(tf)) return true;
  return g.isProtagonist();
}

// Each call overwrites the unit's earlier count. Units that don't charge leave the table as it is.
void recordCharge(const battle::General& g, int distance) {
  if (!isChargingUnit(g)) return;
  world::gameData().war.ChongJi[std::string(g.getGid())] = distance;
}

// Rows plus columns between the two cells, with no diagonal: from (3, 4) to (5, 1) gives 2 + 3 =
// 5.
int cellDistance(int fromRow, int fromCol, int toRow, int toCol) {
  return std::abs(fromRow - toRow) + std::abs(fromCol - toCol);
}

// Keeps the order and the number of entries. An entry may be null, which refreshGenerals skips.
battle::GeneralList asGenerals(const battle::MapUtils::UnitList& units) {
  battle::GeneralList out;
  out.reserve(units.size());
  for (const auto& u : units) out.push_back(battle::asGeneral(u));
  return out;
}

// A continuation that runs at most once.
std::function<void()> once(std::function<void()> fn) {
  // Copies of a std::function copy what it holds, so the slot is shared: a run through one copy
  // empties it for them all.
  auto slot = std::make_shared<std::function<void()>>(std::move(fn));
  return [slot] {
    if (!*slot) return;
    // Moved out and emptied before the run, so a continuation that reaches this function again
    // finds nothing to run.
    auto run = std::move(*slot);
    *slot = nullptr;
    run();
  };
}

}  // namespace

// ---- placing --------------------------------------------------------------------------

void MapView::initGenerals() {
  // Needs bg, as addGeneral hangs the units on it. A unit that can't be made is logged there and
  // the loop goes on with the next.
  for (const char* side : {"player", "friend", "enemy"}) {
    for (const auto& entry : world::GeneralDataMgr::getGeneralBattleDatas(side)) addGeneral(entry, side);
  }
}

// Returns null when the unit can't be made, and then nothing has been added to the map or to the
// list of units.
GeneralPtr MapView::addGeneral(const world::GeneralDataMgr::BattleEntry& dataInfo, const std::string& side) {
  GeneralPtr g = battle::General::create(dataInfo.uid, side, dataInfo.data);
  if (!g) {
    engine::logError("battle unit ", dataInfo.uid, " of side ", side, " could not be made");
    return nullptr;
  }
  bg->addChild(g, MapViewConst::ZORDER_GENERAL);
  battle::MapUtils::addGeneral(g);
  if (!dataInfo.data || !dataInfo.data->getRow()) {
    // A new battle: the unit takes its side's start point for its script index.
    const world::GameData& gd = world::gameData();
    const battle::BattleKind kind{gd.war.story, gd.defenseAI};
    // Without data or without a script index the unit takes the start point of index 0.
    const int scriptIndex = dataInfo.data ? dataInfo.data->getScriptIndex().value_or(0) : 0;
    const battle::StartPoint start = battle::MapUtils::getBeginPosBySideAndScriptIndex(side, scriptIndex, kind);
    g->setRowAndCol(start.row, start.col);
    g->stand(start.dir);
  }
  return g;
}

// ---- walks ------------------------------------------------------------------------------

void MapView::generalMove(const GeneralPtr& general, int toRow, int toCol) {
  // The unit's new cell is set before the walk starts, and its menu opens only when the walk has
  // ended. With no mapBlock or no path, nothing moves and no menu opens, though the overlays are
  // hidden by then.
  if (!general) return;
  hideAllView();
  const int fromRow = general->getRow();
  const int fromCol = general->getCol();
  general->origRow = fromRow;
  general->origCol = fromCol;
  std::optional<core::Path> path;
  if (mapBlock) path = core::SearchPathUtils::getAPath(*mapBlock, fromRow, fromCol, toRow, toCol);
  if (!path) return;
  // The charge counts the cells of the walk that is made.
  recordCharge(*general, cellDistance(fromRow, fromCol, toRow, toCol));
  // Kept after the walk: generalMenuCancel turns it round to lead the unit back.
  movePath = *path;
  general->setRowAndColOnly(toRow, toCol);
  // The walk may outlast the view or the unit. Weak pointers let the callback find that out
  // without keeping either alive.
  std::weak_ptr<Node> weakView = weak_from_this();
  GeneralWeak weakUnit = general;
  general->move(movePath, [weakView, weakUnit] {
    auto view = std::static_pointer_cast<MapView>(weakView.lock());
    auto unit = weakUnit.lock();
    if (view && unit) view->showGeneralMenu(unit);
  });
}

void MapView::generalAiMove(const GeneralPtr& general, int toRow, int toCol, std::function<void()> callback) {
  // Every way out below calls this, also when there is no unit, no step to make or no path, so the
  // caller can wait for it before it goes on.
  auto done = once(callback ? std::move(callback) : [] {});
  if (!general) {
    done();
    return;
  }
  const int fromRow = general->getRow();
  const int fromCol = general->getCol();
  if (fromRow == toRow && fromCol == toCol) {
    // Standing still counts as 0 and so replaces the count of an earlier move.
    recordCharge(*general, 0);
    done();
    return;
  }
  // Taken before hideAllView, which hides the move range again; the grid is held here by value for
  // the search below.
  std::optional<core::ReachGrid> grid = showGeneralMoveRange(general);
  hideAllView();

  std::optional<core::Path> path;
  const core::Path& stored = world::gameData().movePath;
  // The stored path serves only if it joins exactly these two cells. For a move from (2, 3) to (2,
  // 6) it must begin with the first and end with the second; otherwise the grid is searched.
  if (!stored.empty() && stored.front() == core::PathCell{fromRow, fromCol} &&
      stored.back() == core::PathCell{toRow, toCol}) {
    path = stored;
  } else if (grid) {
    path = core::SearchPathUtils::getAPath(*grid, fromRow, fromCol, toRow, toCol);
  }
  if (!path) {
    done();
    return;
  }
  recordCharge(*general, cellDistance(fromRow, fromCol, toRow, toCol));
  general->origRow = fromRow;
  general->origCol = fromCol;
  general->setRowAndColOnly(toRow, toCol);
  movePath = *path;
  std::weak_ptr<Node> weakView = weak_from_this();
  general->move(movePath, [weakView, done] {
    // Unlike the player's walk, this one leaves no path behind for Cancel. The continuation runs
    // even if the view has gone.
    if (auto view = std::static_pointer_cast<MapView>(weakView.lock())) view->movePath.clear();
    done();
  });
}

// ---- hiding and clearing ------------------------------------------------------------------

void MapView::hideAllView() {
  // generalMenuCancel reads movePath and generalMove reads mapBlock after this call, so none of
  // these steps may clear them. Dropping the selection is the work of clearTouchGeneral.
  hideSelectBox();
  hideTileView();
  hideGeneralMenu();
  hideGeneralMoveRange();
  hideAttackRange();
  hideMagicRange();
  hideItemRange();
  hideAttackPreviewView();
  hideMagicPreviewView();
  hideGeneralTileView();
  hideMagicMenu();
  hideItemMenu();
}

void MapView::clearTouchGeneral() {
  battle::MapUtils::setCurrentGeneral(nullptr);
  movePath.clear();
  mapBlock.reset();
}

// Clears the selection whichever unit died, even if another one was selected.
void MapView::generalDie(const GeneralPtr&) {
  hideAllView();
  clearTouchGeneral();
}

// ---- menu commands ---------------------------------------------------------------------

void MapView::generalMenuStop(const GeneralPtr& general) {
  hideAllView();
  movePath.clear();
  mapBlock.reset();
  // Comes last, so the end of the action starts with the overlays closed and no path left to walk
  // back.
  if (general) general->makeActionDone();
}

void MapView::generalMenuCancelNoAnimation(const GeneralPtr& general) {
  if (!general) return;
  hideAllView();
  general->moveCancel();
  movePath.clear();
  battle::MapUtils::setCurrentGeneral(nullptr);
}

void MapView::generalMenuCancel(const GeneralPtr& general) {
  if (!general) return;
  hideAllView();
  // No path means there is no walk to undo, so only the selection is dropped.
  if (movePath.empty()) {
    battle::MapUtils::setCurrentGeneral(nullptr);
    return;
  }
  // A path (2, 3), (2, 4), (3, 4) becomes (3, 4), (2, 4), (2, 3). The selection and movePath
  // itself are cleared only on arrival.
  core::Path back(movePath.rbegin(), movePath.rend());
  std::weak_ptr<Node> weakView = weak_from_this();
  GeneralWeak weakUnit = general;
  general->move(back, [weakView, weakUnit] {
    if (auto view = std::static_pointer_cast<MapView>(weakView.lock())) {
      view->hideAllView();
      battle::MapUtils::setCurrentGeneral(nullptr);
      view->movePath.clear();
    }
    if (auto unit = weakUnit.lock()) unit->stand();
  });
}

void MapView::generalActionDone(const GeneralPtr&) {
  // Nothing: the player phase ends only with the End-turn button or a
  // script's skip command, even when every player unit has acted.
}

// ---- action state -----------------------------------------------------------------------

void MapView::refreshGenerals(const battle::GeneralList& generalList) {
  for (const GeneralPtr& g : generalList)
    if (g && g->isVisible()) g->refreshAction();
}

void MapView::refreshAllGenerals() {
  // The overlays and the selection go first, before units of the three sides are refreshed.
  hideAllView();
  clearTouchGeneral();
  refreshGenerals(asGenerals(battle::MapUtils::getAllPlayersGeneral()));
  refreshGenerals(asGenerals(battle::MapUtils::getAllFriendsGeneral()));
  refreshGenerals(asGenerals(battle::MapUtils::getAllEnemiesGeneral()));
}

// ---- special-attack effect -----------------------------------------------------------------

void MapView::showBigAttack(int row, int col, const std::string& dir, const rules::BigAttackRow* info) {
  if (!info || info->name.empty() || !bg) return;
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!scene) return;
  auto effect = battle::BigA::create(*info);
  if (!effect) return;
  // A screen position, because the effect is added to the scene and not to the map.
  const engine::Vec2 s = battle::MapUtils::getTouchPosByRowAndCol(row, col, *bg);
  constexpr float half = 24;
  constexpr float cell = 48;
  constexpr float slideTime = 0.3f;
  // The cell's centre: a corner at (96, 144) gives (120, 168). An effect that doesn't slide stays
  // here, as does one with a direction not listed below.
  engine::Vec2 start(s.x + half, s.y + half);
  engine::Vec2 slide;
  if (info->moveBy == 1) {
    if (dir == "right") {
      // Starts one cell behind the target and slides onto its centre: with the corner at x = 96,
      // from 72 by 48 to 120. The picture is used unturned here, while the other directions flip
      // or rotate it.
      start = {s.x - half, s.y + half};
      slide = {cell, 0};
    } else if (dir == "left") {
      // The same from the other side: 96 + 48 + 24 = 168, less 48, again ends at 120.
      start = {s.x + cell + half, s.y + half};
      effect->setFlippedX(true);
      slide = {-cell, 0};
    } else if (dir == "up") {
      start = {s.x + half, s.y - half};
      effect->setRotation(-90);
      slide = {0, cell};
    } else if (dir == "down") {
      start = {s.x + half, s.y + cell + half};
      effect->setRotation(90);
      slide = {0, -cell};
    }
  }
  effect->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  effect->setPosition(start);
  scene->addChild(effect, MapViewConst::ZORDER_BIG_ATTACK);
  if (slide.x != 0 || slide.y != 0) effect->runAction(engine::MoveBy::create(slideTime, slide));
}

}  // namespace battlemap
