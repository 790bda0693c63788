/*
 * Builds a Catalog, the list of pictures, sounds, music and names that a set of JSON game tables
 * calls for, together with the look or recipe chosen for them. readCatalog drives a Reader, whose
 * read methods load one table each and pass the names they find to add methods that merge repeats
 * into one entry. Bad rows and unusable names are written to the catalog's problem list and
 * skipped, so reading carries on. Because the first mention of an entry often settles its details,
 * the order of the read calls matters. Once the portraits and story roles are known,
 * separatePortraits gives the faces their salts.
 */
#include "Catalog.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "Music.h"
#include "rules/ProtagonistSprites.h"

namespace resgen {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The name goes into the path unchanged, so it must have passed isPlainName first; Reader checks
// it before storing an icon.
std::string Icon::path() const {
  switch (kind) {
    case IconKind::Equipment: return "quelt/item/" + name + ".png";
    case IconKind::Consumable: return "quelt/item/consume/" + name + ".png";
    case IconKind::Strategy: return "quelt/magic/icon/" + name + ".png";
    case IconKind::Status: return "quelt/magic/status/" + name + ".png";
    case IconKind::Range: return "quelt/general/attack_type/" + name + ".png";
  }
  // Reached when kind holds a value outside the listed cases; the bare name then stands in for a
  // path.
  return name;
}

// A linear search by exact id. The pointer refers to an element of the units vector, so it is
// valid until that vector grows or the catalog goes away; null means no such id.
const UnitSprite* Catalog::findUnit(const std::string& id) const {
  for (const auto& u : units)
    if (u.id == id) return &u;
  return nullptr;
}

const EffectSheet* Catalog::findEffect(const std::string& res) const {
  for (const auto& e : effects)
    if (e.res == res) return &e;
  return nullptr;
}

const SoundFile* Catalog::findSound(const std::string& file) const {
  for (const auto& s : sounds)
    if (s.file == file) return &s;
  return nullptr;
}

// Accepts a single path component: no separators of either style, no control characters and
// neither of the two dot names. The cast to unsigned char matters for UTF-8 names, whose bytes
// above 0x7F could be negative as plain char and would then count as below 0x20.
bool isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// The whole id must be a decimal number of at least 160. "160" passes and "159" does not; "160a"
// fails because parsing stops before the end, and a number too large for int fails through the
// error code.
bool usesStrips(const std::string& id) {
  int n = 0;
  const auto r = std::from_chars(id.data(), id.data() + id.size(), n);
  return r.ec == std::errc() && r.ptr == id.data() + id.size() && n >= 160;
}

namespace {

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The family of an ability raised ("上升") or lowered ("下降") by a status name.
EffectFamily abilityFamily(const std::string& status, bool raised) {
  // The first match wins, so a name that mentions both morale and attack gets the morale family.
  // Here "攻击上升" reaches the fifth test and gives Might.
  if (raised) {
    if (has(status, "士气")) return EffectFamily::Cheer;
    if (has(status, "防御")) return EffectFamily::Guard;
    if (has(status, "爆发")) return EffectFamily::Vigour;
    if (has(status, "移动")) return EffectFamily::Haste;
    if (has(status, "能力") || has(status, "攻击")) return EffectFamily::Might;
    return EffectFamily::Aura;  // every ability at once, and the martial arts' stances
  }
  // Lowered movement and attack have no family of their own and end in Weaken, while "全属性下降" gives
  // Blight.
  if (has(status, "士气")) return EffectFamily::Dismay;
  if (has(status, "防御")) return EffectFamily::Breach;
  if (has(status, "爆发")) return EffectFamily::Dull;
  if (has(status, "全属性")) return EffectFamily::Blight;
  return EffectFamily::Weaken;
}

}  // namespace

// The tests run from most to least specific: words in the name, then the kind of hurt, then the
// status inflicted, then the element. A fire strategy with "雷" in its name is therefore Thunder,
// not Fire. The large flag changes the answer for two of the beasts alone, whose small animations
// get a plain heal or fire.
EffectFamily strategyEffectFamily(const std::string& name, const std::string& type, const std::string& hurtType,
                                  const std::string& outStatus, bool large) {
  // The great arrays and the four beasts, and the martial arts, by name.
  if (has(name, "八阵")) return EffectFamily::Array;
  if (has(name, "玄武")) return EffectFamily::Tortoise;
  if (has(name, "青龙")) return EffectFamily::Dragon;
  if (has(name, "白虎")) return large ? EffectFamily::Tiger : EffectFamily::Heal;
  if (has(name, "朱雀")) return large ? EffectFamily::Firebird : EffectFamily::Fire;
  if (has(name, "雷")) return EffectFamily::Thunder;
  if (has(name, "剑")) return EffectFamily::Swords;
  if (has(name, "掌")) return EffectFamily::Palm;
  if (has(name, "棒") || has(name, "棍")) return EffectFamily::Staff;
  if (has(name, "扫")) return EffectFamily::Sweep;
  // What it does.
  if (hurtType == "addHp" || hurtType == "addHpRemoveStatus") return EffectFamily::Heal;
  if (hurtType == "addMp" || hurtType == "subMp") return EffectFamily::Spirit;
  if (hurtType == "removeStatus") return EffectFamily::Cleanse;
  if (hurtType == "refreshAction") return EffectFamily::Renew;
  if (outStatus == "中毒") return EffectFamily::Poison;
  if (outStatus == "麻痹" || outStatus == "定身") return EffectFamily::Paralyse;
  if (outStatus == "禁咒") return EffectFamily::Seal;
  if (has(outStatus, "混乱")) return EffectFamily::Confuse;
  // Tested before the "good" case below, so a lowering status keeps its lowered look even when the
  // strategy's type is "good".
  if (has(outStatus, "下降")) return abilityFamily(outStatus, false);
  if (!outStatus.empty() && type == "good") return abilityFamily(outStatus, true);
  // Its element.
  if (type == "fire") return EffectFamily::Fire;
  if (type == "water") return EffectFamily::Water;
  if (type == "wind") return EffectFamily::Wind;
  if (type == "mountain") return EffectFamily::Earth;
  // Comes after the elements, so a fire strategy with this character in its name stays Fire.
  if (has(name, "晕")) return EffectFamily::Stun;
  if (type == "good") return EffectFamily::Aura;
  // The last resort when nothing matched. addEffect treats Curse as provisional and lets a later
  // row that uses the same sheet replace it.
  return EffectFamily::Curse;
}

// Poison and the two paralysing statuses must match exactly, while confusion and sealing may be
// part of a longer name. Whatever is not marked as lowered, by its type or its name, is taken as
// raised, so an unknown status ends as Aura.
EffectFamily statusEffectFamily(const std::string& name, const std::string& type) {
  if (name == "中毒") return EffectFamily::Poison;
  if (has(name, "混乱")) return EffectFamily::Confuse;
  if (name == "麻痹" || name == "定身") return EffectFamily::Paralyse;
  if (has(name, "禁咒") || has(name, "封咒")) return EffectFamily::Seal;
  if (type == "subProp" || has(name, "下降")) return abilityFamily(name, false);
  return abilityFamily(name, true);
}

std::string gearKind(const std::string& detailType, const std::string& type, const std::string& name,
                     const std::string& desc) {
  // The consumable type is tested before detailType, so a consumable row keeps that kind even if
  // it also carries a detail.
  if (type == "消耗品") return type;
  if (!detailType.empty()) return detailType;
  // Accessories say what they are by name, or else by their description.
  for (const char* k : {"盔", "玺", "指环", "宝玉", "轮", "戟"})
    if (has(name, k)) return k;
  // The order decides between names that hold several of these characters: one with both "火" and
  // "马" is "火". Fire is looked for in the name alone, whereas horses and books may also be
  // recognised by the description.
  if (has(name, "火")) return "火";
  if (has(name, "马") || has(desc, "马")) return "马";
  if (has(name, "书") || has(name, "略") || has(name, "韬") || has(name, "兵法") || has(name, "经") ||
      has(desc, "兵书") || has(desc, "书"))
    return "书";
  // Nothing recognised: the row's own type serves as the kind, and may be empty.
  return type;
}

namespace {

// Text of a JSON value that holds a name or a number written either way.
std::optional<std::string> textOf(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  // An id written as 12 and one written as "12" both come out as "12", so they meet in the same
  // entry. Fractions, booleans, null, arrays and objects give nullopt.
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return std::nullopt;
}

// Reads whole numbers, fractions cut towards zero (2.9 gives 2) and text that is a number from end
// to end. "12" gives 12, but "12px", "" and a text number beyond the range of int give nullopt,
// which callers turn into a default or a reported row.
std::optional<int> intOf(const Json& v) {
  if (v.is_number_integer()) return v.get<int>();
  if (v.is_number_float()) return static_cast<int>(v.get<double>());
  if (v.is_string()) {
    const auto s = v.get<std::string>();
    int n = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return n;
  }
  return std::nullopt;
}

// Folds four cases into nullopt: a row that is not an object, a missing key, a value that is
// neither text nor a whole number, and empty text. Callers can thus pick a default with value_or
// and need no separate test for "".
std::optional<std::string> column(const Json& row, const char* key) {
  if (!row.is_object()) return std::nullopt;
  auto it = row.find(key);
  if (it == row.end()) return std::nullopt;
  auto t = textOf(*it);
  if (t && t->empty()) return std::nullopt;
  return t;
}

// The first UTF-8 character of a text.
std::string firstChar(const std::string& s) {
  if (s.empty()) return {};
  const auto c = static_cast<unsigned char>(s[0]);
  // The lead byte tells the length: 0xE5, which begins "大", is below 0xF0 and gives 3. The min on
  // the next line keeps a sequence cut off at the end of the text within bounds.
  std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return s.substr(0, std::min(n, s.size()));
}

// The characters of `a`, in order, that `b` holds too ("大补给", "小补给" ->
// "补给").
std::string sharedChars(const std::string& a, const std::string& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size();) {
    // Whole characters are compared rather than bytes, since different Chinese characters often
    // share a byte. firstChar returns at least one byte for non-empty text, so the index moves on
    // and the loop ends.
    const std::string c = firstChar(a.substr(i));
    if (b.find(c) != std::string::npos) out += c;
    i += c.size();
  }
  return out;
}

// Holds the catalog while it is being filled. The add methods look for an existing entry by a
// linear search and merge into it, so repeated names do not produce repeated pictures or sounds,
// and the entries keep the order in which they were first met.
class Reader {
 public:
  explicit Reader(std::string dir) : dir_(std::move(dir)) {}

