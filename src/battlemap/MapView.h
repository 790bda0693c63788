#pragma once
// The battle map view: the scene-graph root of one battle.
//
// It owns the scrolling field picture with every unit, fire, obstacle, box,
// menu and panel on it, the End-turn and Retreat buttons fixed on screen,
// and the layer that blocks input while something animates. Nearly
// everything else in a battle talks to it through the event bus: while it is
// on the scene it handles the events of its table (eventTable()), each bound
// to one of the methods below.
//
// The world state makes it (world::setMapViewMaker, installed by
// installMapViewMaker) for the running battle and the battlefield record of
// a battle save (an empty record for a new battle), adds it to the running
// scene and removes it when the battle's owner ends the battle. One view at
// a time; world::gameData().mapView and .bg point at it and at its field.
//
// The methods are grouped by what they look after, each group in a file of
// its own: construction, the event table and the input blocker (MapView.cpp),
// the field picture and the camera (MapViewCamera.cpp), units and their moves
// (MapViewUnits.cpp), the terrain popup (MapViewTile.cpp), range overlays
// (MapViewRanges.cpp), the command menu (MapViewMenus.cpp), the strategy and
// item lists, status and result panels (MapViewPanels.cpp), the attack and
// strategy previews (PreviewMapView.cpp),
// story commands (MapViewStory.cpp), fires, obstacles and the battlefield
// record (MapViewFires.cpp), and the duel view (MapViewDuel.cpp).
//
// Units arrive in events as battle::GeneralPtr (an engine::NodePtr or a
// battle::MapUnitPtr of a unit is accepted too); continuations as
// std::function<void()>.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/General.h"
#include "core/AStar.h"
#include "core/EventMgr.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "rules/BigAttackInfo.h"
#include "rules/MagicInfo.h"
#include "ui/TouchEvent.h"
#include "ui/TouchLayer.h"
#include "ui/TouchNode.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace battlemap {

class TileView;
class NewTurnView;
class MapSmallView;
class MapView;
using MapViewPtr = std::shared_ptr<MapView>;

// The unit in an event slot (a GeneralPtr, a NodePtr or a MapUnitPtr of a
// unit), or null.
battle::GeneralPtr eventUnit(const core::EventArgs& args, std::size_t i);
// A whole-number slot of any arithmetic type.
std::optional<int> eventInt(const core::EventArgs& args, std::size_t i);
// A text slot (std::string, or a C string).
std::optional<std::string> eventText(const core::EventArgs& args, std::size_t i);
// A list of units in a slot (battle::GeneralList or MapUtils::UnitList).
battle::GeneralList eventUnits(const core::EventArgs& args, std::size_t i);
// A strategy row in a slot, however the sender passed it: the row itself, a
// pointer to it, or its name.
std::optional<rules::MagicInfoRow> eventMagicRow(const core::EventArgs& args, std::size_t i);

// The field position `p` (of the field `bg`) moved as little as needed for a
// panel of `size` whose lower-left corner stands there to lie whole on the
// screen; the lower-left corner wins where the panel is larger than the
// screen.
engine::Vec2 keptOnScreen(const engine::Node& bg, engine::Vec2 p, engine::Size size);

class MapView : public engine::Node {
 public:
  // The result of isCloseToMapBoundry.
  struct BoundaryCheck {
    bool close = false;
    float xOffset = 0;
    float yOffset = 0;
  };

  static MapViewPtr create(const world::BattleInfo& battleInfo, const core::Value& extraData);
  MapView(world::BattleInfo battleInfo, core::Value extraData);
  ~MapView() override;
  // The construction steps, in their drawing order.
  bool init() override;
  // Registers the event table / unregisters it and logs the handler counts.
  void onEnter() override;
  void onExit() override;

  // The event names of the table, in table order.
  static const std::vector<std::string_view>& eventTable();

  // The view the world state keeps for the running battle, or null.
  static MapViewPtr current();

