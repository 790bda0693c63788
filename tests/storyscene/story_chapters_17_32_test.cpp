// The shipped story scenes 17 to 32: the steps each script must open with
// (the camp of 28 and the first scenes of 22 and 27 whole), and every script
// played headless from its start to its hand-over, with the plot variables
// and the ambition its guards read set and unset.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/log_capture.h"
#include "rplot_fixture.h"
#include "sortie_screen_drive.h"
#include "ui/ChatDialog.h"
#include "ui/RichLabel.h"
#include "ui/UIHelper.h"

namespace {

namespace EC = core::EventConst;
using core::PlotKind;

// Converts the unsigned loop counters used in this file to the signed index that get() is called
// with. Indexes count from 1.
const core::Value& at(const core::Value& list, std::size_t i) { return list.get(static_cast<std::int64_t>(i)); }

// What a step must be, without the story text and the role names that are
// authored: "RolePlay down 12", "Dialog", "VarTest -Var718", "[" ... "]".
// With `cells` the stage cells of actors and walks are part of it; a Dialog
// then names the cell its speaker was placed on.
class Render {
 public:
  explicit Render(bool cells) : cells_(cells) {}

  // Walks the items in order and appends to `out`, so several calls on one Render build one
  // continuous list. A nested block is wrapped in "[" and "]", but the list handed in is not; the
  // caller decides whether its own level should show.
  void list(const core::Value& items) {
    for (std::size_t i = 1; i <= items.length(); ++i) {
      const core::Value& item = at(items, i);
      if (!item.has("cmd")) {
        out.push_back("[");
        list(item);
        out.push_back("]");
      } else {
        step(item);
      }
    }
  }
  std::vector<std::string> out;
  // Filled whether or not cells are shown. It is the one place where names are kept, since the
  // rendered steps leave them out.
  std::vector<std::string> speakers;  // in the order of the Dialog steps

 private:
  void step(const core::Value& item) {
    const std::string cmd = item.stringOr("cmd", "");
    // A step without arguments gets an empty table, so the lookups below find nothing and need no
    // special case.
    const core::Value a = item.has("args") ? item.get("args") : core::Value::newTable();
    // Text of one argument: a string as it is, a number as a whole number, and an empty text for
    // the rest. Booleans fall into that rest, so commands with a boolean argument have to read it
    // themselves.
    auto s = [&](int i) { return a.get(i).string().value_or(a.get(i).isNumber() ? std::to_string(a.intOr(i, 0)) : ""); };
    auto cell = [&](int c, int r) { return std::to_string(a.intOr(c, 0)) + "," + std::to_string(a.intOr(r, 0)); };
    std::string r = cmd;
    if (cmd == "RolePlay") {
      // The cell is stored under the role id, even when cells are not printed, because
      // FightGeneralsInfo needs to know who was placed. Placing the same id again replaces the old
      // cell.
      where_[s(5)] = cell(2, 3);
      r += (cells_ ? " " + cell(2, 3) : "") + " " + s(4) + " " + s(6);
    } else if (cmd == "RoleMove") {
      // A walk does not update the stored cell. Speakers are thus known by where they were first
      // put, not by where they stand: in script 20 an actor placed on 96,78 walks to 51,78 and
      // later, but the line still reads "Dialog @96,78".
      r += (cells_ ? " " + cell(3, 4) : "") + " " + s(2);
    } else if (cmd == "RoleAction" || cmd == "RoleChange") {
      r += " " + s(2);
    } else if (cmd == "RoleChangeDirection") {
      r += " " + s(2) + " " + s(3);
    } else if (cmd == "Dialog") {
      speakers.push_back(s(1));
      // A speaker that was never placed gives an "@" with no cell behind it, which matches none of
      // the expected steps. This is how a wrong or misspelled speaker is caught when cells are
      // compared.
      if (cells_) r += " @" + where_[s(1)];
    } else if (cmd == "RolePressedTest") {
      // Names the pressed actor by its cell, whatever `cells_` says. In script 28 this ties each
      // camp conversation to a spot, such as "RolePressedTest @45,65".
      r += " @" + where_[s(1)];
    } else if (cmd == "SceneDialog") {
      // Starts at the second argument, as the first is the narration text.
      for (int i = 2; i <= static_cast<int>(a.length()); ++i) r += " " + s(i);
    } else if (cmd == "VarTest") {
      const core::Value& rec = a.get(1);
      // Variables that must be set get a plus and those that must be unset a minus, so a guard
      // with both Var724 and Var727 in trueConditions reads "VarTest +Var724 +Var727". The plus
      // group comes first, whatever the order of the fields in the script.
      for (const auto& [key, sign] : {std::pair{"trueConditions", "+"}, std::pair{"falseConditions", "-"}}) {
        const core::Value& names = rec.get(key);
        for (std::size_t i = 1; i <= names.length(); ++i) r += std::string(" ") + sign + at(names, i).asString();
      }
    } else if (cmd == "FightGeneralsInfo") {
      // A boolean and two further values, then the names from the fourth argument on. The names
      // are reduced to whether that actor has been placed so far: script 28 expects "true 15 10
      // off-stage off-stage", two named generals who do not stand in the camp.
      r += " " + std::string(a.get(1).asBool() ? "true" : "false") + " " + s(2) + " " + s(3);
      for (int i = 4; i <= static_cast<int>(a.length()); ++i) {
        r += where_.count(s(i)) ? " on-stage" : " off-stage";
      }
    } else if (cmd == "HeadChange" || cmd == "Delay" || cmd == "LoadBackground" || cmd == "PlayMusic" ||
               cmd == "PlotJump" || cmd == "ShowMenu") {
      // These take one argument, which may be a boolean as in "ShowMenu false" or a plain value as
      // in "Delay 3". The boolean is tested first, because the helper would return an empty text
      // for it.
      r += " " + (a.get(1).isBoolean() ? std::string(a.get(1).asBool() ? "true" : "false") : s(1));
    } else if (cmd == "PlaySound" || cmd == "CareerismTest") {
      // For CareerismTest the second argument is the comparison sign, so the limit and its
      // direction are both fixed by "CareerismTest 16 <".
      r += " " + s(1) + " " + s(2);
    }
    // A command without a branch above is written as its bare name. Tip, RSetTitle and
    // HeadPortraitPlay are examples; their arguments are not checked by these tests.
    out.push_back(r);
  }

