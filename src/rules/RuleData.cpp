/*
 * Runs the info, battle, campaign and roster table groups as one unit: loading, checking,
 * resetting and replacing a row each pass through the groups' own functions. References are
 * checked only once all four groups are read, so a row may name one in a table that loads later. A
 * single function-local flag records a completed load, and a reset clears it.
 */
#include "rules/RuleData.h"

#include <algorithm>

#include "engine/Log.h"
#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/InfoTables.h"
#include "rules/Protagonist.h"
#include "rules/RosterInfo.h"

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
    loadRosterTables();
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
  checkRosterTables();
}

void resetRuleData() {
  resetInfoTables();
  resetBattleTables();
  resetCampaignTables();
  resetRosterTables();
  setProtagonistSource({});
  loaded() = false;
}

bool isRuleDataLoaded() { return loaded(); }

void putRow(const std::string& file, const std::string& key, const Json& row) {
  if (std::find(infoTableFiles().begin(), infoTableFiles().end(), file) != infoTableFiles().end()) {
    putInfoRow(file, key, row);
    return;
  }
  if (putBattleTableRow(file, key, row)) return;
  if (putCampaignTableRow(file, key, row)) return;
  if (putRosterTableRow(file, key, row)) return;
  throw DataError(file, key, "", "not a rule table");
}

void putRow(const std::string& file, const std::string& key, const std::string& rowJson) {
  putRow(file, key, parseJsonText(rowJson, file, key));
}

void putRow(const std::string& file, const std::string& key, const char* rowJson) {
  // A null pointer is turned into an empty text first, because building a std::string from null is
  // undefined.
  putRow(file, key, std::string(rowJson ? rowJson : ""));
}

}  // namespace rules
