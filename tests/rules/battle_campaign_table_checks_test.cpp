// Bad rows and dangling references in the battle and campaign tables stop
// loading with the file, the row and the key named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/ItemInfo.h"
#include "rules/RuleData.h"

namespace {

using rules::DataError;
using rules::Json;

// Holds the three coordinates of a table fault. An empty key means the row as a whole is at fault,
// and an empty row as well means the file is, as when its folder does not exist.
struct Where {
  std::string file, row, key;
};

// Runs fn, which must throw DataError, and gives where it pointed.
Where errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const DataError& e) {
    // The values become strings owned by the Where, since the exception object is gone once this
    // handler is left. An exception of another type is not caught here and fails the test by
    // itself.
    return {e.file(), e.row(), e.key()};
  }
  // Reached only when fn returned normally. ADD_FAILURE is used because the ASSERT macros return
  // without a value and so do not compile in a function that returns one. The empty Where that
  // follows usually makes the caller's comparisons fail too, so one missed throw can show as
  // several failures.
  ADD_FAILURE() << "no DataError";
  return {};
}

// Evaluates w once, so the call that is expected to throw runs a single time although three fields
// are compared. The do/while wrapper makes the three checks one statement, and as a macro it
// reports failures at the caller's line. Commas inside a lambda are fine in w as long as errorOf's
// parentheses enclose them.
#define EXPECT_WHERE(w, f, r, k) \
  do {                           \
    Where w_ = (w);              \
    EXPECT_EQ(w_.file, f);       \
    EXPECT_EQ(w_.row, r);        \
    EXPECT_EQ(w_.key, k);        \
  } while (0)

// The rule tables and the data folder are global state reached through free functions, so rows put
// by one test would still be there for the next without this clean-up. There is no common set-up:
// a test that reads files chooses its own folder first.
class RuleTables : public ::testing::Test {
 protected:
  void TearDown() override {
    rules::resetRuleData();
    rules::setDataDir("");
  }
};

// A row of the army, general, item or status tables, given as JSON text.
void putInfo(const char* file, const char* key, const char* json) { rules::putRow(file, key, std::string(json)); }

// ---- rows ----------------------------------------------------------------

Json magicRow(const char* patch, const char* name = "甲") {
  // A complete row that parses as it stands, so a fault reported after patching comes from the
  // patch. merge_patch follows JSON Merge Patch: a null removes the column, nested objects are
  // merged, and arrays are replaced whole. Thus {"rangeType": null} gives a row without a range.
  Json row = Json::parse(R"({"effectDesc": "攻击", "icon": "1", "sound": "Se_m_06", "mpCost": 6,
                             "rangeType": "RANGE_SELF", "hurtType": "subHp", "damgeFactor": 1})");
  // Set before the patch is merged, so that a patch can still change the name and make it disagree
  // with the row's key.
  row["name"] = name;
  row.merge_patch(Json::parse(patch));
  return row;
}

// Patches one valid row at a time and goes straight to the parser, with no data folder loaded. The
// row key passed in stays 甲, which is why a row naming itself 乙 is refused at "name".
TEST_F(RuleTables, StrategyRowFaultsNameTheirKey) {
  struct Case {
    const char* patch;
    // Path of the column expected in the error: nested columns are joined with dots and list
    // positions count from one, so "lava" in ["mountain", "lava"] is limit.tiles[2]. A column that
    // is required but absent is named as well, as "run" is for a heal.
    const char* key;
  };
  const Case cases[] = {
      {R"({"name": "乙"})", "name"},
      {R"({"mpcost": 6})", "mpcost"},  // misspelt column
      {R"({"mpCost": -1})", "mpCost"},
      {R"({"type": "ice"})", "type"},
      {R"({"target": "allies"})", "target"},
      {R"({"selfType": "addExp"})", "selfType"},
      {R"({"hurtType": "addHp"})", "run"},  // a heal without its formula
      {R"({"hurtType": "randomMagic"})", "randomMagics"},
      {R"({"hurtType": "randomMagic", "randomMagics": []})", "randomMagics"},
      {R"({"hurtType": "status"})", "outStatus"},
      {R"({"hurtType": "addMp", "run": {"formula": "mpTopUp"}})", "run.cap"},
      {R"({"hurtType": "addMp", "run": {"formula": "mpRefill"}})", "run.formula"},
      {R"({"hurtType": "addHp", "run": {"formula": "healA", "cap": 24}})", "run.cap"},
      {R"({"limit": {"tiles": ["mountain", "lava"]}})", "limit.tiles[2]"},
      {R"({"limit": {"terrain": ["mountain"]}})", "limit.terrain"},
      {R"({"keyGeneralHit": "x"})", "keyGeneralHit"},
      {R"({"rangeType": null})", "rangeType"},  // a cell cast without a range
      {R"({"animationConfig": {"res": "Meff_1", "frameLen": 0}})", "animationConfig.frameLen"},
      {R"({"specialAnimationConfig": {"res": "Mcall03"}})", "specialAnimationConfig.frameLen"},
      {R"({"randomTargets": 0})", "randomTargets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    EXPECT_WHERE(errorOf([&] { rules::parseMagicRow("magic.json", "甲", magicRow(c.patch)); }), "magic.json", "甲",
                 c.key);
  }
  // The empty key-general factor reads as no factor; a number is kept.
  EXPECT_FALSE(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"keyGeneralHit": ""})")).keyGeneralHit);
  // An exact comparison is fine here because 0.5 has an exact binary form.
  EXPECT_EQ(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"keyGeneralHit": 0.5})")).keyGeneralHit, 0.5);
  // A whole-field cast needs no range.
  EXPECT_NO_THROW(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"rangeType": null, "target": "self"})")));
}

