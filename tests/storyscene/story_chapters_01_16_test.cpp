// The shipped story scenes of the prologue and chapters 1 to 16: the steps
// their openings must pass to the player, the stage rules every one of them
// keeps, and a headless play of each from its start to its hand-over, with
// the kept variables its guards read set and unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "engine/Director.h"
#include "rplot_fixture.h"
#include "sortie_screen_drive.h"
#include "ui/ChatDialog.h"
#include "ui/UIHelper.h"

namespace {

using core::Value;
namespace EC = core::EventConst;

// One step written as the tokens its checks compare: the command, then its
// arguments, with the story's own texts left out ("D Osgarn" for a line of
// Osgarn). Blocks open with "{" and close with "}".
std::string arg(const Value& v) {
  // Strings pass through unchanged, so directions, file names and the Chinese flags of SceneDialog
  // are compared letter for letter.
  if (v.isString()) return v.asString();
  // A false and a whole number 0 both become "0". That is why the tables can write "SM 0" for a
  // ShowMenu whose argument is false.
  if (v.isBoolean()) return v.asBool() ? "1" : "0";
  if (auto i = v.integer()) return std::to_string(*i);
  // Whatever is no string, boolean or whole number becomes "?". No table entry contains that
  // token, so such an argument shows up as a mismatch in the comparison instead of stopping the
  // run.
  return "?";
}

// Flattens a nested script value into one list of tokens by walking it depth first and appending
// to `out`. A value with a "cmd" field is a step and gives exactly one token. A value without one
// is taken for a block, whose items are written between "{" and "}", so nesting survives in the
// flat list and a step that slips out of its guarded block changes the sequence.
void signature(const Value& item, std::vector<std::string>& out) {
  if (!item.has("cmd")) {
    out.push_back("{");
    // Script lists count from 1, so the loop runs up to and including length().
    for (std::size_t i = 1; i <= item.length(); ++i) signature(item.get(i), out);
    out.push_back("}");
    return;
  }
  const std::string cmd = item.get("cmd").asString();
  const Value& a = item.get("args");
  auto at = [&](int i) { return arg(a.get(i)); };
  // Static, so the table is built on the first call and shared by the recursion. A command that is
  // missing here keeps its full name, which means a new command needs an entry only if the
  // expected steps are to use a short form for it.
  static const std::map<std::string, std::string> shortName = {
      {"Dialog", "D"},        {"RoleAction", "A"},        {"RoleChangeDirection", "T"}, {"RoleMove", "MV"},
      {"RolePlay", "RP"},     {"Delay", "DL"},            {"PlaySound", "SND"},         {"LoadBackground", "BG"},
      {"ShowMenu", "SM"},     {"RSetTitle", "TITLE"},     {"RShowSceneName", "NAME"},   {"Tip", "TIP"},
      {"SceneDialog", "SD"},  {"HeadPortraitPlay", "HP"}, {"HeadPortraitMove", "HM"},   {"RoleDisappear", "GONE"},
      {"PlayMusic", "MUSIC"}, {"HeadChange", "HC"},       {"RoleChange", "RC"},         {"PlotJump", "JUMP"},
      {"RoleAddOrLevel", "LV"}, {"AddItem", "ITEM"},      {"Else", "ELSE"},             {"VarTest", "VT"}};
  auto it = shortName.find(cmd);
  std::string s = it == shortName.end() ? cmd : it->second;
  // Only the first argument is kept. For a Dialog this leaves the speaker and drops the line
  // itself, so the wording of a story line can change without breaking these tests, while a change
  // of speaker cannot.
  if (cmd == "Dialog" || cmd == "RoleDisappear") {
    s += " " + at(1);
  } else if (cmd == "RolePlay") {
    // The arguments kept are the name, the column, the row, the direction and the action. An actor
    // placed at column 33 and row 56, facing right with action 0, becomes "RP Osgarn 33 56 right
    // 0". The fifth argument, the role id, is left out here and handled on its own.
    s += " " + at(1) + " " + at(2) + " " + at(3) + " " + at(4) + " " + at(6);
    // The id is written only when it differs from the name. Expected steps never carry an "id:"
    // part, so an actor placed under another id fails the comparison at exactly that step.
    if (at(5) != at(1)) s += " id:" + at(5);  // the role id is the role name
  } else if (cmd == "HeadPortraitPlay") {
    // Name and picture position; the fourth argument is the id and follows the same rule as for
    // actors on the stage.
    s += " " + at(1) + " " + at(2) + " " + at(3);
    if (at(4) != at(1)) s += " id:" + at(4);
  } else if (cmd == "SceneDialog") {
    // The first argument is the narration text and is skipped. The three that follow are the flags
    // for page, line break and waiting, as in "SD 换页 不换行 不等待".
    s += " " + at(2) + " " + at(3) + " " + at(4);
  } else if (cmd == "VarTest") {
    // The first argument of VarTest is a record with two lists of variable names. They are joined
    // with commas and parted by a slash: trueConditions of Var303 and Var703 with empty
    // falseConditions give "VT Var303,Var703/". The slash is written even when a side is empty, so
    // moving a variable from one side to the other changes the token.
    auto names = [&](const char* key) {
      std::string r;
      const Value& l = a.get(1).get(key);
      for (std::size_t i = 1; i <= l.length(); ++i) r += (i > 1 ? "," : "") + arg(l.get(i));
      return r;
    };
    s += " " + names("trueConditions") + "/" + names("falseConditions");
  } else if (cmd != "RSetTitle" && cmd != "RShowSceneName" && cmd != "Tip" && cmd != "ChoiceDialog") {
    // Every other command shows all its arguments in order, for example "MV Helvane right 62 41".
    // The four commands excluded by the condition come out as a bare name, so their arguments are
    // not compared.
    for (std::size_t i = 1; i <= a.length(); ++i) s += " " + arg(a.get(i));
  }
  out.push_back(s);
}

// Turns the indented text of a table entry into one expected token per line, to be matched with
// what signature() writes.
std::vector<std::string> steps(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Cuts the indentation. On an empty or all-space line the search returns npos and the erase
    // clears the whole line, which the next check then drops; the line break right after the
    // opening R"( disappears this way. Spaces at the end of a line are not cut and would make that
    // step fail.
    line.erase(0, line.find_first_not_of(' '));
    if (!line.empty()) r.push_back(line);
  }
  return r;
}

