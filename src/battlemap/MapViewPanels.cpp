// The battle map view's unit status panel, the attack and strategy previews
// and the result panels.
#include "battle/MapUtils.h"
#include "battlemap/MapView.h"
#include "engine/Log.h"

namespace battlemap {

using battle::GeneralPtr;

void MapView::initGeneralTileView() {}

void MapView::showGeneralTileView(const GeneralPtr& general, int row, int col, bool, bool) {
  hideAllView();
  if (!general) return;
  const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(row, col);
  showSelectBox(p.x, p.y);
  engine::logInfo("status panel of ", general->getId(), ": no panel yet");
}

void MapView::hideGeneralTileView() {
  if (generalTileView) generalTileView->setVisible(false);
}

void MapView::initAttackPreviewView() {}
void MapView::initMagicPreviewView() {}

void MapView::showAttackPreviewView(const GeneralPtr& general, const GeneralPtr&) {
  engine::logInfo("attack preview of ", general ? general->getId() : std::string("nobody"), ": no preview yet");
}

void MapView::hideAttackPreviewView() {
  if (attackPreviewView) attackPreviewView->setVisible(false);
}

void MapView::showMagicPreviewView(const core::EventArgs& args) {
  GeneralPtr general = eventUnit(args, 0);
  engine::logInfo("strategy preview of ", general ? general->getId() : std::string("nobody"), ": no preview yet");
}

void MapView::hideMagicPreviewView() {
  if (magicPreviewView) magicPreviewView->setVisible(false);
}

void MapView::initHurtViews() {}

void MapView::showHurtView(const core::EventArgs& args) {
  engine::logInfo("result panel: no panel yet");
  if (auto done = core::eventCallback(args, 3)) done();
}

void MapView::hideEnemyHurtView() {
  if (enemyHurtView) enemyHurtView->setVisible(false);
}

void MapView::hidePlayerHurtView() {
  if (playerHurtView) playerHurtView->setVisible(false);
}

}  // namespace battlemap
