// Numbers of the data tables outside the range the rules can use stop
// start-up with file, row and key, on a copy of the shipped data in which one
// number is changed; the ends of each range still load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "rules/Ranges.h"
#include "rules/RuleData.h"
#include "unit_tables_fixture.h"

namespace {

using rules::Json;
using unit_tables_test::errorOf;
using unit_tables_test::expectWhere;
using unit_tables_test::Where;

// Each test gets a private folder holding copies of the JSON tables, and the rule loader is
// pointed at it. A test edits a table through change(), which writes a whole altered file into
// that folder, and then calls loadRuleData() to see whether the numbers are refused or accepted.
// The refusal test puts the file back after each case, so that one folder serves the whole list of
// cases. The data folder set here is global to the rules, which is why TearDown() has to undo it.
// The last test needs no files and checks the range objects directly.
class ColumnRanges : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name is part of the path, so the tests of this fixture do not share a folder even
    // when they run in separate processes at once.
    dir_ = std::filesystem::temp_directory_path() /
           ("column_ranges_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short can leave this folder behind, and copy_file() below fails on a
    // target that already exists.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "campaign");
    // The tables only: the scripts are not read by the rule loader.
    const std::filesystem::path shipped = QUELT_SOURCE_DIR "/res/quelt/data";
    // directory_iterator does not descend into subfolders, so the campaign folder is listed on its
    // own; the empty entry stands for the top folder.
    for (const char* sub : {"", "campaign"})
      for (const auto& e : std::filesystem::directory_iterator(shipped / sub))
        if (e.path().extension() == ".json") std::filesystem::copy_file(e.path(), dir_ / sub / e.path().filename());
    rules::setDataDir(dir_.string());
  }
  void TearDown() override {
    // Drops what a test loaded from the copy, so that altered numbers do not reach a later test in
    // the same process.
    rules::resetRuleData();
    // Takes the loader off the folder that the next line deletes.
    rules::setDataDir("");
    std::filesystem::remove_all(dir_);
  }

