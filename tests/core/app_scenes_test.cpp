/*
 * Runs the title scene, the main scene and the plot switch against recording hooks and checks the
 * order of their side effects as a list of strings. The hooks and the watched events write into
 * one journal, so a single comparison covers calls that reach different subsystems. Hooks are in
 * place before a scene is created or run, since the scenes call them during those steps. The plot
 * switch tests hold back the cover's completion callbacks, which lets them inspect the scene
 * between closing and opening.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "core/GameStartScene.h"
#include "core/MainScene.h"
#include "core/MyApp.h"
#include "engine/Director.h"

namespace {

using coretest::ShellTest;
namespace EventMgr = core::EventMgr;
namespace EventConst = core::EventConst;

// A stand-in world state and the components of the higher subsystems, all
// writing what happens to them into one journal.
class ScenesTest : public ShellTest {
 protected:
  // The base set-up runs first because it resets the application hooks; installing these before it
  // would lose them.
  void SetUp() override {
    ShellTest::SetUp();
    core::WorldHooks& world = core::worldHooks();
    world.getFlag = [this] { return flag; };
    world.setFlag = [this](bool v) {
      flag = v;
      journal.push_back(v ? "flag=true" : "flag=false");
    };
    // Held weakly so that the fixture doesn't keep the title scene alive, which the destruction
    // test relies on.
    world.setStartScene = [this](const std::weak_ptr<engine::Scene>& s) {
      startScene = s;
      journal.push_back("startScene");
    };
    world.removeMapView = [this] { journal.push_back("removeMapView"); };
    world.setRemoved = [this](bool v) {
      removed = v;
      journal.push_back("removed");
    };
    core::SceneHooks& scenes = core::sceneHooks();
    scenes.makeGameStartUI = [this] { return makeNode("GameStartUI"); };
    scenes.makeBigMapRunner = [this] { return makeNode("BigMapRunner"); };
  }

  engine::NodePtr makeNode(const std::string& name) {
    journal.push_back("new " + name);
    auto node = engine::Node::create();
    node->setName(name);
    return node;
  }

  // Journals every raise of the event (with its first argument when it is a number).
  void watch(std::string_view event) {
    // The name is copied into a string because a string_view doesn't own its characters and the
    // handler outlives this call.
    EventMgr::registerEvent(event, [this, name = std::string(event)](const core::EventArgs& args) {
      // An event raised without a numeric first argument is journaled by name alone; with 1 it
      // becomes, for example, load_data(1).
      const auto n = core::eventNumber(args, 0);
      journal.push_back(n ? name + "(" + std::to_string(static_cast<int>(*n)) + ")" : name);
    });
  }

  static int countChildren(const engine::Node& parent, const std::string& name) {
    int n = 0;
    // Looks at direct children only; a match adds 1 because the comparison converts to int.
    for (const auto& c : parent.getChildren()) n += c->getName() == name;
    return n;
  }

  std::vector<std::string> journal;
  bool flag = false;
  bool removed = false;
  std::weak_ptr<engine::Scene> startScene;
};

TEST_F(ScenesTest, TitleSceneRegistersLoadsRecordsItselfAndShowsTheTitleScreenInThatOrder) {
  EventMgr::registerEvent(EventConst::LOAD_DATA2, [this](const core::EventArgs&) {
    // The count is read while load_data2 is being handled, so the longer entry proves that the
    // scene's START_UI handler was registered by then.
    journal.push_back(EventMgr::handlerCount(EventConst::START_UI) == 1 ? "load_data2 (START_UI registered)"
                                                                         : "load_data2");
  });
  auto scene = core::GameStartScene::create();
  EXPECT_EQ(journal, (std::vector<std::string>{"load_data2 (START_UI registered)", "startScene", "new GameStartUI"}));
  EXPECT_EQ(startScene.lock(), scene);
  EXPECT_EQ(countChildren(*scene, "GameStartUI"), 1);
}

TEST_F(ScenesTest, StartUiAfterAVersusBattleLeavesOneTitleScreenAndNoMapView) {
  auto scene = core::GameStartScene::create();
  engine::Director::instance().runWithScene(scene);
  // The versus battle ends: the title screen takes itself away, then raises START_UI.
  scene->getChildByName("GameStartUI")->removeFromParent();
  journal.clear();
  EventMgr::triggerEvent(EventConst::START_UI);

  EXPECT_EQ(journal, (std::vector<std::string>{"removeMapView", "removed", "new GameStartUI"}));
  EXPECT_TRUE(removed);
  EXPECT_EQ(countChildren(*scene, "GameStartUI"), 1);
  EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(ScenesTest, TitleSceneRaisesSceneExitAndTakesItsHandlerAlongWhenDestroyed) {
  watch(EventConst::SCENE_EXIT);
  auto scene = core::GameStartScene::create();
  engine::Director::instance().runWithScene(scene);
  engine::Director::instance().replaceScene(engine::Scene::create());
  // The exit is checked after a frame has run, not directly after replaceScene, and the local
  // pointer keeps the old scene alive past it.
  advanceFrames(1);
  EXPECT_EQ(journal.back(), "scene_exit");
  // Still alive (held here): the handler stays.
  EXPECT_EQ(EventMgr::handlerCount(EventConst::START_UI), 1u);
  // Releases the last owner. The handler's life follows the scene object and not its time on
  // screen, so the count drops from 1 to 0 here.
  scene.reset();
  EXPECT_EQ(EventMgr::handlerCount(EventConst::START_UI), 0u);
  EventMgr::triggerEvent(EventConst::START_UI);  // reaches nothing
}

TEST_F(ScenesTest, MainSceneWithTheFlagLoadsTheBattleAutosaveBeforeAddingTheCampaignRunner) {
  watch(EventConst::LOAD_DATA);
  watch(EventConst::REFRESH_BIGMAP);
  watch(EventConst::RE_INIT_NEIZHENG);
  flag = true;
  auto scene = core::MainScene::create();
  engine::Director::instance().runWithScene(scene);

  // The flag is cleared only after the save is loaded and the refresh events are raised, and
  // before the runner is built.
  EXPECT_EQ(journal, (std::vector<std::string>{"load_data(1)", "refresh_bigmap", "re_init_neizheng", "flag=false",
                                               "new BigMapRunner"}));
  EXPECT_FALSE(flag);
  EXPECT_EQ(countChildren(*scene, "BigMapRunner"), 1);
}

TEST_F(ScenesTest, MainSceneAfterANewGameOnlyAddsTheCampaignRunner) {
  watch(EventConst::LOAD_DATA);
  watch(EventConst::REFRESH_BIGMAP);
  watch(EventConst::RE_INIT_NEIZHENG);
  auto scene = core::MainScene::create();
  engine::Director::instance().runWithScene(scene);
  EXPECT_EQ(journal, (std::vector<std::string>{"new BigMapRunner"}));

  // Leaving: the events are listed, the battle map view goes, SCENE_EXIT.
  watch(EventConst::SCENE_EXIT);
  journal.clear();
  engine::Director::instance().replaceScene(engine::Scene::create());
  advanceFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"removeMapView", "scene_exit"}));
}

TEST_F(ScenesTest, MainSceneWithoutInstalledComponentsStillRuns) {
  core::resetAppHooks();
  auto scene = core::MainScene::create();
  engine::Director::instance().runWithScene(scene);
  advanceFrames(3);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(ScenesTest, AppRunEntersTheTitleScene) {
  core::MyApp app([] { return std::int64_t{5}; });
  app.run();
  advanceFrames(1);
  auto* title = dynamic_cast<core::GameStartScene*>(engine::Director::instance().getRunningScene());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(countChildren(*title, "GameStartUI"), 1);
}

// The plot switch, with a cover whose closing and opening are finished by hand.
class PlotSwitchTest : public ScenesTest {
 protected:
  void SetUp() override {
    ScenesTest::SetUp();
    core::SceneHooks& scenes = core::sceneHooks();
    scenes.makeRPlotRunner = [this](const std::string& index) { return runner("scene" + index); };
    scenes.makeSPlotRunner = [this](const std::string& index, const std::any& args) {
      // The pointer form of any_cast gives null for empty or other content, so a battle without
      // players gets no suffix: battle03 against battle03/players.
      const auto* players = std::any_cast<std::string>(&args);
      return runner("battle" + index + (players ? "/" + *players : ""));
    };
    // The main scene is created and run after the plot factories are set, and its own start-up
    // entries are cleared from the journal below.
    scene = core::MainScene::create();
    engine::Director::instance().runWithScene(scene);
    journal.clear();
  }

  core::PlotRunner runner(const std::string& name) {
    core::PlotRunner r;
    r.node = makeNode(name);
    r.run = [this, name] { journal.push_back("run " + name); };
    return r;
  }

  void installCover() {
    core::sceneHooks().makeCoverTransition = [this] {
      core::CoverTransition c;
      c.node = makeNode("cover");
      c.cover = [this](std::function<void()> done) {
        journal.push_back("cover");
        // The callback is kept instead of called, which freezes the switch until finishTransition.
        pending = std::move(done);
      };
      c.uncover = [this](std::function<void()> done) {
        journal.push_back("uncover");
        pending = std::move(done);
      };
      return c;
    };
  }

  void finishTransition() {
    // The callback is taken out and the slot emptied first, because calling it can start the
    // uncover step, which stores the next callback in pending. Clearing after the call would lose
    // that one.
    auto done = std::move(pending);
    pending = nullptr;
    ASSERT_TRUE(done);
    done();
  }

  std::shared_ptr<core::MainScene> scene;
  std::function<void()> pending;
};

TEST_F(PlotSwitchTest, NextPlotSwapsRunnersBehindTheCover) {
  installCover();
  scene->testRPlot();
  ASSERT_EQ(countChildren(*scene, "scene01"), 1);
  journal.clear();

  scene->nextPlot(core::PlotKind::Battle, "03", std::string("players"));
  EXPECT_EQ(journal, (std::vector<std::string>{"new cover", "cover"}));
  EXPECT_EQ(countChildren(*scene, "cover"), 1);
  EXPECT_EQ(countChildren(*scene, "scene01"), 1);  // still there while the screen closes

  // Screen closed: the old runner goes, the new one is built and the opening starts, which refills
  // pending.
  finishTransition();
  EXPECT_EQ(countChildren(*scene, "scene01"), 0);
  EXPECT_EQ(countChildren(*scene, "battle03/players"), 1);
  EXPECT_EQ(scene->getChildren().back()->getName(), "cover");  // the new runner stays below the cover

  finishTransition();
  EXPECT_EQ(countChildren(*scene, "cover"), 0);
  // The map view is removed while the cover is closed, and the new plot's run is recorded after
  // the opening has begun.
  EXPECT_EQ(journal, (std::vector<std::string>{"new cover", "cover", "removeMapView", "new battle03/players", "uncover",
                                               "run battle03/players"}));
  EXPECT_EQ(scene->plotRunner()->getName(), "battle03/players");
}

TEST_F(PlotSwitchTest, NextPlotWithoutACoverSwitchesAtOnce) {
  scene->nextPlot(core::PlotKind::Scene, "02");
  // With no cover installed the same sequence happens inside nextPlot, without cover entries or a
  // callback to wait for.
  EXPECT_EQ(journal, (std::vector<std::string>{"removeMapView", "new scene02", "run scene02"}));

  // A runner kind that is not installed: the old runner goes, nothing new comes.
  core::sceneHooks().makeSPlotRunner = nullptr;
  journal.clear();
  scene->nextPlot(core::PlotKind::Battle, "04");
  EXPECT_EQ(journal, (std::vector<std::string>{"removeMapView"}));
  EXPECT_EQ(scene->plotRunner(), nullptr);
  EXPECT_EQ(countChildren(*scene, "scene02"), 0);
}

}  // namespace
