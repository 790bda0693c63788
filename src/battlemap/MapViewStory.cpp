// The battle map view's story commands: dialogs, highlights, unit
// presentation and the commands that change units, sent by battle scripts
// (and CHAT_DIALOG, which units raise themselves).
//
// Every command with a continuation calls it exactly once, when its effect is
// over; a command that cannot find its unit calls it at once. A broken script
// (a choice box or a face-to-face for a unit that is gone) is logged and the
// script goes on: a battle must never stop on a unit that fell earlier.
#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <utility>

#include "battle/Magic.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/MapViewConst.h"
#include "battlemap/NewTurnView.h"
#include "battlemap/TurnLayer.h"
#include "core/EventConst.h"
#include "core/SearchPathUtils.h"
#include "core/TableUtils.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "rules/ItemInfo.h"
#include "rules/ResPathInfo.h"
#include "ui/ChatDialog.h"
#include "ui/TipUtils.h"
#include "ui/TipUtils2.h"
#include "ui/UIConst.h"
#include "world/GeneralWorld.h"

namespace battlemap {

using battle::GeneralList;
using battle::GeneralPtr;
namespace MU = battle::MapUtils;
namespace EC = core::EventConst;

namespace {

using Callback = std::function<void()>;

// The continuation of a command: its last callable argument, made safe to
// call more than once (only the first call counts).
Callback lastCallback(const core::EventArgs& args) {
  // The search runs from the last argument back, so a command may leave out optional arguments
  // before its continuation. For (uid, dir, fn) slot 2 is tried first and ends the loop. With no
  // arguments the loop body does not run.
  Callback next;
  for (std::size_t i = args.size(); i-- > 0;) {
    if ((next = core::eventCallback(args, i))) break;
  }
  // The flag lives on the heap because the returned function is copied into timers and animations.
  // The copies share this one flag, so a call through one of them uses up the others too.
  auto used = std::make_shared<bool>(false);
  return [next, used] {
    if (*used) {
      engine::logInfo("story command: a continuation was called again, ignored");
      return;
    }
    *used = true;
    // The flag is set before this call, so a continuation that reaches itself again while running
    // is ignored. A command sent without a continuation ends here quietly, so callers need no null
    // check.
    if (next) next();
  };
}

// Accepts a real bool or a number, where 0 is false and 1 or -1 is true. A missing argument reads
// as false.
bool eventFlag(const core::EventArgs& args, std::size_t i) {
  if (const auto* b = core::eventArg<bool>(args, i)) return *b;
  if (auto n = eventInt(args, i)) return *n != 0;
  return false;
}

std::string keyFor(const char* what) {
  // One counter serves all prefixes: a highlight may get "highlight1" and the next plotShowGeneral
  // "plotShowGeneral2". Two timers pending at once thus have different keys, even when they come
  // from the same command.
  static long counter = 0;
  return std::string(what) + std::to_string(++counter);
}

bool isShownAlive(const battle::General& g) { return g.isVisible() && g.isAlive(); }

// A unit by uid (a text) or, for a number, the living player unit of that
// script index; the dead ones instead with `dead`.
GeneralPtr unitByUidOrIndex(const core::EventArgs& args, std::size_t i, bool dead = false) {
  // Text is tried first, so an argument that reads as text is looked up as a uid and does not fall
  // through to the index lookup when no unit has it.
  if (auto uid = eventText(args, i))
    return battle::asGeneral(dead ? MU::getDieGeneralById(*uid) : MU::getGeneralById(*uid));
  if (auto index = eventInt(args, i))
    return battle::asGeneral(dead ? MU::getDieGeneralByScriptIndex(*index) : MU::getGeneralByScriptIndex(*index));
  return nullptr;
}

// Takes a uid alone. Unlike unitByUidOrIndex it makes no attempt to read the argument as a script
// index.
GeneralPtr livingById(const core::EventArgs& args, std::size_t i) {
  auto uid = eventText(args, i);
  return uid ? battle::asGeneral(MU::getGeneralById(*uid)) : nullptr;
}

// The living unit of a side with a script index.
GeneralPtr unitBySideAndIndex(const std::string& side, std::optional<int> index) {
  // A missing index ends the search here, before an empty optional can be compared with the index
  // of a unit.
  if (!index) return nullptr;
  for (const auto& entry : MU::getAllGenerals2()) {
    auto g = battle::asGeneral(entry);
    if (g && g->getSide() == side && g->isAlive() && g->getScriptIndex() == index) return g;
  }
  return nullptr;
}

// The side names of a rectangle command: a list of texts or a single text.
std::vector<std::string> eventSides(const core::EventArgs& args, std::size_t i) {
  // Three shapes are accepted: a native list, a script value holding a text or a table, and a
  // plain text. The result is empty when none of them fits.
  if (const auto* v = core::eventArg<std::vector<std::string>>(args, i)) return *v;
  std::vector<std::string> out;
  if (const auto* value = core::eventArg<core::Value>(args, i)) {
    // Script tables count from 1, hence the loop bounds below. Entries that are not texts are
    // skipped, and the early return keeps a script value from being read a second time as plain
    // text.
    if (value->isString()) out.push_back(value->asString());
    if (value->isTable())
      for (std::size_t k = 1; k <= value->length(); ++k)
        if (auto s = value->getString(static_cast<std::int64_t>(k))) out.push_back(*s);
    return out;
  }
  if (auto s = eventText(args, i)) out.push_back(*s);
  return out;
}

// The rectangle of a command starting at slot i: col1, row1, col2, row2.
struct Rect {
  int col1 = 0, row1 = 0, col2 = 0, row2 = 0;
};
// Columns come before rows, while most map helpers take the row first. A missing number becomes 0,
// so a call with just 3 and 4 gives the corners (3, 4) and (0, 0).
Rect eventRect(const core::EventArgs& args, std::size_t i) {
  return {eventInt(args, i).value_or(0), eventInt(args, i + 1).value_or(0), eventInt(args, i + 2).value_or(0),
          eventInt(args, i + 3).value_or(0)};
}

GeneralList asGenerals(const MU::UnitList& list) {
  GeneralList out;
  // Entries that do not convert to a General are dropped, so callers can use the result without
  // null checks.
  for (const auto& u : list)
    if (auto g = battle::asGeneral(u)) out.push_back(g);
  return out;
}

// Row by row from the top, left to right.
void sortByCell(GeneralList& list) {
  const int cols = MU::getCols();
  // With 20 columns, row 2 column 3 gives 43 and row 3 column 0 gives 60, so the row decides
  // first. This holds while columns stay below cols. Units on the same cell keep their earlier
  // order.
  std::stable_sort(list.begin(), list.end(), [cols](const GeneralPtr& a, const GeneralPtr& b) {
    return a->getRow() * cols + a->getCol() < b->getRow() * cols + b->getCol();
  });
}

}  // namespace

// The shown living units of the sides inside the rectangle (corners in either
// order, both ends counted): sorted row by row from the top when isSort, else
// in registry order.
GeneralList getGeneralsByRange(const std::vector<std::string>& sides, int col1, int row1, int col2, int row2,
                               bool isSort) {
  GeneralList list = asGenerals(MU::getRangeGeneralsBySide(col1, row1, col2, row2, sides));
  if (isSort) sortByCell(list);
  return list;
}

// ---- highlights -----------------------------------------------------------------------------

namespace {

// Marks the cells with translucent boxes, lets them blink and takes them away again from one
// timer, which also continues the script. The caller must have checked bg, as it is used here
// without a test.
void highlightCells(MapView& view, int col1, int row1, int col2, int row2, Callback next) {
  // Integer division picks the middle cell: columns 3 to 6 give column 4. The column is passed
  // first here.
  view.moveToPos((col1 + col2) / 2, (row1 + row2) / 2);
  const engine::Color4F blue{0, 0, 1, 0.3f};
  std::vector<engine::NodePtr> boxes;
  // The corners are walked as given.
  for (int col = col1; col <= col2; ++col) {
    for (int row = row1; row <= row2; ++row) {
      auto occupant = battle::asGeneral(MU::getGeneralByRowAndCol(row, col));
      // A cell whose unit is hidden or dead is marked like an empty one, with a square on the map
      // itself.
      if (occupant && isShownAlive(*occupant)) {
        boxes.push_back(occupant->addColorBox(blue));
        continue;
      }
      auto box = engine::DrawNode::create();
      box->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(48, 48), blue);
      box->setPosition(MU::getPosByRowAndCol(row, col));
      view.bg->addChild(box, MapViewConst::ZORDER_FIRE);
      boxes.push_back(box);
    }
  }
  for (auto& box : boxes)
    if (box) box->runAction(engine::Blink::create(0.4f, 5));
  // A single timer ends the command, not the blink actions, so next runs once whether there are
  // many boxes or none. The captured list holds the boxes until they are removed, both those on
  // units and those on the map.
  view.scheduleOnce(
      [boxes, next] {
        for (auto& box : boxes)
          if (box) box->removeFromParent();
        next();
      },
      0.4f, keyFor("highlight"));
}

}  // namespace