  // ---- input blocker ----------------------------------------------------------
  // Puts up the touch-eating layer (a second call leaves it as it is) and
  // raises SPLOT_UI_ENABLED(false) every time; the reason is free text.
  void addNonTouchLayer(const std::string& fromType = {});
  // Takes it down and raises SPLOT_UI_ENABLED(true); nothing when none stands.
  void removeNonTouchLayer(const std::string& fromType = {});
  bool hasNonTouchLayer() const { return nonTouchLayer != nullptr; }

  // Does nothing (the live retreat dialog is the Retreat button's).
  void initDialog(bool isShow = false);
  // A retreat dialog that nothing in the game opens: "是" fells every player
  // unit and starts the enemy phase of the round.
  void initDialog_KillAll(bool isShow);

  // ---- field picture and camera (MapViewCamera.cpp) ---------------------------
  void initBackground();
  // Scrolls the field by an offset: clamped to the field's bounds with
  // focusAdjust, else an axis that would leave them stays where it was.
  void moveMapView(float xOffset, float yOffset, bool focusAdjust);
  // Whether a screen point lies in the one-cell band along the screen's edge
  // (rows 1 and last and column 1 of the field excepted), and the offset that
  // brings it one cell inwards.
  BoundaryCheck isCloseToMapBoundry(float x, float y) const;
  // Brings a node (a unit: its cell) to the screen centre when it lies in the
  // edge band; sets GameData.did.
  void moveToNode(const engine::NodePtr& node);
  // The same for a cell; note the order col, row.
  void moveToPos(int col, int row);
  // A tap that reached the field: the terrain popup when no unit is current.
  void onClick(const ui::TouchEvent& event, bool isMoved);
  void onDoubleClick(const ui::TouchEvent& event);
  void onLongClick(const ui::TouchEvent& event);
  void initSelectBox();
  // Bottom-left corner of the select box at a map-space point (a cell's position).
  void showSelectBox(float x, float y);
  void hideSelectBox();
  // The scroll offset: the touch node's position, x in [screen width - map
  // width, 0], y in [0, map height - screen height + bottom inset] (fixed at
  // 0 on an axis where the field is smaller than the screen).
  engine::Vec2 getViewPosition() const;
  // Sets it at once, kept inside those bounds.
  void setViewPosition(const engine::Vec2& position);
  engine::Vec2 minViewPosition() const;
  engine::Vec2 maxViewPosition() const;
  // A band along the bottom of the screen that something in front of the
  // field covers (the story battles' bar): the field may scroll up past its
  // bottom edge by that much, so its last row can be seen, and the camera at
  // the start keeps the player's units above it.
  void setBottomInset(float inset);
  float getBottomInset() const { return bottomInset_; }
  // The camera at the battle's start: where the player's shown units stand
  // inside the screen and clear of the bottom band; where they cannot all be
  // seen at once, the first of them. A camera that shows them already stays.
  void showPlayerUnits();
  // The same, once in a battle: at the first player phase in which the
  // player has a unit to command (a battle whose player units come out
  // later starts for him there). A battle restored from a save keeps its
  // camera.
  void showPlayerUnitsOnce();

  // ---- units and their moves (MapViewUnits.cpp) ---------------------------------
  void initGenerals();
  battle::GeneralPtr addGeneral(const world::GeneralDataMgr::BattleEntry& dataInfo, const std::string& side);
  // The player's walk to a tapped cell, then the command menu.
  void generalMove(const battle::GeneralPtr& general, int toRow, int toCol);
  // An AI unit's walk; callback once, when it is over (at once without a walk).
  void generalAiMove(const battle::GeneralPtr& general, int toRow, int toCol, std::function<void()> callback);
  void generalDie(const battle::GeneralPtr& general);
  // Hides the select box, terrain popup, menus, overlays, previews, status
  // panel and lists; the result panels and the current unit stay.
  void hideAllView();
  void clearTouchGeneral();
  void generalMenuStop(const battle::GeneralPtr& general);
  void generalMenuCancel(const battle::GeneralPtr& general);
  void generalMenuCancelNoAnimation(const battle::GeneralPtr& general);
  void generalActionDone(const battle::GeneralPtr& general);
  void refreshGenerals(const battle::GeneralList& generalList);
  void refreshAllGenerals();
  // The special-attack effect on a hit cell, on the running scene.
  void showBigAttack(int row, int col, const std::string& dir, const rules::BigAttackRow* info);

