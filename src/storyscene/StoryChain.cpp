// The story mode's road from one plot to the next.
//
// How a story scene reaches its battle and back:
//
//   1. Scene NN ends (RPlotRunner::announceNextPlot) and raises
//      NEXT_PLOT(story battle, NN, sortie list). That event is the only word a plot
//      says about what follows. The world state's handler runs first (it is
//      the one registration at high priority) and notes the place:
//      GameData.curPlotInfo = {story battle, NN}.
//   2. The game's wiring (src/game/GameFlow.cpp) listens to NEXT_PLOT too
//      and calls handOverOnNextFrame: on the next frame, once the command
//      that announced the plot has returned, handOverPlot runs in the main
//      scene.
//   3. handOverPlot keeps the chapter title of the plot being left, then
//      either shows the ending (after the last scene), or, where the next
//      script is not written, ends the plot, writes the hand-over's autosave
//      and goes back to the title; else it asks the main scene to switch
//      (MainScene::nextPlot).
//   4. The main scene covers the screen, takes the old runner away (its exit
//      raises PLOT_OVER, which clears the plot's passing state in the world),
//      calls plotHandOver (below: the sortie, the world at the battle's entry,
//      the chapter title and the battle's name are kept, the autosave is
//      written), adds the battle-script runner made with the sortie, uncovers
//      and runs it.
//   5. The battle stands: battleStarted puts the battle bar over it. When it
//      ends, battleEnded runs: a win plays the battle's end list, whose end
//      raises NEXT_PLOT(story scene, NN + 1) (SPlotRunner::runEndPlot), and the road
//      from step 1 leads to the next scene; a loss shows the loss panel.
//   6. The loss panel's retry puts the world back as the battle was entered
//      and raises NEXT_PLOT(story battle, NN, the same sortie): the retry takes the
//      road of step 1 like every other hand-over. Its load opens the story
//      load screen, whose slot enters a new main scene; enterStory resumes
//      there without a hand-over (MainScene::startPlot).

#include "storyscene/StoryChain.h"

#include <algorithm>
#include <vector>

#include "battlemap/MapView.h"
#include "campaign/GameStartUI.h"
#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/Config.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/GameStartScene.h"
#include "core/MainScene.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Text.h"
#include "storybattle/BattleScript.h"
#include "storybattle/SPlotRunner.h"
#include "storyscene/LoadUI.h"
#include "storyscene/RPlotScript.h"
#include "storyscene/SPlotUI.h"
#include "ui/SceneDialog.h"
#include "ui/TipUtils.h"
#include "ui/TouchLayer.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"

namespace storyscene {

namespace {

namespace EC = core::EventConst;

constexpr const char* kBattleBar = "SPlotUI";
constexpr const char* kClick = "Se9.wav";

// The lost battle's panel, centred on an 800 x 533 screen over a dimmed field.
constexpr const char* kLossLayout = R"({
 "version": 1,
 "root": {"type": "Node", "name": "StoryLossLayout", "children": [
  {"type": "Panel", "name": "Shade", "size": [800, 533], "backgroundColor": [0, 0, 0], "backgroundOpacity": 160},
  {"type": "Panel", "name": "Panel", "size": [360, 220], "position": [220, 156],
   "backgroundImage": "quelt/dialog/tipbox2.png", "scale9": true, "children": [
    {"type": "Text", "name": "LossLabel", "position": [180, 178], "anchor": [0.5, 0.5],
     "text": "", "fontName": "隶书", "fontSize": 30, "textColor": [250, 226, 160]},
    {"type": "Button", "name": "RetryButton", "position": [180, 110], "anchor": [0.5, 0.5], "size": [200, 44],
     "normal": "quelt/ui/title_button.png", "scale9": true, "capInsets": [12, 12, 24, 24],
     "text": "", "fontName": "隶书", "fontSize": 20, "textColor": [60, 30, 10]},
    {"type": "Button", "name": "LoadButton", "position": [180, 52], "anchor": [0.5, 0.5], "size": [200, 44],
     "normal": "quelt/ui/title_button.png", "scale9": true, "capInsets": [12, 12, 24, 24],
     "text": "", "fontName": "隶书", "fontSize": 20, "textColor": [60, 30, 10]}
  ]}
 ]}
})";

