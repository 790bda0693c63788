/*
 * Groups the battle rule tables so that a caller can load, check or reset them with one call, or
 * replace a single row by file name and key. Loading does not run the checks; they are a separate
 * call, to be made once the tables are filled.
 */
#include "rules/BattleTables.h"

#include "rules/RuleParse.h"

namespace rules {

void loadBattleTables() {
  loadRangeInfo();
  loadMapTileInfo();
  loadMagicInfo();
  loadMagicMappingInfo();
  loadBigAttackInfo();
}

void checkBattleTables() {
  checkMapTileInfo();
  checkMagicInfo();
  checkBigAttackInfo();
}

void resetBattleTables() {
  resetRangeInfo();
  resetMapTileInfo();
  resetMagicInfo();
  resetBigAttackInfo();
}

// Returns false for a file name not handled here, with nothing changed. A row is parsed before it
// is put, so a parse error leaves its table as it was.
bool putBattleTableRow(const std::string& file, const std::string& key, const Json& row) {
  if (file == "magic.json") {
    putMagicRow(parseMagicRow(file, key, row));
  } else if (file == "range.json") {
    putRangeRow(parseRangeRow(file, key, row));
  } else if (file == "map_tile.json") {
    putMapTileRow(parseMapTileRow(file, key, row));
  } else if (file == "big_attack.json") {
    putBigAttackRow(parseBigAttackRow(file, key, row));
  } else if (file == "magic_mapping.json") {
    Json wrap = Json::object();
    wrap[key] = row;
    Columns c(file, key, wrap);
    // The edit is made on a copy and set as a whole, so an unknown key or a bad list throws before
    // the current lists change. The other five lists carry over.
    MagicMapping m = MagicMappingInfo();
    // Points into the copy m, so it must be written before m is moved away.
    std::vector<std::string>* list = key == "AllAiMagics"                ? &m.AllAiMagics
                                     : key == "AllAttackMagics"          ? &m.AllAttackMagics
                                     : key == "AllNonStatusAttackMagics" ? &m.AllNonStatusAttackMagics
                                     : key == "AllMultiAttackMagics"     ? &m.AllMultiAttackMagics
                                     : key == "AllHealMagics"            ? &m.AllHealMagics
                                     : key == "AllFuZhuMagics"           ? &m.AllFuZhuMagics
                                                                         : nullptr;
    if (!list) throw DataError(file, key, "", "no such strategy list");
    *list = c.textList(key);
    setMagicMappingInfo(std::move(m));
  } else {
    return false;
  }
  return true;
}

}  // namespace rules