  bool cells_;
  // Last placed cell of each role id, written as "column,row".
  std::map<std::string, std::string> where_;
};

// Cuts an expected text at each "|" and trims spaces from both ends of a part. Parts with nothing
// in them are dropped, so a text may end in "|" before the next literal begins.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, '|')) {
    const auto b = part.find_first_not_of(' '), e = part.find_last_not_of(' ');
    // For an empty or all-space part both searches return npos, so the length is computed only
    // after the test on the first one.
    if (b != std::string::npos) out.push_back(part.substr(b, e - b + 1));
  }
  return out;
}

struct Opening {
  const char* index;
  bool cells;
  // With 0 the steps are a prefix of the first scene. Any other number also demands that nothing
  // follows them in the scenes covered.
  int whole;  // how many scenes are given whole; 0: only the opening of the first
  // The steps carry no names, so this count is what notices two roles being merged into one or a
  // line going to a new role.
  int speakers;  // distinct speakers of the lines given
  const char* steps;
  // Has a default so that the usual entries can leave it out. Script 32 sets it to 2, since its
  // first scene is a fork with one section for each side of the ambition test.
  int sections = 1;  // of the first scene
};

// Shorthands: the usual stage openings.
#define STAGE(bg) "ShowMenu false | HeadChange 11 | LoadBackground " bg
// Expands to a plain string literal that the compiler joins with the literals next to it. The text
// after it must therefore begin with its own " | ", or the last step here and the first one there
// would merge into a single step.
#define NARRATION "PlayMusic Track18 | Delay 3 | ShowMenu false"