core::MainScene* mainScene() {
  return dynamic_cast<core::MainScene*>(engine::Director::instance().getRunningScene());
}

// Fights the battle of `index` again from its start: the world goes back to
// the battle's entry, then the battle is announced with the same sortie as a
// scene's end announces it, so the retry takes the hand-over every battle
// takes (the chapter, the sortie and the entry kept again, the autosave).
void retryBattle(const std::string& index) {
  world::GameData& gd = world::gameData();
  if (gd.storyBattleEntry.isTable()) {
    const core::Value entry = gd.storyBattleEntry.deepCopy();
    if (!gd.initSaveData(entry)) engine::logError("the battle's start could not be restored; it starts from here");
  }
  if (gd.storySortie.isTable())
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, core::PlotKind::Battle, index, gd.storySortie.deepCopy());
  else
    core::EventMgr::triggerEvent(EC::NEXT_PLOT, core::PlotKind::Battle, index);
}

class LossPanel : public ui::TouchLayer {
 public:
  explicit LossPanel(std::string index) : index_(std::move(index)) {}

  bool init() override {
    if (!TouchLayer::init()) return false;
    setName(LOSS_PANEL);
    setContentSize(engine::Director::instance().getWinSize());
    ui_ = engine::widgets::loadLayoutFromString(kLossLayout, LOSS_PANEL);
    addChild(ui_);
    if (auto t = engine::widgets::seekWidgetByName<engine::widgets::Text>(ui_, "LossLabel")) t->setString(LOSS_TEXT);
    for (auto [name, text] : {std::pair{"RetryButton", RETRY_TEXT}, std::pair{"LoadButton", LOAD_TEXT}}) {
      if (auto b = engine::widgets::seekWidgetByName<engine::widgets::Button>(ui_, name)) b->setTitleText(text);
    }
    std::weak_ptr<engine::Node> weak = weak_from_this();
    ui::UIHelper::buttonRegisterByName(ui_, "RetryButton", [weak] {
      auto self = std::static_pointer_cast<LossPanel>(weak.lock());
      if (!self || self->busy_) return;
      self->busy_ = true;
      core::AudioMgr::playSound(kClick);
      const std::string index = self->index_;
      self->removeFromParent();
      retryBattle(index);
    });
    ui::UIHelper::buttonRegisterByName(ui_, "LoadButton", [weak] {
      auto self = std::static_pointer_cast<LossPanel>(weak.lock());
      if (!self || self->busy_) return;
      core::AudioMgr::playSound(kClick);
      self->busy_ = true;
      self->ui_->setVisible(false);
      std::weak_ptr<engine::Node> again = self;
      openStoryLoad(*self, [again] {
        // Closed without loading: the panel asks again.
        if (auto panel = std::static_pointer_cast<LossPanel>(again.lock())) {
          panel->busy_ = false;
          panel->ui_->setVisible(true);
        }
      });
    });
    return true;
  }

 private:
  std::string index_;
  engine::NodePtr ui_;
  bool busy_ = false;
};

// The chapter title of the scene that handed over last.
std::string& chapterTitle() {
  static std::string title;
  return title;
}

bool scriptWritten(core::PlotKind kind, const std::string& index) {
  const std::vector<std::string> present =
      kind == core::PlotKind::Scene ? presentRPlotIndexes() : storybattle::presentScriptIndexes();
  return std::find(present.begin(), present.end(), index) != present.end();
}

void showEnding() {
  world::GameData& gd = world::gameData();
  gd.storyMode = false;
  ui::SceneDialogUtils::ShowDialog(ENDING_TEXT,
                                   [] { engine::Director::instance().replaceScene(core::GameStartScene::create()); });
}

}  // namespace

// ---- the story battles --------------------------------------------------------------

void battleStarted(storybattle::SPlotRunner& runner) {
  if (runner.getChildByName(kBattleBar)) return;
  auto bar = engine::make<SPlotUI>();
  runner.addChild(bar);
  bar->show();
  // The field scrolls clear of the bar, and the battle starts with the
  // player's units above it.
  if (auto view = battlemap::MapView::current()) view->setBottomInset(bar->barHeight());
}

void battleEnded(storybattle::SPlotRunner& runner, bool won) {
  if (auto bar = runner.getChildByName(kBattleBar)) bar->removeFromParent();
  if (!won) {
    showLossPanel(runner.getSplotIndex());
    return;
  }
  runner.runEndPlot();
}

