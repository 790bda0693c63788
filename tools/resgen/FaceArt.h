#pragma once
// Portraits as faces: a head-and-shoulders bust built from parts (face
// shape, eyes, brows, nose, mouth, beard, hair and topknot, headgear with its
// plume, collar, armour or robe, cape) chosen by a seed per person and by
// what the data says of him: his army type (helmet and armour for soldiers, a
// cap and robe for strategists and officials, a plume for cavalry, a shaved
// head for monks, a tiger's head for the tigers), whether the row is a woman,
// age and build. One person keeps one face in every picture; the portrait
// changes of the story show that face with another expression or dress.
//
// The card is drawn first, the bust over it, and the frame last, so nothing
// of the bust covers the frame.
#include <string>
#include <vector>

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

// What a person wears on his head and shoulders, from his army type or role.
enum class Dress {
  Helmet,       // foot soldiers and heavy troops
  PlumedHelm,   // cavalry
  ArcherCap,    // bowmen
  ScholarCap,   // strategists and scholars
  OfficialHat,  // officials and commanders of the civil kind
  DaoistCrown,  // daoists and geomancers
  Shaved,       // monks and fist fighters
  Crown,        // lords and the protagonist
  Headband,     // bandits, pirates, messengers
  Hood,         // ninjas and the mysterious
  FurHat,       // beast tamers
  ClothWrap,    // commoners, merchants, doctors
  Maiden,       // women's hair with ornaments
  Tiger,        // the tigers themselves
};

// A second look of one person, for the story's portrait changes.
enum class FaceVariant { Normal, Surprised, Angry, Delighted, Blindfold, Evil, Emperor };

struct FaceSpec {
  std::string seed;  // the person's name: the same name always gives the same face
  PersonLook look;
  FaceVariant variant = FaceVariant::Normal;
  bool generic = false;  // a generic unit: the soldier of no one in particular
  int salt = 0;          // which throw of the person's dice (see separateFaces)
};

// The bust at the portrait size (kPortraitWidth x kPortraitHeight).
Canvas drawFace(const FaceSpec& spec);
// The bust alone, on a clear card: the face pixels of the portrait.
Canvas drawBust(const FaceSpec& spec);

// The colours and headgear a person's face is made of, for his other
// pictures (the story stage's actor wears the same).
struct FaceColours {
  Rgba skin, hair;
  Rgba body;      // armour or robe
  Rgba trim;      // collar, scarf or belt
  Rgba headgear;  // helmet, cap, hat or headband (alpha 0 for a bare head)
  Rgba plume;     // plume or feather (alpha 0 when none)
  Rgba cape;      // alpha 0 when none
  Dress dress = Dress::Helmet;
  int headStyle = 0;  // which of its family's shapes the headgear has
  bool armoured = false;
  bool female = false;
  bool old = false;
  bool bald = false;
  bool tiger = false;
  int beard = 0;  // 0 none, 1 moustache, 2 goatee, 3 full, 4 long
};
FaceColours faceColours(const FaceSpec& spec);

// How far apart two portraits are: the share of the face pixels (those the
// bust covers in either picture; the card behind is left out) where one bust
// covers and the other does not, or where both do and their colours differ
// by more than 40 in a channel. 0 for the same face, 1 for faces that share
// no pixel.
double faceDistance(const Canvas& bustA, const Canvas& bustB);
// Every two persons' portraits are at least this far apart.
inline constexpr double kMinFaceDistance = 0.15;

// For faces in a fixed order, the salt of each: the first throw of its dice
// that keeps it at least kMinFaceDistance from every face before it (0 for
// most). Faces with the same seed are one person and share a salt.
std::vector<int> separateFaces(const std::vector<FaceSpec>& faces);

// The army types whose units are women whatever the row says.
bool isWomenArmy(const std::string& army);

}  // namespace resgen