// Sections are introduced by "---" where a scene is rendered section by section, as in script 32
// and the second scene of script 28. A scene of one section with one block has neither the marker
// nor outer brackets. Long texts are broken into several literals at arbitrary places, even inside
// a step, so check the joined text when editing.
const Opening kOpenings[] = {
    {"17", false, 0, 2,
     STAGE("MMap-59") " | RolePlay right 0 | RolePlay down 0 | RolePlay up 0 | PlaySound Se_e_08.wav 0 | Delay 3 |"
                      " RSetTitle | RShowSceneName | Dialog | Dialog | RoleAction 4 | Dialog | RoleAction 0 | Delay 3 |"
                      " RoleChangeDirection right 0 | Dialog | Delay 5 | RoleChangeDirection left 0 | RoleAction 4 |"
                      " Dialog | RoleAction 0 | Dialog | Delay 3 | RoleChangeDirection up 0 | RoleAction 5 | Dialog"},
    {"18", false, 0, 3,
     STAGE("MMap-59") " | RolePlay right 0 | RolePlay down 0 | RolePlay down 0 | RolePlay up 0 |"
                      " PlaySound Se_e_08.wav 0 | Delay 3 | RSetTitle | RShowSceneName | RoleAction 8 | Dialog |"
                      " RoleAction 0 | Dialog | Dialog | Dialog | Dialog | Dialog | RoleAction 5 | Dialog | RoleAction "
                      "0 |"
                      " Dialog | Dialog"},
    {"19", false, 0, 2,
     "PlayMusic Track20 | Delay 3 | ShowMenu false | LoadBackground MMap-62 | RolePlay up 0 | RolePlay right 0 |"
     " RolePlay left 0 | RolePlay left 0 | RolePlay left 0 | [ | VarTest -Var718 | RolePlay down 0 | RolePlay down 0 |"
     " RolePlay down 0 | RolePlay right 0 | ] | RSetTitle | RShowSceneName | Delay 3 | [ | VarTest -Var718 | Tip |"
     " RoleAction 5 | Dialog | RoleAction 0 | Dialog | Dialog"},
    {"20", true, 0, 3,
     "PlayMusic Track15 | Delay 3 | ShowMenu false | HeadChange 11 | LoadBackground MMap-114 | RSetTitle |"
     " RShowSceneName | RolePlay 96,78 left 0 | RolePlay 96,70 left 0 | RolePlay 96,78 left 0 | RolePlay 96,70 left 0 |"
     " Delay 1 | RoleMove 84,78 left | RoleMove 84,70 left | Delay 1 | RoleMove 51,78 left | RoleMove 51,70 left |"
     " RoleMove 63,78 left | RoleMove 63,70 left | Dialog @96,78 | RoleAction 11 | Delay 3 |"
     " RoleChangeDirection right 0 | Dialog @96,78 | RoleMove 60,78 right | RoleChangeDirection down 0 | Delay 3 |"
     " RoleChangeDirection right 0 | Dialog @96,70"},
    {"21", true, 0, 3,
     "ShowMenu false | HeadChange 11 | PlayMusic 无 | LoadBackground MMap-108 | PlaySound Se_e_03.wav 0 | Delay 3 |"
     " RSetTitle | RShowSceneName | RolePlay 58,6 down 0 | RolePlay 48,6 down 0 | RolePlay 53,6 down 0 |"
     " RoleMove 58,30 down | RoleMove 48,30 down | Delay 1 | RoleMove 58,52 down | RoleMove 48,52 down |"
     " RoleMove 53,44 down | Dialog @53,6 | Dialog @48,6 | RoleChangeDirection up 0 | Delay 3 |"
     " RoleChangeDirection up 0 | RoleAction 4 | Dialog @58,6 | RoleAction 0 | Dialog @53,6 | Dialog @58,6 |"
     " Dialog @48,6"},
    {"22", false, 1, 6,
     STAGE("MMap-62") " | RolePlay up 0 | RolePlay right 0 | RolePlay right 0 | RolePlay right 0 | RolePlay left 0 |"
                      " RolePlay left 0 | RolePlay left 0 | PlaySound Se_e_00.wav 0 | Delay 3 | RSetTitle |"
                      " RShowSceneName | Dialog | RoleChangeDirection down 0 | Dialog | RoleChangeDirection down 0 |"
                      " Dialog | RoleChangeDirection down 0 | Dialog | RoleAction 8 | Dialog | RoleAction 0 |"
                      " RoleChangeDirection right 5 | Dialog | RoleChangeDirection right 0 | Dialog | Delay 3 |"
                      " RoleChangeDirection down 0 | Dialog | RoleChangeDirection left 0 | Dialog | Dialog | Dialog |"
                      " PlaySound Se_e_00.wav 255"},
    {"23", false, 0, 2,
     STAGE("MMap-69") " | RolePlay right 0 | RolePlay down 0 | PlaySound Se_e_05.wav 0 | Delay 3 | RSetTitle |"
                      " RShowSceneName | RoleMove down | Delay 3 | RoleChangeDirection left 0 | Dialog | Dialog | "
                      "Dialog |"
                      " RoleMove up | Dialog | Dialog | RoleMove left | Dialog | Dialog | RoleChangeDirection down 0 |"
                      " Dialog | Dialog | Dialog | PlaySound Se_e_05.wav 255"},
    {"24", false, 0, 0,
     NARRATION
     " | LoadBackground china | HeadPortraitPlay | HeadPortraitPlay | SceneDialog 换页 不换行 不等待 | Delay 5 |"
     " HeadPortraitDisappear | Delay 5 | SceneDialog 不换页 不换行 不等待 | Delay 5 | HeadPortraitMove | Delay 5 |"
     " SceneDialog 不换页 不换行 不等待 | Delay 8 | SceneDialog 不换页 换行 不等待 | Delay 5 | HeadPortraitPlay |"
     " Delay 5 | SceneDialog 不换页 换行 不等待 | Delay 5 | HeadPortraitPlay | Delay 5 |"
     " SceneDialog 不换页 不换行 不等待 | Delay 5 | SceneDialog 不换页 不换行 等待 | PlayMusic 无"},
    {"25", false, 0, 3,
     "Delay 3 | ShowMenu false | HeadChange 11 | [ | VarTest -Var724 | PlayMusic Track15 | Delay 3 |"
     " LoadBackground MMap-46 | RolePlay down 12 | RolePlay down 16 | RolePlay up 0 | RolePlay up 0 | RolePlay up 0 |"
     " RSetTitle | RShowSceneName | Dialog | RoleChangeDirection left 0 | Dialog | Dialog | RoleChangeDirection right "
     "0 |"
     " Dialog | Delay 3 | RoleChangeDirection up 0 | HeadChange 1 | Dialog | RoleChangeDirection right 0 | Dialog"},
    {"26", false, 0, 0,
     NARRATION
     " | LoadBackground china | RSetTitle | Delay 5 | HeadPortraitPlay | HeadPortraitPlay | Delay 5 |"
     " SceneDialog 换页 不换行 不等待 | Delay 8 | HeadPortraitMove | Delay 5 | SceneDialog 不换页 换行 等待 |"
     " PlayMusic 无 | LoadBackground MMap-49 | HeadChange 10 | RolePlay right 0 | RolePlay up 0 | RolePlay up 0 |"
     " RolePlay up 0 | RolePlay down 0 | RolePlay down 0 | RolePlay down 0 | RolePlay down 0 | RolePlay left 14 |"
     " RolePlay left 13"},
    {"27", false, 1, 2,
     NARRATION
     " | HeadChange 11 | LoadBackground china | HeadPortraitPlay | HeadPortraitPlay | HeadPortraitPlay |"
     " Delay 5 | SceneDialog 换页 不换行 不等待 | Delay 5 | HeadPortraitMove | Delay 5 |"
     " SceneDialog 不换页 不换行 不等待 | Delay 8 | HeadPortraitMove | Delay 5 | SceneDialog 不换页 换行 不等待 |"
     " Delay 8 | HeadPortraitPlay | Delay 5 | SceneDialog 不换页 换行 不等待 | HeadPortraitMove |"
     " SceneDialog 不换页 不换行 等待 | PlayMusic 无 | LoadBackground MMap-90 | RolePlay up 0 | RolePlay right 0 |"
     " PlaySound Se_e_02.wav 0 | Delay 3 | RSetTitle | RShowSceneName | Dialog | Dialog |"
     " RoleChangeDirection down 0 | Dialog | RoleAction 8 | Dialog | RoleAction 0 | Dialog |"
     " RoleChangeDirection right 0 | Dialog | Delay 3 | Dialog | RoleChangeDirection up 0 | Dialog | RoleAction 8 |"
     " Dialog | PlaySound Se_e_02.wav 255"},
    {"28", true, 2, 7,
     "PlayMusic Track2 | Delay 3 | LoadBackground MMap-94 | RolePlay 51,77 up 0 | RolePlay 45,65 right 0 |"
     " RolePlay 45,59 right 0 | RolePlay 45,53 right 0 | RolePlay 65,63 left 0 | RolePlay 65,59 left 0 |"
     " RolePlay 65,53 left 0 | Tip | RShowSceneName | RoleAction 19 | Dialog @51,77 | RoleAction 0 |"
     " RoleChangeDirection down 0 | Dialog @45,65 | Dialog @51,77 | RoleAction 5 | Dialog @45,65 | RoleAction 0 |"
     " Dialog @51,77 | Dialog @45,65 | RoleAction 19 | Dialog @51,77 | RoleAction 0 | RoleChangeDirection right 0 |"
     " ShowMenu true | FightGeneralsInfo true 15 10 off-stage off-stage |"
     " --- | FightButtonPressedTest | [ | ShowMenu false | Dialog @51,77 | PlayMusic 无 | ] |"
     " --- | RolePressedTest @45,65 | [ | Dialog @45,65 | ] |"
     " --- | RolePressedTest @65,63 | [ | Dialog @51,77 | Dialog @65,63 | Dialog @51,77 | ] |"
     " --- | RolePressedTest @45,59 | [ | Dialog @45,59 | Dialog @45,65 | Dialog @45,59 | Dialog @45,65 |"
     " Dialog @45,59 | ] |"
     " --- | RolePressedTest @45,53 | [ | Dialog @45,53 | ] |"
     " --- | RolePressedTest @65,53 | [ | Dialog @65,53 | ] |"
     " --- | RolePressedTest @65,59 | [ | Dialog @65,59 | Dialog @51,77 | ]"},
    {"29", false, 0, 4,
     "ShowMenu false | LoadBackground MMap-90 | RolePlay up 0 | RolePlay right 0 | RolePlay left 0 | RolePlay left 0 |"
     " RolePlay left 0 | PlaySound Se_e_03.wav 0 | Delay 3 | RSetTitle | RShowSceneName | Dialog | RoleAction 8 |"
     " Dialog | RoleChangeDirection down 0 | Dialog | Dialog | RoleChangeDirection down 0 | Dialog | RoleAction 5 |"
     " Dialog | RoleAction 0 | Dialog | RoleChangeDirection right 0 | Dialog"},
    {"30", false, 0, 4,
     "ShowMenu false | LoadBackground MMap-48 | RolePlay down 0 | RolePlay left 0 | RolePlay left 0 | RolePlay left 0 |"
     " RolePlay left 0 | RolePlay right 0 | RolePlay right 0 | RolePlay right 0 | RolePlay right 0 | [ |"
     " VarTest +Var724 | RolePlay right 0 | ] | PlaySound Se_e_03.wav 0 | Delay 3 | RSetTitle | RShowSceneName | [ |"
     " VarTest +Var724 +Var727 | HeadChange 2 | RoleAction 4 | Dialog | RoleAction 8 | Dialog | RoleAction 0 | Dialog |"
     " HeadChange 0 | RoleAction 8 | Dialog | RoleAction 0 | Delay 3 | Dialog | RoleAction 0 | Dialog | Dialog |"
     " Delay 3 | RoleAction 8 | Dialog | RoleAction 0 | Dialog | Dialog"},
    {"31", false, 0, 2,
     "ShowMenu false | LoadBackground MMap-49 | RolePlay right 0 | RolePlay up 0 | RolePlay up 0 | RolePlay up 0 |"
     " RolePlay up 0 | RolePlay down 0 | RolePlay down 0 | RolePlay down 0 | RolePlay down 0 | RolePlay left 8 |"
     " PlaySound Se_e_00.wav 0 | Delay 3 | RSetTitle | RShowSceneName | [ | VarTest +Var309 | Dialog | Dialog | Dialog "
     "|"
     " Dialog | Dialog | RoleAction 8"},
    {"32", false, 0, 2,
     "--- | CareerismTest 16 < | [ | ShowMenu false | PlotJump r_plot46 | ] | --- | CareerismTest 16 >= | [ |"
     " ShowMenu false | LoadBackground MMap-100 | RolePlay down 0 | PlaySound Se_e_03.wav 0 | Delay 3 | RSetTitle |"
     " RShowSceneName | RoleMove down | RolePlay down 0 | RolePlay down 0 | RoleMove down | RoleMove down |"
     " RoleMove down | RoleAction 0 | RoleAction 0 | RoleAction 0 | Delay 3 | RoleAction 4 | Dialog | Delay 3 |"
     " RoleChangeDirection up 0 | Dialog | RoleAction 0 | Dialog",
     2},
};

