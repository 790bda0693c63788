#pragma once
// Loading, cross-checking and resetting the campaign rule tables.
namespace rules {

// Reads every campaign table from the data folder; throws DataError on a bad file.
void loadCampaignTables();
// Checks the references of the campaign tables (against every loaded table);
// throws DataError naming file, row and key.
void checkCampaignTables();
// Forgets the loaded rows.
void resetCampaignTables();

}  // namespace rules
