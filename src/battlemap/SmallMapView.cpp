// The minimap and the battle map view's step that sets it up.
#include "battlemap/SmallMapView.h"

#include <vector>

#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/FieldPicture.h"
#include "battlemap/MapView.h"
#include "core/EventConst.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "ui/TouchNode.h"
#include "ui/UIConst.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using engine::Vec2;

namespace {

// Names the long press timer, so that moving, lifting, cancelling and leaving the map all stop the
// same one.
constexpr const char* kLongClickKey = "smallMapLongClick";

// Accepts a bool or a number, where 0 is false and anything else true. A missing argument counts
// as false, which for GENERAL_SMALLMAP_SHOW hides the square.
bool eventFlag(const core::EventArgs& args, std::size_t i) {
  if (const auto* b = core::eventArg<bool>(args, i)) return *b;
  if (auto n = core::eventNumber(args, i)) return *n != 0;
  return false;
}

// Keeps the order and drops entries that asGeneral turns into null.
battle::GeneralList unitsOf(const battle::MapUtils::UnitList& list) {
  battle::GeneralList out;
  for (const auto& u : list)
    if (GeneralPtr g = battle::asGeneral(u)) out.push_back(g);
  return out;
}

// A picture of the loaded grid at minimap scale, one terrain colour a cell,
// for a map whose small picture is missing.
engine::TexturePtr drawSmallFromTerrain() {
  // At least one row and one column, so that the texture never has a zero side.
  const int rows = std::max(1, battle::MapUtils::getRows());
  const int cols = std::max(1, battle::MapUtils::getCols());
  const int cw = static_cast<int>(MapSmallView::SmallBlockWidth), ch = static_cast<int>(MapSmallView::SmallBlockHeight);
  const int w = cols * cw, h = rows * ch;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= cols; ++col) {
      const engine::Color4B c = FieldPicture::terrainColor(battle::MapUtils::getTileName(row, col));
      // Cells count from 1 and pixels from 0. If a cell were 4 by 4 pixels, cell (2, 3) would fill
      // y 4 to 7 and x 8 to 11.
      for (int y = (row - 1) * ch; y < row * ch; ++y)
        for (int x = (col - 1) * cw; x < col * cw; ++x) {
          // Four bytes a pixel, line after line; the cast makes the product wider than int before
          // it can overflow.
          std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
          p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    }
  return engine::Texture2D::createWithPixels(pixels.data(), w, h);
}

}  // namespace

MapSmallViewPtr MapSmallView::create() { return engine::make<MapSmallView>(); }

bool MapSmallView::init() {
  setName("smallMapView");
  initBackground();

  // Every touch that begins on the picture is the minimap's.
  auto listener = engine::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->setHitTest([](const engine::Node& owner, const Vec2& world) {
    const auto& self = static_cast<const MapSmallView&>(owner);
    const Vec2 p = owner.convertToNodeSpace(world);
    // The picture hangs down from the node's origin, so points on it have a negative y. On a
    // picture 100 wide and 80 high, (10, -20) is a hit and (10, 20) is not.
    return p.x >= 0 && p.x <= self.bgSize.width && p.y <= 0 && p.y >= -self.bgSize.height;
  });
  listener->onTouchBegan = [this](const engine::Touch&) { return onTouchBegan(); };
  listener->onTouchMoved = [this](const engine::Touch& t) {
    // A finger that wanders off is no long press.
    const Vec2 d = t.getLocation() - t.getStartLocation();
    // Compares squares to spare the root: a drift of (3, 4) gives 25, set against the slop
    // squared. Past the slop the touch is neither a click nor a long press, even if the finger
    // returns.
    if (d.x * d.x + d.y * d.y > ui::TouchNode::LONG_PRESS_SLOP * ui::TouchNode::LONG_PRESS_SLOP) {
      unschedule(kLongClickKey);
      longClickHandler = false;
    }
  };
  listener->onTouchEnded = [this](const engine::Touch&) { onTouchEnded(); };
  listener->onTouchCancelled = [this](const engine::Touch&) {
    unschedule(kLongClickKey);
    longClickHandler = false;
  };
  addTouchListener(listener);
  return true;
}

