// The loader and the reference checks refuse bad rows and dangling references,
// naming the file, the row and the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rules/InfoUtil.h"
#include "unit_tables_fixture.h"

using namespace rules;
using unit_tables_test::BasicInfoTables;
using unit_tables_test::errorOf;
using unit_tables_test::expectWhere;
using unit_tables_test::Where;

namespace {

// The base for the army cases of both tests below. It has to be a good row, or an error could
// point at a column other than the one a case replaces.
const char* kFootArmy = R"({"armyCategory": "wu", "attackRate": 5, "defenseRate": 6, "explodeRate": 4,
  "mentalityRate": 2, "moraleRate": 3, "baseHp": 100, "baseMp": 30, "hpAddRate": 6, "mpAddRate": 1,
  "defaultWuqiIds": ["短剑", "大剑", "钢剑"], "defaultFangjuIds": ["皮铠", "铜铠", "铁铠"], "profession": ["轻步兵"]})";

// The foot army row with one column replaced.
std::string footArmyWith(const std::string& column, const std::string& json) {
  // Parsed anew on each call, so a column replaced for one case never shows up in another.
  Json row = Json::parse(kFootArmy);
  row[column] = Json::parse(json);
  return row.dump();
}

}  // namespace

// Covers the second stage: putRow accepts a row whose names do not resolve, and checkInfoTables
// then has to report the first bad name by file, row and key.
TEST_F(BasicInfoTables, DanglingReferencesAreNamed) {
  struct Case {
    const char* file;
    const char* row;
    std::string json;
    Where where;
  };
  // Good entries stand before the bad one where position matters: tianfu1 resolves and tianfu2
  // does not, and 轻步兵 passes before profession[2] fails. Being a known name is not always enough.
  // 皮铠 is one of the row's own defaultFangjuIds, yet it is refused as defaultWuqiIds[2]. Spelling
  // is exact, so "Hp" passes and "hp" is reported as effect.props[2]. A status may not list itself
  // among its subStatuses. Rows that are bare arrays still get a key with a name and a position,
  // such as armyTypes[2].
  const Case cases[] = {
      {"general.json", "铖野",
       R"({"armyType": "弓兵", "wuli": 9, "tongshuai": 6, "zhili": 2, "minjie": 6, "yunqi": 4, "hpAddRate": 8,
           "mpAddRate": 1, "head": "12"})",
       {"general.json", "铖野", "armyType"}},
      {"general.json", "铖野",
       R"({"armyType": "骑兵", "wuli": 9, "tongshuai": 6, "zhili": 2, "minjie": 6, "yunqi": 4, "hpAddRate": 8,
           "mpAddRate": 1, "head": "12", "tianfu1": "加命中率A", "tianfu2": "没有的天赋"})",
       {"general.json", "铖野", "tianfu2"}},
      {"army.json", "步兵", footArmyWith("profession", R"(["轻步兵", "没有的职业"])"), {"army.json", "步兵", "profession[2]"}},
      {"army.json", "步兵", footArmyWith("defaultWuqiIds", R"(["短剑", "皮铠", "钢剑"])"),
       {"army.json", "步兵", "defaultWuqiIds[2]"}},
      {"army.json", "步兵", footArmyWith("defaultFangjuIds", R"(["没有的铠", "铜铠", "铁铠"])"),
       {"army.json", "步兵", "defaultFangjuIds[1]"}},
      {"army.json", "步兵", footArmyWith("outStatus", R"("没有的状态")"), {"army.json", "步兵", "outStatus"}},
      {"army.json", "步兵", footArmyWith("armyDamgeFactor", R"({"骑兵": 1.2, "弓兵": 0.8})"),
       {"army.json", "步兵", "armyDamgeFactor.弓兵"}},
      {"profession.json", "弓箭手",
       R"({"type": "弓兵", "movement": 5, "attackRangeType": "RANGE_RECT_8",
           "animation": {"player": "1", "friend": "2", "enemy": "3"}})",
       {"profession.json", "弓箭手", "type"}},
      {"item.json", "万灵药", R"({"icon": "9", "statusRemove": "石化"})", {"item.json", "万灵药", "statusRemove"}},
      {"item.json", "万灵药", R"({"icon": "9", "outStatus": "石化"})", {"item.json", "万灵药", "outStatus"}},
      {"equip.json", "毒牙戟",
       R"({"type": "武器", "icon": "1", "maxLevel": 9, "maxExp": 100,
           "addAbility": {"abilityName": "attack", "baseValue": 1, "addtionValue": 1},
           "effect": {"type": 7, "value": "石化"}})",
       {"equip.json", "毒牙戟", "effect.value"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 27, "value": "短剑"}})",
       {"equip.json", "护身符", "effect.value"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 28, "statuses": ["中毒", "石化"]}})",
       {"equip.json", "护身符", "effect.statuses[2]"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "armyLimits": ["所有兵种", "弓兵"]})",
       {"equip.json", "护身符", "armyLimits[2]"}},
      {"equip.json", "护身符",
       R"({"type": "辅助", "icon": "1", "effect": {"type": 26, "value": 10, "valueType": "fix", "props": ["Hp", "hp"]}})",
       {"equip.json", "护身符", "effect.props[2]"}},
      {"status.json", "全属性上升", R"({"icon": "21", "subStatuses": ["能力上升", "石化"]})",
       {"status.json", "全属性上升", "subStatuses[2]"}},
      {"status.json", "全属性上升", R"({"icon": "21", "subStatuses": ["全属性上升"]})",
       {"status.json", "全属性上升", "subStatuses[1]"}},
      {"status_mapping.json", "badStatuses", R"(["中毒", "混乱", "石化"])",
       {"status_mapping.json", "badStatuses", "badStatuses[3]"}},
      {"shop_items.json", "没有的东西", R"({"itemId": "没有的东西", "sellLevel": 3})",
       {"shop_items.json", "没有的东西", "itemId"}},
      {"army_mapping.json", "所有骑兵", R"(["骑兵", "弓骑兵"])", {"army_mapping.json", "所有骑兵", "armyTypes[2]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.row);
    // Starts each case from tables that have just passed checkInfoTables, so an error afterwards
    // can only come from the row put in here.
    unit_tables_test::loadBasicFixture();
    // A row refused at this point would never reach the tables check, so the test stops instead of
    // checking tables without it.
    ASSERT_NO_THROW(putRow(c.file, c.row, c.json));
    expectWhere(errorOf([] { checkInfoTables(); }), c.where);
  }
}

