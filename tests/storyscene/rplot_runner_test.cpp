// The story-scene player: the strict script reader, scenes and sections from
// the resume point, working copies and merge groups, guards, and the next
// plot at the end.
#include <gtest/gtest.h>

#include "rules/DataFile.h"
#include "rplot_fixture.h"
#include "ui/SceneDialog.h"
#include "core/AppHooks.h"

namespace {

namespace EC = core::EventConst;

// Each row holds a script with one thing wrong and a fragment of the message it must draw. The
// fragment is matched as a substring, so a message can be reworded around it, but the place or key
// it names has to stay.
TEST_F(RPlotTest, TheReaderRefusesMalformedScriptsNamingPlaceAndKey) {
  const struct {
    const char* json;
    const char* expect;  // a part of the message
  } cases[] = {
      {"{", "not valid JSON"},
      {"{\"a\": 1}", "list of scenes"},
      {"[[[{\"cmd\": \"StoryAction\"}]]]", "scene 1 section 1 item 1"},
      {"[[[{\"cmd\": \"Tip\", \"args\": [\"a\", \"b\"]}]]]", "takes 1 arguments, not 2"},
      {"[[[{\"cmd\": \"RolePlay\", \"args\": [\"Kestrin\", 50, 101, \"up\", \"Kestrin\", 0]}]]]", "args[3]"},
      {"[[[{\"cmd\": \"RolePlay\", \"args\": [\"Kestrin\", 5, 5, \"north\", \"Kestrin\", 0]}]]]", "direction"},
      {"[[[{\"cmd\": \"Delay\", \"args\": [\"5\"]}]]]", "whole number"},
      {"[[[{\"cmd\": \"AddCareerism\", \"args\": [\"*\", 5]}]]]", "not allowed"},
      {"[[[{\"cmd\": \"VarSet\", \"args\": [\"Flag1\", true]}]]]", "Var<number>"},
      {"[[[{\"cmd\": \"Tip\", \"args\": [\"a\"], \"when\": 1}]]]", "unknown key"},
      {"[[[[{\"cmd\": \"Else\"}]]]]", "must open with VarTest"},
      {"[[[{\"cmd\": \"Else\"}]]]", "Else opens a block"},
      {"[[[{\"cmd\": \"RolePressedTest\", \"args\": [\"Kestrin\"]}]]]", "followed by its block"},
      {"[[[{\"cmd\": \"ChoiceDialog\", \"args\": [\"Kestrin\", [\"a\", \"b\", \"c\", \"d\"]]}]]]", "2 or 3"},
      {"[[[{\"cmd\": \"ChoiceDialog\", \"args\": [\"Kestrin\", [\"a\", \"b\"]]}, [{\"cmd\": \"Tip\", \"args\": [\"x\"]}]]]]",
       "one branch per entry"},
      {"[[[{\"cmd\": \"PlotJump\", \"args\": [\"x_plot09\"]}]]]", "r_plot<NN>"},
      {"[[[{\"cmd\": \"HeadChange\", \"args\": [777]}]]]", "portrait-change row"},
      {"[[[[]]]]", "at least one item"},
  };
  for (const auto& c : cases) {
    // An accepted script is recorded with ADD_FAILURE, which does not leave the function, so the
    // remaining rows still run. Only DataError is caught; another exception type would fail the
    // test and cut the table short.
    try {
      storyscene::parseRPlotScript(c.json, "bad.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const rules::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << c.json << " -> " << e.what();
    }
  }
  EXPECT_THROW(storyscene::loadRPlotScript("ab"), rules::DataError);
  EXPECT_THROW(storyscene::loadRPlotScript("77"), rules::DataError);  // no such file
}

TEST_F(RPlotTest, EveryShippedScriptReadsAndTheFirstChapterIsShipped) {
  // SetUp pointed the reader at the fixture scripts; the empty folder name takes that override
  // off, so the listing below is of the shipped scripts.
  storyscene::setRPlotScriptDir("");
  const auto present = storyscene::presentRPlotIndexes();
  // Also keeps the loop honest: with an empty listing it would check nothing and pass.
  ASSERT_NE(std::find(present.begin(), present.end(), "01"), present.end());
  for (const auto& index : present) EXPECT_NO_THROW(storyscene::loadRPlotScript(index)) << index;
}

// Where the load functions throw, run() has to catch the refusal itself: it leaves an entry in the
// reported errors that names the script, and raises no NEXT_PLOT.
TEST_F(RPlotTest, AScriptThatCannotBeReadIsReportedAndNothingRuns) {
  auto next = record(EC::NEXT_PLOT);
  auto& p = player("91");  // holds an item that is no command
  p.run();
  EXPECT_TRUE(next->calls.empty());
  ASSERT_FALSE(reportedErrors().empty());
  EXPECT_NE(reportedErrors().back().find("r_plot91.json"), std::string::npos);
}

// A stored scene of 1 or 2 gives the same run as none stored; 3 is the first value that skips
// something, dropping the title 一 and starting at 二.
TEST_F(RPlotTest, ScenesRunFromTheResumePointAndTheEndAnnouncesTheBattleOfTheSameIndex) {
  const struct {
    int storedScene;  // 0: none stored
    std::vector<std::string> titles;
  } cases[] = {
      {0, {"一", "二", "三", "三之二"}},
      {1, {"一", "二", "三", "三之二"}},
      {2, {"一", "二", "三", "三之二"}},
      {3, {"二", "三", "三之二"}},
  };
  for (const auto& c : cases) {
    // Clears the index left by the previous round, so that the row with 0 really runs with none
    // stored.
    world::gameData().sceneIndex.reset();
    if (c.storedScene) world::gameData().updateSceneIndex(c.storedScene);
    // New recorders each round start with no calls. The handlers hold only a weak pointer, so
    // those of an earlier round can no longer record anything.
    auto titles = record(EC::SET_PLOT_TITLE);
    auto scenesSeen = record(EC::UPDATE_SCENE_INDEX);
    auto sections = record(EC::UPDATE_SECTION_INDEX);
    auto next = record(EC::NEXT_PLOT);
    auto& p = player("90");
    p.run();
    std::vector<std::string> got;
    for (const auto& call : titles->calls) got.push_back(str(call[0]));
    EXPECT_EQ(got, c.titles) << "stored " << c.storedScene;
    // Holds for every row, so the number of scene events does not shrink with the titles when the
    // run starts later.
    EXPECT_EQ(scenesSeen->calls.size(), 3u);
    EXPECT_EQ(std::any_cast<int>(sections->calls.back()[0]), 2);
    ASSERT_EQ(next->calls.size(), 1u);
    ASSERT_EQ(next->calls[0].size(), 2u);  // no sortie list travels
    EXPECT_EQ(kind(next->calls[0][0]), core::PlotKind::Battle);
    EXPECT_EQ(str(next->calls[0][1]), "90");
    EXPECT_TRUE(p.isEnded());
    // player() overwrites runner_ without detaching the old player, so each round has to take its
    // own off the scene before the next one is built.
    runner_->removeFromParent();
    runner_.reset();
  }
}

// Lists count from 1, so the two get(1) calls pick the first scene and then its first section,
// which is the item list unionCmds works on.
TEST_F(RPlotTest, WorkingCopiesMergeRunsOfWalksAndNarrationsAndLeaveTheScriptWhole) {
  const core::Value list = storyscene::parseRPlotScript(oneList(R"(
      {"cmd": "RoleMove", "args": ["a", "up", 1, 1]},
      {"cmd": "Tip", "args": ["x"]},
      {"cmd": "SceneDialog", "args": ["1"]}, {"cmd": "SceneDialog", "args": ["2"]},
      {"cmd": "Dialog", "args": ["a", "x"]},
      {"cmd": "SceneDialog", "args": ["3"]},
      {"cmd": "RoleMove", "args": ["a", "up", 2, 2]}, {"cmd": "RoleMove", "args": ["b", "up", 3, 3]})"),
                                                        "f.json")
                               .get(1)
                               .get(1);
  const core::Value copy = storyscene::RPlotRunner::unionCmds(list);
  // Eight items become six: the neighbouring narrations 1 and 2 merge, and so do the last two
  // walks. Narration 3 stays apart because the Dialog stands between it and the others.
  ASSERT_EQ(copy.length(), 6u);
  const struct {
    int pos;
    const char* cmd;
    std::size_t group;  // entries of a merge group (0: not merged)
  } expect[] = {{1, "RoleMove", 1}, {2, "Tip", 0}, {3, "SceneDialog", 2}, {4, "Dialog", 0}, {5, "SceneDialog", 1}, {6, "RoleMove", 2}};
  for (const auto& e : expect) {
    EXPECT_EQ(copy.get(e.pos).stringOr("cmd", ""), e.cmd) << e.pos;
    if (e.group) {
      // A merged item's args hold one entry per original command. A lone walk is wrapped too: the
      // first RoleMove had four args of its own and now shows a length of 1.
      EXPECT_EQ(copy.get(e.pos).get("args").length(), e.group) << e.pos;
    }
  }
  EXPECT_EQ(list.length(), 8u);
  // Position 2 is the Tip in both lists, as the walk before it merged with nothing. Because the
  // record is the same object, writing to it through the copy would change the script as well.
  EXPECT_TRUE(copy.get(2).tablePtr() == list.get(2).tablePtr());  // records are shared
}

TEST_F(RPlotTest, AFailingGuardEndsOnlyItsListAndAnUnknownNameEndsItsList) {
  // Sits exactly on the bound both guards use: 16 < 16 fails and ends the inner block, while 16 >=
  // 16 passes and lets the second section go on.
  world::gameData().setCareerism(16);
  auto titles = record(EC::SET_PLOT_TITLE);
  auto& p = player();
  // Built by hand because the script reader refuses StoryAction, so parsed text could never bring
  // an unknown command to the player.
  const core::Value plot = core::Value::list({core::Value::list({
      core::Value::list({
          core::Value::list({core::Value::record({{"cmd", "CareerismTest"}, {"args", core::Value::list({16, "<"})}}),
                             core::Value::record({{"cmd", "RSetTitle"}, {"args", core::Value::list({"不应"})}})}),
          core::Value::record({{"cmd", "RSetTitle"}, {"args", core::Value::list({"块后"})}}),
          core::Value::record({{"cmd", "VarTest"}, {"args", core::Value::list({core::Value::record({{"trueConditions", core::Value::list({"Var835"})}})})}}),
          core::Value::record({{"cmd", "RSetTitle"}, {"args", core::Value::list({"不应2"})}}),
      }),
      core::Value::list({
          core::Value::record({{"cmd", "CareerismTest"}, {"args", core::Value::list({16, ">="})}}),
          core::Value::record({{"cmd", "RSetTitle"}, {"args", core::Value::list({"下一节"})}}),
          core::Value::record({{"cmd", "StoryAction"}}),
          core::Value::record({{"cmd", "RSetTitle"}, {"args", core::Value::list({"不应3"})}}),
      }),
  })});
  p.runScenes(plot, 0);
  std::vector<std::string> got;
  for (const auto& call : titles->calls) got.push_back(str(call[0]));
  // 块后 shows that the failed block did not end its section. 下一节 shows that the failed VarTest
  // ended the first section but not the scene.
  EXPECT_EQ(got, (std::vector<std::string>{"块后", "下一节"}));
  EXPECT_TRUE(p.isEnded());
}

TEST_F(RPlotTest, ElseRunsExactlyWhenTheVarTestBeforeItFailedWhenItWasTested) {
  // The first block sets the very variable it tests: the Else block still
  // follows the result the test had.
  const std::string json = oneList(R"(
      [{"cmd": "VarTest", "args": [{"falseConditions": ["Var101"]}]},
       {"cmd": "VarSet", "args": ["Var101", true]}, {"cmd": "RSetTitle", "args": ["首次"]}],
      [{"cmd": "Else"}, {"cmd": "RSetTitle", "args": ["再次"]}])");
  for (const auto& [preset, expect] : {std::pair{false, "首次"}, std::pair{true, "再次"}}) {
    // Set in every round, since the script itself turns Var101 on. With false the first block runs
    // and sets it to true; testing again at the Else would then fail and wrongly add 再次.
    world::gameData().setVar("Var101", preset);
    auto titles = record(EC::SET_PLOT_TITLE);
    play(json);
    // One title exactly: two would mean that both branches ran, none that neither did.
    ASSERT_EQ(titles->calls.size(), 1u) << preset;
    EXPECT_EQ(str(titles->calls[0][0]), expect);
    runner_->removeFromParent();
    runner_.reset();
  }
}

TEST_F(RPlotTest, RemovingThePlayerRaisesPlotOverOnce) {
  auto over = record(EC::PLOT_OVER);
  play(oneList(R"({"cmd": "ShowMenu", "args": [true]})"));
  runner_->removeFromParent();
  runner_.reset();
  // Counted after both the detaching and the release, so a second raise from either step would
  // show.
  EXPECT_EQ(over->calls.size(), 1u);
}

TEST_F(RPlotTest, ACampBarShownAtTheEndAnnouncesNothingAndAJumpStopsTheScript) {
  // Stays registered through all three scripts below, so its calls add up: none, then one, then
  // two.
  auto next = record(EC::NEXT_PLOT);
  // The last ShowMenu decides: the bar is hidden first and shown at the end, and the script then
  // finishes without a NEXT_PLOT.
  play(oneList(R"({"cmd": "ShowMenu", "args": [false]}, {"cmd": "ShowMenu", "args": [true]})"));
  EXPECT_TRUE(next->calls.empty());
  runner_->removeFromParent();

  auto titles = record(EC::SET_PLOT_TITLE);
  play(oneList(R"({"cmd": "PlotJump", "args": ["r_plot46"]}, {"cmd": "RSetTitle", "args": ["不应"]})"));
  ASSERT_EQ(next->calls.size(), 1u);
  EXPECT_EQ(kind(next->calls[0][0]), core::PlotKind::Scene);
  EXPECT_EQ(str(next->calls[0][1]), "46");
  EXPECT_TRUE(titles->calls.empty());
  runner_->removeFromParent();

  play(oneList(R"({"cmd": "FightGeneralsInfo", "args": [true, 7, 4]}, {"cmd": "PlotJump", "args": ["s_plot12"]})"));
  ASSERT_EQ(next->calls.size(), 2u);
  // The jump to s_plot12 carries a third argument, the sortie list set up by FightGeneralsInfo;
  // the battle announced at the end of script 90 has only two.
  ASSERT_EQ(next->calls[1].size(), 3u);
  EXPECT_EQ(str(next->calls[1][1]), "12");
  EXPECT_EQ(std::any_cast<core::Value>(next->calls[1][2]).get(1).string().value_or(""), "Kestrin");
}

TEST_F(RPlotTest, TheMainScenesMakerPlaysTheScriptAndAnnouncesTheNextPlotOnce) {
  auto next = record(EC::NEXT_PLOT);
  // This player is not kept in runner_, so TearDown will not detach it; the test does so itself on
  // its last line.
  auto made = storyscene::makeRPlotRunner("90");
  ASSERT_TRUE(made);
  scene().addChild(made.node);
  made.run();
  // The event is the player's only word on what follows; the world noted it.
  ASSERT_EQ(next->calls.size(), 1u);
  EXPECT_EQ(*core::eventArg<core::PlotKind>(next->calls[0], 0), core::PlotKind::Battle);
  EXPECT_EQ(*core::eventArg<std::string>(next->calls[0], 1), "90");
  ASSERT_TRUE(world::gameData().curPlotInfo);
  EXPECT_EQ(world::gameData().curPlotInfo->index, "90");
  // Gives a late second announcement two frames in which to appear before the count is checked
  // again.
  advanceFrames(2);
  EXPECT_EQ(next->calls.size(), 1u);
  made.node->removeFromParent();
}

}  // namespace