  // Hands out a reference, which lets readCatalog add to the catalog directly and finally move it
  // out.
  Catalog& out() { return cat_; }

  // The parsed file, or nullopt (reported) when it is missing or bad.
  std::optional<Json> load(const std::string& file, bool required = true) {
    const fs::path p = fs::path(dir_) / file;
    std::ifstream in(p, std::ios::binary);
    if (!in) {
      // The required flag silences a missing file and nothing else; a file that is there but does
      // not parse is reported either way.
      if (required) cat_.problems.push_back(file + ": missing");
      return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      return Json::parse(ss.str());
    } catch (const std::exception& e) {
      cat_.problems.push_back(file + ": not valid JSON: " + e.what());
      return std::nullopt;
    }
  }

  // Fills the list of sprite actions with a name, a frame count and a first frame index for each
  // accepted row.
  void readActions() {
    auto j = load("general_action.json");
    if (j && j->is_array()) {
      for (const auto& row : *j) {
        auto name = column(row, "name");
        // A row without frameLen counts as one frame. A frameLen that is present but unreadable
        // yields nullopt instead, and the row is reported and dropped below.
        auto len = row.contains("frameLen") ? intOf(row["frameLen"]) : std::optional<int>(1);
        if (!name || !len || *len < 1) {
          cat_.problems.push_back("general_action.json: a row without a name or frame count");
          continue;
        }
        SpriteAction a{*name, *len, row.contains("startIndex") ? intOf(row["startIndex"]).value_or(0) : 0};
        cat_.actions.push_back(a);
      }
    }
    // Covers a missing file, a bad one and a table whose rows were all rejected. One usable row is
    // enough to keep the built-in list out. In that list "dead" has two frames starting at index
    // 1, so frames 1 and 2.
    if (cat_.actions.empty()) {
      // The game's built-in action list, so the sprites still have frames.
      cat_.actions = {{"dead", 2, 1},         {"move_up", 2, 0},      {"move_down", 2, 0},   {"move_left", 2, 0},
                      {"attack_up", 4, 0},    {"attack_down", 4, 0},  {"attack_left", 4, 0}, {"stand_up", 1, 0},
                      {"stand_down", 1, 0},   {"stand_left", 1, 0},   {"defense_up", 1, 0},  {"defense_down", 1, 0},
                      {"defense_left", 1, 0}, {"hurt", 1, 0},         {"excitation", 1, 0}};
    }
  }

