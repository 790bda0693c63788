#pragma once
// The minimap: a small picture of the battle map, 6 px per cell, with one
// square per unit in its side's colour (player green, friend blue, enemy
// red), kept at the screen's top-right corner, from which it slides in and
// out. It follows the units through events while it is on the scene:
//
//   GENERAL_SMALLMAP_SHOW (unit, isShow)  shows or hides the unit's square
//   GENERAL_SMALLMAP_MOVE (unit)          moves it to the unit's present cell
//   GENERAL_SMALLMAP_DONE (unit)          marks the unit as having acted
//   GENERAL_SMALLMAP_REFRESH (unit)       takes the mark away
//   GENERAL_DIE (unit)                    removes the square
//
// An event for a unit without a square changes nothing. A long press (0.5 s)
// on the minimap slides it out; a tap, or a press that wanders off, does
// nothing. While it slides, and
// while it is out of view, it takes no touches.
//
// The battle map view sets one up with MapView::initSmallView (hidden, just
// beyond the right edge of the screen); the game does not call it yet.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/General.h"
#include "core/EventMgr.h"
#include "engine/DrawNode.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace battlemap {

class MapSmallView;
using MapSmallViewPtr = std::shared_ptr<MapSmallView>;

class MapSmallView : public engine::Node {
 public:
  // Pixels per grid cell on the minimap.
  static constexpr float SmallBlockWidth = 6;
  static constexpr float SmallBlockHeight = 6;
  static constexpr float SQUARE_SIZE = 5;
  static constexpr float DONE_MARK_SIZE = 3;
  static constexpr float SLIDE_TIME = 0.5f;
  static constexpr float FRAME_WIDTH = 2;
  // On the battle map view: above the field and the End-turn buttons.
  static constexpr int ZORDER = 110;

  // One unit's square; x and y are where it was drawn for the unit's cell,
  // from the picture's bottom-left corner.
  struct Box {
    engine::DrawNodePtr node;
    float x = 0;
    float y = 0;
    engine::DrawNodePtr tinyBox;  // the done mark, or null
  };

  static MapSmallViewPtr create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Squares for three lists of units, green, blue and red.
  void initWithGeneralList(const battle::GeneralList& playerList, const battle::GeneralList& friendList,
                           const battle::GeneralList& enenmyList);
  void drawGeneralListBoxes(const battle::GeneralList& list, const engine::Color4F& color);

  void showEffect();
  void hideEffect();

  // The event handlers.
  void generalShow(const battle::GeneralPtr& general, bool isShow);
  void generalMove(const battle::GeneralPtr& general);
  void generalDone(const battle::GeneralPtr& general);
  void generalRefresh(const battle::GeneralPtr& general);
  void generalDie(const battle::GeneralPtr& general);

  // The square of a unit, or null.
  const Box* boxOf(const battle::General& general) const;
  // Where a unit on (row, col) is drawn, from the picture's bottom-left corner.
  engine::Vec2 squareOrigin(int row, int col) const;
  bool isLongClickPending() const { return longClickHandler; }

  engine::SpritePtr bg;
  engine::Size bgSize;
  std::map<const battle::General*, Box> boxes;
  core::EventTable handlers;
  bool longClickHandler = false;

 private:
  void initBackground();
  void addDoneMark(Box& box);
  void onClicked();
  void onLongClicked();
  bool onTouchBegan();
  void onTouchEnded();
};

}  // namespace battlemap
