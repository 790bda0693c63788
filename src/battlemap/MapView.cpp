// The battle map view's construction, its event table and the input blocker.
#include "battlemap/MapView.h"

#include <algorithm>
#include <utility>

#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/GeneralInfoView.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/NewTurnView.h"
#include "battlemap/TileView.h"
#include "battlemap/TurnLayer.h"
#include "core/EventConst.h"
#include "core/Startup.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "ui/Dialog.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

// ---- event arguments ------------------------------------------------------------

GeneralPtr eventUnit(const core::EventArgs& args, std::size_t i) {
  // The first type that matches ends the search, so a slot that holds a null GeneralPtr gives null
  // at once. Callers get the same null for an empty pointer, for a node that is no unit and for a
  // slot of some other type, and cannot tell these apart.
  if (const auto* g = core::eventArg<GeneralPtr>(args, i)) return *g;
  if (const auto* n = core::eventArg<engine::NodePtr>(args, i)) return battle::asGeneral(*n);
  if (const auto* u = core::eventArg<battle::MapUnitPtr>(args, i)) return battle::asGeneral(*u);
  return nullptr;
}

// The cast cuts any fraction toward zero: 2.7 gives 2 and -2.7 gives -2. A slot without a number
// gives nullopt rather than 0, so the caller picks the default and a real 0 stays distinguishable.
std::optional<int> eventInt(const core::EventArgs& args, std::size_t i) {
  if (auto n = core::eventNumber(args, i)) return static_cast<int>(*n);
  return std::nullopt;
}

std::optional<std::string> eventText(const core::EventArgs& args, std::size_t i) {
  if (const auto* s = core::eventArg<std::string>(args, i)) return *s;
  // A null C string counts as present but empty text, because building a std::string from a null
  // pointer is undefined. Only a slot that holds neither kind of text gives nullopt.
  if (const auto* c = core::eventArg<const char*>(args, i)) return *c ? std::string(*c) : std::string();
  return std::nullopt;
}

// The result is a copy of the row, so it stays valid after the event's arguments are gone. The
// forms are tried from the most direct to the least, and the table lookup by name comes last.
std::optional<rules::MagicInfoRow> eventMagicRow(const core::EventArgs& args, std::size_t i) {
  if (const auto* row = core::eventArg<rules::MagicInfoRow>(args, i)) return *row;
  if (const auto* p = core::eventArg<const rules::MagicInfoRow*>(args, i)) {
    if (*p) return **p;
    // A null row pointer is a final answer: the slot is not tried as a name afterwards.
    return std::nullopt;
  }
  if (auto name = eventText(args, i)) {
    // A name that the strategy table does not know falls through to nullopt, the same result as a
    // slot with nothing usable in it.
    if (const rules::MagicInfoRow* row = rules::MagicInfo().find(*name)) return *row;
  }
  return std::nullopt;
}

namespace {
// The shift that brings [start, start + length) inside [0, limit]; the start
// wins when the span is longer than the limit.
float keptInside(float start, float length, float limit) {
  // With start 900, length 200 and limit 1000 the end stands at 1100, so the shift is -100. A span
  // that already fits keeps the shift 0.
  float shift = 0;
  if (start + length > limit) shift = limit - length - start;
  // This test must come second and look at the shifted start. With start 50, length 1200 and limit
  // 1000 the line above gives -250, which would put the start at -200; the shift then becomes -50
  // and the start lands on 0, leaving the overflow at the far end.
  if (start + shift < 0) shift = -start;
  return shift;
}
}  // namespace

// The overhang is measured in screen coordinates but added to the field position, so one unit on
// the field has to equal one unit on the screen. Both axes are corrected independently, and a
// panel that already fits gets its position back unchanged.
engine::Vec2 keptOnScreen(const engine::Node& bg, engine::Vec2 p, engine::Size size) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 s = battle::MapUtils::getTouchPosByMapPos(p.x, p.y, bg);
  p.x += keptInside(s.x, size.width, screen.width);
  p.y += keptInside(s.y, size.height, screen.height);
  return p;
}

