// The battle map view's unit status panel, the strategy and item lists, the
// attack and strategy previews and the result panels.
#include <memory>
#include <utility>

#include "battle/MapUtils.h"
#include "battlemap/DetailDialog.h"
#include "battlemap/GeneralView.h"
#include "battlemap/HurtView.h"
#include "battlemap/ItemListView.h"
#include "battlemap/MagicListView.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace battlemap {

using battle::GeneralPtr;

namespace {

// Puts a panel's lower-left corner on the lower-left corner of cell (row,
// col), moved as little as needed to keep the whole panel on the screen.
void placePanel(MapView& view, engine::Node& panel, int row, int col) {
  engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(row, col);
  if (view.bg) p = keptOnScreen(*view.bg, p, panel.getContentSize());
  panel.setPosition(p);
}

// One SHOW_HURT_VIEW as it runs through its entries.
struct HurtChain {
  battle::HurtEntries hurters;
  battle::HurtEntry single;
  bool isHurt = false;
  // The armour experience of player entries that carry none.
  int fallbackFangjuExp = 0;
  std::function<void()> finalCallback;
  bool finished = false;

  const battle::HurtEntry* entry(std::size_t index) const {
    if (!isHurt) return index == 0 ? &single : nullptr;
    return index < hurters.size() ? &hurters[index] : nullptr;
  }
  void finish() {
    if (finished) return;
    finished = true;
    if (finalCallback) finalCallback();
  }
};
using HurtChainPtr = std::shared_ptr<HurtChain>;

void showHurtEntry(const std::weak_ptr<MapView>& weakView, const HurtChainPtr& chain, std::size_t index);

// Entry `index` in the panel that suits its unit, once that panel is free.
void queueHurtEntry(const std::weak_ptr<MapView>& weakView, const HurtChainPtr& chain, std::size_t index) {
  auto view = weakView.lock();
  const battle::HurtEntry* entry = chain->entry(index);
  if (!view || !entry) {
    chain->finish();
    return;
  }
  const bool player = entry->general && entry->general->isPlayer();
  auto panel = std::dynamic_pointer_cast<HurtViewBase>(player ? view->playerHurtView : view->enemyHurtView);
  if (!panel) {
    chain->finish();
    return;
  }
  panel->enqueue([weakView, chain, index] { showHurtEntry(weakView, chain, index); });
}

void showHurtEntry(const std::weak_ptr<MapView>& weakView, const HurtChainPtr& chain, std::size_t index) {
  auto view = weakView.lock();
  const battle::HurtEntry* entry = chain->entry(index);
  if (!view || !entry) {
    chain->finish();
    return;
  }
  // The next entry of a list, or the end of the chain.
  auto next = [weakView, chain, index] {
    if (chain->isHurt && chain->entry(index + 1)) {
      queueHurtEntry(weakView, chain, index + 1);
    } else {
      chain->finish();
    }
  };
  const GeneralPtr u = entry->general;
  if (!u) {
    engine::logError("result panel: an entry without a unit is skipped");
    next();
    return;
  }

  // The panel stands beside the unit, on the side of the screen's centre,
  // and covers the unit's row.
  const int r = u->getRow();
  const int c = u->getCol();
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(r, c);
  view->showSelectBox(cell.x, cell.y);
  view->moveToNode(u);
  const battle::MapArea area = view->bg ? battle::MapUtils::getMapAreaByMapPos(cell.x, cell.y, *view->bg)
                                        : battle::MapArea{};
  const int col = area.isLeft ? c + 1 : c - 4;

  if (u->isPlayer()) {
    auto panel = std::dynamic_pointer_cast<PlayerHurtView>(view->playerHurtView);
    const int exp = chain->isHurt ? 0 : entry->exp;
    const int wuqiExp = chain->isHurt ? 0 : entry->wuqiExp;
    const int fangjuExp = entry->fangjuExp != 0 ? entry->fangjuExp : chain->fallbackFangjuExp;
    panel->initFromGeneral(u, entry->hpDamge, entry->mpDamge, exp, wuqiExp, fangjuExp, next);
    placePanel(*view, *panel, area.isBottom ? r : r + 2, col);
    if (panel->isRunning()) panel->setVisible(true);
  } else {
    auto panel = std::dynamic_pointer_cast<GeneralHurtView>(view->enemyHurtView);
    panel->initFromGeneral(u, entry->hpDamge, entry->mpDamge, next);
    placePanel(*view, *panel, area.isBottom ? r : r + 1, col);
    if (panel->isRunning()) panel->setVisible(true);
  }
}

}  // namespace

