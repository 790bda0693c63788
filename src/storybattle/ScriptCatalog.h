#pragma once
// What the battle scripts and the story-scene scripts share: a vocabulary of
// command and guard names with the number of arguments each takes, and a
// folder of numbered files ("<prefix><NN>.json") that are named from their
// index, read through the search paths and scanned for the indexes present.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileUtils.h"

namespace storybattle {

// A command or guard name and how many arguments it takes (min..max).
struct ScriptWord {
  std::string_view name;
  bool isGuard = false;
  int minArgs = 0;
  int maxArgs = 0;
};

// The word of `vocabulary` named `name`, or none.
const ScriptWord* findScriptWord(const std::vector<ScriptWord>& vocabulary, std::string_view name);

// "takes 2 arguments, not 3" (or "takes 1 to 4 ..."), or none when `count`
// lies in the word's range.
std::optional<std::string> argCountProblem(const ScriptWord& word, int count);

// The text of a script file of the data folder `folder` ("plots"): from
// `dirOverride` when it is set (tests), else "quelt/data/<folder>/" through
// the search paths, then "res/quelt/data/<folder>/". A file over the input
// bound is refused unread.
engine::FileRead readScriptText(const std::string& dirOverride, const std::string& folder, const std::string& fileName);

// One kind of numbered script files.
class ScriptFolder {
 public:
  struct Kind {
    std::string_view folder;      // the data folder under quelt/data/ ("plots")
    std::string_view prefix;      // of the file names ("s_plot")
    std::string_view noun;        // in messages ("battle script")
    bool threeDigits = false;     // an index may also have three digits
    std::string_view extraIndex;  // scanned after "00".."99" ("999"), or ""
  };
  explicit ScriptFolder(Kind kind) : kind_(kind) {}

  // Folder the files are read from in place of the search paths; empty (the
  // default) means the search paths.
  void setDir(std::string dir) { dir_ = std::move(dir); }
  const std::string& dir() const { return dir_; }

  // "<prefix><index>.json"; none unless the index has two digits (or three
  // where the kind allows them).
  std::optional<std::string> fileName(std::string_view index) const;
  engine::FileRead read(const std::string& fileName) const;

  struct Text {
    std::string fileName;
    std::string text;
  };
  // The file of an index; a bad index, a missing file and an unreadable one
  // throw rules::DataError.
  Text load(std::string_view index) const;
  // The indexes "00".."99" and the extra one whose file is present, ascending.
  std::vector<std::string> presentIndexes() const;

 private:
  Kind kind_;
  std::string dir_;
};

}  // namespace storybattle