void MapView::highlightRange(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 0);
  if (!bg) return next();
  highlightCells(*this, r.col1, r.row1, r.col2, r.row2, next);
}

void MapView::highlightGeneral(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = livingById(args, 0);
  if (!g || !bg) return next();
  // One cell passed as both corners makes a rectangle of exactly that cell.
  highlightCells(*this, g->getCol(), g->getRow(), g->getCol(), g->getRow(), next);
}

// ---- speech ---------------------------------------------------------------------------------

namespace {

// The unit's speech box next to it: over the two rows above it when it is in
// the lower half of the screen, else over the two rows below it, ending on the
// right edge of its column.
void speak(MapView& view, const GeneralPtr& g, const std::string& content, Callback next) {
  // This comes before the screen positions are worked out from bg, so they take in whatever the
  // call has already moved.
  view.moveToNode(g);
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 at = MU::getTouchPosByRowAndCol(g->getRow(), g->getCol(), *view.bg);
  // Half of a 48 wide cell is added so that the cell's centre decides. On a screen 960 wide, a
  // cell starting at 470 has its centre at 494 and counts as right.
  const bool isLeft = at.x + 24 < screen.width / 2;
  const bool isBottom = at.y + 24 < screen.height / 2;
  // Positions are lower-left cell corners. For a unit on row 10 in the lower half, row 9 gives the
  // line along the unit's top edge. In the upper half row 12 is used, so the box fills rows 11 and
  // 12.
  const int anchorRow = isBottom ? g->getRow() - 1 : g->getRow() + 2;
  const engine::Vec2 anchor = MU::getTouchPosByRowAndCol(anchorRow, g->getCol() + 1, *view.bg);
  ui::ChatDialogUtils::showSPlotDialog({world::shownName(g->getName()), g->getHeadIcon()}, isLeft, content, std::move(next), anchor,
                                       ui::ChatDialog::AUTO_CLOSE_TIME);
}

}  // namespace