  // Reads from the source tree and not from the copy, so every edit starts from the shipped
  // numbers and earlier edits never add up.
  Json read(const std::string& file) const {
    std::ifstream in(QUELT_SOURCE_DIR "/res/quelt/data/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
  }
  // The shipped file with one change, written over the copy.
  void change(const std::string& file, const std::function<void(Json&)>& edit) const {
    Json doc = read(file);
    edit(doc);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the caller loads the tables.
    std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << doc.dump(1);
  }
  void restore(const std::string& file) const {
    // The changed file is still there, and without overwrite_existing the copy would fail.
    std::filesystem::copy_file(QUELT_SOURCE_DIR "/res/quelt/data/" + file, dir_ / file,
                               std::filesystem::copy_options::overwrite_existing);
  }

  std::filesystem::path dir_;
};

struct Case {
  const char* what;
  std::string file;
  std::function<void(Json&)> edit;
  // The place the error must name. List positions count from one here, while the edit counts from
  // zero: changing magics[0] is reported as magics[1].level. The key is empty where the row itself
  // is the number, as in campaign/bisha.json.
  Where where;
};

TEST_F(ColumnRanges, NumbersTheRulesCannotUseStopStartUp) {
  const std::string army = "army.json", general = "general.json", equip = "equip.json", status = "status.json";
  // Several values lie one step past an end that the next test loads: a terrain fitness of 301 is
  // refused and 300 loads, a movement cost of 1000 is refused and 999 loads.
  const Case cases[] = {
      // What the growth of every level multiplies.
      {"HP per level that would wrap the maximum HP",
       army,
       [](Json& d) { d["步兵"]["hpAddRate"] = 99999999; },
       {army, "步兵", "hpAddRate"}},
      {"growth rating past 32 bits",
       army,
       [](Json& d) { d["步兵"]["attackRate"] = 2e9; },
       {army, "步兵", "attackRate"}},
      {"growth rating just past its range",
       army,
       [](Json& d) { d["步兵"]["moraleRate"] = 101; },
       {army, "步兵", "moraleRate"}},
      {"negative base stat", general, [](Json& d) { d["炮车"]["wuli"] = -5; }, {general, "炮车", "wuli"}},
      {"base stat of a million", general, [](Json& d) { d["炮车"]["wuli"] = 1000000; }, {general, "炮车", "wuli"}},
      {"general's HP per level",
       general,
       [](Json& d) { d["炮车"]["hpAddRate"] = 101; },
       {general, "炮车", "hpAddRate"}},
      {"a fraction where a level is meant",
       "profession.json",
       [](Json& d) { d["贼兵"]["magics"][0]["level"] = 1.5; },
       {"profession.json", "贼兵", "magics[1].level"}},
      {"a strategy learned past the highest level",
       "profession.json",
       [](Json& d) { d["贼兵"]["magics"][0]["level"] = 1000; },
       {"profession.json", "贼兵", "magics[1].level"}},
      {"movement points",
       "profession.json",
       [](Json& d) { d["贼兵"]["movement"] = 100; },
       {"profession.json", "贼兵", "movement"}},
      // Terrain, chances and factors.
      {"terrain fitness",
       army,
       [](Json& d) { d["步兵"]["tileAddition"]["平原"] = 301; },
       {army, "步兵", "tileAddition.平原"}},
      {"movement cost above an impassable cell's",
       army,
       [](Json& d) { d["步兵"]["movementCost"]["平原"] = 1000; },
       {army, "步兵", "movementCost.平原"}},
      {"free movement",
       army,
       [](Json& d) { d["步兵"]["movementCost"]["平原"] = 0; },
       {army, "步兵", "movementCost.平原"}},
      {"a chance above 1", army, [](Json& d) { d["步兵"]["outStatusRate"] = 1.5; }, {army, "步兵", "outStatusRate"}},
      {"a negative damage factor",
       army,
       [](Json& d) { d["步兵"]["magicFactor"] = -0.5; },
       {army, "步兵", "magicFactor"}},
      {"a hit chance above 1",
       equip,
       [](Json& d) { d["凤翅镏金镋"]["effect"]["value"] = 1.5; },
       {equip, "凤翅镏金镋", "effect.value"}},
      {"a share of a property above the whole",
       equip,
       [](Json& d) { d["绝影"]["effect"]["value"] = 2; },
       {equip, "绝影", "effect.value"}},
      {"an item level past the highest",
       equip,
       [](Json& d) { d["七星剑"]["maxLevel"] = 1000; },
       {equip, "七星剑", "maxLevel"}},
      {"an ability gain per level",
       equip,
       [](Json& d) { d["七星剑"]["addAbility"]["addtionValue"] = 1000; },
       {equip, "七星剑", "addAbility.addtionValue"}},
      {"a status share above the whole",
       status,
       [](Json& d) { d["能力上升"]["influenceProps"]["wu"]["value"] = 1.5; },
       {status, "能力上升", "influenceProps.wu.value"}},
      {"a status lasting past any battle",
       status,
       [](Json& d) { d["中毒"]["lastRounds"] = 100; },
       {status, "中毒", "lastRounds"}},
      {"a heal", "item.json", [](Json& d) { d["恢复用豆"]["hpAdd"] = 100000; }, {"item.json", "恢复用豆", "hpAdd"}},
      {"levels from one item",
       "item.json",
       [](Json& d) { d["经验果"]["levelAdd"] = 999; },
       {"item.json", "经验果", "levelAdd"}},
      {"a strategy's MP price",
       "magic.json",
       [](Json& d) { d["放火"]["mpCost"] = 100000; },
       {"magic.json", "放火", "mpCost"}},
      {"a range wider than any map",
       "range.json",
       [](Json& d) { d["RANGE_CIRCLE_12"]["args"][0] = 65; },
       {"range.json", "RANGE_CIRCLE_12", "args[1]"}},
      {"a special attack's power",
       "big_attack.json",
       [](Json& d) { d["单半月斩"]["power"] = 11; },
       {"big_attack.json", "单半月斩", "power"}},
      {"a cure above the whole",
       "map_tile.json",
       [](Json& d) { d["兵营"]["curePercent"] = 101; },
       {"map_tile.json", "兵营", "curePercent"}},
      {"an animation without frames",
       "general_action.json",
       [](Json& d) { d[0]["frameLen"] = 0; },
       {"general_action.json", "dead", "frameLen"}},
      // The campaign's economy.
      {"a city's soldier cap",
       "campaign/chengchi.json",
       [](Json& d) { d["襄阳"]["cap"] = 100; },
       {"campaign/chengchi.json", "襄阳", "cap"}},
      {"a negative tax",
       "campaign/chengchi.json",
       [](Json& d) { d["襄阳"]["tax"] = -1; },
       {"campaign/chengchi.json", "襄阳", "tax"}},
      {"a soldier's price",
       "campaign/bingzhong_cost.json",
       [](Json& d) { d["步兵"] = 100001; },
       {"campaign/bingzhong_cost.json", "步兵", ""}},
      {"an add-on for nothing",
       "campaign/bisha.json",
       [](Json& d) { d["格挡加倍"] = 0; },
       {"campaign/bisha.json", "格挡加倍", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    change(c.file, c.edit);
    // Loading must run after the edit, and the error is kept so that both its place and its
    // wording can be checked.
    const auto e = errorOf([] { rules::loadRuleData(); });
    expectWhere(e, c.where);
    // The message gives the range.
    if (e) {
      EXPECT_NE(std::string(e->what()).find(" from "), std::string::npos) << e->what();
    }
    // A refused load must not leave the tables marked as loaded.
    EXPECT_FALSE(rules::isRuleDataLoaded());
    // The EXPECT checks above do not leave the loop, so this also runs after a failed one, and the
    // next case again has just one wrong number.
    restore(c.file);
  }
}

TEST_F(ColumnRanges, TheEndsOfEachRangeLoad) {
  // All edits to one table belong in one call: a second change() of the same file would start from
  // the shipped text and lose the first.
  change("army.json", [](Json& d) {
    d["步兵"]["hpAddRate"] = 100;
    d["步兵"]["attackRate"] = 100;
    d["步兵"]["tileAddition"]["平原"] = 300;
    d["步兵"]["movementCost"]["平原"] = 999;
    // Written as a whole number on purpose of the range: 1 is the top of a share and must load,
    // while 1.5 is refused above.
    d["步兵"]["outStatusRate"] = 1;
  });
  change("general.json", [](Json& d) {
    d["炮车"]["wuli"] = 100;
    d["炮车"]["zhili"] = 0;
  });
  // An ASSERT, because the lines below follow pointers into tables that exist only after a
  // successful load.
  ASSERT_NO_THROW(rules::loadRuleData());
  // Reading the values back shows that an end of a range is kept as written, not merely tolerated
  // and then cut down.
  EXPECT_EQ(rules::InfoUtil::getArmyConfig("步兵")->hpAddRate, 100);
  EXPECT_EQ(rules::InfoUtil::getArmyConfig("步兵")->getMovementCost("平原"), 999);
  EXPECT_EQ(rules::InfoUtil::getGeneralConfig("炮车")->wuli, 100);
}

TEST(RangeText, SaysWhatItHolds) {
  EXPECT_EQ(rules::range::Level.describe(), "a whole number from 1 to 999");
  EXPECT_EQ(rules::range::Share.describe(), "a number from 0 to 1");
  // 1.5 lies between 1 and 999, so only the whole-number rule can refuse it.
  EXPECT_FALSE(rules::range::Level.contains(1.5));
  // Every ordered comparison with NaN is false, so a check that only asks whether a value is below
  // or above the ends would let it through.
  EXPECT_FALSE(rules::range::Share.contains(std::nan("")));
  EXPECT_TRUE(rules::range::Share.contains(0.5));
}

}  // namespace
