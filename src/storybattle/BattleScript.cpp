/*
 * Turns the JSON text of a battle script into a BattleScript, throwing a DataError at the first
 * fault so that no half-read script gets out. ScriptReader checks the preparation record first,
 * then walks the plots from lists down to single items, checking each value before it is converted
 * to a script value. The vocabulary table decides which item names exist and how many arguments
 * they take. Loading goes through one shared ScriptFolder, and battleScript() looks among the kept
 * scripts before it reads a file.
 */
#include "storybattle/BattleScript.h"

#include <algorithm>
#include <array>
#include <set>

#include "battlemap/PkView.h"
#include "engine/FileUtils.h"
#include "rules/DataFile.h"
#include "storybattle/ScriptPlace.h"

namespace storybattle {

namespace {

using Json = rules::Json;

// Each row gives the name, whether it is a guard, and the least and greatest argument count:
// AddObstacle is an action taking 5 or 6. A name without a row is refused by item(). A new word
// whose argument contents matter also needs a branch in checkArgs(), since the table covers only
// the count.
const std::vector<PlotWord> kVocabulary = {
    // Actions on units and the map.
    {"GeneralShow", false, 1, 1},
    {"PlayerGeneralShow", false, 1, 1},
    {"RoleMove", false, 4, 4},
    {"PlayerGeneralMove", false, 4, 4},
    {"GeneralAction", false, 2, 2},
    {"GeneralChangeDirection", false, 2, 2},
    {"FaceToFace", false, 2, 2},
    {"GeneralRetreat", false, 2, 2},
    {"RangeGeneralsRetreat", false, 6, 6},
    {"RoleDisappear", false, 1, 1},
    {"GeneralsDisappear", false, 5, 5},
    {"GeneralStatusChange", false, 6, 6},
    {"PlayerGeneralStatusChange", false, 6, 6},
    {"RangeGeneralsStatusChange", false, 10, 10},
    {"AllGeneralsRecover", false, 0, 0},
    {"GeneralReborn", false, 4, 4},
    {"PlayerGeneralReborn", false, 4, 4},
    {"PlayerGeneralInit", false, 5, 5},
    {"GeneralAddLevel", false, 2, 2},
    {"GeneralEquipsSet", false, 6, 6},
    {"ShowPlayerRetreatWords", false, 2, 2},
    {"GeneralAiChange", false, 5, 5},
    {"RangeGeneralsAiChange", false, 9, 9},
    {"AddFire", false, 2, 2},
    {"AddObstacle", false, 5, 6},
    {"SpecialAnimation", false, 5, 5},
    {"HighlightGeneral", false, 1, 1},
    {"HighlightRange", false, 4, 5},
    {"MoveToPos", false, 2, 2},
    {"AddItem", false, 2, 2},
    // Dialog, duel and flow actions.
    {"Dialog", false, 2, 2},
    {"ChoiceDialog", false, 2, 2},
    {"Tip", false, 1, 1},
    {"Delay", false, 1, 1},
    {"PlayMusic", false, 1, 1},
    {"PlaySound", false, 1, 1},
    {"VarSet", false, 2, 2},
    {"AddCareerism", false, 2, 2},
    {"AddMoney", false, 1, 1},
    {"RoundsSet", false, 1, 1},
    {"BattleWinCondition", false, 1, 1},
    {"ShowBattleWinCondition", false, 1, 1},
    {"ShowMenu", false, 0, 1},
    {"GameWin", false, 0, 0},
    {"PlotJump", false, 1, 1},
    {"BattleLose", false, 0, 0},
    {"PkPrepare", false, 2, 2},
    {"PkGeneralShow", false, 3, 3},
    {"PkShowStart", false, 0, 0},
    {"PkGeneralAction", false, 2, 2},
    {"PkShowDialog", false, 3, 3},
    {"PkGeneralAttack", false, 3, 3},
    {"PkGeneralAttack2", false, 3, 3},
    {"PkGeneralDie", false, 1, 1},
    {"PkOver", false, 0, 0},
    // Battle end.
    {"BattleOver", false, 0, 0},
    {"BattleExtraItems", false, 7, 7},
    // Guards.
    {"RoundsTest", true, 2, 2},
    {"SideTest", true, 1, 1},
    {"EnterTileTest", true, 3, 3},
    {"EnterRangeTest", true, 5, 5},
    {"GeneralMeetTest", true, 3, 3},
    {"GeneralPropTest", true, 4, 4},
    {"GeneralCountsTest", true, 4, 8},
    {"VarTest", true, 1, 1},
    {"Else", true, 0, 0},
    {"BattleWinTest", true, 0, 0},
    {"BattleLoseTest", true, 0, 0},
    {"CareerismTest", true, 2, 2},
    {"MoneyTest", true, 2, 2},
};

const std::set<std::string, std::less<>> kAiTypes = {"主动出击", "坚守原地", "被动出击", "攻击武将",
                                                     "到指定点", "逃至指定点", "跟随武将"};
// "普通" is left out because it is accepted for weatherType alone; weathers() lets it through on
// request.
const std::set<std::string, std::less<>> kWeathers = {"晴", "雨", "风", "阴", "豪雨", "雪", "小雪"};
const std::set<std::string, std::less<>> kOperators = {"=", "<", ">="};
const std::set<std::string, std::less<>> kPhases = {"我军阶段", "友军阶段", "敌军阶段"};

// Built on first use and shared by all the loading functions, so a folder set once applies to each
// later load.
ScriptFolder& folder() {
  static ScriptFolder f({"plots", "s_plot", "battle script", false, ""});
  return f;
}

// The key of argument i (from 0) as messages name it: "args[1]".
std::string argKey(std::size_t i) { return "args[" + std::to_string(i + 1) + "]"; }

// Whether `j` is an item record whose cmd is the text `name`; a cmd of any
// other kind is the item reader's to refuse, with its place.
bool isCmd(const Json& j, std::string_view name) {
  if (!j.is_object()) return false;
  auto it = j.find("cmd");
  return it != j.end() && it->is_string() && it->get_ref<const std::string&>() == name;
}

// Reads one script file, naming the file and the place of every fault.
class ScriptReader {
 public:
  using Place = ScriptPlace;

