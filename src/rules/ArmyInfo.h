#pragma once
// Army types (兵种) and what goes with them: the army type table, the army
// groups shown by the item detail dialog, the physical-attack effect on a
// diagonal neighbour and the unit sprite action list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Table.h"

namespace rules {

struct MagicDamgeFactor {
  std::string magicName;
  double damgeFactor = 1;
  bool operator==(const MagicDamgeFactor&) const = default;
};

// Turn-begin aura: a strategy cast on the units around the unit at each of its
// turn begins.
struct ArmyTurnBegin {
  std::string magic;
  std::optional<std::string> name;  // shown instead of the strategy's name
  bool isContainSelf = false;
  bool operator==(const ArmyTurnBegin&) const = default;
};

struct ArmyRow {
  std::string name;
  std::string armyCategory;  // "wu" (military) or "wen" (civil)
  int attackRate = 0, defenseRate = 0, explodeRate = 0, mentalityRate = 0, moraleRate = 0;
  int baseHp = 0, baseMp = 0;
  int hpAddRate = 0, mpAddRate = 0;
  std::optional<std::string> walkSound;
  std::vector<std::string> defaultWuqiIds;    // item levels 1-3, 4-6, 7 and above
  std::vector<std::string> defaultFangjuIds;  // likewise
  std::vector<std::string> profession;        // class ladder, lowest tier first
  std::optional<NamedMap<int>> tileAddition;  // terrain -> fitness in percent
  std::optional<NamedMap<int>> movementCost;  // terrain -> movement points
  std::optional<double> magicFactor;
  std::optional<std::vector<MagicDamgeFactor>> magicDamgeFactor;
  std::optional<ArmyTurnBegin> trunBegin;
  std::optional<std::string> outStatus;
  std::optional<double> outStatusRate;  // fraction of 1
  std::optional<NamedMap<double>> armyDamgeFactor;

  bool isWu() const { return armyCategory == "wu"; }
  bool isWen() const { return armyCategory == "wen"; }
  // Fitness on a terrain: 100 without an entry.
  int getTileAddition(std::string_view terrain) const { return tileAddition ? tileAddition->get(terrain, 100) : 100; }
  // Movement points to enter a passable terrain: 1 without an entry. (An
  // impassable terrain costs LimitValueInfo::Max_Movement_Cost whatever this says.)
  int getMovementCost(std::string_view terrain) const { return movementCost ? movementCost->get(terrain, 1) : 1; }
  double getMagicFactor() const { return magicFactor.value_or(1.0); }
  double getOutStatusRate() const { return outStatusRate.value_or(1.0); }
};

// An army group of the item detail dialog: the army types listed under it.
struct ArmyMappingRow {
  std::string name;
  std::vector<std::string> armyTypes;
};

// The effect shown when a physical attack hits a diagonal neighbour.
struct AARow {
  std::string name;    // cached animation name
  std::string id;      // picture number: frame n is "<id>_<n>.png" under "quelt/aa/"
  std::string length;  // frame count, written as text
  int moveBy = 0;
  double mpCost = 0;
  double power = 0;
  std::string type;
};

// One unit sprite action.
struct GeneralAction {
  std::string name;
  int frameLen = 1;
  int startIndex = 0;
  bool operator==(const GeneralAction&) const = default;
};

const Table<ArmyRow>& ArmyInfo();
const Table<ArmyMappingRow>& ArmyMappingInfo();
const Table<AARow>& AAInfo();
const std::vector<GeneralAction>& GeneralActionInfo();

// The army types of a group, nullptr for a name that is not a group here.
const std::vector<std::string>* getArmyMapping(std::string_view group);

namespace InfoUtil {
// The army row; "主角兵种" is first replaced by the protagonist's army type.
const ArmyRow* getArmyConfig(std::string_view armyType);
// The 1-based position of the profession in the army row's ladder; nullopt
// when it is not there (or the army type has no row).
std::optional<int> getProfessionLevel(std::string_view armyType, std::string_view professionName);
}  // namespace InfoUtil

}  // namespace rules