// The given steps of each script's first scene, in order; `whole` marks the
// scripts whose first scene is these steps and nothing more.
struct Opening {
  const char* index;
  bool whole;
  // One step per line in the notation of signature(). The outermost block is not written, because
  // the test renders its items and not the block itself; braces in the text therefore belong to
  // inner blocks.
  const char* given;
};

// The table starts at 02; script 01 is covered by the other tests here. To change an entry, write
// the step as signature() would print it. With `whole` false the text is a prefix, so steps added
// after it go unnoticed, while a step added inside it shifts all later ones and reports each
// position that no longer agrees.
const Opening kOpenings[] = {
    {"02", true, R"(
      SM 0
      BG MMap-50
      RP Osgarn 33 56 right 0
      RP Kestrin 51 41 down 0
      RP Helvane 59 41 down 0
      RP 官员01 51 71 up 0
      RP 官员02 59 71 up 0
      RP 士兵01 51 56 left 13
      SND Se_e_03.wav 0
      DL 3
      TITLE
      NAME
      A Osgarn 5
      D Osgarn
      A Osgarn 0
      D 士兵01
      A Kestrin 8
      D Kestrin
      A Kestrin 0
      D Osgarn
      A Helvane 19
      D Helvane
      A Helvane 0
      D Osgarn
      DL 5
      A 士兵01 5
      D 士兵01
      A 士兵01 0
      D Kestrin
      A Osgarn 19
      D Osgarn
      A Osgarn 0
      D Helvane
      DL 3
      MV Helvane right 62 41
      DL 0
      MV Helvane down 62 56
      DL 0
      MV Helvane right 92 56
      GONE Helvane
      DL 5
      D Osgarn
      A Osgarn 19
      D Osgarn
      A Osgarn 0
      DL 3
      A Kestrin 8
      D Kestrin
      A Kestrin 0
      SND Se_e_03.wav 255)"},
    {"03", false, R"(
      SM 0
      BG MMap-50
      RP Osgarn 33 54 right 0
      RP Kestrin 33 45 right 0
      RP 官员01 51 41 down 0
      RP 官员02 59 41 down 0
      RP 士兵01 51 71 up 0
      RP 士兵02 59 71 up 0
      SND Se_e_03.wav 0
      DL 3
      TITLE
      NAME
      T Osgarn up 0
      D Osgarn
      T Kestrin down 0
      D Kestrin
      A Osgarn 5
      D Osgarn
      A Osgarn 0
      DL 3
      A Kestrin 8
      D Kestrin
      D Kestrin
      A Kestrin 0
      D Osgarn
      T Osgarn left 0)"},
    {"04", false, R"(
      {
      VT Var303,Var703/
      SM 0
      BG MMap-95
      RP Osgarn 55 36 down 0
      RP Kestrin 43 69 right 0
      RP Pastrel 43 61 right 0
      RP Helvane 43 53 right 0
      RP Junessa 68 53 left 0
      RP Yrvane 68 61 left 0
      RP 士兵01 55 61 up 13
      SND Se_e_03.wav 0
      DL 3
      TITLE
      NAME
      D 士兵01
      D Osgarn
      A Yrvane 5
      D Yrvane
      A Yrvane 0
      D Osgarn
      T Kestrin up 0
      D Kestrin
      T Pastrel down 0
      D Pastrel
      DL 3
      A Yrvane 5
      D Yrvane
      A Yrvane 0
      T Kestrin right 0
      D Kestrin
      A Osgarn 8
      D Osgarn
      A Osgarn 0
      DL 3
      D Yrvane
      T Pastrel right 0
      D Pastrel
      DL 5
      D Osgarn
      SND Se_e_03.wav 255
      })"},
    {"05", false, R"(
      SM 0
      MUSIC Track20
      DL 3
      BG MMap-53
      RP Kestrin 30 55 right 0
      RP Osgarn 49 42 down 0
      RP Belkor 55 42 down 0
      RP Junessa 49 69 up 0
      RP Helvane 47 53 left 0
      RP Pastrel 47 59 left 0
      TITLE
      NAME
      DL 5
      T Osgarn left 0
      D Osgarn
      T Osgarn down 0
      DL 3
      A Helvane 8
      D Helvane
      A Helvane 0
      DL 3
      A Pastrel 8
      D Pastrel
      A Pastrel 0
      D Kestrin
      A Helvane 8)"},
    {"06", false, R"(
      MUSIC Track18
      DL 3
      SM 0
      BG china
      HP Kestrin 483 126
      HP Pastrel 547 126
      SD 换页 不换行 不等待
      DL 5
      HP Harrowin 370 105
      DL 5
      SD 不换页 换行 不等待
      DL 5
      HM Harrowin 409 77
      DL 5
      SD 不换页 不换行 等待
      SD 换页 不换行 不等待
      DL 5
      HM Kestrin 473 77
      DL 5
      SD 不换页 不换行 等待
      MUSIC 无
      DL 3
      MUSIC Track17
      DL 3
      BG MMap-62
      RP Kestrin 50 68 up 0
      RP Helvane 39 53 right 0)"},
    {"07", true, R"(
      SM 0
      {
      VT Var706/
      BG MMap-49
      JUMP r_plot09
      }
      BG MMap-49
      RP Kestrin 35 55 right 0
      RP Pastrel 51 55 left 0
      SND Se_e_03.wav 0
      TITLE
      DL 3
      NAME
      DL 3
      A Kestrin 5
      D Kestrin
      D Pastrel
      D Kestrin
      A Kestrin 0
      D Pastrel
      T Pastrel right 0
      D Pastrel
      D Kestrin
      T Pastrel left 0
      DL 3
      MV Pastrel left 49 55
      D Pastrel
      D Kestrin
      SND Se_e_03.wav 255)"},
    {"08", true, R"(
      SM 0
      {
      VT Var707/
      BG MMap-49
      JUMP r_plot09
      }
      BG MMap-49
      RP Kestrin 35 55 right 0
      RP Junessa 51 55 left 0
      SND Se_e_05.wav 0
      DL 3
      TITLE
      NAME
      DL 5
      A Kestrin 5
      D Kestrin
      D Junessa
      A Kestrin 0
      D Kestrin
      D Junessa
      A Kestrin 5
      D Kestrin
      D Junessa
      A Kestrin 0
      DL 3
      T Kestrin down 0
      D Kestrin
      D Junessa
      D Junessa
      T Kestrin right 0
      D Kestrin
      A Kestrin 19
      D Kestrin
      D Junessa
      SND Se_e_05.wav 255)"},
    {"09", true, R"(
      SM 0
      BG MMap-108
      RP Kestrin 45 99 up 0
      RP Pastrel 55 99 up 0
      SND Se_e_02.wav 0
      DL 3
      TITLE
      NAME
      MV Kestrin up 45 87
      MV Pastrel up 55 87
      RP Istrok 50 99 up 0
      MV Kestrin up 45 41
      MV Pastrel up 55 41
      MV Istrok up 50 53
      DL 3
      T Istrok down 0
      DL 3
      T Istrok down 4
      D Istrok
      T Kestrin right 0
      T Pastrel left 0
      DL 5
      D Kestrin
      T Pastrel down 0
      D Pastrel
      D Istrok
      T Istrok up 0
      D Kestrin
      D Pastrel
      T Istrok down 0
      D Istrok
      D Kestrin
      T Istrok up 0
      D Pastrel
      T Kestrin down 0
      D Kestrin
      MV Kestrin up 45 5
      MV Pastrel up 55 5
      MV Istrok up 50 13
      GONE Kestrin
      GONE Pastrel
      MV Istrok up 50 5
      GONE Istrok
      SND Se_e_02.wav 255)"},
    {"10", false, R"(
      SM 0
      BG MMap-62
      RP Osgarn 50 68 up 0
      RP Helvane 39 55 down 8
      RP Junessa 39 49 down 8
      RP 官员01 39 43 down 8
      RP Pastrel 61 55 down 8
      RP Kaldrove 61 49 down 8
      RP 官员02 61 43 down 8
      RP Kestrin 50 55 down 8
      SND Se_e_02.wav 0
      DL 3
      TITLE
      NAME
      D Osgarn
      D Kestrin
      D Osgarn
      D Kestrin
      MV Osgarn right 57 68
      DL 1
      MV Osgarn up 57 25
      DL 1
      MV Osgarn left 50 25
      DL 1
      MV Osgarn up 50 17
      GONE Osgarn)"},
    {"11", true, R"(
      SM 0
      {
      VT Var710/
      MUSIC Track15
      DL 3
      BG MMap-76
      RP Kestrin 60 67 up 0
      RP 士兵01 70 59 left 13
      RP 士兵02 70 67 left 13
      TITLE
      NAME
      TIP
      DL 5
      D Kestrin
      D Kestrin
      DL 5
      T Kestrin left 0
      DL 5
      D Kestrin
      DL 5
      D 士兵02
      DL 5
      T Kestrin right 0
      DL 5
      MV Kestrin right 66 67
      A Kestrin 0
      DL 5
      A Kestrin 7
      DL 5
      A Kestrin 0
      DL 5
      MV Kestrin left 60 67
      DL 10
      A Kestrin 7
      D Kestrin
      LV Pastrel level 0
      ITEM 凤凰羽衣 0
      DL 10
      D Kestrin
      D 士兵01
      D 士兵02
      A Kestrin 0
      DL 8
      D Kestrin
      MUSIC 无
      }
      MUSIC Track18
      DL 3
      BG china
      HP Pastrel 254 148
      HP Kestrin 318 148
      SD 换页 不换行 不等待
      DL 5
      HM Kestrin 339 107
      DL 5
      SD 不换页 不换行 不等待
      DL 8
      SD 不换页 换行 不等待
      DL 8
      HP Delvessa 428 179
      DL 5
      SD 不换页 不换行 不等待
      DL 8
      SD 不换页 换行 等待
      MUSIC 无)"},
    {"12", false, R"(
      SM 0
      BG MMap-88
      RP Kestrin 72 53 left 0
      RP Osgarn 55 39 down 0
      RP Corvath 49 39 down 0
      RP Belkor 43 39 down 0
      RP Kelvorn 37 39 down 0
      RP Pastrel 55 66 up 0
      RP Helvane 49 66 up 0
      RP Junessa 43 66 up 0
      RP Garnoth 37 66 up 0
      SND Se_e_01.wav 0
      DL 3
      TITLE
      NAME
      D Kestrin
      T Osgarn right 0
      D Osgarn
      T Osgarn down 0
      DL 3
      T Kestrin down 0
      D Kestrin
      T Corvath right 0
      D Corvath
      T Corvath down 0)"},
    {"13", false, R"(
      MUSIC Track18
      SM 0
      BG china
      HP Pastrel 252 147
      HP Kestrin 316 147
      SD 换页 不换行 不等待
      DL 5
      HM Kestrin 343 112
      DL 5
      SD 不换页 不换行 不等待
      DL 8
      SD 不换页 换行 不等待
      DL 5
      HP Tavrin 391 23
      DL 5
      SD 不换页 不换行 不等待
      DL 5
      HP Fennorak 472 2
      DL 5
      SD 不换页 不换行 不等待
      DL 8
      SD 不换页 换行 等待
      MUSIC 无
      BG MMap-49
      RP Kestrin 35 56 right 7
      RP Tavrin 53 41 down 0)"},
    {"14", true, R"(
      SM 0
      BG MMap-72
      HC 11
      RC Pastrel 409
      RP Tavrin 6 55 right 0
      RP Kestrin 6 47 right 0
      RP Ithmar 6 51 right 0
      SND Se_e_03.wav 0
      DL 3
      TITLE
      NAME
      MV Ithmar right 16 51
      DL 1
      MV Ithmar right 71 51
      MV Tavrin right 61 55
      MV Kestrin right 61 47
      A Kestrin 0
      A Tavrin 0
      A Ithmar 0
      D Kestrin
      D Tavrin
      T Kestrin down 0
      D Kestrin
      D Tavrin
      T Ithmar down 0
      DL 5
      D Kestrin
      D Tavrin
      T Ithmar right 0
      D Ithmar
      MV Ithmar right 96 51
      MV Tavrin right 86 55
      MV Kestrin right 86 47
      GONE Ithmar
      MV Kestrin right 96 47
      MV Tavrin right 96 55
      GONE Kestrin
      GONE Tavrin
      SND Se_e_03.wav 255)"},
    {"15", false, R"(
      SM 0
      MUSIC Track19
      DL 3
      BG MMap-62
      HC 11
      RC Morvane 407
      RP Kestrin 50 68 up 0
      RP Pastrel 36 53 right 0
      RP Ithmar 36 47 right 0
      RP Vandrel 64 53 left 0
      RP Tavrin 64 47 left 0
      TITLE
      NAME
      RP 士兵01 50 17 down 0
      D 士兵01
      D Kestrin
      MV 士兵01 down 50 22
      RP Lathric 50 17 down 0
      MV 士兵01 down 50 27
      MV Lathric down 50 22
      RP 士兵02 50 17 down 0
      MV 士兵01 down 50 53
      MV Lathric down 50 48
      MV 士兵02 down 50 43
      DL 1
      MV 士兵01 left 44 53
      MV Lathric down 50 53)"},
    {"16", false, R"(
      SM 0
      HC 11
      BG MMap-62
      RP Kestrin 50 68 up 0
      RP Pastrel 39 55 right 0
      RP Morvane 39 49 right 0
      RP Vandrel 61 55 left 0
      RP Elbrant 61 49 left 0
      SND Se_e_03.wav 0
      TITLE
      DL 3
      NAME
      D Kestrin
      T Vandrel down 0
      D Vandrel
      D Kestrin
      D Kestrin
      D Morvane
      T Vandrel left 0
      MV Morvane right 50 49
      DL 3
      T Morvane down 0
      D Morvane
      D Kestrin
      D Morvane
      MV Morvane up 50 17)"},
};

