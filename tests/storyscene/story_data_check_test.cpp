// The story data check: the shipped scripts pass it, and each kind of
// fault in a fixture is reported with its file and place: dangling names,
// talk by someone not on the stage, speakers and camp actors the player
// cannot see or touch, a story chain that runs into a missing script, a
// battle on a missing map; and the readers' own refusals that start-up
// relies on (an AddItem without its number, a sprite id that is no number).
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <set>

#include "../core/log_capture.h"
#include "rplot_fixture.h"
#include "rules/InfoTablesDetail.h"
#include "storybattle/BattleScript.h"
#include "storyscene/RPlotUI.h"
#include "storyscene/StoryDataCheck.h"
#include "ui/ChatDialog.h"
#include "ui/UIHelper.h"

namespace {

using StoryDataCheckTest = RPlotTest;

// The shipped data must be free of every problem the fixtures below provoke one at a time, so a
// rule tightened in the check can break this test although all the fixture tests pass.
TEST_F(StoryDataCheckTest, TheShippedScriptsPass) {
  storyscene::setRPlotScriptDir("");
  // The check of the shipped data takes no arguments and tells of a problem by throwing, while
  // checkStoryData hands back a list. Not throwing is therefore the whole of what is tested here.
  EXPECT_NO_THROW(storyscene::checkShippedStoryData());
}

// Lookups over small fixed sets, so each case shows one missing name.
storyscene::StoryDataLookups fixtureLookups() {
  // The sets are static because the lambdas below outlive this call. A static local needs no
  // capture, so the lambdas use the sets themselves and no reference is left dangling once the
  // lookups are returned.
  static const std::set<std::string> generals{"Kestrin", "Pastrel", "步兵"};
  // Junessa is a role without a general row, so she can stand and talk in a scene but would be
  // refused where a general is wanted. The soldiers are listed without a number, which lets the
  // fixtures use 士兵01 or 士兵7 freely.
  static const std::set<std::string> roles{"Kestrin", "Pastrel", "Junessa", "士兵"};
  static const std::set<std::string> items{"恢复用米"};
  // Track15 is here as .ogg alone, so a script that plays it passes only if the check tries the
  // second ending too. Any file a new fixture names must be added here, or the check reports it as
  // missing.
  static const std::set<std::string> files{
      "quelt/tmx/rmap/MMap-62.jpg", "quelt/sound/Se_e_03.wav", "quelt/head/7.png", "quelt/head/8.png",
      "quelt/head/0.png",           "quelt/music/Track15.ogg", "quelt/tmx/5.tmx"};
  storyscene::StoryDataLookups l;
  auto strip = [](std::string s) { return rules::removeDigits(s); };
  // A name passes as it stands or with its digits taken off: 步兵1 is not in the set, but 步兵 is, so
  // the numbered soldier needs no entry of his own.
  l.hasGeneral = [=](const std::string& u) { return generals.count(u) > 0 || generals.count(strip(u)) > 0; };
  l.hasRole = [=](const std::string& r) { return roles.count(r) > 0 || roles.count(strip(r)) > 0; };
  // No digits are taken off here. That is why 士兵01 passes in RolePlay, yet is refused in
  // RoleChange by the table of dangling names below.
  l.hasRoleExact = [](const std::string& r) { return roles.count(r) > 0; };
  l.hasItem = [](const std::string& i) { return items.count(i) > 0; };
  l.fileExists = [](const std::string& f) { return files.count(f) > 0; };
  // Everyone but Kestrin and Pastrel gets 0.png, which is in the file set like the other two
  // portraits, so a portrait never adds a problem to a case that is about something else.
  l.generalPortrait = [=](const std::string& u) {
    return std::string(u == "Kestrin" ? "quelt/head/7.png" : u == "Pastrel" ? "quelt/head/8.png" : "quelt/head/0.png");
  };
  return l;
}

// Checks a script as r_plot05.json, beside a script that sets the plot
// variables Var1 and Var2 the fixtures test.
std::vector<std::string> checkScene(const std::string& text) {
  // Without this second script a test of Var1 or Var2 would be reported as reading a variable no
  // script sets, and the cases about guards would fail for the wrong reason.
  const std::string setsVars = R"([[[{"cmd": "VarSet", "args": ["Var1", true]},
      {"cmd": "VarSet", "args": ["Var2", true]}]]])";
  // Both scripts go through the real reader first, so a fixture must be well formed in number and
  // kind of arguments. The empty braces stand for no battle scripts.
  return storyscene::checkStoryData({{"r_plot05.json", storyscene::parseRPlotScript(text, "r_plot05.json")},
                                     {"r_plot04.json", storyscene::parseRPlotScript(setsVars, "r_plot04.json")}},
                                    {}, fixtureLookups());
}
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