  explicit ScriptReader(std::string file) : file_(std::move(file)) {}

  // Callers use a value straight after its check without an else branch, so this must never
  // return.
  [[noreturn]] void fail(const Place& where, const std::string& key, const std::string& what) const {
    throw rules::DataError(file_, where.text(), key, what);
  }

  // An explicit null counts as missing. The result refers into `obj`, which has to outlive it.
  const Json& need(const Json& obj, const std::string& key, const Place& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) fail(where, key, "missing");
    return *it;
  }
  // Looks only at keys that are there; a required key that is absent is caught by need().
  void onlyKeys(const Json& obj, std::initializer_list<std::string_view> keys, const Place& where) const {
    for (const auto& [k, v] : obj.items()) {
      if (std::find(keys.begin(), keys.end(), k) == keys.end()) fail(where, k, "unknown key");
    }
  }
  std::string text(const Json& v, const Place& where, const std::string& key) const {
    if (!v.is_string()) fail(where, key, "must be a text");
    return v.get<std::string>();
  }
  int whole(const Json& v, const Place& where, const std::string& key) const {
    if (!v.is_number_integer()) fail(where, key, "must be a whole number");
    // The bounds keep the number well inside int, which makes the cast below lossless.
    const auto n = rules::wholeIn(v, -1000000, 1000000);
    if (!n) fail(where, key, "out of range");
    return static_cast<int>(*n);
  }
  bool flag(const Json& v, const Place& where, const std::string& key) const {
    if (!v.is_boolean()) fail(where, key, "must be true or false");
    return v.get<bool>();
  }
  // An empty list passes. A faulty element is reported under the key of the list, without its
  // position.
  std::vector<std::string> texts(const Json& v, const Place& where, const std::string& key) const {
    if (!v.is_array()) fail(where, key, "must be a list of texts");
    std::vector<std::string> out;
    for (const Json& e : v) out.push_back(text(e, where, key));
    return out;
  }