// Common base of the static checks and of StoryPlay, so that both read the same set of scripts.
class StoryChapters01To16Test : public RPlotTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the script directory chosen below is the last word on it for
    // the test.
    RPlotTest::SetUp();
    storyscene::setRPlotScriptDir("");  // the shipped scripts
  }
};

TEST_F(StoryChapters01To16Test, EachOpeningPassesItsGivenStepsInOrder) {
  for (const auto& o : kOpenings) {
    SCOPED_TRACE(std::string("r_plot") + o.index);
    const Value plot = storyscene::loadRPlotScript(o.index);
    // The assertions from here on describe the nesting the lookups rely on: a plot holds scenes, a
    // scene holds sections, a section holds items, and a block is an item without "cmd". If one
    // fails, the whole test ends and the remaining scripts of the table are not looked at.
    ASSERT_GE(plot.length(), 2u);  // later scenes follow the first
    const Value& scene1 = plot.get(1);
    ASSERT_EQ(scene1.length(), 1u);           // one section
    ASSERT_EQ(scene1.get(1).length(), 1u);    // holding one block
    const Value& block = scene1.get(1).get(1);
    ASSERT_FALSE(block.has("cmd"));
    std::vector<std::string> got;
    // Renders the items of the block one by one, which keeps its own braces out of `got`.
    for (std::size_t i = 1; i <= block.length(); ++i) signature(block.get(i), got);
    const auto want = steps(o.given);
    // Has to stop the test here: the loop below indexes `got` by the length of `want` and would
    // read past the end of a script that is too short.
    ASSERT_GE(got.size(), want.size());
    if (o.whole) {
      EXPECT_EQ(got.size(), want.size());
    }
    // Steps are compared one at a time so that a failure names its place. The number counts from 1
    // and includes the brace tokens, so it matches the position among the non-blank lines of the
    // table text.
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "step " << i + 1;
  }
}