TEST_F(StoryDataCheckTest, EachDanglingNameIsReportedWithItsPlace) {
  // These seven steps are sound together, so the step a case adds is the eighth, reported as item
  // 1.8: the first entry of the section is a list, and the step is the eighth in it. Var700 is set
  // and never read, which is no problem.
  const std::string good = R"([{"cmd": "LoadBackground", "args": ["MMap-62"]},
      {"cmd": "RolePlay", "args": ["士兵01", 50, 60, "up", "士兵01", 0]},
      {"cmd": "Dialog", "args": ["士兵01", "走"]}, {"cmd": "PlaySound", "args": ["Se_e_03.wav", 0]},
      {"cmd": "PlayMusic", "args": ["Track15"]}, {"cmd": "AddItem", "args": ["恢复用米", 0]},
      {"cmd": "VarSet", "args": ["Var700", true]}])";
  // The music cases come in two kinds. A name of the wrong shape, such as Track without a number
  // or one with a path in it, is refused as no track at all, while Track99 has the right shape and
  // is reported as a missing file. The name 无 is accepted without a file.
  const struct {
    std::string steps;  // one more step after the good ones
    std::string expect;
  } cases[] = {
      {"", ""},
      {R"({"cmd": "RolePlay", "args": ["鹰澜", 50, 60, "up", "鹰澜", 0]})", "item 1.8: RolePlay: no role '鹰澜'"},
      {R"({"cmd": "RoleAddOrLevel", "args": ["Morvane", "add", 1]})", "no general row for 'Morvane'"},
      {R"({"cmd": "FightGeneralsInfo", "args": [true, 6, 2, "Pastrel", "Nobody"]})", "no general row for 'Nobody'"},
      {R"({"cmd": "AddItem", "args": ["天书", 0]})", "no item '天书'"},
      {R"({"cmd": "LoadBackground", "args": ["MMap-999"]})", "missing quelt/tmx/rmap/MMap-999.jpg"},
      {R"({"cmd": "PlaySound", "args": ["boom.wav", 0]})", "missing quelt/sound/boom.wav"},
      {R"({"cmd": "PlayMusic", "args": ["../x"]})", "'../x' is no music track"},
      {R"({"cmd": "PlayMusic", "args": ["Track"]})", "'Track' is no music track"},
      {R"({"cmd": "PlayMusic", "args": ["Track1/../x"]})", "'Track1/../x' is no music track"},
      {R"({"cmd": "PlayMusic", "args": ["Track99"]})", "missing quelt/music/Track99.mp3 (or .ogg)"},
      {R"({"cmd": "PlayMusic", "args": ["无"]})", ""},
      {R"({"cmd": "RoleChange", "args": ["士兵01", 409]})", "RoleChange: no role '士兵01'"},
      {R"({"cmd": "VarTest", "args": [{"trueConditions": ["Var701"]}]})", "VarTest reads Var701, which no script sets"},
  };
  for (const auto& c : cases) {
    // The last character of the good list is its closing bracket. It is cut off so that one more
    // step can be appended, and the four brackets added at the end of the text close the list
    // again.
    std::string items = good.substr(0, good.size() - 1);
    if (!c.steps.empty()) items += ", " + c.steps;
    const auto problems = checkScene("[[[" + items + "]]]]");
    if (c.expect.empty()) {
      // The message is built only when the expectation fails, so front() is not called on an empty
      // list.
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // Exactly one problem is wanted: the good steps must stay silent beside the bad one, and the
    // bad one must not be reported twice. The assert also protects the index used below.
    ASSERT_EQ(problems.size(), 1u) << c.steps;
    EXPECT_NE(problems[0].find("r_plot05.json: scene 1 section 1"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
  }
}

TEST_F(StoryDataCheckTest, BattleScriptsAreCheckedTooAndTheirVariablesCountForScenes) {
  // Three things are wrong here: the general Ghost, his weapon 无名刀 and the role Nobody. 步兵1 passes
  // through 步兵, and Pastrel may speak although he is in neither list of generals.
  const std::string battle = R"({"battlePrepare": {"battleName": "试", "levelAdd": -2, "mapId": "5.tmx",
      "maxRounds": 20, "weatherStart": ["晴", "晴", "阴", "晴", "阴"], "weatherType": ["普通"],
      "playerGeneralList": [{"uid": "Kestrin"}],
      "enemyGeneralList": [{"uid": "步兵1", "aiType": "主动出击"}, {"uid": "Ghost", "aiType": "主动出击", "wuqiId": "无名刀"}]},
    "battleStartPlot": [{"cmd": "Dialog", "args": ["Pastrel", "来了"]}, {"cmd": "VarSet", "args": ["Var705", true]}],
    "battleMiddlePlot": [[{"cmd": "BattleWinTest"}, [{"cmd": "FaceToFace", "args": ["Kestrin", "Nobody"]},
                          {"cmd": "BattleOver"}]]]})";
  // The check takes battle scripts by pointer, so the parsed script is kept in a named variable
  // that lives through the call.
  const storybattle::BattleScript b = storybattle::parseBattleScript(battle, "s_plot05.json", "05");
  // This scene is sound only because the battle's opening plot sets Var705. If battle scripts were
  // left out when the set variables are gathered, a fourth problem would appear.
  const std::string scene = R"([[[[{"cmd": "VarTest", "args": [{"trueConditions": ["Var705"]}]},
      {"cmd": "LoadBackground", "args": ["MMap-62"]}, {"cmd": "RolePlay", "args": ["Kestrin", 50, 60, "up", "Kestrin", 0]},
      {"cmd": "Dialog", "args": ["Kestrin", "好"]}]]]])";
  const auto problems = storyscene::checkStoryData(
      {{"r_plot06.json", storyscene::parseRPlotScript(scene, "r_plot06.json")}}, {&b}, fixtureLookups());
  // The order is pinned as well: the battle's lists come before its plots. Places count from 1, so
  // 1.2.1 is the first middle block, its second entry (the list after the test), and the first
  // step in that list.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].find("s_plot05.json: enemyGeneralList entry 2: no general row for 'Ghost'"), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("no item '无名刀'"), std::string::npos) << problems[1];
  EXPECT_NE(problems[2].find("battleMiddlePlot block 1.2.1: FaceToFace: no general row for 'Nobody'"),
            std::string::npos)
      << problems[2];

  // A battle on a map that is not there.
  const storybattle::BattleScript elsewhere = storybattle::parseBattleScript(
      std::string(battle).replace(battle.find("5.tmx"), 5, "77.tmx"), "s_plot05.json", "05");
  const auto onMissingMap = storyscene::checkStoryData({}, {&elsewhere}, fixtureLookups());
  // Ghost and the others are still wrong in this copy, so the number of problems is not pinned.
  // The missing map has to come first among them.
  ASSERT_FALSE(onMissingMap.empty());
  EXPECT_EQ(onMissingMap[0], "s_plot05.json: battlePrepare mapId: no map quelt/tmx/77.tmx");
}

