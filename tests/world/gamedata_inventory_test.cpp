// Inventory, money, the story-battle reward, plot variables and the plot
// position.
#include "gamedata_fixture.h"

namespace gamedata_test {
namespace {

using core::Value;

// Each test starts from a new campaign with 1000 money and an empty inventory, and the amounts
// expected below rest on that.
class InventoryTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    startCampaign();
  }
  // Pairs each piece's id with its running number, in the order held, so one comparison covers
  // content, order and numbering.
  std::vector<std::pair<std::string, int>> equipment() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& e : gd().equipItems) out.emplace_back(e.itemId, e.itemIndex);
    return out;
  }
};

// Every added piece takes the next running number, starting at 1 because the fixture builds a new
// record for each test. The default gear marker adds no piece and uses up no number.
TEST_F(InventoryTest, EquipmentIsOneEntryPerPieceNumberedOverTheProcess) {
  gd().addItem("铁剑", 3);  // a count does not apply to equipment
  gd().addItem("铁剑", 1, 4);
  gd().addItem("铁甲");
  gd().addItem("默认装备");
  EXPECT_EQ(equipment(), (std::vector<std::pair<std::string, int>>{{"铁剑", 1}, {"铁剑", 2}, {"铁甲", 3}}));
  EXPECT_EQ(gd().equipItems[1].level, 4);
  EXPECT_EQ(gd().equipItems[0].level, 1);
  EXPECT_EQ(gd().equipItems[0].exp, world::ItemExp(0));
  EXPECT_TRUE(gd().consumeItems.empty());

  // Removing takes the chosen piece, else the first of that id.
  EXPECT_TRUE(gd().subItem("铁剑", 1, 2));
  // Removal does not renumber: "铁甲" keeps 3, so a number held elsewhere still means the same
  // piece.
  EXPECT_EQ(equipment(), (std::vector<std::pair<std::string, int>>{{"铁剑", 1}, {"铁甲", 3}}));
  EXPECT_TRUE(gd().subItem("铁剑"));
  EXPECT_EQ(equipment(), (std::vector<std::pair<std::string, int>>{{"铁甲", 3}}));
  // What is not held cannot be removed.
  EXPECT_FALSE(gd().subItem("铁剑"));
  // The id is held but number 9 is not. A chosen number that does not match fails and does not
  // fall back to the first piece of that id.
  EXPECT_FALSE(gd().subItem("铁甲", 1, 9));
  EXPECT_EQ(equipment().size(), 1u);
}

TEST_F(InventoryTest, ConsumablesAreCounted) {
  EXPECT_EQ(gd().getConsumeItemsCount(), 0);
  gd().addItem("恢复用豆");
  gd().addItem("恢复用豆", 2);
  gd().addItem("恢复用米", 4);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 3);
  EXPECT_EQ(gd().getConsumeItemCountById("神秘水"), 0);
  // This total adds up the pieces, 3 + 4 = 7, while the list below has one entry per kind, 2.
  EXPECT_EQ(gd().getConsumeItemsCount(), 7);
  EXPECT_EQ(gd().getAllConsumeItems().size(), 2u);

  EXPECT_TRUE(gd().subItem("恢复用米", 4));
  // Using up the last one erases the entry instead of leaving a count of zero.
  EXPECT_FALSE(gd().consumeItems.contains("恢复用米"));
  EXPECT_TRUE(gd().subItem("恢复用豆"));
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 2);
  EXPECT_FALSE(gd().subItem("神秘水"));
  // A failed removal must not create an entry for the id either.
  EXPECT_FALSE(gd().consumeItems.contains("神秘水"));
}

TEST_F(InventoryTest, MoneyRefreshesTheShopScreen) {
  int refreshed = 0;
  auto bar = engine::Node::create();
  // The screen is known by a weak node reference and a refresh callback. This test holds the only
  // owning pointer, so resetting it later makes the screen count as gone.
  gd().neizhengUI = {bar, [&] { ++refreshed; }};
  gd().addMoney(-300);
  EXPECT_EQ(gd().getMoney(), 700);
  EXPECT_EQ(refreshed, 1);
  // Without a campaign the purse stays absent; the label is still refreshed.
  gd().money.reset();
  gd().addMoney(50);
  EXPECT_FALSE(gd().money);
  EXPECT_EQ(refreshed, 2);
  // A bar that is gone is not asked.
  bar.reset();
  gd().addMoney(1);
  EXPECT_EQ(refreshed, 2);

  gd().setCareerism(20);
  gd().addCareerism(-5);
  EXPECT_EQ(gd().getCareerism(), 15);
}

