#pragma once
// Loading, cross-checking and resetting the battle rule tables.
namespace rules {

// Reads every battle table from the data folder; throws DataError on a bad file.
void loadBattleTables();
// Checks the references of the battle tables (against every loaded table);
// throws DataError naming file, row and key.
void checkBattleTables();
// Forgets the loaded rows.
void resetBattleTables();

}  // namespace rules
