// The battle map view's unit command menu and its strategy and item lists.
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/GeneralMenu.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace battlemap {

using battle::GeneralPtr;

void MapView::initGeneralMenu() {
  auto menu = GeneralMenu::create();
  menu->setVisible(false);
  bg->addChild(menu, MapViewConst::ZORDER_GENERAL_MENU);
  generalMenu = menu;
}

void MapView::showGeneralMenu(const GeneralPtr& general) {
  hideAllView();
  auto menu = std::dynamic_pointer_cast<GeneralMenu>(generalMenu);
  if (!general || !menu) {
    engine::logError("有问题，这里应该有武将才对");
    return;
  }
  const int r = general->getRow();
  const int c = general->getCol();
  const engine::Vec2 cellPos = battle::MapUtils::getPosByRowAndCol(r, c);
  showSelectBox(cellPos.x, cellPos.y);

  // Beside the unit on the side of the screen's centre: one column to its
  // right on the left half, the two columns left of it otherwise; lower on
  // the screen's upper half, lower still near its top edge.
  const engine::Vec2 s = battle::MapUtils::getTouchPosByMapPos(cellPos.x, cellPos.y, *bg);
  const battle::MapArea area = battle::MapUtils::getMapAreaByMapPos(cellPos.x, cellPos.y, *bg);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  int m = area.isBottom ? r : r + 2;
  const int n = area.isLeft ? c + 1 : c - 2;
  if (s.y > screen.height - 96) m += 2;
  m += 1;
  battle::MapUtils::setCurrentGeneral(general);

  // The column is kept inside the screen, so every row can be touched even
  // beside a unit on the field's edge rows.
  engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(m, n);
  p = keptOnScreen(*bg, p, engine::Size(GeneralMenu::WIDTH, GeneralMenu::HEIGHT));
  menu->pos(p.x, p.y);
  menu->setVisible(true);
}

void MapView::hideGeneralMenu() {
  if (generalMenu) generalMenu->setVisible(false);
}

}  // namespace battlemap