  // ---- terrain popup (MapViewTile.cpp) --------------------------------------------
  void initTileView();
  void showTileView(float x, float y);
  void hideTileView(std::optional<int> row = std::nullopt, std::optional<int> col = std::nullopt);

  // ---- range overlays (MapViewRanges.cpp) -------------------------------------------
  // Shows the unit's movement range (boxes only for a player unit), keeps its
  // reach grid in mapBlock and returns it (none for a unit without one).
  std::optional<core::ReachGrid> showGeneralMoveRange(const battle::GeneralPtr& general);
  void hideGeneralMoveRange();
  void showAttackRange(const battle::GeneralPtr& general);
  void showBigAttackRange(const battle::GeneralPtr& general);
  void hideAttackRange();
  void showMagicRange(const battle::GeneralPtr& general, const core::EventArgs& args);
  void hideMagicRange();
  void showItemRange(const battle::GeneralPtr& general, const std::string& itemId);
  void hideItemRange();

  // ---- command menu (MapViewMenus.cpp), strategy and item lists (MapViewPanels.cpp) ---------
  void initGeneralMenu();
  void showGeneralMenu(const battle::GeneralPtr& general);
  void hideGeneralMenu();
  void initMagicMenu();
  void showMagicMenu(const battle::GeneralPtr& general);
  void hideMagicMenu();
  void initItemMenu();
  void showItemMenu(const battle::GeneralPtr& general);
  void hideItemMenu();

  // ---- status, preview and result panels (MapViewPanels.cpp) -----------------------------
  void initGeneralTileView();
  void showGeneralTileView(const battle::GeneralPtr& general, int row, int col, bool isLeft, bool isBottom);
  void hideGeneralTileView();
  void initAttackPreviewView();
  void initMagicPreviewView();
  void showAttackPreviewView(const battle::GeneralPtr& general, const battle::GeneralPtr& target);
  void hideAttackPreviewView();
  void showMagicPreviewView(const core::EventArgs& args);
  void hideMagicPreviewView();
  void initHurtViews();
  // (hurters, attacker, isHurt, finalCallback)
  void showHurtView(const core::EventArgs& args);
  void hideEnemyHurtView();
  void hidePlayerHurtView();

  // ---- story commands (MapViewStory.cpp) ----------------------------------------------------
  // Each takes the event's arguments as they came; a command's continuation
  // is its last argument.
  void highlightRange(const core::EventArgs& args);
  void highlightGeneral(const core::EventArgs& args);
  void chatDialog(const core::EventArgs& args);
  void plotShowDialog(const core::EventArgs& args);
  void plotGeneralAction(const core::EventArgs& args);
  void plotShowGeneralAttack(const core::EventArgs& args);
  void plotShowGeneral(const core::EventArgs& args);
  void plotShowGeneralMove(const core::EventArgs& args);
  void plotShowGeneralActionDone(const core::EventArgs& args);
  void plotShowSpecialAnimation(const core::EventArgs& args);
  void plotAddStatus(const core::EventArgs& args);
  void plotAddItem(const core::EventArgs& args);
  void plotFaceToFace(const core::EventArgs& args);
  void plotChangeAI(const core::EventArgs& args);
  void plotRangeChangeAI(const core::EventArgs& args);
  void plotGeneralStatusChange(const core::EventArgs& args);
  void plotGeneralRetreat(const core::EventArgs& args);
  void plotRangeRetreat(const core::EventArgs& args);
  void plotRangeChangeStatus(const core::EventArgs& args);
  void plotAllGeneralsRecover(const core::EventArgs& args);
  void plotGeneralDisappear(const core::EventArgs& args);
  void plotGeneralsDisappear(const core::EventArgs& args);
  void plotGeneralInitEquip(const core::EventArgs& args);
  void plotGeneralAddLevel(const core::EventArgs& args);
  void plotGeneralReborn(const core::EventArgs& args);
  void plotShowChoices(const core::EventArgs& args);
  void plotPlayerInit(const core::EventArgs& args);
  void plotShowPlayerRetreatWords(const core::EventArgs& args);
  void battleStartPlotDone();
  void plotOver();
  // The skip-player-turn command: the next phase of the cycle for that round.
  void plotSkipPlayerTurn(std::optional<int> curRound);

