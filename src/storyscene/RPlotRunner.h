#pragma once
// The story-scene player: plays one story script (RPlotScript.h) on the
// story stage, a background picture stretched over the screen with actors
// (RPlotRole) and portraits on it, under the story screen (RPlotUI).
//
//   auto runner = storyscene::RPlotRunner::create("01");
//   scene->addChild(runner);
//   runner->run();          // from the saved resume point
//
// Scenes, sections and items run one after another on completion callbacks;
// a block runs in place of its item; a guard that fails ends the list it
// stands in. Every list runs from a working copy (unionCmds) in which runs of
// RoleMove and of SceneDialog items are merged into groups, so commands that
// take items out of the list ahead of them (ChoiceDialog, the camp hand-offs)
// never change the script itself.
//
// At the end the player raises NEXT_PLOT(story battle, index[, sortie list])
// unless the camp bar is shown; that event is its only word on what follows
// (the world notes the place, and in the main scene the game's wiring hands
// over to the next plot). Leaving the scene raises PLOT_OVER once.
//
// A script's first scene played again on resuming (the scene before the saved
// one) rebuilds the stage but grants nothing a second time: the commands that
// change the world state (AddItem, RoleAddOrLevel, AddRoleInfo, AddCareerism,
// VarSet) are skipped in it, as the save already holds what they did.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/AppHooks.h"
#include "core/EventMgr.h"
#include "core/PlotKind.h"
#include "core/Value.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "storyscene/RPlotRole.h"
#include "storyscene/RPlotUI.h"

namespace storyscene {

class RPlotRunner;
using RPlotRunnerPtr = std::shared_ptr<RPlotRunner>;
using Next = std::function<void()>;

class RPlotRunner : public engine::Node {
 public:
  static constexpr int gridLen = 100;
  static constexpr const char* BACKGROUND_FOLDER = "quelt/tmx/rmap/";
  // The stage picture's size when its file cannot be read.
  static constexpr float DEFAULT_MAP_WIDTH = 680;
  static constexpr float DEFAULT_MAP_HEIGHT = 640;
  // z-orders on the player: stage, the introduction layer, the story screen.
  static constexpr int STAGE_Z = 0;
  static constexpr int INTRODUCE_Z = 50;
  static constexpr int UI_Z = 100;

  static RPlotRunnerPtr create(const std::string& rplotIndex);
  explicit RPlotRunner(std::string rplotIndex);
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // Plays the script of the index (the one start-up keeps, else read from
  // the script folder) from the resume point. A script that cannot be read
  // is logged and reported through the error hook; the player then does
  // nothing.
  void run();
  // Plays a script already read (tests, the runner itself).
  void runScenes(const core::Value& plot, int skipSceneCounts);
  void runSections(const core::Value& scene, Next callback);
  void runPlot(const core::Value& list, Next callback);
  void runFightPressPlot(const core::Value& plot, std::optional<core::Value> playerList, Next callback);
  static core::Value unionCmds(const core::Value& plotInfo);

  void initMapGrid();
  void clearPlotObjs();
  // The stage point of a cell, in picture pixels (bottom-left origin).
  engine::Vec2 gridPoint(int col, int row) const;

  // ---- state ----
  const std::string& getPlotIndex() const { return plotIndex_; }
  const engine::SpritePtr& getBg() const { return bg_; }
  engine::Size getMapSize() const { return mapSize_; }
  const std::map<std::string, RPlotRolePtr>& getRoles() const { return roles_; }
  const std::map<std::string, engine::SpritePtr>& getHeads() const { return heads_; }
  std::optional<bool> getIsShowMenu() const { return isShowMenu_; }
  bool getIsHookPlot() const { return isHookPlot_; }
  const std::optional<core::Value>& getPlayerList() const { return playerList_; }
  const RPlotUIPtr& getUI() const { return ui_; }
  // Whether the script has ended (next plot announced, or a jump).
  bool isEnded() const { return ended_; }
  // Whether the commands are in the scene replayed on resuming.
  bool isReplaying() const { return replaying_; }
  // Whether a block started by touching an actor at the camp is playing.
  bool isTouchBlockRunning() const { return blocksRunning_ > 0; }

 private:
  struct ListRun;
  using Command = void (RPlotRunner::*)(const core::Value& args, Next next, core::Value list, int pos);
  using Guard = bool (RPlotRunner::*)(const core::Value& args, const core::Value& list, int pos);
  static const std::map<std::string, Command, std::less<>>& commands();
  static const std::map<std::string, Guard, std::less<>>& guards();