// For ranges, a wrong number of arguments is reported against "args" as a whole, while a bad value
// in a list of the right length is reported at its position. So two arguments for a circle give
// "args", and -1 for a rect gives "args[1]".
TEST_F(RuleTables, RangeTerrainAndSpecialAttackRowFaults) {
  // The file name and row key are passed separately from the JSON, which is where the error takes
  // them from. The rows carry an icon throughout, so a missing icon cannot be the fault that is
  // found.
  auto range = [](const char* json) { rules::parseRangeRow("range.json", "RANGE_X", Json::parse(json)); };
  EXPECT_WHERE(errorOf([&] { range(R"({"rangeType": "cross", "icon": "i"})"); }), "range.json", "RANGE_X",
               "rangeType");
  EXPECT_WHERE(errorOf([&] { range(R"({"rangeType": "circle", "args": [1, 2], "icon": "i"})"); }), "range.json",
               "RANGE_X", "args");
  EXPECT_WHERE(errorOf([&] { range(R"({"rangeType": "intervalLine", "args": [1], "icon": "i"})"); }), "range.json",
               "RANGE_X", "args");
  EXPECT_WHERE(errorOf([&] { range(R"({"rangeType": "rect", "args": [-1], "icon": "i"})"); }), "range.json",
               "RANGE_X", "args[1]");
  EXPECT_WHERE(errorOf([&] { range(R"({"rangeType": "self", "args": [0], "icon": "i"})"); }), "range.json",
               "RANGE_X", "args");

  // A recovering tile must also say how much it cures: with isRecoverTile set and no curePercent,
  // the error names the absent column and not the flag that requires it.
  auto tile = [](const char* json) { rules::parseMapTileRow("map_tile.json", "村庄", Json::parse(json)); };
  EXPECT_WHERE(errorOf([&] { tile(R"({"name": "村庄", "res": "r", "isRecoverTile": 1})"); }), "map_tile.json", "村庄",
               "curePercent");
  EXPECT_WHERE(errorOf([&] { tile(R"({"name": "村庄", "res": "r", "fireSupport": 2})"); }), "map_tile.json", "村庄",
               "fireSupport");

  const char* good = R"({"attackRange": "RANGE_LINE_4", "hitRange": "RANGE_SELF", "id": "18", "length": "4",
                         "moveBy": 0, "mpCost": 0.2, "name": "bisha", "power": 1.3, "type": "物理攻击"})";
  // Parses the good row afresh on each call, so patches do not pile up from one case to the next.
  // The parsed row is returned so that accepted values can be read as well as faults.
  auto big = [&](const char* patch) {
    Json row = Json::parse(good);
    row.merge_patch(Json::parse(patch));
    return rules::parseBigAttackRow("big_attack.json", "必杀", row);
  };
  // An empty patch leaves the row as it is, with its length written as the text "4". The next line
  // gives the length as a JSON number, so both spellings must be accepted.
  EXPECT_EQ(big("{}").length, 4);
  EXPECT_EQ(big(R"({"length": 12})").length, 12);
  // The text of a length must be a number from end to end: "4a" is refused although it starts with
  // a digit, and "0" is refused although it is a number.
  for (auto [patch, key] : {std::pair{R"({"length": "4a"})", "length"}, std::pair{R"({"length": "0"})", "length"},
                            std::pair{R"({"moveBy": 2})", "moveBy"}, std::pair{R"({"mpCost": 1.5})", "mpCost"},
                            std::pair{R"({"type": "魔法攻击"})", "type"}}) {
    SCOPED_TRACE(patch);
    EXPECT_WHERE(errorOf([&] { big(patch); }), "big_attack.json", "必杀", key);
  }
}

