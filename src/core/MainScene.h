#pragma once
// The main scene: from a new game or a load until the process ends. On entering
// it adds the campaign map runner, which builds the campaign map and the
// home-base bar; every battle, story battle and screen is then a node added to
// this scene.
#include <any>
#include <memory>
#include <string>

#include "core/AppHooks.h"
#include "core/PlotKind.h"
#include "engine/Scene.h"

namespace core {

class MainScene : public engine::Scene {
 public:
  static std::shared_ptr<MainScene> create();

  // With the world state's flag set (continue from the battle autosave):
  // raises LOAD_DATA with slot 1, REFRESH_BIGMAP and RE_INIT_NEIZHENG and
  // clears the flag. Then, in every case, adds a new campaign map runner.
  void onEnter() override;
  // Lists the registered events, removes the battle map view and raises
  // SCENE_EXIT.
  void onExit() override;

  // Switches to another plot behind the cover transition: the screen is
  // covered, the current plot runner and the battle map view go, a story-scene
  // runner or a battle-script runner, as `plotKind` says, for `plotIndex`
  // is added, the screen is uncovered, the cover removed and the new runner
  // started. Without a cover the switch happens at once; a runner kind that
  // is not installed is logged and nothing new is added.
  void nextPlot(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs = {});
  // The same switch at once, without the cover and without a hand-over (a
  // story resumed from a save).
  void startPlot(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs = {});
  // Takes the current plot runner and the battle map view away, starting nothing.
  void endPlot();
  // Replaces the current plot runner by the story-scene runner of "01" and
  // starts it.
  void testRPlot();

  // The plot runner added by nextPlot or testRPlot (null when none).
  engine::NodePtr plotRunner() const { return plotRunner_.node; }

 private:
  PlotRunner makeRunner(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs);
  void removeRunner();
  void addRunner(PlotRunner runner);

  PlotRunner plotRunner_;
};

}  // namespace core
