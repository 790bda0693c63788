#pragma once
// Loading and checking every rule table at start-up.
//
//   rules::loadRuleData();   // every table, then every cross-reference
//
// A bad file, row or reference throws rules::DataError naming the file, the
// row and the key; the app stops there with that message.
//
// Fixtures for tests:
//   - A folder: rules::setDataDir(QUELT_TEST_DATA_DIR "/rules/basic");
//     rules::loadRuleData();  (the folder must hold every data file; a table a
//     test does not need can be an empty object {} or list []).
//   - Single rows in code, on top of whatever is loaded:
//       rules::putRow("army.json", "步兵", rules::Json::parse(R"({...})"));
//     parses the row exactly like a row of that data file and adds it, or
//     replaces the row of the same key in place (pointers to it stay valid).
//     rules::checkRuleData() then checks the references again.
//   - rules::resetRuleData() forgets every row (and the fixed protagonist),
//     so each test starts from empty tables.
#include <string>

#include "rules/DataFile.h"

namespace rules {

// Forgets whatever was loaded, reads every table (the army, general, item and
// status tables, then the battle and campaign tables) and checks every
// cross-reference. On failure the tables are left empty and the DataError is
// thrown on.
void loadRuleData();
// Checks every cross-reference of the tables as they are now.
void checkRuleData();
// Forgets every row of every table and the protagonist source.
void resetRuleData();
// True after a successful loadRuleData() until the next reset.
bool isRuleDataLoaded();

// Adds or replaces one row of the table read from `file` (see above). The
// army, general, item and status tables are served here; other files throw.
void putRow(const std::string& file, const std::string& key, const Json& row);
// Parses `rowJson` first (test convenience).
void putRow(const std::string& file, const std::string& key, const std::string& rowJson);

}  // namespace rules