// A slot that holds neither kind of list gives an empty list, so a handler can loop over the
// result without a check of its own.
battle::GeneralList eventUnits(const core::EventArgs& args, std::size_t i) {
  if (const auto* list = core::eventArg<battle::GeneralList>(args, i)) return *list;
  battle::GeneralList out;
  if (const auto* list = core::eventArg<battle::MapUtils::UnitList>(args, i)) {
    // Each entry is converted in place and none is dropped: one that is no general becomes a null
    // element, and the result keeps the length and order of the source. Code that walks the list
    // has to allow for nulls.
    for (const auto& u : *list) out.push_back(battle::asGeneral(u));
  }
  return out;
}

namespace {

// NodePtr is tried before the unit forms so that a node of any kind can be passed, not just a
// unit. What eventUnit() finds converts to its base pointer.
engine::NodePtr eventNode(const core::EventArgs& args, std::size_t i) {
  if (const auto* n = core::eventArg<engine::NodePtr>(args, i)) return *n;
  return eventUnit(args, i);
}

// Senders may pass a real bool or a number, where any value but 0 means true. A missing slot reads
// as false.
bool eventBool(const core::EventArgs& args, std::size_t i) {
  if (const auto* b = core::eventArg<bool>(args, i)) return *b;
  if (auto n = core::eventNumber(args, i)) return *n != 0;
  return false;
}

// A missing or non-numeric slot reads as 0, so a MOVE_MAP_VIEW without a second argument leaves
// the y offset at 0.
float eventFloat(const core::EventArgs& args, std::size_t i) {
  return static_cast<float>(core::eventNumber(args, i).value_or(0));
}

// The special-attack row of SHOW_BIG_ATTACK, however the sender passed it.
const rules::BigAttackRow* eventBigAttack(const core::EventArgs& args, std::size_t i) {
  // The pointer returned here leads into the event's own arguments. It is valid only while they
  // live, so a handler that needs the row later has to copy it.
  if (const auto* row = core::eventArg<rules::BigAttackRow>(args, i)) return row;
  if (const auto* p = core::eventArg<const rules::BigAttackRow*>(args, i)) return *p;
  // An optional without a value becomes null, so the receiver has one test for "no row" whichever
  // way it was sent.
  if (const auto* o = core::eventArg<std::optional<rules::BigAttackRow>>(args, i)) return *o ? &**o : nullptr;
  // A shared pointer to a const row and one to a plain row are different types to a typed lookup,
  // hence the two separate tries. get() passes on no ownership: the shared pointer in the
  // arguments keeps the row alive.
  if (const auto* s = core::eventArg<std::shared_ptr<const rules::BigAttackRow>>(args, i)) return s->get();
  if (const auto* s = core::eventArg<std::shared_ptr<rules::BigAttackRow>>(args, i)) return s->get();
  return nullptr;
}

using Invoke = void (*)(MapView&, const core::EventArgs&);

// The handler is a plain function pointer, so the lambdas in the table cannot capture anything and
// receive the view as a parameter. That lets one static table serve every view. The name is only a
// view of its text, which therefore has to outlive the table.
struct TableEntry {
  std::string_view event;
  Invoke invoke;
};

// Every event the view handles while it is on the scene, with its handler.
const std::vector<TableEntry>& tableEntries() {
  // Built once, on the first call. Each row turns the loosely typed arguments into a typed call,
  // and missing slots mostly become a null unit, 0, false or empty text. Rows that pass the
  // arguments on whole leave the reading to the method. The order here is also the order of
  // eventTable().
  static const std::vector<TableEntry> entries = {
      {EC::MOVE_MAP_VIEW,
       [](MapView& v, const core::EventArgs& a) {
         v.moveMapView(eventFloat(a, 0), eventFloat(a, 1), eventBool(a, 2));
       }},
      {EC::MOVE_TO_NODE, [](MapView& v, const core::EventArgs& a) { v.moveToNode(eventNode(a, 0)); }},
      {EC::MOVE_TO_POS,
       [](MapView& v, const core::EventArgs& a) { v.moveToPos(eventInt(a, 0).value_or(0), eventInt(a, 1).value_or(0)); }},
      {EC::HIDE_ALL_VIEW, [](MapView& v, const core::EventArgs&) { v.hideAllView(); }},
      {EC::GENERAL_SHOW_MOVE_RANGE, [](MapView& v, const core::EventArgs& a) { v.showGeneralMoveRange(eventUnit(a, 0)); }},
      {EC::GENERAL_HIDE_MOVE_RANGE, [](MapView& v, const core::EventArgs&) { v.hideGeneralMoveRange(); }},
      {EC::GENERAL_MOVE,
       [](MapView& v, const core::EventArgs& a) {
         // The cell arrives as row, then column, whereas MOVE_TO_POS above sends column first;
         // mixing them up compiles without complaint because both are ints.
         v.generalMove(eventUnit(a, 0), eventInt(a, 1).value_or(0), eventInt(a, 2).value_or(0));
       }},
      {EC::GENERAL_AI_MOVE,
       [](MapView& v, const core::EventArgs& a) {
         // Slot 3 is the continuation that generalAiMove() runs once the walk is over. It has to
         // be handed on here, or the sender would never learn that the unit has arrived.
         v.generalAiMove(eventUnit(a, 0), eventInt(a, 1).value_or(0), eventInt(a, 2).value_or(0),
                         core::eventCallback(a, 3));
       }},
      {EC::GENERAL_DIE, [](MapView& v, const core::EventArgs& a) { v.generalDie(eventUnit(a, 0)); }},
      {EC::GENERAL_SHOW_MENU, [](MapView& v, const core::EventArgs& a) { v.showGeneralMenu(eventUnit(a, 0)); }},
      {EC::GENERAL_SHOW_TILE_VIEW,
       [](MapView& v, const core::EventArgs& a) {
         // Slots 3 and 4 are the isLeft and isBottom flags; a sender that omits them gets false
         // for both.
         v.showGeneralTileView(eventUnit(a, 0), eventInt(a, 1).value_or(0), eventInt(a, 2).value_or(0),
                               eventBool(a, 3), eventBool(a, 4));
       }},
      {EC::GENERAL_SHOW_ATTACK_RANGE, [](MapView& v, const core::EventArgs& a) { v.showAttackRange(eventUnit(a, 0)); }},
      {EC::GENERAL_SHOW_BIG_ATTACK_RANGE,
       [](MapView& v, const core::EventArgs& a) { v.showBigAttackRange(eventUnit(a, 0)); }},
      {EC::GENERAL_HIDE_ATTACK_RANGE, [](MapView& v, const core::EventArgs&) { v.hideAttackRange(); }},
      {EC::GENERAL_SHOW_MAGIC_MENU, [](MapView& v, const core::EventArgs& a) { v.showMagicMenu(eventUnit(a, 0)); }},
      {EC::GENERAL_SHOW_MAGIC_RANGE, [](MapView& v, const core::EventArgs& a) { v.showMagicRange(eventUnit(a, 0), a); }},
      {EC::GENERAL_HIDE_MAGIC_RANGE, [](MapView& v, const core::EventArgs&) { v.hideMagicRange(); }},
      {EC::GENERAL_SHOW_ITEM_MENU, [](MapView& v, const core::EventArgs& a) { v.showItemMenu(eventUnit(a, 0)); }},
      {EC::GENERAL_SHOW_ITEM_RANGE,
       [](MapView& v, const core::EventArgs& a) { v.showItemRange(eventUnit(a, 0), eventText(a, 1).value_or("")); }},
      {EC::GENERAL_HIDE_ITEM_RANGE, [](MapView& v, const core::EventArgs&) { v.hideItemRange(); }},
      {EC::GENERAL_ACTION_CANCEL, [](MapView& v, const core::EventArgs& a) { v.generalMenuCancel(eventUnit(a, 0)); }},
      {EC::GENERAL_ACTION_CANCEL_NO_ANIMATION,
       [](MapView& v, const core::EventArgs& a) { v.generalMenuCancelNoAnimation(eventUnit(a, 0)); }},
      {EC::GENERAL_ACTION_STOP, [](MapView& v, const core::EventArgs& a) { v.generalMenuStop(eventUnit(a, 0)); }},
      {EC::GENERAL_ACTION_DONE, [](MapView& v, const core::EventArgs& a) { v.generalActionDone(eventUnit(a, 0)); }},
      {EC::SHOW_ATTACK_PREVIEW,
       [](MapView& v, const core::EventArgs& a) { v.showAttackPreviewView(eventUnit(a, 0), eventUnit(a, 1)); }},
      {EC::HIDE_ATTACK_PREVIEW, [](MapView& v, const core::EventArgs&) { v.hideAttackPreviewView(); }},
      {EC::SHOW_MAGIC_PREVIEW, [](MapView& v, const core::EventArgs& a) { v.showMagicPreviewView(a); }},
      {EC::HIDE_MAGIC_PREVIEW, [](MapView& v, const core::EventArgs&) { v.hideMagicPreviewView(); }},
      {EC::SHOW_HURT_VIEW, [](MapView& v, const core::EventArgs& a) { v.showHurtView(a); }},
      {EC::HIDE_ENEMY_HURT_VIEW, [](MapView& v, const core::EventArgs&) { v.hideEnemyHurtView(); }},
      {EC::HIDE_PLAYER_HURT_VIEW, [](MapView& v, const core::EventArgs&) { v.hidePlayerHurtView(); }},
      {EC::ADD_NONTOUCH_LAYER,
       [](MapView& v, const core::EventArgs& a) { v.addNonTouchLayer(eventText(a, 0).value_or("")); }},
      {EC::REMOVE_NONTOUCH_LAYER,
       [](MapView& v, const core::EventArgs& a) { v.removeNonTouchLayer(eventText(a, 0).value_or("")); }},
      {EC::REFRESH_ALL_GENERALS, [](MapView& v, const core::EventArgs&) { v.refreshAllGenerals(); }},
      {EC::REFRESH_GENERALS, [](MapView& v, const core::EventArgs& a) { v.refreshGenerals(eventUnits(a, 0)); }},
      {EC::HIGHLIGHT_RANGE, [](MapView& v, const core::EventArgs& a) { v.highlightRange(a); }},
      {EC::HIGHLIGHT_GENERAL, [](MapView& v, const core::EventArgs& a) { v.highlightGeneral(a); }},
      {EC::CHAT_DIALOG, [](MapView& v, const core::EventArgs& a) { v.chatDialog(a); }},
      {EC::PLOT_SHOW_DIALOG, [](MapView& v, const core::EventArgs& a) { v.plotShowDialog(a); }},
      {EC::PLOT_GENERAL_ACTION, [](MapView& v, const core::EventArgs& a) { v.plotGeneralAction(a); }},
      {EC::PLOT_SHOW_GENERAL_ATTACK, [](MapView& v, const core::EventArgs& a) { v.plotShowGeneralAttack(a); }},
      {EC::PLOT_SHOW_GENERAL, [](MapView& v, const core::EventArgs& a) { v.plotShowGeneral(a); }},
      {EC::PLOT_SHOW_GENERAL_MOVE, [](MapView& v, const core::EventArgs& a) { v.plotShowGeneralMove(a); }},
      {EC::PLOT_SHOW_GENERAL_ACTION_DONE, [](MapView& v, const core::EventArgs& a) { v.plotShowGeneralActionDone(a); }},
      {EC::PLOT_SKIP_PLAYER_TURN, [](MapView& v, const core::EventArgs& a) { v.plotSkipPlayerTurn(eventInt(a, 0)); }},
      {EC::PLOT_ADD_FIRE, [](MapView& v, const core::EventArgs& a) { v.plotAddFire(a); }},
      {EC::MAGIC_ADD_FIRE, [](MapView& v, const core::EventArgs& a) { v.magicAddFire(a); }},
      {EC::PLOT_SHOW_SPECIAL_ANIMATION, [](MapView& v, const core::EventArgs& a) { v.plotShowSpecialAnimation(a); }},
      {EC::PLOT_ADD_STATUS, [](MapView& v, const core::EventArgs& a) { v.plotAddStatus(a); }},
      {EC::PLOT_ADD_ITEM, [](MapView& v, const core::EventArgs& a) { v.plotAddItem(a); }},
      {EC::PLOT_FACE_TO_FACE, [](MapView& v, const core::EventArgs& a) { v.plotFaceToFace(a); }},
      {EC::PLOT_CHANGE_AI, [](MapView& v, const core::EventArgs& a) { v.plotChangeAI(a); }},
      {EC::PLOT_RANGE_CHANGE_AI, [](MapView& v, const core::EventArgs& a) { v.plotRangeChangeAI(a); }},
      {EC::PLOT_GENERAL_STATUS_CHANGE, [](MapView& v, const core::EventArgs& a) { v.plotGeneralStatusChange(a); }},
      {EC::PLOT_GENERAL_RETREAT, [](MapView& v, const core::EventArgs& a) { v.plotGeneralRetreat(a); }},
      {EC::PLOT_RANGE_RETREAT, [](MapView& v, const core::EventArgs& a) { v.plotRangeRetreat(a); }},
      {EC::PLOT_RANGE_CHANGE_STATUS, [](MapView& v, const core::EventArgs& a) { v.plotRangeChangeStatus(a); }},
      {EC::PLOT_ALL_GENERALS_RECOVER, [](MapView& v, const core::EventArgs& a) { v.plotAllGeneralsRecover(a); }},
      {EC::PLOT_GENERAL_DISAPPEAR, [](MapView& v, const core::EventArgs& a) { v.plotGeneralDisappear(a); }},
      {EC::PLOT_GENERALS_DISAPPEAR, [](MapView& v, const core::EventArgs& a) { v.plotGeneralsDisappear(a); }},
      {EC::PLOT_GENERAL_INIT_EQUIP, [](MapView& v, const core::EventArgs& a) { v.plotGeneralInitEquip(a); }},
      {EC::PLOT_GENERAL_ADD_LEVEL, [](MapView& v, const core::EventArgs& a) { v.plotGeneralAddLevel(a); }},
      {EC::PLOT_GENERAL_REBORN, [](MapView& v, const core::EventArgs& a) { v.plotGeneralReborn(a); }},
      {EC::PLOT_SHOW_CHOICES, [](MapView& v, const core::EventArgs& a) { v.plotShowChoices(a); }},
      {EC::PLOT_PLAYER_INIT, [](MapView& v, const core::EventArgs& a) { v.plotPlayerInit(a); }},
      {EC::PLOT_SHOW_PLAYER_RETREATWORDS,
       [](MapView& v, const core::EventArgs& a) { v.plotShowPlayerRetreatWords(a); }},
      {EC::PLOT_ADD_OBSTACLE, [](MapView& v, const core::EventArgs& a) { v.plotAddObstacle(a); }},
      {EC::PK_SHOW_VIEW, [](MapView& v, const core::EventArgs& a) { v.pkShowView(a); }},
      {EC::BATTLE_START_PLOT_DONE, [](MapView& v, const core::EventArgs&) { v.battleStartPlotDone(); }},
      {EC::PLOT_OVER, [](MapView& v, const core::EventArgs&) { v.plotOver(); }},
      {EC::SHOW_BIG_ATTACK,
       [](MapView& v, const core::EventArgs& a) {
         // The row may point into the event's arguments, so it is lent to showBigAttack() for the
         // length of this call only. It is null when the sender gave none.
         v.showBigAttack(eventInt(a, 0).value_or(0), eventInt(a, 1).value_or(0), eventText(a, 2).value_or(""),
                         eventBigAttack(a, 3));
       }},
  };
  return entries;
}

}  // namespace

