#pragma once
// The story mode: the story chain played from the title to its end.
//
// Story scene NN hands over to story battle NN with the sortie chosen at its
// camp, battle NN won leads through its end list to story scene NN + 1, a
// jump names another scene, and the end of the last scene leads to the
// ending (the closing narration, then the title). Every hand-over starts
// with NEXT_PLOT and takes one road (handOverOnNextFrame, handOverPlot, then
// the main scene's switch behind the cover, which calls plotHandOver), and
// every hand-over writes the story's autosave. A lost battle offers to fight
// it again from its start, as it was entered (the same road), or to load a
// save. StoryChain.cpp tells the whole way; the game's wiring
// (src/game/GameFlow.cpp) installs the functions below as the hooks they fill.
//
// Story battles show the battle bar (save, load, quick dialogs, weather).
// The story keeps its own three slots (world::SLOT_STORY_AUTO ...), which
// the story load screen shows; loading one enters a new main scene that
// resumes exactly there.
//
//   storyscene::startNewStory();                 // the title's 新的剧情
//   storyscene::openStoryLoad(scene, onClose);   // the title's 读取剧情
#include <any>
#include <functional>
#include <string>

#include "core/PlotKind.h"
#include "engine/Node.h"

namespace core {
class MainScene;
}
namespace campaign {
class GameStartUI;
}
namespace storybattle {
class SPlotRunner;
}

namespace storyscene {

// The first story scene: a new story starts with it.
inline constexpr const char* FIRST_STORY_SCENE = "01";
// The last story scene: its end leads to the ending.
inline constexpr const char* LAST_STORY_SCENE = "58";
// The closing narration of the ending.
inline constexpr const char* ENDING_TEXT = "全剧终";
// The narration where the story's next script is not written yet.
inline constexpr const char* UNWRITTEN_TEXT = "后续剧情尚未完成，敬请期待";
// The lost battle's panel: its name, the text and its two buttons.
inline constexpr const char* LOSS_PANEL = "StoryLossPanel";
inline constexpr const char* LOSS_TEXT = "战斗失败";
inline constexpr const char* RETRY_TEXT = "重新开始本战";
inline constexpr const char* LOAD_TEXT = "读取进度";

// A new story world (the lead as protagonist, the first scene), then a new
// main scene that plays it.
void startNewStory();
// The story load screen over the story's slots, on `parent`; `closed` runs
// when it is closed without loading.
void openStoryLoad(engine::Node& parent, std::function<void()> closed = nullptr);

// The hand-over from a plot that has announced the next one: the ending
// after the last scene; where the next script is not written yet, the
// autosave of the hand-over, UNWRITTEN_TEXT and the title (loading that save
// goes on once it is); else the main scene's switch to the next plot.
void handOverPlot(core::MainScene& main, core::PlotKind kind, const std::string& index, const std::any& args);

// The lost battle's panel on the running scene: RETRY_TEXT fights the battle
// of `index` again as it was entered, LOAD_TEXT opens the story load screen.
engine::NodePtr showLossPanel(const std::string& index);

// ---- the hooks the game's wiring installs ----

// On NEXT_PLOT: hands over on the next frame, once the step that announced
// the plot has returned, inside the running main scene (nothing elsewhere).
void handOverOnNextFrame(core::PlotKind kind, const std::string& index, const std::any& args);
// The main scene's story entry (core::SceneHooks::enterStory): a story world
// starts where it stands and answers true.
bool enterStory(core::MainScene& main);
// The main scene's hand-over (core::SceneHooks::plotHandOver), after the old
// plot has gone: in a story, the sortie and the world at a battle's entry are
// kept, and the autosave is written.
void plotHandOver(core::PlotKind kind, const std::string& index, const std::any& args);
// A story battle stands: the battle bar over it.
void battleStarted(storybattle::SPlotRunner& runner);
// A story battle has ended: its end list and NEXT_PLOT when won, the loss
// panel when lost.
void battleEnded(storybattle::SPlotRunner& runner, bool won);
// The title's 读取剧情: the story load screen over the title screen, which
// shows its buttons again when the screen is closed without loading.
void openStoryLoadOverTitle(campaign::GameStartUI& title);

}  // namespace storyscene