  // ---- fires, obstacles and the battlefield record (MapViewFires.cpp) ----------------------------
  void plotAddFire(const core::EventArgs& args);
  void magicAddFire(const core::EventArgs& args);
  void plotAddObstacle(const core::EventArgs& args);
  // Empty extraData: a new battle, blocked until its opening ends; otherwise
  // the saved view position, fires and obstacles come back.
  void initExtraData(const core::Value& extraData);
  // {viewPosition {x, y}, fires, obstacles}: the battlefield part of a battle save.
  core::Value getSaveData() const;

  // ---- duel view (MapViewDuel.cpp) ---------------------------------------------------------------
  void pkShowView(const core::EventArgs& args);

  // ---- minimap (SmallMapView.cpp) -----------------------------------------------------------------
  // Puts a hidden minimap with every living unit's square just beyond the
  // screen's top-right corner, in smallView. Nothing in the game calls it yet.
  void initSmallView();

  // ---- phase cycle bookkeeping ----------------------------------------------------
  // A phase cycle runs from its banner until the player phase waits for the
  // player again; the End-turn and Retreat buttons act only when none runs.
  bool isPhaseCycleRunning() const { return phaseCycleRunning_; }
  void setPhaseCycleRunning(bool running) { phaseCycleRunning_ = running; }

  // ---- fields -------------------------------------------------------------------
  world::BattleInfo battleInfo;
  std::string mapId;
  std::shared_ptr<NewTurnView> turnView;
  ui::TouchNodePtr touchNode;
  engine::SpritePtr bg;
  engine::NodePtr scrollView;
  engine::SpritePtr selectBoxNode;
  std::shared_ptr<TileView> tileView;
  std::optional<int> touchTileRow, touchTileCol;
  engine::NodePtr generalMenu, magicMenu, itemMenu;
  engine::NodePtr generalTileView;
  engine::NodePtr attackPreviewView, magicPreviewView;
  engine::NodePtr enemyHurtView, playerHurtView;
  engine::NodePtr moveRangeLayer, attackRangeLayer, magicRangeLayer, itemRangeLayer;
  // The walk in progress, start first, and the reach grid it is searched on.
  core::Path movePath;
  std::optional<core::ReachGrid> mapBlock;
  ui::TouchLayerPtr nonTouchLayer;
  // Story fires {row, col} in the order lit; obstacles standing.
  core::Value fires = core::Value::newTable();
  core::Value obstacles = core::Value::newTable();
  bool hasLoadExtraData = false;
  engine::NodePtr dialog;
  std::shared_ptr<MapSmallView> smallView;
  core::EventTable handlers;

 private:
  void registerHandlers();
  void initFieldPicture();
  void onFieldDrag(const engine::Vec2& delta);

  core::Value extraData_;
  bool phaseCycleRunning_ = false;
  float bottomInset_ = 0;
  bool playerUnitsShown_ = false;
};

// Makes the views for the world state: installs the maker of
// world::setMapViewMaker.
void installMapViewMaker();
// Takes it out again (tests).
void uninstallMapViewMaker();
// Registers installMapViewMaker and installGeneralInfoView (the long press's
// unit information view) as the battle map's start-up step
// (core::StartupOrder::BattleMap).
void registerBattleMapStartupStep();

}  // namespace battlemap