// ---- construction -------------------------------------------------------------------

MapViewPtr MapView::create(const world::BattleInfo& battleInfo, const core::Value& extraData) {
  return engine::make<MapView>(battleInfo, extraData);
}

// Only stores its arguments. The record in extraData_ is not read until the last steps of init(),
// when the field and the units it applies to exist.
MapView::MapView(world::BattleInfo info, core::Value extraData)
    : battleInfo(std::move(info)), extraData_(std::move(extraData)) {}

MapView::~MapView() = default;

// The view has to be owned by a shared pointer before this runs, since weak_from_this() would
// otherwise be empty and current() would find nothing. No event handler is registered here: events
// of the table raised during construction do not reach this view, because that waits for
// onEnter().
bool MapView::init() {
  world::GameData& gd = world::gameData();
  // The view is the world state's battle map from its first step on, so the
  // units built below find it.
  gd.mapView = weak_from_this();

  // 1. The grid: size, terrain, start points; the unit registry starts empty.
  battle::MapUtils::initLevel(battleInfo.mapId);
  // 2. The map number.
  mapId = battleInfo.mapId;
  // Strips the file ending: "12.tmx" becomes "12". The size test comes first because the
  // subtraction is unsigned and would wrap for a shorter id; being strict, it also leaves a bare
  // ".tmx" alone instead of emptying it. battleInfo.mapId keeps the ending, and that is the form
  // initLevel() received above.
  if (mapId.size() > 4 && mapId.compare(mapId.size() - 4, 4, ".tmx") == 0) mapId.erase(mapId.size() - 4);
  // 3. Battles run at 60 frames a second (the campaign map sets its own rate).
  engine::Director::instance().setAnimationInterval(1.0 / 60);
  // 4. The End-turn and Retreat buttons, fixed on screen above the field.
  turnView = NewTurnView::create();
  addChild(turnView, MapViewConst::ZORDER_TURN_VIEW);
  turnView->setVisible(true);
  // 5. The field.
  initBackground();
  // 6. Select box and terrain popup.
  initSelectBox();
  initTileView();
  // 7. Every unit of the battle, placed.
  initGenerals();
  // 8. Menus, lists and panels, hidden on the field.
  initGeneralMenu();
  initMagicMenu();
  initItemMenu();
  initGeneralTileView();
  initAttackPreviewView();
  initMagicPreviewView();
  initHurtViews();
  // 9. The saved battlefield, or the blocker of a new battle's opening.
  initExtraData(extraData_);
  // 10.
  initDialog();
  return true;
}

