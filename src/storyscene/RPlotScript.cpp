/*
 * Turns the JSON text of a story script into nested core::Value tables and refuses anything
 * malformed with a rules::DataError that carries file, place and key. The text comes from a shared
 * script folder object; a Reader then descends from scenes to sections to items, with blocks
 * recursing, and checks each item against the vocabulary before converting it. Parsed scripts can
 * be held in a process-wide list, which lookups by index try before reading the folder. That list
 * belongs to the current folder setting, so changing the directory empties it.
 */
#include "storyscene/RPlotScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "rules/DataFile.h"
#include "storybattle/BattleScript.h"
#include "storybattle/ScriptCatalog.h"
#include "storybattle/ScriptPlace.h"
#include "storyscene/RPlotConst.h"

namespace storyscene {

namespace {

using Json = nlohmann::json;

// Upper argument count for FightGeneralsInfo, whose first three arguments are fixed; the rest are
// a free run of texts, so at most 61 of them fit.
constexpr int kMany = 64;

// Each row gives the word, whether it is a guard, and its smallest and largest argument count.
// checkArgs indexes arguments on the strength of these counts, so a lowered minimum needs a
// matching size test there, as SceneDialog (1 to 4) and PlaySound (1 to 2) have.
const std::vector<RPlotWord> kVocabulary = {
    {"LoadBackground", false, 1, 1},
    {"RolePlay", false, 6, 6},
    {"RoleMove", false, 4, 4},
    {"RoleDisappear", false, 1, 1},
    {"RoleAction", false, 2, 2},
    {"RoleChangeDirection", false, 3, 3},
    {"RoleChange", false, 2, 2},
    {"PlayAnimation", false, 1, 1},
    {"HeadPortraitPlay", false, 4, 4},
    {"HeadPortraitMove", false, 3, 3},
    {"HeadPortraitDisappear", false, 1, 1},
    {"HeadChange", false, 1, 1},
    {"SceneIntroduce", false, 2, 2},
    {"Tip", false, 1, 1},
    {"Dialog", false, 2, 2},
    {"ChoiceDialog", false, 2, 2},
    {"SceneDialog", false, 1, 4},
    {"RSetTitle", false, 1, 1},
    {"RShowSceneName", false, 1, 1},
    {"Delay", false, 1, 1},
    {"ShowMenu", false, 1, 1},
    {"PlotJump", false, 1, 1},
    {"RoleAddOrLevel", false, 3, 3},
    {"AddRoleInfo", false, 6, 6},
    {"AddCareerism", false, 2, 2},
    {"VarSet", false, 2, 2},
    {"AddItem", false, 2, 2},
    {"FightGeneralsInfo", false, 3, kMany},
    {"GameWin", false, 1, 1},
    {"PlaySound", false, 1, 2},
    {"PlayMusic", false, 1, 1},
    {"RolePressedTest", false, 1, 1},
    {"FightButtonPressedTest", false, 0, 0},
    {"VarTest", true, 1, 1},
    {"CareerismTest", true, 2, 2},
    {"Else", true, 0, 0},
};

storybattle::ScriptFolder& folder() {
  static storybattle::ScriptFolder f({"rplots", "r_plot", "story script", true, "999"});
  return f;
}

// Index and parsed script pairs, empty until keepRPlotScripts fills them. A function-local static
// is built on first use, so it does not depend on initialisation order between source files.
std::vector<std::pair<std::string, core::Value>>& keptRef() {
  static std::vector<std::pair<std::string, core::Value>> k;
  return k;
}

bool isDirection(const std::string& d) { return d == "up" || d == "down" || d == "left" || d == "right"; }

// Holds nothing but the file name for error messages, so its methods can recurse freely. Checking
// stops at the first problem, because fail throws.
class Reader {
 public:
  using Place = storybattle::ScriptPlace;

  explicit Reader(std::string file) : file_(std::move(file)) {}

