// The story mode played headless from the title: the whole shipped story on
// both its roads, a lost battle fought again, and the story's saves loaded in
// a fresh world.
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "story_chain_support.h"

namespace chain_test {
namespace {

using core::PlotKind;

// The plot a runner stands for, as the test prints it: "r01", "s01".
std::string plotName(PlotKind kind, const std::string& index) { return std::string(core::plotKindName(kind)) + index; }

// The script indexes a story script jumps to (PlotJump "r_plotNN").
void jumpTargets(const core::Value& v, std::set<std::string>& out) {
  if (!v.isTable()) return;
  if (v.stringOr("cmd", "") == "PlotJump") {
    const std::string name = v.get("args").stringOr(1, "");
    if (name.size() > 6) out.insert(name.substr(0, 1) + name.substr(6));
  }
  for (std::size_t i = 1; i <= v.length(); ++i) jumpTargets(v.get(static_cast<std::int64_t>(i)), out);
}

std::string twoDigits(int n);

// The scenes a battle script jumps to (PlotJump with the next scene's number).
void battleJumps(const core::Value& v, std::set<std::string>& out) {
  if (!v.isTable()) return;
  if (v.stringOr("cmd", "") == "PlotJump") {
    if (auto n = v.get("args").get(1).integer()) out.insert(plotName(PlotKind::Scene, twoDigits(static_cast<int>(*n))));
  }
  for (std::size_t i = 1; i <= v.length(); ++i) battleJumps(v.get(static_cast<std::int64_t>(i)), out);
}

std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::vector<std::string> uidsOf(const core::Value& entries) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= entries.length(); ++i)
    out.push_back(world::canonicalUid(entries.get(static_cast<std::int64_t>(i)).stringOr("uid", "")));
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ",") + x;
  return s;
}

// Rounds the computer plays for the player before the test beats the field.
constexpr int kAiRounds = 4;
// Pilot steps (a tenth of a second each) a computer turn may take.
constexpr int kStalledSteps = 600;
// Rounds in which the test beats the field before it calls a battle that
// goes on unwinnable.
constexpr int kMaxBeats = 4;
// Pilot steps the whole story may take.
constexpr int kMaxSteps = 400000;

// One road through the story: the choices the pilot makes and what follows
// from them by the outline.
struct Road {
  const char* name;
  // The entry every choice takes: the first (the bold answer, raising the
  // ambition) or the second (the modest one).
  int choice;
  // Battles whose round counter the test moves on to this round, as if the
  // computer had fought that long, and checks the battle's conditions there
  // before it beats the field in the round after: what the script keeps for
  // a late round happens (a duel), and its "won before round N" stays unset.
  std::map<std::string, int> clock;
  // The scenes that jump on this road, and where to.
  std::map<std::string, std::string> jumps;
  // Whether the road ends as the high road (Var645 set at the last scene).
  bool highRoad;
};

// The road by its name in the test's output.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

// The order of plots the outline gives for the road: the prologue (scene 01,
// battle 00, scene 01 again), then each scene NN followed by battle NN and
// scene NN + 1, unless the scene jumps, to the last scene.
std::vector<std::string> expectedPath(const Road& road) {
  std::vector<std::string> path = {plotName(PlotKind::Scene, "01"), plotName(PlotKind::Battle, "00")};
  std::string at = plotName(PlotKind::Scene, "01");
  const std::string last = plotName(PlotKind::Scene, storyscene::LAST_STORY_SCENE);
  for (;;) {
    path.push_back(at);
    if (at == last) return path;
    if (auto j = road.jumps.find(at); j != road.jumps.end()) {
      at = j->second;
      continue;
    }
    path.push_back(plotName(PlotKind::Battle, at.substr(1)));
    at = plotName(PlotKind::Scene, twoDigits(std::stoi(at.substr(1)) + 1));
  }
}

// The engine's error lines while it lives, each handed to `onError`; the
// info lines are dropped.
class ErrorLines {
 public:
  explicit ErrorLines(std::function<void(std::string_view)> onError)
      : previous_(engine::setLogSink([onError = std::move(onError)](engine::LogLevel level, std::string_view line) {
          if (level == engine::LogLevel::Error) onError(line);
        })) {}
  ~ErrorLines() { engine::setLogSink(std::move(previous_)); }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

 private:
  engine::LogSink previous_;
};