void MapView::onEnter() {
  registerHandlers();
}

// The table is cleared before the dump, so the logged counts no longer include this view's
// handlers and what remains was registered elsewhere.
void MapView::onExit() {
  handlers.clear();
  core::EventMgr::dumpAllEvents();
}

void MapView::registerHandlers() {
  // Starting from an empty table keeps a view that enters the scene a second time from handling
  // each event twice.
  handlers.clear();
  // The handlers reach the view only while it is on the scene: the table is
  // dropped when it leaves.
  for (const TableEntry& entry : tableEntries()) {
    Invoke invoke = entry.invoke;
    // The handler holds a bare pointer to the view. That works because the table is a member of
    // the same view and is cleared in onExit(), so the handlers are not meant to outlive it.
    handlers.add(entry.event, [this, invoke](const core::EventArgs& args) { invoke(*this, args); });
  }
  handlers.registerAll();
}

// The names are taken from the same entries that registerHandlers() walks, so a new row in the
// table shows up here without a second list to maintain. The list is built on the first call and
// the reference stays valid for the rest of the program.
const std::vector<std::string_view>& MapView::eventTable() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> v;
    for (const TableEntry& e : tableEntries()) v.push_back(e.event);
    return v;
  }();
  return names;
}

MapViewPtr MapView::current() {
  // The world state holds only a weak pointer, so it does not keep the view alive. The result is
  // null both when the view is gone and when the stored node is no MapView.
  return std::dynamic_pointer_cast<MapView>(world::gameData().mapView.lock());
}