// ---- the stage --------------------------------------------------------------------

// A one-scene script on MMap-62 with Kestrin placed where the player sees
// him and Pastrel beside him, then the steps given.
std::string stage(const std::string& steps) {
  // Three steps are already in the list, so the first step a case adds is item 1.4. Adding a step
  // here would shift the places expected throughout the tests below.
  return R"([[[[{"cmd": "LoadBackground", "args": ["MMap-62"]},
      {"cmd": "RolePlay", "args": ["Kestrin", 50, 50, "up", "Kestrin", 0]},
      {"cmd": "RolePlay", "args": ["Pastrel", 45, 50, "up", "Pastrel", 0]}, )" +
         steps + "]]]]";
}
// The arguments are pasted in as raw JSON, so a text among them must bring its own quotes, as in
// R"("Kestrin")", while true or 1 goes in bare. Empty arguments give an empty list.
std::string cmd(const std::string& name, const std::string& args) {
  return R"({"cmd": ")" + name + R"(", "args": [)" + args + "]}";
}
std::string say(const std::string& who) { return cmd("Dialog", "\"" + who + "\", \"……\""); }
std::string place(const std::string& who, int col, int row, const std::string& dir = "up") {
  return cmd("RolePlay", "\"" + who + "\", " + std::to_string(col) + ", " + std::to_string(row) + ", \"" + dir +
                             "\", \"" + who + "\", 0");
}

