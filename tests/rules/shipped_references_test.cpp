// Every reference of the shipped battle and campaign tables resolves against
// the whole set of shipped rule tables.
#include <gtest/gtest.h>

#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"

namespace {

TEST(ShippedRuleData, LoadsAndChecks) {
  rules::setDataDir(QUELT_SOURCE_DIR "/res/quelt/data");
  EXPECT_NO_THROW(rules::loadRuleData());
  EXPECT_EQ(rules::MagicInfo().size(), 95u);
  EXPECT_EQ(rules::ZhuangBeiConst().size(), 82u);  // 48 named generals + 34 hosts and foes
  rules::resetRuleData();
  rules::setDataDir("");
}

}  // namespace