class ShippedStoryTest : public StoryChainTest, public ::testing::WithParamInterface<Road> {};

TEST_P(ShippedStoryTest, PlaysFromANewStoryThroughEveryScriptToItsEnding) {
  const Road& road = GetParam();
  choice_ = road.choice;

  std::vector<std::string> path;        // every plot played, in order
  std::vector<std::string> notes;       // what happened in it: the play log
  std::vector<std::string> faults;      // what went wrong on the way
  std::vector<std::string> errorLines;  // the engine's error lines, by plot
  std::string playing = "the title";
  std::map<std::string, std::string> battleUnits;  // battle index -> the units it started with
  std::optional<bool> highAtLastScene;
  std::string lastNarration;
  ErrorLines capture([&](std::string_view line) { errorLines.push_back(playing + ": " + std::string(line)); });

  core::EventTable watch;
  watch.add(
      EC::NEXT_PLOT,
      [&](const core::EventArgs& a) {
        const PlotKind* kind = core::eventArg<PlotKind>(a, 0);
        const std::string index = core::eventArgOr<std::string>(a, 1, "");
        if (!kind) {
          faults.push_back(playing + " hands over without a plot kind");
          return;
        }
        const PlotKind type = *kind;
        if (type == PlotKind::Battle && index == storyscene::LAST_STORY_SCENE) return;  // the ending
        const std::vector<std::string> present =
            type == PlotKind::Scene ? storyscene::presentRPlotIndexes() : storybattle::presentScriptIndexes();
        if (std::find(present.begin(), present.end(), index) == present.end())
          faults.push_back(playing + " hands over to " + plotName(type, index) + ", which has no script");
        if (const core::Value* list = core::eventArg<core::Value>(a, 2)) {
          for (const auto& uid : uidsOf(storybattle::sortieToEntries(*list)))
            if (!rules::InfoUtil::getGeneralConfigForUid(uid))
              faults.push_back("the sortie of " + plotName(type, index) + " names " + uid + ", who has no general row");
        }
      },
      EC::PRIO_LOW);
  watch.add(EC::BATTLE_START, [&](const core::EventArgs&) {
    // Every battle starts with the sortie that was chosen, or with its
    // script's own list when no camp chose one.
    const std::string index = gd().getPlotInfo().index;
    core::Value expected = storybattle::sortieToEntries(gd().storySortie);
    if (expected.length() == 0) expected = storybattle::loadBattleScript(index).battlePrepare.playerGeneralList;
    std::vector<std::string> actual;
    for (const auto& e : world::GeneralDataMgr::getGeneralBattleDatas("player")) actual.push_back(e.uid);
    if (actual != uidsOf(expected))
      faults.push_back("battle " + index + " started with " + joined(actual) + " instead of " +
                       joined(uidsOf(expected)));
    battleUnits[index] = joined(actual);
    // A general the battle also lists on another side is one unit, the
    // player's; that is meant only where the script's own player list names
    // him (a hidden stand-in), never for a general a sortie brought along.
    const storybattle::BattleScript script = storybattle::loadBattleScript(index);
    const world::BattleDefinition& prepare = script.battlePrepare;
    const std::vector<std::string> own = uidsOf(prepare.playerGeneralList);
    for (const core::Value* list : {&prepare.enemyGeneralList, &prepare.friendGeneralList})
      for (const auto& uid : uidsOf(*list))
        if (std::find(actual.begin(), actual.end(), uid) != actual.end() &&
            std::find(own.begin(), own.end(), uid) == own.end())
          faults.push_back("battle " + index + ": the sortie took " + uid + ", whom the battle fields on another side");
  });
  watch.add(EC::PK_OVER, [&](const core::EventArgs&) {
    if (!notes.empty()) notes.back() += " a duel;";
  });
  watch.registerAll();

  startNewStory();
  // Held weakly: a later runner may be built where a freed one stood.
  std::weak_ptr<engine::Node> lastRunner;
  bool ended = false;
  bool retried = false;
  // How the test helps the battle in play.
  struct Help {
    bool beatAtOnce = false;  // fought again after a loss: the field is beaten in its first round
    int beats = 0;            // rounds in which the field was beaten
    int beatRound = 0;        // the last of them
    bool clockMoved = false;  // the round counter was moved on
    // The check after a beating still runs (shared with its callback).
    std::shared_ptr<bool> checking = std::make_shared<bool>(false);
    bool forcedOver = false;  // ended by the test's BattleOver
  } help;
  std::weak_ptr<engine::Node> wonNoted;
  int blockedSteps = 0;  // pilot steps the player's phase has waited under a blocked input
  for (int step = 0; step < kMaxSteps; ++step) {
    if (dynamic_cast<core::GameStartScene*>(engine::Director::instance().getRunningScene())) {
      ended = true;
      break;
    }
    if (auto d = ui::SceneDialogUtils::lastDialog(); d && d->getParent()) lastNarration = d->getContent();
    if (auto* main = mainScene(); main && main->plotRunner() && main->plotRunner() != lastRunner.lock()) {
      lastRunner = main->plotRunner();
      std::string name, note;
      if (auto* r = storyScene()) {
        name = plotName(PlotKind::Scene, r->getPlotIndex());
        if (r->getPlotIndex() == storyscene::LAST_STORY_SCENE) highAtLastScene = gd().checkVars({"Var645"});
      } else if (auto* b = storyBattle()) {
        name = plotName(PlotKind::Battle, b->getSplotIndex());
        note = " units " + battleUnits[b->getSplotIndex()] + ";";
      }
      playing = name;
      if (!retried || path.empty() || path.back() != name) {
        path.push_back(name);
        notes.push_back(name + ":" + note);
        help = Help{};
      } else {
        help = Help{};
        help.beatAtOnce = true;
      }
      retried = false;
    }
    for (const auto& done : pilotLog_)
      if (!notes.empty()) notes.back() += " " + done + ";";
    pilotLog_.clear();
    auto* b = storyBattle();
    if (b && b->hasEnded() && b->isWon() && b != wonNoted.lock().get()) {
      wonNoted = b->weak_from_this();
      const std::string round = std::to_string(gd().getCurRound());
      if (help.forcedOver)
        notes.back() += " won by the test's BattleOver in round " + round;
      else if (help.beats > 0)
        notes.back() += " won in round " + round + ", the test beat the field in " + std::to_string(help.beats) +
                        (help.beats == 1 ? " round" : " rounds");
      else
        notes.back() += " won by the computer in round " + round;
    }
    auto view = battlemap::MapView::current();
    const bool playerPhase = b && !b->hasEnded() && view && view->turnView &&
                             world::gameData().getCurSide() == world::PHASE_PLAYER && !aiActing_;
    const bool waits = playerPhase && StoryChainTest::playerWaits(view) && !*help.checking;
    // The player's phase stands, yet the field never becomes his.
    blockedSteps = playerPhase && !waits && !*help.checking ? blockedSteps + 1 : 0;
    if (auto panel = onScene(storyscene::LOSS_PANEL)) {
      notes.back() += " lost in round " + std::to_string(gd().getCurRound()) + " (" + tip() + "), fought again;";
      retried = true;
      tapNamed(panel, "RetryButton");
    } else if (blockedSteps > kStalledSteps) {
      faults.push_back(playing + ": the player's phase of round " +
                       std::to_string(gd().getCurRound()) + " never let the player act");
      notes.back() += " the player's phase never let him act;";
      blockedSteps = 0;
      help.forcedOver = true;
      winBattleNow();
    } else if (b && !b->hasEnded() && aiActing_ && aiSteps_ > kStalledSteps) {
      faults.push_back(playing + ": the computer's turn for the player stalled in round " +
                       std::to_string(gd().getCurRound()));
      notes.back() += " the computer's turn for the player stalled;";
      aiActing_ = false;
      help.forcedOver = true;
      winBattleNow();
    } else if (waits && help.beatRound != gd().getCurRound() && (help.beatAtOnce || gd().getCurRound() > kAiRounds)) {
      if (help.beats >= kMaxBeats) {
        faults.push_back(playing + ": the field was beaten in " + std::to_string(help.beats) +
                         " rounds and the battle went on");
        help.forcedOver = true;
        winBattleNow();
      } else if (auto moved = road.clock.find(b->getSplotIndex());
                 !help.clockMoved && moved != road.clock.end() && gd().getCurRound() < moved->second) {
        gd().battleInfo->curRound = moved->second;
        help.clockMoved = true;
        help.beatRound = moved->second;
        notes.back() += " the clock moved on to round " + std::to_string(moved->second) + ";";
        *help.checking = true;
        core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2,
                                     std::function<void()>([checking = help.checking] { *checking = false; }));
      } else {
        help.beatRound = gd().getCurRound();
        ++help.beats;
        *help.checking = true;
        beatTheField([checking = help.checking] { *checking = false; });
      }
    } else {
      pilotStep();
    }
    advance(0.1);
  }

  std::ostringstream out;
  out << "story chain, the " << road.name << ":";
  for (const auto& n : notes) out << "\n  " << n;
  out << "\n  " << (ended ? "the ending, then the title" : "did not finish, in " + playing) << "\n";
  std::cout << out.str();
  for (const auto& e : errorLines) std::cout << "  error: " << e << "\n";
  for (const auto& e : reportedErrors()) std::cout << "  reported: " << e << "\n";

  EXPECT_TRUE(faults.empty()) << joined(faults);
  EXPECT_TRUE(touchMisses_.empty()) << "touches that started nothing: " << joined(touchMisses_);
  EXPECT_TRUE(errorLines.empty()) << errorLines.size() << " error lines";
  EXPECT_TRUE(reportedErrors().empty());
  ASSERT_TRUE(ended) << "the story did not reach its ending";
  EXPECT_EQ(lastNarration, storyscene::ENDING_TEXT);
  EXPECT_EQ(joined(path), joined(expectedPath(road)));
  ASSERT_TRUE(highAtLastScene.has_value());
  EXPECT_EQ(*highAtLastScene, road.highRoad) << "Var645 at the last scene";
  // Each plot follows the one before as its script allows: scene NN hands
  // over to battle NN or jumps, battle NN leads to scene NN + 1 or jumps.
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::string& from = path[i - 1];
    const std::string& to = path[i];
    std::set<std::string> allowed;
    const int n = std::stoi(from.substr(1));
    if (from == plotName(PlotKind::Scene, from.substr(1))) {
      allowed.insert(plotName(PlotKind::Battle, from.substr(1)));
      jumpTargets(storyscene::loadRPlotScript(from.substr(1)), allowed);
    } else {
      allowed.insert(plotName(PlotKind::Scene, twoDigits(n + 1)));
      const storybattle::BattleScript battle = storybattle::loadBattleScript(from.substr(1));
      for (const core::Value* list : {&battle.battleStartPlot, &battle.battleMiddlePlot, &battle.battleEndPlot})
        battleJumps(*list, allowed);
    }
    EXPECT_TRUE(allowed.count(to)) << from << " was followed by " << to;
  }
}