TEST_F(StoryDataCheckTest, TalkByARoleWhoIsNotOnTheStageIsRefusedAlongEveryWay) {
  // Var1 is set by the other script, so its value here is open and the check has to follow both
  // outcomes of the test.
  const std::string var1 = cmd("VarTest", R"({"trueConditions": ["Var1"]})");
  const std::string notVar1 = cmd("VarTest", R"({"falseConditions": ["Var1"]})");
  const std::string setVar1 = cmd("VarSet", R"("Var1", true)");
  // A line is refused if even one way to it leaves the speaker off the stage. Outcomes are
  // remembered: where Var1 passed at the first guard it passes at the second too, so Junessa
  // stands there. After Var1 is set to true, the guard that wants it false cannot pass, and the
  // line behind it is not judged. A guard or branch with its block counts as one item, so after a
  // choice at 1.4 and its branches at 1.5 and 1.6 the next line is 1.7.
  const struct {
    const char* what;
    std::string steps;
    std::string expect;  // "" when the script is sound
  } cases[] = {
      {"placed", say("Kestrin"), ""},
      {"never placed", say("Junessa"), "item 1.4: Dialog: Junessa speaks but is not on the stage"},
      {"gone", cmd("RoleDisappear", R"("Kestrin")") + ", " + say("Kestrin"), "item 1.5: Dialog: Kestrin speaks but"},
      {"a new background clears the stage", cmd("LoadBackground", R"("MMap-62")") + ", " + say("Pastrel"),
       "item 1.5: Dialog: Pastrel speaks but"},
      {"placed only when a guard passes", "[" + var1 + ", " + place("Junessa", 55, 55) + "], " + say("Junessa"),
       "item 1.5: Dialog: Junessa speaks but"},
      {"placed by the guard's block and by its Else block",
       "[" + var1 + ", " + place("Junessa", 55, 55) + "], [" + cmd("Else", "") + ", " + place("Junessa", 56, 56) +
           "], " + say("Junessa"),
       ""},
      {"a second test of the same variable",
       "[" + var1 + ", " + place("Junessa", 55, 55) + "], [" + var1 + ", " + say("Junessa") + "]", ""},
      {"a block no way reaches", setVar1 + ", [" + notVar1 + ", " + say("Junessa") + "]", ""},
      {"one branch of a choice sends him away",
       cmd("ChoiceDialog", R"("Kestrin", ["去", "留"])") + ", [" + cmd("RoleDisappear", R"("Pastrel")") + "], [" +
           say("Kestrin") + "], " + say("Pastrel"),
       "item 1.7: Dialog: Pastrel speaks but"},
      {"a choice offered by nobody",
       cmd("ChoiceDialog", R"("Junessa", ["去", "留"])") + ", [" + say("Kestrin") + "], [" + say("Kestrin") + "]",
       "item 1.4: ChoiceDialog: Junessa speaks but"},
      {"placed before any background", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Empty steps mark the one case that cannot use stage(), since that loads a background before
    // anything else. Its script is written out here and starts with the placing.
    const auto problems = checkScene(
        c.steps.empty() ? "[[[[" + place("Junessa", 50, 50) + ", " + say("Junessa") + "]]]]" : stage(c.steps));
    if (c.steps.empty()) {
      // The placing before any background is refused and also puts nobody on the stage, so the
      // line after it is a second problem.
      ASSERT_EQ(problems.size(), 2u);
      EXPECT_NE(problems[0].find("item 1.1: RolePlay: Junessa is placed before any background"), std::string::npos)
          << problems[0];
      EXPECT_NE(problems[1].find("item 1.2: Dialog: Junessa speaks but is not on the stage"), std::string::npos);
      continue;
    }
    if (c.expect.empty()) {
      EXPECT_EQ(problems, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    // Searching backwards from position 0 matches at the very start only, so the file, the scene,
    // the section and the item must all be right, not merely present somewhere in the text.
    EXPECT_EQ(problems[0].rfind("r_plot05.json: scene 1 section 1 " + c.expect, 0), 0u) << problems[0];
  }
}

TEST_F(StoryDataCheckTest, ASpeakerOutOfSightIsRefusedWithHisCell) {
  // Several cases keep the cell and change one thing. At 55,72 Junessa is covered when she faces
  // down and passes once she is turned up; at 55,81 she passes until ShowMenu raises the camp bar.
  // The report also names the step that brought the speaker to the cell, be it the placing or the
  // walk.
  const struct {
    const char* what;
    std::string steps;
    std::string expect;
  } cases[] = {
      {"off the left edge", place("Junessa", 40, 96) + ", " + say("Junessa"),
       "item 1.5: Dialog: Junessa speaks at cell 40,96 (placed at scene 1 section 1 item 1.4), outside the visible "
       "stage"},
      {"walked off the bottom", cmd("RoleMove", R"("Kestrin", "down", 50, 99)") + ", " + say("Kestrin"),
       "item 1.5: Dialog: Kestrin speaks at cell 50,99 (walked there at scene 1 section 1 item 1.4), outside"},
      {"under the top bar", place("Junessa", 5, 5) + ", " + say("Junessa"), "outside the visible stage"},
      {"facing down in the corner his box covers", place("Junessa", 55, 72, "down") + ", " + say("Junessa"),
       "item 1.5: Dialog: Junessa speaks at cell 55,72 (placed at scene 1 section 1 item 1.4), under the box of his "
       "own line"},
      {"turned away from that corner",
       place("Junessa", 55, 72, "down") + ", " + cmd("RoleChangeDirection", R"("Junessa", "up", 0)") + ", " +
           say("Junessa"),
       ""},
      {"low on the stage while the camp bar is down", place("Junessa", 55, 81) + ", " + say("Junessa"), ""},
      {"low on the stage under the camp bar",
       cmd("ShowMenu", "true") + ", " + place("Junessa", 55, 81) + ", " + say("Junessa"),
       "item 1.6: Dialog: Junessa speaks at cell 55,81 (placed at scene 1 section 1 item 1.5), under the camp bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto problems = checkScene(stage(c.steps));
    if (c.expect.empty()) {
      EXPECT_EQ(problems, std::vector<std::string>{});
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    // The expected text may be any part of the report, because one case gives just the reason,
    // without place or cell.
    EXPECT_NE(problems[0].find(c.expect), std::string::npos) << problems[0];
  }
}

// Ten choices in a row, each putting another soldier on one of three cells:
// more stages than the check follows, refused instead of followed for ever.
TEST_F(StoryDataCheckTest, AScriptOfMoreWaysThanTheCheckFollowsIsRefused) {
  std::string steps;
  // Each choice puts a different soldier on the stage, so no two ways end in the same stage and
  // can be merged. The number of stages triples each time: 243 after five choices, 729 after six,
  // which is past the limit of 256.
  for (int k = 0; k < 10; ++k) {
    steps += cmd("ChoiceDialog", R"("Kestrin", ["一", "二", "三"])") + ", ";
    // There must be as many blocks as the choice has entries, three here. Every piece ends in a
    // comma, so the list is valid JSON only because a last line is appended after the loop.
    for (int b = 0; b < 3; ++b) steps += "[" + place("士兵" + std::to_string(k + 1), 40 + 10 * b, 40) + "], ";
  }
  const auto problems = checkScene(stage(steps + say("Kestrin")));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].find("more than 256 different stages at once"), std::string::npos) << problems[0];
}

// A two-scene script: the first sets the stage and shows the camp bar, the
// second is the camp (sortie block, then Pastrel's touch block).
std::string camp(const std::string& firstScene, const std::string& touchBlock, int pastrelCol = 45,
                 int pastrelRow = 50) {
  // Pastrel is item 1.3 of the first scene, the place the reports below give for him. The extra
  // steps go in before ShowMenu, so they are played while the camp bar is still down. The sortie
  // block takes the bar away before Kestrin speaks.
  return R"([[[[{"cmd": "LoadBackground", "args": ["MMap-62"]}, )" + place("Kestrin", 50, 50) + ", " +
         place("Pastrel", pastrelCol, pastrelRow) + (firstScene.empty() ? "" : ", " + firstScene) + R"(,
      {"cmd": "ShowMenu", "args": [true]}]]],
    [[{"cmd": "FightButtonPressedTest"}, [{"cmd": "ShowMenu", "args": [false]}, )" +
         say("Kestrin") + R"(]],
     [{"cmd": "RolePressedTest", "args": ["Pastrel"]}, [)" +
         touchBlock + "]]]]";
}

TEST_F(StoryDataCheckTest, ACampActorTheBarCoversOrWhoIsGoneIsRefused) {
  // The plain camp has to pass first; otherwise the problems counted below could come from the
  // frame and not from the change under test.
  EXPECT_EQ(checkScene(camp("", say("Pastrel"))), std::vector<std::string>{});

  // Low on the stage: his touch area and his words are under the camp bar.
  auto problems = checkScene(camp("", say("Pastrel"), 52, 80));
  // One bad cell gives two problems, since being touched and speaking are judged separately: the
  // first is placed at the touch test, the second at the line inside its block.
  ASSERT_EQ(problems.size(), 2u) << joined(problems);
  EXPECT_EQ(problems[0],
            "r_plot05.json: scene 2 section 2 item 1: RolePressedTest: Pastrel can be touched at cell 52,80 (placed at "
            "scene 1 section 1 item 1.3), under the camp bar");
  EXPECT_NE(problems[1].find("scene 2 section 2 item 2.1: Dialog: Pastrel speaks at cell 52,80"), std::string::npos)
      << problems[1];

  // Talk in a touch block follows the stage the camp waits on.
  problems = checkScene(camp("", say("Junessa")));
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("scene 2 section 2 item 2.1: Dialog: Junessa speaks but is not on the stage"),
            std::string::npos);

  // Handed to nobody, or to someone who leaves before the camp waits.
  problems = checkScene(camp(cmd("RoleDisappear", R"("Pastrel")"), say("Kestrin")));
  // Pastrel left in the first scene, so he is already gone when the touch test is read. The block
  // is spoken by Kestrin to keep this to a single problem.
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("scene 2 section 2 item 1: RolePressedTest: Pastrel is not on the stage"),
            std::string::npos);
  // Here Pastrel still stands when the touch test is met and leaves in the section after it. The
  // camp waits only after the whole scene has been played, so the touch test must be judged
  // against that last stage, and the report words it differently. His own line in the block adds
  // no second problem.
  const std::string leaves = R"([[[[{"cmd": "LoadBackground", "args": ["MMap-62"]}, )" + place("Pastrel", 45, 50) +
                             R"(]]], [[{"cmd": "RolePressedTest", "args": ["Pastrel"]}, [)" + say("Pastrel") +
                             R"(]], [{"cmd": "RoleDisappear", "args": ["Pastrel"]}]]])";
  problems = checkScene(leaves);
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_NE(problems[0].find("RolePressedTest: Pastrel has left the stage when the camp waits"), std::string::npos);
}

TEST_F(StoryDataCheckTest, TheSceneBeforeASavedCampIsPlayedAgainOnAnEmptyStage) {
  // Scene 2 goes on with the stage of scene 1; a story saved at the camp of
  // scene 3 resumes with scene 2 alone, where nobody stands yet.
  const std::string script = R"([[[[{"cmd": "LoadBackground", "args": ["MMap-62"]}, )" + place("Pastrel", 45, 50) +
                             R"(]]], [[[)" + say("Pastrel") + R"(]]],
      [[{"cmd": "FightButtonPressedTest"}, [{"cmd": "ShowMenu", "args": [false]}]]]])";
  const auto problems = checkScene(script);
  // Played from the beginning, scene 2 finds Pastrel where scene 1 put him and is sound. The
  // single problem comes from the resumed way alone, which the ending of the report says.
  ASSERT_EQ(problems.size(), 1u) << joined(problems);
  EXPECT_EQ(problems[0],
            "r_plot05.json: scene 2 section 1 item 1.1: Dialog: Pastrel speaks but is not on the stage (when the story "
            "resumes from a save in scene 3)");
}

