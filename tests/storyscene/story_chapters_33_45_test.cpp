// Story chapters 33 to 45, the high road: each script's fixed steps as
// shipped, each script played headless from its start to its hand-over to
// the battle of its index with the plot variables it reads set or not, and
// the battles that set the variables later chapters read.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "battle/UnitRegistry.h"
#include "engine/Log.h"
#include "rplot_fixture.h"
#include "storybattle/story_battle_support.h"
#include "ui/ChatDialog.h"
#include "ui/RichLabel.h"

namespace {

namespace EC = core::EventConst;

// One line per item, nested blocks opened by "[" one level deeper; texts
// the writers chose (lines, titles, narration, choices) show as "~".
void renderItem(const core::Value& item, int depth, std::vector<std::string>& out) {
  // A depth of 1 gives ">", so an item standing directly in a section carries one mark, the
  // commands inside its block two, and those of a conditional inside that block three.
  const std::string pad(static_cast<std::size_t>(depth), '>');
  // An item without "cmd" is taken for a plain list of further items. Its end gets no line of its
  // own: a drop in the number of marks on the next line shows it. An empty block leaves just its
  // "[" line.
  if (!item.has("cmd")) {
    out.push_back(pad + "[");
    // Lists in core::Value count from 1, so the loop runs from 1 up to and including the length.
    for (std::size_t i = 1; i <= item.length(); ++i) renderItem(item.get(static_cast<std::int64_t>(i)), depth + 1, out);
    return;
  }
  const std::string cmd = item.stringOr("cmd", "");
  // Pairs of command and argument position, counted from 1 like the arguments. For Dialog the
  // speaker in position 1 is compared as it stands and the line in position 2 is masked; for
  // SceneDialog the text is masked while the page, line and wait words after it stay exact.
  const std::set<std::pair<std::string, std::size_t>> texts = {{"Dialog", 2},         {"SceneDialog", 1}, {"RSetTitle", 1},
                                                                 {"RShowSceneName", 1}, {"ChoiceDialog", 2}, {"Tip", 1}};
  std::string line = pad + cmd;
  const core::Value& args = item.get("args");
  for (std::size_t i = 1; i <= args.length(); ++i) {
    const core::Value& a = args.get(static_cast<std::int64_t>(i));
    std::string s;
    // The mask is looked up before the type is, so a listed position shows "~" whatever kind of
    // value the script holds there.
    if (texts.count({cmd, i})) {
      s = "~";
    } else if (a.isBoolean()) {
      s = a.asBool() ? "true" : "false";
    } else if (a.isNumber()) {
      // Numbers are written as integers; -1 appears where integer() yields no value.
      s = std::to_string(a.integer().value_or(-1));
    } else if (a.isString()) {
      // Strings go in without quotes, so the string "3" and the number 3 give the same line. An
      // empty string still adds its separating space, which leaves a trailing blank in the line.
      s = a.asString();
    } else if (a.isTable() && (a.has("trueConditions") || a.has("falseConditions"))) {
      // A condition table becomes one argument: the names under trueConditions {Var735, Var835}
      // read "t=Var735,Var835". The keys are taken in this fixed order, so with both present "t="
      // comes before "f=" and the result does not hang on how the table was written.
      for (const auto& [key, tag] : {std::pair{"trueConditions", "t="}, std::pair{"falseConditions", "f="}}) {
        if (!a.has(key)) continue;
        if (!s.empty()) s += " ";
        s += tag;
        const core::Value& names = a.get(key);
        for (std::size_t k = 1; k <= names.length(); ++k) s += (k > 1 ? "," : "") + names.get(static_cast<std::int64_t>(k)).asString();
      }
    } else {
      // What is left, such as a table without conditions, shows the same mark as a writer's text.
      // Its content therefore takes no part in the comparison.
      s = "~";
    }
    // The space goes before the argument, so a command without arguments, such as Else, ends
    // without a blank.
    line += " " + s;
  }
  out.push_back(line);
}

// Flattens a script, a list of scenes holding sections holding items, into lines that can be
// compared one by one. The "scene" and "section" lines carry no ">" while item lines carry at
// least one, so the levels stay apart, and the number of "scene" lines equals the number of
// scenes.
std::vector<std::string> render(const core::Value& plot) {
  std::vector<std::string> out;
  for (std::size_t s = 1; s <= plot.length(); ++s) {
    out.push_back("scene");
    const core::Value& scene = plot.get(static_cast<std::int64_t>(s));
    for (std::size_t c = 1; c <= scene.length(); ++c) {
      out.push_back("section");
      const core::Value& section = scene.get(static_cast<std::int64_t>(c));
      for (std::size_t i = 1; i <= section.length(); ++i) renderItem(section.get(static_cast<std::int64_t>(i)), 1, out);
    }
  }
  return out;
}

// The line breaks are dropped and a break at the very end adds no empty line. The step texts open
// right after R"( for the same reason: a break there would put an empty first line into the
// expected steps.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The fixed steps of each script: the whole script, or its opening (the
// first scene up to where the writers' own part begins; a first scene given
// whole ends with the "scene" line of the next one).
struct Fixed {
  // The chapter number as text, handed to loadRPlotScript as it is and shown in the failure trace.
  const char* index;
  // True demands that the script ends where the steps end; false compares the steps as a prefix
  // and leaves the rest of the script open.
  bool whole;
  // The expected lines in the form render() gives them, so a change to that form has to be carried
  // through all of these texts.
  const char* steps;
};
// Chapters 37, 44 and 45 are given whole. The steps of 34, 39 and 43 close with a "scene" line,
// which pins the end of their first scene: a command added there would stand where "scene" is
// expected. The remaining ones stop inside the first scene, so later commands may change freely.
const Fixed kFixed[] = {
    {"33", false, R"(scene
section
>[
>>PlayMusic Track20
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground MMap-85
>>RolePlay Kestrin 53 35 down Kestrin 0
>>RolePlay Pastrel 40 53 right Pastrel 0
>>RolePlay Helvane 40 59 right Helvane 0
>>RolePlay Junessa 40 65 right Junessa 0
>>RolePlay Rennoth 40 71 right Rennoth 0
>>RolePlay Tarvesk 70 53 left Tarvesk 0
>>RolePlay Elbrant 70 59 left Elbrant 0
>>RolePlay Pardeval 70 65 left Pardeval 0
>>RolePlay Vandrel 70 71 left Vandrel 0
>>RolePlay 老者01 53 53 up 老者01 0
>>RSetTitle ~
>>RShowSceneName ~
>>Dialog Kestrin ~
>>Dialog 老者01 ~
>>Dialog Kestrin ~
>>Dialog 老者01 ~
>>Dialog Kestrin ~
>>RoleAction 老者01 8
>>Dialog 老者01 ~)"},
    {"34", false, R"(scene
section
>[
>>ShowMenu false
>>LoadBackground MMap-94
>>RolePlay Pastrel 55 81 up Pastrel 0
>>RolePlay Helvane 45 65 right Helvane 0
>>RolePlay Rennoth 65 65 left Rennoth 0
>>PlaySound Se_e_00.wav 0
>>Delay 3
>>[
>>>VarTest t=Var311
>>>RSetTitle ~
>>[
>>>VarTest f=Var311
>>>RSetTitle ~
>>RShowSceneName ~
>>Delay 3
>>Dialog Helvane ~
>>RoleChangeDirection Helvane down 0
>>Dialog Helvane ~
>>Dialog Pastrel ~
>>RoleChangeDirection Rennoth down 0
>>Dialog Rennoth ~
>>RoleChangeDirection Pastrel right 0
>>Dialog Pastrel ~
>>Dialog Rennoth ~
>>RoleChangeDirection Pastrel up 0
>>Dialog Pastrel ~
>>Dialog Helvane ~
>>PlaySound Se_e_00.wav 255
scene)"},
    {"35", false, R"(scene
section
>[
>>ShowMenu false
>>LoadBackground MMap-94
>>RolePlay Kestrin 55 81 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Rennoth 65 65 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Elbrant 65 53 left Elbrant 0
>>PlaySound Se_e_08.wav 0
>>Delay 3
>>RSetTitle ~
>>RShowSceneName ~
>>[
>>>VarTest t=Var734
>>>RoleChangeDirection Pastrel down 0
>>>Dialog Pastrel ~
>>>RoleAction Pastrel 5
>>>Dialog Kestrin ~
>>>RoleAction Pastrel 0
>>>Dialog Pastrel ~
>>>RoleAction Pastrel 4
>>>Dialog Kestrin ~
>>>RoleAction Pastrel 0
>>>Dialog Pastrel ~)"},
    {"36", false, R"(scene
section
>[
>>ShowMenu false
>>LoadBackground MMap-94
>>RolePlay Kestrin 55 81 up Kestrin 0
>>RolePlay Helvane 45 65 right Helvane 0
>>RolePlay Rennoth 45 59 right Rennoth 0
>>RolePlay Tarvesk 65 65 left Tarvesk 0
>>[
>>>VarTest t=Var835
>>>RolePlay Pastrel 45 53 right Pastrel 0
>>[
>>>Else
>>>RolePlay Vandrel 45 53 right Vandrel 0
>>RolePlay Elbrant 65 53 left Elbrant 0
>>RolePlay Junessa 65 59 left Junessa 0
>>[
>>>VarTest t=Var735,Var835
>>>PlayMusic Track15
>>>Delay 3
>>>RShowSceneName ~
>>>RSetTitle ~
>>>Delay 3
>>>HeadChange 1
>>>Dialog Kestrin ~
>>>RoleChangeDirection Rennoth down 0
>>>Delay 3
>>>RoleAction Rennoth 8
>>>Dialog Rennoth ~)"},
    {"37", true, R"(scene
section
>[
>>ShowMenu false
>>PlayMusic Track17
>>Delay 3
>>LoadBackground MMap-94
>>RolePlay Kestrin 51 77 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Junessa 45 53 right Junessa 0
>>RolePlay Rennoth 65 63 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Elbrant 65 53 left Elbrant 0
>>RSetTitle ~
>>RShowSceneName ~
>>Dialog Kestrin ~
>>RoleChangeDirection Tarvesk down 0
>>Delay 3
>>RoleAction Tarvesk 8
>>Dialog Tarvesk ~
>>RoleAction Tarvesk 0
>>Delay 3
>>RoleChangeDirection Rennoth down 0
>>Delay 3
>>RoleAction Rennoth 8
>>Dialog Rennoth ~
>>RoleAction Rennoth 0
>>Delay 3
>>RoleAction Kestrin 19
>>Dialog Kestrin ~
>>RoleAction Kestrin 0
>>RoleChangeDirection Tarvesk left 0
>>RoleChangeDirection Rennoth left 0
>>ShowMenu true
>>FightGeneralsInfo true 8 5
scene
section
>FightButtonPressedTest
>[
>>ShowMenu false
>>Dialog Kestrin ~
>>PlayMusic 无
section
>RolePressedTest Junessa
>[
>>Dialog Junessa ~
>>Dialog Kestrin ~
section
>RolePressedTest Rennoth
>[
>>Dialog Rennoth ~
section
>RolePressedTest Tarvesk
>[
>>Dialog Tarvesk ~
>>Dialog Tarvesk ~
section
>RolePressedTest Elbrant
>[
>>Dialog Elbrant ~
>>Dialog Kestrin ~
>>Dialog Elbrant ~
>>Dialog Kestrin ~
>>Dialog Elbrant ~
section
>RolePressedTest Helvane
>[
>>Dialog Helvane ~
>>Dialog Helvane ~
>>Dialog Kestrin ~
section
>RolePressedTest Pastrel
>[
>>Dialog Pastrel ~
>>Dialog Kestrin ~)"},
    {"38", false, R"(scene
section
>[
>>ShowMenu false
>>LoadBackground MMap-49
>>RolePlay Kestrin 35 56 right Kestrin 0
>>RolePlay Pastrel 53 41 down Pastrel 0
>>[
>>>VarTest t=Var735
>>>RolePlay Fioranne 53 71 up Fioranne 0
>>PlaySound Se_e_00.wav 0
>>Delay 3
>>RSetTitle ~
>>RShowSceneName ~
>>[
>>>VarTest t=Var735
>>>PlaySound Se_e_00.wav 255
>>>PlayMusic Track20
>>>Delay 3
>>>HeadChange 3
>>>RoleAction Kestrin 5
>>>Dialog Kestrin ~
>>>RoleAction Kestrin 0
>>>HeadChange 0
>>>Delay 3
>>>RoleAction Fioranne 8
>>>Dialog Fioranne ~
>>>Dialog Kestrin ~
>>>Dialog Fioranne ~
>>>RoleAction Fioranne 0
>>>RoleAddOrLevel Fioranne add 0
>>>PlayMusic 无
>>>PlaySound Se_e_00.wav 0
>>>Delay 3)"},
    {"39", false, R"(scene
section
>[
>>ShowMenu false
>>HeadChange 11
>>[
>>>VarTest t=Var738
>>>RoleAddOrLevel Pastrel level 0
>>>PlayMusic Track15
>>>Delay 3
>>>LoadBackground MMap-94
>>>RolePlay Kestrin 55 81 up Kestrin 0
>>>RolePlay Helvane 45 65 right Helvane 0
>>>RolePlay Junessa 45 59 right Junessa 0
>>>RolePlay Elbrant 45 53 right Elbrant 0
>>>RolePlay Rennoth 65 65 left Rennoth 0
>>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>>RolePlay Sethrow 65 53 left Sethrow 0
>>>RolePlay Dravik 55 65 down Dravik 8
>>>RSetTitle ~
>>>RShowSceneName ~
>>>Dialog Dravik ~
>>>Dialog Kestrin ~
>>>RoleAction Dravik 0
>>>Dialog Dravik ~
>>>Dialog Kestrin ~
>>>RoleAction Dravik 8
>>>Dialog Dravik ~
>>>RoleAction Dravik 0
>>>Delay 3
>>>RoleMove Dravik down 55 77
>>>Delay 3
>>>RoleMove Dravik down 55 65
>>>Dialog Kestrin ~
>>>AddItem 流星锤 0
>>>RoleAction Dravik 8
>>>Dialog Dravik ~
>>>Dialog Dravik ~
>>>RoleAction Dravik 0
>>>Dialog Kestrin ~
>>>RoleChangeDirection Kestrin right 0
>>>Dialog Kestrin ~
>>>Dialog Kestrin ~
>>>PlayMusic 无
scene)"},
    {"40", false, R"(scene
section
>[
>>PlayMusic Track18
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground china
>>HeadPortraitPlay Kestrin 161 77 Kestrin
>>HeadPortraitPlay Gostrel 97 77 Gostrel
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 5
>>HeadPortraitMove Gostrel 41 131
>>Delay 5
>>SceneDialog ~ 不换页 不换行 等待
>>PlayMusic Track17
>>Delay 3
>>LoadBackground MMap-94
>>RolePlay Kestrin 55 81 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Junessa 45 53 right Junessa 0
>>RolePlay Rennoth 65 65 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Sethrow 65 53 left Sethrow 0
>>RSetTitle ~
>>RShowSceneName ~
>>Delay 3
>>RoleChangeDirection Pastrel down 0
>>Delay 3)"},
    {"41", false, R"(scene
section
>[
>>PlayMusic Track2
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground china
>>HeadPortraitPlay Kestrin 101 121 Kestrin
>>HeadPortraitPlay Lirenne 37 121 Lirenne
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 5
>>HeadPortraitMove Lirenne 10 182
>>Delay 5
>>SceneDialog ~ 不换页 不换行 等待
>>LoadBackground MMap-94
>>RolePlay Kestrin 55 81 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Junessa 45 53 right Junessa 0
>>RolePlay Rennoth 65 65 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Sethrow 65 53 left Sethrow 0
>>RSetTitle ~
>>RShowSceneName ~
>>[
>>>VarTest t=Var740
>>>Dialog Kestrin ~
>>>RoleChangeDirection Tarvesk down 0)"},
    {"42", false, R"(scene
section
>[
>>ShowMenu false
>>HeadChange 11
>>PlayMusic Track18
>>Delay 3
>>LoadBackground china
>>HeadPortraitPlay Kestrin 73 132 Kestrin
>>HeadPortraitPlay Mendrak 9 177 Mendrak
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 5
>>HeadPortraitDisappear Mendrak
>>Delay 5
>>SceneDialog ~ 不换页 不换行 不等待
>>Delay 8
>>HeadPortraitMove Kestrin 30 174
>>Delay 5
>>SceneDialog ~ 不换页 不换行 不等待
>>Delay 10
>>SceneDialog ~ 不换页 换行 等待
>>PlayMusic 无
>>LoadBackground MMap-108
>>PlaySound Se_e_01.wav 0
>>Delay 3
>>RolePlay Pastrel 50 96 up Pastrel 0
>>RoleMove Pastrel up 50 78
>>RolePlay Junessa 46 96 up Junessa 0
>>RolePlay Rennoth 54 96 up Rennoth 0
>>RSetTitle ~
>>RShowSceneName ~)"},
    {"43", false, R"(scene
section
>[
>>PlayMusic Track18
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground china
>>HeadPortraitPlay Kestrin 128 214 Kestrin
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 5
>>SceneDialog ~ 不换页 不换行 不等待
>>Delay 8
>>HeadPortraitPlay Tarvesk 192 214 Tarvesk
>>Delay 5
>>SceneDialog ~ 不换页 换行 不等待
>>Delay 5
>>HeadPortraitMove Tarvesk 278 228
>>HeadPortraitDisappear Tarvesk
>>Delay 5
>>SceneDialog ~ 不换页 不换行 等待
>>PlayMusic 无
>>LoadBackground MMap-64
>>PlaySound Se_e_02.wav 0
>>Delay 3
>>RSetTitle ~
>>RShowSceneName ~
>>RolePlay Tarvesk 6 53 right Tarvesk 0
>>RoleMove Tarvesk right 51 53
>>RoleAction Tarvesk 0
>>Dialog Tarvesk ~
>>Dialog Tarvesk ~
>>RoleChangeDirection Tarvesk left 0
>>Dialog Tarvesk ~
>>Dialog Tarvesk ~
>>Delay 5
>>RoleMove Tarvesk right 96 53
>>RoleDisappear Tarvesk
>>PlaySound Se_e_02.wav 255
scene)"},
    {"44", true, R"(scene
section
>[
>>PlayMusic Track18
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground china
>>HeadPortraitPlay Kestrin 282 234 Kestrin
>>HeadPortraitPlay Coswyn 346 234 Coswyn
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 5
>>HeadPortraitMove Coswyn 443 220
>>Delay 5
>>SceneDialog ~ 不换页 不换行 等待
>>PlayMusic Track17
>>Delay 3
>>LoadBackground MMap-94
>>RolePlay Kestrin 51 77 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Junessa 45 53 right Junessa 0
>>RolePlay Rennoth 65 63 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Sethrow 65 53 left Sethrow 0
>>RSetTitle ~
>>RShowSceneName ~
>>RoleChangeDirection Pastrel down 0
>>Delay 3
>>RoleAction Pastrel 8
>>Dialog Pastrel ~
>>RoleAction Pastrel 0
>>Delay 3
>>RoleChangeDirection Rennoth down 0
>>Delay 3
>>RoleAction Rennoth 5
>>Dialog Rennoth ~
>>RoleAction Rennoth 0
>>Delay 3
>>RoleChangeDirection Junessa down 0
>>Delay 3
>>RoleAction Junessa 8
>>Dialog Junessa ~
>>RoleAction Junessa 0
>>RoleChangeDirection Sethrow down 0
>>Delay 3
>>RoleAction Sethrow 8
>>Dialog Sethrow ~
>>RoleAction Sethrow 0
>>Delay 3
>>RoleAction Rennoth 8
>>Dialog Rennoth ~
>>RoleAction Rennoth 0
>>Dialog Pastrel ~
>>RoleChangeDirection Kestrin right 0
>>Dialog Kestrin ~
>>RoleChangeDirection Kestrin up 0
>>Dialog Kestrin ~
>>RoleAction Kestrin 19
>>Dialog Kestrin ~
>>RoleAction Kestrin 0
>>RoleChangeDirection Sethrow left 0
>>ShowMenu true
>>FightGeneralsInfo true 12 9
scene
section
>FightButtonPressedTest
>[
>>ShowMenu false
>>Dialog Kestrin ~
>>PlayMusic 无
section
>RolePressedTest Pastrel
>[
>>Dialog Pastrel ~
section
>RolePressedTest Rennoth
>[
>>Dialog Rennoth ~
>>Dialog Kestrin ~
section
>RolePressedTest Tarvesk
>[
>>Dialog Tarvesk ~
>>Dialog Kestrin ~
>>Dialog Tarvesk ~
>>Dialog Pastrel ~
>>Dialog Junessa ~
>>Dialog Pastrel ~
>>Dialog Kestrin ~
>>Dialog Tarvesk ~
>>Dialog Kestrin ~
section
>RolePressedTest Junessa
>[
>>Dialog Junessa ~
section
>RolePressedTest Helvane
>[
>>Dialog Helvane ~
section
>RolePressedTest Sethrow
>[
>>Dialog Sethrow ~)"},
    {"45", true, R"(scene
section
>[
>>PlayMusic Track2
>>Delay 3
>>ShowMenu false
>>HeadChange 11
>>LoadBackground china
>>HeadPortraitPlay Kestrin 407 213 Kestrin
>>HeadPortraitPlay Marnoth 471 213 Marnoth
>>SceneDialog ~ 换页 不换行 不等待
>>Delay 8
>>HeadPortraitMove Marnoth 514 185
>>Delay 5
>>SceneDialog ~ 不换页 不换行 不等待
>>Delay 10
>>HeadPortraitMove Kestrin 450 185
>>Delay 10
>>SceneDialog ~ 不换页 换行 不等待
>>Delay 10
>>SceneDialog ~ 不换页 不换行 等待
>>LoadBackground MMap-94
>>RolePlay Kestrin 51 77 up Kestrin 0
>>RolePlay Pastrel 45 65 right Pastrel 0
>>RolePlay Helvane 45 59 right Helvane 0
>>RolePlay Junessa 45 53 right Junessa 0
>>RolePlay Rennoth 65 63 left Rennoth 0
>>RolePlay Tarvesk 65 59 left Tarvesk 0
>>RolePlay Sethrow 65 53 left Sethrow 0
>>RSetTitle ~
>>RShowSceneName ~
>>Dialog Kestrin ~
>>RoleChangeDirection Pastrel down 0
>>Delay 3
>>RoleAction Pastrel 8
>>Dialog Pastrel ~
>>RoleAction Pastrel 0
>>RoleChangeDirection Kestrin right 0
>>Dialog Kestrin ~
>>RoleChangeDirection Helvane down 0
>>Delay 3
>>RoleAction Helvane 5
>>Dialog Helvane ~
>>RoleAction Helvane 0
>>RoleChangeDirection Rennoth down 0
>>Delay 3
>>RoleAction Rennoth 8
>>Dialog Rennoth ~
>>RoleAction Rennoth 0
>>RoleChangeDirection Kestrin up 0
>>RoleChangeDirection Tarvesk down 0
>>Delay 3
>>RoleAction Tarvesk 8
>>Dialog Tarvesk ~
>>RoleAction Tarvesk 0
>>RoleChangeDirection Kestrin left 0
>>RoleChangeDirection Sethrow down 0
>>Delay 3
>>RoleAction Sethrow 8
>>Dialog Sethrow ~
>>RoleAction Sethrow 0
>>Delay 3
>>RoleAction Rennoth 8
>>Dialog Rennoth ~
>>RoleAction Rennoth 0
>>RoleChangeDirection Kestrin up 0
>>Dialog Kestrin ~
>>RoleChangeDirection Kestrin right 0
>>RoleChangeDirection Kestrin up 0
>>RoleAction Kestrin 19
>>Dialog Kestrin ~
>>RoleAction Kestrin 0
>>RoleChangeDirection Pastrel right 0
>>RoleChangeDirection Helvane right 0
>>RoleChangeDirection Rennoth left 0
>>RoleChangeDirection Tarvesk left 0
>>RoleChangeDirection Sethrow left 0
>>ShowMenu true
>>FightGeneralsInfo true 15 10
scene
section
>RolePressedTest Rennoth
>[
>>Dialog Rennoth ~
>>Dialog Kestrin ~
>>Dialog Rennoth ~
>>Dialog Junessa ~
section
>RolePressedTest Helvane
>[
>>Dialog Helvane ~
section
>RolePressedTest Tarvesk
>[
>>Dialog Tarvesk ~
>>Dialog Kestrin ~
section
>RolePressedTest Pastrel
>[
>>Dialog Pastrel ~
section
>RolePressedTest Sethrow
>[
>>Dialog Sethrow ~
>>Dialog Kestrin ~
section
>RolePressedTest Junessa
>[
>>Dialog Junessa ~
>>Dialog Kestrin ~
>>Dialog Junessa ~
section
>FightButtonPressedTest
>[
>>ShowMenu false
>>Dialog Kestrin ~
>>PlayMusic 无)"},
};

// Compares data only and plays nothing: a failure here means the order or the arguments of the
// commands changed, not how they run.
TEST_F(RPlotTest, EachScriptHoldsItsFixedStepsInOrder) {
  storyscene::setRPlotScriptDir("");
  for (const Fixed& f : kFixed) {
    SCOPED_TRACE(std::string("r_plot") + f.index);
    const std::vector<std::string> got = render(storyscene::loadRPlotScript(f.index));
    const std::vector<std::string> want = splitLines(f.steps);
    // Guards the indexing below, as got[i] is read for every expected line.
    ASSERT_GE(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "step line " << i + 1;
    if (f.whole) {
      // The lines already match up to want.size(), so equal sizes make the two lists identical.
      EXPECT_EQ(got.size(), want.size()) << "the script goes on past its end";
    }
    // Every script has a scene after the first.
    EXPECT_GT(std::count(got.begin(), got.end(), "scene"), 1);
  }
}

// Plays a shipped script on the virtual clock to its hand-over: the first
// offered choice is taken, a camp's sortie is chosen as soon as it waits.
class HighRoadPlayTest : public RPlotTest {
 protected:
  // What one play leaves behind, copied out of the player and the recorders so that the checks can
  // read it after the play has ended.
  struct Run {
    std::vector<std::string> titles;
    // Error lines from the log followed by those reportedErrors() returns; a play without faults
    // leaves it empty.
    std::vector<std::string> errors;
    std::set<std::string> stageAfterScene1;  // actors on the stage when scene 2 starts
    // Stays false, and the actor set above stays empty, when scene 2 never starts, so both tell
    // something only about a play that got that far.
    bool bgAfterScene1 = false;
    // Without a value when no camp panel came up during the play.
    std::optional<core::Value> sortie;  // the list the camp handed to the story screen
    // The arguments of the recorded NEXT_PLOT events: the kind of plot first, its index second,
    // and after a camp the sortie list third.
    std::vector<std::vector<std::any>> next;
  };

  // Variables are only ever switched on here and not cleared, and the game data is changed by the
  // script. A second play in the same test therefore needs TearDown() and SetUp() before it, or it
  // starts with what the first one left.
  Run playToHandOver(const std::string& index, const std::vector<std::string>& vars) {
    Run run;
    storyscene::setRPlotScriptDir("");
    // The story under way, as the chain leaves it: a campaign to autosave
    // at the camps, and the plot being played.
    world::gameData().money = 1000;
    world::gameData().setPlotInfo(core::PlotKind::Scene, index);
    for (const auto& v : vars) world::gameData().setVar(v, true);
    // The loop below asks for the last dialog at every step; without this a box left by something
    // earlier could be taken for one of this script.
    ui::ChatDialogUtils::clearLastDialog();
    // The sink holds a reference to the local run, which is why the previous sink has to be put
    // back before this function returns. While it is in place, lines that are not kept are dropped
    // and not passed on to the previous sink.
    auto previous = engine::setLogSink([&run](engine::LogLevel level, std::string_view line) {
      // Stage pictures are drawn by the resource generator and checked with
      // the other resources; a script's own faults are what counts here.
      if (level == engine::LogLevel::Error && line.find("quelt/tmx/rmap/") == std::string_view::npos)
        run.errors.emplace_back(line);
    });
    // Recording begins before p.run(), so that events raised by the first commands are counted as
    // well.
    auto titles = record(EC::SET_PLOT_TITLE);
    auto next = record(EC::NEXT_PLOT);
    auto& p = player(index);
    core::EventTable sceneStart;
    // The stage is looked at when the scene index turns to 2, the moment at which the work of
    // scene 1 is complete and that of scene 2 has yet to change it.
    sceneStart.add(EC::UPDATE_SCENE_INDEX, [&](const core::EventArgs& a) {
      if (a.empty() || std::any_cast<int>(a[0]) != 2) return;
      for (const auto& [name, actor] : p.getRoles()) run.stageAfterScene1.insert(name);
      run.bgAfterScene1 = static_cast<bool>(p.getBg());
    });
    sceneStart.registerAll();
    p.run();
    // Remembers the box already touched, so that one still showing on later steps is not touched
    // again. Holding the pointer also keeps that box alive, so a new one cannot turn up at the
    // same address and pass for it.
    std::shared_ptr<ui::ChatDialog> answered;
    bool sortieChosen = false;
    int choiceShown = 0;
    // At most 4000 steps of 0.25, which is 1000 seconds of virtual time. A script that hangs ends
    // the loop with no NEXT_PLOT recorded, and the caller finds run.next empty.
    for (int i = 0; i < 4000 && next->calls.empty(); ++i) {
      advance(0.25);
      auto box = ui::ChatDialogUtils::lastDialog();
      // The counter moves only while an unanswered choice is showing, because the tests before it
      // cut the condition short. It reads 1 when the box is first seen and passes 4 on the fifth
      // sight, four steps of 0.25 or one second later.
      if (box && box->hasChoices() && box != answered && ++choiceShown > 4) {
        // The first choice, touched once the box has been up a second.
        answered = box;
        choiceShown = 0;
        const auto& piece = box->getChoiceLabels()[0]->getButtons()[0];
        // The point (3, 6) lies in the piece's own space and is turned into world coordinates for
        // the tap, so the touch follows the label wherever the box is laid out.
        const engine::Vec2 at = piece->convertToWorldSpace(engine::Vec2(3, 6));
        tap(at.x, at.y);
      }
      // The panel is asked for only once the player reports a hook plot, and the flag lets the
      // sortie be answered a single time even if the panel stays visible for some steps.
      if (!sortieChosen && p.getIsHookPlot() && p.getUI()->campPanel()->isVisible()) {
        sortieChosen = true;
        // The offered list is read before the answer is sent, so it holds what the camp proposed
        // and not the choice made below.
        run.sortie = p.getUI()->getPlayerList();
        // The same two names and a maxLimit of 8 answer every camp, also the one of chapter 44
        // with its limit of 12. The limits under test are read from the offered list, not from
        // this one.
        core::Value chosen = core::Value::list({"Kestrin", "Pastrel"});
        chosen.set("maxLimit", 8);
        // The event is raised directly, without touching the panel, so the panel's own buttons are
        // not covered by this play.
        core::EventMgr::triggerEvent(EC::FIGHT_PREPARE_DONE, chosen);
      }
    }
    for (const auto& c : titles->calls) run.titles.push_back(str(c[0]));
    run.next = next->calls;
    for (const auto& e : reportedErrors()) run.errors.push_back(e);
    // Has to come before the return: the sink put in above writes into run, which is local to this
    // function.
    engine::setLogSink(std::move(previous));
    return run;
  }
};

TEST_F(HighRoadPlayTest, EveryScriptPlaysToTheBattleOfItsIndex) {
  // A chapter that reads variables has several rows, so that its different roads are played: 41
  // once with Var740 and once without, 36 with either of its two variables alone and with both.
  const struct {
    const char* index;
    std::vector<std::string> vars;
    // A maxLimit other than 0 is also what tells the checks below to expect a camp at all.
    int maxLimit, minLimit;  // a camp's sortie limits (0: no camp)
  } cases[] = {
      {"33", {}, 0, 0},
      {"34", {"Var311", "Var710"}, 0, 0},
      {"34", {}, 0, 0},
      {"35", {"Var734", "Var710"}, 0, 0},
      {"35", {"Var734"}, 0, 0},
      {"35", {}, 0, 0},
      {"36", {"Var835"}, 0, 0},
      {"36", {"Var735", "Var835"}, 0, 0},
      {"36", {"Var735"}, 0, 0},
      {"37", {}, 8, 5},
      {"38", {"Var735"}, 0, 0},
      {"38", {}, 0, 0},
      {"39", {"Var738"}, 0, 0},
      {"39", {}, 0, 0},
      {"40", {}, 0, 0},
      {"41", {"Var740"}, 0, 0},
      {"41", {}, 0, 0},
      {"42", {}, 0, 0},
      {"43", {}, 0, 0},
      {"44", {}, 12, 9},
      {"45", {}, 15, 10},
  };
  for (const auto& c : cases) {
    std::string vars;
    // Each name brings its own leading space, so the trace reads "r_plot34 with Var311 Var710", or
    // "r_plot34 with none" for an empty list.
    for (const auto& v : c.vars) vars += " " + v;
    SCOPED_TRACE(std::string("r_plot") + c.index + " with" + (vars.empty() ? " none" : vars));
    const Run run = playToHandOver(c.index, c.vars);
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    // Zero means the script never reached its hand-over within the time given. The check must stop
    // the test, since the lines below read run.next[0].
    ASSERT_EQ(run.next.size(), 1u);
    EXPECT_EQ(kind(run.next[0][0]), core::PlotKind::Battle);
    EXPECT_EQ(str(run.next[0][1]), c.index);
    EXPECT_FALSE(run.titles.empty());
    if (c.maxLimit) {
      ASSERT_TRUE(run.sortie);
      // Only the leader is in the list when the camp opens. The limits are stored under names and
      // do not add to the length.
      EXPECT_EQ(run.sortie->length(), 1u);
      EXPECT_EQ(run.sortie->get(1).asString(), "Kestrin");
      EXPECT_EQ(run.sortie->intOr("maxLimit", 0), c.maxLimit);
      EXPECT_EQ(run.sortie->intOr("minLimit", 0), c.minLimit);
      // Kind, index and list make three arguments.
      ASSERT_EQ(run.next[0].size(), 3u);  // the chosen list travels on
    } else {
      EXPECT_FALSE(run.sortie);
    }
    // gtest sets the fixture up once per test, so the loop renews it by hand: the runner is
    // detached and dropped first, then the world is torn down and built again. Otherwise the
    // variables and joined generals of one row would reach the next. After the last row the fresh
    // setup is left for gtest's own TearDown().
    runner_->removeFromParent();
    runner_.reset();
    TearDown();
    SetUp();
  }
}

TEST_F(HighRoadPlayTest, TheVariablesOfEarlierChaptersChooseTitlesStandersJoinsAndGifts) {
  {
    SCOPED_TRACE("r_plot34: the title follows Var311");
    // The whole list is compared, so this also shows that only one of the script's two title
    // blocks ran.
    EXPECT_EQ(playToHandOver("34", {"Var311"}).titles, std::vector<std::string>{"第三十四章 故人传书"});
    TearDown();
    SetUp();
    EXPECT_EQ(playToHandOver("34", {}).titles, std::vector<std::string>{"第三十四章 断桥烟尘"});
    TearDown();
    SetUp();
  }
  {
    SCOPED_TRACE("r_plot36: Pastrel or his stand-in");
    const Run in = playToHandOver("36", {"Var835"});
    // The script puts Pastrel on the stage under Var835 and Vandrel under the Else after it, so
    // exactly one of the two may be there.
    EXPECT_TRUE(in.stageAfterScene1.count("Pastrel"));
    EXPECT_FALSE(in.stageAfterScene1.count("Vandrel"));
    TearDown();
    SetUp();
    // With Var735 alone the Else places Vandrel, and the block that needs both variables, with its
    // own title, is passed over.
    const Run out = playToHandOver("36", {"Var735"});
    EXPECT_FALSE(out.stageAfterScene1.count("Pastrel"));
    EXPECT_TRUE(out.stageAfterScene1.count("Vandrel"));
    EXPECT_EQ(out.titles, std::vector<std::string>{"第三十六章 东岭烽火"});  // set once, by the other road
    TearDown();
    SetUp();
  }
  // Asks at the moment of the call, so it has to be used after the play and before TearDown()
  // renews the world.
  auto joined = [] { return world::GeneralDataMgr::isExisted("Fioranne") ? 1 : 0; };
  {
    SCOPED_TRACE("r_plot38: Fioranne joins only after the city held with her alive");
    const Run with = playToHandOver("38", {"Var735"});
    // Kestrin and Pastrel stand there in either case; the third is Fioranne, placed only under
    // Var735.
    EXPECT_EQ(with.stageAfterScene1.size(), 3u);
    EXPECT_EQ(joined(), 1);
    TearDown();
    SetUp();
    const Run without = playToHandOver("38", {});
    EXPECT_EQ(without.stageAfterScene1, (std::set<std::string>{"Kestrin", "Pastrel"}));
    EXPECT_EQ(joined(), 0);
    TearDown();
    SetUp();
  }
  // Counts the copies instead of just looking for one, so a gift handed out twice would fail the
  // check for 1.
  auto hammers = [] {
    const auto& items = world::gameData().equipItems;
    return std::count_if(items.begin(), items.end(), [](const auto& e) { return e.itemId == "流星锤"; });
  };
  {
    SCOPED_TRACE("r_plot39: the council and the gift only after the storm ford");
    const Run with = playToHandOver("39", {"Var738"});
    EXPECT_EQ(hammers(), 1);
    EXPECT_TRUE(with.stageAfterScene1.count("Dravik"));
    TearDown();
    SetUp();
    const Run without = playToHandOver("39", {});
    EXPECT_EQ(hammers(), 0);
    // In the first scene of this script only ShowMenu and HeadChange stand outside the Var738
    // block. Without the variable no actor is placed and no background loaded before scene 2.
    EXPECT_TRUE(without.stageAfterScene1.empty());
    EXPECT_FALSE(without.bgAfterScene1);
  }
}

// The battles of the high road set what the later chapters read, and only
// on the outcome the story names.
class HighRoadBattleTest : public story_test::ShippedStoryBattleTest {
 protected:
  // The tests below call this by hand to open a second battle, so the watch is set here and is
  // renewed together with the world.
  void SetUp() override {
    ShippedStoryBattleTest::SetUp();
    trace.watch({EC::BATTLE_OVER, EC::BATTLE_START_PLOT_DONE});
  }
  // Starts a battle and lets its opening plot run out, for at most 200 steps of 0.5 or 100
  // seconds, so that the tests begin with the field ready. The opening must end exactly once. A
  // failed ASSERT leaves this helper only; the calling test carries on after it.
  void open(const std::string& index) {
    start(index);
    for (int i = 0; i < 200 && trace.count(EC::BATTLE_START_PLOT_DONE) == 0; ++i) advance(0.5);
    ASSERT_EQ(trace.count(EC::BATTLE_START_PLOT_DONE), 1u) << "the opening of " << index << " never ends";
    settle();
  }
  bool over() const { return trace.count(EC::BATTLE_OVER) > 0; }
  // Runs the check and gives a long one (a wave coming out, speech) time to end.
  void check() {
    // raiseCheck() hands back a counter that is polled until it leaves 0. The wait ends after 120
    // steps of 0.5, one minute, or as soon as the battle is over. Running out of time reports
    // nothing here; the expectations of the caller have to show it.
    auto calls = raiseCheck();
    for (int i = 0; i < 120 && *calls == 0 && !over(); ++i) advance(0.5);
    settle();
  }
  // Fells every shown enemy, wave after wave, until the battle is won.
  void winAll() {
    // Felling alone does not end a wave: the check after it lets the battle bring out the next one
    // or declare the win. Five rounds of this are the limit, and a battle still open after them
    // fails the assertion below.
    for (int wave = 0; wave < 5 && !over(); ++wave) {
      for (const auto& e : battle::MapUtils::getAllEnemiesGeneral()) fell(e->getId());
      check();
    }
    ASSERT_TRUE(over());
  }
};

// One row of the table below: a battle, how it is won, and whether the variable must be set
// afterwards.
struct Outcome {
  const char* index;
  const char* var;
  const char* fallsFirst;  // a unit that falls before the enemy does ("" none)
  int round;               // the round the battle is won in
  bool set;
};
class HighRoadOutcomeTest : public HighRoadBattleTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(HighRoadOutcomeTest, IsSetOnlyWhenItHappens) {
  const Outcome c = GetParam();
  open(c.index);
  // The round is written straight into the battle instead of being played up to, and only after
  // the opening has ended, so the checks raised by winAll() see this number.
  gd().battleInfo->curRound = c.round;
  // An empty text starts with the terminating zero, so this tests for a name. The unit falls
  // before any enemy does, so it is already gone when the winning check runs.
  if (*c.fallsFirst) fell(c.fallsFirst);
  winAll();
  // Comparing with c.set tests both directions: a variable set on the wrong outcome fails just
  // like one that is missing.
  EXPECT_EQ(gd().checkVars({c.var}, {}), c.set);
  EXPECT_TRUE(gd().checkVars({std::string("Var3") + c.index}, {}));  // won all the same
}

// The rows for battle 40 sit on both sides of a limit: a win in round 19 sets Var740, one in round
// 20 does not. For 35 and 38 the round stays the same and only the fallen unit differs.
INSTANTIATE_TEST_SUITE_P(Battles, HighRoadOutcomeTest,
                         ::testing::Values(Outcome{"35", "Var735", "", 3, true}, Outcome{"35", "Var735", "Fioranne", 3, false},
                                           Outcome{"38", "Var738", "", 6, true}, Outcome{"38", "Var738", "Pastrel", 6, false},
                                           Outcome{"40", "Var740", "", 19, true}, Outcome{"40", "Var740", "", 20, false},
                                           Outcome{"45", "Var645", "", 10, true}),
                         [](const auto& info) {
                           // Parameter names must be unique and made of letters, digits and
                           // underscores. The round is part of the name because the two rows of
                           // battle 40 differ in nothing else: s_plot40_round19 and
                           // s_plot40_round20; a fallen unit gives s_plot35_FioranneFallen_round3.
                           const Outcome& o = info.param;
                           return std::string("s_plot") + o.index + (*o.fallsFirst ? std::string("_") + o.fallsFirst + "Fallen" : "") +
                                  "_round" + std::to_string(o.round);
                         });

TEST_F(HighRoadBattleTest, WyrrelsFallAtTheBridgeAndThePiratesWhoLayDownTheirOars) {
  open("34");
  // His fall is noticed by the check that follows, not by the felling itself; it must set the
  // variable and leave the battle running.
  fell("Wyrrel");
  check();
  EXPECT_TRUE(gd().checkVars({"Var734"}, {}));
  EXPECT_FALSE(over());
  TearDown();
  SetUp();

  open("38");
  // Both rounds are played in the same battle, so round 4 shows that the order to hold is not
  // given early and round 5 that it comes on time. The comparison with round == 5 covers both, and
  // value_or("") lets a unit without an AI type count as not holding.
  for (int round : {4, 5}) {
    gd().battleInfo->curRound = round;
    check();
    for (const char* uid : {"Dravik", "Ithmar"})
      EXPECT_EQ(unitById(uid)->getAiType().value_or("") == "坚守原地", round == 5) << uid << " round " << round;
  }
}

TEST_F(HighRoadBattleTest, MorvanesChallengeOnTheWesternPlainIsADuelThatEndsAndLeavesTheBattleOn) {
  // Adds the end of a duel to the events that SetUp() already watches, before the battle is
  // started.
  trace.watch({EC::PK_OVER});
  open("39");
  // The expected number of ended duels is 0, 1 and 1. Round 7 is there to show that the challenge
  // is not repeated once it has been fought.
  for (int round : {5, 6, 7}) {
    gd().battleInfo->curRound = round;
    check();
    // Waits up to 30 seconds for the duel. In round 5 the wanted count is 0 and the loop does not
    // run; in round 7 the count is normally reached already.
    for (int i = 0; i < 60 && trace.count(EC::PK_OVER) < (round >= 6 ? 1u : 0u); ++i) advance(0.5);
    settle();
    EXPECT_EQ(trace.count(EC::PK_OVER), round >= 6 ? 1u : 0u) << "round " << round;  // once, from round 6
    EXPECT_EQ(gd().checkVars({"Var41"}, {}), round >= 6) << "the duel's block ran to its end by round " << round;
  }
  // The duel must not decide the battle. It is then won in the usual way, which shows that the
  // victory still works after the duel.
  EXPECT_FALSE(over());
  winAll();
  EXPECT_TRUE(gd().checkVars({"Var339"}, {}));
}

}  // namespace