void MapView::chatDialog(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = eventUnit(args, 0);
  if (!g || !bg) return next();
  speak(*this, g, eventText(args, 1).value_or(""), next);
}

void MapView::plotShowDialog(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const std::string content = eventText(args, 1).value_or("");
  GeneralPtr g;
  std::string uidText;
  // Only a text is looked up as a unit. A number such as 7 becomes the speaker text "7" and leaves
  // g null, so its line is shown as a tip.
  if (auto uid = eventText(args, 0)) {
    uidText = *uid;
    g = battle::asGeneral(MU::getGeneralById(*uid, true));
  } else if (auto n = eventInt(args, 0)) {
    uidText = std::to_string(*n);
  }
  if (!g || !bg) {
    // A speaker who is not on the field can still talk: the line appears as a tip with the name in
    // front. The tip receives next, so the script is not continued from here.
    ui::TipUtils::showPlotTip(world::shownName(uidText) + ":" + content, std::nullopt, next, 1.0f);
    return;
  }
  speak(*this, g, content, next);
}

void MapView::plotShowChoices(const core::EventArgs& args) {
  auto next = lastCallback(args);
  std::vector<ui::ChatChoice> choices;
  // The choices may come as ready ChatChoice entries or as pairs of a label and a function. With
  // neither, the box is opened with an empty list.
  if (const auto* list = core::eventArg<std::vector<ui::ChatChoice>>(args, 1)) {
    choices = *list;
  } else if (const auto* pairs = core::eventArg<std::vector<std::pair<std::string, Callback>>>(args, 1)) {
    for (const auto& [label, fn] : *pairs) choices.push_back({label, fn});
  }
  // A numeric id is turned into text for the lookup, so 12 becomes "12". When the argument is
  // missing, the empty text is looked up.
  const std::string uid = eventText(args, 0).value_or(eventInt(args, 0) ? std::to_string(*eventInt(args, 0)) : "");
  GeneralPtr g = battle::asGeneral(MU::getGeneralById(uid));
  std::string head, name;
  if (g) {
    head = g->getHeadIcon();
    name = world::shownName(g->getName());
  } else {
    // The script's branch must still be chosen: the box comes without a face.
    engine::logError("目标不存在，无法进行选择框", uid);
  }
  ui::ChatDialogUtils::showChoiceDialog(head, name, std::nullopt, std::move(choices), false, false, next);
}