// The high road: every bold answer, so the ambition passes 16 by scene 32;
// battle 06 is won early, so scene 07 jumps to 09; battle 39 reaches round
// 6, where Morvane calls Kestrin out. The low road: every modest answer, so
// scene 32 jumps to 46; battles 06, 07 and 18 are won late, so scenes 07 and
// 08 are played with their battles and scene 19 shows the fled Baldrek.
INSTANTIATE_TEST_SUITE_P(
    Roads, ShippedStoryTest,
    ::testing::Values(Road{"high road", 0, {{"39", 6}}, {{"r07", "r09"}}, true},
                      Road{"low road", 1, {{"06", 10}, {"07", 12}, {"18", 15}}, {{"r32", "r46"}}, false}),
    [](const ::testing::TestParamInfo<Road>& info) { return info.param.highRoad ? "HighRoad" : "LowRoad"; });

}  // namespace
}  // namespace chain_test

namespace chain_test {
namespace {

// The story on two fixture scenes (tests/data/chain/rplots): scene 01 adds
// Pastrel, gives an item, sets Var900 and opens a camp whose sortie lists
// Pastrel; scene 02 follows battle 01, the shipped tiger battle.
class FixtureChainTest : public StoryChainTest {
 protected:
  void SetUp() override {
    StoryChainTest::SetUp();
    storyscene::setRPlotScriptDir(std::string(QUELT_TEST_DATA_DIR) + "/chain/rplots");
  }

