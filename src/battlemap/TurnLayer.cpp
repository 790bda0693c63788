/*
 * Drives the phases as a chain of callbacks in which no step blocks. startFor() shows the banner
 * under the input blocker, its timer calls PhaseSteps::begin(), and that runs the check, the
 * units' turn begins and, for a computer side, the AI, whose callback calls startFor() again. The
 * battle travels along as a weak pointer and the round as a plain number, both copied into the
 * callbacks. A callback may come long after it was handed out, so a step that starts another phase
 * asks live() first.
 */
#include "battlemap/TurnLayer.h"

#include <utility>

#include "ai/AiMgr.h"

#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/TableUtils.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

// ---- services ----------------------------------------------------------------------

namespace {

PhaseServices defaultServices() {
  PhaseServices s;
  s.turnBegin = [](const GeneralPtr& general, std::function<void()> callback) {
    general->turnBegin(std::move(callback));
  };
  s.aiRun = [](const battle::GeneralList& units, const std::string& side, std::function<void()> callback) {
    ai::AiMgr::run(units, side, std::move(callback));
  };
  return s;
}

}  // namespace

PhaseServices& phaseServices() {
  static PhaseServices services = defaultServices();
  return services;
}

// Assigns the whole struct, so both functions go back together, whichever of them was replaced.
void resetPhaseServices() { phaseServices() = defaultServices(); }

// ---- the phase steps ------------------------------------------------------------------

struct PhaseSteps {
  using Battle = std::weak_ptr<MapView>;

  // Whether the cycle's battle is the running one.
  static bool live(const Battle& battle) {
    // Two ways to fail: the view is gone, or it still exists (something holds it) but another
    // view, or none, is the current one.
    auto view = battle.lock();
    return view && view == MapView::current();
  }

  // Story battles and the others listen on different events, so the event is chosen anew at each
  // check from the running war's story flag.
  static void check(std::function<void()> continuation) {
    const std::string_view event = world::gameData().war.story ? EC::PLOT_CHECK_CONDTION2 : EC::PLOT_CHECK_CONDTION;
    // The check may answer once at most.
    auto slot = std::make_shared<std::function<void()>>(std::move(continuation));
    // Copies of a std::function copy its captures, so the continuation sits behind a shared
    // pointer: when one copy has answered, all copies find the slot empty.
    std::function<void()> once = [slot] {
      if (!*slot) return;
      // Moved out and cleared before the run, because the continuation may lead back into this
      // callback; a second call then returns at the test above.
      auto run = std::move(*slot);
      *slot = nullptr;
      run();
    };
    core::EventMgr::triggerEvent(event, once);
  }

  // Each unit's turn begin, one after another; a unit that left the field
  // meanwhile is passed over; the walk stops at the placeholder of a
  // torn-down battle.
  static void turnBegins(const battle::GeneralList& units, std::function<void()> finalCallback) {
    core::table::oneByOne(
        units,
        [](const GeneralPtr& g, core::table::Next next, int) {
          // Returning without next() ends the walk for good: the units after this one get no turn
          // begin and finalCallback is not reached from here.
          if (!g) return;
          if (!g->isVisible() || g->isDie()) {
            next();
            return;
          }
          // next is handed on, not called here, so the following unit starts only when this one's
          // effects report that they are done.
          phaseServices().turnBegin(g, std::move(next));
        },
        std::move(finalCallback));
  }

  static battle::GeneralList generals(const battle::MapUtils::UnitList& units) {
    battle::GeneralList out;
    for (const auto& u : units) out.push_back(battle::asGeneral(u));
    return out;
  }

  static void beginPlayer(const Battle& battle, int rounds) {
    // The side is set before the check event goes out, so the check's handlers already run in the
    // new phase.
    world::gameData().setCurSide(world::PHASE_PLAYER);
    check([battle, rounds] {
      if (!live(battle)) return;
      battle::GeneralList units = generals(battle::MapUtils::getAllPlayersGeneral());
      if (units.empty()) {
        // With no player unit there is nobody to wait for, so the cycle moves on by itself within
        // the same round: an empty player phase of round 3 leads to the friend phase of round 3.
        TurnLayer::startFor(battle, rounds, TurnLayer::FriendTurn);
        return;
      }
      turnBegins(units, [battle, units] {
        // The player phase now waits for the player; the first one he
        // commands starts with his units in view.
        if (auto view = battle.lock()) {
          // Takes back the true that startFor() set. The computer phases leave it set, as their
          // end leads straight into the next startFor().
          view->setPhaseCycleRunning(false);
          view->showPlayerUnitsOnce();
        }
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, "Player阶段");
        // Sends the list collected before the turn begins, so it can still hold units that died or
        // were hidden during them.
        core::EventMgr::triggerEvent(EC::REFRESH_GENERALS, units);
      });
    });
  }

  // Shared by the friend and the enemy phase, which differ in side, unit list and successor.
  // live() is asked again after each of the three waits (check, turn begins, AI run), since the
  // battle may end during any of them.
  static void beginComputer(const Battle& battle, int rounds, bool isFriend) {
    world::gameData().setCurSide(isFriend ? world::PHASE_FRIEND : world::PHASE_ENEMY);
    check([battle, rounds, isFriend] {
      if (!live(battle)) return;
      battle::GeneralList units =
          generals(isFriend ? battle::MapUtils::getAllFriendsGeneral() : battle::MapUtils::getAllEnemiesGeneral());
      turnBegins(units, [battle, rounds, isFriend, units] {
        if (!live(battle)) return;
        phaseServices().aiRun(units, isFriend ? "friend" : "enemy", [battle, rounds, isFriend] {
          if (!live(battle)) return;
          if (isFriend) {
            TurnLayer::startFor(battle, rounds, TurnLayer::EnemyTurn);
          } else {
            // The round number grows only here: friend phase 4 is followed by enemy phase 4, and
            // that by player phase 5.
            TurnLayer::startFor(battle, rounds + 1, TurnLayer::PlayerTurn);
          }
        });
      });
    });
  }

  static void begin(const Battle& battle, int rounds, int turn) {
    switch (turn) {
      case TurnLayer::PlayerTurn:
        beginPlayer(battle, rounds);
        break;
      case TurnLayer::FriendTurn:
        beginComputer(battle, rounds, true);
        break;
      // Any id other than the player's and the friend's runs as the enemy phase; titleText() and
      // the banner's colour fall back the same way.
      default:
        beginComputer(battle, rounds, false);
        break;
    }
  }
};