// ---- unit presentation ------------------------------------------------------------------------

void MapView::plotGeneralAction(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = livingById(args, 0);
  // When the first argument finds no unit, the action is played by the unit whose uid is the name
  // in zhujiao.
  if (!g) g = battle::asGeneral(MU::getGeneralById(world::gameData().zhujiao.name));
  if (!g) return next();
  g->showAnimation(eventText(args, 1).value_or(""), eventText(args, 2).value_or(""), next);
}

void MapView::plotFaceToFace(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr a = livingById(args, 0);
  GeneralPtr b = livingById(args, 1);
  std::optional<std::string> dir1;
  if (a && b) dir1 = MU::calcDirection(a->getRow(), a->getCol(), b->getRow(), b->getCol());
  std::optional<std::string> dir2 = dir1 ? MU::getOppositeDir(*dir1) : std::nullopt;
  // Both directions are settled before either unit is turned, so a failure leaves the pair as they
  // stood instead of turning one of them.
  if (!dir1 || !dir2) {
    engine::logError("有问题，面对面的两个武将一定是可以存在的");
    return next();
  }
  a->stand(*dir1);
  b->stand(*dir2);
  next();
}

void MapView::plotShowGeneral(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = unitByUidOrIndex(args, 0);
  if (!g) return next();
  moveToNode(g);
  // The timer holds a weak pointer, so waiting does not keep the unit alive. If it is gone after
  // 0.1 seconds, nothing is shown, but the script still continues.
  std::weak_ptr<battle::General> weak = g;
  scheduleOnce(
      [weak, next] {
        if (auto unit = weak.lock()) {
          core::EventMgr::triggerEvent(EC::GENERAL_SMALLMAP_SHOW, unit, true);
          unit->setHide(false);
        }
        next();
      },
      0.1f, keyFor("plotShowGeneral"));
}

