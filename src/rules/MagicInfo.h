#pragma once
// The strategy table (MagicInfo), its AI lists (MagicMappingInfo) and the
// amount formulas of the heal and MP strategies.
//
// Rows are keyed by the strategy's display name and kept in file order. The
// battle's strategy sequence, the AI and the menus read them; nothing writes
// them after loading (tests install rows with putMagicRow).
#include "rules/DataFile.h"
#include "rules/Table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// A frame-by-frame effect: frames "<prefix>_<n>.png" of the sheet
// "quelt/magic/animation/<res>" for n = startIndex .. startIndex + frameLen - 1.
struct MagicAnimationConfig {
  std::string res;
  int frameLen = 0;
  int startIndex = 0;
  std::optional<std::string> action;  // frame prefix when it differs from res

  const std::string& framePrefix() const { return action ? *action : res; }
  bool operator==(const MagicAnimationConfig&) const = default;
};

// Conditions of a strategy. `tiles`: element names whose "<E>Support" flag the
// main target's cell must carry; `items`: items the caster must have equipped;
// `weathers`: the weathers the strategy is meant for (carried, not enforced).
struct MagicLimit {
  std::vector<std::string> tiles;
  std::vector<std::string> items;
  std::vector<std::string> weathers;
  bool operator==(const MagicLimit&) const = default;
};

// The amount formulas of the `run` column.
enum class MagicFormula {
  HealA,       // floor(caster M / 2 + 70)
  HealB,       // floor(caster M / 10 + 40)
  MpTopUp,     // the target's missing MP, at most `cap`
  MpDrain,     // floor((L + (Mc - Mt) / 3 + 1) / 2 + 12), kept within 0 .. target MP
  Meditation,  // the caster's own MP regain, paid for with twice as much HP
};

struct MagicRun {
  MagicFormula formula = MagicFormula::HealA;
  int cap = 0;  // MpTopUp only
  bool operator==(const MagicRun&) const = default;
};

// What an amount formula reads of a battle unit. The battle fills it from the
// unit's battle values (mentality is the unit's getProp("mentality")).
struct MagicUnitStats {
  int level = 1;
  int mentality = 0;
  int hp = 0;
  int maxHp = 0;
  int mp = 0;
  int maxMp = 0;
};

// The name of a formula in the data files ("healA" ...), and back.
std::string_view magicFormulaName(MagicFormula f);
std::optional<MagicFormula> magicFormulaFromName(std::string_view name);

// The amount of a formula for one caster and one target, a whole number >= 0.
int runMagicFormula(const MagicRun& run, const MagicUnitStats& caster, const MagicUnitStats& target);

struct MagicInfoRow {
  std::string name;        // equal to the key
  std::string desc;        // detail dialog text
  std::string effectDesc;  // short effect label
  std::string icon;        // "quelt/magic/icon/<icon>.png"
  std::string sound;       // "quelt/sound/<sound>.wav"
  std::optional<int> mpCost;
  std::optional<std::string> type;    // "good", or the element of a hostile row
  std::optional<std::string> target;  // "self", "allEnemies", "allPlayersAndFriends", "all"
  std::optional<std::string> rangeType;
  std::optional<std::string> hitRangeType;
  std::optional<std::string> hurtType;
  std::optional<std::string> outStatus;
  std::optional<std::string> selfType;  // "addHp", "addMp", "subHp"
  bool forceHit = false;
  std::optional<double> hitrateFactor;
  bool ignoreHunLuan = false;
  // The factor against key generals. The data may carry the column empty,
  // which applies no factor and reads as absent here.
  std::optional<double> keyGeneralHit;
  std::optional<double> damgeFactor;
  std::optional<MagicLimit> limit;
  std::optional<std::vector<std::string>> randomMagics;
  std::optional<int> randomTargets;
  std::optional<std::string> weatherChange;
  std::optional<MagicAnimationConfig> animationConfig;
  std::optional<MagicAnimationConfig> specialAnimationConfig;
  std::optional<MagicRun> run;

  // The MP price; an absent value counts 0.
  int getMpCost() const { return mpCost.value_or(0); }
  // A friendly strategy, cast on the caster's own side.
  bool isGood() const { return type && *type == "good"; }
  // The element ("fire", "water", "wind", "mountain") of a hostile row, else empty.
  std::string_view element() const;
  // The items the caster must wear, the elements the target cell must support.
  const std::vector<std::string>& limitItems() const;
  const std::vector<std::string>& limitTiles() const;
  // The row's amount formula for this caster and target; none without `run`.
  std::optional<int> runAmount(const MagicUnitStats& caster, const MagicUnitStats& target) const;
};

// The six strategy lists the battle AI reads (only membership matters).
struct MagicMapping {
  std::vector<std::string> AllAiMagics;
  std::vector<std::string> AllAttackMagics;
  std::vector<std::string> AllNonStatusAttackMagics;
  std::vector<std::string> AllMultiAttackMagics;
  std::vector<std::string> AllHealMagics;
  std::vector<std::string> AllFuZhuMagics;

  static bool contains(const std::vector<std::string>& list, std::string_view name);
};

// The loaded strategy table and AI lists.
const Table<MagicInfoRow>& MagicInfo();
const MagicMapping& MagicMappingInfo();

// Reads one strategy row (the value of key `key` in `file`); throws DataError.
MagicInfoRow parseMagicRow(const std::string& file, const std::string& key, const Json& value);
// Adds or replaces one strategy row (tests, fixtures). The row's name is its key.
const MagicInfoRow& putMagicRow(MagicInfoRow row);
// Replaces the AI lists.
void setMagicMappingInfo(MagicMapping mapping);

// Loads the strategy table from `fileName` in the data folder, replacing the
// loaded rows; throws DataError and keeps the old rows on failure.
void loadMagicInfo(const std::string& fileName = "magic.json");
void loadMagicMappingInfo(const std::string& fileName = "magic_mapping.json");

// Checks the references of the strategy rows and the AI lists: range ids,
// statuses, items, the strategies drawn by "randomMagic" rows and the AI list
// members. Throws DataError naming file, row and key.
void checkMagicInfo();
// Forgets the strategy rows and the AI lists.
void resetMagicInfo();

namespace InfoUtil {
// The strategy row of that name, or null.
const MagicInfoRow* getMagicConfig(std::string_view magicId);
// "quelt/magic/icon/<icon>.png" of the row; none without a row.
std::optional<std::string> getMagicIcon(std::string_view magicId);
}  // namespace InfoUtil

}  // namespace rules