  // Must run before the methods that call addUnit, because category() looks up the map filled here
  // and gives "" for an army it does not find.
  void readArmies() {
    if (auto j = load("army.json"); j && j->is_object()) {
      for (auto it = j->begin(); it != j->end(); ++it) {
        if (auto c = column(it.value(), "armyCategory")) categories_[it.key()] = *c;
        if (auto w = column(it.value(), "walkSound")) {
          const bool mounted = isMounted(it.key());
          // The kind is not forced, so when a mounted and a foot army share one walking sound, the
          // row that comes first decides between hooves and footsteps.
          addSound(*w, mounted ? SoundKind::Hooves : SoundKind::Footsteps, false);
        }
      }
    }
  }

  // Every name that becomes part of a file path must stay inside its folder.
  bool plain(const std::string& name, const std::string& where) {
    if (isPlainName(name)) return true;
    cat_.problems.push_back(where + ": \"" + name + "\" is not a plain file name; skipped");
    return false;
  }

  // Adds a sprite set, or merges into the one with the same id. The user is the row or person that
  // needs it and serves for reports and the usedBy list.
  void addUnit(const std::string& id, const std::string& armyType, unsigned side, const std::string& user) {
    if (!plain(id, "sprite id of " + user)) return;
    for (auto& u : cat_.units)
      if (u.id == id) {
        // Sides are bits, so a sprite used by both player and enemy ends up with both set. Callers
        // that pass 0 leave the sides as they are.
        u.sides |= side;
        // The first non-empty army type stays. An entry added with "" can still receive its type
        // from a later caller, and the category is set with it so that the two agree.
        if (u.armyType.empty()) u.armyType = armyType, u.armyCategory = category(armyType);
        if (std::find(u.usedBy.begin(), u.usedBy.end(), user) == u.usedBy.end()) u.usedBy.push_back(user);
        return;
      }
    UnitSprite u;
    u.id = id;
    u.armyType = armyType;
    u.armyCategory = category(armyType);
    u.sides = side;
    u.strips = usesStrips(id);
    u.usedBy.push_back(user);
    cat_.units.push_back(std::move(u));
  }

