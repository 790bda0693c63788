#pragma once
// Battle scripts: the data that defines one story battle (map, round limit,
// weather, units) and its story (the opening list, the event blocks checked
// throughout the battle, the closing list).
//
// A script is a JSON file "s_plot<NN>.json" in the scripts folder
// (res/quelt/data/plots/), NN being the two-digit index:
//
//   {
//     "battlePrepare": {
//       "battleName": "伏虎之战", "levelAdd": 1, "mapId": "1.tmx", "maxRounds": 99,
//       "weatherStart": ["晴", "晴", "阴"], "weatherType": ["普通"],
//       "playerGeneralList": [{"uid": "主角"}],
//       "enemyGeneralList": [{"uid": "猛虎", "aiType": "主动出击", "levelAdd": 4}],
//       "friendGeneralList": []                                   (optional)
//     },
//     "battleStartPlot": [{"cmd": "PlayMusic", "args": ["Track3"]}],
//     "battleMiddlePlot": [
//       [{"cmd": "BattleWinTest"}, {"cmd": "VarTest", "args": [{"trueConditions": ["Var100"]}]},
//        [{"cmd": "Dialog", "args": ["主角", "……"]}, {"cmd": "BattleOver"}]]
//     ],
//     "battleEndPlot": []                                         (optional)
//   }
//
// The reader is strict: an unknown key, a missing or mistyped value, an item
// name that is no action or guard, a wrong number of arguments, a variable
// not named "Var<n>" or an operator other than "=", "<", ">=" refuses the
// whole file with a rules::DataError naming the file, the place (block and
// item) and the key. A file over 16 MB, or nesting lists and records deeper
// than 64 levels, is refused before it is parsed. Nothing in a script is ever
// evaluated as code.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "storybattle/ScriptCatalog.h"
#include "world/GameData.h"

namespace storybattle {

struct BattleScript {
  std::string index;  // "01"
  world::BattleDefinition battlePrepare;
  bool hasFriendList = false;
  core::Value battleStartPlot = core::Value::newTable();
  core::Value battleMiddlePlot = core::Value::newTable();
  core::Value battleEndPlot = core::Value::newTable();
};

// The number of arguments an item name takes (min..max), and whether it is
// an action or a guard.
using PlotWord = ScriptWord;
// Every action and guard name a script may use.
const std::vector<PlotWord>& plotVocabulary();
const PlotWord* findPlotWord(std::string_view name);

// Folder the scripts are read from. Empty (the default) means
// "quelt/data/plots/" through the search paths, then "res/quelt/data/plots/".
void setScriptDir(std::string dir);
const std::string& scriptDir();

// "s_plot01.json" for "01"; none unless the index is exactly two digits.
std::optional<std::string> scriptFileName(std::string_view index);

// Reads a script from its text; `fileName` names it in messages.
BattleScript parseBattleScript(const std::string& text, const std::string& fileName, const std::string& index = {});
// Reads the script of a two-digit index from the scripts folder; a bad
// index, a missing file and a bad file throw rules::DataError.
BattleScript loadBattleScript(const std::string& index);
// The indexes "00".."99" whose script file is present, ascending.
std::vector<std::string> presentScriptIndexes();

// The shipped scripts, read once at start-up and kept: the battle-script
// runner plays them and the story data check checks them without reading
// the files again. Nothing changes a kept script (a battle copies what it
// changes). Setting the scripts folder forgets them.
//
// Reads every present script of the folder (a bad one throws, and then
// nothing is kept), in place of those kept before.
void keepBattleScripts();
// The kept scripts by ascending index; empty before keepBattleScripts.
const std::vector<BattleScript>& keptBattleScripts();
// The script of an index: the kept one, else read from the folder (throws
// as loadBattleScript does).
BattleScript battleScript(const std::string& index);

// A JSON value of a script file as a script value: flags, numbers and texts
// as they are, lists and records as tables. A null anywhere in it calls
// `onNull` with the key it stands under, which must not return (the
// readers' failures throw).
template <typename Json, typename OnNull>
core::Value scriptValue(const Json& j, const std::string& key, const OnNull& onNull) {
  if (j.is_null()) onNull(key);
  if (j.is_boolean()) return j.template get<bool>();
  if (j.is_number()) return j.template get<double>();
  if (j.is_string()) return j.template get<std::string>();
  core::Value t = core::Value::newTable();
  if (j.is_array()) {
    for (const auto& e : j) t.push(scriptValue(e, key, onNull));
  } else {
    for (const auto& [k, v] : j.items()) t.set(k, scriptValue(v, k, onNull));
  }
  return t;
}

// A variable name the scripts may use: "Var" followed by a whole number.
bool isVarName(std::string_view name);
// The number of a variable name (none for other names).
std::optional<long long> varNumber(std::string_view name);

}  // namespace storybattle
