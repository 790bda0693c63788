// Story chapters 46 to 58 and the test camp as shipped: the steps each script
// must open with (or hold whole), and every script played headless from its
// start to its hand-over on the virtual clock, with the quick-dialog setting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "rplot_fixture.h"
#include "ui/ChatDialog.h"
#include "ui/RichLabel.h"

namespace {

namespace EC = core::EventConst;

// One step as a line: the command and its arguments, the story's own text
// (spoken lines, narration, titles, scene names) as "…", a block as its
// steps in brackets, a section's items joined by " ; ".
std::string describe(const core::Value& v) {
  // A value without a cmd field is taken as a block and its members are described by recursion, so
  // a block inside a block comes out as nested brackets. Lists count from 1 up to and including
  // length(). A block holding ShowMenu false and a Dialog by Kestrin gives "[ShowMenu false |
  // Dialog Kestrin …]", and one with no steps gives "[]".
  if (!v.has("cmd")) {
    std::string s = "[";
    for (std::size_t i = 1; i <= v.length(); ++i) s += (i > 1 ? " | " : "") + describe(v.get(i));
    return s + "]";
  }
  const std::string cmd = v.stringOr("cmd", "");
  std::string s = cmd;
  const core::Value& args = v.get("args");
  // A command without an argument table is its bare name, which is how "FightButtonPressedTest"
  // stands in the expected lists.
  if (!args.isTable()) return s;
  for (std::size_t i = 1; i <= args.length(); ++i) {
    // Which argument is hidden depends on the command. A Dialog keeps argument 1, its speaker, and
    // hides argument 2. The title, scene name and SceneDialog commands hide argument 1 and keep
    // the rest, so a SceneDialog still shows its three mode words, as in "SceneDialog … 换页 不换行
    // 不等待". A new command that carries prose must be added here, or its wording becomes part of
    // the expected steps.
    const bool storyText = (cmd == "Dialog" && i == 2) ||
                           (i == 1 && (cmd == "RSetTitle" || cmd == "RShowSceneName" || cmd == "SceneDialog"));
    const core::Value& a = args.get(i);
    // This test comes before the type checks, so a text argument prints as "…" whatever its type
    // or content. A missing text at that position looks the same as long as the argument count
    // still reaches it.
    if (storyText) {
      s += " …";
    } else if (a.isBoolean()) {
      s += a.asBool() ? " true" : " false";
    } else if (a.isNumber()) {
      // A number that has no integer form prints as -1, so fractions can't be told apart in these
      // lines, nor from a real -1.
      s += " " + std::to_string(a.integer().value_or(-1));
    } else if (a.isString()) {
      s += " " + a.asString();
    } else if (a.isTable()) {
      // Condition tables are read by these two keys in this fixed order, so the line doesn't
      // depend on how the table stores its fields. A table argument with neither key adds nothing
      // to the line.
      for (const char* key : {"trueConditions", "falseConditions"}) {
        const core::Value& names = a.get(key);
        // Cuts the ten letters of "Conditions" off the key: "trueConditions" has 14 letters and
        // leaves "true", "falseConditions" has 15 and leaves "false". With the name Var645 under
        // the first key, the step reads "VarTest true:Var645".
        const std::string tag = std::string(key).substr(0, std::string(key).size() - 10);
        if (!names.isTable()) continue;
        for (std::size_t k = 1; k <= names.length(); ++k) s += " " + tag + ":" + names.get(k).string().value_or("");
      }
    }
  }
  return s;
}

// The separator differs from the " | " used inside a block, so one line shows both levels:
// "RolePressedTest Yrvane ; [Dialog Yrvane …]" is a section of two items, a trigger and a block
// with one step.
std::string describeSection(const core::Value& section) {
  std::string s;
  for (std::size_t i = 1; i <= section.length(); ++i) s += (i > 1 ? " ; " : "") + describe(section.get(i));
  return s;
}

// One row of the expected table: where to look in a script and what must stand there. Scene,
// section and item count from 1 like the script lists, which leaves 0 free as the "don't descend"
// mark. When section is 0 the item field is not used to pick anything.
struct Fixed {
  const char* index;
  int scene;
  int section;  // 0: the scene's sections, each one line
  int item;     // 0: the section's items; n: the steps of its block at item n
  bool whole;   // the list holds these steps and no more
  std::vector<std::string> steps;
};

// Rows are independent, and one script may have several. For script 58, {1, 0, 0} describes scene
// 1 section by section, {2, 1, 0} lists the items of section 1 in scene 2 and so starts with its
// VarTest guard, and {2, 1, 2} goes into the block behind that guard. Story text appears as "…"
// because describe() hides it, so rewording a line needs no change here, while adding, dropping or
// moving a step does.
const Fixed kFixed[] = {
    {"46",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "LoadBackground MMap-100",
      "RolePlay Junessa 50 9 down Junessa 0",
      "PlaySound Se_e_03.wav 0",
      "Delay 3",
      "RSetTitle …",
      "RShowSceneName …",
      "RoleMove Junessa down 50 19",
      "RolePlay Helvane 46 9 down Helvane 0",
      "RolePlay Rennoth 54 9 down Rennoth 0",
      "RoleMove Junessa down 50 46",
      "RoleMove Helvane down 46 36",
      "RoleMove Rennoth down 54 36",
      "RoleAction Junessa 0",
      "RoleAction Helvane 0",
      "RoleAction Rennoth 0",
      "Delay 3",
      "RoleAction Junessa 4",
      "Dialog Junessa …",
      "Delay 3",
      "RoleChangeDirection Junessa up 0",
      "Dialog Junessa …",
      "RoleAction Junessa 0",
      "Dialog Helvane …",
      "RoleAction Rennoth 8",
      "Dialog Rennoth …",
      "RoleAction Rennoth 0"}},
    {"47",
     1,
     1,
     1,
     true,
     {"ShowMenu false",
      "LoadBackground MMap-72",
      "RoleChange 商人01 403",
      "RoleChange Rennoth 399",
      "PlaySound Se_e_01.wav 0",
      "Delay 3",
      "RSetTitle …",
      "RShowSceneName …",
      "RolePlay Rennoth 6 50 right Rennoth 0",
      "RoleMove Rennoth right 52 50",
      "Dialog Rennoth …",
      "RolePlay 商人01 96 56 left 商人01 0",
      "RoleMove 商人01 left 60 56",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "Dialog Rennoth …",
      "Dialog 商人01 …",
      "RoleMove Rennoth right 99 50",
      "RoleDisappear Rennoth",
      "PlaySound Se_e_01.wav 255",
      "RoleChange 商人01 339",
      "RoleChange Rennoth 13"}},
    {"48",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "PlayMusic Track15",
      "Delay 3",
      "LoadBackground MMap-108",
      "RolePlay Lathric 45 38 left Lathric 12",
      "RSetTitle …",
      "RShowSceneName …",
      "RolePlay Coswyn 49 96 right Coswyn 0",
      "RoleMove Coswyn up 49 81",
      "RoleAction Coswyn 0",
      "Delay 3",
      "RoleChangeDirection Coswyn left 0",
      "Delay 8",
      "RoleChangeDirection Coswyn right 0",
      "Dialog Coswyn …",
      "Delay 5",
      "RoleChangeDirection Coswyn up 0",
      "Dialog Coswyn …",
      "RoleMove Coswyn up 49 42",
      "Delay 0",
      "RoleMove Coswyn up 45 42",
      "RoleAction Coswyn 0",
      "Delay 3",
      "RoleAction Coswyn 5",
      "Dialog Coswyn …",
      "RoleAction Coswyn 0",
      "Dialog Lathric …",
      "Dialog Lathric …"}},
    {"49",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "LoadBackground MMap-98",
      "RolePlay Osgarn 67 53 left Osgarn 0",
      "RolePlay Kelvorn 53 53 right Kelvorn 0",
      "PlaySound Se_e_08.wav 0",
      "Delay 3",
      "RSetTitle …",
      "RShowSceneName …",
      "Delay 3",
      "RoleAction Kelvorn 13",
      "Dialog Kelvorn …",
      "RoleAction Kelvorn 0",
      "Delay 3",
      "RoleChangeDirection Osgarn down 0",
      "Dialog Osgarn …",
      "Dialog Kelvorn …",
      "RoleChangeDirection Osgarn left 0",
      "Dialog Osgarn …",
      "Dialog Kelvorn …",
      "RoleAction Osgarn 4",
      "Dialog Osgarn …",
      "RoleAction Osgarn 0",
      "Dialog Kelvorn …"}},
    {"50",
     1,
     1,
     1,
     false,
     {"LoadBackground MMap-113",
      "PlaySound Se_e_08.wav 0",
      "Delay 3",
      "RSetTitle …",
      "RShowSceneName …",
      "RolePlay Pastrel 70 96 up Pastrel 0",
      "RoleMove Pastrel up 70 86",
      "RolePlay Ithmar 70 96 up Ithmar 0",
      "RoleMove Pastrel up 70 46",
      "RoleMove Ithmar up 70 56",
      "Delay 3",
      "RoleAction Ithmar 5",
      "Dialog Ithmar …",
      "RoleAction Ithmar 0",
      "Delay 3",
      "RoleChangeDirection Pastrel down 0",
      "Dialog Pastrel …",
      "RoleAction Ithmar 8",
      "Dialog Ithmar …",
      "RoleAction Ithmar 0",
      "Dialog Pastrel …",
      "RoleAction Ithmar 8",
      "Dialog Ithmar …",
      "RoleAction Ithmar 0",
      "Dialog Pastrel …"}},
    {"51",
     1,
     1,
     1,
     true,
     {"ShowMenu false",
      "LoadBackground MMap-72",
      "RolePlay Junessa 6 52 right Junessa 0",
      "RolePlay Helvane 6 52 right Helvane 0",
      "PlaySound Se_e_03.wav 0",
      "Delay 3",
      "RSetTitle …",
      "RShowSceneName …",
      "RoleMove Junessa right 16 52",
      "Delay 0",
      "RoleMove Junessa right 69 52",
      "RoleMove Helvane right 59 52",
      "RoleAction Junessa 0",
      "RoleAction Helvane 0",
      "Delay 3",
      "RoleAction Junessa 4",
      "Dialog Junessa …",
      "RoleAction Helvane 5",
      "Dialog Helvane …",
      "RoleChangeDirection Junessa left 0",
      "RoleAction Helvane 0",
      "Delay 3",
      "RoleAction Helvane 19",
      "Dialog Helvane …",
      "RoleAction Helvane 0",
      "Dialog Junessa …",
      "Delay 3",
      "RoleAction Junessa 19",
      "Dialog Junessa …",
      "RoleAction Junessa 0",
      "Dialog Helvane …",
      "Delay 3",
      "RoleAction Helvane 8",
      "Dialog Helvane …",
      "RoleAction Helvane 0",
      "RoleAction Junessa 5",
      "Dialog Junessa …",
      "RoleChangeDirection Junessa right 0",
      "Delay 3",
      "Dialog Helvane …",
      "Delay 5",
      "RoleChangeDirection Helvane right 19",
      "Dialog Helvane …",
      "RoleAction Helvane 0",
      "RoleMove Junessa right 96 52",
      "RoleMove Helvane right 86 52",
      "RoleDisappear Junessa",
      "RoleMove Helvane right 96 52",
      "Delay 3",
      "PlaySound Se_e_03.wav 255"}},
    {"52",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "PlayMusic Track15",
      "Delay 3",
      "LoadBackground MMap-57",
      "RolePlay Yrvane 46 76 up Yrvane 0",
      "RSetTitle …",
      "RShowSceneName …",
      "RolePlay Kestrin 53 6 down Kestrin 0",
      "RoleMove Kestrin down 53 19",
      "RoleAction Kestrin 0",
      "Dialog Kestrin …",
      "RoleMove Kestrin down 53 61",
      "RoleAction Kestrin 0",
      "Dialog Kestrin …",
      "RoleChangeDirection Yrvane right 0",
      "Dialog Yrvane …",
      "RoleAction Kestrin 5",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0",
      "Dialog Yrvane …",
      "Dialog Kestrin …",
      "Dialog Yrvane …",
      "Dialog Kestrin …",
      "Delay 10",
      "RoleChangeDirection Yrvane up 0",
      "Dialog Yrvane …"}},
    {"53",
     1,
     1,
     1,
     true,
     {"ShowMenu false",
      "PlayMusic Track17",
      "Delay 3",
      "LoadBackground MMap-94",
      "RolePlay Kestrin 51 77 up Kestrin 0",
      "RolePlay Pastrel 65 63 left Pastrel 0",
      "RolePlay Helvane 65 59 left Helvane 0",
      "RolePlay Rennoth 65 53 left Rennoth 0",
      "RolePlay Junessa 45 65 right Junessa 0",
      "RolePlay Yrvane 45 59 right Yrvane 0",
      "RolePlay Ithmar 45 53 right Ithmar 0",
      "RSetTitle …",
      "RShowSceneName …",
      "HeadChange 1",
      "Dialog Kestrin …",
      "HeadChange 0",
      "RoleChangeDirection Helvane down 0",
      "Delay 3",
      "RoleAction Helvane 8",
      "Dialog Helvane …",
      "RoleAction Helvane 0",
      "Dialog Kestrin …",
      "RoleAction Kestrin 19",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0",
      "RoleChangeDirection Helvane left 0",
      "ShowMenu true",
      "FightGeneralsInfo true 10 6"}},
    {"53",
     2,
     0,
     0,
     true,
     {"FightButtonPressedTest ; [ShowMenu false | Dialog Kestrin … | PlayMusic 无]",
      "RolePressedTest Pastrel ; [Dialog Pastrel …]", "RolePressedTest Helvane ; [Dialog Helvane … | Dialog Kestrin …]",
      "RolePressedTest Yrvane ; [Dialog Yrvane …]",
      "RolePressedTest Ithmar ; [Dialog Ithmar … | Dialog Pastrel … | Dialog Pastrel … | Dialog Ithmar …]",
      "RolePressedTest Rennoth ; [Dialog Rennoth …]",
      "RolePressedTest Junessa ; [Dialog Junessa … | Dialog Kestrin … | Dialog Yrvane …]"}},
    {"54",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "PlayMusic Track18",
      "Delay 3",
      "LoadBackground china",
      "HeadPortraitPlay Pastrel 131 222 Pastrel",
      "HeadPortraitPlay Kestrin 195 222 Kestrin",
      "SceneDialog … 换页 不换行 不等待",
      "Delay 5",
      "HeadPortraitDisappear Pastrel",
      "HeadPortraitMove Kestrin 163 222",
      "Delay 5",
      "SceneDialog … 不换页 不换行 等待",
      "PlayMusic Track17",
      "Delay 3",
      "LoadBackground MMap-94",
      "RolePlay Kestrin 51 77 up Kestrin 0",
      "RolePlay Pastrel 65 63 left Pastrel 0",
      "RolePlay Helvane 65 59 left Helvane 0",
      "RolePlay Elbrant 65 53 left Elbrant 0",
      "RolePlay Junessa 45 65 right Junessa 0",
      "RolePlay Yrvane 45 59 right Yrvane 0",
      "RolePlay Ithmar 45 53 right Ithmar 0",
      "RSetTitle …",
      "RShowSceneName …",
      "Delay 3",
      "RoleAction Kestrin 5",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0"}},
    {"54",
     2,
     0,
     0,
     true,
     {"FightButtonPressedTest ; [Dialog Kestrin … | ShowMenu false | PlayMusic 无]",
      "RolePressedTest Pastrel ; [Dialog Pastrel … | Dialog Pastrel …]",
      "RolePressedTest Elbrant ; [Dialog Elbrant … | Dialog Elbrant …]", "RolePressedTest Yrvane ; [Dialog Yrvane …]",
      "RolePressedTest Helvane ; [Dialog Helvane … | Dialog Helvane …]", "RolePressedTest Junessa ; [Dialog Junessa …]",
      "RolePressedTest Ithmar ; [Dialog Ithmar …]"}},
    {"55",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "PlayMusic Track18",
      "LoadBackground china",
      "HeadPortraitPlay Kestrin 167 227 Kestrin",
      "HeadPortraitPlay Pastrel 14 191 Pastrel",
      "SceneDialog … 换页 不换行 不等待",
      "Delay 5",
      "HeadPortraitMove Pastrel 77 148",
      "Delay 5",
      "SceneDialog … 不换页 不换行 不等待",
      "Delay 10",
      "HeadPortraitMove Kestrin 141 188",
      "Delay 5",
      "SceneDialog … 不换页 换行 不等待",
      "Delay 5",
      "HeadPortraitDisappear Pastrel",
      "Delay 5",
      "HeadPortraitMove Kestrin 109 168",
      "SceneDialog … 不换页 不换行 等待",
      "PlayMusic Track17",
      "Delay 3",
      "LoadBackground MMap-94",
      "RolePlay Kestrin 51 77 up Kestrin 0",
      "RolePlay Pastrel 65 63 left Pastrel 0",
      "RolePlay Rennoth 65 53 left Rennoth 0",
      "RolePlay Junessa 45 65 right Junessa 0",
      "RolePlay Yrvane 45 59 right Yrvane 0"}},
    {"55",
     2,
     0,
     0,
     true,
     {"FightButtonPressedTest ; [Dialog Kestrin … | ShowMenu false | PlayMusic 无]",
      "RolePressedTest Pastrel ; [Dialog Pastrel … | Dialog Kestrin … | Dialog Pastrel …]",
      "RolePressedTest Helvane ; [Dialog Helvane … | Dialog Helvane … | Dialog Kestrin … | Dialog Helvane … | Dialog "
      "Yrvane … | Dialog Helvane … | Dialog Yrvane …]",
      "RolePressedTest Yrvane ; [Dialog Yrvane …]", "RolePressedTest Junessa ; [Dialog Junessa … | Dialog Kestrin …]"}},
    {"56",
     1,
     1,
     1,
     false,
     {"ShowMenu false",
      "PlayMusic Track2",
      "Delay 3",
      "LoadBackground china",
      "HeadPortraitPlay Kestrin 69 136 Kestrin",
      "HeadPortraitPlay Pastrel 145 96 Pastrel",
      "SceneDialog … 换页 不换行 不等待",
      "Delay 5",
      "HeadPortraitMove Kestrin 81 96",
      "Delay 5",
      "SceneDialog … 不换页 不换行 不等待",
      "Delay 5",
      "HeadPortraitDisappear Pastrel",
      "Delay 5",
      "SceneDialog … 不换页 不换行 等待",
      "LoadBackground MMap-94",
      "RolePlay Kestrin 55 81 up Kestrin 0",
      "RolePlay Pastrel 65 65 left Pastrel 0",
      "RolePlay Elbrant 65 53 left Elbrant 0",
      "RolePlay Junessa 45 65 right Junessa 0",
      "RolePlay Yrvane 45 59 right Yrvane 0",
      "RolePlay Dravik 45 53 right Dravik 0",
      "RSetTitle …",
      "RShowSceneName …",
      "Delay 3",
      "RoleAction Kestrin 5",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0"}},
    {"57",
     1,
     1,
     1,
     true,
     {"ShowMenu false",
      "PlayMusic Track2",
      "Delay 3",
      "LoadBackground MMap-94",
      "RolePlay Kestrin 51 77 up Kestrin 0",
      "RolePlay Pastrel 65 63 left Pastrel 0",
      "RolePlay Helvane 65 59 left Helvane 0",
      "RolePlay Rennoth 65 53 left Rennoth 0",
      "RolePlay Junessa 45 65 right Junessa 0",
      "RolePlay Yrvane 45 59 right Yrvane 0",
      "RolePlay Ithmar 45 53 right Ithmar 0",
      "RSetTitle …",
      "RShowSceneName …",
      "Delay 3",
      "RolePlay Osgarn 55 23 down Osgarn 0",
      "Delay 3",
      "Dialog Osgarn …",
      "RoleAction Kestrin 5",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0",
      "RoleMove Osgarn down 55 65",
      "Delay 3",
      "RoleAction Osgarn 8",
      "Dialog Osgarn …",
      "Dialog Osgarn …",
      "RoleAction Osgarn 0",
      "RoleAction Kestrin 5",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0",
      "Delay 3",
      "RoleAction Osgarn 8",
      "Dialog Osgarn …",
      "Dialog Osgarn …",
      "RoleAction Osgarn 0",
      "RoleAction Kestrin 19",
      "Dialog Kestrin …",
      "RoleAction Kestrin 0",
      "Delay 3",
      "Dialog Kestrin …",
      "Dialog Osgarn …",
      "Delay 5",
      "RoleChangeDirection Osgarn right 0",
      "Dialog Osgarn …",
      "Delay 5",
      "RoleChangeDirection Osgarn up 0",
      "Dialog Osgarn …",
      "RoleMove Osgarn up 55 23",
      "RoleDisappear Osgarn",
      "ShowMenu true",
      "FightGeneralsInfo true 15 10"}},
    {"57",
     2,
     0,
     0,
     true,
     {"FightButtonPressedTest ; [Dialog Kestrin … | ShowMenu false | PlayMusic 无]",
      "RolePressedTest Pastrel ; [Dialog Pastrel … | Dialog Kestrin …]", "RolePressedTest Helvane ; [Dialog Helvane …]",
      "RolePressedTest Rennoth ; [Dialog Rennoth … | Dialog Kestrin … | Dialog Rennoth …]",
      "RolePressedTest Junessa ; [Dialog Junessa …]", "RolePressedTest Yrvane ; [Dialog Yrvane …]",
      "RolePressedTest Ithmar ; [Dialog Ithmar … | Dialog Kestrin … | Dialog Ithmar …]"}},
    {"58", 1, 0, 0, true, {"[ShowMenu false]"}},
    {"58", 2, 1, 0, false, {"VarTest true:Var645"}},
    {"58",
     2,
     1,
     2,
     false,
     {"PlayMusic Track15",
      "LoadBackground MMap-57",
      "RolePlay Coswyn 54 83 up Coswyn 11",
      "RSetTitle …",
      "RShowSceneName …",
      "Dialog Coswyn …",
      "Dialog Coswyn …",
      "Dialog Coswyn …",
      "PlaySound Se38.wav 1",
      "RoleAction Coswyn 12",
      "Dialog Coswyn …",
      "Delay 10",
      "RolePlay Kestrin 53 6 down Kestrin 0",
      "RoleMove Kestrin down 53 21",
      "RoleAction Kestrin 0",
      "Dialog Kestrin …",
      "RoleMove Kestrin down 53 61",
      "RoleAction Kestrin 0",
      "Dialog Kestrin …",
      "RolePlay Pastrel 49 6 down Pastrel 0",
      "RoleMove Pastrel down 49 53",
      "RoleAction Pastrel 0",
      "Dialog Pastrel …"}},
    {"999",
     1,
     1,
     1,
     true,
     {"PlayMusic Track17", "LoadBackground MMap-62", "RoleAddOrLevel Kestrin add 0", "RoleAddOrLevel Pastrel add 0",
      "AddItem 大剑 0", "AddItem 皮盔 0", "AddItem 钢枪 0", "AddItem 太平清领道 0",
      "RolePlay Kestrin 50 67 up Kestrin 0", "RolePlay Pastrel 39 53 right Pastrel 0",
      "RolePlay Helvane 39 47 right Helvane 0", "RolePlay Junessa 39 41 right Junessa 0",
      "RolePlay Rennoth 61 53 left Rennoth 0", "RolePlay Osgarn 61 47 left Osgarn 0",
      "RolePlay Morvane 61 41 left Morvane 0", "RShowSceneName …", "Dialog Kestrin …", "ShowMenu true",
      "FightGeneralsInfo true 7 4 Pastrel"}},
    {"999", 2, 0, 0, true, {"FightButtonPressedTest ; [ShowMenu false | Dialog Kestrin … | PlayMusic 无]"}},
};

TEST_F(RPlotTest, TheScriptsOfTheLastChaptersHoldTheirFixedSteps) {
  storyscene::setRPlotScriptDir("");
  for (const auto& f : kFixed) {
    // The trace names the row in every failure below, since all rows share the same assertions.
    SCOPED_TRACE(std::string("r_plot") + f.index + " scene " + std::to_string(f.scene) + " section " +
                 std::to_string(f.section) + " item " + std::to_string(f.item));
    const core::Value script = storyscene::loadRPlotScript(f.index);
    // Checked for every row that looks at scene 1, whatever its section field is, and counted on
    // the script itself rather than on the described lines.
    if (f.scene == 1) {
      EXPECT_EQ(script.get(1).length(), 1u) << "the first scene has one section";
    }
    const core::Value& scene = script.get(f.scene);
    std::vector<std::string> got;
    // Section 0 flattens the whole scene: each section becomes one string, trigger and block
    // together. Scene 2 of script 53 gives seven strings, one for the fight button and six for
    // actors.
    if (f.section == 0) {
      for (std::size_t i = 1; i <= scene.length(); ++i) got.push_back(describeSection(scene.get(i)));
    } else {
      const core::Value& sec = scene.get(f.section);
      // Item 0 keeps the section's own items as the list. Any other number steps into the block at
      // that position, so the strings below are single steps and not one bracketed line.
      const core::Value& list = f.item == 0 ? sec : sec.get(f.item);
      // Only rows that enter the first block of scene 1 claim that it stands alone. Script 58 is
      // left out by this condition, as its later rows look at scene 2, where a guard comes before
      // the block.
      if (f.item == 1 && f.scene == 1) {
        EXPECT_EQ(sec.length(), 1u) << "one block carries the first scene";
      }
      for (std::size_t i = 1; i <= list.length(); ++i) got.push_back(describe(list.get(i)));
    }
    // A whole list must match in length as well as content, so a step appended to the script fails
    // the row. An opening is compared only as far as the row goes, and later steps are free to
    // change.
    if (f.whole) {
      EXPECT_EQ(got, f.steps);
    } else {
      // Must come before the resize: on a shorter list, resize would grow it with empty strings
      // and the comparison would report blank steps in place of a missing tail. Being an ASSERT,
      // it also ends the test, so the rows after it are not run.
      ASSERT_GE(got.size(), f.steps.size());
      got.resize(f.steps.size());
      EXPECT_EQ(got, f.steps);
    }
  }
}

// The high road's scene 32 opens as scene 46 does on the low road: the same
// 24 steps (stage, actors, cells, walks, poses, pauses and speakers); only
// the chapter title and the wording of one line may differ.
TEST_F(RPlotTest, TheHighRoadOfScript32OpensWithTheFirstStepsOf46) {
  storyscene::setRPlotScriptDir("");
  const core::Value script32 = storyscene::loadRPlotScript("32");
  const core::Value script46 = storyscene::loadRPlotScript("46");
  const core::Value& high = script32.get(1).get(2);
  // Section 2 of this scene is guarded: item 1 is the condition and item 2 the steps of the
  // branch. Checking the guard first makes sure the branch compared below is the one meant. Script
  // 46 has no guard at this place, so its block is item 1.
  ASSERT_EQ(high.get(1).stringOr("cmd", ""), "CareerismTest");
  const core::Value& branch = high.get(2);
  const core::Value& opening46 = script46.get(1).get(1).get(1);
  // Counted in the opening listed for script 46 above, step 24 is Helvane's first Dialog. The
  // steps after it belong to each script alone and are not compared.
  constexpr std::size_t kShared = 24;
  // Both lengths are checked before the loop, so that every index up to 24 exists on both sides.
  ASSERT_GE(branch.length(), kShared);
  ASSERT_GE(opening46.length(), kShared);
  int linesWorded = 0;
  for (std::size_t i = 1; i <= kShared; ++i) {
    const core::Value& a = branch.get(i);
    const core::Value& b = opening46.get(i);
    // Compares the full values, text included. Whatever gets past this line differs somewhere, and
    // the checks below decide whether that difference is allowed.
    if (a == b) continue;
    SCOPED_TRACE("step " + std::to_string(i) + ": " + describe(a) + " / " + describe(b));
    // describe() replaces story text by "…", so two steps that differ only in wording give equal
    // lines here. Another cell, pose, pause or speaker gives different lines and stops the test.
    ASSERT_EQ(describe(a), describe(b)) << "only story text may differ";
    const std::string cmd = a.stringOr("cmd", "");
    if (cmd == "Dialog") {
      ++linesWorded;
    } else {
      // Of the commands whose text is hidden, only the title may differ freely. A changed
      // RShowSceneName passes the comparison of described lines but fails here.
      EXPECT_EQ(cmd, "RSetTitle") << "the scene name and the other texts are the same";
    }
  }
  // Counts differing Dialog steps only; a differing title is not included in the limit.
  EXPECT_LE(linesWorded, 1);
}

// Collects every error line printed while a script plays.
class StoryChapterPlayTest : public RPlotTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the new game comes before the level and troop type so
    // that they are written into the fresh game state. The log sink goes in last, so errors_
    // starts with the play and not with this preparation.
    RPlotTest::SetUp();
    storyscene::setRPlotScriptDir("");
    world::gameData().newGame();  // the camps save automatically
    world::gameData().zhujiao.level = 1;
    world::gameData().zhujiao.bingzhong = "步兵";
    // Pictures and sheets are resources of their own, checked where they are
    // made; every other error line counts.
    previous_ = engine::setLogSink([this](engine::LogLevel level, std::string_view line) {
      // Matched by parts of the message text, so rewording either of these log messages would make
      // missing pictures count as errors again.
      const bool picture = line.find("stage picture") != std::string_view::npos ||
                           line.find("image not found") != std::string_view::npos;
      // The line arrives as a view and is copied into a string of its own, because it is read only
      // after the play has ended. Lines below Error level are dropped, and nothing is passed on to
      // the former sink.
      if (level == engine::LogLevel::Error && !picture) errors_.emplace_back(line);
    });
  }
  void TearDown() override {
    // The installed sink captures this fixture, so the former one has to be back before the
    // fixture object goes away. Restoring it ahead of the base TearDown also keeps teardown
    // messages out of errors_.
    engine::setLogSink(std::move(previous_));
    RPlotTest::TearDown();
  }

  // Every actor that a camp's touch block names.
  static std::vector<std::string> touchedActors(const core::Value& script) {
    std::vector<std::string> names;
    for (std::size_t s = 1; s <= script.length(); ++s)
      for (std::size_t t = 1; t <= script.get(s).length(); ++t) {
        // Only the first item of a section can be its trigger. In an ordinary section that item is
        // a block without a cmd field, which reads as "" and is skipped; a FightButtonPressedTest
        // is skipped as well. For scene 2 of script 53 this yields Pastrel, Helvane, Yrvane,
        // Ithmar, Rennoth and Junessa, in script order.
        const core::Value& first = script.get(s).get(t).get(1);
        if (first.stringOr("cmd", "") == "RolePressedTest") names.push_back(first.get("args").get(1).asString());
      }
    return names;
  }

  // Plays the script from its start: answers each choice with its first
  // entry and, in a camp, sends the lead general and Pastrel out. Returns
  // the NEXT_PLOT raises.
  std::vector<std::vector<std::any>> playThrough(const std::string& index) {
    // Forgets the dialog left by an earlier play; otherwise the loop could take an old choice box
    // for one of this script.
    ui::ChatDialogUtils::clearLastDialog();
    // Recording starts before the player runs, so a hand-over raised at any point of the play is
    // caught. The same record is what ends the loop below.
    auto next = record(EC::NEXT_PLOT);
    const core::Value script = storyscene::loadRPlotScript(index);
    world::gameData().setPlotInfo(core::PlotKind::Scene, index);
    auto& p = player(index);
    p.run();
    // Holding the answered box keeps it alive, so a later box can't turn up at the same address
    // and be mistaken for it.
    std::shared_ptr<ui::ChatDialog> answered;
    int choiceShownFor = 0;
    bool sortie = false;
    // Stops at the first NEXT_PLOT or after 60 * 900 = 54,000 frames. A script that hangs
    // therefore returns an empty list, and callers that check for one call fail instead of waiting
    // forever.
    for (int frame = 0; frame < 60 * 900 && next->calls.empty(); ++frame) {
      advanceFrames(1);
      auto box = ui::ChatDialogUtils::lastDialog();
      // The counter stands last in the condition, so it grows only on frames where an unanswered
      // choice is shown. The tap falls on the 31st such frame, which gives the box 30 frames on
      // screen first.
      if (box && box->hasChoices() && box != answered && ++choiceShownFor > 30) {
        const auto& piece = box->getChoiceLabels()[0]->getButtons()[0];
        // The point lies slightly inside the first piece of the first choice, in that piece's own
        // coordinates. It is converted to world space because tap() is given a place on the stage.
        const engine::Vec2 at = piece->convertToWorldSpace(engine::Vec2(3, 6));
        tap(at.x, at.y);
        answered = box;
        choiceShownFor = 0;
      }
      // Done once per play: the flag keeps the sortie from being sent again on later frames while
      // the player still reports the hook state. The stage is checked before the event, while the
      // camp is still waiting, and then the loop runs on until the hand-over.
      if (p.getIsHookPlot() && !sortie) {
        for (const auto& name : touchedActors(script))
          EXPECT_EQ(p.getRoles().count(name), 1u) << name << " is not on the camp stage";
        core::Value chosen = core::Value::list({"Kestrin", "Pastrel"});
        // The value carries both parts at once: the two names as list entries 1 and 2, and
        // maxLimit as a named field beside them.
        chosen.set("maxLimit", 15);
        core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, chosen);
        sortie = true;
      }
    }
    return next->calls;
  }
  std::vector<std::string> errors_;
  engine::LogSink previous_;
};