  // Each row can name up to three sprites, one per side. The row's type becomes the army type, and
  // an absent type is passed on as "".
  void readProfessions() {
    if (auto j = load("profession.json"); j && j->is_object()) {
      for (auto it = j->begin(); it != j->end(); ++it) {
        const Json& row = it.value();
        const std::string type = column(row, "type").value_or("");
        if (!row.contains("animation") || !row["animation"].is_object()) {
          cat_.problems.push_back("profession.json: row " + it.key() + " names no sprites");
          continue;
        }
        const Json& anim = row["animation"];
        const std::pair<const char*, unsigned> sides[] = {{"player", kPlayer}, {"friend", kFriend}, {"enemy", kEnemy}};
        for (const auto& [key, bit] : sides)
          if (auto id = column(anim, key)) addUnit(*id, type, bit, it.key());
      }
    }
  }

  void readGenerals() {
    auto j = load("general.json");
    // Both a missing table and one that is not an object end here without generals; load has
    // already reported the first case, the second passes silently.
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      const std::string name = it.key();
      const std::string army = column(row, "armyType").value_or("");
      if (row.contains("animation") && row["animation"].is_array())
        for (const auto& v : row["animation"])
          if (auto id = textOf(v)) addUnit(*id, army, 0, name);
      // The look is stored for each general by name, including those without a portrait, because
      // separatePortraits passes the table on when it builds the faces of the story roles.
      PersonLook look;
      look.army = army;
      look.female = column(row, "gender").value_or("") == "女";
      look.age = row.contains("age") ? intOf(row["age"]).value_or(0) : 0;
      look.build = column(row, "build").value_or("");
      look.mark = column(row, "mark").value_or("");
      // Assigned before the head is examined, so a general without one still has an entry.
      cat_.looks[name] = look;
      if (auto head = column(row, "head")) {
        // "0" is the portrait of every generic unit, whoever names it.
        const bool famous = row.contains("isFamous") && intOf(row["isFamous"]).value_or(0) == 1 && *head != "0";
        addPortrait(*head, famous ? name : "", famous, look);
      }
    }
  }

  // Adds a portrait or, if the id is known, at most gives it a name. A portrait first met through
  // an ordinary general can be named later by a famous one, but a name once set is not replaced.
  void addPortrait(const std::string& id, const std::string& name, bool named, const PersonLook& look = {}) {
    if (!plain(id, "portrait")) return;
    for (auto& p : cat_.portraits)
      if (p.id == id) {
        // Name and look change together; otherwise the face would be seeded by one person and
        // drawn with the look of another.
        if (p.name.empty() && named) p.name = name, p.look = look;
        return;
      }
    Portrait p;
    p.id = id;
    p.name = named ? name : "";
    // An unnamed portrait ignores the look it was given and takes this common one, so that all
    // generic portraits describe the same soldier.
    p.look = named ? look : PersonLook{"步兵", false, 0, "", ""};
    cat_.portraits.push_back(std::move(p));
  }

  // Kind and name together identify an icon, since each kind has its own folder; the same name
  // under two kinds is two pictures. A repeated icon keeps the flavour of its first row.
  void addIcon(IconKind kind, const std::string& name, const std::string& label, const std::string& flavour) {
    if (!plain(name, "icon of " + label)) return;
    for (auto& i : cat_.icons) {
      if (i.kind == kind && i.name == name) {
        // A picture several rows share carries only what they have in common,
        // so that no row shows the mark of another.
        i.label = sharedChars(i.label, label);
        return;
      }
    }
    Icon icon;
    icon.kind = kind;
    icon.name = name;
    icon.label = label;
    icon.flavour = flavour;
    cat_.icons.push_back(std::move(icon));
  }