  bool atCamp() {
    auto* r = storyScene();
    return r && r->getPlotIndex() == "01" && r->getIsHookPlot() && r->getUI()->campPanel()->isVisible();
  }
  bool battleWaits() {
    auto view = battlemap::MapView::current();
    return storyBattle() && view && view->turnView && view->turnView->canAct();
  }
  bool inScene(const std::string& index) {
    auto* r = storyScene();
    return r && r->getPlotIndex() == index;
  }
  void playToCamp() {
    startNewStory();
    ASSERT_TRUE(playUntil([&] { return atCamp(); }, 60)) << "the camp of scene 01 never waited";
  }
  void playToBattle() {
    playToCamp();
    ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 60)) << "battle 01 never stood";
  }
  std::vector<std::string> playerUnits() {
    std::vector<std::string> out;
    for (const auto& e : world::GeneralDataMgr::getGeneralBattleDatas("player")) out.push_back(e.uid);
    return out;
  }
  int rosterCount(const std::string& uid) {
    int n = 0;
    for (const auto& u : gd().getAllPlayerWJ()) n += u == uid;
    return n;
  }
  bool slotHolds(int slot, PlotKind kind, const std::string& index) {
    auto rec = core::readSaveFile(world::GameData::slotPath(slot));
    return rec && rec->get("curPlotInfo").stringOr("type", "") == core::plotKindName(kind) &&
           rec->get("curPlotInfo").stringOr("index", "") == index;
  }
};