// Every actor, walk and portrait of the range stays on the stage lattice and
// the picture, and speaks only where it has been placed since the last
// background: a line for a missing actor would be skipped without a word.
TEST_F(StoryChapters01To16Test, EveryScriptKeepsItsActorsOnTheStageAndSpeaksOnlyWithPlacedActors) {
  for (int n = 1; n <= 16; ++n) {
    char index[12];  // room for any int
    // Two digits with a leading zero, as the script names need: 1 gives "01" and 16 gives "16".
    std::snprintf(index, sizeof index, "%02d", n);
    SCOPED_TRACE(std::string("r_plot") + index);
    const Value plot = storyscene::loadRPlotScript(index);
    // Ids of the actors now on the stage. The list lives for one script and is carried from scene
    // to scene, since a later scene may go on with the actors an earlier one placed.
    std::vector<std::string> placed;
    // A std::function, because the walk calls itself for nested blocks. Steps are visited in
    // written order and guards are not evaluated, so the content of a guarded block counts as if
    // it had been played. `camp` is handed down unchanged to nested items.
    std::function<void(const Value&, bool)> walk = [&](const Value& item, bool camp) {
      if (!item.has("cmd")) {
        for (std::size_t i = 1; i <= item.length(); ++i) walk(item.get(i), camp);
        return;
      }
      const std::string cmd = item.get("cmd").asString();
      const Value& a = item.get("args");
      auto onStage = [&](const std::string& id) { return std::find(placed.begin(), placed.end(), id) != placed.end(); };
      if (cmd == "LoadBackground") {
        // A new background empties the stage, so every actor that acts after it has to be placed
        // again.
        placed.clear();
      } else if (cmd == "RolePlay") {
        const auto col = *a.get(2).integer(), row = *a.get(3).integer();
        // The openings above reach all four limits: columns 6 and 96 in chapter 14, rows 5 and 99
        // in chapter 9.
        EXPECT_TRUE(col >= 6 && col <= 96 && row >= 5 && row <= 99) << a.get(1).asString();
        // Actors are recorded by their id, while Dialog, RoleMove and the like name them by their
        // first argument. The presence check below works because the two are the same.
        EXPECT_EQ(a.get(5).asString(), a.get(1).asString());
        placed.push_back(a.get(5).asString());
      } else if (cmd == "RoleMove") {
        const auto col = *a.get(3).integer(), row = *a.get(4).integer();
        // Looks at the end cell of the walk alone; the cells passed on the way are not computed
        // here.
        EXPECT_TRUE(col >= 6 && col <= 96 && row >= 5 && row <= 99) << a.get(1).asString();
      } else if (cmd == "HeadPortraitPlay" || cmd == "HeadPortraitMove") {
        const auto x = *a.get(2).integer(), y = *a.get(3).integer();
        // Limits in picture coordinates, again met by the openings: x is 252 in chapter 13 and 547
        // in chapter 6, y is 2 in chapter 13 and 179 in chapter 11.
        EXPECT_TRUE(x >= 252 && x <= 547 && y >= 2 && y <= 179) << a.get(1).asString();
      }
      // Camp scenes answer a press, so their written order is not the order of play and says
      // nothing about who is on the stage. They are left out of this check but still pass through
      // the range checks above.
      if (!camp && (cmd == "Dialog" || cmd == "RoleAction" || cmd == "RoleChangeDirection" || cmd == "RoleMove" ||
                    cmd == "RoleDisappear" || cmd == "ChoiceDialog")) {
        EXPECT_TRUE(onStage(a.get(1).asString())) << cmd << " " << a.get(1).asString();
      }
      // Comes after the presence check, so an actor must be on the stage to leave it. All entries
      // of the id go, even if it was placed twice, and a later line of that actor then fails.
      if (cmd == "RoleDisappear") placed.erase(std::remove(placed.begin(), placed.end(), a.get(1).asString()), placed.end());
    };
    for (std::size_t s = 1; s <= plot.length(); ++s) {
      const Value& scene = plot.get(s);
      // The kind of a scene is read from the very first item of its first section. If that item is
      // a block it has no "cmd", and the scene counts as an ordinary one.
      const Value& first = scene.get(1).get(1);
      const bool camp = first.has("cmd") && (first.get("cmd").asString() == "FightButtonPressedTest" ||
                                             first.get("cmd").asString() == "RolePressedTest");
      walk(scene, camp);
    }
  }
}

