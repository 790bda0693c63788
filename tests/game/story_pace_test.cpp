// The story at the player's pace: entering the story mode sets the reading
// pace to the story's own (off until the player ticks 快速对话), the title
// brings back the campaign's, and a new player who only taps plays the
// shipped scenes 01 to 04 and the battles between them, every line waiting
// for his tap, the lead with one face throughout.
#include <map>
#include <sstream>

#include "battlemap/PkView.h"
#include "core/Config.h"
#include "engine/Texture2D.h"
#include "engine/widgets/CheckBox.h"
#include "engine/widgets/LayoutLoader.h"
#include "story_chain_support.h"

namespace chain_test {
namespace {

class StoryPaceTest : public StoryChainTest {
 protected:
  void SetUp() override {
    StoryChainTest::SetUp();
    // A player who has never ticked 快速对话.
    engine::UserDefault::instance().setBoolForKey(core::kStoryQuickDialogKey, false);
  }

  bool quick() { return engine::UserDefault::instance().getBoolForKey(core::kQuickDialogKey, true); }

  // 剧情模式, then 新的剧情, both by taps on the title.
  void tapNewStory() {
    ASSERT_TRUE(title());
    ASSERT_TRUE(tapNamed(title()->uiNode, "StoryButton"));
    advanceFrames(2);
    ASSERT_TRUE(tapNamed(title()->uiNode, "NewStoryButton"));
    advanceFrames(3);
  }
};

TEST_F(StoryPaceTest, TheStoryReadsAtItsOwnPaceAndTheTitleBringsBackTheCampaigns) {
  EXPECT_TRUE(quick()) << "the title reads at the campaign's pace";
  tapNewStory();
  ASSERT_TRUE(storyScene());
  EXPECT_FALSE(quick()) << "a new story reads at the player's pace";
  advance(1);
  auto box = engine::widgets::seekWidgetByName<engine::widgets::CheckBox>(storyScene()->getUI()->topBar(),
                                                                          "QuickDialogCheckBox");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isSelected());
  tapNamed(storyScene()->getUI()->topBar(), "QuickDialogCheckBox");
  EXPECT_TRUE(quick());
  EXPECT_TRUE(box->isSelected());