void MapSmallView::initBackground() {
  const std::string& res = battle::MapUtils::getBackgroundSmallRes();
  if (!res.empty() && engine::FileUtils::instance().isFileExist(res)) bg = engine::Sprite::create(res);
  // Also catches a picture that exists but could not be loaded and has no size.
  if (!bg || bg->getContentSize().width <= 0) {
    engine::logInfo("minimap picture ", res, " missing; drawing the terrain");
    bg = engine::Sprite::createWithTexture(drawSmallFromTerrain());
  }
  bg->setAnchorPoint(Vec2(0, 1));
  bg->setPosition(0, 0);
  addChild(bg);
  // The hit test, the squares and the slide all measure by this size, so it must be set before any
  // unit is drawn.
  bgSize = bg->getContentSize();

  // Black lines 2 px outside the bottom and left edges.
  auto frame = engine::DrawNode::create();
  const float o = FRAME_WIDTH;
  const Vec2 bottomLeft(-o, -bgSize.height - o);
  // Once slid in, the picture's top and right edges lie on the screen's edges, so only the other
  // two are lined.
  frame->drawLine(bottomLeft, Vec2(bgSize.width + o, -bgSize.height - o), ui::BlackColor, FRAME_WIDTH);
  frame->drawLine(bottomLeft, Vec2(-o, 0), ui::BlackColor, FRAME_WIDTH);
  addChild(frame);
}

void MapSmallView::onEnter() {
  // Turns a method that takes a unit into an event handler and ignores events that carry no unit.
  // GENERAL_SMALLMAP_SHOW is bound by hand because it has a second argument.
  auto unitHandler = [this](void (MapSmallView::*fn)(const GeneralPtr&)) {
    return [this, fn](const core::EventArgs& args) {
      if (GeneralPtr g = eventUnit(args, 0)) (this->*fn)(g);
    };
  };
  handlers.add(EC::GENERAL_SMALLMAP_SHOW, [this](const core::EventArgs& args) {
    if (GeneralPtr g = eventUnit(args, 0)) generalShow(g, eventFlag(args, 1));
  });
  handlers.add(EC::GENERAL_SMALLMAP_MOVE, unitHandler(&MapSmallView::generalMove));
  handlers.add(EC::GENERAL_SMALLMAP_DONE, unitHandler(&MapSmallView::generalDone));
  handlers.add(EC::GENERAL_SMALLMAP_REFRESH, unitHandler(&MapSmallView::generalRefresh));
  handlers.add(EC::GENERAL_DIE, unitHandler(&MapSmallView::generalDie));
  handlers.registerAll();
}

void MapSmallView::onExit() {
  handlers.clear();
  // The pending timer calls into this view, so it must not fire once the view has left the map.
  unschedule(kLongClickKey);
  longClickHandler = false;
}

// ---- squares --------------------------------------------------------------------------

Vec2 MapSmallView::squareOrigin(int row, int col) const {
  // The lower left corner of a cell, measured from the bottom of the picture, while rows count
  // from the top. With cells of 4 by 4 and a picture 40 high, cell (1, 1) gives (0, 36) and row 10
  // gives y 0.
  return Vec2((col - 1) * SmallBlockWidth, bgSize.height - row * SmallBlockHeight);
}

// Squares are keyed by the unit's address, which serves only as a key. Null means the unit has no
// square.
const MapSmallView::Box* MapSmallView::boxOf(const battle::General& general) const {
  auto it = boxes.find(&general);
  return it == boxes.end() ? nullptr : &it->second;
}

void MapSmallView::initWithGeneralList(const battle::GeneralList& playerList, const battle::GeneralList& friendList,
                                       const battle::GeneralList& enenmyList) {
  drawGeneralListBoxes(playerList, ui::GreenColor);
  drawGeneralListBoxes(friendList, ui::BlueColor);
  drawGeneralListBoxes(enenmyList, ui::RedColor);
}

void MapSmallView::drawGeneralListBoxes(const battle::GeneralList& list, const engine::Color4F& color) {
  for (const GeneralPtr& g : list) {
    if (!g) continue;
    Box box;
    const Vec2 o = squareOrigin(g->getRow(), g->getCol());
    // The bare cell corner is stored without the half pixel given to the node; generalMove works
    // out its shift from it.
    box.x = o.x;
    box.y = o.y;
    box.node = engine::DrawNode::create();
    box.node->drawSolidRect(Vec2(0, 0), Vec2(SQUARE_SIZE, SQUARE_SIZE), color);
    box.node->setPosition(o.x + 0.5f, o.y + 0.5f);
    // A hidden unit gets its square too, only invisible, so that generalShow has something to
    // reveal.
    box.node->setVisible(g->isVisible());
    bg->addChild(box.node);
    // A unit drawn twice keeps one square, the latest.
    if (auto old = boxes.find(g.get()); old != boxes.end()) old->second.node->removeFromParent();
    // kept refers to the copy inside the map. Marking the local box instead would lose the handle
    // of the done mark.
    Box& kept = boxes[g.get()] = box;
    if (g->isActionDone()) addDoneMark(kept);
  }
}

// A second call changes nothing. The mark is a child of the square, so it moves, hides and
// disappears with it.
void MapSmallView::addDoneMark(Box& box) {
  if (box.tinyBox) return;
  box.tinyBox = engine::DrawNode::create();
  box.tinyBox->drawSolidRect(Vec2(0, 0), Vec2(DONE_MARK_SIZE, DONE_MARK_SIZE), ui::BlackColor);
  // (x + 1, y + 1.5) on the picture; the square itself lies at (x + 0.5, y + 0.5).
  box.tinyBox->setPosition(0.5f, 1.0f);
  box.node->addChild(box.tinyBox);
}