  // Being noreturn, it lets callers go on after a failed test without an else branch: the code
  // below a fail call can rely on the tested condition.
  [[noreturn]] void fail(const Place& where, const std::string& key, const std::string& what) const {
    throw rules::DataError(file_, where.text(), key, what);
  }

  std::string text(const Json& v, const Place& at, const std::string& key) const {
    if (!v.is_string()) fail(at, key, "must be a text");
    return v.get<std::string>();
  }
  // A number written as 3.0 is refused, since the JSON library stores it as a float. The range of
  // one million either way also keeps the cast to int from losing anything.
  int whole(const Json& v, const Place& at, const std::string& key) const {
    if (!v.is_number_integer()) fail(at, key, "must be a whole number");
    const auto n = rules::wholeIn(v, -1000000, 1000000);
    if (!n) fail(at, key, "out of range");
    return static_cast<int>(*n);
  }
  void oneOf(const std::string& s, std::initializer_list<std::string_view> words, const Place& at,
             const std::string& key) const {
    if (std::find(words.begin(), words.end(), s) == words.end()) fail(at, key, "\"" + s + "\" is not allowed here");
  }
  void cell(const Json& v, const Place& at, const std::string& key) const {
    const int n = whole(v, at, key);
    if (n < 0 || n > 100) fail(at, key, "a stage cell lies in 0..100");
  }
  void dir(const Json& v, const Place& at, const std::string& key) const {
    if (!isDirection(text(v, at, key))) fail(at, key, "a direction is up, down, left or right");
  }
  void varName(const Json& v, const Place& at, const std::string& key) const {
    if (!storybattle::isVarName(text(v, at, key))) fail(at, key, "a plot variable is named Var<number>");
  }

  // Converts a JSON value that has already been checked. The callback turns a null found on the
  // way into a script error under the key the converter reports.
  core::Value value(const Json& j, const Place& at, const std::string& key) const {
    return storybattle::scriptValue(j, key, [&](const std::string& k) { fail(at, k, "null is not allowed"); });
  }