const std::vector<std::string> kSortie = {"主角", "Pastrel"};

TEST_F(FixtureChainTest, TheCampsSortieFightsTheBattleAndItsWinLeadsToTheNextScene) {
  playToBattle();
  // The lead is the protagonist record; the camp's list reaches the battle
  // lead first, as unit entries.
  EXPECT_EQ(gd().zhujiao.name, "Kestrin");
  EXPECT_EQ(playerUnits(), kSortie);
  EXPECT_TRUE(battle::MapUtils::getGeneralById("Kestrin")) << "the lead answers to his own name";
  ASSERT_TRUE(storyBattle()->getChildByName("SPlotUI"));
  EXPECT_TRUE(storyBattle()->getChildByName("SPlotUI")->isVisible());
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Battle, "01"));
  // Named on the load screen for the chapter and the battle.
  auto handOver = core::readSaveFile(world::GameData::slotPath(world::SLOT_STORY_AUTO));
  ASSERT_TRUE(handOver);
  EXPECT_EQ(handOver->stringOr("plotTitle", ""), "第一章 试炼");
  EXPECT_EQ(handOver->stringOr("savingName", ""), storybattle::loadBattleScript("01").battlePrepare.battleName);
  // The sortie screen offered the lead once, though his record stands in the roster too.
  EXPECT_EQ(gd().storySortie.length(), 2u);

  int overs = 0;
  core::EventTable count;
  count.add(EC::BATTLE_OVER, [&](const core::EventArgs&) { ++overs; });
  count.registerAll();
  winBattleNow();
  // A second win later in the same battle ends nothing again.
  ASSERT_TRUE(storyBattle());
  winBattleNow();
  ASSERT_TRUE(playUntil([&] { return inScene("02"); }, 30));
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Scene, "02"));
  // The hand-over's save is written before scene 02 names itself; once it
  // has, the save carries its chapter and place like every other slot.
  ASSERT_TRUE(playUntil([&] { return gd().getSceneName() == "北岸"; }, 30));
  auto entered = core::readSaveFile(world::GameData::slotPath(world::SLOT_STORY_AUTO));
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->stringOr("plotTitle", ""), "第二章 渡河");
  EXPECT_EQ(entered->stringOr("savingName", ""), "北岸");
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Scene, "02")) << "naming the save changed where it resumes";
  // Scene 02 has no camp: its battle keeps the script's own player list.
  ASSERT_TRUE(playUntil([&] { return battleWaits() && storyBattle()->getSplotIndex() == "02"; }, 60));
  EXPECT_TRUE(gd().checkVars({"Var901"}));
  EXPECT_EQ(playerUnits(), uidsOf(storybattle::loadBattleScript("02").battlePrepare.playerGeneralList));

  // Scene 03 is not written: the hand-over is saved, a narration says so and
  // the title follows.
  winBattleNow();
  std::string shown;
  ASSERT_TRUE(playUntil(
      [&] {
        if (auto d = ui::SceneDialogUtils::lastDialog(); d && d->getParent()) shown = d->getContent();
        return title() != nullptr;
      },
      60));
  EXPECT_EQ(shown, storyscene::UNWRITTEN_TEXT);
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Scene, "03"));
}

