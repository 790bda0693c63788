// The battle map view's terrain popup: a tap on an empty cell opens it beside
// the cell, a second tap on the same cell closes it.
#include <algorithm>

#include "battle/MapUtils.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/TileView.h"
#include "engine/Director.h"
#include "ui/TipUtils.h"

namespace battlemap {

void MapView::initTileView() {
  tileView = TileView::create();
  tileView->setName("tileView");
  tileView->setVisible(false);
  bg->addChild(tileView, MapViewConst::ZORDER_MAP_TILE_VIEW);
}

void MapView::showTileView(float x, float y) {
  if (!tileView || !bg) return;
  if (!tileView->isVisible()) {
    touchTileRow.reset();
    touchTileCol.reset();
  }
  ui::TipUtils::hide();
  hideAllView();

  // Near the screen's edge the field first comes one cell inwards.
  if (const BoundaryCheck edge = isCloseToMapBoundry(x, y); edge.close) moveMapView(edge.xOffset, edge.yOffset, true);

  const battle::Cell cell = battle::MapUtils::getRowAndColByTouchPos(x, y, *bg);
  if (touchTileRow == cell.row && touchTileCol == cell.col) {
    touchTileRow.reset();
    touchTileCol.reset();
    return;
  }

  // Right of the cell for a point on the screen's left half, left of it
  // otherwise; the cell's row and the one above in the lower half, the row
  // below in the upper half.
  const battle::MapArea area = battle::MapUtils::getMapAreaByTouchPos(x, y);
  const int cornerRow = area.isBottom ? cell.row : cell.row + 1;
  const int cornerCol = area.isLeft ? cell.col + 1 : cell.col - 3;
  tileView->initFromTile(battle::MapUtils::getTileInfo(cell.row, cell.col),
                         battle::MapUtils::getRealTileBox(cell.row, cell.col, *bg));
  // Kept inside the screen where the cell itself is only partly in view.
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 corner = battle::MapUtils::getPosByRowAndCol(cornerRow, cornerCol);
  const engine::Vec2 onScreen = battle::MapUtils::getTouchPosByMapPos(corner.x, corner.y, *bg);
  const engine::Vec2 kept(std::clamp(onScreen.x, 0.0f, std::max(0.0f, screen.width - TileView::WIDTH)),
                          std::clamp(onScreen.y, 0.0f, std::max(0.0f, screen.height - TileView::HEIGHT)));
  tileView->setPosition(corner + (kept - onScreen));
  tileView->setVisible(true);

  // The select box comes a frame later, after the capture.
  const int row = cell.row;
  const int col = cell.col;
  std::weak_ptr<Node> weak = weak_from_this();
  scheduleOnce(
      [weak, row, col] {
        auto view = std::static_pointer_cast<MapView>(weak.lock());
        if (!view || !view->tileView->isVisible() || view->touchTileRow != row || view->touchTileCol != col) return;
        const engine::Vec2 p = battle::MapUtils::getPosByRowAndCol(row, col);
        view->showSelectBox(p.x, p.y);
      },
      0, "tileViewSelectBox");

  touchTileRow = cell.row;
  touchTileCol = cell.col;
}

void MapView::hideTileView(std::optional<int>, std::optional<int>) {
  if (tileView) tileView->setVisible(false);
}

}  // namespace battlemap
