#pragma once
// The story stage's pictures: each role's pair of actor sheets (a column of
// 48 x 64 poses, the down-facing sheet and the up-facing one), its portrait
// card, and the two speech marks.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "FaceArt.h"

namespace resgen {

struct PlotRoleArt {
  std::string name;  // role name, first character drawn on the figure
  std::string head;  // portrait path below res/ ("quelt/head/7.jpg")
  int res = 0;       // sprite set: sheets 2 res and 2 res + 1
};

inline constexpr int kPlotPoses = 20;  // poses 0 .. 19

// The portraits the story's portrait changes switch to, besides the role
// table's own: {path below res/, the role's name}.
// The sprite sets the stage's role changes switch to (sheet 2 s + 1 names
// set s), each drawn as a second look of the role it is made for.
const std::vector<PlotRoleArt>& plotChangedSets();
struct PlotChangedPortrait {
  std::string path;  // "quelt/head/1.jpg"
  std::string role;  // whose face: "Kestrin"
  FaceVariant variant;
};
const std::vector<PlotChangedPortrait>& plotChangedPortraits();
// The first character of a name (the glyph on its pictures).
std::string plotGlyph(const std::string& name);

// The portrait card of a role, for the picture at `path`.
Canvas drawPlotPortrait(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks);

// The down sheet (`up` false) or the up sheet of a role.
Canvas drawPlotSheet(const PlotRoleArt& role, bool up);
// The speech mark beside an actor who speaks ("down" or "up" sheet side).
Canvas drawSpeechMark(bool up);

// The story battle bar's weather pictures: frame n (1 to 4) of a weather
// stem ("qing", "yu", "haoyu", "yin", "xue", "feng"), 48 x 48.
const std::vector<std::string>& weatherStems();
Canvas drawWeatherFrame(const std::string& stem, int n);
// The check box of the "QuickDialog" setting: the box, and its tick.
Canvas drawCheckBox(bool tick);

}  // namespace resgen
