#pragma once
// Portraits as faces: a head-and-shoulders bust built from parts (face
// shape, eyes, brows, nose, mouth, beard, hair and topknot, headgear, collar,
// armour or robe) chosen by a seed per person and by what the data says of
// him: his army type (helmet and armour for soldiers, a cap and robe for
// strategists and officials, a plume for cavalry, a shaved head for monks, a
// tiger's head for the tigers), whether the row is a woman, age and build.
// One person keeps one face in every picture; the portrait changes of the
// story show that face with another expression or dress.
#include <string>

#include "Canvas.h"

namespace resgen {

// What a row says of a person's looks.
struct PersonLook {
  std::string army;   // army type ("骑兵"); for story extras the role name ("官员")
  bool female = false;
  int age = 0;        // years; 0 when the row gives none (then the seed picks)
  std::string build;  // "魁梧", "清瘦", "中等" or ""
  std::string mark;   // a mark of the face: "独目" (one eye under a patch) or ""
};

// A second look of one person, for the story's portrait changes.
enum class FaceVariant { Normal, Surprised, Angry, Delighted, Blindfold, Evil, Emperor };

struct FaceSpec {
  std::string seed;  // the person's name: the same name always gives the same face
  PersonLook look;
  FaceVariant variant = FaceVariant::Normal;
  bool generic = false;  // a generic unit: the soldier of no one in particular
};

// The bust at the portrait size (kPortraitWidth x kPortraitHeight).
Canvas drawFace(const FaceSpec& spec);

// The army types whose units are women whatever the row says.
bool isWomenArmy(const std::string& army);

}  // namespace resgen