// Each case plays a whole script in the same fixture, so whatever one play changes in the game
// data carries over unless it is set again here. Scripts 46 and 58 are run with the variable both
// set and unset, the others with it unset.
TEST_F(StoryChapterPlayTest, EveryScriptPlaysToTheBattleOfItsIndexOnEitherRoad) {
  const struct {
    const char* index;
    bool highRoad;  // Var645 set
    bool camp;
  } cases[] = {
      {"46", false, false}, {"46", true, false},  {"47", false, false}, {"48", false, false},
      {"49", false, false}, {"50", false, false}, {"51", false, false}, {"52", false, false},
      {"53", false, true},  {"54", false, true},  {"55", false, true},  {"56", false, false},
      {"57", false, true},  {"58", false, false}, {"58", true, false},  {"999", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("r_plot") + c.index + (c.highRoad ? " with Var645" : " without Var645"));
    // Written for every case, also when false, because the value of the case before would
    // otherwise still hold.
    world::gameData().setVar("Var645", c.highRoad);
    errors_.clear();
    const auto calls = playThrough(c.index);
    // An ASSERT, since the lines below index calls[0]. It fails both when the script never handed
    // over and when it did so more than once.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(kind(calls[0][0]), core::PlotKind::Battle);
    EXPECT_EQ(str(calls[0][1]), c.index);
    // The first two arguments are the plot kind and the index; a camp adds a third. A camp flag
    // set wrongly in the table above shows up here.
    EXPECT_EQ(calls[0].size(), c.camp ? 3u : 2u) << "a camp hands its sortie list on";
    // errors_.front() is evaluated only when the expectation fails, which is when the list has an
    // entry, so an empty list is never read.
    EXPECT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_TRUE(reportedErrors().empty());
    // Detaches and releases this case's runner before the next pass asks for a player, so two
    // scripts don't run side by side.
    runner_->removeFromParent();
    runner_.reset();
  }
}