  void readItems(const std::string& file) {
    auto j = load(file);
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      auto icon = column(row, "icon");
      // An item without an icon is not an error and is passed over without a report.
      if (!icon) continue;
      const std::string type = column(row, "type").value_or("");
      // The consumable folder for the type "消耗品", the equipment folder for any other.
      const IconKind kind = type == "消耗品" ? IconKind::Consumable : IconKind::Equipment;
      addIcon(kind, *icon, it.key(),
              gearKind(column(row, "detailType").value_or(""), type, it.key(), column(row, "desc").value_or("")));
    }
  }

  // Records one animation of a row. A sheet is identified by its res, and within it each file
  // prefix has one inclusive range of frames. Several rows can share a sheet, so the rest of the
  // method merges their ranges, size, look and users.
  void addEffect(const Json& cfg, bool large, const std::string& flavour, EffectFamily family, const std::string& user,
                 const std::string& file) {
    auto res = column(cfg, "res");
    auto len = cfg.contains("frameLen") ? intOf(cfg["frameLen"]) : std::nullopt;
    if (!res || !len || *len < 1) {
      cat_.problems.push_back(file + ": row " + user + " has an animation without res or frameLen");
      return;
    }
    if (!plain(*res, file + ": row " + user)) return;
    // Without an action, the frames are named after the sheet itself.
    const std::string prefix = column(cfg, "action").value_or(*res);
    const int first = cfg.contains("startIndex") ? intOf(cfg["startIndex"]).value_or(0) : 0;
    // The last frame is included, hence the minus one: a start of 1 with 30 frames gives 1 to 30.
    const int last = first + *len - 1;
    EffectSheet* sheet = nullptr;
    for (auto& e : cat_.effects)
      if (e.res == *res) sheet = &e;
    if (!sheet) {
      cat_.effects.push_back(EffectSheet{*res, large, flavour, family, {}, {}});
      // Taken after the push_back, which may move the vector's elements and would leave an earlier
      // pointer dangling.
      sheet = &cat_.effects.back();
    }
    // One large use is enough to make the sheet large, and a later small use does not undo it.
    sheet->large = sheet->large || large;
    // A status row's look gives way to a strategy's, a curse's to any other.
    if ((sheet->flavour == "status" && flavour != "status") || (sheet->family == EffectFamily::Curse)) {
      // Tested again because the outer condition also lets in sheets whose family is merely Curse;
      // those get a new family but keep their flavour.
      if (sheet->flavour == "status" && flavour != "status") sheet->flavour = flavour;
      sheet->family = family;
    }
    auto [pos, inserted] = sheet->frames.emplace(prefix, std::make_pair(first, last));
    // The range grows to cover both uses: 1 to 10 joined with 5 to 20 gives 1 to 20. Ranges that
    // do not touch are bridged as well, so 1 to 3 and 8 to 10 become 1 to 10.
    if (!inserted) pos->second = {std::min(pos->second.first, first), std::max(pos->second.second, last)};
    if (std::find(sheet->usedBy.begin(), sheet->usedBy.end(), user) == sheet->usedBy.end())
      sheet->usedBy.push_back(user);
  }

  // Reduces the type to the flavours that kindOfMagic knows. Any other type, or none, becomes
  // "hostile", which that method turns into the Curse sound.
  static std::string magicFlavour(const Json& row) {
    const std::string type = column(row, "type").value_or("");
    if (type == "fire" || type == "water" || type == "wind" || type == "mountain" || type == "good") return type;
    return "hostile";
  }

  // One strategy row can yield an icon, a sound, a small animation and a large one, each
  // independent of the others being present.
  void readMagic() {
    auto j = load("magic.json");
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      const std::string flavour = magicFlavour(row);
      if (auto icon = column(row, "icon")) addIcon(IconKind::Strategy, *icon, it.key(), flavour);
      // The table gives sound names without an extension, so "Se_m_01" becomes "Se_m_01.wav" and
      // matches the names addFixed uses.
      if (auto sound = column(row, "sound")) addSound(*sound + ".wav", kindOfMagic(flavour), false);
      const std::string type = column(row, "type").value_or(""), hurt = column(row, "hurtType").value_or(""),
                        status = column(row, "outStatus").value_or("");
      if (row.contains("animationConfig") && row["animationConfig"].is_object())
        addEffect(row["animationConfig"], false, flavour, strategyEffectFamily(it.key(), type, hurt, status, false),
                  it.key(), "magic.json");
      if (row.contains("specialAnimationConfig") && row["specialAnimationConfig"].is_object())
        addEffect(row["specialAnimationConfig"], true, flavour,
                  strategyEffectFamily(it.key(), type, hurt, status, true), it.key(), "magic.json");
    }
  }

  // The list of bad statuses is loaded first, since it helps to choose the icon's flavour. Without
  // that list the set stays empty and the other two signs still apply.
  void readStatuses() {
    std::set<std::string> bad;
    if (auto m = load("status_mapping.json"); m && m->is_object() && m->contains("badStatuses") &&
                                              (*m)["badStatuses"].is_array())
      for (const auto& v : (*m)["badStatuses"])
        if (auto t = textOf(v)) bad.insert(*t);
    auto j = load("status.json");
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      // Any one of three signs makes a status bad: its place in the mapping, the type "subProp",
      // or "下降" in its name.
      const bool isBad = bad.count(it.key()) || column(row, "type").value_or("") == "subProp" ||
                         it.key().find("下降") != std::string::npos;
      if (auto icon = column(row, "icon")) addIcon(IconKind::Status, *icon, it.key(), isBad ? "bad" : "good");
      if (row.contains("animationConfig") && row["animationConfig"].is_object())
        addEffect(row["animationConfig"], false, "status",
                  statusEffectFamily(it.key(), column(row, "type").value_or("")), it.key(), "status.json");
    }
  }

  void readRanges() {
    auto j = load("range.json");
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      auto icon = column(row, "icon");
      if (!icon) continue;
      // Unlike addIcon, a repeated range icon is dropped rather than merged: its picture follows
      // from the type and arguments of one row, and those cannot be blended as labels can.
      bool known = false;
      for (const auto& i : cat_.icons)
        if (i.kind == IconKind::Range && i.name == *icon) known = true;
      if (known) continue;
      Icon ic;
      if (!plain(*icon, "range.json: row " + it.key())) continue;
      ic.kind = IconKind::Range;
      ic.name = *icon;
      ic.label = it.key();
      ic.rangeType = column(row, "rangeType").value_or("none");
      // Arguments that cannot be read as numbers are left out, so the ones after them move up a
      // place.
      if (row.contains("args") && row["args"].is_array())
        for (const auto& a : row["args"])
          if (auto n = intOf(a)) ic.args.push_back(*n);
      cat_.icons.push_back(std::move(ic));
    }
  }

  // Called once per table with that table's folder. Folder and id together identify a strip, so
  // equal ids in the two folders stay separate.
  void readStrips(const std::string& file, const std::string& folder) {
    auto j = load(file);
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it) {
      const Json& row = it.value();
      auto id = column(row, "id");
      auto len = row.contains("length") ? intOf(row["length"]) : std::nullopt;
      if (!id || !len || *len < 1) {
        cat_.problems.push_back(file + ": row " + it.key() + " without id or length");
        continue;
      }
      if (!plain(*id, file + ": row " + it.key())) continue;
      FrameStrip* strip = nullptr;
      for (auto& s : cat_.strips)
        if (s.folder == folder && s.id == *id) strip = &s;
      if (!strip) {
        cat_.strips.push_back(FrameStrip{folder, *id, 0, column(row, "type").value_or(""), {}});
        strip = &cat_.strips.back();
      }
      // A new strip starts at length 0 and takes the longest request: rows asking for 8 and 12
      // frames give 12. The type stays that of the first row.
      strip->length = std::max(strip->length, *len);
      strip->usedBy.push_back(it.key());
    }
  }

  // Collects the distinct extraRes names in table order; tiles without one add nothing.
  void readTerrain() {
    auto j = load("map_tile.json");
    if (!j || !j->is_object()) return;
    for (auto it = j->begin(); it != j->end(); ++it)
      if (auto mark = column(it.value(), "extraRes"))
        if (plain(*mark, "map_tile.json: row " + it.key()) &&
            std::find(cat_.terrainMarks.begin(), cat_.terrainMarks.end(), *mark) == cat_.terrainMarks.end())
          cat_.terrainMarks.push_back(*mark);
  }

  // Any other data file (the battle scripts, for instance) may name sounds
  // by file name; every text ending in ".wav" gets one.
  void scanSoundNames() {
    // With an error code the directory walk does not throw. A folder that cannot be opened gives
    // no files, and an error on the way ends the walk with the files found so far.
    std::error_code ec;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order differs between systems. Sorting makes the order of the sounds, tracks and
    // stage names found here repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      Json j;
      try {
        j = Json::parse(ss.str());
      } catch (const std::exception&) {
        continue;  // reported by the table readers when it is one of theirs
      }
      walk(j);
    }
  }

  void addTrack(const std::string& name) {
    if (name == "无" || !plain(name, "music track")) return;  // "无" stops the music
    // Tracks are kept once each, in the order they are first named.
    if (std::find(cat_.music.begin(), cat_.music.end(), name) == cat_.music.end()) cat_.music.push_back(name);
  }

  // The first caller decides the kind unless overrideKind is set. This is why the scan of all
  // files, which can only offer Chime, has to come after the tables.
  void addSound(const std::string& file, SoundKind kind, bool overrideKind) {
    if (!plain(file, "sound")) return;
    for (auto& s : cat_.sounds)
      if (s.file == file) {
        if (overrideKind) s.kind = kind;
        return;
      }
    cat_.sounds.push_back(SoundFile{file, kind});
  }

  // The story stage's roles: a pair of actor sheets and a portrait each.
  void readPlotRoles() {
    // Passed as not required, so a data folder without story roles is not reported as a problem.
    auto j = load("plot/roles.json", false);
    if (!j || !j->is_object()) return;
    for (const auto& [name, row] : j->items()) {
      // The order of these tests matters: each field is known to exist before its type is asked
      // for, and to be an integer before its value is read. A res written as text is refused here,
      // unlike the numbers that pass through intOf.
      if (!row.is_object() || !row.contains("head") || !row["head"].is_string() || !row.contains("res") ||
          !row["res"].is_number_integer() || row["res"].get<int>() < 0) {
        cat_.problems.push_back("plot/roles.json: row " + name + " needs a text head and a sprite set res");
        continue;
      }
      const std::string head = row["head"].get<std::string>();
      // Portraits live in one folder; anything else would write outside it.
      const std::string folder = "quelt/head/";
      // A search limited to position 0 is a prefix test. What follows the prefix must be a plain
      // name, so "quelt/head/12.png" passes and "quelt/head/a/12.png" does not.
      if (head.rfind(folder, 0) != 0) {
        cat_.problems.push_back("plot/roles.json: row " + name + ": the portrait is not under " + folder);
        continue;
      }
      if (!plain(head.substr(folder.size()), "portrait of " + name)) continue;
      cat_.plotRoles.push_back({name, head, row["res"].get<int>()});
    }
  }

  // Adds what is needed whatever the tables say. It runs after them, so rows have already supplied
  // army types, names and sound kinds, and most calls here fill gaps. It also needs the army
  // categories from readArmies.
  void addFixed() {
    // The protagonist's sprites, then the rest of the two id ranges kept for them.
    for (const auto& [army, id] : rules::kProtagonistSprites)
      addUnit(std::string(id), std::string(army), kPlayer, "主角");
    // Both loops include their upper bound. Ids already present gain the player side and the user
    // without losing their army type, since an empty type never replaces one.
    for (int n = 160; n <= 168; ++n) addUnit(std::to_string(n), "", kPlayer, "主角");
    for (int n = 316; n <= 345; ++n) addUnit(std::to_string(n), "", kPlayer, "主角");
    // The army-class pictures of the unit information view: archers,
    // infantry, cavalry and every other kind.
    for (const auto& [id, army] : {std::pair{"19", "弓兵"}, std::pair{"1", "步兵"}, std::pair{"10", "骑兵"},
                                   std::pair{"138", "策士"}})
      addUnit(id, army, 0, "部队属性");

    // The protagonist's two portraits: his own, and hers when the army type
    // the player chose is a women's one.
    addPortrait("302", "主角", true, PersonLook{"主角兵种", false, 22, "", ""});
    addPortrait("316", "主角·女", true, PersonLook{"主角兵种", true, 20, "", ""});
    // Guarantees the generic portrait even if no general names it; when it is already there, the
    // call changes nothing.
    addPortrait("0", "", false);

    // The story command's special animation.
    Json story = {{"res", "Mcall05"}, {"action", "Mcall05"}, {"startIndex", 1}, {"frameLen", 30}};
    // The last two arguments stand in for the row and the file in problem messages. Should a table
    // already use this sheet, its frames are widened to include 1 to 30.
    addEffect(story, true, "fire", EffectFamily::Firebird, "story", "fixed");

    // The tracks the code plays by name: the title's and the battles'.
    for (const auto& t : fixedTrackNames()) addTrack(t);

    // Sounds the game plays by fixed name: strikes and blocks, the river walk,
    // the battle set-up's preloads and the menu confirmations.
    const std::pair<const char*, SoundKind> fixed[] = {
        {"Se23.wav", SoundKind::Footsteps}, {"Se24.wav", SoundKind::Hooves},    {"Se25.wav", SoundKind::Hooves},
        {"Se29.wav", SoundKind::Water},     {"Se30.wav", SoundKind::Block},     {"Se31.wav", SoundKind::BlockCrit},
        {"Se35.wav", SoundKind::Hit},       {"Se36.wav", SoundKind::Critical},  {"Se37.wav", SoundKind::Arrow},
        {"Se0.wav", SoundKind::Click},      {"Se5.wav", SoundKind::Click},      {"Se9.wav", SoundKind::Click},
        {"Se15.wav", SoundKind::Click},     {"Se_m_01.wav", SoundKind::Fire},   {"Se_m_02.wav", SoundKind::Chime},
        {"Se_m_04.wav", SoundKind::Wind},   {"Se_m_06.wav", SoundKind::Mountain}, {"Se_m_25.wav", SoundKind::Good},
        {"Se_m_28.wav", SoundKind::Good},
    };
    // The combat and river sounds keep their own recipe whatever a row says.
    for (const auto& [file, kind] : fixed) {
      // Copied into a std::string so that the comparisons below compare text and not pointers.
      const std::string f = file;
      const bool combat = f == "Se29.wav" || f == "Se30.wav" || f == "Se31.wav" || f == "Se35.wav" ||
                          f == "Se36.wav" || f == "Se37.wav";
      // For example, Se30.wav becomes Block even if an army row had claimed it as a walking sound,
      // while Se_m_01.wav keeps the kind a strategy row gave it.
      addSound(f, kind, combat);
    }
  }

 private:
  // Visits every value at any depth, and for objects the values but not the keys. One text is
  // tested both as a sound name and as a stage picture name.
  void walk(const Json& j) {
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      // The size test comes first so that the subtraction cannot wrap; it also refuses a bare
      // ".wav". Text with a slash is a path and not a sound name, so it is passed over without a
      // report.
      if (s.size() > 4 && s.compare(s.size() - 4, 4, ".wav") == 0 && s.find('/') == std::string::npos)
        addSound(s, SoundKind::Chime, false);
      if (isStageName(s) && std::find(cat_.stageNames.begin(), cat_.stageNames.end(), s) == cat_.stageNames.end())
        cat_.stageNames.push_back(s);
    } else if (j.is_structured()) {
      // A script's music command names its track.
      if (j.is_object() && j.contains("cmd") && j["cmd"] == "PlayMusic" && j.contains("args") &&
          j["args"].is_array() && !j["args"].empty() && j["args"][0].is_string())
        addTrack(j["args"][0].get<std::string>());
      for (const auto& v : j) walk(v);
    }
  }

  // A story stage picture's name: "MMap-" and a number.
  static bool isStageName(const std::string& s) {
    // Allows one to six digits: "MMap-7" has 6 characters and "MMap-123456" has 11. The length
    // test also ensures that there is something after the prefix, as all_of is true for an empty
    // range.
    return s.size() > 5 && s.size() < 12 && s.compare(0, 5, "MMap-") == 0 &&
           std::all_of(s.begin() + 5, s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  }

  // Looks for the characters anywhere in the army's name, so chariots count as mounted and get
  // hooves too.
  static bool isMounted(const std::string& army) {
    return army.find("骑") != std::string::npos || army.find("马") != std::string::npos ||
           army.find("车") != std::string::npos;
  }

  static SoundKind kindOfMagic(const std::string& flavour) {
    if (flavour == "fire") return SoundKind::Fire;
    if (flavour == "water") return SoundKind::WaterMagic;
    if (flavour == "wind") return SoundKind::Wind;
    if (flavour == "mountain") return SoundKind::Mountain;
    if (flavour == "good") return SoundKind::Good;
    return SoundKind::Curse;
  }

  // Uses find rather than the index operator, which would insert an empty entry for each unknown
  // army and could not be called from a const method.
  std::string category(const std::string& army) const {
    auto it = categories_.find(army);
    return it == categories_.end() ? "" : it->second;
  }

  std::string dir_;
  Catalog cat_;
  // Army name to category, filled by readArmies and read by category().
  std::map<std::string, std::string> categories_;
};