  // Checks the type and range of each argument. The caller must have checked the argument count,
  // since arg(i) has no bounds test. Words without arguments (FightButtonPressedTest, Else) match
  // no branch and pass; a new word with arguments needs a branch here, or their types go
  // unchecked.
  void checkArgs(const std::string& name, const Json& a, const Place& at) const {
    auto arg = [&](int i) -> const Json& { return a[static_cast<std::size_t>(i)]; };
    // Positions are counted from 1 in messages while the code counts from 0, so key(0) reads
    // "args[1]".
    auto key = [](int i) { return "args[" + std::to_string(i + 1) + "]"; };
    const int n = static_cast<int>(a.size());
    if (name == "LoadBackground" || name == "RoleDisappear" || name == "PlayAnimation" ||
        name == "HeadPortraitDisappear" || name == "Tip" || name == "RSetTitle" || name == "RShowSceneName" ||
        name == "GameWin" || name == "PlayMusic" || name == "RolePressedTest") {
      text(arg(0), at, key(0));
    } else if (name == "RolePlay") {
      text(arg(0), at, key(0));
      cell(arg(1), at, key(1));
      cell(arg(2), at, key(2));
      dir(arg(3), at, key(3));
      text(arg(4), at, key(4));
      whole(arg(5), at, key(5));
    } else if (name == "RoleMove") {
      text(arg(0), at, key(0));
      dir(arg(1), at, key(1));
      cell(arg(2), at, key(2));
      cell(arg(3), at, key(3));
    } else if (name == "RoleAction" || name == "RoleChange") {
      text(arg(0), at, key(0));
      const int v = whole(arg(1), at, key(1));
      if (name == "RoleChange" && v < 0) fail(at, key(1), "a sheet number is not negative");
    } else if (name == "RoleChangeDirection") {
      text(arg(0), at, key(0));
      dir(arg(1), at, key(1));
      whole(arg(2), at, key(2));
    } else if (name == "HeadPortraitPlay") {
      text(arg(0), at, key(0));
      whole(arg(1), at, key(1));
      whole(arg(2), at, key(2));
      text(arg(3), at, key(3));
    } else if (name == "HeadPortraitMove") {
      text(arg(0), at, key(0));
      whole(arg(1), at, key(1));
      whole(arg(2), at, key(2));
    } else if (name == "HeadChange") {
      const int row = whole(arg(0), at, key(0));
      // The row has to exist in the portrait-change table now, so a bad number is reported with
      // its place while the script is read.
      if (!RPlotConst::headMapping(row)) fail(at, key(0), "no portrait-change row " + std::to_string(row));
    } else if (name == "SceneIntroduce" || name == "Dialog") {
      text(arg(0), at, key(0));
      text(arg(1), at, key(1));
    } else if (name == "ChoiceDialog") {
      text(arg(0), at, key(0));
      if (!arg(1).is_array()) fail(at, key(1), "must be a list of choice texts");
      // The number of entries also decides how many items must follow the command; list() tests
      // that once this check has passed.
      if (arg(1).size() < 2 || arg(1).size() > 3) fail(at, key(1), "a choice offers 2 or 3 entries");
      for (const Json& c : arg(1)) text(c, at, key(1));
    } else if (name == "SceneDialog") {
      text(arg(0), at, key(0));
      // The three trailing words are optional but positional: the third can be given only together
      // with the second, and the fourth only with both.
      if (n > 1) oneOf(text(arg(1), at, key(1)), {"换页", "不换页"}, at, key(1));
      if (n > 2) oneOf(text(arg(2), at, key(2)), {"换行", "不换行"}, at, key(2));
      if (n > 3) oneOf(text(arg(3), at, key(3)), {"等待", "不等待"}, at, key(3));
    } else if (name == "Delay") {
      if (whole(arg(0), at, key(0)) < 0) fail(at, key(0), "a delay is not negative");
    } else if (name == "ShowMenu") {
      if (!arg(0).is_boolean()) fail(at, key(0), "must be true or false");
    } else if (name == "PlotJump") {
      const std::string s = text(arg(0), at, key(0));
      const bool prefixed = s.rfind("r_plot", 0) == 0 || s.rfind("s_plot", 0) == 0;
      // Both prefixes are six characters long, so one cut serves both: "r_plot30" gives index
      // "30", and a bare "r_plot" gives an empty index.
      const std::string idx = s.size() > 6 ? s.substr(6) : "";
      if (!prefixed || !rplotFileName(idx)) fail(at, key(0), "a jump names r_plot<NN> or s_plot<NN>");
    } else if (name == "RoleAddOrLevel") {
      text(arg(0), at, key(0));
      oneOf(text(arg(1), at, key(1)), {"add", "level"}, at, key(1));
      whole(arg(2), at, key(2));
    } else if (name == "AddRoleInfo") {
      text(arg(0), at, key(0));
      text(arg(1), at, key(1));
      whole(arg(2), at, key(2));
      text(arg(3), at, key(3));
      whole(arg(4), at, key(4));
      text(arg(5), at, key(5));
    } else if (name == "AddCareerism") {
      oneOf(text(arg(0), at, key(0)), {"=", "+", "-"}, at, key(0));
      whole(arg(1), at, key(1));
    } else if (name == "VarSet") {
      varName(arg(0), at, key(0));
      // Lists, records and null are refused here; booleans, numbers (fractions included) and texts
      // pass.
      if (!arg(1).is_boolean() && !arg(1).is_number() && !arg(1).is_string()) fail(at, key(1), "must be a plain value");
    } else if (name == "AddItem") {
      text(arg(0), at, key(0));
      whole(arg(1), at, key(1));
    } else if (name == "FightGeneralsInfo") {
      if (!arg(0).is_boolean()) fail(at, key(0), "must be true or false");
      // The largest number comes before the smallest in the arguments: 5 then 1 passes, 1 then 5
      // fails. As the smallest may not be negative, the largest cannot be either.
      const int maxLimit = whole(arg(1), at, key(1));
      const int minLimit = whole(arg(2), at, key(2));
      if (minLimit < 0 || maxLimit < minLimit) fail(at, key(2), "0 <= smallest number <= largest number");
      for (int i = 3; i < n; ++i) text(arg(i), at, key(i));
    } else if (name == "PlaySound") {
      text(arg(0), at, key(0));
      if (n > 1) whole(arg(1), at, key(1));
    } else if (name == "VarTest") {
      if (!arg(0).is_object()) fail(at, key(0), "must be a record of trueConditions and falseConditions");
      // Either key may be left out, and an empty record passes as well.
      for (const auto& [k, v] : arg(0).items()) {
        if (k != "trueConditions" && k != "falseConditions") fail(at, k, "unknown key");
        if (!v.is_array()) fail(at, k, "must be a list of variable names");
        for (const Json& e : v) varName(e, at, k);
      }
    } else if (name == "CareerismTest") {
      whole(arg(0), at, key(0));
      oneOf(text(arg(1), at, key(1)), {"=", "<", ">="}, at, key(1));
    }
  }

