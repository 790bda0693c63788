#include "rules/CampaignTables.h"

namespace rules {

void loadCampaignTables() {}
void checkCampaignTables() {}
void resetCampaignTables() {}

}  // namespace rules