// Shared by the comparison of openings and by the plays, so both work on the same scripts.
class StoryChapters17To32Test : public RPlotTest {
 protected:
  void SetUp() override {
    RPlotTest::SetUp();
    storyscene::setRPlotScriptDir("");
  }
};

TEST_F(StoryChapters17To32Test, EachScriptOpensWithItsGivenSteps) {
  for (const Opening& o : kOpenings) {
    SCOPED_TRACE(std::string("r_plot") + o.index);
    const core::Value plot = storyscene::loadRPlotScript(o.index);
    const core::Value& first = at(plot, 1);
    // Checked before anything is rendered, because the number of sections decides which of the two
    // ways below is used.
    ASSERT_EQ(first.length(), static_cast<std::size_t>(o.sections));
    Render r(o.cells);
    if (o.sections == 1) {
      ASSERT_EQ(at(first, 1).length(), 1u) << "the first scene's section holds one block";
      // Goes down to the items inside the single block, so the expected text need not repeat a
      // wrapper that all these scripts have in common.
      r.list(at(at(first, 1), 1));
    }
    // Runs at least once, even for an entry with `whole` 0, so that a first scene with several
    // sections is rendered too. For script 28 with `whole` 2 it skips scene 1, already done above,
    // and adds the sections of scene 2.
    for (int n = 1; n <= std::max(o.whole, 1); ++n) {
      if (n == 1 && o.sections == 1) continue;
      ASSERT_LE(static_cast<std::size_t>(n), plot.length());
      const core::Value& scene = at(plot, static_cast<std::size_t>(n));
      for (std::size_t k = 1; k <= scene.length(); ++k) {
        r.out.push_back("---");
        r.list(at(scene, k));
      }
    }
    const std::vector<std::string> want = split(o.steps);
    std::vector<std::string> got = r.out;
    // Cuts the script to the length of the expected opening. A script shorter than that is left as
    // it is, and the comparison then fails on the missing steps instead of being padded with empty
    // ones.
    if (!o.whole) got.resize(std::min(got.size(), want.size()));
    EXPECT_EQ(got, want);
    // Counts the expected lines by a match at the very start of the step, so "SceneDialog" is not
    // counted. Only that many speakers are looked at afterwards, since those beyond the given
    // opening are outside the comparison.
    const auto lines = static_cast<std::size_t>(
        std::count_if(want.begin(), want.end(), [](const std::string& w) { return w.rfind("Dialog", 0) == 0; }));
    // The set removes repeats. Script 17 gives seven lines in its opening, spoken by two roles, so
    // its entry says 2. The minimum keeps the range valid if the script has fewer lines than
    // expected.
    std::set<std::string> who(r.speakers.begin(), r.speakers.begin() + std::min(lines, r.speakers.size()));
    EXPECT_EQ(static_cast<int>(who.size()), o.speakers);
  }
}

