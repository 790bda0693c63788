#pragma once
// The whole game started as the executable starts it (every start-up step
// on the shipped data), on the headless engine's virtual clock with
// "QuickDialog" on, and a pilot that plays the story mode the way a patient
// player would: every choice answered with the same entry (the first unless
// a test says otherwise), every actor of a camp touched once, every camp
// sortied with the fewest generals its sortie screen allows, and every
// battle fought by the computer on the player's side.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ai/AiMgr.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "battlemap/NewTurnView.h"
#include "campaign/GameStartUI.h"
#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/Config.h"
#include "core/ErrorHook.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/GameStartScene.h"
#include "core/MainScene.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/SaveText.h"
#include "core/Startup.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "game/GameStartup.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/RuleData.h"
#include "storybattle/BattleScript.h"
#include "storybattle/SPlotRunner.h"
#include "storyscene/LoadUI.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotRunner.h"
#include "storyscene/RPlotScript.h"
#include "storyscene/StoryChain.h"
#include "storyscene/sortie_screen_drive.h"
#include "support/HeadlessTest.h"
#include "ui/ChatDialog.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace chain_test {

namespace EC = core::EventConst;

inline void resetGame() {
  world::GameData::shutdown();
  world::GeneralDataMgr::reset();
  ai::AiMgr::reset();
  ui::TipUtils::reset();
  ui::ChatDialogUtils::reset();
  ui::SceneDialogUtils::reset();
  storyscene::RPlotRoleInfo::reset();
  storybattle::setStoryBattleHooks({});
  storybattle::setScriptDir("");
  storyscene::setRPlotScriptDir("");
  core::AudioMgr::reset();
  core::ResMgr::reset();
  core::EventMgr::reset();
  core::resetAppHooks();
  core::clearStartupSteps();
  core::resetConfig();
  core::setErrorPanel(nullptr);
  core::setRandomSource(nullptr);
  rules::resetRuleData();
  rules::setDataDir("");
}

class StoryChainTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    resetGame();
    core::setRandomSource(std::make_shared<core::ScriptedRandom>(11));
    core::registerCoreStartupSteps();
    game::registerGameStartupSteps();
    const core::StartupResult started = core::runStartup();
    ASSERT_TRUE(started.ok) << started.failedStep << ": " << started.message;
    // The story reads with quick dialogs: its own pace ticked on.
    core::setStoryQuickDialog(true);
    // Longer frames: the same game time in fewer steps.
    engine::Director::instance().setAnimationInterval(1.0 / 20);
    // A battle is the player's once its opening is over.
    pilotWatch_.add(EC::BATTLE_START_PLOT_DONE, [this](const core::EventArgs&) {
      openedView_ = battlemap::MapView::current();
    });
    pilotWatch_.registerAll();
    toTitle();
  }
  void TearDown() override {
    pilotWatch_.clear();
    engine::Director::instance().replaceScene(engine::Scene::create());
    advanceFrames(1);
    engine::Director::instance().setAnimationInterval(1.0 / 60);
    resetGame();
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  // A fresh title scene, as at the start of the process.
  void toTitle() {
    engine::Director::instance().replaceScene(core::GameStartScene::create());
    advanceFrames(2);
  }
  // A fresh world on the title: nothing of this process's story is left.
  void freshWorld() {
    world::GeneralDataMgr::reset();
    world::GameData::init();
    toTitle();
  }
  campaign::GameStartUI* title() {
    auto* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<campaign::GameStartUI*>(scene->getChildByName("GameStartUI").get()) : nullptr;
  }
  core::MainScene* mainScene() {
    return dynamic_cast<core::MainScene*>(engine::Director::instance().getRunningScene());
  }
  storyscene::RPlotRunner* storyScene() {
    auto* main = mainScene();
    return main ? dynamic_cast<storyscene::RPlotRunner*>(main->plotRunner().get()) : nullptr;
  }
  storybattle::SPlotRunner* storyBattle() {
    auto* main = mainScene();
    return main ? dynamic_cast<storybattle::SPlotRunner*>(main->plotRunner().get()) : nullptr;
  }
  engine::NodePtr onScene(const std::string& name) {
    auto* scene = engine::Director::instance().getRunningScene();
    return scene ? scene->getChildByName(name) : nullptr;
  }
  // A tap in the middle of a widget found by name under `root`.
  bool tapNamed(const engine::NodePtr& root, const std::string& name) {
    auto node = root ? ui::UIHelper::seekNodeByName(root, name) : nullptr;
    if (!node) return false;
    const engine::Size s = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(at.x, at.y);
    return true;
  }

  // 剧情模式, then 新的剧情, through the title's own buttons.
  void startNewStory() {
    auto* t = title();
    ASSERT_TRUE(t);
    t->onStory();
    ASSERT_TRUE(tapNamed(t->uiNode, "NewStoryButton"));
    advanceFrames(3);
  }
  // 剧情模式, then 读取剧情 and slot `slot` of the story load screen.
  void loadStory(int slot) {
    auto* t = title();
    ASSERT_TRUE(t);
    t->onStory();
    t->onLoadStory();
    auto* scene = engine::Director::instance().getRunningScene();
    std::shared_ptr<storyscene::LoadUI> screen;
    for (const auto& child : title()->getChildren())
      if (auto s = std::dynamic_pointer_cast<storyscene::LoadUI>(child)) screen = s;
    ASSERT_TRUE(screen) << "no story load screen on " << (scene ? scene->getName() : "");
    screen->onSlot(slot);
    advanceFrames(3);
  }

  std::string tip() {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() ? t->getLabel()->getString() : std::string();
  }

  // ---- the pilot ----------------------------------------------------------------------

  // Answers what waits for the player this frame: a choice, a camp, a
  // player phase. True when it did something.
  bool pilotStep() {
    if (auto d = ui::ChatDialogUtils::lastDialog(); d && d->hasChoices() && d->getParent() && d != chosen_.lock()) {
      // The entry of the pilot's rule, tapped once the box has opened.
      if (d != seen_.lock()) {
        seen_ = d;
        seenSteps_ = 0;
      }
      const auto& rows = d->getChoiceLabels();
      if (++seenSteps_ < 10 || rows.empty()) return true;
      const auto& row = rows[std::min<std::size_t>(static_cast<std::size_t>(choice_), rows.size() - 1)];
      if (row->getButtons().empty()) return true;
      chosen_ = d;
      const engine::Vec2 at = row->getButtons()[0]->convertToWorldSpace(engine::Vec2(3, 6));
      tap(at.x, at.y);
      pilotLog_.push_back("chose " + std::to_string(std::min<std::size_t>(choice_, rows.size() - 1) + 1) + " of " +
                          std::to_string(rows.size()));
      return true;
    }
    if (auto screen = sortie_drive::openScreen()) {
      // The fewest generals the camp allows, then Fight.
      if (!sortie_drive::sortie(*screen, [this](float x, float y) { tap(x, y); }))
        ADD_FAILURE() << "the sortie screen's Fight never became usable";
      pilotLog_.push_back("sortie of " + std::to_string(screen->getCount()));
      return true;
    }
    if (auto* r = storyScene(); r && r->getIsHookPlot() && r->getUI()->getFightButtonPlot() &&
                                r->getUI()->buttonsEnabled()) {
      if (r->isTouchBlockRunning()) return true;
      if (touchNextActor(*r)) return true;
      r->getUI()->onFightButton();
      return true;
    }
    auto view = battlemap::MapView::current();
    // A battle that ended while the computer played never calls back; the
    // steps between two battles count for neither.
    if (aiActing_ && (!view || aiView_.lock() != view)) aiActing_ = false;
    if (aiActing_) ++aiSteps_;
    if (view && !aiActing_ && playerWaits(view)) {
      battle::GeneralList units;
      for (const auto& u : battle::MapUtils::getAllPlayerGeneral_all()) {
        auto g = battle::asGeneral(u);
        if (g && g->isVisible() && g->isAlive() && !g->isActionDone()) units.push_back(g);
      }
      aiActing_ = true;
      aiSteps_ = 0;
      aiView_ = view;
      std::weak_ptr<battlemap::MapView> weak = view;
      ai::AiMgr::run(units, "player", [this, weak] {
        aiActing_ = false;
        auto v = weak.lock();
        if (v && v == battlemap::MapView::current() && v->turnView) v->turnView->onEndTurn();
      });
      return true;
    }
    return false;
  }

  // The player's phase of a battle whose opening is over, once no plot list
  // holds the map's input (a tap would not reach the field under it). A
  // nested list's end lifts that blocker while its parent goes on, so the
  // opening's own end is waited for too.
  bool playerWaits(const std::shared_ptr<battlemap::MapView>& view) const {
    return view && view == openedView_.lock() && view->turnView && view->turnView->canAct() &&
           !view->hasNonTouchLayer();
  }

  // At a camp, a tap on the next actor with a touch block the pilot has not
  // touched yet in this scene; false when none is left. A tap that starts no
  // block is noted in touchMisses_.
  bool touchNextActor(storyscene::RPlotRunner& r) {
    if (touchedIn_.lock().get() != &r) {
      touchedIn_ = std::static_pointer_cast<storyscene::RPlotRunner>(r.shared_from_this());
      touched_.clear();
    }
    for (const auto& [id, actor] : r.getRoles()) {
      if (!actor || !actor->getPressedPlot() || !actor->isVisible() || touched_.count(id)) continue;
      touched_.insert(id);
      const engine::Vec2 at = actor->convertToWorldSpaceAR(engine::Vec2(0, 0));
      tap(at.x, at.y);
      pilotLog_.push_back("touched " + id);
      if (!r.isTouchBlockRunning()) touchMisses_.push_back("scene " + r.getPlotIndex() + ": " + id);
      return true;
    }
    return false;
  }

  // Ends the running story battle as won, the way a script's victory does:
  // BattleOver in a list of the runner, then its end list.
  void winBattleNow() {
    auto* r = storyBattle();
    ASSERT_TRUE(r);
    core::Value list = core::Value::newTable();
    list.push(core::Value::record({{"cmd", core::Value("BattleOver")}}));
    r->runPlot(list, {});
  }

  // Every enemy on the field falls at once, and the battle checks its
  // conditions as it does after a death: the script's own blocks decide
  // what follows (its win, a wave of hidden enemies, a key general's fall).
  void beatTheField(std::function<void()> checked) {
    for (const auto& u : battle::MapUtils::getAllEnemiesGeneral()) {
      auto g = battle::asGeneral(u);
      if (!g) continue;
      g->battleModel->setHp(0);
      g->battleModel->setDie(true);
      g->setHide(true);
    }
    core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2, std::move(checked));
  }

  // Runs the pilot until `done` holds or `seconds` of game time have passed.
  bool playUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += 0.1) {
      if (done()) return true;
      pilotStep();
      advance(0.1);
    }
    return done();
  }

  // The entry every choice takes (0: the first; past the last: the last).
  int choice_ = 0;
  // The battle map whose opening has ended last.
  core::EventTable pilotWatch_;
  std::weak_ptr<battlemap::MapView> openedView_;
  // The actors touched at the camp of the scene touchedIn_, and the touches
  // that started nothing.
  std::weak_ptr<storyscene::RPlotRunner> touchedIn_;
  std::set<std::string> touched_;
  std::vector<std::string> touchMisses_;
  // What the pilot did since the test last read it ("chose 1 of 2", "touched X").
  std::vector<std::string> pilotLog_;
  // Held weakly: a later box may be built where a freed one stood.
  std::weak_ptr<ui::ChatDialog> chosen_;
  std::weak_ptr<ui::ChatDialog> seen_;
  int seenSteps_ = 0;
  bool aiActing_ = false;
  std::weak_ptr<battlemap::MapView> aiView_;
  int aiSteps_ = 0;  // pilot steps since the computer's turn for the player began
};

}  // namespace chain_test