// ---- input blocker -------------------------------------------------------------------

void MapView::addNonTouchLayer(const std::string& fromType) {
  // The blocker is a single layer, not a count: after two calls here, one removeNonTouchLayer()
  // frees the field. Callers that overlap cannot rely on their own call to keep it blocked.
  if (!nonTouchLayer) {
    nonTouchLayer = ui::TouchLayer::create();
    // It covers the field, and the whole screen where the field is smaller.
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    // The larger value wins on each axis separately: a field 800 wide on a screen 1136 wide gives
    // a layer 1136 wide, while its height may still come from the field.
    nonTouchLayer->setContentSize(std::max(battle::MapUtils::getMapWidth(), screen.width),
                                  std::max(battle::MapUtils::getMapHeight(), screen.height));
    nonTouchLayer->setName("nonTouchLayer");
    addChild(nonTouchLayer, MapViewConst::ZORDER_NONTOUCH_LAYER);
    // The field's touch node is switched off as well as covered. It may not exist yet, since it is
    // null until the field has been built.
    if (touchNode) touchNode->setTouchEnabled(false);
    engine::logInfo("添加遮罩: ", fromType);
  }
  core::EventMgr::triggerEvent(EC::SPLOT_UI_ENABLED, false);
}

void MapView::removeNonTouchLayer(const std::string& fromType) {
  if (!nonTouchLayer) return;
  // While the phase cycle runs (banners, turn begins, the computer phases) the
  // field stays blocked: the action ends of computer units lift the blocker
  // while the next unit is already acting, and the player must not command
  // units then. The cycle lifts it itself when the player's phase begins.
  if (phaseCycleRunning_) {
    // The request is dropped, not remembered, and the UI stays disabled because no event is
    // raised. Whoever ends the cycle must first clear the flag with setPhaseCycleRunning(false)
    // and then call this method again.
    engine::logInfo("遮罩保留: ", fromType);
    return;
  }
  if (touchNode) touchNode->setTouchEnabled(true);
  nonTouchLayer->removeFromParent();
  // The member is cleared before the event goes out, so a listener that asks hasNonTouchLayer()
  // already gets false and may put up a new blocker.
  nonTouchLayer.reset();
  engine::logInfo("移除遮罩: ", fromType);
  core::EventMgr::triggerEvent(EC::SPLOT_UI_ENABLED, true);
}

