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

void MapView::initMagicMenu() {}

void MapView::showMagicMenu(const GeneralPtr& general) {
  engine::logInfo("strategy list of ", general ? general->getId() : std::string("nobody"), ": no list yet");
}

void MapView::hideMagicMenu() {
  if (magicMenu) magicMenu->setVisible(false);
}

void MapView::initItemMenu() {}

void MapView::showItemMenu(const GeneralPtr& general) {
  engine::logInfo("item list of ", general ? general->getId() : std::string("nobody"), ": no list yet");
}

void MapView::hideItemMenu() {
  if (itemMenu) itemMenu->setVisible(false);
}

}  // namespace battlemap
