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

// The shift that brings [start, start + length) inside [0, limit].
float keptInside(float start, float length, float limit) {
  float shift = 0;
  if (start + length > limit) shift = limit - length - start;
  if (start + shift < 0) shift = -start;
  return shift;
}

// The strategy row of SHOW_MAGIC_PREVIEW: the row, a pointer to it, or its name.
std::optional<rules::MagicInfoRow> previewMagicRow(const core::EventArgs& args, std::size_t i) {
  if (const auto* row = core::eventArg<rules::MagicInfoRow>(args, i)) return *row;
  if (const auto* p = core::eventArg<const rules::MagicInfoRow*>(args, i)) {
    if (*p) return **p;
    return std::nullopt;
  }
  if (auto name = eventText(args, i)) {
    if (const rules::MagicInfoRow* row = rules::MagicInfo().find(*name)) return *row;
  }
  return std::nullopt;
}

// Beside the target on the side of the screen's centre: to its right in the
// left half, to its left otherwise; over its row and the one above in the
// lower half, its row and the one below otherwise. The panel is then kept
// inside the screen.
engine::Vec2 previewPosition(const engine::Node& bg, int row, int col) {
  const engine::Vec2 cell = battle::MapUtils::getPosByRowAndCol(row, col);
  const battle::MapArea area = battle::MapUtils::getMapAreaByMapPos(cell.x, cell.y, bg);
  const int r = area.isBottom ? row : row + 1;
  const int c = area.isLeft ? col + 1 : col - 4;
  engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(r, c);
  const engine::Vec2 s = battle::MapUtils::getTouchPosByMapPos(p.x, p.y, bg);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  p.x += keptInside(s.x, GeneralViewBasic::DEFAULT_WIDTH, screen.width);
  p.y += keptInside(s.y, GeneralViewBasic::DEFAULT_HEIGHT, screen.height);
  return p;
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
  const std::optional<rules::MagicInfoRow> magicConfig = previewMagicRow(args, 2);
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
