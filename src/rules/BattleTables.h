#pragma once
// Loading, cross-checking and resetting the battle rule tables: strategies
// and their AI lists, special attacks, terrains and ranges.
//
// Tests install small tables in two ways: point rules::setDataDir() at a
// fixture folder holding magic.json, magic_mapping.json, big_attack.json,
// map_tile.json and range.json and call loadBattleTables() (or one of the
// single-table loaders), or add rows in code with putMagicRow, putBigAttackRow,
// putMapTileRow and putRangeRow (parse*Row builds a row from a JSON value).
#include "rules/BigAttackInfo.h"
#include "rules/MagicInfo.h"
#include "rules/MapTileInfo.h"
#include "rules/RangeInfo.h"

namespace rules {

// Parses `row` as a row of the battle data file `file` ("magic.json") and adds
// it, or replaces the row of the same key; for "magic_mapping.json" the key is
// the list's name and the row the list. False when `file` is not one of the
// battle tables; throws DataError for a bad row.
bool putBattleTableRow(const std::string& file, const std::string& key, const Json& row);

// Reads every battle table from the data folder; throws DataError on a bad file.
void loadBattleTables();
// Checks the references of the battle tables (against every loaded table);
// throws DataError naming file, row and key.
void checkBattleTables();
// Forgets the loaded rows.
void resetBattleTables();

}  // namespace rules
