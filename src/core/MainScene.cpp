// The main scene holds whatever is being played: the campaign map runner of
// a campaign, or the one plot runner of a story (a story-scene player or a
// battle-script runner) and the battle map view a battle adds.
//
// How a scene reaches its battle and back: the plots never switch
// themselves. A plot that ends raises NEXT_PLOT; the world state notes the
// place, and the game's wiring (src/game/GameFlow.cpp, above every folder)
// hands over on the next frame through the story chain
// (src/storyscene/StoryChain.cpp), which calls nextPlot here.
// nextPlot covers the screen, removes the old runner (its exit raises
// PLOT_OVER) and the battle map view, calls the plotHandOver hook (the story
// keeps its sortie and the battle's entry there and writes the autosave),
// adds the runner the scene hooks make for the new plot, uncovers the screen
// and runs the runner. A story battle's win announces the next scene the same
// way; its loss panel's retry announces the same battle again. A story
// resumed from a save enters here through the enterStory hook, which starts
// its plot at once with startPlot (no cover, no hand-over).
//
// This folder cannot name the runners or the story: every piece above it
// arrives through core::sceneHooks(), which the game's wiring fills.

#include "core/MainScene.h"

#include "core/Config.h"
#include "core/EventMgr.h"
#include "engine/Log.h"

namespace core {
namespace {
// The cover stands above everything the plots add (the top z-order of the look).
constexpr int kCoverZOrder = 1000;

void removeMapView() {
  if (const auto& remove = worldHooks().removeMapView) remove();
}
}  // namespace

std::shared_ptr<MainScene> MainScene::create() { return engine::make<MainScene>(); }

void MainScene::onEnter() {
  WorldHooks& world = worldHooks();
  if (world.getFlag && world.getFlag()) {
    EventMgr::triggerEvent(EventConst::LOAD_DATA, 1);
    EventMgr::triggerEvent(EventConst::REFRESH_BIGMAP);
    EventMgr::triggerEvent(EventConst::RE_INIT_NEIZHENG);
    if (world.setFlag) world.setFlag(false);
  }
  if (const auto& story = sceneHooks().enterStory) {
    if (story(*this)) return;
  }
  useLaunchDialogPace();
  if (const auto& make = sceneHooks().makeBigMapRunner) {
    if (engine::NodePtr runner = make()) addChild(runner);
  }
}

void MainScene::onExit() {
  EventMgr::dumpAllEvents();
  removeMapView();
  EventMgr::triggerEvent(EventConst::SCENE_EXIT);
}

PlotRunner MainScene::makeRunner(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs) {
  const SceneHooks& hooks = sceneHooks();
  if (plotKind == PlotKind::Scene) {
    if (hooks.makeRPlotRunner) return hooks.makeRPlotRunner(plotIndex);
  } else if (hooks.makeSPlotRunner) {
    return hooks.makeSPlotRunner(plotIndex, plotArgs);
  }
  engine::logError("no plot runner for plot ", plotKindName(plotKind), plotIndex);
  return {};
}

void MainScene::removeRunner() {
  if (plotRunner_.node) plotRunner_.node->removeFromParent();
  plotRunner_ = {};
}

void MainScene::addRunner(PlotRunner runner) {
  plotRunner_ = std::move(runner);
  if (plotRunner_.node) addChild(plotRunner_.node);
}

void MainScene::nextPlot(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs) {
  const std::weak_ptr<MainScene> weak = std::static_pointer_cast<MainScene>(shared_from_this());
  auto switchPlot = [weak, plotKind, plotIndex, plotArgs]() {
    auto self = weak.lock();
    if (!self) return;
    self->removeRunner();
    removeMapView();
    if (const auto& handOver = sceneHooks().plotHandOver) handOver(plotKind, plotIndex, plotArgs);
    self->addRunner(self->makeRunner(plotKind, plotIndex, plotArgs));
  };
  auto startPlot = [weak]() {
    auto self = weak.lock();
    if (self && self->plotRunner_.run) self->plotRunner_.run();
  };

  const auto& makeCover = sceneHooks().makeCoverTransition;
  CoverTransition cover = makeCover ? makeCover() : CoverTransition{};
  if (!cover || !cover.cover || !cover.uncover) {
    switchPlot();
    startPlot();
    return;
  }
  addChild(cover.node, kCoverZOrder);
  const engine::NodeWeak coverNode = cover.node;
  auto uncover = cover.uncover;
  cover.cover([switchPlot, startPlot, coverNode, uncover]() {
    switchPlot();
    uncover([startPlot, coverNode]() {
      if (auto node = coverNode.lock()) node->removeFromParent();
      startPlot();
    });
  });
}

void MainScene::startPlot(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs) {
  removeRunner();
  removeMapView();
  addRunner(makeRunner(plotKind, plotIndex, plotArgs));
  if (plotRunner_.run) plotRunner_.run();
}

void MainScene::endPlot() {
  removeRunner();
  removeMapView();
}

void MainScene::testRPlot() {
  const auto& make = sceneHooks().makeRPlotRunner;
  if (!make) {
    engine::logError("no story-scene runner");
    return;
  }
  removeRunner();
  addRunner(make("01"));
  if (plotRunner_.run) plotRunner_.run();
}

}  // namespace core