// Covers the first stage: putRow itself has to throw, and checkInfoTables is never called here.
TEST_F(BasicInfoTables, BadRowsAreRefusedWhenRead) {
  struct Case {
    const char* file;
    const char* row;
    std::string json;
    Where where;
  };
  // The cases cover wrong kinds of value (baseHp 100.5 is not whole), unknown columns (moveCost),
  // wrong list lengths (four professions, or two defaultWuqiIds where the base row has three) and
  // a name that differs from its row. A missing column is reported under the key it would have
  // had: leaving out damgeFactor gives magicDamgeFactor[1].damgeFactor. In the list [4, 99] the
  // first effect type passes, so the key is effect.type[2]. The tianfu.json row is a bare number
  // with no columns, hence its empty key.
  const Case cases[] = {
      {"army.json", "步兵", footArmyWith("baseHp", "100.5"), {"army.json", "步兵", "baseHp"}},
      {"army.json", "步兵", footArmyWith("moveCost", R"({"树林": 2})"), {"army.json", "步兵", "moveCost"}},
      {"army.json", "步兵", footArmyWith("profession", R"(["a", "b", "c", "d"])"), {"army.json", "步兵", "profession"}},
      {"army.json", "步兵", footArmyWith("defaultWuqiIds", R"(["短剑", "大剑"])"), {"army.json", "步兵", "defaultWuqiIds"}},
      {"army.json", "步兵", footArmyWith("armyCategory", R"("wuu")"), {"army.json", "步兵", "armyCategory"}},
      {"army.json", "步兵", footArmyWith("outStatusRate", "30"), {"army.json", "步兵", "outStatusRate"}},
      {"army.json", "步兵", footArmyWith("name", R"("骑兵")"), {"army.json", "步兵", "name"}},
      {"army.json", "步兵", footArmyWith("trunBegin", R"({"name": "x"})"), {"army.json", "步兵", "trunBegin.magic"}},
      {"army.json", "步兵", footArmyWith("magicDamgeFactor", R"([{"magicName": "落石"}])"),
       {"army.json", "步兵", "magicDamgeFactor[1].damgeFactor"}},
      {"equip.json", "长剑", R"({"type": "武器", "icon": "1", "maxExp": 100,
           "addAbility": {"abilityName": "attack", "baseValue": 1, "addtionValue": 1}})",
       {"equip.json", "长剑", "maxLevel"}},
      {"equip.json", "长剑", R"({"type": "武器", "icon": "1", "maxLevel": 9, "maxExp": 100})",
       {"equip.json", "长剑", "addAbility"}},
      {"equip.json", "长剑", R"({"type": "武器", "icon": "1", "maxLevel": 9, "maxExp": 100,
           "addAbility": {"abilityName": "luck", "baseValue": 1, "addtionValue": 1}})",
       {"equip.json", "长剑", "addAbility.abilityName"}},
      {"equip.json", "长剑", R"({"type": "兵器", "icon": "1"})", {"equip.json", "长剑", "type"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": [4, 99], "value": 1}})",
       {"equip.json", "护身符", "effect.type[2]"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 13, "value": 1.2}})",
       {"equip.json", "护身符", "effect.magicTypes"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 6}})",
       {"equip.json", "护身符", "effect.value"}},
      {"equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 4, "value": 5, "props": ["hp"]}})",
       {"equip.json", "护身符", "effect.valueType"}},
      {"status.json", "防御上升",
       R"({"icon": "19", "influenceProps": {"wu": {"name": "defense", "value": 1, "valueType": "ratio"},
                                             "wen": {"name": "defense", "value": 1, "valueType": "fix"}}})",
       {"status.json", "防御上升", "influenceProps.wu.valueType"}},
      {"status.json", "防御上升", R"({"icon": "19", "influenceProps": {"wu": {"name": "defense", "value": 1, "valueType": "fix"}}})",
       {"status.json", "防御上升", "influenceProps.wen"}},
      {"status.json", "防御上升", R"({"icon": "19", "animationConfig": {"res": "Meff_19", "frameLen": 0}})",
       {"status.json", "防御上升", "animationConfig.frameLen"}},
      {"general.json", "铖野", R"({"armyType": "骑兵", "wuli": 9, "tongshuai": 6, "zhili": 2, "minjie": 6, "yunqi": 4,
           "hpAddRate": 8, "mpAddRate": 1, "head": "12", "animation": ["1", "2"]})",
       {"general.json", "铖野", "animation"}},
      {"item.json", "万灵药", R"({"icon": "9", "addProps": {"attack": 2}})", {"item.json", "万灵药", "addProps.attack"}},
      {"item.json", "万灵药", R"({"icon": "9", "type": "武器"})", {"item.json", "万灵药", "type"}},
      {"tianfu.json", "加命中率D", R"(12)", {"tianfu.json", "加命中率D", ""}},
  };
  // No reload between cases, unlike the test above: the expected error comes from reading the
  // case's own row, not from what the tables hold.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.row + " " + c.where.key);
    // Capturing c by reference is fine because errorOf runs the lambda before it returns.
    expectWhere(errorOf([&] { putRow(c.file, c.row, c.json); }), c.where);
  }
  // Repeats the influenceProps case to look at the message as well, since expectWhere compares
  // only file, row and key.
  auto e = errorOf([] {
    putRow("status.json", "防御上升",
           R"({"icon": "19", "influenceProps": {"wu": {"name": "defense", "value": 1, "valueType": "ratio"},
                                                "wen": {"name": "defense", "value": 1, "valueType": "fix"}}})");
  });
  // Has to be fatal: the next line reads through e, which is empty when nothing was thrown.
  ASSERT_TRUE(e);
  // Searches for a part of the message, so other text around it does not matter. The part ends
  // with the refused value, ratio.
  EXPECT_NE(std::string(e->what()).find("什么鬼，类型暂未处理:ratio"), std::string::npos);
}

