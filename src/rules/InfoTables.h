#pragma once
// Loading, cross-checking and resetting the army, general, profession,
// talent, item, equipment and status tables.
//
// Each table is one JSON file under the data folder (rules/DataFile.h). Keyed
// tables are objects from the row key to the row; the sprite action list and
// the shop price list are lists of records.
#include <string>
#include <vector>

#include "rules/DataFile.h"

namespace rules {

inline constexpr const char* ARMY_FILE = "army.json";
inline constexpr const char* ARMY_MAPPING_FILE = "army_mapping.json";
inline constexpr const char* AA_FILE = "aa.json";
inline constexpr const char* GENERAL_ACTION_FILE = "general_action.json";
inline constexpr const char* GENERAL_FILE = "general.json";
inline constexpr const char* PROFESSION_FILE = "profession.json";
inline constexpr const char* TIANFU_FILE = "tianfu.json";
inline constexpr const char* ITEM_FILE = "item.json";
inline constexpr const char* EQUIP_FILE = "equip.json";
inline constexpr const char* SHOP_ITEMS_FILE = "shop_items.json";
inline constexpr const char* STATUS_FILE = "status.json";
inline constexpr const char* STATUS_MAPPING_FILE = "status_mapping.json";

// The data files of these tables, in load order.
const std::vector<std::string>& infoTableFiles();

// Reads every table from the data folder; throws DataError on a bad file or row.
void loadInfoTables();
// Checks every reference of these tables; throws DataError naming file, row and key.
void checkInfoTables();
// Forgets every row.
void resetInfoTables();

// Adds a row to the table of `file`, or replaces the row of the same key,
// parsing it exactly as a row of that data file. For the two list tables the
// key is the record's `name` (sprite actions) or `itemId` (shop list), and for
// the bad-status list it is "badStatuses".
void putInfoRow(const std::string& file, const std::string& key, const Json& row);
// Empties the table of one file.
void clearInfoTable(const std::string& file);

}  // namespace rules