// ---- the banner ---------------------------------------------------------------------------

std::string TurnLayer::titleText(int turn, int rounds) {
  world::GameData& gd = world::gameData();
  switch (turn) {
    case PlayerTurn:
      // The weather of the round the banner announces (the count rises when it closes).
      return std::string(world::PHASE_PLAYER) + " " + (gd.weatherMgr ? gd.weatherMgr->getWeather(rounds) : "");
    case FriendTurn:
      return std::string(world::PHASE_FRIEND) + " " + gd.getWeather();
    default:
      return std::string(world::PHASE_ENEMY) + " " + gd.getWeather();
  }
}

TurnLayer::TurnLayer(int rounds, int turn, std::weak_ptr<MapView> battle)
    : rounds_(rounds), turn_(turn), battle_(std::move(battle)) {}

bool TurnLayer::init() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setColor4B(ui::LayerLightBlackColor);
  setContentSize(screen);
  setName("turnLayer");

  engine::Color3B color = ui::FontBlueColor;
  if (turn_ == PlayerTurn) color = ui::FontRedColor;
  if (turn_ == FriendTurn) color = ui::FontOrangeColor;
  // Desktop platforms colour the text itself; the others outline white text.
  const std::string& platform = engine::platformName();
  const bool desktop = platform == "windows" || platform == "mac" || platform == "linux";
  // Captures by reference, which is fine only because the lambda is used within init() and not
  // stored.
  auto style = [&](const engine::LabelPtr& label) {
    if (desktop) {
      label->setTextColor(engine::Color4B(color));
    } else {
      label->setTextColor(engine::Color4B(ui::FontWhiteColor));
      label->enableOutline(engine::Color4B(color), 2);
    }
  };

  title_ = engine::Label::create(titleText(turn_, rounds_), ui::FontName, ui::FontSuperSize);
  title_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  title_->setPosition(screen.width / 2, screen.height / 2);
  style(title_);
  addChild(title_);
  if (turn_ == PlayerTurn) {
    roundLabel_ = engine::Label::create("第" + std::to_string(rounds_) + "回合", ui::FontName, 36);
    roundLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    roundLabel_->setPosition(screen.width / 2, screen.height / 2 - 72);
    style(roundLabel_);
    addChild(roundLabel_);
  }
  return true;
}

std::shared_ptr<TurnLayer> TurnLayer::start(int rounds, std::optional<int> turn) {
  return startFor(MapView::current(), rounds, turn);
}

std::shared_ptr<TurnLayer> TurnLayer::startFor(std::weak_ptr<MapView> battle, int rounds, std::optional<int> turn) {
  // An absent turn never means the player phase: start(3) gives FriendTurn with a friend unit on
  // the field and EnemyTurn without one.
  const int phase = turn.value_or(battle::MapUtils::hasFriendsGenerals() ? FriendTurn : EnemyTurn);
  auto banner = engine::make<TurnLayer>(rounds, phase, battle);
  if (auto view = battle.lock()) view->setPhaseCycleRunning(true);

  // Paired with the REMOVE in the timer below; a change to one needs the same change to the other,
  // or input stays blocked.
  core::EventMgr::triggerEvent(EC::ADD_NONTOUCH_LAYER, "turn layer start");
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) {
    scene->addChild(banner, ZORDER);
  } else {
    engine::logError("phase banner: no running scene");
  }
  // Weak, because a strong pointer inside the banner's own timer could keep the banner alive.
  std::weak_ptr<engine::Node> weakBanner = banner;
  banner->scheduleOnce(
      [weakBanner, battle, rounds, phase] {
        // The blocker and the banner go before live() is asked, so a battle that ended during the
        // banner does not leave them on the screen.
        core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, "turn layer end");
        if (auto node = weakBanner.lock()) node->removeFromParent();
        if (!PhaseSteps::live(battle)) {
          engine::logInfo("phase banner closed after its battle ended");
          return;
        }
        PhaseSteps::begin(battle, rounds, phase);
      },
      AliveTime, "turnLayer.close");
  return banner;
}

}  // namespace battlemap