  // Back on the title the campaign reads quickly again; the story keeps the tick.
  ASSERT_TRUE(gd().save(true, world::SLOT_STORY_AUTO));
  toTitle();
  EXPECT_TRUE(quick());
  loadStory(1);
  ASSERT_TRUE(storyScene());
  EXPECT_TRUE(quick()) << "the story's tick is kept";
  tapNamed(storyScene()->getUI()->topBar(), "QuickDialogCheckBox");
  EXPECT_FALSE(quick());
  toTitle();
  EXPECT_TRUE(quick());
  EXPECT_FALSE(engine::UserDefault::instance().getBoolForKey(core::kStoryQuickDialogKey, true));
}

// What waits for the player's tap now: a chat dialog (not a choice), a
// narration, a tip, a duellist's words; the node and its text.
struct Waiting {
  engine::NodePtr node;
  std::string text;
  bool ready = false;  // wholly shown
};

template <typename T>
bool waiting(const std::shared_ptr<T>& d) {
  return d && d->isRunning() && d->isVisibleInTree() && !d->isCompleted();
}

Waiting lineOnScreen() {
  if (auto d = ui::ChatDialogUtils::lastDialog(); waiting(d) && !d->hasChoices()) {
    std::string text;
    if (d->getContentLabel())
      for (const auto& r : d->getContentLabel()->getRecords()) text += r.text;
    return {d, d->getNameLabel()->getString() + ": " + text, true};
  }
  if (auto d = ui::SceneDialogUtils::lastDialog(); waiting(d))
    return {d, d->getContent(), !d->getLabel()->isRunningAmim()};
  if (auto t = ui::TipUtils::lastTipBox(); waiting(t) && t->waitsForTap()) return {t, t->getLabel()->getString(), true};
  if (auto* scene = engine::Director::instance().getRunningScene())
    for (const auto& child : scene->getChildren())
      if (auto pk = std::dynamic_pointer_cast<battlemap::PkView>(child); pk && pk->getDialogBox())
        return {pk->getDialogBox(), "(duel)", true};
  return {};
}

bool completed(const engine::NodePtr& n) {
  if (auto d = std::dynamic_pointer_cast<ui::ChatDialog>(n)) return d->isCompleted();
  if (auto d = std::dynamic_pointer_cast<ui::SceneDialog>(n)) return d->isCompleted();
  if (auto t = std::dynamic_pointer_cast<ui::TipUtils::TipBox>(n)) return t->isCompleted();
  return !n->getParent();
}

TEST_F(StoryPaceTest, ANewPlayerTapsThroughScenes01To04AndEveryLineWaitsForHisTap) {
  // How long the player reads a line once it is wholly shown: longer than
  // any line would stay with quick dialogs on.
  constexpr double kRead = 1.2;
  tapNewStory();
  ASSERT_TRUE(storyScene());

  std::vector<std::string> faults;
  std::vector<std::string> played;
  std::map<std::string, int> linesIn;  // plot -> lines tapped through
  std::string plot;
  std::weak_ptr<engine::Node> reading;  // the line being read
  std::string readingText;
  bool tappedIt = false;
  double readyFor = 0;
  int leadLines = 0;
  int roundsEnded = 0, fieldsBeaten = 0;
  std::weak_ptr<engine::Node> chosenBox;
  int choiceSteps = 0;
  int lastEndedRound = -1;  // in the battle of endedIn
  std::weak_ptr<battlemap::MapView> endedIn;
  bool checking = false;  // the check after beating the field has not called back
  std::weak_ptr<battlemap::MapView> checkedView;
  auto now = [] { return engine::Director::instance().getTotalTime(); };
  const double start = now();

  auto done = [&] { return storyBattle() && storyBattle()->getSplotIndex() == "04"; };
  while (!done() && now() - start < 3000) {
    // The plot being played, named as the save names it: "r01", "s00".
    std::string here;
    if (storyScene())
      here = std::string(core::plotKindName(core::PlotKind::Scene)) + storyScene()->getPlotIndex();
    else if (storyBattle())
      here = std::string(core::plotKindName(core::PlotKind::Battle)) + storyBattle()->getSplotIndex();
    if (!here.empty() && here != plot) {
      plot = here;
      played.push_back(plot);
    }
    // A battle won by the check never calls it back.
    if (checking && checkedView.lock() != battlemap::MapView::current()) checking = false;
    if (onScene(storyscene::LOSS_PANEL)) {
      faults.push_back(plot + " was lost");
      break;
    }

    // A line that went away: only the player's tap may have closed it.
    if (auto r = reading.lock(); r && completed(r)) {
      if (!tappedIt) faults.push_back(plot + ": \"" + readingText + "\" went by itself");
      reading.reset();
    } else if (!r && !reading.expired()) {
      reading.reset();
    }

    const Waiting line = lineOnScreen();
    if (line.node) {
      if (line.node != reading.lock()) {
        reading = line.node;
        readingText = line.text;
        tappedIt = false;
        readyFor = 0;
        // The lead speaks in a battle with the face he has in the scenes.
        auto chat = std::dynamic_pointer_cast<ui::ChatDialog>(line.node);
        if (chat && storyBattle() && chat->getNameLabel()->getString() == "Kestrin") {
          ++leadLines;
          const auto& tex = chat->getPortrait()->getTexture();
          const std::string path = tex ? tex->getPath() : "";
          if (path.find("quelt/head/7.") == std::string::npos)
            faults.push_back(plot + ": the lead speaks with " + path);
        }
      }
      if (line.ready) readyFor += 0.1;
      if (readyFor >= kRead && !tappedIt) {
        tappedIt = true;
        ++linesIn[plot];
        tap(400, 300);
      }
    } else if (auto d = ui::ChatDialogUtils::lastDialog(); d && d->hasChoices() && waiting(d)) {
      // A choice: the first entry, tapped once the box has opened.
      if (d != chosenBox.lock()) {
        chosenBox = d;
        choiceSteps = 0;
      }
      if (++choiceSteps == 10 && !d->getChoiceLabels().empty() && !d->getChoiceLabels()[0]->getButtons().empty()) {
        const engine::Vec2 at = d->getChoiceLabels()[0]->getButtons()[0]->convertToWorldSpace(engine::Vec2(3, 6));
        tap(at.x, at.y);
      }
    } else if (auto screen = sortie_drive::openScreen()) {
      if (!sortie_drive::sortie(*screen, [this](float x, float y) { tap(x, y); }))
        faults.push_back(plot + ": the sortie's Fight never became usable");
    } else if (auto* r = storyScene();
               r && r->getIsHookPlot() && r->getUI()->getFightButtonPlot() && r->getUI()->buttonsEnabled()) {
      // The camp: every actor with words touched once, then Fight.
      if (!r->isTouchBlockRunning() && !touchNextActor(*r)) tapNamed(r->getUI()->campBar(), "FightButton");
    } else if (auto view = battlemap::MapView::current(); view && storyBattle() && !checking && playerWaits(view)) {
      // The first round's turn is ended with the button; after it the field
      // is beaten, and the battle's own victory plays.
      const int round = gd().getCurRound();
      if (round <= 1 && (lastEndedRound != round || endedIn.lock() != view)) {
        lastEndedRound = round;
        endedIn = view;
        ++roundsEnded;
        const auto& button = view->turnView->getEndTurnButton();
        const engine::Size size = button->getContentSize();
        const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        tap(at.x, at.y);
      } else if (round > 1) {
        ++fieldsBeaten;
        checking = true;
        checkedView = view;
        beatTheField([&checking] { checking = false; });
      }
    }
    advance(0.1);
  }

  std::ostringstream log;
  for (const auto& p : played) log << " " << p << "(" << linesIn[p] << ")";
  std::cout << "played:" << log.str() << "\n";
  for (const auto& e : reportedErrors()) ADD_FAILURE() << "reported: " << e;
  EXPECT_TRUE(done()) << "did not reach battle 04; stopped in " << plot << ":" << log.str();
  std::ostringstream all;
  for (std::size_t i = 0; i < faults.size() && i < 20; ++i) all << "\n  " << faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
  EXPECT_EQ(played, (std::vector<std::string>{"r01", "s00", "r01", "s01", "r02", "s02", "r03", "s03", "r04"}));
  EXPECT_GT(linesIn["r01"], 50);
  EXPECT_GT(linesIn["s00"], 3);
  EXPECT_GT(linesIn["r04"], 100);
  EXPECT_GT(leadLines, 0) << "the lead never spoke in a battle";
}

}  // namespace
}  // namespace chain_test
