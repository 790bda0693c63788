// The story mode played headless from the title: the whole shipped chain,
// a lost battle fought again, and the story's saves loaded in a fresh world.
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "story_chain_support.h"

namespace chain_test {
namespace {

// The plot a runner stands for: "r01", "s01".
std::string plotName(const std::string& type, const std::string& index) { return type + index; }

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
    if (auto n = v.get("args").get(1).integer()) out.insert("r" + twoDigits(static_cast<int>(*n)));
  }
  for (std::size_t i = 1; i <= v.length(); ++i) battleJumps(v.get(static_cast<std::int64_t>(i)), out);
}

std::string twoDigits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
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

// Rounds the computer plays for the player before a battle it has not won
// is won by the test instead.
constexpr int kAiRounds = 4;
// Pilot steps (a tenth of a second each) a computer turn may take.
constexpr int kStalledSteps = 600;

TEST_F(StoryChainTest, TheShippedChainPlaysFromANewStoryToItsEndOrToItsFirstMissingScript) {
  std::set<std::string> rplots, splots;
  for (const auto& i : scenes::presentRPlotIndexes()) rplots.insert(i);
  for (const auto& i : story::presentScriptIndexes()) splots.insert(i);

  std::vector<std::string> path;    // every plot played, in order
  std::vector<std::string> notes;   // what happened in it
  std::vector<std::string> faults;  // what went wrong on the way
  std::string stopped;              // why the chain ended before its ending
  bool announcedMissing = false;
  std::map<std::string, std::string> battleUnits;  // battle index -> the units it started with

  core::EventTable watch;
  watch.add(
      EC::NEXT_PLOT,
      [&](const core::EventArgs& a) {
        const std::string type = core::eventArgOr<std::string>(a, 0, "");
        const std::string index = core::eventArgOr<std::string>(a, 1, "");
        if (type == "s" && index == scenes::LAST_STORY_SCENE) return;  // the ending
        const bool present = type == "r" ? rplots.count(index) > 0 : splots.count(index) > 0;
        if (!present) {
          stopped = "the chain stops: " + plotName(type, index) + " has no script yet";
          announcedMissing = true;
          return;
        }
        if (const core::Value* list = core::eventArg<core::Value>(a, 2)) {
          for (const auto& uid : uidsOf(story::sortieToEntries(*list))) {
            if (!rules::InfoUtil::getGeneralConfigForUid(uid)) {
              stopped = "the chain stops: the sortie of " + plotName(type, index) + " names " + uid +
                        ", who has no general row yet";
              announcedMissing = true;
            }
          }
        }
      },
      EC::PRIO_LOW);
  watch.add(EC::BATTLE_START, [&](const core::EventArgs&) {
    // Every battle starts with the sortie that was chosen, or with its
    // script's own list when no camp chose one.
    const std::string index = gd().getPlotInfo().index;
    core::Value expected = story::sortieToEntries(gd().storySortie);
    if (expected.length() == 0) expected = story::loadBattleScript(index).battlePrepare.playerGeneralList;
    std::vector<std::string> actual;
    for (const auto& e : world::GeneralDataMgr::getGeneralBattleDatas("player")) actual.push_back(e.uid);
    if (actual != uidsOf(expected))
      faults.push_back("battle " + index + " started with " + joined(actual) + " instead of " +
                       joined(uidsOf(expected)));
    battleUnits[index] = joined(actual);
  });
  watch.registerAll();

  startNewStory();
  engine::Node* lastRunner = nullptr;
  bool ended = false;
  bool forceWin = false;
  bool retried = false;
  bool testWin = false;
  const story::SPlotRunner* wonNoted = nullptr;
  for (int step = 0; step < 200000 && !announcedMissing; ++step) {
    if (dynamic_cast<core::GameStartScene*>(engine::Director::instance().getRunningScene())) {
      ended = true;
      break;
    }
    if (auto* main = mainScene(); main && main->plotRunner().get() != lastRunner && main->plotRunner()) {
      lastRunner = main->plotRunner().get();
      std::string name, note;
      if (auto* r = storyScene()) {
        name = plotName("r", r->getPlotIndex());
      } else if (auto* b = storyBattle()) {
        name = plotName("s", b->getSplotIndex());
        note = " units " + battleUnits[b->getSplotIndex()];
      }
      if (!retried || path.empty() || path.back() != name) {
        path.push_back(name);
        notes.push_back(name + ":" + note);
      }
      retried = false;
    }
    if (auto* b = storyBattle(); b && b->hasEnded() && b->isWon() && b != wonNoted) {
      wonNoted = b;
      if (!testWin) notes.back() += " won in round " + std::to_string(gd().getCurRound());
      testWin = false;
    }
    if (auto panel = onScene(scenes::LOSS_PANEL)) {
      notes.back() += " lost, fought again";
      forceWin = true;
      retried = true;
      tapNamed(panel, "RetryButton");
    } else if (auto* b = storyBattle(); b && !b->hasEnded() && aiActing_ && aiSteps_ > kStalledSteps) {
      // The computer's turn for the player never ended: noted, and won by the test.
      notes.back() += " the computer's turn for the player stalled in round " + std::to_string(gd().getCurRound()) +
                      ", won by the test";
      testWin = true;
      aiActing_ = false;
      winBattleNow();
    } else if (auto* b = storyBattle(); b && !b->hasEnded() && battlemap::MapView::current() &&
                                        (forceWin || gd().getCurRound() > kAiRounds)) {
      auto view = battlemap::MapView::current();
      if (view->turnView && view->turnView->canAct()) {
        notes.back() += " won by the test in round " + std::to_string(gd().getCurRound());
        forceWin = false;
        testWin = true;
        winBattleNow();
      } else {
        pilotStep();
      }
    } else {
      pilotStep();
    }
    advance(0.1);
  }

  std::ostringstream out;
  out << "story chain:";
  for (const auto& n : notes) out << "\n  " << n;
  out << "\n  " << (ended ? "the ending, then the title" : stopped.empty() ? "did not finish" : stopped) << "\n";
  std::cout << out.str();
  for (const auto& e : reportedErrors()) std::cout << "  error: " << e << "\n";

  EXPECT_TRUE(faults.empty()) << joined(faults);
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), "r01");
  // Each plot follows the one before by the story order: scene NN hands over
  // to battle NN, battle NN leads to scene NN + 1, unless a scene jumps.
  for (std::size_t i = 1; i < path.size(); ++i) {
    const std::string& from = path[i - 1];
    const std::string& to = path[i];
    std::set<std::string> allowed;
    const int n = std::stoi(from.substr(1));
    if (from[0] == 'r') {
      allowed.insert("s" + from.substr(1));
      jumpTargets(scenes::loadRPlotScript(from.substr(1)), allowed);
    } else {
      allowed.insert("r" + twoDigits(n + 1));
      // A battle's PlotJump names the scene its end list leads to.
      const story::BattleScript battle = story::loadBattleScript(from.substr(1));
      for (const core::Value* list : {&battle.battleStartPlot, &battle.battleMiddlePlot, &battle.battleEndPlot})
        battleJumps(*list, allowed);
    }
    EXPECT_TRUE(allowed.count(to)) << from << " was followed by " << to;
  }
  if (ended) {
    EXPECT_EQ(path.back(), std::string("r") + scenes::LAST_STORY_SCENE);
  } else {
    EXPECT_TRUE(announcedMissing) << "the chain neither reached its ending nor a missing script";
  }
}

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
    scenes::setRPlotScriptDir(std::string(QUELT_TEST_DATA_DIR) + "/chain/rplots");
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
  bool slotHolds(int slot, const std::string& type, const std::string& index) {
    auto rec = core::readSaveFile(world::GameData::slotPath(slot));
    return rec && rec->get("curPlotInfo").stringOr("type", "") == type &&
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
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, "s", "01"));
  // Named on the load screen for the chapter and the battle.
  auto handOver = core::readSaveFile(world::GameData::slotPath(world::SLOT_STORY_AUTO));
  ASSERT_TRUE(handOver);
  EXPECT_EQ(handOver->stringOr("plotTitle", ""), "第一章 试炼");
  EXPECT_EQ(handOver->stringOr("savingName", ""), story::loadBattleScript("01").battlePrepare.battleName);
  // The picker offered the lead once, though his record stands in the roster too.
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
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, "r", "02"));
  // Scene 02 has no camp: its battle keeps the script's own player list.
  ASSERT_TRUE(playUntil([&] { return battleWaits() && storyBattle()->getSplotIndex() == "02"; }, 60));
  EXPECT_TRUE(gd().checkVars({"Var901"}));
  EXPECT_EQ(playerUnits(), uidsOf(story::loadBattleScript("02").battlePrepare.playerGeneralList));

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
  EXPECT_EQ(shown, scenes::UNWRITTEN_TEXT);
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_AUTO, "r", "03"));
}

