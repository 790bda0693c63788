#pragma once
// What the placeholder generator has to make, read from the shipped data
// files: every sprite id, portrait id, icon, effect sheet, effect strip and
// sound that a row names, plus the fixed resources the game asks for by name.
//
// The data files are read as plain JSON, leniently: a file that is missing or
// does not parse, or a row without the columns looked for, is reported in
// `problems` and skipped, and the rest is still generated (the game's own
// loader is where bad data stops the program).
#include <map>
#include <string>
#include <vector>

#include "CampaignArt.h"
#include "FaceArt.h"
#include "FieldArt.h"
#include "PlotArt.h"
#include "Sound.h"

namespace resgen {

// Sides that may show a sprite, as bits.
enum SideBits : unsigned { kPlayer = 1, kFriend = 2, kEnemy = 4 };

struct UnitSprite {
  std::string id;            // sprite id ("351")
  std::string armyType;      // whose first character is drawn on the unit ("" when unknown)
  std::string armyCategory;  // "wu", "wen" or ""
  unsigned sides = 0;        // the sides whose rows name it; 0 when no side is fixed
  bool strips = false;       // also drawn as the three strip pictures
  std::vector<std::string> usedBy;  // row names, for the contact sheet
};

struct SpriteAction {
  std::string name;  // "move_left", "dead", "hurt" ...
  int frameLen = 1;
  int startIndex = 0;
};

struct Portrait {
  std::string id;       // "302"
  std::string name;     // whose face it is ("主角", a general's name; "" for generic units)
  PersonLook look;      // what his row says of his looks
  int salt = 0;         // the throw of his face's dice that sets him apart (see separateFaces)
};

enum class IconKind { Equipment, Consumable, Strategy, Status, Range };

struct Icon {
  IconKind kind = IconKind::Equipment;
  std::string name;     // file name without extension ("36", "du", "range_rect_8")
  std::string label;    // the row it was first named by
  std::string flavour;  // gear kind (see gearKind), strategy element, "bad"/"good" for statuses
  // Range icons: the shape and its numbers.
  std::string rangeType;
  std::vector<int> args;
  std::string path() const;  // "quelt/item/36.png" ...
};

// What a strategy or status effect shows. Each family has a shape, colours
// and motion of its own, so a player tells a fire strategy from a wind one,
// and a heal from a curse, by its picture.
enum class EffectFamily {
  // The elements.
  Fire,
  Water,
  Wind,
  Earth,
  Thunder,
  // The martial arts.
  Swords,
  Palm,
  Sweep,
  Staff,
  // HP and MP given back (or drained).
  Heal,
  Spirit,
  // Abilities raised.
  Might,
  Cheer,
  Guard,
  Vigour,
  Aura,
  Haste,
  // Statuses lifted, a second action.
  Cleanse,
  Renew,
  // Abilities lowered.
  Weaken,
  Dismay,
  Breach,
  Dull,
  Blight,
  // Statuses laid on the foe.
  Confuse,
  Paralyse,
  Seal,
  Poison,
  Stun,
  // The great arrays and the four beasts.
  Array,
  Tortoise,
  Dragon,
  Tiger,
  Firebird,
  // Any other harm.
  Curse,
};
// The family of a strategy row (its name, element type, effect kind and the
// status it lays), of its per-target effect or, `large`, of its area effect.
EffectFamily strategyEffectFamily(const std::string& name, const std::string& type, const std::string& hurtType,
                                  const std::string& outStatus, bool large);
// The family of a status row's effect (its name and "addProp" / "subProp").
EffectFamily statusEffectFamily(const std::string& name, const std::string& type);
// Its name on the contact sheet ("火", "风", "治疗" ...).
const char* effectFamilyName(EffectFamily family);

// What a piece of gear is, for the shape of its icon: the row's detail type
// ("剑", "盔", "盾", "巾" ...), or for an accessory what its name or
// description says it is ("盔", "马", "书", "玺", "指环", "宝玉", "轮", "火",
// "戟"), else the row's type ("辅助", "消耗品").
std::string gearKind(const std::string& detailType, const std::string& type, const std::string& name,
                     const std::string& desc);

// One sprite sheet of strategy and status effects: for every frame prefix the
// frame numbers the rows ask for.
struct EffectSheet {
  std::string res;       // "Meff_21"
  bool large = false;    // played on the map over a cell area, not on one unit
  std::string flavour;   // element of the first strategy naming it, or "status"
  // The family of the first row naming it (a status's or a curse's gives way).
  EffectFamily family = EffectFamily::Curse;
  std::map<std::string, std::pair<int, int>> frames;  // prefix -> [first, last]
  std::vector<std::string> usedBy;
};

// A numbered picture sequence: "quelt/aa/<id>_<n>.png" or "quelt/big_attack/<id>_<n>.png".
struct FrameStrip {
  std::string folder;  // "quelt/aa" or "quelt/big_attack"
  std::string id;
  int length = 0;      // frames 1 .. length
  std::string flavour;  // the attack type of the first row naming it
  std::vector<std::string> usedBy;
};

struct SoundFile {
  std::string file;  // "Se23.wav"
  SoundKind kind = SoundKind::Chime;
};

struct Catalog {
  std::vector<SpriteAction> actions;
  std::vector<UnitSprite> units;   // in order of first mention
  std::vector<Portrait> portraits;
  std::vector<Icon> icons;
  std::vector<EffectSheet> effects;
  std::vector<FrameStrip> strips;
  std::vector<std::string> terrainMarks;  // "boat"
  std::vector<SoundFile> sounds;
  std::vector<std::string> music;  // track names ("Track21"): the fixed ones, then the scripts' in order
  std::vector<FieldMap> fieldMaps;  // the battle maps whose field pictures are drawn
  std::vector<PlotRoleArt> plotRoles;  // the story stage's roles
  std::vector<CampaignCity> campaignCities;  // where the campaign map shows its cities
  std::map<std::string, PersonLook> looks;  // every general row's looks, by row name
  // The salt of every face the generator draws, by its seed: the portraits'
  // persons and the story's roles, kept apart from one another.
  std::map<std::string, int> faceSalts;
  std::vector<std::string> stageNames;  // the story stage pictures the scripts load ("MMap-62")
  std::vector<std::string> problems;  // what could not be read

  const UnitSprite* findUnit(const std::string& id) const;
  const EffectSheet* findEffect(const std::string& res) const;
  const SoundFile* findSound(const std::string& file) const;
};

// Reads every data file under `dataDir` (the folder holding army.json ...).
Catalog readCatalog(const std::string& dataDir);

// The face a battle portrait shows.
FaceSpec battleFaceSpec(const Portrait& p);

// A name that can stand as one file name inside its folder: not empty, not
// "." or "..", without path separators or control characters.
bool isPlainName(const std::string& name);

// Sprite ids of 160 and above are drawn from the three strips.
bool usesStrips(const std::string& spriteId);

}  // namespace resgen
