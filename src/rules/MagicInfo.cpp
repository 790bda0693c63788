/*
 * Keeps the strategy rows and the AI's strategy lists in one store, fills it from JSON and
 * computes the amounts of heal and MP strategies. Parsing checks each row on its own, while
 * checkMagicInfo checks what rows and lists refer to, so it belongs after both loads. Lookups hand
 * out references and pointers into the store, and amounts are computed from the stats passed in
 * without changing any unit.
 */
#include "rules/MagicInfo.h"

#include "rules/CrossRefs.h"
#include "rules/RangeInfo.h"
#include "rules/ResPathInfo.h"
#include "rules/RuleParse.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rules {

namespace {

// The file names are kept beside the data so that checkMagicInfo, which runs after loading, can
// still name the file in its errors.
struct MagicStore {
  Table<MagicInfoRow> rows;
  MagicMapping mapping;
  std::string rowsFile = "magic.json";
  std::string mappingFile = "magic_mapping.json";
};

// Built on first use, so it already exists when another static object asks for it during startup.
MagicStore& store() {
  static MagicStore s;
  return s;
}

constexpr std::array<std::string_view, 5> kTypes{"good", "fire", "water", "wind", "mountain"};
constexpr std::array<std::string_view, 4> kElements{"fire", "water", "wind", "mountain"};
constexpr std::array<std::string_view, 4> kTargets{"self", "allEnemies", "allPlayersAndFriends", "all"};
constexpr std::array<std::string_view, 9> kHurtTypes{
    "subHp", "addHp", "subMp", "addMp", "status", "removeStatus", "refreshAction", "addHpRemoveStatus", "randomMagic"};
constexpr std::array<std::string_view, 3> kSelfTypes{"addHp", "addMp", "subHp"};
// Kinds whose amount comes from the row's formula.
constexpr std::array<std::string_view, 4> kRunKinds{"addHp", "addHpRemoveStatus", "addMp", "subMp"};

template <std::size_t N>
bool oneOf(const std::array<std::string_view, N>& set, std::string_view v) {
  return std::find(set.begin(), set.end(), v) != set.end();
}

// An absent column stays absent and passes; only a value that is present and outside the set
// fails.
template <std::size_t N>
std::optional<std::string> optChoice(const Columns& c, const std::string& key,
                                     const std::array<std::string_view, N>& set) {
  auto v = c.optText(key);
  if (v && !oneOf(set, *v)) c.fail(key, "unknown value \"" + *v + "\"");
  return v;
}

MagicAnimationConfig readAnimation(const Columns& c) {
  c.onlyKeys({"res", "frameLen", "startIndex", "action"});
  MagicAnimationConfig a;
  a.res = c.text("res");
  a.frameLen = c.whole("frameLen");
  a.startIndex = c.optWhole("startIndex").value_or(0);
  a.action = c.optText("action");
  return a;
}

// Each missing list becomes an empty one, meaning no condition of that sort. Tiles are checked
// against kElements here because that set is fixed, item names wait for checkMagicInfo, and
// weathers are taken as written. Positions in errors count from 1, so a bad first tile is reported
// as tiles[1].
MagicLimit readLimit(const Columns& c) {
  c.onlyKeys({"tiles", "items", "weathers"});
  MagicLimit l;
  l.tiles = c.optTextList("tiles").value_or(std::vector<std::string>{});
  for (std::size_t i = 0; i < l.tiles.size(); ++i)
    if (!oneOf(kElements, l.tiles[i]))
      c.fail("tiles[" + std::to_string(i + 1) + "]", "unknown element \"" + l.tiles[i] + "\"");
  l.items = c.optTextList("items").value_or(std::vector<std::string>{});
  l.weathers = c.optTextList("weathers").value_or(std::vector<std::string>{});
  return l;
}

MagicRun readRun(const Columns& c) {
  c.onlyKeys({"formula", "cap"});
  MagicRun r;
  std::string name = c.text("formula");
  auto f = magicFormulaFromName(name);
  // The dereference below relies on fail throwing, since f is empty for an unknown name.
  if (!f) c.fail("formula", "unknown formula \"" + name + "\"");
  r.formula = *f;
  // The cap is read for mpTopUp alone and refused elsewhere, so a cap that would have no effect
  // cannot sit unnoticed in the data.
  if (r.formula == MagicFormula::MpTopUp) {
    r.cap = c.whole("cap");
  } else if (c.has("cap")) {
    c.fail("cap", "only the formula mpTopUp takes a cap");
  }
  return r;
}

}  // namespace