void MapView::plotShowGeneralMove(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = unitByUidOrIndex(args, 0);
  const std::string dir = eventText(args, 1).value_or("");
  const auto toCol = eventInt(args, 2);
  const auto toRow = eventInt(args, 3);
  // The column is in slot 2 and the row in slot 3. A unit already on the target cell returns here,
  // before the closing stand animation, so its facing is left alone too.
  if (!g || !toCol || !toRow || (g->getRow() == *toRow && g->getCol() == *toCol)) return next();
  const core::BlockGrid blocks = MU::getMapBlocksByGeneral(*g);
  auto found = core::SearchPathUtils::getAiAPath(blocks, g->getRow(), g->getCol(), *toRow, *toCol, true);
  // Without a path the unit stays on its cell and the script continues.
  if (!found || found->path.empty()) return next();
  // The start cell is recorded before move is called, while getRow and getCol still give it.
  g->origRow = g->getRow();
  g->origCol = g->getCol();
  std::weak_ptr<battle::General> weak = g;
  // The turn to the final direction waits for the end of the walk, and next is passed on to that
  // animation. The walk's end alone therefore does not continue the script while the unit exists.
  g->move(found->path, [weak, dir, next] {
    auto unit = weak.lock();
    if (!unit) return next();
    unit->showAnimation("stand", dir, next);
  });
}

void MapView::plotShowGeneralAttack(const core::EventArgs& args) {
  auto next = lastCallback(args);
  // Slots 0 and 1 name the attacker by side and script index, slots 2 and 3 the target. If either
  // is not found alive, the attack is skipped.
  GeneralPtr attacker = unitBySideAndIndex(eventText(args, 0).value_or(""), eventInt(args, 1));
  GeneralPtr target = unitBySideAndIndex(eventText(args, 2).value_or(""), eventInt(args, 3));
  if (!attacker || !target) return next();
  attacker->showPlotAttack(target, eventText(args, 4).value_or(""), next);
}

void MapView::plotShowGeneralActionDone(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = unitBySideAndIndex(eventText(args, 0).value_or(""), eventInt(args, 1));
  if (!g) return next();
  g->makeActionDone(next);
}

void MapView::plotShowSpecialAnimation(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 1);  // fromCol, fromRow, toCol, toRow
  if (!bg) return next();
  moveToPos((r.col1 + r.col2) / 2, (r.row1 + r.row2) / 2);
  rules::MagicAnimationConfig config;
  config.res = "Mcall05";
  config.action = "Mcall05";
  config.startIndex = 1;
  config.frameLen = 30;
  // The continuation goes to the effect, not to the movement started below, so the end of the 0.2
  // second flight does not by itself continue the script. No unit is tied to the effect, hence the
  // null.
  auto effect = battle::Magic::create(nullptr, config, next);
  // The effect starts on the first corner of the rectangle and flies to the second, so the order
  // of the corners gives its direction.
  effect->setPosition(MU::getPosByRowAndCol(r.row1, r.col1));
  bg->addChild(effect, 100);
  effect->runAction(engine::MoveTo::create(0.2f, MU::getPosByRowAndCol(r.row2, r.col2)));
}

void MapView::plotAddItem(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const std::string itemId = eventText(args, 0).value_or("");
  // The row is looked up before anything is added, so an unknown id leaves the player's items
  // unchanged.
  const rules::ItemRow* item = rules::InfoUtil::getItemConfig(itemId);
  if (!item) {
    engine::logError("plotAddItem: no such item ", itemId);
    return next();
  }
  world::gameData().addItem(itemId);
  ui::TipUtils2::showTip("获得了\"" + item->name + "\"", ui::FontGreenColor);
  // The icon is put on the current unit, or on the one with script index 1 when there is none.
  // Without both, the item is still added and the tip still shown.
  GeneralPtr g = battle::asGeneral(MU::getCurrentGeneral());
  if (!g) g = battle::asGeneral(MU::getGeneralByScriptIndex(1));
  if (g) {
    if (auto path = rules::InfoUtil::getItemPath(item->icon, item->type)) {
      auto icon = engine::Sprite::create(*path);
      icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
      icon->setPosition(24, 24);
      g->addChild(icon, 100);
      // The icon removes itself after growing for 0.4 seconds. The command does not wait for this:
      // next is called right after the action is started.
      icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.4f, 1.2f), engine::RemoveSelf::create()));
    }
  }
  next();
}

