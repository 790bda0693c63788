#pragma once
// What the app shell needs of the subsystems built on top of it (the shell
// cannot include them):
//
//   - SceneHooks: factories of the components the two scenes add (the title
//     screen, the campaign map runner, the plot runners, the cover transition).
//     A factory left empty means that component is not there: the scene
//     carries on without it. The game's wiring (src/game/GameFlow.cpp) fills them.
//   - WorldHooks: the fields and operations of the world state that the
//     scenes and the audio service read and write. Empty hooks read as the
//     world state's start values (flag clear, music on) and write nothing.
//     The world state fills them as it starts, since they live and end with it.
//
// resetAppHooks() empties both (tests).
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "core/PlotKind.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace core {

class MainScene;

// A runner added to the main scene and started once it is there (the
// story-scene runner, the battle-script runner).
struct PlotRunner {
  engine::NodePtr node;
  std::function<void()> run;
  explicit operator bool() const { return node != nullptr; }
};

// The cover transition: a node over the screen that closes (cover) and opens
// again (uncover), each calling its continuation when done.
struct CoverTransition {
  engine::NodePtr node;
  std::function<void(std::function<void()> done)> cover;
  std::function<void(std::function<void()> done)> uncover;
  explicit operator bool() const { return node != nullptr; }
};

struct SceneHooks {
  // The title screen node (it plays the title music and offers new game,
  // load and versus).
  std::function<engine::NodePtr()> makeGameStartUI;
  // The campaign map runner node (campaign map, home-base bar, city icons).
  std::function<engine::NodePtr()> makeBigMapRunner;
  // The story-scene runner for a script index ("01").
  std::function<PlotRunner(const std::string& plotIndex)> makeRPlotRunner;
  // The battle-script runner for a script index, with its player list.
  std::function<PlotRunner(const std::string& plotIndex, const std::any& plotArgs)> makeSPlotRunner;
  std::function<CoverTransition()> makeCoverTransition;
  // The story mode's part in the main scene. enterStory: when the world is a
  // story, starts it where the world stands and answers true (the campaign
  // map is then not made). plotHandOver: at every hand-over between two
  // plots, after the old one has gone and before the new one is made.
  std::function<bool(MainScene&)> enterStory;
  std::function<void(PlotKind plotKind, const std::string& plotIndex, const std::any& plotArgs)> plotHandOver;
};

struct WorldHooks {
  // GameData.flag: continue from the battle autosave when the main scene enters.
  std::function<bool()> getFlag;
  std::function<void(bool)> setFlag;
  // GameData.startScene: the title scene, held weakly.
  std::function<void(const std::weak_ptr<engine::Scene>&)> setStartScene;
  // GameData.removeMapView: takes the battle map view off the scene, if any.
  std::function<void()> removeMapView;
  // GameData.removed: the versus battle's map view has been taken away.
  std::function<void(bool)> setRemoved;
  // GameData.music: "打开" or "关闭" (empty counts as on).
  std::function<std::string()> getMusic;
};

SceneHooks& sceneHooks();
WorldHooks& worldHooks();
void resetAppHooks();

}  // namespace core