std::string_view magicFormulaName(MagicFormula f) {
  switch (f) {
    case MagicFormula::HealA: return "healA";
    case MagicFormula::HealB: return "healB";
    case MagicFormula::MpTopUp: return "mpTopUp";
    case MagicFormula::MpDrain: return "mpDrain";
    case MagicFormula::Meditation: return "meditation";
  }
  // Reached only by a value outside the enumerators; the empty name matches no formula.
  return "";
}

// Searches through magicFormulaName, so the spelling lives in one place. A new formula has to be
// added both to that switch and to this list, or its name will not be recognized.
std::optional<MagicFormula> magicFormulaFromName(std::string_view name) {
  for (MagicFormula f : {MagicFormula::HealA, MagicFormula::HealB, MagicFormula::MpTopUp, MagicFormula::MpDrain,
                         MagicFormula::Meditation})
    if (magicFormulaName(f) == name) return f;
  return std::nullopt;
}

// Each branch yields a whole number, so the final cast drops nothing. Only MpTopUp and MpDrain
// read the target; the other formulas depend on the caster alone.
int runMagicFormula(const MagicRun& run, const MagicUnitStats& caster, const MagicUnitStats& target) {
  double amount = 0;
  switch (run.formula) {
    case MagicFormula::HealA:
      // Dividing by 2.0 keeps the half until the floor: mentality 75 gives 37.5 + 70 = 107.5, so
      // 107.
      amount = std::floor(caster.mentality / 2.0 + 70);
      break;
    case MagicFormula::HealB:
      amount = std::floor(caster.mentality / 10.0 + 40);
      break;
    case MagicFormula::MpTopUp: {
      // With 30 MP missing and a cap of 20 the amount is 20. MP above the maximum makes this
      // negative, which the last line turns into 0.
      int missing = target.maxMp - target.mp;
      amount = missing <= run.cap ? missing : run.cap;
      break;
    }
    case MagicFormula::MpDrain: {
      // The 3.0 makes the whole expression floating point, so the later division by 2 keeps its
      // fraction too. Level 10 with mentality 90 against 60 gives (10 + 10 + 1) / 2 + 12 = 22.5,
      // so 22; a target with 15 MP loses 15.
      double raw = std::floor((caster.level + (caster.mentality - target.mentality) / 3.0 + 1) / 2 + 12);
      // A drain never gives the target MP and never takes more than it has.
      amount = std::min(raw, static_cast<double>(std::max(target.mp, 0)));
      break;
    }
    case MagicFormula::Meditation: {
      // Twice the amount stays below the caster's HP, so paying leaves at least 1 HP. Missing 40
      // MP with 60 HP gives 25; missing 10 with 30 HP gives 10; missing 40 with 41 HP gives
      // floor(40 / 2) = 20, costing 40 HP. The last case also stays below the missing MP. At 0 HP
      // it yields -1, raised to 0 at the end.
      int missing = caster.maxMp - caster.mp;
      int hp = caster.hp;
      if (missing > 25 && hp > 50)
        amount = 25;
      else if (missing <= 25 && 2 * missing < hp)
        amount = missing;
      else
        amount = std::floor((hp - 1) / 2.0);
      break;
    }
  }
  return static_cast<int>(std::max(amount, 0.0));
}

// The view points into this row's type, so it must not outlive the row.
std::string_view MagicInfoRow::element() const {
  if (type && oneOf(kElements, *type)) return *type;
  return {};
}

const std::vector<std::string>& MagicInfoRow::limitItems() const {
  // A shared empty list lets the reference stay valid for rows without a limit, and callers can
  // loop without testing for one.
  static const std::vector<std::string> none;
  return limit ? limit->items : none;
}

const std::vector<std::string>& MagicInfoRow::limitTiles() const {
  static const std::vector<std::string> none;
  return limit ? limit->tiles : none;
}

// An empty result means the row has no formula, which differs from a formula that comes to 0.
std::optional<int> MagicInfoRow::runAmount(const MagicUnitStats& caster, const MagicUnitStats& target) const {
  if (!run) return std::nullopt;
  return runMagicFormula(*run, caster, target);
}

