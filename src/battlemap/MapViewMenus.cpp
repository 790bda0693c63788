// The battle map view's unit command menu and its strategy and item lists.
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "engine/Log.h"

namespace battlemap {

using battle::GeneralPtr;

void MapView::initGeneralMenu() {}

void MapView::showGeneralMenu(const GeneralPtr& general) {
  hideAllView();
  if (!general) {
    engine::logError("有问题，这里应该有武将才对");
    return;
  }
  const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(general->getRow(), general->getCol());
  showSelectBox(p.x, p.y);
  battle::MapUtils::setCurrentGeneral(general);
  engine::logInfo("command menu of ", general->getId(), ": no menu yet");
}

void MapView::hideGeneralMenu() {
  if (generalMenu) generalMenu->setVisible(false);
}

}  // namespace battlemap
