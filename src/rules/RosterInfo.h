#pragma once
// The people and goods a new campaign starts with (campaign/rosters.json):
//
//   - RosterConst(): the generals stationed in each city a computer faction
//     holds, in roster order (the protagonist's first city is not listed: the
//     set-up gives it the roster {"主角"});
//   - TavernConst(): the five generals waiting in the tavern;
//   - ShopListConst(): each city's special items for sale, in order.
//
// The file is one object with the three sections "rosters", "tavern" and
// "shops". Loading it checks its shape; checkRosterTables() checks that every
// city is a city of ChengChiConst, every uid has a general row (or a row under
// its digit-free form), no general stands in two places and every item has an
// item row. Tests replace single entries with putRow(ROSTER_FILE, key, value),
// the key being "rosters.<city>", "shops.<city>" or "tavern".
#include <string>
#include <vector>

#include "rules/DataFile.h"
#include "rules/Table.h"

namespace rules {

inline constexpr const char* ROSTER_FILE = "campaign/rosters.json";

struct RosterRow {
  std::string city;
  std::vector<std::string> generals;  // uids, in roster order
};

struct ShopListRow {
  std::string city;
  std::vector<std::string> items;  // item ids, in shop order
};

const Table<RosterRow>& RosterConst();
const std::vector<std::string>& TavernConst();
const Table<ShopListRow>& ShopListConst();

// The starting roster of a city; nullptr for a city that starts without one
// (the free cities and the protagonist's first city).
const RosterRow* getStartRoster(std::string_view city);

// Reads the file from the data folder; throws DataError on a bad file and
// keeps the old rows then.
void loadRosterTables();
// Checks every reference (against the loaded general, item and city tables;
// an empty table counts as found, for fixtures that leave it out).
void checkRosterTables();
void resetRosterTables();

// Replaces one entry (see above); false when `file` is not ROSTER_FILE.
// Throws DataError for a bad key or value.
bool putRosterTableRow(const std::string& file, const std::string& key, const Json& value);

}  // namespace rules
