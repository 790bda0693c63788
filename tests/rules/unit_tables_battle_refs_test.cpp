// References from the army, general, profession and equipment rows into the
// battle tables (strategies, ranges, terrains, special attacks) are checked
// over the shipped tables.
#include <gtest/gtest.h>

#include "rules/InfoUtil.h"
#include "unit_tables_fixture.h"

using namespace rules;
using unit_tables_test::errorOf;
using unit_tables_test::expectWhere;
using unit_tables_test::Where;

namespace {

// The shipped foot soldiers' army row with one column replaced.
std::string footArmyWith(const std::string& column, const std::string& json) {
  // Apart from the replaced column, this row has to read without error, because the cases below
  // expect putRow to accept it.
  Json row = Json::parse(R"({"armyCategory": "wu", "attackRate": 5, "defenseRate": 5, "explodeRate": 5,
    "mentalityRate": 5, "moraleRate": 5, "baseHp": 100, "baseMp": 30, "hpAddRate": 5, "mpAddRate": 1,
    "defaultWuqiIds": ["短剑", "大剑", "钢剑"], "defaultFangjuIds": ["皮铠", "铜铠", "铁铠"], "profession": ["轻步兵"]})");
  // The json argument is JSON text, not a plain value, so a string needs its own quotes. A column
  // the base row lacks, such as trunBegin, is added.
  row[column] = Json::parse(json);
  return row.dump();
}

// Loads afresh for each test, since the tests overwrite rows and a shared load would carry the
// damage into the next one.
class ShippedThenBroken : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to be set before loadRuleData reads from it.
    rules::setDataDir("");
    rules::loadRuleData();
  }
  void TearDown() override { rules::resetRuleData(); }
};
}  // namespace

// Each row is sound by itself and putRow takes it; only checkRuleData, which looks across tables,
// finds the name that leads nowhere.
TEST_F(ShippedThenBroken, ReferencesIntoTheBattleTablesAreChecked) {
  struct Case {
    const char* file;
    const char* row;
    std::string json;
    Where where;
  };
  // Keys join nested names with dots and count list entries from 1. In the third case 落石 resolves
  // and the second entry does not, which gives magics[2].magic. For a map such as movementCost the
  // part after the dot is the map's own key.
  const Case cases[] = {
      {"profession.json", "义贼",
       R"({"type": "贼兵", "movement": 5, "attackRangeType": "RANGE_NOPE",
           "animation": {"player": "351", "friend": "351", "enemy": "351"}})",
       {"profession.json", "义贼", "attackRangeType"}},
      {"profession.json", "义贼",
       R"({"type": "贼兵", "movement": 5, "attackRangeType": "RANGE_RECT_8", "hitRangeType": "RANGE_NOPE",
           "animation": {"player": "351", "friend": "351", "enemy": "351"}})",
       {"profession.json", "义贼", "hitRangeType"}},
      {"profession.json", "义贼",
       R"({"type": "贼兵", "movement": 5, "attackRangeType": "RANGE_RECT_8",
           "magics": [{"level": 1, "magic": "落石"}, {"level": 8, "magic": "没有的策略"}],
           "animation": {"player": "351", "friend": "351", "enemy": "351"}})",
       {"profession.json", "义贼", "magics[2].magic"}},
      {"army.json", "步兵", footArmyWith("trunBegin", R"({"magic": "没有的策略"})"), {"army.json", "步兵", "trunBegin.magic"}},
      {"army.json", "步兵", footArmyWith("magicDamgeFactor", R"([{"magicName": "没有的策略", "damgeFactor": 2}])"),
       {"army.json", "步兵", "magicDamgeFactor[1].magicName"}},
      {"army.json", "步兵", footArmyWith("movementCost", R"({"平原": 1, "熔岩": 3})"),
       {"army.json", "步兵", "movementCost.熔岩"}},
      {"army.json", "步兵", footArmyWith("tileAddition", R"({"熔岩": 50})"), {"army.json", "步兵", "tileAddition.熔岩"}},
      {"general.json", "主角",
       R"({"armyType": "主角兵种", "wuli": 5, "tongshuai": 5, "zhili": 5, "minjie": 5, "yunqi": 5, "hpAddRate": 7,
           "mpAddRate": 5, "isFamous": 1, "head": "302", "bigAttack": "没有的必杀"})",
       {"general.json", "主角", "bigAttack"}},
      {"equip.json", "方天戟",
       R"({"type": "武器", "icon": "1", "maxLevel": 9, "maxExp": 100,
           "addAbility": {"abilityName": "attack", "baseValue": 1, "addtionValue": 1},
           "effect": {"type": 6, "value": "RANGE_NOPE"}})",
       {"equip.json", "方天戟", "effect.value"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.row + " " + c.where.key);
    // Brings back the row broken by the previous case. Without it 义贼 would still be bad when the
    // 步兵 cases run, and the check could report the wrong row.
    rules::loadRuleData();
    ASSERT_NO_THROW(putRow(c.file, c.row, c.json));
    // The ASSERT inside expectWhere leaves only that helper, so a case without an error is
    // recorded and the loop goes on.
    expectWhere(errorOf([] { checkRuleData(); }), c.where);
  }
}

TEST_F(ShippedThenBroken, PutRowServesEveryTable) {
  // Rows need not be objects: this one is a bare JSON string, so the inner quotes belong to the
  // text, and the mapping row below is an array.
  EXPECT_NO_THROW(putRow("tianfu.json", "加命中率D", R"("命中率加10%")"));
  EXPECT_EQ(*getTianfuDesc("加命中率D"), "命中率加10%");
  EXPECT_NO_THROW(putRow("magic_mapping.json", "AllHealMagics", R"(["小补给"])"));
  EXPECT_EQ(MagicMappingInfo().AllHealMagics, (std::vector<std::string>{"小补给"}));
  // An unknown table and unparsable text both fail before a column is reached, so the key stays
  // empty while file and row are still named.
  expectWhere(errorOf([] { putRow("nothing.json", "x", "{}"); }), {"nothing.json", "x", ""});
  expectWhere(errorOf([] { putRow("army.json", "x", "{not json"); }), {"army.json", "x", ""});
}
