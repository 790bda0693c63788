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