// Plays a shipped script from its start on the virtual clock, answering
// every choice with entry `choice` and sending the camp's sortie out as
// chosen; stops at the hand-over (or after ten virtual minutes).
struct Played {
  // Kind and target of each hand-over seen. The kind is empty if the event came without arguments.
  std::vector<std::pair<std::optional<core::PlotKind>, std::string>> nextPlots;
  // Stays at -1 if no title was shown, which no expected count can equal.
  int actorsAtTitle = -1;
  std::vector<std::string> errors;
};

class StoryPlayTest : public StoryChapters17To32Test {
 protected:
  // Copies what the checks need into a plain result, so the caller can take the runner down
  // without losing it. `choice` counts from 1, unlike an index into the rows.
  Played playThrough(const std::string& index, int choice) {
    Played out;
    // Created before the player, so errors logged while the script is loaded and started are
    // captured as well.
    coretest::LogCapture log;
    // A box left from an earlier play would otherwise be the first one the loop finds.
    ui::ChatDialogUtils::clearLastDialog();
    auto next = record(EC::NEXT_PLOT);
    auto& p = player(index);
    core::EventTable titles;
    titles.add(EC::SET_PLOT_TITLE, [&out, &p](const core::EventArgs&) {
      // Keeps the count of the first title alone; later titles in the same script do not overwrite
      // it. At that moment the guarded placements before the title have been carried out or
      // skipped, which is what the expected numbers test.
      if (out.actorsAtTitle < 0) out.actorsAtTitle = static_cast<int>(p.getRoles().size());
    });
    // Must happen before run(), or a title shown at once would be lost.
    titles.registerAll();
    p.run();
    // Addresses used purely as marks for boxes that have been answered; they are never followed.
    std::set<const ui::ChatDialog*> answered;
    bool sortie = false;
    // 6000 steps of 0.1 seconds are the 600 seconds of the limit. The half seconds spent before
    // answering a choice come on top.
    for (int i = 0; i < 6000 && next->calls.empty(); ++i) {
      advance(0.1);
      auto d = ui::ChatDialogUtils::lastDialog();
      // insert() reports true just the first time a box is seen, so each is answered once. The
      // test for choices stands before it, so a box whose choices appear later is not marked too
      // early.
      if (d && d->hasChoices() && answered.insert(d.get()).second) {
        // Gives the rows time to appear before one is tapped.
        advance(0.5);
        // Turns the choice into an index from 0. at() throws if the script offers fewer choices
        // than the case asks for, which fails the test with a clear cause.
        const auto& piece = d->getChoiceLabels().at(static_cast<std::size_t>(choice - 1))->getButtons().at(0);
        const engine::Vec2 where = piece->convertToWorldSpace(engine::Vec2(3, 6));
        tap(where.x, where.y);
      }
      if (!sortie && p.getIsHookPlot() && p.getUI()->campPanel()->isVisible()) {
        sortie = true;
        p.getUI()->onFightButton();
        auto screen = sortie_drive::openScreen();
        // Stops waiting as soon as the sortie fails; the empty hand-over list then fails the case.
        if (!screen || !sortie_drive::sortie(*screen, [this](float x, float y) { tap(x, y); })) break;
      }
    }
    // Copes with an event that carries fewer arguments than expected: a missing kind becomes empty
    // and a missing name an empty text, so the comparison fails instead of reading out of range.
    for (const auto& call : next->calls)
      out.nextPlots.emplace_back(call.size() > 0 ? kind(call[0]) : std::nullopt, call.size() > 1 ? str(call[1]) : "");
    out.errors = log.errors();
    // Joins the logged and the reported errors, so that one comparison with an empty list covers
    // both.
    for (const auto& e : reportedErrors()) out.errors.push_back(e);
    return out;
  }
};