  // Any JSON value as a script value; null has no place in a script.
  core::Value value(const Json& j, const Place& where, const std::string& key) const {
    // scriptValue() requires that its null handler does not return; fail() throws, which meets
    // that. For a null inside a list, `k` is the key of the list.
    return scriptValue(j, key, [&](const std::string& k) { fail(where, k, "null is not allowed"); });
  }

  // ---- battlePrepare ----

  core::Value unitList(const Json& v, const std::string& key, bool needOne) const {
    const Place where("battlePrepare");
    if (!v.is_array()) fail(where, key, "must be a list of unit entries");
    if (needOne && v.empty()) fail(where, key, "needs at least one unit");
    core::Value list = core::Value::newTable();
    // Both sets live for one list, so a uid or start point must be unique within its own list but
    // may appear again in another.
    std::set<std::string> uids;
    std::set<int> indexes;
    const Place top(key);
    int pos = 0;
    for (const Json& e : v) {
      ++pos;
      const Place at(top, "[", pos, "]");
      list.push(unitEntry(e, at, pos, uids, indexes));
    }
    return list;
  }

  // Checks the entry but adds nothing to it: the result is converted from the original JSON, so a
  // start point worked out here by default does not appear in the returned table.
  core::Value unitEntry(const Json& e, const Place& at, int pos, std::set<std::string>& uids,
                        std::set<int>& indexes) const {
    if (!e.is_object()) fail(at, "", "a unit entry must be a record");
    onlyKeys(e,
             {"uid", "aiType", "aiArgs", "isHide", "levelAdd", "level", "wuqiId", "fangjuId", "shipinId",
              "isKeyGeneral", "scriptIndex"},
             at);
    const std::string uid = text(need(e, "uid", at), at, "uid");
    if (uid.empty()) fail(at, "uid", "must not be empty");
    // insert() reports false when the uid was already there, so one call both tests and records
    // it.
    if (!uids.insert(uid).second) fail(at, "uid", "\"" + uid + "\" is listed twice");
    std::string aiType;
    if (e.contains("aiType")) {
      aiType = text(e["aiType"], at, "aiType");
      if (!kAiTypes.count(aiType)) fail(at, "aiType", "unknown AI type \"" + aiType + "\"");
    }
    if (e.contains("aiArgs")) {
      const Json& a = e["aiArgs"];
      if (!a.is_object()) fail(at, "aiArgs", "must be a record");
      onlyKeys(a, {"fixRow", "fixCol", "fixTarget"}, Place(at, ".aiArgs"));
      if (a.contains("fixRow") && whole(a["fixRow"], at, "aiArgs.fixRow") < 1) fail(at, "aiArgs.fixRow", "from 1");
      if (a.contains("fixCol") && whole(a["fixCol"], at, "aiArgs.fixCol") < 1) fail(at, "aiArgs.fixCol", "from 1");
      if (a.contains("fixTarget")) text(a["fixTarget"], at, "aiArgs.fixTarget");
    }
    // Without an aiType the text is empty, both flags are false and aiArgs stays optional. "坚守原地"
    // likewise needs no arguments.
    const bool wantsCell = aiType == "到指定点" || aiType == "逃至指定点";
    const bool wantsTarget = aiType == "攻击武将" || aiType == "跟随武将";
    // Stands in for absent aiArgs, so "到指定点" without any arguments fails with the same message as
    // one lacking fixRow. It is a named local because `a` refers to it.
    const Json noArgs = Json::object();
    const Json& a = e.contains("aiArgs") ? e["aiArgs"] : noArgs;
    if (wantsCell && !(a.contains("fixRow") && a.contains("fixCol")))
      fail(at, "aiArgs", "\"" + aiType + "\" needs fixRow and fixCol");
    if (wantsTarget && !a.contains("fixTarget")) fail(at, "aiArgs", "\"" + aiType + "\" needs fixTarget");
    for (const char* k : {"isHide", "isKeyGeneral"})
      if (e.contains(k)) flag(e[k], at, k);
    // Only the type and the general range are checked here, so negative values pass.
    for (const char* k : {"levelAdd", "level"})
      if (e.contains(k)) whole(e[k], at, k);
    for (const char* k : {"wuqiId", "fangjuId", "shipinId"})
      if (e.contains(k) && text(e[k], at, k).empty()) fail(at, k, "must not be empty");
    // By default an entry takes the start point of its place in the list, counted from 0: the
    // third entry gets 2.
    int scriptIndex = pos - 1;
    if (e.contains("scriptIndex")) {
      scriptIndex = whole(e["scriptIndex"], at, "scriptIndex");
      if (scriptIndex < 0) fail(at, "scriptIndex", "must be 0 or more");
    }
    // Stated and default start points share one set. If the first entry states 1 and the second
    // states none, the second defaults to 1 and is refused.
    if (!indexes.insert(scriptIndex).second)
      fail(at, "scriptIndex", "start point " + std::to_string(scriptIndex) + " is taken by another entry");
    return value(e, at, "");
  }