TEST_F(FixtureChainTest, TheLastScenesEndIsTheEndingThenTheTitle) {
  gd().newStory();
  gd().setPlotInfo("r", scenes::LAST_STORY_SCENE);
  engine::Director::instance().replaceScene(core::MainScene::create());
  advanceFrames(2);
  ASSERT_TRUE(inScene(scenes::LAST_STORY_SCENE));
  std::string shown;
  ASSERT_TRUE(playUntil(
      [&] {
        if (auto d = ui::SceneDialogUtils::lastDialog(); d && d->getParent()) shown = d->getContent();
        return dynamic_cast<core::GameStartScene*>(engine::Director::instance().getRunningScene()) != nullptr;
      },
      60));
  EXPECT_EQ(shown, scenes::ENDING_TEXT);
  EXPECT_TRUE(title());
}

TEST_F(FixtureChainTest, TheMusicFollowsThePlayMusicOfEachScript) {
  playToCamp();
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track15");
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 60));
  const auto opening = story::loadBattleScript("01").battleStartPlot;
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
  ASSERT_TRUE(playUntil([&] { return onScene(scenes::LOSS_PANEL) != nullptr; }, 10));
  EXPECT_FALSE(battlemap::MapView::current());

  ASSERT_TRUE(tapNamed(onScene(scenes::LOSS_PANEL), "RetryButton"));
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(playerUnits(), kSortie);
  lead = battle::asGeneral(battle::MapUtils::getGeneralById("主角"));
  ASSERT_TRUE(lead);
  EXPECT_GT(lead->battleModel->getCurrentHp(), 0);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), beans);
  EXPECT_TRUE(gd().checkVars({"Var900"}));
  EXPECT_FALSE(onScene(scenes::LOSS_PANEL));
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
  EXPECT_TRUE(slotHolds(world::SLOT_STORY_BATTLE, "s", "01"));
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
  ASSERT_TRUE(playUntil([&] { return onScene(scenes::LOSS_PANEL) != nullptr; }, 10));
  ASSERT_TRUE(tapNamed(onScene(scenes::LOSS_PANEL), "RetryButton"));
  ASSERT_TRUE(playUntil([&] { return battleWaits(); }, 30));
  EXPECT_EQ(gd().getCurRound(), 1);
  EXPECT_EQ(playerUnits(), kSortie);

  // From the battle bar's Load, the camp's save: back at the camp, the battle gone.
  auto bar = storyBattle()->getChildByName("SPlotUI");
  ASSERT_TRUE(tapNamed(bar, "LoadButton"));
  std::shared_ptr<scenes::LoadUI> screen;
  for (const auto& child : storyBattle()->getChildren())
    if (auto s = std::dynamic_pointer_cast<scenes::LoadUI>(child)) screen = s;
  ASSERT_TRUE(screen);
  screen->onSlot(2);
  ASSERT_TRUE(playUntil([&] { return atCamp(); }, 30));
  EXPECT_FALSE(battlemap::MapView::current());
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 1);
  EXPECT_FALSE(gd().battleInfo);
}

}  // namespace
}  // namespace chain_test
