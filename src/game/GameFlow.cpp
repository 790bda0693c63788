#include "game/GameFlow.h"

#include <any>
#include <string>

#include "campaign/BigMapRunner.h"
#include "campaign/GameStartUI.h"
#include "campaign/HomeScreensHook.h"
#include "campaign/Versus.h"
#include "core/AppHooks.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "core/Startup.h"
#include "core/Value.h"
#include "homebase/HomeScreens.h"
#include "storybattle/SPlotRunner.h"
#include "storyscene/RPlotRunner.h"
#include "storyscene/StoryChain.h"
#include "ui/DividedEffect.h"

namespace game {

namespace {

namespace EC = core::EventConst;

// The one lasting handler of the flow: the hand-over between plots.
core::EventTable& flowEvents() {
  static core::EventTable events;
  return events;
}

}  // namespace

void installGameFlow() {
  core::SceneHooks& scene = core::sceneHooks();

  // ---- title -> campaign / story / versus ----
  // The title scene shows the title screen; its Start and Load enter the main
  // scene, which makes the campaign map runner unless the world is a story.
  scene.makeGameStartUI = campaign::makeGameStartUI;
  scene.makeBigMapRunner = campaign::makeBigMapRunner;
  // 新的剧情 and 读取剧情.
  campaign::setStoryEntry({storyscene::startNewStory, storyscene::openStoryLoadOverTitle});
  // Pk: the versus battle, and back to the title when it is over.
  campaign::setVersusStarter([](campaign::GameStartUI& title) { campaign::startVersus(title); });

  // ---- the home base between campaign battles ----
  campaign::homeScreensHook() = {homebase::makeEquipScreen, homebase::makeShopScreen};

  // ---- story: scene -> battle -> scene ----
  // A story world entering the main scene starts where it stands.
  scene.enterStory = storyscene::enterStory;
  // The plots the main scene switches between, behind the cover.
  scene.makeRPlotRunner = storyscene::makeRPlotRunner;
  scene.makeSPlotRunner = storybattle::makeSPlotRunner;
  scene.makeCoverTransition = ui::makeDividedCoverTransition;
  // Every plot announces the next with NEXT_PLOT (the world notes the place
  // first, at its higher priority); the hand-over follows on the next frame.
  core::EventTable& events = flowEvents();
  events.clear();
  events.add(EC::NEXT_PLOT, [](const core::EventArgs& a) {
    const core::PlotKind* kind = core::eventArg<core::PlotKind>(a, 0);
    const std::string* index = core::eventArg<std::string>(a, 1);
    if (!kind || !index) return;
    std::any sortie;
    if (const core::Value* list = core::eventArg<core::Value>(a, 2)) sortie = *list;
    storyscene::handOverOnNextFrame(*kind, *index, sortie);
  });
  events.registerAll();
  // Between the two plots: the sortie, the battle's entry, the autosave.
  scene.plotHandOver = storyscene::plotHandOver;
  // The battle bar while a story battle stands; its end: a win plays the end
  // list and announces the next scene, a loss shows the loss panel.
  storybattle::setStoryBattleHooks({storyscene::battleStarted, storyscene::battleEnded});

  // ---- loss -> retry / load ----
  // The loss panel (showLossPanel, from battleEnded): its retry announces the
  // same battle again from its entry, so it takes the hand-over above; its
  // load opens the story load screen, whose slot enters a new main scene.

  // ---- ending -> title ----
  // handOverPlot: after the last scene the closing narration, then the title
  // scene; a script not written yet says so and goes back to the title too.
}

void registerGameFlowStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "game flow", [] { installGameFlow(); });
}

}  // namespace game
