// The battle map view's field picture, its camera and the touches that reach
// the field itself.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/MapConst.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/FieldPicture.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace battlemap {

namespace {

constexpr float kBlockW = battle::MapConst::BLOCK_WIDTH;
constexpr float kBlockH = battle::MapConst::BLOCK_HEIGHT;

engine::Size screenSize() { return engine::Director::instance().getVisibleSize(); }

// The field's touch node. A finger that moves over the field drags it; a tap,
// double tap or long press goes to the view's handlers.
class FieldTouchNode : public ui::TouchNode {
 public:
  std::function<void(const engine::Vec2& delta)> onDrag;

  void onTouch(const ui::TouchEvent& event) override {
    if (event.phase == ui::TouchEvent::Phase::Began) {
      // Marks where the finger came down, so the first move is measured from there and not from
      // the end of an earlier touch.
      last_ = event.location();
    } else if (event.phase == ui::TouchEvent::Phase::Moved) {
      const engine::Vec2 delta = event.location() - last_;
      last_ = event.location();
      if (onDrag) onDrag(delta);
    }
    // Each phase goes on to the base class after the drag, because the click, double-click and
    // long-click handlers set in initBackground depend on it.
    TouchNode::onTouch(event);
  }

 private:
  engine::Vec2 last_;
};

}  // namespace

void MapView::initBackground() {
  const engine::Size screen = screenSize();
  auto field = engine::make<FieldTouchNode>();
  touchNode = field;
  touchNode->setName("touchNode");

  bg = FieldPicture::create(mapId);
  bg->setName("bg");
  // The picture hangs from the screen's top-left corner while the touch node
  // stands at (0, 0).
  bg->setAnchorPoint(engine::Vec2(0, 1));
  bg->setPosition(0, screen.height);
  touchNode->addChild(bg);
  world::gameData().bg = bg;

  // The touch node's own touches are those landing on the picture.
  std::weak_ptr<engine::Node> weakBg = bg;
  touchNode->getTouchListener()->setHitTest([weakBg](const engine::Node&, const engine::Vec2& p) {
    auto pic = weakBg.lock();
    if (!pic) return false;
    // Testing in the picture's own space lets the hit area follow the scrolled field; points on
    // the edges count as hits.
    const engine::Vec2 local = pic->convertToNodeSpace(p);
    const engine::Size size = pic->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
  });

  // The view owns the touch node, which holds these handlers, so a strong pointer here would keep
  // the view alive in a cycle. A shared_ptr must already own the view when this runs, or the
  // handlers find nothing and do nothing.
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<MapView>(weak.lock()); };
  field->onDrag = [self](const engine::Vec2& delta) {
    if (auto v = self()) v->onFieldDrag(delta);
  };
  touchNode->setOnClick([self](const ui::TouchEvent& e) {
    if (auto v = self()) v->onClick(e, v->touchNode->isTouchMoved());
  });
  touchNode->setOnDoubleClick([self](const ui::TouchEvent& e) {
    if (auto v = self()) v->onDoubleClick(e);
  });
  touchNode->setOnLongClick([self](const ui::TouchEvent& e) {
    if (auto v = self()) v->onLongClick(e);
  });

  scrollView = engine::Node::create();
  scrollView->setName("scrollView");
  scrollView->setContentSize(screen);
  scrollView->addChild(touchNode);
  addChild(scrollView, MapViewConst::ZORDER_SCROLL_VIEW);
}

void MapView::onFieldDrag(const engine::Vec2& delta) { moveMapView(delta.x, delta.y, true); }

// ---- scroll offset ------------------------------------------------------------------

engine::Vec2 MapView::minViewPosition() const {
  const engine::Size screen = screenSize();
  // A 1440 wide map on a 960 wide screen gives -480; a map narrower than the screen gives 0, which
  // pins x.
  return {std::min(0.0f, screen.width - battle::MapUtils::getMapWidth()), 0};
}

engine::Vec2 MapView::maxViewPosition() const {
  const engine::Size screen = screenSize();
  // Raising the field shows its lower rows. With a 960 high map, a 640 high screen and an inset of
  // 100 the limit is 960 - 540 = 420, which stops the map's bottom edge 100 above the screen's.
  // The result is never below the minimum of 0, as std::clamp requires.
  return {0, std::max(0.0f, battle::MapUtils::getMapHeight() - (screen.height - bottomInset_))};
}