// ---- the opening and the end of a script ---------------------------------------------------------

void MapView::battleStartPlotDone() {
  // A restored battle keeps the camera where its save put it.
  if (hasLoadExtraData) playerUnitsShown_ = true;
  // A side with no one to command does not hold the battle up.
  if (turnView && turnView->passEmptyPlayerPhase()) return;
  // A restored battle has still had its empty player phase checked above. What it skips is the
  // camera move and the call that shows the player units.
  if (hasLoadExtraData) return;
  if (auto first = battle::asGeneral(battle::MapUtils::getFirstVisiblePlayer())) moveToNode(first);
  showPlayerUnitsOnce();
}

void MapView::plotOver() {
  hideAllView();
  // Touch is switched off after the open views are closed, and nothing here switches it back on.
  if (touchNode) touchNode->setTouchEnabled(false);
}

void MapView::plotSkipPlayerTurn(std::optional<int> curRound) {
  // At most one phase cycle runs at a time.
  if (phaseCycleRunning_) {
    engine::logInfo("skip player turn: a phase cycle is already running");
    return;
  }
  // Without a round from the script, the cycle starts with the current one.
  TurnLayer::start(curRound.value_or(world::gameData().getCurRound()));
}

// ---- commands that change units -------------------------------------------------------------------

namespace {

// Reads three slots from i: target uid, fixed column, fixed row. The target is stored only if the
// lookup finds that unit, and a missing column or row stays empty instead of becoming 0, which
// would be a real cell.
world::GeneralAiArgs aiArgs(const core::EventArgs& args, std::size_t i) {
  world::GeneralAiArgs out;
  if (auto targetId = eventText(args, i)) {
    if (!targetId->empty() && MU::getGeneralById(*targetId)) out.target = *targetId;
  }
  out.fixCol = eventInt(args, i + 1);
  out.fixRow = eventInt(args, i + 2);
  return out;
}

// A missing type stays empty and reaches setAiType like that, with no default put in its place.
std::optional<std::string> aiType(const core::EventArgs& args, std::size_t i) { return eventText(args, i); }

// The five values that plotGeneralStatusChange and plotRangeChangeStatus share. Positive hpSub and
// mpSub are losses, and 0 leaves the value alone.
struct StatusChange {
  std::string changeProp, changeWay, status;
  int hpSub = 0, mpSub = 0;
};

StatusChange statusChange(const core::EventArgs& args, std::size_t i) {
  // Missing names become "无", which applyStatusChange treats as no status, and missing amounts
  // become 0. A command with none of these arguments thus changes nothing.
  return {eventText(args, i).value_or("无"), eventText(args, i + 1).value_or(""),
          eventText(args, i + 2).value_or("无"), eventInt(args, i + 3).value_or(0), eventInt(args, i + 4).value_or(0)};
}

// MP, then HP (a unit the loss fells goes through its death step), then the
// two statuses, each waited for.
void applyStatusChange(const GeneralPtr& g, const StatusChange& c, Callback next) {
  if (c.mpSub != 0) g->subMp(c.mpSub);
  std::weak_ptr<battle::General> weak = g;
  // The steps are nested because each status reports its end through a callback. The second starts
  // from the callback of the first, and the unit is locked again there since it may have gone in
  // between.
  auto statuses = [weak, c, next] {
    auto unit = weak.lock();
    // A unit felled by the HP loss also arrives here, after its death step, and must not be given
    // a status.
    if (!unit || unit->isDie()) return next();
    auto second = [weak, c, next] {
      auto u = weak.lock();
      if (!u || c.status == "无" || c.status.empty()) return next();
      u->addStatus(c.status, next);
    };
    if (c.changeProp == "无" || c.changeProp.empty()) return second();
    // The status id is the two texts joined, so both parts must together spell an existing id.
    unit->addStatus(c.changeProp + c.changeWay, second);
  };
  if (c.hpSub != 0) {
    g->subHp(c.hpSub);
    g->stand();
    // Either checkDie receives statuses as its continuation or the line below calls it directly.
    // Without the return, a fallen unit would run the chain twice.
    if (g->isDie()) return g->checkDie(statuses);
  }
  statuses();
}

// Adapts a step on one unit to oneByOne. The step must call the callback it is given, also when it
// has nothing to do, or the units after it are not reached.
void eachInTurn(GeneralList list, std::function<void(const GeneralPtr&, Callback)> step, Callback done) {
  core::table::oneByOne(
      std::move(list), [step](const GeneralPtr& g, core::table::Next next) { step(g, next); }, std::move(done));
}

}  // namespace