struct Play {
  const char* index;
  std::vector<std::string> vars;  // set before the script starts
  // Value given to the world before the play; `ambitionAfter` is the full value afterwards, not
  // the gain.
  int ambition;
  int choice;
  PlotKind kind;  // of the hand-over
  const char* to;
  int actorsAtTitle;  // -1: not looked at
  int ambitionAfter;  // the bold answer of an ambition choice adds 2
  std::vector<std::string> joined;  // generals of the player afterwards
};

// The actor counts follow from the guards. Script 19 places five actors and four more while Var718
// is unset, hence 9 and 5. Script 30 places nine and one more with Var724, hence 9 and 10, and
// Var727 alone changes nothing. Script 32 is played on both sides of its limit: 15 jumps to scene
// 46, while 16 goes on to battle 32.
const Play kPlays[] = {
    {"17", {}, 0, 1, PlotKind::Battle, "17", -1, 2, {}},
    {"17", {}, 0, 2, PlotKind::Battle, "17", -1, 0, {}},
    {"18", {}, 0, 1, PlotKind::Battle, "18", -1, 2, {}},
    {"18", {}, 0, 2, PlotKind::Battle, "18", -1, 0, {}},
    {"19", {}, 0, 1, PlotKind::Battle, "19", 9, 0, {}},
    {"19", {"Var718"}, 0, 2, PlotKind::Battle, "19", 5, 0, {}},
    {"20", {}, 0, 1, PlotKind::Battle, "20", -1, 2, {"Helvane", "Junessa", "Rennoth"}},
    {"20", {}, 0, 2, PlotKind::Battle, "20", -1, 0, {"Helvane", "Junessa", "Rennoth"}},
    {"21", {}, 0, 1, PlotKind::Battle, "21", -1, 0, {}},
    {"22", {}, 0, 1, PlotKind::Battle, "22", -1, 2, {}},
    {"22", {"Var710"}, 0, 2, PlotKind::Battle, "22", -1, 0, {}},
    {"23", {}, 0, 1, PlotKind::Battle, "23", -1, 0, {}},
    {"23", {"Var311"}, 0, 1, PlotKind::Battle, "23", -1, 0, {}},
    {"24", {}, 0, 1, PlotKind::Battle, "24", -1, 0, {}},
    {"25", {}, 0, 1, PlotKind::Battle, "25", 5, 0, {}},
    {"25", {"Var724"}, 0, 2, PlotKind::Battle, "25", 2, 0, {}},
    {"26", {}, 0, 1, PlotKind::Battle, "26", -1, 2, {}},
    {"26", {}, 0, 2, PlotKind::Battle, "26", -1, 0, {}},
    {"27", {}, 0, 1, PlotKind::Battle, "27", -1, 2, {"Dravik", "Marrowen", "Pellvar"}},
    {"27", {}, 0, 2, PlotKind::Battle, "27", -1, 0, {"Dravik", "Marrowen", "Pellvar"}},
    {"28", {}, 0, 1, PlotKind::Battle, "28", -1, 0, {}},
    {"29", {}, 0, 1, PlotKind::Battle, "29", -1, 2, {}},
    {"29", {}, 0, 2, PlotKind::Battle, "29", -1, 0, {}},
    {"30", {}, 0, 1, PlotKind::Battle, "30", 9, 0, {}},
    {"30", {"Var724"}, 0, 1, PlotKind::Battle, "30", 10, 0, {}},
    {"30", {"Var727"}, 0, 1, PlotKind::Battle, "30", 9, 0, {}},
    {"30", {"Var724", "Var727"}, 0, 1, PlotKind::Battle, "30", 10, 0, {}},
    {"31", {}, 0, 1, PlotKind::Battle, "31", -1, 2, {}},
    {"31", {"Var309"}, 0, 2, PlotKind::Battle, "31", -1, 0, {}},
    {"32", {}, 15, 1, PlotKind::Scene, "46", -1, 15, {}},
    {"32", {}, 16, 1, PlotKind::Battle, "32", -1, 16, {}},
    {"32", {}, 50, 1, PlotKind::Battle, "32", -1, 50, {}},
};