// The money is 100 per protagonist level plus 700 plus the extra: level 12 with 300 gives 2200,
// level 8 gives 1500. Each item's own number is added to the item level for that protagonist, so
// "铁剑" with 2 comes out at 4 + 2 = 6. The entry with an empty id is skipped.
TEST_F(InventoryTest, StoryBattleReward) {
  struct Case {
    int level;
    std::int64_t extra;
    std::int64_t money;
    int itemLevel;
  };
  for (const Case& c : {Case{12, 300, 12 * 100 + 700 + 300, 4}, Case{3, 0, 1000, 1}, Case{8, 0, 1500, 3}}) {
    SCOPED_TRACE(c.level);
    // A new campaign for each case puts the purse back to 1000 and empties the inventory; without
    // it the totals and the single piece expected below would pile up.
    startCampaign();
    gd().zhujiao.level = c.level;
    gd().initBattleInfo("1.tmx", 30, "试战", 0, {}, {}, Value::list({unit("主角")}), Value::newTable(),
                        Value::list({unit("步兵5")}));
    gd().addBattleRewardItems(c.extra, {{"铁剑", 2}, {"", 0}, {"恢复用豆", 0}});
    EXPECT_EQ(gd().getRewardMoney(), c.money);
    EXPECT_EQ(gd().getMoney(), 1000 + c.money);
    EXPECT_EQ(gd().getRewardItems(),
              (std::vector<world::RewardItem>{{"铁剑", c.itemLevel + 2}, {"恢复用豆", c.itemLevel}}));
    // The piece in the inventory is the one the panel shows.
    ASSERT_EQ(gd().equipItems.size(), 1u);
    EXPECT_EQ(gd().equipItems[0].level, c.itemLevel + 2);
    EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 1);
  }
}

TEST_F(InventoryTest, PlotVariables) {
  gd().setVar("Var255", true);
  gd().setVar("Var256", true);
  gd().setVar("Var3", false);
  gd().setVar("Var-2", true);
  gd().setVar("开门", true);
  gd().setVar("Var7x", true);
  gd().setVar("Var", true);

  EXPECT_TRUE(gd().checkVars({}, {}));
  EXPECT_TRUE(gd().checkVars({"Var255", "Var256"}));
  EXPECT_FALSE(gd().checkVars({"Var3"}));          // set to false counts as not set
  EXPECT_FALSE(gd().checkVars({"Var9"}));          // never set
  // The second list names variables that must not be set. Var3, set to false, and Var9, never set,
  // both satisfy it.
  EXPECT_TRUE(gd().checkVars({"Var255"}, {"Var3", "Var9"}));
  EXPECT_FALSE(gd().checkVars({"Var255"}, {"Var256"}));
  EXPECT_EQ(gd().getVar("Var256"), Value(true));
  EXPECT_TRUE(gd().getVar("Var9").isNil());

  // Removes the variables named "Var" plus a whole number up to 255, negative ones included, so
  // Var-2 goes as well. Var3 goes although it is false.
  gd().clearLocalVars();
  std::vector<std::string> left;
  for (const auto& [name, v] : gd().globalVars) left.push_back(name);
  // Names that are not "Var<N>" stay; so do the campaign's own.
  EXPECT_EQ(left, (std::vector<std::string>{"Var", "Var256", "Var7x", "开门"}));
}

TEST_F(InventoryTest, PlotPositionAndStoryPlace) {
  EXPECT_EQ(gd().getPlotInfo(), (world::PlotInfo{core::PlotKind::Scene, "00"}));
  EXPECT_TRUE(gd().isRPlot());
  gd().setPlotInfo(core::PlotKind::Battle, "05");
  EXPECT_EQ(gd().getPlotInfo(), (world::PlotInfo{core::PlotKind::Battle, "05"}));
  EXPECT_FALSE(gd().isRPlot());
  // An absent position reads as a scene with an empty id, which stays distinct from the "00" of a
  // new campaign.
  gd().curPlotInfo.reset();
  EXPECT_EQ(gd().getPlotInfo(), (world::PlotInfo{core::PlotKind::Scene, ""}));

  EXPECT_EQ(gd().getSkipSceneCounts(), 0);
  gd().updateSceneIndex(4);
  gd().updateSectionIndex(2);
  EXPECT_EQ(gd().getSkipSceneCounts(), 3);
  gd().setSceneName("许昌城外");
  gd().setPlotTitle("第二章");
  EXPECT_EQ(gd().getSceneName(), "许昌城外");
  EXPECT_EQ(gd().getPlotTitle(), "第二章");
}

}  // namespace
}  // namespace gamedata_test