void MapView::setBottomInset(float inset) {
  // NaN would pass through std::clamp, so a non-finite inset becomes 0. On a 640 high screen an
  // inset of 500 is cut to 320.
  bottomInset_ = std::isfinite(inset) ? std::clamp(inset, 0.0f, screenSize().height / 2) : 0.0f;
  // A smaller inset lowers the upper y limit, so the present position is clamped again.
  setViewPosition(getViewPosition());
}

void MapView::showPlayerUnitsOnce() {
  // An empty unit list leaves the flag unset, so a later call can still do the showing.
  if (playerUnitsShown_ || battle::MapUtils::getAllPlayersGeneral().empty()) return;
  playerUnitsShown_ = true;
  showPlayerUnits();
}

void MapView::showPlayerUnits() {
  if (!bg || !touchNode) return;
  const engine::Size screen = screenSize();
  const engine::Rect band(0, bottomInset_, screen.width, screen.height - bottomInset_);
  // The units' cells on the screen as the camera stands now.
  std::vector<engine::Rect> cells;
  for (const auto& unit : battle::MapUtils::getAllPlayersGeneral()) {
    auto g = battle::asGeneral(unit);
    // Units without a positive row have no cell to show and must not stretch the rectangle.
    if (!g || g->getRow() <= 0) continue;
    const engine::Vec2 p = battle::MapUtils::getTouchPosByRowAndCol(g->getRow(), g->getCol(), *bg);
    cells.emplace_back(p.x, p.y, kBlockW, kBlockH);
  }
  // Past this point cells.front() is valid.
  if (cells.empty()) return;
  auto inBand = [&](const engine::Rect& r) {
    return r.getMinX() >= band.getMinX() && r.getMaxX() <= band.getMaxX() && r.getMinY() >= band.getMinY() &&
           r.getMaxY() <= band.getMaxY();
  };
  if (std::all_of(cells.begin(), cells.end(), inBand)) return;
  engine::Rect all = cells.front();
  for (const auto& r : cells) all = all.unionWith(r);
  // All of them when they fit the band, else the first one.
  const bool fits = all.size.width <= band.size.width && all.size.height <= band.size.height;
  // When the units cannot all fit, the camera stays put as long as the first one is wholly
  // visible.
  if (!fits && inBand(cells.front())) return;
  const engine::Rect& target = fits ? all : cells.front();
  // Moving the touch node moves the picture by the same amount: a band centre of 480 and a target
  // centre of 1200 give -720. setViewPosition clamps the sum, so a target near the map's edge may
  // end up off centre.
  const engine::Vec2 shift(band.getMidX() - target.getMidX(), band.getMidY() - target.getMidY());
  setViewPosition(getViewPosition() + shift);
}

engine::Vec2 MapView::getViewPosition() const { return touchNode ? touchNode->getPosition() : engine::Vec2(); }

void MapView::setViewPosition(const engine::Vec2& position) {
  if (!touchNode) return;
  const engine::Vec2 lo = minViewPosition();
  const engine::Vec2 hi = maxViewPosition();
  touchNode->setPosition(std::clamp(position.x, lo.x, hi.x), std::clamp(position.y, lo.y, hi.y));
}

void MapView::moveMapView(float xOffset, float yOffset, bool focusAdjust) {
  if (!touchNode) return;
  const engine::Vec2 old = touchNode->getPosition();
  const engine::Vec2 lo = minViewPosition();
  const engine::Vec2 hi = maxViewPosition();
  float x = old.x + xOffset;
  float y = old.y + yOffset;
  // With a lower limit of -480, an x of -450 and an offset of -48, the sum is -498. The flag set
  // stops the field at -480; unset, x stays at -450 while y may still move.
  if (focusAdjust) {
    x = std::clamp(x, lo.x, hi.x);
    y = std::clamp(y, lo.y, hi.y);
  } else {
    if (x < lo.x || x > hi.x) x = old.x;
    if (y < lo.y || y > hi.y) y = old.y;
  }
  touchNode->setPosition(x, y);
}