// ---- the main scene ---------------------------------------------------------------------

bool enterStory(core::MainScene& main) {
  world::GameData& gd = world::gameData();
  if (!gd.storyMode) return false;
  // The story reads at its own pace, however it was entered (a new story, a
  // story save loaded from the title or from any load screen).
  core::useStoryDialogPace();
  // A load armed the keep flag for the scene it left; here the story goes
  // on, and the next plot end clears as usual.
  gd.setNoClearBattleInfo(false);
  if (gd.curMusic)
    core::AudioMgr::playMusic(gd.curMusic->filename, gd.curMusic->isLoop);
  else
    core::AudioMgr::stopMusic();
  const world::PlotInfo plot = gd.getPlotInfo();
  if (plot.kind == core::PlotKind::Battle) {
    std::any args;
    if (gd.storySortie.isTable()) args = gd.storySortie;
    main.startPlot(core::PlotKind::Battle, plot.index, args);
  } else {
    main.startPlot(core::PlotKind::Scene, plot.index.empty() ? FIRST_STORY_SCENE : plot.index);
  }
  return true;
}

void plotHandOver(core::PlotKind kind, const std::string& index, const std::any& args) {
  world::GameData& gd = world::gameData();
  if (!gd.storyMode) return;
  // The world noted the place when NEXT_PLOT announced it.
  gd.storySortie = core::Value();
  gd.storyBattleEntry = core::Value();
  if (kind == core::PlotKind::Battle) {
    // The battle belongs to the chapter of the scene before it.
    if (!chapterTitle().empty()) gd.setPlotTitle(chapterTitle());
    if (const auto* list = std::any_cast<core::Value>(&args); list && list->isTable())
      gd.storySortie = list->deepCopy();
    // The save of a hand-over into a battle is named for the battle.
    try {
      gd.setSceneName(storybattle::battleScript(index).battlePrepare.battleName);
    } catch (const std::exception&) {
    }
    gd.storyBattleEntry = gd.buildSaveRecord(world::SLOT_STORY_AUTO).deepCopy();
  }
  if (!gd.save(true, world::SLOT_STORY_AUTO)) engine::logError("the story's autosave could not be written");
}

void startNewStory() {
  world::GameData& gd = world::gameData();
  gd.newStory();
  gd.setNoClearBattleInfo(false);
  engine::Director::instance().replaceScene(core::MainScene::create());
}

void openStoryLoad(engine::Node& parent, std::function<void()> closed) {
  parent.addChild(engine::make<LoadUI>(std::move(closed)), 1000);
}

void handOverPlot(core::MainScene& main, core::PlotKind kind, const std::string& index, const std::any& args) {
  chapterTitle() = world::gameData().getPlotTitle();
  if (world::gameData().storyMode && kind == core::PlotKind::Battle && index == LAST_STORY_SCENE) {
    showEnding();
    return;
  }
  if (world::gameData().storyMode && !scriptWritten(kind, index)) {
    main.endPlot();
    plotHandOver(kind, index, args);
    ui::SceneDialogUtils::ShowDialog(UNWRITTEN_TEXT, [] {
      engine::Director::instance().replaceScene(core::GameStartScene::create());
    });
    return;
  }
  main.nextPlot(kind, index, args);
}

engine::NodePtr showLossPanel(const std::string& index) {
  auto panel = engine::make<LossPanel>(index);
  if (engine::Scene* scene = engine::Director::instance().getRunningScene()) scene->addChild(panel, 1000);
  return panel;
}

void handOverOnNextFrame(core::PlotKind kind, const std::string& index, const std::any& args) {
  core::MainScene* main = mainScene();
  if (!main) return;
  main->scheduleOnce(
      [kind, index, args] {
        if (auto* now = mainScene()) handOverPlot(*now, kind, index, args);
      },
      0, "plot_hand_over");
}

void openStoryLoadOverTitle(campaign::GameStartUI& title) {
  std::weak_ptr<engine::Node> weak = title.weak_from_this();
  openStoryLoad(title, [weak] {
    if (auto t = std::static_pointer_cast<campaign::GameStartUI>(weak.lock())) t->showTitle();
  });
}

}  // namespace storyscene