void MapView::plotChangeAI(const core::EventArgs& args) {
  auto next = lastCallback(args);
  if (GeneralPtr g = livingById(args, 0)) g->setAiType(aiType(args, 1), aiArgs(args, 2));
  next();
}

void MapView::plotRangeChangeAI(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 1);
  // The slots are sides in 0, rectangle in 1 to 4, type in 5, then target and fixed cell in 6 to
  // 8. They are read once, so the units found share the same target and cell.
  const world::GeneralAiArgs record = aiArgs(args, 6);
  const auto type = aiType(args, 5);
  // The range holds shown living units, so a hidden unit inside the rectangle keeps its AI.
  for (const GeneralPtr& g : getGeneralsByRange(eventSides(args, 0), r.col1, r.row1, r.col2, r.row2, false))
    g->setAiType(type, record);
  next();
}

void MapView::plotGeneralStatusChange(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = unitByUidOrIndex(args, 0);
  if (!g) return next();
  applyStatusChange(g, statusChange(args, 1), next);
}

void MapView::plotRangeChangeStatus(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 1);
  const StatusChange change = statusChange(args, 5);
  // The units are collected once, before the first change, and handled from the top row down. Each
  // one's losses and statuses finish before the next unit starts.
  eachInTurn(
      getGeneralsByRange(eventSides(args, 0), r.col1, r.row1, r.col2, r.row2, true),
      [change](const GeneralPtr& g, Callback done) { applyStatusChange(g, change, done); }, next);
}

void MapView::plotAddStatus(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const std::string statusId = eventText(args, 0).value_or("");
  GeneralList targets;
  // A missing argument compares unequal and goes to the other branch. The enemies are sorted by
  // cell, while listed units keep the order eventUnits returns.
  if (eventText(args, 1) == std::optional<std::string>("allEnemies")) {
    targets = asGenerals(MU::getAllEnemiesGeneral());
    sortByCell(targets);
  } else {
    targets = eventUnits(args, 1);
  }
  eachInTurn(
      targets, [statusId](const GeneralPtr& g, Callback done) { g ? g->addStatus(statusId, done) : done(); }, next);
}

void MapView::plotGeneralRetreat(const core::EventArgs& args) {
  auto next = lastCallback(args);
  auto uid = eventText(args, 0);
  GeneralPtr g = uid ? battle::asGeneral(MU::getGeneralById(*uid, true)) : nullptr;
  if (!g) return next();
  // Both values of the flag play a death animation. In plotRangeRetreat the flag chooses between
  // "die" and a plain retreat instead.
  g->showAnimation(eventFlag(args, 1) ? "dieForever" : "die", "", next);
}

void MapView::plotRangeRetreat(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 1);
  const bool isDead = eventFlag(args, 5);
  eachInTurn(
      getGeneralsByRange(eventSides(args, 0), r.col1, r.row1, r.col2, r.row2, true),
      [isDead](const GeneralPtr& g, Callback done) {
        if (isDead) {
          g->showAnimation("die", "", done);
        } else {
          g->retreat(done);
        }
      },
      next);
}

