#pragma once
// The story scripts' vocabulary: pose names, compass directions, the
// portrait-change rows and the endings.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace storyscene::RPlotConst {

// Pose name -> pose number (the frame row of an actor's sheets); -1 keeps the
// pose shown.
const std::map<std::string, int, std::less<>>& ACTION_MAPPING();
// Compass word -> direction ("朝东" -> "right" ...).
const std::map<std::string, std::string, std::less<>>& DIR_MAPPING();

struct HeadChangeRow {
  std::string role;   // an exact key of the role table
  std::string head;   // the portrait it changes to
  std::string label;  // what the portrait shows (for script authors)
};
// Portrait-change row number -> row, numbered in groups of ten per role.
const std::map<int, HeadChangeRow>& HEAD_MAPPING();
const HeadChangeRow* headMapping(int row);

// Ending name -> colour word (read by nobody: the endings are script vocabulary).
const std::map<std::string, std::string, std::less<>>& GAMEWIN_MAPPING();

}  // namespace storyscene::RPlotConst
