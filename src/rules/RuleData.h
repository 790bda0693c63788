#pragma once
// Loading and checking every rule table at start-up.
//
//   rules::loadRuleData();   // every table, then every cross-reference
//
// A bad file, row or reference throws rules::DataError naming the file, the
// row and the key; the app stops there with that message.
//
// Fixtures for tests:
//   - The shipped tables, then single rows on top (below): rules::setDataDir("");
//     rules::loadRuleData();
//   - A whole fixture folder: rules::setDataDir(dir); rules::loadRuleData();
//     the folder holds every data file of every table.
//   - A folder with only the army, general, item and status tables
//     (tests/data/rules/basic is one): rules::resetRuleData();
//     rules::setDataDir(dir); rules::loadInfoTables(); rules::checkInfoTables();
//     (rules/InfoTables.h). References into the battle tables are not checked
//     while those tables are empty.
//   - Single rows in code, on top of whatever is loaded:
//       rules::putRow("army.json", "步兵", R"({...})");
//     parses the row exactly like a row of that data file and adds it, or
//     replaces the row of the same key in place (pointers to it stay valid);
//     every table is served, by the name of its data file. Then
//     rules::checkRuleData() checks the references again.
//   - rules::resetRuleData() forgets every row (and the installed protagonist),
//     so each test starts from empty tables.
#include <string>

#include "rules/DataFile.h"

namespace rules {

// Forgets whatever was loaded, reads every table (the army, general, item and
// status tables, then the battle and campaign tables and the new-game world's
// rosters, tavern and shop lists) and checks every
// cross-reference. On failure the tables are left empty and the DataError is
// thrown on.
void loadRuleData();
// Checks every cross-reference of the tables as they are now.
void checkRuleData();
// Forgets every row of every table and the protagonist source.
void resetRuleData();
// True after a successful loadRuleData() until the next reset.
bool isRuleDataLoaded();

// Adds or replaces one row of the table read from `file` (see above), for
// every rule table; a file that is no rule table throws DataError.
void putRow(const std::string& file, const std::string& key, const Json& row);
// The same with the row written as JSON text (test convenience).
void putRow(const std::string& file, const std::string& key, const std::string& rowJson);
void putRow(const std::string& file, const std::string& key, const char* rowJson);

}  // namespace rules