TEST_F(StoryPlayTest, EveryScriptPlaysToItsHandOverWithoutAnError) {
  for (const Play& c : kPlays) {
    std::string vars;
    for (const auto& v : c.vars) vars += " " + v;
    SCOPED_TRACE(std::string("r_plot") + c.index + vars + " ambition " + std::to_string(c.ambition) + " choice " +
                 std::to_string(c.choice));
    // The generals are kept apart from the game data and need their own reset. Without it, a
    // general who joined in the play of script 20 or 27 could still be there in a later case and
    // hide a missing step.
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    world::GameData::init();
    // Set after init(), which makes the world these values belong to.
    for (const auto& v : c.vars) world::gameData().setVar(v, core::Value(true));
    world::gameData().setCareerism(c.ambition);
    // A story under way, so the camp's automatic save has a campaign to write.
    world::gameData().money = 1000;
    world::gameData().setPlotInfo(PlotKind::Scene, c.index);
    const Played got = playThrough(c.index, c.choice);
    // Guards the access to the first element below and ends the test if a script gets stuck.
    ASSERT_EQ(got.nextPlots.size(), 1u) << "no hand-over, or more than one";
    EXPECT_EQ(got.nextPlots[0], (std::pair<std::optional<PlotKind>, std::string>{c.kind, c.to}));
    // Compared with an empty list and not by size, so a failure prints the messages themselves.
    EXPECT_EQ(got.errors, std::vector<std::string>{});
    if (c.actorsAtTitle >= 0) {
      EXPECT_EQ(got.actorsAtTitle, c.actorsAtTitle);
    }
    // Looked at in every case, so a script without an ambition choice is also held to leaving the
    // value alone. In script 17 the first answer takes 0 to 2 and the second leaves it at 0.
    EXPECT_EQ(world::gameData().getCareerism(), c.ambitionAfter);
    for (const auto& uid : c.joined) EXPECT_TRUE(world::GeneralDataMgr::isExisted(uid)) << uid;
    // Detached and released before the next round, which resets the world this runner has been
    // working on.
    if (runner_) runner_->removeFromParent();
    runner_.reset();
  }
}

}  // namespace
