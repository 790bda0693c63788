/*
 * Declares accessors to the shared, mutable storage of each table, and the parsers that turn one
 * JSON value into a typed row. The loader stores a parser's result through the matching accessor,
 * and functions such as ItemTypeInfo expose the same storage as const.
 */
#pragma once
// Storage and row parsers behind the army, general, item and status tables;
// used by their loader and by nothing else.
#include <string>
#include <vector>

#include "rules/ArmyInfo.h"
#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/StatusInfo.h"

namespace rules::detail {

Table<ArmyRow>& armyTable();
Table<ArmyMappingRow>& armyMappingTable();
Table<AARow>& aaTable();
std::vector<GeneralAction>& generalActionList();
Table<GeneralRow>& generalTable();
Table<ProfessionRow>& professionTable();
Table<TianfuRow>& tianfuTable();
Table<ConsumableRow>& itemTable();
Table<EquipRow>& equipTable();
std::vector<ShopItem>& shopItemList();
Table<StatusRow>& statusTable();
// Has no row parser below: putInfoRow reads its single list itself.
StatusMappingTable& statusMapping();

// For a keyed table, key is the row key. For list records loaded from a file it is the key
// column's text or, failing that, the 1-based position, so it serves there as a label for errors.
ArmyRow parseArmyRow(const std::string& file, const std::string& key, const Json& row);
ArmyMappingRow parseArmyMappingRow(const std::string& file, const std::string& key, const Json& row);
AARow parseAARow(const std::string& file, const std::string& key, const Json& row);
GeneralAction parseGeneralAction(const std::string& file, const std::string& key, const Json& row);
GeneralRow parseGeneralRow(const std::string& file, const std::string& key, const Json& row);
ProfessionRow parseProfessionRow(const std::string& file, const std::string& key, const Json& row);
TianfuRow parseTianfuRow(const std::string& file, const std::string& key, const Json& row);
ConsumableRow parseConsumableRow(const std::string& file, const std::string& key, const Json& row);
EquipRow parseEquipRow(const std::string& file, const std::string& key, const Json& row);
ShopItem parseShopItem(const std::string& file, const std::string& key, const Json& row);
StatusRow parseStatusRow(const std::string& file, const std::string& key, const Json& row);

}  // namespace rules::detail