// The check's screen is the one the player sees: an actor drawn on the real
// stage covers the rectangle the check works with, the real dialog box and
// the story screen's bars stand where it expects them.
TEST_F(StoryDataCheckTest, TheCheckSeesTheStageThePlayerSees) {
  // If the layout of the story screen changes, this test is what shows that the numbers in the
  // view no longer fit. All the checks of sight above depend on them.
  const storyscene::StageView view = storyscene::shippedStageView();
  auto& p = play(oneList(R"({"cmd": "LoadBackground", "args": ["MMap-62"]}, )" + place("Kestrin", 50, 70, "down") +
                         ", " + say("Kestrin")));
  advance(0.1);
  const auto& actor = p.getRoles().at("Kestrin");
  // Both corners are taken through the node's own transform into screen coordinates, so the
  // comparison includes the place of the map and any scale on the way, not just the actor's size.
  const engine::Vec2 low = actor->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Size size = actor->getContentSize();
  const engine::Vec2 high = actor->convertToWorldSpace(engine::Vec2(size.width, size.height));
  // The cell must be the one he was placed on above, 50,70, or the two rectangles have nothing to
  // do with each other.
  const storyscene::ScreenRect r = storyscene::actorScreenRect(50, 70, p.getMapSize(), view);
  EXPECT_NEAR(r.left, low.x, 0.01);
  EXPECT_NEAR(r.bottom, low.y, 0.01);
  EXPECT_NEAR(r.right, high.x, 0.01);
  EXPECT_NEAR(r.top, high.y, 0.01);
  // What he draws covers that frame, where his touch area is too.
  const auto& shown = actor->getSprites()[0];
  // A hidden sprite would also have a matching rectangle, and the comparison would then say
  // nothing about what the player sees.
  ASSERT_TRUE(shown->isVisible());
  const engine::Size drawn = shown->getContentSize();
  const engine::Vec2 drawnLow = shown->convertToWorldSpace(engine::Vec2(0, 0));
  const engine::Vec2 drawnHigh = shown->convertToWorldSpace(engine::Vec2(drawn.width, drawn.height));
  EXPECT_NEAR(drawnLow.x, r.left, 0.01);
  EXPECT_NEAR(drawnLow.y, r.bottom, 0.01);
  EXPECT_NEAR(drawnHigh.x, r.right, 0.01);
  EXPECT_NEAR(drawnHigh.y, r.top, 0.01);
  // His speech mark hangs from the frame's top-right corner.
  const engine::Vec2 mark =
      actor->getDownChatIcon()->convertToWorldSpace(engine::Vec2(0, actor->getDownChatIcon()->getContentSize().height));
  // The point measured is the top left corner of the mark, so the mark begins where the frame ends
  // and lies to the right of it.
  EXPECT_NEAR(mark.x, r.right, 0.01);
  EXPECT_NEAR(mark.y, r.top, 0.01);

  const auto dialog = ui::ChatDialogUtils::lastDialog();
  ASSERT_TRUE(dialog);
  const engine::Rect box = dialog->getBgNode()->getBoundingBox();
  // The box depends on the way the speaker faces, so this has to be the direction Kestrin was
  // placed with.
  const storyscene::ScreenRect b = storyscene::dialogBoxRect("down", view);
  EXPECT_NEAR(b.left, box.getMinX(), 0.01);
  EXPECT_NEAR(b.bottom, box.getMinY(), 0.01);
  EXPECT_NEAR(b.right, box.getMaxX(), 0.01);
  EXPECT_NEAR(b.top, box.getMaxY(), 0.01);

  const auto top = ui::UIHelper::seekNodeByName(p.getUI()->topBar(), "Root");
  ASSERT_TRUE(top);
  // Heights count from the bottom of the screen, so the lower edge of the top bar is the screen
  // height less the bar's own height. For the camp bar the upper edge is compared with its height
  // directly.
  EXPECT_NEAR(top->convertToWorldSpace(engine::Vec2(0, 0)).y, view.screen.height - view.topBarHeight, 0.01);
  const auto panel = p.getUI()->campPanel();
  EXPECT_NEAR(panel->convertToWorldSpace(engine::Vec2(0, panel->getContentSize().height)).y, view.campBarHeight, 0.01);
}