  std::vector<std::string> weathers(const Json& v, const std::string& key, bool allowCommon) const {
    const Place where("battlePrepare");
    std::vector<std::string> out = texts(v, where, key);
    for (const std::string& w : out) {
      if (!kWeathers.count(w) && !(allowCommon && w == "普通")) fail(where, key, "unknown weather \"" + w + "\"");
    }
    return out;
  }

  world::BattleDefinition prepare(const Json& p, bool& hasFriends) const {
    const Place where("battlePrepare");
    if (!p.is_object()) fail(where, "", "must be a record");
    onlyKeys(p,
             {"battleName", "levelAdd", "mapId", "maxRounds", "weatherStart", "weatherType", "playerGeneralList",
              "enemyGeneralList", "friendGeneralList"},
             where);
    world::BattleDefinition d;
    d.battleName = text(need(p, "battleName", where), where, "battleName");
    d.levelAdd = whole(need(p, "levelAdd", where), where, "levelAdd");
    d.mapId = text(need(p, "mapId", where), where, "mapId");
    const auto dot = d.mapId.find('.');
    // The order matters: npos has to be ruled out before substr(), which would throw on it.
    // "12.tmx" passes; ".tmx" has no digits, "a1.tmx" fails the digit test, and "1.2.tmx" fails
    // because the text from its first dot is ".2.tmx".
    if (dot == 0 || dot == std::string::npos || d.mapId.substr(dot) != ".tmx" ||
        !std::all_of(d.mapId.begin(), d.mapId.begin() + static_cast<long>(dot), [](char c) { return c >= '0' && c <= '9'; }))
      fail(where, "mapId", "must be a map number followed by \".tmx\"");
    d.maxRounds = whole(need(p, "maxRounds", where), where, "maxRounds");
    if (d.maxRounds < 1) fail(where, "maxRounds", "must be 1 or more");
    d.weatherStart = weathers(need(p, "weatherStart", where), "weatherStart", false);
    d.weatherType = weathers(need(p, "weatherType", where), "weatherType", true);
    d.playerGeneralList = unitList(need(p, "playerGeneralList", where), "playerGeneralList", true);
    d.enemyGeneralList = unitList(need(p, "enemyGeneralList", where), "enemyGeneralList", true);
    // An absent friend list and an empty one both give an empty table; this flag is what tells
    // them apart. A null counts as present and is refused by unitList().
    hasFriends = p.contains("friendGeneralList");
    d.friendGeneralList =
        hasFriends ? unitList(p["friendGeneralList"], "friendGeneralList", false) : core::Value::newTable();
    return d;
  }

  // ---- Items ----

