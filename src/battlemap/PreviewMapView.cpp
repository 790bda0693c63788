// The battle map view's attack and strategy previews: built hidden on the
// field with the view, shown beside a target and hidden again.
#include <optional>

#include "battle/MapUtils.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/PreviewView.h"
#include "engine/Director.h"
#include "rules/MagicInfo.h"

namespace battlemap {

using battle::GeneralPtr;

namespace {

// Beside the target on the side of the screen's centre: to its right in the
// left half, to its left otherwise; over its row and the one above in the
// lower half, its row and the one below otherwise. The panel is then kept
// inside the screen.
engine::Vec2 previewPosition(const engine::Node& bg, int row, int col) {
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(row, col);
  const battle::MapArea area = battle::MapUtils::getMapAreaByMapPos(cell.x, cell.y, bg);
  const int r = area.isBottom ? row : row + 1;
  const int c = area.isLeft ? col + 1 : col - 4;
  return keptOnScreen(bg, battle::MapUtils::getPosByRowAndCol(r, c),
                      engine::Size(GeneralViewBasic::DEFAULT_WIDTH, GeneralViewBasic::DEFAULT_HEIGHT));
}

}  // namespace

void MapView::initAttackPreviewView() {
  auto view = AttackPreviewView::create();
  view->setVisible(false);
  bg->addChild(view, MapViewConst::ZORDER_ATTACK_PREVIEW_VIEW);
  attackPreviewView = view;
}

void MapView::initMagicPreviewView() {
  auto view = MagicPreviewView::create();
  view->setVisible(false);
  bg->addChild(view, MapViewConst::ZORDER_MAGIC_PREVIEW_VIEW);
  magicPreviewView = view;
}

void MapView::showAttackPreviewView(const GeneralPtr& general, const GeneralPtr& target) {
  auto view = std::dynamic_pointer_cast<AttackPreviewView>(attackPreviewView);
  if (!view || !general || !target) return;
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(target->getRow(), target->getCol());
  showSelectBox(cell.x, cell.y);
  view->initFromGeneral(*general, *target);
  view->setPosition(previewPosition(*bg, target->getRow(), target->getCol()));
  view->setVisible(true);
}

void MapView::hideAttackPreviewView() {
  if (!attackPreviewView || !attackPreviewView->isVisible()) return;
  hideSelectBox();
  attackPreviewView->setVisible(false);
}

void MapView::showMagicPreviewView(const core::EventArgs& args) {
  auto view = std::dynamic_pointer_cast<MagicPreviewView>(magicPreviewView);
  const GeneralPtr general = eventUnit(args, 0);
  const GeneralPtr target = eventUnit(args, 1);
  const std::optional<rules::MagicInfoRow> magicConfig = eventMagicRow(args, 2);
  if (!view || !general || !target || !magicConfig) return;
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(target->getRow(), target->getCol());
  showSelectBox(cell.x, cell.y);
  view->initFromGeneral(*general, *target, *magicConfig);
  view->setPosition(previewPosition(*bg, target->getRow(), target->getCol()));
  view->setVisible(true);
}

void MapView::hideMagicPreviewView() {
  if (!magicPreviewView || !magicPreviewView->isVisible()) return;
  hideSelectBox();
  magicPreviewView->setVisible(false);
}

}  // namespace battlemap
