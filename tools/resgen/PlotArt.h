#pragma once
// The story stage's pictures: each role's pair of actor sheets (a column of
// 48 x 64 poses, the down-facing sheet and the up-facing one), its portrait
// card, and the two speech marks.
//
// An actor is drawn as the person of his portrait: the same robe or armour,
// trim, cape, headgear, plume, hair and beard (FaceArt's parts), seen from
// the front turned to the lower left (the down sheet) or from behind turned
// to the upper right (the up sheet). The stage mirrors the sheets for the
// two other facings, so nothing on them reads one way only: no writing.
// Every figure has a dark outline, so it stands out on light floors, red
// carpets and night fields alike.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "FaceArt.h"

namespace resgen {

struct PlotRoleArt {
  std::string name;  // role name
  std::string head;  // portrait path below res/ ("quelt/head/7.jpg")
  int res = 0;       // sprite set: sheets 2 res and 2 res + 1
};

inline constexpr int kPlotPoses = 20;  // poses 0 .. 19
inline constexpr int kPlotPoseWidth = 48, kPlotPoseHeight = 64;

// The sprite sets the stage's role changes switch to (sheet 2 s + 1 names
// set s), each drawn as a second dress of the role before the "·".
const std::vector<PlotRoleArt>& plotChangedSets();
// The portraits the story's portrait changes switch to, besides the role
// table's own: {path below res/, the role's name}.
struct PlotChangedPortrait {
  std::string path;  // "quelt/head/1.jpg"
  std::string role;  // whose face: "Kestrin"
  FaceVariant variant;
};
const std::vector<PlotChangedPortrait>& plotChangedPortraits();

// The face a story role shows: a person of the general rows his battle
// portrait's face; a story extra ("官员01") the face of his kind, one face a
// kind, apart from every general's. `salts` are the catalogue's.
FaceSpec plotFaceSpec(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks,
                      const std::map<std::string, int>& salts = {});
// The portrait card of a role.
Canvas drawPlotPortrait(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks,
                        const std::map<std::string, int>& salts = {});

// What an actor wears on the stage.
struct ActorLook {
  FaceColours colours;  // his portrait's
  bool prop = false;    // a thing that stands on the stage as an actor (the whipping frame)
};
// A role's look: his portrait's parts, in the second dress a changed set
// names ("Pastrel·行装" is Pastrel in a travelling cloak).
ActorLook actorLook(const std::string& roleName, const std::map<std::string, PersonLook>& looks,
                    const std::map<std::string, int>& salts = {});
// The down sheet (`up` false) or the up sheet of a look.
Canvas drawActorSheet(const ActorLook& look, bool up);
// The same for a role of the table.
Canvas drawPlotSheet(const PlotRoleArt& role, bool up, const std::map<std::string, PersonLook>& looks,
                     const std::map<std::string, int>& salts = {});
// The speech mark beside an actor who speaks ("down" or "up" sheet side).
Canvas drawSpeechMark(bool up);

// The story battle bar's weather pictures: frame n (1 to 4) of a weather
// stem ("qing", "yu", "haoyu", "yin", "xue", "feng"), 48 x 48.
const std::vector<std::string>& weatherStems();
Canvas drawWeatherFrame(const std::string& stem, int n);
// The check box of the "QuickDialog" setting: the box, and its tick.
Canvas drawCheckBox(bool tick);

}  // namespace resgen