// Every person's face, battle portraits first and the story's roles after
// them in table order, is set apart from those before it.
void separatePortraits(Catalog& cat) {
  // The battle faces come first, so they are settled before the story faces that must differ from
  // them.
  std::vector<FaceSpec> faces;
  for (const auto& p : cat.portraits) faces.push_back(battleFaceSpec(p));
  // Roles that share a portrait file contribute one face, that of the first role in the table.
  std::set<std::string> heads;
  for (const auto& r : cat.plotRoles)
    if (heads.insert(r.head).second) faces.push_back(plotFaceSpec(r.name, FaceVariant::Normal, cat.looks));
  const std::vector<int> salts = separateFaces(faces);
  // The salts run parallel to the faces and are stored by seed. Generic portraits share one seed,
  // so they also share one entry.
  for (std::size_t i = 0; i < faces.size(); ++i) cat.faceSalts[faces[i].seed] = salts[i];
  // The seed depends on the name and not on the salt, so computing it again finds the entry
  // written in the line above.
  for (auto& p : cat.portraits) p.salt = cat.faceSalts[battleFaceSpec(p).seed];
}

}  // namespace

// Turns a portrait into the description its face is made from. The salt is taken from the
// portrait, so the result is final only after separatePortraits has stored the salts there.
FaceSpec battleFaceSpec(const Portrait& p) {
  // A named person's face comes from his name; every generic unit shares the
  // one soldier's face.
  FaceSpec spec;
  spec.seed = p.name.empty() ? "士兵" : p.name;
  spec.look = p.look;
  spec.generic = p.name.empty();
  spec.salt = p.salt;
  return spec;
}

// The order of the calls is part of the result. readArmies precedes all that adds units, addFixed
// follows the tables so that their details come first, and scanSoundNames follows addFixed so that
// its Chime applies to sounds nobody else claimed. A failed table costs its own entries and leaves
// a note in problems.
Catalog readCatalog(const std::string& dataDir) {
  Reader r(dataDir);
  r.readActions();
  r.readArmies();
  r.readProfessions();
  r.readGenerals();
  r.readItems("item.json");
  r.readItems("equip.json");
  r.readMagic();
  r.readStatuses();
  r.readRanges();
  r.readStrips("aa.json", "quelt/aa");
  r.readStrips("big_attack.json", "quelt/big_attack");
  r.readTerrain();
  r.readPlotRoles();
  r.addFixed();
  r.scanSoundNames();
  r.out().campaignCities = readCampaignCities(dataDir, r.out().problems);
  // Has to wait until no more portraits or story roles will be added, since a later one would have
  // no salt.
  separatePortraits(r.out());
  // out() returns a reference, so without the move the whole catalog would be copied; the reader
  // is not used again.
  return std::move(r.out());
}

}  // namespace resgen
