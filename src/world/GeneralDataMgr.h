#pragma once
// The one registry of generals: the general records and, during a battle,
// the per-battle records, each by uid, walked in the order in which their
// uids were first stored.
//
// Registering a general creates its record on first use and brings the
// record to the protagonist's level every time. Questions by uid (getProp,
// getEquip, changeEquip) register a uid without a record on the way, as a
// player general with default gear.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "world/GeneralBattleData.h"
#include "world/GeneralData.h"

namespace world::GeneralDataMgr {

using GeneralDataPtr = std::shared_ptr<GeneralData>;
using GeneralBattleDataPtr = std::shared_ptr<GeneralBattleData>;

// ---- General records ----

// The record of `uid`: made from `data` (a spawn or saved record, see
// GeneralData) when there is none, then brought to the protagonist's level
// by whole growth steps, with its class tier, profession row and sprite id
// derived again (the sprite for `side`; the record keeps the side it was made
// with). An existing record ignores `data`.
GeneralDataPtr regGeneralData(const std::string& uid, const std::string& side, const core::Value& data = {});
// Removing one record is not supported: both stop with an assertion.
void unregGeneralData(const std::string& uid, const std::string& side);
void unregGeneralBattleData(const std::string& uid, const std::string& side);
// The registered record, or null.
GeneralDataPtr isExisted(std::string_view uid);
// Stores a record made elsewhere (a general joining, a class change, a tavern
// hire) under `uid`, replacing any record there in its place.
void setGeneralData(const std::string& uid, GeneralDataPtr record);
// Every general record in registration order.
std::vector<GeneralDataPtr> getAllGeneralDatas();

// The default registration: the record, registered first as a player
// general with all three slots "默认装备" when it has none.
GeneralDataPtr getOrRegGeneralData(const std::string& uid);

core::Value getProp(const std::string& uid, std::string_view propName);
double getPropNumber(const std::string& uid, std::string_view propName);
// `side` is not used.
const GeneralData::EquipPtr& getEquip(const std::string& uid, std::string_view equipType, std::string_view side = {});
std::pair<GeneralData::EquipPtr, bool> changeEquip(const std::string& uid, std::string_view equipType,
                                                   const std::optional<std::string>& id,
                                                   std::optional<int> level = std::nullopt,
                                                   std::optional<GeneralExp> exp = std::nullopt);
// Whether `id` is one of the slot's default ids for the record of `gid`, or,
// when it has none, of the record under "主角", else of the record under
// the protagonist's display name; none when there is none of them. Registers
// nothing.
std::optional<bool> isDefaultEquip(std::string_view gid, std::string_view equipType, std::string_view id);

// The protagonist's level.
int getKestrinLevel();
int getNewGeneralLevel();

// The uids of the generals in the player's cities, in reverse of the walk
// city by city, roster by roster. `side` is not used.
std::vector<std::string> getAllGeneralNames(std::string_view side = {});
// The same uids ordered by property `prop`, highest first (an exchange sort:
// ties keep the order that sort leaves).
std::vector<std::string> getAllGeneralNamesSort(std::string_view prop);
// The save forms of every player general, in the order of the player's
// rosters (each one registered on the way). `side` is not used.
core::Value getAllGeneralSaveData(std::string_view side = {});
// The save form of a registered record; an unregistered uid stops with an assertion.
core::Value getGeneralSaveData(const std::string& uid);
// Drops every general record (the battle records stay).
void unregAllGeneralDatas();

// ---- Battle records ----

// Fills absent wuqiId / fangjuId / shipinId of `data` (the caller's table)
// with "默认装备", registers the general, then gives the battle record of
// `uid`, made from `data` when there is none.
GeneralBattleDataPtr regGeneralBattleData(const std::string& uid, const std::string& side,
                                          core::Value data = core::Value::newTable());
// The battle record, or null.
GeneralBattleDataPtr getGeneralBattleData(std::string_view uid);
// Drops every general record made for a side other than "player", then every battle record.
void unregAllGeneralBattleDatas();

struct BattleEntry {
  std::string uid;
  std::string side;
  GeneralBattleDataPtr data;
};
// The battle records of a side, in registration order.
std::vector<BattleEntry> getGeneralBattleDatas(std::string_view side);
// The base level of computer-side units: the larger of the protagonist's
// level and the level of the first player battle record.
int getEnemyLevel();
// The battle save forms of a side in registration order; for a side other
// than "player" each also carries the keys of the general's save form.
// `isAutoSaving` is not used.
core::Value getAllGeneralBattleSaveData(std::string_view side, bool isAutoSaving = false);

// Empties both maps (a new game; tests).
void reset();

// Both maps as they stand, in registration order, and putting them back
// exactly so (a load that fails half-way gives the registry back this way).
struct Snapshot {
  std::vector<std::pair<std::string, GeneralDataPtr>> generals;
  std::vector<std::pair<std::string, GeneralBattleDataPtr>> battles;
};
Snapshot snapshot();
void restore(const Snapshot& snapshot);

}  // namespace world::GeneralDataMgr