TEST_F(StoryChapterPlayTest, TheDisguisesEndInTheSetsLaterScenesDraw) {
  // Row 47 above ends with two RoleChange steps, after the actors have played under other sets.
  // They are reached only by playing the script to its end, so the results are read after the call
  // returns.
  playThrough("47");
  // The values expected here are those held in the role info, not the numbers 339 and 13 written
  // in the RoleChange steps.
  EXPECT_EQ(storyscene::RPlotRoleInfo::findExact("商人01")->res, 169);
  EXPECT_EQ(storyscene::RPlotRoleInfo::findExact("Rennoth")->res, 6);
}

TEST_F(StoryChapterPlayTest, TheClosingScriptPlaysTheEndingOfTheRoadTaken) {
  // Both roads run in one test, so the variable is written on each pass and the runner is released
  // at the end of each.
  for (const bool highRoad : {true, false}) {
    world::gameData().setVar("Var645", highRoad);
    // Declared before the event table, because the handlers hold a reference to it and must not
    // outlive it.
    std::vector<std::string> seen;
    core::EventTable table;
    table.add(EC::UPDATE_SECTION_INDEX,
              [&](const core::EventArgs& a) { seen.push_back("section " + std::to_string(std::any_cast<int>(a[0]))); });
    table.add(EC::SET_PLOT_TITLE, [&](const core::EventArgs&) { seen.push_back("title"); });
    // Registered before the play starts, so that the very first section event is already in the
    // list.
    table.registerAll();
    playThrough("58");
    // The guarded high-road section sets the title before section 2 starts;
    // without Var645 section 1 ends at its guard and section 2 titles instead.
    const std::vector<std::string> high{"section 1", "section 1", "title", "section 2", "section 3"};
    // "section 1" appears twice because numbering starts again with each scene: the first is the
    // single section of scene 1, the second the guarded section of scene 2. Only the place of
    // "title" differs between the two roads.
    const std::vector<std::string> low{"section 1", "section 1", "section 2", "title", "section 3"};
    EXPECT_EQ(seen, highRoad ? high : low);
    // The handlers refer to locals of this pass, so they have to be off before it ends. The
    // comparison above is an EXPECT, which lets a failed pass still reach this line.
    table.unregisterAll();
    runner_->removeFromParent();
    runner_.reset();
  }
}

TEST_F(StoryChapterPlayTest, TheTestCampRegistersTheLeadFirstAndListsTheSecondGeneral) {
  // Set up before the play, as both generals join in the first steps of the script.
  auto joins = record(EC::ADD_PLAYER);
  const auto calls = playThrough("999");
  // Guards the two index accesses below. The order follows the RoleAddOrLevel steps of row 999:
  // Kestrin is step 3 and Pastrel step 4.
  ASSERT_EQ(joins->calls.size(), 2u);
  EXPECT_EQ(str(joins->calls[0][0]), "Kestrin");
  EXPECT_EQ(str(joins->calls[1][0]), "Pastrel");
  ASSERT_EQ(calls.size(), 1u);
}

}  // namespace
