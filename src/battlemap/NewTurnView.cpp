#include "battlemap/NewTurnView.h"

#include <functional>
#include <string>
#include <string_view>

#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/TurnLayer.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Log.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

namespace {

engine::widgets::ButtonPtr makeButton(const std::string& title, float width, float x) {
  auto button = engine::widgets::Button::create(NewTurnView::BUTTON_IMAGE);
  button->setScale9Enabled(true);
  button->setContentSize(engine::Size(width, 48));
  button->setTitleFontName(ui::FontName);
  button->setTitleFontSize(ui::FontSmallSize);
  button->setTitleColor(ui::FontColor);
  button->setTitleText(title);
  button->setPosition(x, 20);
  return button;
}

}  // namespace

std::shared_ptr<NewTurnView> NewTurnView::create() { return engine::make<NewTurnView>(); }

bool NewTurnView::init() {
  setName("newTurnView");
  std::weak_ptr<Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<NewTurnView>(weak.lock()); };

  // Four characters of the small font and room round them.
  endTurnButton_ = makeButton("结束回合", END_TURN_WIDTH, 20);
  endTurnButton_->addClickEventListener([self](engine::widgets::Widget*) {
    if (auto v = self()) v->onEndTurn();
  });
  addChild(endTurnButton_);

  retreatButton_ = makeButton("撤退", 48, 20 + END_TURN_WIDTH + 8);
  retreatButton_->addClickEventListener([self](engine::widgets::Widget*) {
    if (auto v = self()) v->onRetreat();
  });
  addChild(retreatButton_);
  return true;
}

std::shared_ptr<MapView> NewTurnView::mapView() const {
  for (Node* p = getParent(); p; p = p->getParent())
    if (auto* view = dynamic_cast<MapView*>(p)) return std::static_pointer_cast<MapView>(view->shared_from_this());
  return nullptr;
}

bool NewTurnView::canAct() const {
  // Only the player's own phase, with nothing else under way: a phase cycle
  // started meanwhile would run beside the one already running.
  if (world::gameData().getCurSide() != world::PHASE_PLAYER) return false;
  auto view = mapView();
  if (!view) return false;
  return !view->isPhaseCycleRunning() && !view->hasNonTouchLayer();
}

bool NewTurnView::isWatched() { return battle::MapUtils::getAllPlayerGeneral_all().empty(); }

bool NewTurnView::canRetreat() const {
  if (!isWatched()) return canAct();
  // A watched battle has no player phase; its end (world::GameData::temp)
  // leaves nothing to retreat from.
  return mapView() != nullptr && !world::gameData().temp;
}

void NewTurnView::onEndTurn() {
  if (!canAct()) {
    engine::logInfo("结束回合: not now");
    return;
  }
  endPlayerPhase();
}

bool NewTurnView::passEmptyPlayerPhase() {
  if (world::gameData().getCurSide() != world::PHASE_PLAYER) return false;
  if (!battle::MapUtils::getAllPlayersGeneral().empty()) return false;
  auto view = mapView();
  if (!view || view->isPhaseCycleRunning()) return false;
  endPlayerPhase();
  return true;
}

void NewTurnView::endPlayerPhase() {
  world::GameData& gd = world::gameData();
  if (auto view = mapView()) {
    // A selection, menu or overlay left open does not outlive the phase.
    view->hideAllView();
    view->clearTouchGeneral();
  }
  // Every player unit that has not acted ends its action; only those shown and
  // alive run their end-of-action effects.
  for (const auto& unit : battle::MapUtils::getAllPlayerGeneral_all()) {
    GeneralPtr g = battle::asGeneral(unit);
    if (!g || g->isActionDone()) continue;
    if (g->isVisible() && g->isAlive()) {
      g->makeActionDone();
    } else {
      g->updateActionDoneStatus(true);
    }
  }
  // The fallen leave the field.
  for (const auto& unit : battle::MapUtils::getAllGenerals2()) {
    GeneralPtr g = battle::asGeneral(unit);
    if (!g || !g->isDie()) continue;
    g->battleModel->setHp(0);
    g->battleModel->setDie(true);
    g->setHide(true);
  }
  TurnLayer::start(gd.getCurRound());
  if (!gd.war.story && gd.curPlotInfo) {
    gd.curPlotInfo->kind = core::PlotKind::Battle;
    core::EventMgr::triggerEvent(EC::AUTO_SAVE_DATA);
  }
}

void NewTurnView::onRetreat() {
  if (!canRetreat() || getRetreatDialog()) {
    engine::logInfo("撤退: not now");
    return;
  }
  std::weak_ptr<Node> weak = weak_from_this();
  ui::Dialog::Params params;
  params.buttonLeftText = "是";
  params.buttonLeftCallback = [weak] {
    if (auto v = std::static_pointer_cast<NewTurnView>(weak.lock())) v->retreatConfirmed();
  };
  params.buttonRightText = "否";
  params.buttonRightCallback = [] {};
  auto dialog = ui::Dialog::create("是否撤退", std::move(params));
  retreatDialog_ = dialog;
  addChild(dialog, ui::TOP_ZORDER);
}

void NewTurnView::retreatConfirmed() {
  if (!canRetreat()) return;
  world::GameData& gd = world::gameData();
  const bool watched = isWatched();
  // Every shown living unit of the player's side falls, whatever a revival
  // effect of the HP step does.
  const auto units = watched ? battle::MapUtils::getAllFriendsGeneral() : battle::MapUtils::getAllPlayersGeneral();
  for (const auto& unit : units) {
    GeneralPtr g = battle::asGeneral(unit);
    if (!g) continue;
    g->subHp(10000);
    g->battleModel->setDie(true);
  }
  // The defeat is found by the same check an action's end runs, now: it ends
  // the battle there. Should it let the battle go on, the player's phase ends.
  const std::string_view event = (!gd.war.story && !gd.temp) ? EC::PLOT_CHECK_CONDTION : EC::PLOT_CHECK_CONDTION2;
  std::weak_ptr<Node> weak = weak_from_this();
  std::function<void()> goOn = [weak, watched] {
    auto v = std::static_pointer_cast<NewTurnView>(weak.lock());
    if (!v || watched || world::gameData().getCurSide() != world::PHASE_PLAYER) return;
    auto view = v->mapView();
    if (!view || view != MapView::current() || view->isPhaseCycleRunning()) return;
    v->endPlayerPhase();
  };
  core::EventMgr::triggerEvent(event, goOn);
}

}  // namespace battlemap