// ---- dialogs -------------------------------------------------------------------------

void MapView::initDialog(bool) {}

void MapView::initDialog_KillAll(bool isShow) {
  // The callbacks hold the view weakly because the view holds the dialog: a strong pointer would
  // form a ring that keeps both alive. The pointer is of the base type, hence the cast back in
  // each callback.
  std::weak_ptr<Node> weak = weak_from_this();
  ui::Dialog::Params params;
  params.buttonLeftText = "是";
  params.buttonLeftCallback = [weak] {
    auto view = std::static_pointer_cast<MapView>(weak.lock());
    // The view may have gone by the time the button is pressed; then nothing is felled and no
    // phase starts.
    if (!view) return;
    view->dialog.reset();
    for (const auto& unit : battle::MapUtils::getAllPlayerGeneralUnhidden()) {
      GeneralPtr g = battle::asGeneral(unit);
      if (!g) continue;
      // Hit points and the model's death mark are set directly, without going through
      // generalDie(). The units are redrawn together by the one refreshAllGenerals() after the
      // loop.
      g->subHp(100000);
      g->battleModel->setDie(true);
    }
    view->refreshAllGenerals();
    TurnLayer::start(world::gameData().getCurRound(), TurnLayer::EnemyTurn);
    // The enemy phase is started first and the field blocked after it. If a blocker already
    // stands, this call only raises the UI event again.
    view->addNonTouchLayer("回合对话框中添加遮罩");
  };
  params.buttonRightText = "否";
  params.buttonRightCallback = [weak] {
    if (auto view = std::static_pointer_cast<MapView>(weak.lock())) view->dialog.reset();
  };
  // The parameters are moved into the dialog, so both callbacks have to be set before this line.
  // The member then refers to the new dialog, and either button lets go of it again.
  dialog = ui::Dialog::create("是否撤退", std::move(params));
  addChild(dialog, ui::TOP_ZORDER);
  // With isShow false the dialog is still built and attached, just hidden, so it can be shown
  // later through the member.
  dialog->setVisible(isShow);
}

