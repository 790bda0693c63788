#include "rules/RuleData.h"

#include "engine/Log.h"
#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/InfoTables.h"
#include "rules/Protagonist.h"

namespace rules {

namespace {
bool& loaded() {
  static bool l = false;
  return l;
}
}  // namespace

void loadRuleData() {
  resetRuleData();
  try {
    loadInfoTables();
    loadBattleTables();
    loadCampaignTables();
    checkRuleData();
  } catch (...) {
    resetRuleData();
    throw;
  }
  loaded() = true;
}

void checkRuleData() {
  checkInfoTables();
  checkBattleTables();
  checkCampaignTables();
}

void resetRuleData() {
  resetInfoTables();
  resetBattleTables();
  resetCampaignTables();
  setProtagonistSource({});
  loaded() = false;
}

bool isRuleDataLoaded() { return loaded(); }

void putRow(const std::string& file, const std::string& key, const Json& row) { putInfoRow(file, key, row); }

void putRow(const std::string& file, const std::string& key, const std::string& rowJson) {
  Json row;
  try {
    row = Json::parse(rowJson);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(file, key, "", std::string("not valid JSON: ") + e.what());
  }
  putInfoRow(file, key, row);
}

}  // namespace rules