// Plays a shipped script on the virtual clock with quick dialogs, picking the
// choice entry `pick` in every choice box and sending out the camp's sortie
// when the script waits at a camp, until it hands over (or the time is up).
class StoryPlay : public StoryChapters01To16Test {
 protected:
  // Returns the recorder of the hand-over event. Its list stays empty when the time runs out or
  // the sortie cannot be made, so callers have to check the number of calls before they read one.
  // `pick` counts from 0.
  std::shared_ptr<Recorder> playThrough(const std::string& index, int pick) {
    // Forgets the box of the play before, which the loop could otherwise take for a choice of this
    // script.
    ui::ChatDialogUtils::clearLastDialog();
    // Recording begins before the script runs, so a hand-over during run() itself is not missed.
    auto next = record(EC::NEXT_PLOT);
    auto& p = player(index);
    p.run();
    // Holding the answered box keeps it alive. A later box therefore cannot get the same address
    // and be mistaken for one that is already answered.
    std::shared_ptr<ui::ChatDialog> answered;
    bool sortie = false;
    // At most 54000 frames, which is 900 seconds at 60 frames a second, not counting the extra
    // seconds spent on choices and the camp. The first hand-over ends the loop.
    for (int frame = 0; frame < 60 * 900 && next->calls.empty(); ++frame) {
      advanceFrames(1);
      auto box = ui::ChatDialogUtils::lastDialog();
      if (box && box->hasChoices() && box != answered) {
        answered = box;
        advance(1);  // the rows fade in
        const auto& row = box->getChoiceLabels()[static_cast<std::size_t>(pick)]->getButtons()[0];
        // A point slightly inside the first piece of the chosen row, turned into world
        // coordinates, so the choice goes through the ordinary touch handling and not through a
        // direct call.
        const engine::Vec2 at = row->convertToWorldSpace(engine::Vec2(3, 6));
        tap(at.x, at.y);
      }
      // The camp panel stays of interest for many frames, but the sortie must be sent once; the
      // flag sees to that.
      if (p.getIsHookPlot() && p.getUI()->campPanel()->isVisible() && !sortie) {
        sortie = true;
        advance(1);
        p.getUI()->onFightButton();
        auto screen = sortie_drive::openScreen();
        // Leaving the loop here returns without a recorded hand-over, so a failed sortie appears
        // as a failed call count in the test.
        if (!screen || !sortie_drive::sortie(*screen, [this](float x, float y) { tap(x, y); })) break;
      }
    }
    return next;
  }
};