TEST_F(FixtureChainTest, TheLastScenesEndIsTheEndingThenTheTitle) {
  gd().newStory();
  gd().setPlotInfo(PlotKind::Scene, storyscene::LAST_STORY_SCENE);
  engine::Director::instance().replaceScene(core::MainScene::create());
  advanceFrames(2);
  ASSERT_TRUE(inScene(storyscene::LAST_STORY_SCENE));
  std::string shown;
  ASSERT_TRUE(playUntil(
      [&] {
        if (auto d = ui::SceneDialogUtils::lastDialog(); d && d->getParent()) shown = d->getContent();
        return dynamic_cast<core::GameStartScene*>(engine::Director::instance().getRunningScene()) != nullptr;
      },
      60));
  EXPECT_EQ(shown, storyscene::ENDING_TEXT);
  EXPECT_TRUE(title());
}

TEST_F(FixtureChainTest, TheMusicFollowsThePlayMusicOfEachScript) {
  playToCamp();
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track15");
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 60));
  const auto opening = storybattle::loadBattleScript("01").battleStartPlot;
  std::string track;
  for (std::size_t i = 1; i <= opening.length(); ++i)
    if (opening.get(static_cast<std::int64_t>(i)).stringOr("cmd", "") == "PlayMusic")
      track = opening.get(static_cast<std::int64_t>(i)).get("args").stringOr(1, "");
  ASSERT_FALSE(track.empty());
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, track);
}

TEST_F(FixtureChainTest, ALostBattleIsFoughtAgainFromItsStartAsItWasEntered) {
  playToBattle();
  const int beans = gd().getConsumeItemCountById("恢复用豆");
  // The battle uses up what it may, then the lead falls.
  gd().addItem("恢复用豆", 5);
  auto lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
  ASSERT_TRUE(lead);
  lead->battleModel->setHp(0);
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2, std::function<void()>([] {}));
  ASSERT_TRUE(playUntil([&] { return onScene(storyscene::LOSS_PANEL) != nullptr; }, 10));
  EXPECT_FALSE(battlemap::MapView::current());

  ASSERT_TRUE(tapNamed(onScene(storyscene::LOSS_PANEL), "RetryButton"));
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(playerUnits(), kSortie);
  lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
  ASSERT_TRUE(lead);
  EXPECT_GT(lead->battleModel->getCurrentHp(), 0);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), beans);
  EXPECT_TRUE(gd().checkVars({"Var900"}));
  EXPECT_FALSE(onScene(storyscene::LOSS_PANEL));
}

// A retry is a hand-over like the one that entered the battle: announced
// once, it keeps the battle's chapter, sortie and entry and writes the
// autosave, whatever the process played before the battle was loaded.
TEST_F(FixtureChainTest, ARetryTakesTheHandOverTheBattlesEntryTook) {
  // Battle 01 saved from its bar; then the story goes on into chapter two.
  playToBattle();
  ASSERT_TRUE(tapNamed(storyBattle()->getChildByName("SPlotUI"), "SaveButton"));
  winBattleNow();
  ASSERT_TRUE(playUntil([&] { return battleWaits() && storyBattle()->getSplotIndex() == "02"; }, 90));
  ASSERT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Battle, "02"));

  // Battle 01 loaded from the title in a fresh world, then lost.
  freshWorld();
  loadStory(3);
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  ASSERT_EQ(storyBattle()->getSplotIndex(), "01");
  std::vector<std::string> announced;
  core::EventTable watch;
  watch.add(EC::NEXT_PLOT, [&](const core::EventArgs& a) {
    const PlotKind* kind = core::eventArg<PlotKind>(a, 0);
    announced.push_back(kind ? plotName(*kind, core::eventArgOr<std::string>(a, 1, "")) : std::string("?"));
  });
  watch.registerAll();
  for (int loss = 1; loss <= 2; ++loss) {
    SCOPED_TRACE(loss);
    auto lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
    ASSERT_TRUE(lead);
    lead->battleModel->setHp(0);
    core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2, std::function<void()>([] {}));
    ASSERT_TRUE(playUntil([&] { return onScene(storyscene::LOSS_PANEL) != nullptr; }, 10));
    ASSERT_TRUE(tapNamed(onScene(storyscene::LOSS_PANEL), "RetryButton"));
    ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
    EXPECT_EQ(announced.size(), static_cast<std::size_t>(loss));
    EXPECT_EQ(announced.back(), plotName(PlotKind::Battle, "01"));
    EXPECT_EQ(gd().getCurRound(), 1);
    EXPECT_EQ(playerUnits(), kSortie);
    EXPECT_EQ(gd().storySortie.length(), 2u);
    EXPECT_TRUE(gd().storyBattleEntry.isTable());
    EXPECT_EQ(gd().getPlotTitle(), "第一章 试炼");
    EXPECT_EQ(gd().storyBattleEntry.stringOr("plotTitle", ""), "第一章 试炼");
    // The autosave is the battle's start again, named for its chapter and battle.
    EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, PlotKind::Battle, "01"));
    auto saved = core::readSaveFile(world::GameData::slotPath(world::SLOT_STORY_AUTO));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->stringOr("plotTitle", ""), "第一章 试炼");
    EXPECT_EQ(saved->stringOr("savingName", ""), storybattle::loadBattleScript("01").battlePrepare.battleName);
  }
}