  void varName(const Json& v, const Place& at, const std::string& key) const {
    if (!v.is_string() || !isVarName(v.get<std::string>()))
      fail(at, key, "a variable is named \"Var\" followed by a number");
  }
  void op(const Json& args, std::size_t i, const Place& at) const {
    if (!args[i].is_string() || !kOperators.count(args[i].get<std::string>()))
      fail(at, argKey(i), "the comparison is \"=\", \"<\" or \">=\"");
  }
  void number(const Json& args, std::size_t i, const Place& at) const {
    if (!args[i].is_number()) fail(at, argKey(i), "must be a number");
  }
  void textArg(const Json& args, std::size_t i, const Place& at) const {
    if (!args[i].is_string()) fail(at, argKey(i), "must be a text");
  }

  // The checks of the arguments whose meaning the walk relies on.
  void checkArgs(const PlotWord& w, const Json& args, const Place& at) const {
    // The branches index `args` without looking at its size. That relies on item() having compared
    // the count with the vocabulary first, so this must stay after that check. Names with no
    // branch pass on their count alone.
    const std::string_view n = w.name;
    if (n == "VarSet") {
      varName(args[0], at, "args[1]");
    } else if (n == "VarTest") {
      const Json& r = args[0];
      if (!r.is_object()) fail(at, "args[1]", "must be a record of trueConditions and falseConditions");
      // Both lists are optional, so an empty record passes too.
      onlyKeys(r, {"trueConditions", "falseConditions"}, at);
      for (const char* k : {"trueConditions", "falseConditions"}) {
        if (!r.contains(k)) continue;
        if (!r[k].is_array()) fail(at, k, "must be a list of variable names");
        for (const Json& v : r[k]) varName(v, at, k);
      }
    } else if (n == "RoundsTest" || n == "CareerismTest" || n == "MoneyTest") {
      number(args, 0, at);
      op(args, 1, at);
    } else if (n == "SideTest") {
      if (!args[0].is_string() || !kPhases.count(args[0].get<std::string>()))
        fail(at, "args[1]", "the phase is \"我军阶段\", \"友军阶段\" or \"敌军阶段\"");
    } else if (n == "GeneralPropTest") {
      // A JSON value of another type compares unequal to the text, so this also refuses numbers
      // and lists.
      if (args[1] != "HPCur") fail(at, "args[2]", "the only property is \"HPCur\"");
      number(args, 2, at);
      op(args, 3, at);
    } else if (n == "GeneralCountsTest") {
      number(args, 1, at);
      op(args, 2, at);
      textArg(args, 3, at);
      // textArg() has just made sure this is a text, which get() needs.
      const std::string area = args[3].get<std::string>();
      if (area == "整个战场") {
        // The vocabulary allows 4 to 8 arguments; the area narrows that to exactly 4 or exactly 8,
        // so 5 to 7 are refused.
        if (args.size() != 4) fail(at, "args", "\"整个战场\" takes 4 arguments");
      } else if (area == "指定区域") {
        // Has to come before the loop, which reads the arguments at indexes 4 to 7.
        if (args.size() != 8) fail(at, "args", "\"指定区域\" takes 8 arguments");
        for (std::size_t i = 4; i < 8; ++i) number(args, i, at);
      } else {
        fail(at, "args[4]", "the area is \"整个战场\" or \"指定区域\"");
      }
    } else if (n == "Tip" || n == "PlayMusic" || n == "PlaySound" || n == "BattleWinCondition" ||
               n == "ShowBattleWinCondition") {
      textArg(args, 0, at);
    } else if (n == "PkGeneralAction" || n == "PkGeneralAttack2") {
      // The text check comes first because the name is then fetched as a string, both for the
      // lookup and for the message. PkGeneral decides which names are valid, so no list of them is
      // kept here.
      textArg(args, 1, at);
      if (!battlemap::PkGeneral::isAction(args[1].get<std::string>()))
        fail(at, "args[2]", "\"" + args[1].get<std::string>() + "\" is no duel action");
    } else if (n == "PkGeneralAttack") {
      textArg(args, 1, at);
      if (!battlemap::PkGeneral::isAttack(args[1].get<std::string>()))
        fail(at, "args[2]", "\"" + args[1].get<std::string>() + "\" is no duel attack");
    } else if (n == "Dialog") {
      // A number must be an integer in the JSON, so 1.5 is refused as an index.
      if (!args[0].is_string() && !args[0].is_number_integer()) fail(at, "args[1]", "must be a uid or an index");
      textArg(args, 1, at);
    }
  }