struct PlayCase {
  const char* index;
  std::vector<std::string> vars;  // set before the script starts
  int pick;                       // the entry taken in every choice
  core::PlotKind kind;            // the hand-over expected
  const char* to;
};

// Each case starts from a new world, plays one script and compares the single hand-over with the
// expected kind and name. Scripts with guards appear once for each outcome that matters: 01 leads
// to battle "00" without Var500 and to "01" with it.
TEST_F(StoryPlay, EveryScriptPlaysToItsHandOverWithItsGuardsSetAndUnset) {
  constexpr auto Battle = core::PlotKind::Battle;
  constexpr auto Scene = core::PlotKind::Scene;
  // Scripts 07 and 08 jump to scene 09 on their own variable, Var706 and Var707. Each is also
  // played with the other's variable set, which must change nothing.
  const PlayCase cases[] = {
      {"01", {}, 0, Battle, "00"},         {"01", {"Var500"}, 0, Battle, "01"},
      {"01", {"Var500"}, 1, Battle, "01"}, {"02", {}, 1, Battle, "02"},
      {"03", {}, 0, Battle, "03"},         {"03", {}, 1, Battle, "03"},
      {"04", {}, 0, Battle, "04"},         {"04", {"Var303"}, 0, Battle, "04"},
      {"04", {"Var703"}, 0, Battle, "04"}, {"04", {"Var303", "Var703"}, 0, Battle, "04"},
      {"05", {}, 0, Battle, "05"},         {"06", {}, 0, Battle, "06"},
      {"07", {}, 0, Battle, "07"},         {"07", {"Var706"}, 0, Scene, "09"},
      {"07", {"Var707"}, 0, Battle, "07"}, {"08", {}, 0, Battle, "08"},
      {"08", {"Var707"}, 0, Scene, "09"},  {"08", {"Var706"}, 0, Battle, "08"},
      {"09", {}, 0, Battle, "09"},         {"10", {}, 0, Battle, "10"},
      {"11", {}, 0, Battle, "11"},         {"11", {"Var710"}, 0, Battle, "11"},
      {"12", {}, 0, Battle, "12"},         {"13", {}, 0, Battle, "13"},
      {"13", {}, 1, Battle, "13"},         {"14", {}, 0, Battle, "14"},
      {"15", {}, 0, Battle, "15"},         {"15", {}, 1, Battle, "15"},
      {"16", {}, 0, Battle, "16"},
  };
  for (const auto& c : cases) {
    std::string label = std::string("r_plot") + c.index + " pick " + std::to_string(c.pick);
    for (const auto& v : c.vars) label += " " + v;
    SCOPED_TRACE(label);
    // Variables, items and choices of the case before must not leak into this one. The variables
    // are set after init(), since they belong to the newly made world.
    world::GameData::shutdown();
    world::GameData::init();
    world::gameData().sceneIndex.reset();
    for (const auto& v : c.vars) world::gameData().setVar(v, Value(true));
    auto titles = record(EC::SET_PLOT_TITLE);
    // Errors are counted as a difference, so one reported in an earlier case is not blamed on this
    // one.
    const auto errorsBefore = reportedErrors().size();
    auto next = playThrough(c.index, c.pick);
    EXPECT_EQ(reportedErrors().size(), errorsBefore);
    // Exactly one hand-over: none means the play got stuck, and two would mean the script went on
    // after it. The lines below index the first call and depend on this.
    ASSERT_EQ(next->calls.size(), 1u);
    EXPECT_EQ(kind(next->calls[0][0]), c.kind);
    EXPECT_EQ(str(next->calls[0][1]), c.to);
    if (c.kind == Scene) {  // the jump came before anything of the chapter
      EXPECT_TRUE(titles->calls.empty());
      EXPECT_TRUE(runner_->getRoles().empty());
      EXPECT_FALSE(runner_->getUI()->campPanel()->isVisible());
    }
    // Takes the finished runner off the stage before the next case creates its own, so that two
    // scripts never run side by side.
    runner_->removeFromParent();
    runner_.reset();
  }
}