void MapSmallView::generalShow(const GeneralPtr& general, bool isShow) {
  auto it = boxes.find(general.get());
  if (it != boxes.end()) it->second.node->setVisible(isShow);
}

void MapSmallView::generalMove(const GeneralPtr& general) {
  auto it = boxes.find(general.get());
  if (it == boxes.end()) return;
  Box& box = it->second;
  // The square goes to the unit's present cell, and the cell drawn is kept,
  // so that the next move starts from there.
  const Vec2 o = squareOrigin(general->getRow(), general->getCol());
  // Moving by the difference keeps the half pixel offset. With cells 4 wide, going from column 3
  // to 5 takes box.x from 8 to 16 and the node from 8.5 to 16.5.
  box.node->setPosition(box.node->getPosition() + Vec2(o.x - box.x, o.y - box.y));
  box.x = o.x;
  box.y = o.y;
}

void MapSmallView::generalDone(const GeneralPtr& general) {
  auto it = boxes.find(general.get());
  if (it != boxes.end()) addDoneMark(it->second);
}

void MapSmallView::generalRefresh(const GeneralPtr& general) {
  auto it = boxes.find(general.get());
  if (it == boxes.end() || !it->second.tinyBox) return;
  it->second.tinyBox->removeFromParent();
  // The empty handle is what lets addDoneMark draw a new mark later.
  it->second.tinyBox = nullptr;
}

void MapSmallView::generalDie(const GeneralPtr& general) {
  auto it = boxes.find(general.get());
  if (it == boxes.end()) return;
  // The node must leave the picture before the entry is erased, since the iterator is invalid
  // afterwards.
  it->second.node->removeFromParent();
  boxes.erase(it);
}

// ---- sliding and touch ----------------------------------------------------------------------

void MapSmallView::showEffect() {
  setVisible(true);
  // Touches stay off until the slide ends. The callback holds the view weakly, so a view that is
  // gone by then is simply skipped.
  setTouchEnabled(false);
  std::weak_ptr<Node> weak = weak_from_this();
  // The move is relative, so shows and hides must alternate. With a screen 960 wide and a picture
  // 200 wide, x goes from 960 to 760 and hideEffect brings it back; two shows in a row would end
  // at 560.
  runAction(engine::Sequence::create(engine::MoveBy::create(SLIDE_TIME, Vec2(-bgSize.width, 0)),
                                     engine::CallFunc::create([weak] {
                                       if (auto self = weak.lock()) self->setTouchEnabled(true);
                                     })));
}

void MapSmallView::hideEffect() {
  // Touch stays off after hiding; the end of the next showEffect turns it on again.
  setTouchEnabled(false);
  std::weak_ptr<Node> weak = weak_from_this();
  runAction(engine::Sequence::create(engine::MoveBy::create(SLIDE_TIME, Vec2(bgSize.width, 0)),
                                     engine::CallFunc::create([weak] {
                                       if (auto self = weak.lock()) self->setVisible(false);
                                     })));
}

bool MapSmallView::onTouchBegan() {
  // The flag means the touch may still become a click or a long press. Whichever comes first
  // clears it, so one touch never counts as both.
  longClickHandler = true;
  scheduleOnce(
      [this] {
        // Cleared before acting, so that the lift that follows is not taken for a click.
        longClickHandler = false;
        onLongClicked();
      },
      ui::LONG_CLICK_TIME, kLongClickKey);
  return true;
}

void MapSmallView::onTouchEnded() {
  if (!longClickHandler) return;
  unschedule(kLongClickKey);
  longClickHandler = false;
  onClicked();
}

// A short tap does nothing, yet it is still swallowed and does not reach the map below.
void MapSmallView::onClicked() {}

void MapSmallView::onLongClicked() { hideEffect(); }

// ---- the battle map view's step ----------------------------------------------------------------

void MapView::initSmallView() {
  auto view = MapSmallView::create();
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The picture hangs below and to the right of this point: just beyond the
  // screen's right edge, its top at the screen's top.
  view->setPosition(screen.width, screen.height);
  addChild(view, MapSmallView::ZORDER);
  view->initWithGeneralList(unitsOf(battle::MapUtils::getAllPlayersGeneral(true)),
                            unitsOf(battle::MapUtils::getAllFriendsGeneral(true)),
                            unitsOf(battle::MapUtils::getAllEnemiesGeneral(true)));
  // Stays hidden beyond the edge until showEffect makes it visible and slides it in.
  view->setVisible(false);
  smallView = view;
}

}  // namespace battlemap