  void stepList(const std::shared_ptr<ListRun>& run);
  // "r_plot30.json scene 2 section 1": where the script stands, for logs.
  std::string place() const;
  void announceNextPlot(core::PlotKind kind, const std::string& index, bool withList);
  void after(float seconds, Next next);
  RPlotRolePtr role(const std::string& roleId) const;

 public:
  // ---- commands (args, continuation, working copy, position from 1) ----
  void cmdLoadBackground(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRolePlay(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleMove(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleDisappear(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleAction(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleChangeDirection(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleChange(const core::Value& args, Next next, core::Value list, int pos);
  void cmdPlayAnimation(const core::Value& args, Next next, core::Value list, int pos);
  void cmdHeadPortraitPlay(const core::Value& args, Next next, core::Value list, int pos);
  void cmdHeadPortraitMove(const core::Value& args, Next next, core::Value list, int pos);
  void cmdHeadPortraitDisappear(const core::Value& args, Next next, core::Value list, int pos);
  void cmdHeadChange(const core::Value& args, Next next, core::Value list, int pos);
  void cmdSceneIntroduce(const core::Value& args, Next next, core::Value list, int pos);
  void cmdTip(const core::Value& args, Next next, core::Value list, int pos);
  void cmdDialog(const core::Value& args, Next next, core::Value list, int pos);
  void cmdChoiceDialog(const core::Value& args, Next next, core::Value list, int pos);
  void cmdSceneDialog(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRSetTitle(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRShowSceneName(const core::Value& args, Next next, core::Value list, int pos);
  void cmdDelay(const core::Value& args, Next next, core::Value list, int pos);
  void cmdShowMenu(const core::Value& args, Next next, core::Value list, int pos);
  void cmdPlotJump(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRoleAddOrLevel(const core::Value& args, Next next, core::Value list, int pos);
  void cmdAddRoleInfo(const core::Value& args, Next next, core::Value list, int pos);
  void cmdAddCareerism(const core::Value& args, Next next, core::Value list, int pos);
  void cmdVarSet(const core::Value& args, Next next, core::Value list, int pos);
  void cmdAddItem(const core::Value& args, Next next, core::Value list, int pos);
  void cmdFightGeneralsInfo(const core::Value& args, Next next, core::Value list, int pos);
  void cmdGameWin(const core::Value& args, Next next, core::Value list, int pos);
  void cmdPlaySound(const core::Value& args, Next next, core::Value list, int pos);
  void cmdPlayMusic(const core::Value& args, Next next, core::Value list, int pos);
  void cmdRolePressedTest(const core::Value& args, Next next, core::Value list, int pos);
  void cmdFightButtonPressedTest(const core::Value& args, Next next, core::Value list, int pos);
  // ---- guards ----
  bool conditionVarTest(const core::Value& args, const core::Value& list, int pos);
  bool conditionCareerismTest(const core::Value& args, const core::Value& list, int pos);
  bool conditionElse(const core::Value& args, const core::Value& list, int pos);

 private:
  std::string plotIndex_;
  std::vector<engine::Vec2> grid_;
  engine::NodePtr holder_;
  engine::SpritePtr bg_;
  engine::Size mapSize_;
  std::map<std::string, RPlotRolePtr> roles_;
  std::map<std::string, engine::SpritePtr> heads_;
  std::optional<bool> isShowMenu_;
  bool isHookPlot_ = false;
  std::optional<core::Value> playerList_;
  RPlotUIPtr ui_;
  core::EventTable handlers_;
  bool ended_ = false;
  bool replaying_ = false;
  int sceneIndex_ = 0;
  int sectionIndex_ = 0;
  bool plotOverRaised_ = false;
  // Touch blocks and the sortie block running now: actor touches wait
  // until none is, so a touch never replaces the line a block is showing.
  int blocksRunning_ = 0;
  bool sortieStarted_ = false;
  int timerCount_ = 0;
  // Where the block of each running working copy stands (the working copy
  // of its list and its position there), for Else.
  struct Parent {
    core::Value list;
    int pos = 0;
  };
  std::map<const core::Table*, Parent> parents_;
  std::optional<Parent> pendingParent_;
  // The result of each VarTest record when it was last evaluated.
  std::map<const core::Table*, bool> varTests_;
};

// The player of the story script `plotIndex`, ready for the main scene (the
// game's wiring installs it as core::sceneHooks().makeRPlotRunner).
core::PlotRunner makeRPlotRunner(const std::string& plotIndex);
// The start-up step: reads every shipped story script (a bad one stops
// start-up, naming file, place and key) and the role table.
void registerRPlotRunnerStartupStep();

}  // namespace storyscene