  // Tests the shape before reading it, because list() calls this on neighbouring items that item()
  // has not checked yet. Any other JSON value simply gives false.
  static bool isRecord(const Json& j, std::string_view name) {
    return j.is_object() && j.contains("cmd") && j["cmd"].is_string() && j["cmd"].get<std::string>() == name;
  }
  // Looks only at the first entry itself; a guard inside a nested block at the front does not
  // count.
  static bool opensWith(const Json& j, std::string_view name) {
    return j.is_array() && !j.empty() && isRecord(j.front(), name);
  }

  // Checks one entry and converts it: an array goes back to list() as a block, a record becomes a
  // table. The result always has an args table, even where the script leaves args out, so users of
  // the record need not test for it.
  core::Value item(const Json& j, const Place& at) const {
    if (j.is_array()) return list(j, at, true);
    if (!j.is_object()) fail(at, "", "an item is a record {cmd, args} or a block of items");
    for (const auto& [k, v] : j.items())
      if (k != "cmd" && k != "args") fail(at, k, "unknown key");
    if (!j.contains("cmd")) fail(at, "cmd", "missing");
    const std::string name = text(j["cmd"], at, "cmd");
    const RPlotWord* w = findRPlotWord(name);
    if (!w) fail(at, "cmd", "\"" + name + "\" is no story command or guard");
    // Static because args below may be a reference to it; both sides of the choice are const
    // lvalues, so the script's own list is not copied.
    static const Json kNone = Json::array();
    const Json& args = j.contains("args") ? j["args"] : kNone;
    if (!args.is_array()) fail(at, "args", "must be a list");
    // Has to come before checkArgs, which reads arguments by index without looking at the size.
    if (auto problem = storybattle::argCountProblem(*w, static_cast<int>(args.size())))
      fail(at, "args", "\"" + name + "\" " + *problem);
    checkArgs(name, args, at);
    core::Value rec = core::Value::newTable();
    rec.set("cmd", name);
    rec.set("args", value(args, at, "args"));
    return rec;
  }