bool MagicMapping::contains(const std::vector<std::string>& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

const Table<MagicInfoRow>& MagicInfo() { return store().rows; }
const MagicMapping& MagicMappingInfo() { return store().mapping; }

// Works on one row without touching the store. References to ranges, statuses and other strategies
// are not looked up here, so rows may name strategies that come later in the file.
MagicInfoRow parseMagicRow(const std::string& file, const std::string& key, const Json& value) {
  Columns c(file, key, value);
  c.onlyKeys({"name", "desc", "effectDesc", "icon", "sound", "mpCost", "type", "target", "rangeType", "hitRangeType",
              "hurtType", "outStatus", "selfType", "forceHit", "hitrateFactor", "ignoreHunLuan", "keyGeneralHit",
              "damgeFactor", "limit", "randomMagics", "randomTargets", "weatherChange", "animationConfig",
              "specialAnimationConfig", "run"});
  MagicInfoRow r;
  r.name = c.text("name");
  if (r.name != key) c.fail("name", "must equal the row's key");
  r.desc = c.optText("desc").value_or("");
  r.effectDesc = c.text("effectDesc");
  r.icon = c.id("icon");
  r.sound = c.text("sound");
  r.mpCost = c.optWhole("mpCost");
  r.type = optChoice(c, "type", kTypes);
  r.target = optChoice(c, "target", kTargets);
  r.rangeType = c.optText("rangeType");
  r.hitRangeType = c.optText("hitRangeType");
  r.hurtType = optChoice(c, "hurtType", kHurtTypes);
  r.outStatus = c.optText("outStatus");
  r.selfType = optChoice(c, "selfType", kSelfTypes);
  r.forceHit = c.optFlag("forceHit").value_or(false);
  r.hitrateFactor = c.optNumber("hitrateFactor");
  r.ignoreHunLuan = c.optFlag("ignoreHunLuan").value_or(false);
  // Only a number or an empty text is accepted; the empty text leaves the factor unset, and a text
  // such as "1.5" fails.
  if (c.has("keyGeneralHit")) {
    const Json& v = c.json().at("keyGeneralHit");
    if (v.is_number())
      r.keyGeneralHit = c.numberIn("keyGeneralHit", v, c.rangeOf("keyGeneralHit"));
    else if (!(v.is_string() && v.get<std::string>().empty()))
      c.fail("keyGeneralHit", "must be a number or empty");
  }
  r.damgeFactor = c.optNumber("damgeFactor");
  if (c.has("limit")) r.limit = readLimit(c.record("limit"));
  r.randomMagics = c.optTextList("randomMagics");
  r.randomTargets = c.optWhole("randomTargets");
  r.weatherChange = c.optText("weatherChange");
  if (c.has("animationConfig")) r.animationConfig = readAnimation(c.record("animationConfig"));
  if (c.has("specialAnimationConfig")) r.specialAnimationConfig = readAnimation(c.record("specialAnimationConfig"));
  if (c.has("run")) r.run = readRun(c.record("run"));

  // What the strategy sequence relies on, checked once here instead of
  // failing in the middle of a battle.
  if (!r.target && !r.rangeType) c.fail("rangeType", "a strategy cast on a cell needs a range");
  // subHp is not among these kinds, so it may come without a formula.
  if (r.hurtType && oneOf(kRunKinds, *r.hurtType) && !r.run)
    c.fail("run", "a strategy of kind " + *r.hurtType + " needs an amount formula");
  // Comparing an empty optional with a text is false, so rows without hurtType pass this test and
  // the next.
  if (r.hurtType == "randomMagic" && (!r.randomMagics || r.randomMagics->empty()))
    c.fail("randomMagics", "a strategy of kind randomMagic needs strategies to draw from");
  if (r.hurtType == "status" && !r.outStatus) c.fail("outStatus", "a strategy of kind status needs a status");
  return r;
}

const MagicInfoRow& putMagicRow(MagicInfoRow row) {
  // The key is copied first because the row is moved in the same call. The checks of parseMagicRow
  // do not run on this path.
  std::string key = row.name;
  return store().rows.put(key, std::move(row));
}

// Leaves mappingFile alone, so later errors name the file recorded before.
void setMagicMappingInfo(MagicMapping mapping) { store().mapping = std::move(mapping); }

void loadMagicInfo(const std::string& fileName) {
  Json doc = loadDataFile(fileName);
  if (!doc.is_object()) throw DataError(fileName, "", "", "the strategy table must be an object keyed by name");
  // Rows gather in a local table and replace the stored ones only after the last has parsed, so an
  // exception midway changes nothing.
  Table<MagicInfoRow> rows;
  for (auto it = doc.begin(); it != doc.end(); ++it) rows.put(it.key(), parseMagicRow(fileName, it.key(), it.value()));
  store().rows = std::move(rows);
  store().rowsFile = fileName;
}

// Names are not looked up here, so the lists can be loaded before or after the strategy table.
void loadMagicMappingInfo(const std::string& fileName) {
  Json doc = loadDataFile(fileName);
  Columns c(fileName, "", doc);
  c.onlyKeys({"AllAiMagics", "AllAttackMagics", "AllNonStatusAttackMagics", "AllMultiAttackMagics", "AllHealMagics",
              "AllFuZhuMagics"});
  MagicMapping m;
  m.AllAiMagics = c.textList("AllAiMagics");
  m.AllAttackMagics = c.textList("AllAttackMagics");
  m.AllNonStatusAttackMagics = c.textList("AllNonStatusAttackMagics");
  m.AllMultiAttackMagics = c.textList("AllMultiAttackMagics");
  m.AllHealMagics = c.textList("AllHealMagics");
  m.AllFuZhuMagics = c.textList("AllFuZhuMagics");
  store().mapping = std::move(m);
  store().mappingFile = fileName;
}

// Stops at the first broken reference and changes nothing. The ranges, statuses and equipment that
// refs looks up must be in place beforehand.
void checkMagicInfo() {
  const auto& s = store();
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const MagicInfoRow& r = s.rows.at(i);
    auto fail = [&](const std::string& key, const std::string& what) {
      throw DataError(s.rowsFile, r.name, key, what);
    };
    if (r.rangeType && !refs::hasRange(*r.rangeType)) fail("rangeType", "no range " + *r.rangeType);
    if (r.hitRangeType && !refs::hasRange(*r.hitRangeType)) fail("hitRangeType", "no range " + *r.hitRangeType);
    if (r.outStatus && !refs::hasStatus(*r.outStatus)) fail("outStatus", "no status " + *r.outStatus);
    if (r.randomMagics)
      for (std::size_t k = 0; k < r.randomMagics->size(); ++k)
        if (!s.rows.contains((*r.randomMagics)[k]))
          fail("randomMagics[" + std::to_string(k + 1) + "]", "no strategy " + (*r.randomMagics)[k]);
    const auto& items = r.limitItems();
    for (std::size_t k = 0; k < items.size(); ++k)
      if (!refs::hasEquipment(items[k]))
        fail("limit.items[" + std::to_string(k + 1) + "]", "no equipment " + items[k]);
  }
  // Pairs each list with its key in the file, so an error can say which list and which position is
  // wrong, such as AllHealMagics and [2].
  const std::pair<const char*, const std::vector<std::string>*> lists[] = {
      {"AllAiMagics", &s.mapping.AllAiMagics},
      {"AllAttackMagics", &s.mapping.AllAttackMagics},
      {"AllNonStatusAttackMagics", &s.mapping.AllNonStatusAttackMagics},
      {"AllMultiAttackMagics", &s.mapping.AllMultiAttackMagics},
      {"AllHealMagics", &s.mapping.AllHealMagics},
      {"AllFuZhuMagics", &s.mapping.AllFuZhuMagics},
  };
  for (const auto& [name, list] : lists)
    for (std::size_t k = 0; k < list->size(); ++k)
      if (!s.rows.contains((*list)[k]))
        throw DataError(s.mappingFile, name, "[" + std::to_string(k + 1) + "]", "no strategy " + (*list)[k]);
}

void resetMagicInfo() {
  // Assigning a fresh store also restores the default file names. The store object stays the same,
  // so a reference from MagicInfo() then sees the empty table.
  store() = MagicStore{};
}

namespace InfoUtil {

const MagicInfoRow* getMagicConfig(std::string_view magicId) { return MagicInfo().find(magicId); }

std::optional<std::string> getMagicIcon(std::string_view magicId) {
  const MagicInfoRow* r = getMagicConfig(magicId);
  if (!r) return std::nullopt;
  return getPath(r->icon, "magicIcon");
}

}  // namespace InfoUtil

}  // namespace rules