bool holdsCamp(const core::Value& item) {
  if (!item.isTable()) return false;
  // The sortie test is what makes a script a camp. It can sit at any depth, so the search goes
  // down through the nested lists and stops at the first hit.
  if (item.stringOr("cmd", "") == "FightButtonPressedTest") return true;
  const std::size_t n = item.length();
  // Lists in a core::Value count from 1, so the loop includes n. A value that is no table ends the
  // descent above.
  for (std::size_t i = 1; i <= n; ++i)
    if (holdsCamp(item.get(static_cast<std::int64_t>(i)))) return true;
  return false;
}

// Every shipped camp played as a player meets it, on the real story screen:
// once the camp waits, each actor it lets him touch answers a tap anywhere
// on his figure (its middle and its four corners), the camp bar and its
// buttons over the stage notwithstanding.
TEST_F(StoryDataCheckTest, EveryActorOfEveryShippedCampAnswersATapAllOverHisFigure) {
  storyscene::setRPlotScriptDir("");
  // The scripts have to be loaded before the loop can walk them. They are keyed by their index
  // text, such as "01", the same text the variables below and player() use.
  storyscene::keepRPlotScripts();
  // The plot variables that lead a script to its camp.
  const std::map<std::string, std::vector<std::string>> vars{{"01", {"Var500"}}};
  int camps = 0, touchable = 0;
  for (const auto& [index, plot] : storyscene::keptRPlotScripts()) {
    if (!holdsCamp(plot)) continue;
    SCOPED_TRACE("r_plot" + index);
    ++camps;
    // Every camp starts from fresh game data, so variables and generals gained in one script
    // cannot open or close a way in the next. The plot and its variables are set last, on the new
    // data.
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    world::GameData::init();
    world::gameData().setPlotInfo(core::PlotKind::Scene, index);
    if (auto v = vars.find(index); v != vars.end())
      for (const auto& name : v->second) world::gameData().setVar(name, core::Value(true));
    // Otherwise the loop below could take the last dialog of the script before for one of this
    // script's choices.
    ui::ChatDialogUtils::clearLastDialog();
    auto& p = player(index);
    p.run();
    // Lines close by themselves; every choice takes its first entry.
    std::set<const ui::ChatDialog*> answered;
    // The count bounds the wait: 6000 steps of 0.1 are 600 seconds of play. The loop also ends
    // when the story ends without a camp, and the assert after it tells the two outcomes apart.
    for (int i = 0; i < 6000 && !p.getIsHookPlot() && !p.isEnded(); ++i) {
      advance(0.1);
      auto d = ui::ChatDialogUtils::lastDialog();
      // A choice may stay the last dialog for several rounds after its tap. insert() reports
      // whether the dialog is new, so each one is tapped once.
      if (d && d->hasChoices() && answered.insert(d.get()).second) {
        advance(0.5);
        const auto& piece = d->getChoiceLabels().at(0)->getButtons().at(0);
        // A point a little inside the first piece of the first entry, turned into screen
        // coordinates, so the choice is made by a real tap and not by calling its callback.
        const engine::Vec2 where = piece->convertToWorldSpace(engine::Vec2(3, 6));
        tap(where.x, where.y);
      }
    }
    ASSERT_TRUE(p.getIsHookPlot()) << "the camp is never reached";
    advance(1);
    // With the bar hidden the taps below would prove nothing about an actor standing under it.
    ASSERT_TRUE(p.getUI()->campPanel()->isVisible());
    for (const auto& [id, actor] : p.getRoles()) {
      // Actors without a touch block are part of the scenery and are not expected to answer.
      if (!actor->getPressedPlot()) continue;
      ++touchable;
      // Half the frame less one unit puts the four corner points just inside the figure, where a
      // tap must still count, and not on its very edge.
      const float w = storyscene::RPlotRole::FRAME_WIDTH / 2.0f - 1, h = storyscene::RPlotRole::FRAME_HEIGHT / 2.0f - 1;
      for (const engine::Vec2 at :
           {engine::Vec2(0, 0), engine::Vec2(-w, -h), engine::Vec2(w, -h), engine::Vec2(-w, h), engine::Vec2(w, h)}) {
        // A new recorder is made for each tap, so an answer to an earlier one cannot be counted
        // for this one.
        auto pressed = record(core::EventConst::ROLE_PRESSED_PLOT);
        const engine::Vec2 where = actor->convertToWorldSpaceAR(at);
        tap(where.x, where.y);
        // A neighbour whose figure overlaps his may answer too.
        const bool answered = std::any_of(pressed->calls.begin(), pressed->calls.end(), [&](const auto& call) {
          // The pointer form of any_cast gives null when the argument is of another type, so an
          // unexpected call counts as no answer instead of throwing.
          const auto* block = std::any_cast<core::Value>(&call.at(0));
          // Compared is the table itself, not what it holds, so two actors whose blocks read the
          // same are still told apart.
          return block && block->tablePtr() == actor->getPressedPlot()->tablePtr();
        });
        EXPECT_TRUE(answered) << id << " at (" << where.x << ", " << where.y << ")";
        // Let his block say its lines, so the next tap meets the stage.
        for (int k = 0; k < 200 && p.isTouchBlockRunning(); ++k) {
          // Ending the line through its callback saves waiting for it to close by itself. The
          // limit of 200 rounds keeps a block that never finishes from hanging the test.
          if (auto d = ui::ChatDialogUtils::lastDialog()) d->finalCallback();
          advanceFrames(2);
        }
      }
    }
    // The screen is taken out of the scene before the pointer to it is dropped, so the next
    // script's player does not share the stage with this one.
    runner_->removeFromParent();
    runner_.reset();
  }
  // These lower limits keep the test from passing on nothing, for instance if no script were
  // loaded or no actor could be touched.
  EXPECT_GE(camps, 10);
  EXPECT_GE(touchable, 50);
}