// Takes a screen point and tests it against the screen's edges, one block deep. The offsets point
// inwards: near the left edge x is positive, which would push the field right.
MapView::BoundaryCheck MapView::isCloseToMapBoundry(float x, float y) const {
  const engine::Size screen = screenSize();
  float xOffset = 0;
  float yOffset = 0;
  if (x <= kBlockW) {
    xOffset = kBlockW;
  } else if (x >= screen.width - kBlockW) {
    xOffset = -kBlockW;
  }
  if (y <= kBlockH) {
    yOffset = kBlockH;
  } else if (y >= screen.height - kBlockH) {
    yOffset = -kBlockH;
  }
  if (bg) {
    const battle::Cell cell = battle::MapUtils::getRowAndColByTouchPos(x, y, *bg);
    // In the first or last row the vertical offset is dropped, and in column 1 the horizontal one,
    // so a point at the screen's edge may still not count as close.
    if (cell.row == 1 || cell.row == battle::MapUtils::getRows()) yOffset = 0;
    if (cell.col == 1) xOffset = 0;
  }
  if (xOffset != 0 || yOffset != 0) return {true, xOffset, yOffset};
  return {};
}

void MapView::moveToNode(const engine::NodePtr& node) {
  if (node && bg) {
    engine::Vec2 pos;
    // A general with a row is located by its cell, not by where its node is drawn; other nodes are
    // converted through world space.
    if (auto g = battle::asGeneral(node); g && g->getRow() > 0) {
      pos = battle::MapUtils::getPosByRowAndCol(g->getRow(), g->getCol());
    } else {
      pos = bg->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2()));
    }
    const engine::Vec2 screenPoint = battle::MapUtils::getTouchPosByMapPos(pos.x, pos.y, *bg);
    if (isCloseToMapBoundry(screenPoint.x, screenPoint.y).close) {
      const engine::Size screen = screenSize();
      // Brings the point to the screen's centre as far as the limits allow: on a 960 by 640
      // screen, (940, 320) asks for (-460, 0).
      moveMapView(screen.width / 2 - screenPoint.x, screen.height / 2 - screenPoint.y, true);
    }
  }
  // Set on every path, even with no node or when the camera stays still.
  world::gameData().did = true;
}

// Column comes first here but row first in the MapUtils call; both are ints, so a swap would
// compile unnoticed.
void MapView::moveToPos(int col, int row) {
  if (!bg) return;
  const engine::Vec2 screenPoint = battle::MapUtils::getTouchPosByRowAndCol(row, col, *bg);
  if (isCloseToMapBoundry(screenPoint.x, screenPoint.y).close) {
    const engine::Size screen = screenSize();
    moveMapView(screen.width / 2 - screenPoint.x, screen.height / 2 - screenPoint.y, true);
  }
}

// ---- touches on the field ---------------------------------------------------------------

void MapView::onClick(const ui::TouchEvent& event, bool isMoved) {
  // A finger that dragged the field has scrolled it; that is not a tap.
  if (isMoved) return;
  // A selected unit is steered by its own taps, its boxes and its menu.
  if (battle::MapUtils::getCurrentGeneral()) return;
  showTileView(event.x, event.y);
}

void MapView::onDoubleClick(const ui::TouchEvent&) {}
void MapView::onLongClick(const ui::TouchEvent&) {}

// ---- select box ------------------------------------------------------------------------

void MapView::initSelectBox() {
  selectBoxNode = engine::Sprite::create("quelt/map/box/select_box.png");
  selectBoxNode->setName("selectBox");
  selectBoxNode->setAnchorPoint(engine::Vec2(0, 0));
  selectBoxNode->setVisible(false);
  // Needs bg, so initBackground must run first. As the picture's child the box scrolls with the
  // field, and showSelectBox takes picture coordinates for its lower-left corner.
  bg->addChild(selectBoxNode, MapViewConst::ZORDER_SELECT_BOX);
}

void MapView::showSelectBox(float x, float y) {
  if (!selectBoxNode) return;
  selectBoxNode->setPosition(x, y);
  selectBoxNode->setVisible(true);
}

void MapView::hideSelectBox() {
  // The sprite is kept for the next showSelectBox.
  if (selectBoxNode) selectBoxNode->setVisible(false);
}

}  // namespace battlemap