// ---- unit status panel --------------------------------------------------------------------

void MapView::initGeneralTileView() {
  auto panel = GeneralTileView::create();
  panel->setVisible(false);
  bg->addChild(panel, MapViewConst::ZORDER_GENERAL_TILE_VIEW);
  generalTileView = panel;
}

void MapView::showGeneralTileView(const GeneralPtr& general, int row, int col, bool isLeft, bool isBottom) {
  hideAllView();
  auto panel = std::dynamic_pointer_cast<GeneralTileView>(generalTileView);
  if (!general || !panel) return;
  const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(row, col);
  showSelectBox(p.x, p.y);
  panel->initFromGeneral(general);
  placePanel(*this, *panel, isBottom ? row : row + 1, isLeft ? col + 1 : col - 4);
  panel->setVisible(true);
}

void MapView::hideGeneralTileView() {
  if (generalTileView) generalTileView->setVisible(false);
}

// ---- strategy and item lists ------------------------------------------------------------------

void MapView::initMagicMenu() {
  auto menu = MagicMenu::create();
  menu->setVisible(false);
  bg->addChild(menu, MapViewConst::ZORDER_MAGIC_MENU);
  magicMenu = menu;
  // The unit information view's rows open the same detail dialogs as the lists.
  installDetailDialogs();
}

void MapView::showMagicMenu(const GeneralPtr& general) {
  hideAllView();
  auto menu = std::dynamic_pointer_cast<MagicMenu>(magicMenu);
  if (!general || !menu) return;
  menu->initFromGeneral(general);
  menu->pos(*bg);
  menu->setVisible(true);
}

void MapView::hideMagicMenu() {
  if (magicMenu) magicMenu->setVisible(false);
}

void MapView::initItemMenu() {
  auto menu = ItemMenu::create();
  menu->setVisible(false);
  bg->addChild(menu, MapViewConst::ZORDER_ITEM_MENU);
  itemMenu = menu;
}

void MapView::showItemMenu(const GeneralPtr& general) {
  hideAllView();
  auto menu = std::dynamic_pointer_cast<ItemMenu>(itemMenu);
  if (!general || !menu) return;
  menu->initFromGeneral(general);
  menu->pos(*bg);
  menu->setVisible(true);
}

void MapView::hideItemMenu() {
  if (itemMenu) itemMenu->setVisible(false);
}

// The attack and strategy previews live in PreviewMapView.cpp.

// ---- result panels ------------------------------------------------------------------------------

void MapView::initHurtViews() {
  auto enemyPanel = GeneralHurtView::create();
  enemyPanel->setVisible(false);
  bg->addChild(enemyPanel, MapViewConst::ZORDER_HURT_VIEW);
  enemyHurtView = enemyPanel;
  auto playerPanel = PlayerHurtView::create();
  playerPanel->setVisible(false);
  bg->addChild(playerPanel, MapViewConst::ZORDER_HURT_VIEW);
  playerHurtView = playerPanel;
}

void MapView::showHurtView(const core::EventArgs& args) {
  auto chain = std::make_shared<HurtChain>();
  if (const auto* list = core::eventArg<battle::HurtEntries>(args, 0)) chain->hurters = *list;
  if (const auto* b = core::eventArg<bool>(args, 2)) chain->isHurt = *b;
  chain->finalCallback = core::eventCallback(args, 3);
  const auto* attackerEntry = core::eventArg<battle::HurtEntry>(args, 1);
  if (chain->isHurt) {
    // A list's producers pass a unit here; an entry passed instead lends its
    // armour experience to player entries without one.
    if (attackerEntry) chain->fallbackFangjuExp = attackerEntry->fangjuExp;
  } else if (attackerEntry) {
    chain->single = *attackerEntry;
  } else {
    engine::logError("result panel: no entry to show");
    chain->finish();
    return;
  }
  queueHurtEntry(std::static_pointer_cast<MapView>(shared_from_this()), chain, 0);
}

void MapView::hideEnemyHurtView() {
  if (auto panel = std::dynamic_pointer_cast<HurtViewBase>(enemyHurtView)) {
    panel->hide();
  } else if (enemyHurtView) {
    enemyHurtView->setVisible(false);
  }
}

void MapView::hidePlayerHurtView() {
  if (auto panel = std::dynamic_pointer_cast<HurtViewBase>(playerHurtView)) {
    panel->hide();
  } else if (playerHurtView) {
    playerHurtView->setVisible(false);
  }
}

}  // namespace battlemap