  core::Value item(const Json& j, const Place& at) const {
    // item() and list() call each other: an array is a nested list, which must not be empty and
    // may open with Else. The recursion ends at records.
    if (j.is_array()) return list(j, at, true, true);
    if (!j.is_object()) fail(at, "", "an item is a record {cmd, args} or a list of items");
    onlyKeys(j, {"cmd", "args"}, at);
    const std::string name = text(need(j, "cmd", at), at, "cmd");
    const PlotWord* w = findPlotWord(name);
    if (!w) fail(at, "cmd", "\"" + name + "\" is no action or guard");
    // An item without args is treated as having none, so BattleOver passes and Delay, which needs
    // one, fails the count check. Being static, the array outlives the reference to it.
    static const Json kNone = Json::array();
    const Json& args = j.contains("args") ? j["args"] : kNone;
    if (!args.is_array()) fail(at, "args", "must be a list");
    if (auto problem = argCountProblem(*w, static_cast<int>(args.size())))
      fail(at, "args", "\"" + name + "\" " + *problem);
    checkArgs(*w, args, at);
    return value(j, at, "");
  }

  core::Value list(const Json& j, const Place& at, bool needOne, bool nested = false) const {
    if (!j.is_array()) fail(at, "", "must be a list of items");
    if (needOne && j.empty()) fail(at, "", "a nested list holds at least one item");
    core::Value out = core::Value::newTable();
    int pos = 0;
    for (const Json& e : j) {
      ++pos;
      const Place here(at, "[", pos, "]");
      // Runs before the item is read, because the position of an Else depends on its neighbours,
      // which item() does not see.
      elsePlace(j, pos, here, nested);
      out.push(item(e, here));
    }
    return out;
  }

  // The empty test protects front(), which needs at least one element. A record is not a list, so
  // it heads nothing.
  static bool heads(const Json& list, std::string_view name) {
    return list.is_array() && !list.empty() && isCmd(list.front(), name);
  }

  // Else stands first in a nested list right after a nested list headed by a
  // VarTest; anywhere else it could only stop the battle with an assertion.
  void elsePlace(const Json& list, int pos, const Place& here, bool nested) const {
    // `pos` counts from 1, so this element is at pos - 1 and the one before it at pos - 2. With a
    // VarTest list followed by an Else list, the second has pos 2 and looks at index 0. Testing
    // pos < 2 first keeps that index from going below zero.
    const Json& e = list[static_cast<std::size_t>(pos - 1)];
    if (isCmd(e, "Else") && !(nested && pos == 1)) {
      fail(here, "cmd", "Else stands first in a nested list that follows a list headed by VarTest");
    }
    if (heads(e, "Else") && (pos < 2 || !heads(list[static_cast<std::size_t>(pos - 2)], "VarTest"))) {
      fail(here, "cmd", "the list before an Else list must be headed by VarTest");
    }
  }

  core::Value blocks(const Json& j) const {
    const Place top("battleMiddlePlot");
    if (!j.is_array()) fail(top, "", "must be a list of event blocks");
    core::Value out = core::Value::newTable();
    int pos = 0;
    for (const Json& b : j) {
      ++pos;
      const Place at(top, " block ", pos);
      // An empty block has to be refused here, before front() is called on it below.
      if (!b.is_array() || b.empty()) fail(at, "", "an event block is a list of at least one item");
      // list() would refuse this Else as well, since a block is read with `nested` false; checking
      // first gives a message that speaks of the block.
      if (isCmd(b.front(), "Else")) fail(Place(at, "[1]"), "cmd", "Else never heads a block");
      out.push(list(b, at, true));
    }
    return out;
  }

