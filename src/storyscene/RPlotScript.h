#pragma once
// Story-scene scripts: the data a story scene plays. A script is a JSON file
// "r_plot<NN>.json" in the story-script folder (res/quelt/data/rplots/), NN
// being the index ("01", "999"):
//
//   [                                   the scenes, played in order
//     [                                 a scene: its sections, in order
//       [                               a section: its items, in order
//         [ {"cmd": "LoadBackground", "args": ["MMap-62"]},      a block
//           {"cmd": "RolePlay", "args": ["Kestrin", 50, 60, "up", "Kestrin", 0]} ]
//       ]
//     ]
//   ]
//
// An item is a command or guard record {"cmd": name, "args": [...]} ("args"
// may be left out when there are none) or a block: a list of at least one
// item. The reader is strict: an unknown key or name, a wrong number or type
// of arguments, an Else that does not open a block right after a block opened
// by VarTest, a hand-off command without its block, a choice list whose
// branches are missing, refuse the whole file with a rules::DataError naming
// the file, the scene, section and item, and the key. Nothing in a script is
// ever evaluated as code.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "storybattle/ScriptCatalog.h"

namespace storyscene {

using RPlotWord = storybattle::ScriptWord;
// Every command and guard name a story script may use.
const std::vector<RPlotWord>& rplotVocabulary();
const RPlotWord* findRPlotWord(std::string_view name);

// Folder the scripts are read from. Empty (the default) means
// "quelt/data/rplots/" through the search paths, then "res/quelt/data/rplots/".
void setRPlotScriptDir(std::string dir);
const std::string& rplotScriptDir();

// "r_plot01.json" for "01"; none unless the index is two or three digits.
std::optional<std::string> rplotFileName(std::string_view index);

// Reads a script from its text (the list of scenes as core::Value lists;
// records keep "cmd" and get "args", an empty list when absent).
core::Value parseRPlotScript(const std::string& text, const std::string& fileName);
// Reads the script of an index from the script folder; a bad index, a
// missing file and a bad file throw rules::DataError.
core::Value loadRPlotScript(const std::string& index);

// The indexes "00".."99" and "999" whose script file is present, ascending.
std::vector<std::string> presentRPlotIndexes();

// The shipped scripts, read once at start-up and kept: the story-scene
// player plays them and the story data check checks them without reading
// the files again. Nothing changes a kept script (a player runs working
// copies of its lists). Setting the script folder forgets them.
//
// Reads every present script of the folder (a bad one throws, and then
// nothing is kept), in place of those kept before.
void keepRPlotScripts();
// The kept scripts, (index, scenes) by ascending index; empty before
// keepRPlotScripts.
const std::vector<std::pair<std::string, core::Value>>& keptRPlotScripts();
// The script of an index: the kept one, else read from the folder (throws
// as loadRPlotScript does).
core::Value rplotScript(const std::string& index);

}  // namespace storyscene