// ---- the world state's maker ----------------------------------------------------------

void installMapViewMaker() {
  // The world state sees just a node and a save function, and so needs no knowledge of MapView
  // itself.
  world::setMapViewMaker([](const world::BattleInfo& info, const core::Value& mapData) {
    MapViewPtr view = MapView::create(info, mapData);
    world::MapViewRef ref;
    ref.node = view;
    // The save function holds the view weakly while ref.node holds it strongly, so a kept copy of
    // the function does not prolong the view's life.
    std::weak_ptr<MapView> weak = view;
    ref.getSaveData = [weak] {
      auto v = weak.lock();
      // Once the view is gone the save gets an empty table, which initExtraData() takes to mean a
      // new battle, rather than a null value.
      return v ? v->getSaveData() : core::Value::newTable();
    };
    return ref;
  });
}

void uninstallMapViewMaker() { world::setMapViewMaker(nullptr); }

void registerBattleMapStartupStep() {
  // The callback holds the work, so both installations belong to the start-up step and not to this
  // call. Code that needs a view without the start-up sequence calls installMapViewMaker()
  // directly.
  core::registerStartupStep(core::StartupOrder::BattleMap, "battle map view", [] {
    installMapViewMaker();
    installGeneralInfoView();
  });
}

}  // namespace battlemap