  BattleScript script(const std::string& text, const std::string& index) const {
    const Place whole;
    const Json j = rules::parseJsonText(text, file_);
    if (!j.is_object()) fail(whole, "", "a battle script is a record");
    onlyKeys(j, {"battlePrepare", "battleStartPlot", "battleMiddlePlot", "battleEndPlot"}, whole);
    BattleScript s;
    s.index = index;
    // The friend-list flag is filled through the reference argument, alongside the returned
    // definition.
    s.battlePrepare = prepare(need(j, "battlePrepare", whole), s.hasFriendList);
    // The opening list must be present but may be empty, as `needOne` is false.
    s.battleStartPlot = list(need(j, "battleStartPlot", whole), Place("battleStartPlot"), false);
    s.battleMiddlePlot = blocks(need(j, "battleMiddlePlot", whole));
    // When the key is absent the member keeps its default empty table. A null does not count as
    // absent and is refused as not being a list.
    if (j.contains("battleEndPlot")) s.battleEndPlot = list(j["battleEndPlot"], Place("battleEndPlot"), false);
    return s;
  }

 private:
  std::string file_;
};

}  // namespace

const std::vector<PlotWord>& plotVocabulary() { return kVocabulary; }

const PlotWord* findPlotWord(std::string_view name) { return findScriptWord(kVocabulary, name); }

namespace {
// One store behind both the kept-script functions and setScriptDir(), created empty on first use.
std::vector<BattleScript>& keptRef() {
  static std::vector<BattleScript> k;
  return k;
}
}  // namespace

void setScriptDir(std::string dir) {
  folder().setDir(std::move(dir));
  // The kept scripts came from the previous folder; left in place, battleScript() would go on
  // returning them. Clearing also ends the validity of references to single kept scripts.
  keptRef().clear();
}
const std::string& scriptDir() { return folder().dir(); }

std::optional<std::string> scriptFileName(std::string_view index) { return folder().fileName(index); }

BattleScript parseBattleScript(const std::string& text, const std::string& fileName, const std::string& index) {
  return ScriptReader(fileName).script(text, index);
}

BattleScript loadBattleScript(const std::string& index) {
  // The file name comes back with the text, so a fault found while parsing names the file that was
  // read.
  const ScriptFolder::Text file = folder().load(index);
  return parseBattleScript(file.text, file.fileName, index);
}

std::vector<std::string> presentScriptIndexes() { return folder().presentIndexes(); }

void keepBattleScripts() {
  // Scripts gather in a local list and replace the kept ones only after every load has succeeded.
  // A throw on the way leaves the kept list as it was before the call.
  std::vector<BattleScript> kept;
  for (const std::string& index : presentScriptIndexes()) kept.push_back(loadBattleScript(index));
  keptRef() = std::move(kept);
}

const std::vector<BattleScript>& keptBattleScripts() { return keptRef(); }

BattleScript battleScript(const std::string& index) {
  // Returns a copy, so the caller can change its script without touching the kept one.
  for (const BattleScript& s : keptRef())
    if (s.index == index) return s;
  return loadBattleScript(index);
}

std::optional<long long> varNumber(std::string_view name) {
  // Names hold 4 to 12 characters, "Var" and one to nine digits. The largest number is therefore
  // 999999999, and the sum below cannot overflow.
  if (name.size() < 4 || name.substr(0, 3) != "Var" || name.size() > 12) return std::nullopt;
  long long n = 0;
  for (char c : name.substr(3)) {
    if (c < '0' || c > '9') return std::nullopt;
    // Shifts the digits so far one place left and adds the next: "Var12" gives 1, then 1 * 10 + 2
    // = 12. Leading zeros add nothing, so "Var007" gives 7.
    n = n * 10 + (c - '0');
  }
  return n;
}

bool isVarName(std::string_view name) { return varNumber(name).has_value(); }

}  // namespace storybattle
