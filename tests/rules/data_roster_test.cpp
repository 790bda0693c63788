// The new-game world file: a broken entry stops the check with the file, the
// entry and the position named, and a badly shaped file stops the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rules/InfoUtil.h"
#include "rules/RosterInfo.h"
#include "unit_tables_fixture.h"

using namespace rules;
using unit_tables_test::errorOf;
using unit_tables_test::expectWhere;
using unit_tables_test::Where;

namespace {

class ShippedRosters : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataDir("");
    loadRuleData();
  }
  void TearDown() override { resetRuleData(); }
};

}  // namespace

TEST_F(ShippedRosters, BrokenEntriesAreNamed) {
  struct Case {
    const char* key;
    const char* json;
    Where where;
  };
  const Case cases[] = {
      {"rosters.江州", R"(["Osgarn", "没有的人"])", {ROSTER_FILE, "rosters.江州", "[2]"}},
      // A general in two rosters, or in a roster and the tavern.
      {"rosters.江州", R"(["Osgarn", "Kestrin"])", {ROSTER_FILE, "rosters.许昌", "[1]"}},
      {"tavern", R"(["Talvek", "Osgarn"])", {ROSTER_FILE, "tavern", "[2]"}},
      {"rosters.江州", R"(["主角"])", {ROSTER_FILE, "rosters.江州", "[1]"}},
      {"rosters.江州", R"([])", {ROSTER_FILE, "rosters.江州", ""}},
      {"rosters.火星", R"(["Talvek"])", {ROSTER_FILE, "rosters.火星", ""}},
      {"shops.江州", R"(["恢复用桃", "没有的宝物"])", {ROSTER_FILE, "shops.江州", "[2]"}},
      {"shops.江州", R"(["妖戟", "妖戟"])", {ROSTER_FILE, "shops.江州", "[2]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + c.json);
    loadRuleData();
    ASSERT_NO_THROW(putRow(ROSTER_FILE, c.key, c.json));
    expectWhere(errorOf([] { checkRuleData(); }), c.where);
  }
  // Numbered hosts find the row of their kind; the entry is accepted.
  loadRuleData();
  putRow(ROSTER_FILE, "rosters.江州", R"(["十字军31", "斯巴达勇士7"])");
  EXPECT_NO_THROW(checkRuleData());
  EXPECT_EQ(getStartRoster("江州")->generals.front(), "十字军31");

  expectWhere(errorOf([] { putRow(ROSTER_FILE, "rosters.", "[]"); }), {ROSTER_FILE, "rosters.", ""});
  expectWhere(errorOf([] { putRow(ROSTER_FILE, "garrison", "[]"); }), {ROSTER_FILE, "garrison", ""});
  expectWhere(errorOf([] { putRow(ROSTER_FILE, "tavern", R"(["Talvek", 3])"); }), {ROSTER_FILE, "tavern", "[2]"});
}

namespace {
// The shipped data folder copied, with the world file replaced.
class RosterFileCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("data_roster_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::copy(QUELT_SOURCE_DIR "/res/quelt/data", dir_, std::filesystem::copy_options::recursive);
    setDataDir(dir_.string());
  }
  void TearDown() override {
    resetRuleData();
    setDataDir("");
    std::filesystem::remove_all(dir_);
  }
  void writeWorld(const std::string& text) {
    std::ofstream(dir_ / ROSTER_FILE, std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path dir_;
};
}  // namespace

TEST_F(RosterFileCopy, BadlyShapedFilesStopTheLoad) {
  struct Case {
    const char* text;
    Where where;
  };
  const Case cases[] = {
      {R"({"rosters": {}, "shops": {}})", {ROSTER_FILE, "tavern", ""}},
      {R"({"rosters": {}, "tavern": [], "shops": {}, "factions": {}})", {ROSTER_FILE, "factions", ""}},
      {R"({"rosters": [], "tavern": [], "shops": {}})", {ROSTER_FILE, "rosters", ""}},
      {R"({"rosters": {"江州": "Osgarn"}, "tavern": [], "shops": {}})", {ROSTER_FILE, "rosters.江州", ""}},
      {R"([])", {ROSTER_FILE, "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    writeWorld(c.text);
    expectWhere(errorOf([] { loadRuleData(); }), c.where);
    EXPECT_FALSE(isRuleDataLoaded());
    EXPECT_TRUE(RosterConst().empty());
  }
  // Every city needs its goods list, even an empty one.
  writeWorld(R"({"rosters": {}, "tavern": [], "shops": {"江州": []}})");
  expectWhere(errorOf([] { loadRuleData(); }), {ROSTER_FILE, "shops.襄阳", ""});
}