// ---- fixture folders ------------------------------------------------------

TEST_F(RuleTables, BattleFixtureFolderLoadsAndChecks) {
  // The folder macro must expand to a string literal, because it is joined to the path by placing
  // the two literals side by side.
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/battle");
  rules::loadBattleTables();
  // Loading and checking are separate steps: loading parses the rows, and this call then follows
  // the names they use into other tables. It needs the tables loaded first.
  EXPECT_NO_THROW(rules::checkBattleTables());
  EXPECT_EQ(rules::MagicInfo().size(), 2u);
  EXPECT_EQ(rules::MagicInfo().keyAt(0), "小补给");  // file order
  EXPECT_EQ(rules::InfoUtil::getMagicConfig("落石")->limitTiles(), std::vector<std::string>{"mountain"});
  EXPECT_EQ(rules::MapTileInfo().find("村庄")->curePercent, 15);
  EXPECT_EQ(rules::BigAttackInfo().find("必杀")->hitRange, "RANGE_SELF");

  // A bad file leaves the loaded rows as they were.
  const rules::MagicInfoRow* before = rules::InfoUtil::getMagicConfig("落石");
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/bad_magic");
  EXPECT_WHERE(errorOf([] { rules::loadMagicInfo(); }), "magic.json", "落石", "damgeFactor");
  // Compares addresses, not contents: a failed load must leave the very same row object in place,
  // so a pointer obtained earlier can still be used.
  EXPECT_EQ(rules::InfoUtil::getMagicConfig("落石"), before);
  EXPECT_EQ(rules::MagicInfo().size(), 2u);
}

// Code elsewhere may hold pointers to rows, so putting a row under an existing key has to
// overwrite the stored object and keep its position. A new key goes to the end.
TEST_F(RuleTables, RowsPutInCodeReplaceInPlace) {
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/battle");
  rules::loadBattleTables();
  const rules::MagicInfoRow* heal = rules::InfoUtil::getMagicConfig("小补给");
  // The row is reached through a pointer to const, so the change is made on a copy, which is then
  // put back whole.
  rules::MagicInfoRow changed = *heal;
  changed.mpCost = 1;
  rules::putMagicRow(changed);
  EXPECT_EQ(rules::InfoUtil::getMagicConfig("小补给"), heal);  // same row, new values
  // Read through the pointer taken before the put, which shows that the stored row itself received
  // the new cost.
  EXPECT_EQ(heal->getMpCost(), 1);
  EXPECT_EQ(rules::MagicInfo().keyAt(0), "小补给");
  EXPECT_TRUE(rules::putBattleTableRow("magic.json", "甲", magicRow("{}")));
  // The fixture has two strategies at positions 0 and 1, so the added one lands at 2.
  EXPECT_EQ(rules::MagicInfo().keyAt(2), "甲");
  EXPECT_TRUE(rules::putBattleTableRow("magic_mapping.json", "AllHealMagics", Json::parse(R"(["甲", "小补给"])")));
  EXPECT_EQ(rules::MagicMappingInfo().AllHealMagics, (std::vector<std::string>{"甲", "小补给"}));
  // Putting one list of the mapping leaves its other lists as the file gave them.
  EXPECT_EQ(rules::MagicMappingInfo().AllAttackMagics, std::vector<std::string>{"落石"});
  // The key is empty because the list name itself is unknown, so there is no column to point at.
  EXPECT_WHERE(errorOf([] { rules::putBattleTableRow("magic_mapping.json", "AllMagics", Json::array()); }),
               "magic_mapping.json", "AllMagics", "");
  EXPECT_WHERE(errorOf([] { rules::putBattleTableRow("range.json", "RANGE_X", Json::parse(R"({"icon": "i"})")); }),
               "range.json", "RANGE_X", "rangeType");
  // A file that is not among the battle tables gives false and no exception, which keeps "not
  // mine" apart from "mine but faulty".
  EXPECT_FALSE(rules::putBattleTableRow("army.json", "步兵", Json::object()));
  rules::resetBattleTables();
  EXPECT_EQ(rules::InfoUtil::getMagicConfig("小补给"), nullptr);
}