  // A section or a block. `isBlock` tells whether Else may open it.
  core::Value list(const Json& j, const Place& at, bool isBlock) const {
    if (!j.is_array()) fail(at, "", "must be a list of items");
    // An empty section is allowed, an empty block is not.
    if (isBlock && j.empty()) fail(at, "", "a block holds at least one item");
    core::Value out = core::Value::newTable();
    const int n = static_cast<int>(j.size());
    for (int pos = 1; pos <= n; ++pos) {
      // pos counts from 1 for messages, so this entry is j[pos - 1], the one before it j[pos - 2]
      // and the one after it j[pos].
      const Json& e = j[static_cast<std::size_t>(pos - 1)];
      const Place here(at, " item ", pos);
      if (isRecord(e, "Else") && !(isBlock && pos == 1))
        fail(here, "cmd", "Else opens a block that follows a block opened by VarTest");
      // Only the block directly before counts. With a VarTest block at item 1 and an Else block at
      // item 2, j[0] is examined and passes; a second Else block at item 3 fails, because j[1]
      // opens with Else.
      if (opensWith(e, "Else") && (pos < 2 || !opensWith(j[static_cast<std::size_t>(pos - 2)], "VarTest")))
        fail(here, "cmd", "the block before a block opened by Else must open with VarTest");
      if (isRecord(e, "RolePressedTest") || isRecord(e, "FightButtonPressedTest")) {
        // The test for the last position comes first, so j[pos] is never read past the end.
        if (pos == n || !j[static_cast<std::size_t>(pos)].is_array())
          fail(here, "cmd", e["cmd"].get<std::string>() + " must be followed by its block");
      }
      // Must stay ahead of the choice test below: item() has then proved that ChoiceDialog has two
      // arguments and that the second is a list, which the unchecked e["args"][1] relies on.
      out.push(item(e, here));
      if (isRecord(e, "ChoiceDialog")) {
        const int branches = static_cast<int>(e["args"][1].size());
        // For example, three choices at item 5 of 7 leave only two items after it, so the script
        // is refused.
        if (n - pos < branches) fail(here, "args", "a choice is followed by one branch per entry");
      }
    }
    return out;
  }

  core::Value script(const std::string& src) const {
    const Json j = rules::parseJsonText<Json>(src, file_);
    if (!j.is_array()) fail(Place(), "", "a story script is a list of scenes");
    core::Value plot = core::Value::newTable();
    const Place top;
    int si = 0;
    for (const Json& scene : j) {
      ++si;
      const Place sat(top, "scene ", si);
      if (!scene.is_array()) fail(sat, "", "a scene is a list of sections");
      core::Value sections = core::Value::newTable();
      int ci = 0;
      for (const Json& section : scene) {
        ++ci;
        // Passing false makes this a section, which may be empty and may not start with Else as a
        // plain item.
        sections.push(list(section, Place(sat, " section ", ci), false));
      }
      plot.push(sections);
    }
    return plot;
  }

 private:
  std::string file_;
};

}  // namespace

const std::vector<RPlotWord>& rplotVocabulary() { return kVocabulary; }

// Gives a pointer into the constant table, or null for an unknown word, which item() reports as an
// error.
const RPlotWord* findRPlotWord(std::string_view name) { return storybattle::findScriptWord(kVocabulary, name); }

// Drops the kept scripts, otherwise rplotScript would go on answering from the previous directory.
// Call it before keepRPlotScripts, not after, or the kept list is lost.
void setRPlotScriptDir(std::string dir) {
  folder().setDir(std::move(dir));
  keptRef().clear();
}
const std::string& rplotScriptDir() { return folder().dir(); }

std::optional<std::string> rplotFileName(std::string_view index) { return folder().fileName(index); }

core::Value parseRPlotScript(const std::string& text, const std::string& fileName) {
  return Reader(fileName).script(text);
}

core::Value loadRPlotScript(const std::string& index) {
  const storybattle::ScriptFolder::Text file = folder().load(index);
  return parseRPlotScript(file.text, file.fileName);
}

std::vector<std::string> presentRPlotIndexes() { return folder().presentIndexes(); }

// Reads everything into a local list first. If one script throws, the exception leaves the
// previously kept list as it was.
void keepRPlotScripts() {
  std::vector<std::pair<std::string, core::Value>> kept;
  for (const std::string& index : presentRPlotIndexes()) kept.emplace_back(index, loadRPlotScript(index));
  keptRef() = std::move(kept);
}

const std::vector<std::pair<std::string, core::Value>>& keptRPlotScripts() { return keptRef(); }

// Searches the kept list in order and otherwise reads and checks the file on the spot. A script
// read this way is not added to the list, so asking again reads it again, and a malformed one
// throws from here.
core::Value rplotScript(const std::string& index) {
  for (const auto& [kept, plot] : keptRef())
    if (kept == index) return plot;
  return loadRPlotScript(index);
}

}  // namespace storyscene