void MapView::plotGeneralDisappear(const core::EventArgs& args) {
  auto next = lastCallback(args);
  GeneralPtr g = livingById(args, 0);
  if (!g) return next();
  g->retreat(next);
}

void MapView::plotGeneralsDisappear(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const Rect r = eventRect(args, 1);
  // The units leave one after another in registry order, not sorted by cell as in
  // plotRangeRetreat.
  eachInTurn(
      getGeneralsByRange(eventSides(args, 0), r.col1, r.row1, r.col2, r.row2, false),
      [](const GeneralPtr& g, Callback done) { g->retreat(done); }, next);
}

void MapView::plotAllGeneralsRecover(const core::EventArgs& args) {
  auto next = lastCallback(args);
  for (const GeneralPtr& g : asGenerals(MU::getAllGenerals())) {
    // Subtracting -100000 adds HP. This loop changes neither MP nor statuses.
    g->subHp(-100000);
    g->stand();
  }
  // Every shown unit may act again.
  refreshAllGenerals();
  // The calls above take no continuation, so a fixed pause of 0.3 seconds stands between them and
  // the next command.
  scheduleOnce(next, 0.3f, keyFor("plotAllGeneralsRecover"));
}

void MapView::plotGeneralInitEquip(const core::EventArgs& args) {
  auto next = lastCallback(args);
  if (GeneralPtr g = livingById(args, 0)) {
    // Missing texts are passed as empty texts, while the numbers in slots 2 and 4 stay optional,
    // so initEquips can tell a missing number from 0.
    g->initEquips(eventText(args, 1).value_or(""), eventInt(args, 2), 0, eventText(args, 3).value_or(""),
                  eventInt(args, 4), 0, eventText(args, 5).value_or(""));
  }
  next();
}

void MapView::plotGeneralAddLevel(const core::EventArgs& args) {
  auto next = lastCallback(args);
  // levelUp gets no continuation, and the script goes on right after the call. A missing count
  // means 0 levels.
  if (GeneralPtr g = livingById(args, 0)) g->levelUp(eventInt(args, 1).value_or(0), nullptr, false);
  next();
}

void MapView::plotGeneralReborn(const core::EventArgs& args) {
  auto next = lastCallback(args);
  // The last argument makes this search the dead units, so a uid or index of a living unit finds
  // nothing and the command ends.
  GeneralPtr g = unitByUidOrIndex(args, 0, true);
  const auto col = eventInt(args, 1);
  const auto row = eventInt(args, 2);
  if (!g || !col || !row) return next();
  // The script gives the column first, but freeCellFor takes and returns the row first. The unit
  // is placed before reborn is called, so it returns on the new cell and not where it fell.
  const auto [r, c] = MU::freeCellFor(g.get(), *row, *col);
  g->setRowAndCol(r, c);
  g->reborn(eventText(args, 3).value_or(""), next);
}

void MapView::plotPlayerInit(const core::EventArgs& args) {
  auto next = lastCallback(args);
  const auto index = eventInt(args, 0);
  const auto col = eventInt(args, 1);
  const auto row = eventInt(args, 2);
  GeneralPtr g = index ? battle::asGeneral(MU::getGeneralByScriptIndex(*index)) : nullptr;
  // The unit is named by script index alone. If the index, column or row is missing, nothing is
  // changed, not even the facing or the hidden flag.
  if (g && col && row) {
    const auto [r, c] = MU::freeCellFor(g.get(), *row, *col);
    g->setRowAndCol(r, c);
    g->stand(eventText(args, 3).value_or(""));
    // Set last, once cell and facing are in place. A missing flag reads as false, so the unit is
    // then unhidden.
    g->setHide(eventFlag(args, 4));
  }
  next();
}

void MapView::plotShowPlayerRetreatWords(const core::EventArgs& args) {
  auto next = lastCallback(args);
  if (GeneralPtr g = livingById(args, 0)) g->setShowRetreatWords(eventFlag(args, 1));
  next();
}

}  // namespace battlemap