TEST_F(RuleTables, BattleReferencesAreChecked) {
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/battle");
  rules::loadBattleTables();
  // The status and equipment tables are outside the battle folder, so the rows that the references
  // below need are put by hand.
  putInfo("status.json", "麻痹", R"({"icon": "9"})");
  putInfo("equip.json", "朱雀宝玉", R"({"type": "辅助", "icon": "90"})");
  // A row that uses every kind of reference, all resolving.
  rules::putMagicRow(rules::parseMagicRow("magic.json", "甲", magicRow(R"({
      "rangeType": "RANGE_CIRCLE_40", "hitRangeType": "RANGE_LINE_4", "outStatus": "麻痹",
      "limit": {"items": ["朱雀宝玉"]}})")));
  // The name is passed a second time because the row must carry the same name as its key.
  rules::putMagicRow(rules::parseMagicRow("magic.json", "乙", magicRow(R"({
      "hurtType": "randomMagic", "randomMagics": ["甲", "落石"]})", "乙")));
  // An assertion and not an expectation: the broken cases below mean something only if these kinds
  // of reference can resolve in the first place.
  ASSERT_NO_THROW(rules::checkBattleTables());

  struct Case {
    const char* what;
    // Makes one change to freshly loaded tables. Rows are mostly parsed without complaint, as the
    // dangling name shows up only when the tables are checked against one another.
    std::function<void()> breakIt;
    Where where;
  };
  const Case cases[] = {
      {"range", [] { rules::putMagicRow(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"rangeType": "RANGE_RECT_8"})"))); },
       {"magic.json", "甲", "rangeType"}},
      {"hit range", [] { rules::putMagicRow(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"hitRangeType": "RANGE_RECT_8"})"))); },
       {"magic.json", "甲", "hitRangeType"}},
      {"status", [] { rules::putMagicRow(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"outStatus": "中毒"})"))); },
       {"magic.json", "甲", "outStatus"}},
      {"item", [] { rules::putMagicRow(rules::parseMagicRow("magic.json", "甲", magicRow(R"({"limit": {"items": ["玄武宝玉"]}})"))); },
       {"magic.json", "甲", "limit.items[1]"}},
      {"drawn strategy", [] { rules::putMagicRow(rules::parseMagicRow("magic.json", "乙", magicRow(R"({"hurtType": "randomMagic", "randomMagics": ["落石", "毒烟"]})", "乙"))); },
       {"magic.json", "乙", "randomMagics[2]"}},
      {"AI list", [] {
         // auto makes a copy here, so the list is edited apart from the stored mapping and then
         // set as a whole. The fixture has one healing strategy, which puts the appended name at
         // [2].
         auto m = rules::MagicMappingInfo();
         m.AllHealMagics.push_back("援军");
         rules::setMagicMappingInfo(m);
       },
       {"magic_mapping.json", "AllHealMagics", "[2]"}},
      {"special attack", [] {
         rules::BigAttackRow r = *rules::BigAttackInfo().find("必杀");
         r.hitRange = "RANGE_RECT_8";
         rules::putBigAttackRow(r);
       },
       {"big_attack.json", "必杀", "hitRange"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the fixture for each case. A broken row left from the case before would
    // still be in the table and could be reported in place of the new one.
    rules::resetBattleTables();
    rules::loadBattleTables();
    c.breakIt();
    Where w = errorOf([] { rules::checkBattleTables(); });
    EXPECT_EQ(w.file, c.where.file);
    EXPECT_EQ(w.row, c.where.row);
    EXPECT_EQ(w.key, c.where.key);
  }

  // The terrain every cell falls back to must exist.
  rules::resetBattleTables();
  rules::loadBattleTables();
  // Empties the terrain table alone, so the other battle tables stay valid. The village put back
  // has its curePercent, as a recovering tile needs, which leaves the absent 平原 as the fault to
  // find. Its key is empty because the whole row is missing.
  rules::resetMapTileInfo();
  rules::MapTileRow village;
  village.name = "村庄";
  village.isRecoverTile = true;
  village.curePercent = 15;
  rules::putMapTileRow(village);
  EXPECT_WHERE(errorOf([] { rules::checkBattleTables(); }), "map_tile.json", "平原", "");
}

// Starts its tests from a loaded campaign folder and takes the clean-up from RuleTables. The rows
// that folder refers to in other tables are put by hand, so a test can break one reference at a
// time against a valid whole.
class CampaignTables : public RuleTables {
 protected:
  void SetUp() override {
    // What the fixture's rows refer to in the other tables.
    putInfo("army.json", "步兵", kArmy);
    putInfo("army.json", "骑兵", kArmy);
    // Gear rows carry a digit after the general's name: 步兵1 in the fixture passes the check with
    // only the general 步兵 present.
    putInfo("general.json", "步兵", R"({"armyType": "步兵", "wuli": 5, "tongshuai": 5, "zhili": 5,
        "minjie": 5, "yunqi": 5, "hpAddRate": 1, "mpAddRate": 1, "head": "0"})");
    // An accessory, which fits the shipin slot. The same item serves below as gear in the wrong
    // slot when it is named as wuqi.
    putInfo("equip.json", "玉玺", R"({"type": "辅助", "icon": "80"})");
    rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/campaign_ok");
    rules::loadCampaignTables();
  }
  static constexpr const char* kArmy = R"({"armyCategory": "wu", "attackRate": 1, "defenseRate": 1,
      "explodeRate": 1, "mentalityRate": 1, "moraleRate": 1, "baseHp": 100, "baseMp": 30, "hpAddRate": 1,
      "mpAddRate": 1, "defaultWuqiIds": ["a", "b", "c"], "defaultFangjuIds": ["a", "b", "c"], "profession": ["步兵"]})";
};

TEST_F(CampaignTables, FixtureLoadsInFileOrder) {
  ASSERT_NO_THROW(rules::checkCampaignTables());
  // keyAt counts from zero, unlike the positions in error keys, so this is the second city of the
  // file.
  EXPECT_EQ(rules::ChengChiConst().keyAt(1), "新野");
  EXPECT_EQ(rules::ChengChiNearConst().find("襄阳")->neighbours, (std::vector<std::string>{"新野", "江夏"}));
  EXPECT_EQ(rules::getBingZhongCost("骑兵"), 300);
  EXPECT_EQ(rules::BishaConst().keyAt(1), "混乱效果");
  const rules::ZhuangBeiRow* gear = rules::ZhuangBeiConst().find("步兵1");
  // Slots left out of a gear row stay empty and are not filled with a default.
  EXPECT_FALSE(gear->wuqi || gear->fangju);
  EXPECT_EQ(gear->shipin, "玉玺");

  // Single rows from JSON, parsed as the files are.
  EXPECT_TRUE(rules::putCampaignTableRow("campaign/chengchi_near.json", "新野", Json::parse(R"(["襄阳", "江夏"])")));
  EXPECT_EQ(rules::ChengChiNearConst().find("新野")->neighbours.size(), 2u);
  EXPECT_TRUE(rules::putCampaignTableRow("campaign/bingzhong_cost.json", "步兵", Json(250)));
  EXPECT_EQ(rules::getBingZhongCost("步兵"), 250);
  // Json("3") builds a JSON string and does not parse the text as a number, so this row has the
  // wrong type. Its key is empty because such a row is a bare value without columns.
  EXPECT_WHERE(errorOf([] { rules::putCampaignTableRow("campaign/bisha.json", "格挡加倍", Json("3")); }),
               "campaign/bisha.json", "格挡加倍", "");
  // The table is known by its path including the folder, so the bare file name is not recognised
  // and gives false.
  EXPECT_FALSE(rules::putCampaignTableRow("chengchi.json", "襄阳", Json::object()));
  EXPECT_NO_THROW(rules::checkCampaignTables());
}

TEST_F(CampaignTables, BrokenRowsAreNamed) {
  const std::string near = "campaign/chengchi_near.json", army = "campaign/chengchi_army.json",
                    city = "campaign/chengchi.json", price = "campaign/bingzhong_cost.json",
                    gear = "campaign/zhuangbei.json";
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    Where where;
  };
  // Faults between tables are reported where the repair belongs. A city without lists is named in
  // the neighbour table that lacks it, and a list for an unknown city is named in the list's own
  // table. For a neighbour given twice the second entry is named, so {襄阳, 襄阳} gives [2].
  const Case cases[] = {
      {"dangling neighbour", [] { rules::putChengChiNear({"新野", {"襄阳", "樊城"}}); }, {near, "新野", "[2]"}},
      {"own neighbour", [] { rules::putChengChiNear({"新野", {"新野"}}); }, {near, "新野", "[1]"}},
      {"neighbour twice", [] { rules::putChengChiNear({"新野", {"襄阳", "襄阳"}}); }, {near, "新野", "[2]"}},
      {"no neighbours", [] { rules::putChengChiNear({"新野", {}}); }, {near, "新野", ""}},
      {"unpriced type", [] { rules::putChengChiArmy({"江夏", {"骑兵", "水军"}}); }, {army, "江夏", "[2]"}},
      {"city without lists", [] { rules::putChengChi({"樊城", 0.5, 0.5, 300, 10, "2.tmx"}); }, {near, "樊城", ""}},
      {"list of no city", [] { rules::putChengChiArmy({"樊城", {"步兵"}}); }, {army, "樊城", ""}},
      {"map path", [] { rules::putChengChi({"襄阳", 0.476, 0.499, 1000, 15, "../51.tmx"}); }, {city, "襄阳", "mapId"}},
      {"off the map", [] { rules::putChengChi({"襄阳", 1.2, 0.499, 1000, 15, "51.tmx"}); }, {city, "襄阳", "x"}},
      {"price of no army type", [] { rules::putBingZhongCost({"水军", 250}); }, {price, "水军", ""}},
      {"free soldiers", [] { rules::putBingZhongCost({"步兵", 0}); }, {price, "步兵", ""}},
      {"gear of no general", [] { rules::putZhuangBei({"无名", "", {}, {}}); }, {gear, "无名", ""}},
      {"gear of no item", [] { rules::putZhuangBei({"步兵2", {}, "铁甲", {}}); }, {gear, "步兵2", "fangju"}},
      {"gear in the wrong slot", [] { rules::putZhuangBei({"步兵2", "玉玺", {}, {}}); }, {gear, "步兵2", "wuqi"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Loading again without a reset must replace the rows entirely. The city 樊城 added by one case
    // has to be gone before a later case gives 樊城 an army list and expects it to belong to no
    // city.
    rules::loadCampaignTables();
    c.breakIt();
    Where w = errorOf([] { rules::checkCampaignTables(); });
    EXPECT_EQ(w.file, c.where.file);
    EXPECT_EQ(w.row, c.where.row);
    EXPECT_EQ(w.key, c.where.key);
  }
}

TEST_F(CampaignTables, BadFileStopsLoadingAndKeepsTheOldRows) {
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/campaign_badrow");
  EXPECT_WHERE(errorOf([] { rules::loadCampaignTables(); }), "campaign/chengchi.json", "新野", "x");
  // The count is that of the folder loaded in SetUp; a load that stops part-way must not leave the
  // city table emptied or half replaced.
  EXPECT_EQ(rules::ChengChiConst().size(), 3u);  // the fixture loaded before is intact
  rules::setDataDir(QUELT_TEST_DATA_DIR "/battle_tables/no_such_folder");
  // With no folder to read, the error can name only the file, so row and key are both empty.
  EXPECT_WHERE(errorOf([] { rules::loadCampaignTables(); }), "campaign/bingzhong_cost.json", "", "");
}

}  // namespace

namespace {

TEST_F(RuleTables, LooksOfAGeneralRowAreCheckedByTheirKey) {
  // Deliberately left open: it ends in a comma with no closing brace, and the looks text of a case
  // supplies the rest. It is not valid JSON by itself.
  const char* base = R"({"armyType": "步兵", "wuli": 5, "tongshuai": 5, "zhili": 5, "minjie": 5, "yunqi": 5,
      "hpAddRate": 1, "mpAddRate": 1, "head": "9", )";
  const struct {
    const char* looks;
    const char* key;  // "" when the row is fine
  } cases[] = {
      {R"("gender": "女", "age": 18, "build": "清瘦", "mark": "独目"})", ""},
      {R"("gender": "F"})", "gender"},
      {R"("age": 0})", "age"},
      {R"("age": 300})", "age"},
      {R"("build": "胖"})", "build"},
      {R"("mark": "疤"})", "mark"},
  };
  for (const auto& c : cases) {
    const std::string row = std::string(base) + c.looks;
    // Compares the first character with the terminator, which tests for an empty key without
    // building a string.
    if (*c.key == 0) {
      EXPECT_NO_THROW(putInfo("general.json", "甲", row.c_str())) << c.looks;
      // A row that loads has no fault to locate, and errorOf would count the missing exception as
      // a failure.
      continue;
    }
    EXPECT_WHERE(errorOf([&] { putInfo("general.json", "甲", row.c_str()); }), "general.json", "甲", c.key);
  }
}

// ---- numbers too large for their column -----------------------------------

TEST_F(RuleTables, NumbersOutsideTheirTypeStopTheLoadInsteadOfWrapping) {
  // Each would wrap to a plausible value (4294967496 to 200, -4294967096 to
  // 200 past the not-negative check) or be undefined when cast (1e30).
  struct Case {
    const char* what;
    std::function<void()> read;
    Where where;
  };
  // Returns a function that puts the row when called later, so the cases can be listed before any
  // of them runs. It captures only the pointer, so cost must outlive it, as string literals do.
  // The number is pasted in as text and reaches the JSON parser without passing through a C++ type
  // first.
  auto item = [](const char* cost) {
    return [cost] { putInfo("item.json", "万灵药", (std::string(R"({"icon": "9", "cost": )") + cost + "}").c_str()); };
  };
  auto range = [](const char* arg) {
    return [arg] {
      rules::parseRangeRow("range.json", "RANGE_X",
                           Json::parse(std::string(R"({"rangeType": "rect", "icon": "i", "args": [)") + arg + "]}"));
    };
  };
  // Values are chosen just past a multiple of 2^32 = 4294967296, so that a plain narrowing would
  // give something believable: 4294967298 becomes 2, 4294967300 becomes 4, 4294967297 becomes 1
  // and 4294967546 becomes 250. The largest unsigned 64-bit value, 18446744073709551615, would
  // become -1.
  const Case cases[] = {
      {"cost past the int", item("4294967496"), {"item.json", "万灵药", "cost"}},
      {"cost far below", item("-4294967096"), {"item.json", "万灵药", "cost"}},
      {"cost as a huge float", item("1e30"), {"item.json", "万灵药", "cost"}},
      {"cost past every integer type", item("18446744073709551615"), {"item.json", "万灵药", "cost"}},
      {"a bonus in a record", [] { putInfo("item.json", "武力果", R"({"icon": "9", "addProps": {"wuli": 4294967298}})"); },
       {"item.json", "武力果", "addProps.wuli"}},
      {"an effect id", [] { putInfo("equip.json", "护身符", R"({"type": "辅助", "icon": "1", "effect": {"type": 4294967300}})"); },
       {"equip.json", "护身符", "effect.type"}},
      {"an icon id", [] { putInfo("item.json", "万灵药", R"({"icon": 1e30})"); }, {"item.json", "万灵药", "icon"}},
      {"a range argument", range("4294967297"), {"range.json", "RANGE_X", "args[1]"}},
      {"a campaign price",
       [] { rules::putCampaignTableRow("campaign/bingzhong_cost.json", "步兵", Json::parse("4294967546")); },
       {"campaign/bingzhong_cost.json", "步兵", ""}},
      {"a campaign price as a float",
       [] { rules::putCampaignTableRow("campaign/bisha.json", "格挡加倍", Json::parse("3e12")); },
       {"campaign/bisha.json", "格挡加倍", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_WHERE(errorOf(c.read), c.where.file, c.where.row, c.where.key);
  }
  // The message says why.
  try {
    // The first call builds the function and the second runs it. The exception is caught by hand
    // here because errorOf keeps only the place of the fault and drops the message.
    item("4294967496")();
    ADD_FAILURE() << "no DataError";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos) << e.what();
  }
  // The ends of the range still load.
  EXPECT_NO_THROW(item("2147483647")());
  // 2147483647 is 2^31 - 1, the largest value of a 32-bit int, so the range check must include its
  // upper end.
  EXPECT_EQ(rules::ItemTypeInfo().find("万灵药")->cost, 2147483647);
}

}  // namespace