namespace {
// A copy of the basic fixture folder with some files replaced.
class FixtureCopy : public ::testing::Test {
 protected:
  // Leaves the tables empty and the folder intact. A test first changes files, then calls the
  // loader itself.
  void SetUp() override {
    // The test's name is part of the folder name, so tests of this fixture within one run do not
    // share files.
    dir_ = std::filesystem::temp_directory_path() /
           ("unit_tables_fixture_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, because copy reports an error for a file that
    // already exists. Removing a folder that is not there is no error.
    std::filesystem::remove_all(dir_);
    // Called without options, copy creates the folder and takes only the files directly inside it,
    // not the contents of subfolders.
    std::filesystem::copy(unit_tables_test::basicDir(), dir_);
    rules::resetRuleData();
    rules::setDataDir(dir_.string());
  }
  // Points the loader away from the copy before deleting it, so later tests do not look for data
  // in a folder that is gone.
  void TearDown() override {
    rules::resetRuleData();
    rules::setDataDir("");
    std::filesystem::remove_all(dir_);
  }
  // Replaces the whole file rather than adding to it. The stream is a temporary, so it is flushed
  // and closed at the end of the statement and the loader sees the full text. Call it before
  // loading.
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / file, std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(FixtureCopy, GeneralNamingAMissingArmyTypeStopsTheCheck) {
  // Both rows have sound columns, so loading succeeds. 主角 comes first and its army type resolves;
  // 弓兵 does not, so the check has to name 檀砾.
  write("general.json", R"({
    "主角": {"armyType": "主角兵种", "wuli": 5, "tongshuai": 5, "zhili": 5, "minjie": 5, "yunqi": 5,
            "hpAddRate": 7, "mpAddRate": 5, "isFamous": 1, "head": "302"},
    "檀砾": {"armyType": "弓兵", "wuli": 8, "tongshuai": 6, "zhili": 5, "minjie": 6, "yunqi": 5,
            "hpAddRate": 6, "mpAddRate": 2, "isFamous": 1, "head": "23"}
  })");
  // Loading must not fail over the missing army type; that is left to checkInfoTables.
  ASSERT_NO_THROW(loadInfoTables());
  expectWhere(errorOf([] { checkInfoTables(); }), {"general.json", "檀砾", "armyType"});
}

TEST_F(FixtureCopy, BrokenFileIsNamedAndLeavesNothingLoaded) {
  // The text breaks off inside the first row, so the file cannot be parsed at all and the error
  // carries neither row nor key.
  write("army.json", R"({"步兵": {"armyCategory": "wu",)");
  expectWhere(errorOf([] { loadRuleData(); }), {"army.json", "", ""});
  // A failed load must not leave some tables filled. StatusInfo is checked too, although its own
  // file is intact.
  EXPECT_FALSE(isRuleDataLoaded());
  EXPECT_TRUE(ArmyInfo().empty());
  EXPECT_TRUE(StatusInfo().empty());
}

TEST_F(FixtureCopy, MissingFileIsNamed) {
  // Removed from the copy only; the shared fixture folder stays as it is for other tests.
  std::filesystem::remove(dir_ / "tianfu.json");
  expectWhere(errorOf([] { loadInfoTables(); }), {"tianfu.json", "", ""});
}

TEST_F(FixtureCopy, WrongTableShapeIsNamed) {
  // This is valid JSON, and general.json is accepted as an object keyed by row name, but
  // shop_items.json is refused in that shape. The fault lies in the table as a whole, so no row is
  // named, not even 恢复用豆.
  write("shop_items.json", R"({"恢复用豆": {"sellLevel": 1}})");
  expectWhere(errorOf([] { loadInfoTables(); }), {"shop_items.json", "", ""});
}