// ---- the chain and start-up ---------------------------------------------------------

TEST_F(StoryDataCheckTest, TheStoryChainFindsEveryScriptItGoesOnTo) {
  const std::string battle = R"({"battlePrepare": {"battleName": "试", "levelAdd": 0, "mapId": "5.tmx",
      "maxRounds": 20, "weatherStart": ["晴", "晴", "阴", "晴", "阴"], "weatherType": ["普通"],
      "playerGeneralList": [{"uid": "Kestrin"}],
      "enemyGeneralList": [{"uid": "步兵1", "aiType": "主动出击"}]}, "battleStartPlot": [], "battleMiddlePlot": []})";
  const storybattle::BattleScript b01 = storybattle::parseBattleScript(battle, "s_plot01.json", "01");
  const storybattle::BattleScript b02 = storybattle::parseBattleScript(battle, "s_plot02.json", "02");
  // A script without a jump goes on to the battle of its own number, and that battle to the next
  // scene. A script with PlotJump goes to the scene it names instead.
  const std::string ends = "[[[" + cmd("Delay", "1") + "]]]";
  const std::string jumps = "[[[" + cmd("PlotJump", R"("r_plot09")") + "]]]";
  // The other tests leave these options at their defaults. The chain stops at 03, the last scene,
  // so neither a battle 03 nor a scene 04 is asked for.
  storyscene::StoryDataCheckOptions chain;
  chain.firstScene = "01";
  chain.lastScene = "03";
  auto scene = [](const std::string& file, const std::string& text) {
    return storyscene::NamedStoryScript{file, storyscene::parseRPlotScript(text, file)};
  };

  // 01 -> battle 01 -> 02 -> battle 02 -> 03, the last: all there.
  auto problems = storyscene::checkStoryData(
      {scene("r_plot01.json", ends), scene("r_plot02.json", ends), scene("r_plot03.json", ends)}, {&b01, &b02},
      fixtureLookups(), chain);
  EXPECT_EQ(problems, std::vector<std::string>{});

  // Scene 02 missing; then a jump to a scene that is not there.
  problems = storyscene::checkStoryData({scene("r_plot01.json", ends), scene("r_plot03.json", ends)}, {&b01, &b02},
                                        fixtureLookups(), chain);
  // The gap is put down to battle 01, which leads to scene 02. Battle 02 and scene 03 lie behind
  // the gap and bring no report of their own.
  EXPECT_EQ(problems, std::vector<std::string>{
                          "r_plot02.json: missing, though the story chain goes on to it from s_plot01.json"});
  // No battle is given at all, yet the only problem is scene 09: the jump takes the place of
  // battle 01, so that battle is not missed.
  problems = storyscene::checkStoryData({scene("r_plot01.json", jumps)}, {}, fixtureLookups(), chain);
  EXPECT_EQ(problems, std::vector<std::string>{
                          "r_plot09.json: missing, though the story chain goes on to it from r_plot01.json"});
}