TEST_F(FixtureChainTest, EachStorySaveLoadsInAFreshWorldExactlyWhereItWasMade) {
  // At the camp: the camp's Save.
  playToCamp();
  storyScene()->getUI()->onSaveButton();
  EXPECT_EQ(tip(), "保存成功");
  freshWorld();
  loadStory(2);
  ASSERT_TRUE(playUntil([&] { return atCamp(); }, 30));
  EXPECT_TRUE(gd().storyMode);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 1) << "the replayed scene gave its item again";
  EXPECT_EQ(rosterCount("Pastrel"), 1);
  EXPECT_TRUE(gd().checkVars({"Var900"}));
  EXPECT_TRUE(storyScene()->getRoles().count("鹰澜"));

  // At the hand-over into the battle: the autosave.
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 60));
  freshWorld();
  loadStory(1);
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(playerUnits(), kSortie);
  EXPECT_EQ(gd().getCurRound(), 1);

  // In the battle: the battle bar's Save, a round on and a wounded lead.
  core::EventMgr::triggerEvent(EC::PLOT_SKIP_PLAYER_TURN, 1);
  ASSERT_TRUE(playUntil([&] { return battleWaits() && gd().getCurRound() == 2; }, 60));
  auto lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
  ASSERT_TRUE(lead);
  lead->battleModel->setHp(7);
  ASSERT_TRUE(tapNamed(storyBattle()->getChildByName("SPlotUI"), "SaveButton"));
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_BATTLE, PlotKind::Battle, "01"));
  freshWorld();
  int openings = 0;
  core::EventTable watch;
  watch.add(EC::BATTLE_START_PLOT_DONE, [&](const core::EventArgs&) { ++openings; });
  watch.registerAll();
  loadStory(3);
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(gd().getCurRound(), 2);
  lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
  ASSERT_TRUE(lead);
  EXPECT_EQ(lead->battleModel->getCurrentHp(), 7);
  EXPECT_EQ(playerUnits(), kSortie);
  EXPECT_TRUE(storyBattle()->isRestored());
  EXPECT_TRUE(storyBattle()->getChildByName("SPlotUI"));
  // The battle goes on from there: a loss fights it again from its start.
  lead->battleModel->setHp(0);
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION2, std::function<void()>([] {}));
  ASSERT_TRUE(playUntil([&] { return onScene(storyscene::LOSS_PANEL) != nullptr; }, 10));
  ASSERT_TRUE(tapNamed(onScene(storyscene::LOSS_PANEL), "RetryButton"));
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(playerUnits(), kSortie);

  // From the battle bar's Load, the camp's save: back at the camp, the battle gone.
  auto bar = storyBattle()->getChildByName("SPlotUI");
  ASSERT_TRUE(tapNamed(bar, "LoadButton"));
  std::shared_ptr<storyscene::LoadUI> screen;
  for (const auto& child : storyBattle()->getChildren())
    if (auto s = std::dynamic_pointer_cast<storyscene::LoadUI>(child)) screen = s;
  ASSERT_TRUE(screen);
  screen->onSlot(2);
  ASSERT_TRUE(playUntil([&] { return atCamp(); }, 30));
  EXPECT_FALSE(battlemap::MapView::current());
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 1);
  EXPECT_FALSE(gd().battleInfo);
}

}  // namespace
}  // namespace chain_test