// The choices and gifts leave their marks: the grain shared on the rain-night
// road sets its variable only when taken, the feather coat arrives only with
// its guard, and the prologue starts the ambition from nothing.
TEST_F(StoryPlay, ChoicesAndGiftsLeaveTheirMarksOnTheWorldState) {
  // Counts the coats by item id. Taking the difference around a play makes the result independent
  // of what a new world already holds.
  auto coats = [] {
    const auto& items = world::gameData().equipItems;
    return std::count_if(items.begin(), items.end(), [](const auto& e) { return e.itemId == "凤凰羽衣"; });
  };
  const struct {
    const char* index;
    std::vector<std::string> vars;
    int pick;
    const char* markVar;  // set after the play, or "" for none checked
    bool markSet;
    // Signed, so a coat that went missing would show as a negative difference.
    long coatsAdded;
  } cases[] = {
      {"03", {}, 0, "Var703", true, 0},
      {"03", {}, 1, "Var703", false, 0},
      {"11", {}, 0, "", false, 0},
      {"11", {"Var710"}, 0, "", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("r_plot") + c.index + " pick " + std::to_string(c.pick));
    world::GameData::shutdown();
    world::GameData::init();
    // Var710 opens the guarded block of script 11 that contains the AddItem step. Without it the
    // block is skipped and the count must stay the same.
    for (const auto& v : c.vars) world::gameData().setVar(v, Value(true));
    const auto before = coats();
    auto next = playThrough(c.index, c.pick);
    ASSERT_EQ(next->calls.size(), 1u);
    // Looks at the first character, so an entry with no variable name skips the check.
    if (*c.markVar) {
      EXPECT_EQ(world::gameData().checkVars({c.markVar}), c.markSet);
    }
    EXPECT_EQ(coats() - before, c.coatsAdded);
    runner_->removeFromParent();
    runner_.reset();
  }
  world::GameData::shutdown();
  world::GameData::init();
  // Starting from 50 makes the final 0 meaningful: it can only come about if the script itself
  // resets the value.
  world::gameData().setCareerism(50);
  auto next = playThrough("01", 1);  // the modest answer keeps the value the prologue set
  ASSERT_EQ(next->calls.size(), 1u);
  EXPECT_EQ(world::gameData().getCareerism(), 0);
}

}  // namespace