TEST_F(StoryDataCheckTest, AnAddItemWithoutItsNumberIsRefusedByTheReader) {
  try {
    storyscene::parseRPlotScript(oneList(cmd("AddItem", R"("恢复用米")")), "r_plot23.json");
    // Reached only if the reader accepts the text. Without it a reader that stopped refusing would
    // pass this test unnoticed.
    FAIL() << "accepted";
  } catch (const rules::DataError& e) {
    EXPECT_EQ(e.file(), "r_plot23.json");
    EXPECT_EQ(e.key(), "args");
    EXPECT_NE(std::string(e.what()).find("\"AddItem\" takes 2 arguments, not 1"), std::string::npos) << e.what();
  }
  // The same command with its number is accepted, which shows that the refusal was about the count
  // and not about the item or the file.
  EXPECT_NO_THROW(storyscene::parseRPlotScript(oneList(cmd("AddItem", R"("恢复用米", 0)")), "r_plot23.json"));
}

TEST_F(StoryDataCheckTest, AGeneralsSpritesAreTextsOfDigits) {
  // Entries are counted from 1 in the key, so 7x1 in second place is refused at animation[2]. A
  // single text in place of the list, or a list of two, is refused at the key as a whole. Bare
  // numbers are refused too: each entry must be a text.
  const struct {
    const char* animation;
    const char* key;  // refused at this key; nullptr: accepted
  } cases[] = {
      {R"(["700", "701", "702"])", nullptr},         {R"("700")", "animation"},
      {R"([700, 701, 702])", "animation[1]"},        {R"(["700", "7x1", "702"])", "animation[2]"},
      {R"(["700", "701", "../7"])", "animation[3]"}, {R"(["700", "701"])", "animation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.animation);
    const auto row = nlohmann::json::parse(std::string(R"({"armyType": "步兵", "wuli": 5, "tongshuai": 5, "zhili": 5,
        "minjie": 5, "yunqi": 5, "hpAddRate": 5, "mpAddRate": 3, "head": "9", "animation": )") +
                                           c.animation + "}");
    try {
      rules::detail::parseGeneralRow("general.json", "Corvath", row);
      // Getting here means the row was accepted, which is right only for the case without a key.
      EXPECT_EQ(c.key, nullptr) << "accepted";
    } catch (const rules::DataError& e) {
      // This must stop the case before the key is compared below, since a null pointer cannot be
      // compared with a text.
      ASSERT_NE(c.key, nullptr) << e.what();
      EXPECT_EQ(e.file(), "general.json");
      EXPECT_EQ(e.row(), "Corvath");
      EXPECT_EQ(e.key(), c.key);
    }
  }
}

TEST_F(StoryDataCheckTest, EveryPersonOfTheCastJoinsAndLevels) {
  int persons = 0;
  for (const std::string& role : storyscene::RPlotRoleInfo::names()) {
    // The cast also holds roles that have no general row; they cannot join and are passed over.
    // The count of persons at the end keeps the test from passing if this skipped nearly everyone.
    if (!rules::InfoUtil::getGeneralConfig(role)) continue;  // a generic extra
    ++persons;
    core::EventMgr::triggerEvent(core::EventConst::ADD_PLAYER, role, std::string("add"), 1);
    // The record is looked up straight after the event, so joining has to be finished by the time
    // triggerEvent returns.
    const auto record = world::GeneralDataMgr::isExisted(role);
    ASSERT_TRUE(record) << role;
    // The level is read first and compared with one more, so the test does not depend on the level
    // at which a person joins.
    const int level = record->getLevel();
    record->levelUp();
    EXPECT_EQ(record->getLevel(), level + 1) << role;
    EXPECT_GT(record->getMaxHp(), 0) << role;
  }
  EXPECT_GT(persons, 100);
}

// The line that nobody on the stage can say is skipped at run time, and the
// log names the script, the place and the role.
TEST_F(StoryDataCheckTest, AtRunTimeASkippedLineIsLoggedWithItsPlace) {
  // The capture has to be in place before the script starts, or the message would be logged before
  // anyone listens.
  coretest::LogCapture log;
  play(oneList(R"({"cmd": "LoadBackground", "args": ["MMap-62"]}, )" + say("Junessa")));
  advance(0.1);
  // The background does exist, so the skipped line is the only cause of an error, and it must be
  // logged once, not again on each frame.
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("scene 1 section 1: Dialog of Junessa, who is not on the stage"), std::string::npos)
      << log.errors()[0];
}

}  // namespace
