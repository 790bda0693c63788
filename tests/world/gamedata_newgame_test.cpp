// The world a new campaign starts from, and what a new game leaves of an
// earlier campaign of the same process.
#include <map>
#include <set>

#include "gamedata_fixture.h"
#include "core/AppHooks.h"
#include "core/SearchPathUtils.h"
#include "rules/CampaignTables.h"
#include "rules/Protagonist.h"

namespace gamedata_test {
namespace {

using world::UidList;

// Holds each part of the new world against the start tables and the fixture's content, so a
// changed start value fails at the field it belongs to.
TEST_F(GameDataTest, NewGameBuildsTheFixedWorld) {
  // The draw has to be queued before newGame() takes it. Draws 1, 2 and 3 stand for 襄阳, 北平 and 天水,
  // so 2 puts the player in 北平.
  random_->pushInt(2);  // "北平"
  gd().newGame();

  EXPECT_EQ(gd().money, 1000);
  EXPECT_EQ(gd().shengwang, 40);
  EXPECT_EQ(gd().careerism, 50);
  EXPECT_EQ(gd().bisha, 0);
  ASSERT_TRUE(gd().curPlotInfo);
  EXPECT_EQ(gd().curPlotInfo->kind, core::PlotKind::Scene);
  EXPECT_EQ(gd().curPlotInfo->index, "00");
  EXPECT_TRUE(gd().consumeItems.empty());
  EXPECT_TRUE(gd().equipItems.empty());
  EXPECT_TRUE(gd().globalVars.empty());
  EXPECT_TRUE(gd().PLD.empty());
  EXPECT_TRUE(gd().freeWJ4player.empty());
  EXPECT_TRUE(gd().freeWJ4enemy.empty());
  EXPECT_FALSE(gd().did);
  EXPECT_TRUE(gd().healSelf);
  EXPECT_FALSE(gd().temp);
  EXPECT_FALSE(gd().war.story);
  EXPECT_TRUE(gd().war.yindao.empty());

  // The protagonist: three skill points, every skill and add-on unlearned.
  const world::ZhujiaoRecord& z = gd().zhujiao;
  EXPECT_EQ(z.win, 0);
  EXPECT_EQ(z.skillPoint, 3);
  // The record holds one entry more than the table has rows. 无双 is looked up by name because the
  // loop below walks the table's rows alone.
  EXPECT_EQ(z.skill.size(), rules::SkillConst().size() + 1);
  EXPECT_EQ(z.skill.at("无双"), 0);
  for (const auto& row : rules::SkillConst()) EXPECT_EQ(z.skill.at(row.name), 0) << row.name;
  ASSERT_EQ(z.bisha.size(), 20u);
  for (const auto& row : rules::BishaConst()) EXPECT_EQ(z.bisha.at(row.name), 0) << row.name;

  // Factions: every faction of the table, the player in the drawn city only.
  std::map<std::string, UidList, std::less<>> factions(gd().shili_chengchi.begin(), gd().shili_chengchi.end());
  std::map<std::string, UidList, std::less<>> expected;
  // Both sides are ordered maps of one type, so the order in which the record keeps its factions
  // has no say in the comparison.
  for (const auto& [faction, cities] : world::newGameFactions()) expected[faction] = cities;
  // Assigned after the loop, so the drawn city replaces whatever the table may list for the
  // player.
  expected["主角"] = {"北平"};
  EXPECT_EQ(factions, expected);
  EXPECT_EQ(gd().shili_chengchi.size(), 20u);
  // A faction without a city keeps its key, with an empty list.
  EXPECT_TRUE(gd().shili_chengchi.at("西方").empty());

  // Every city, free or held: tax count 50 and no soldiers of any of the 33 types.
  ASSERT_EQ(rules::ChengChiConst().size(), 31u);
  for (const auto& city : rules::ChengChiConst()) {
    EXPECT_EQ(gd().shoushui.at(city.name), 50) << city.name;
    const auto& troops = gd().chengchi_shibing.at(city.name);
    // The count is needed beside the loop below, which an empty map would pass.
    EXPECT_EQ(troops.size(), 33u) << city.name;
    for (const auto& [type, n] : troops) EXPECT_EQ(n, 0) << city.name << type;
  }

  // 22 rosters: the 21 held cities and the player's {"主角"}.
  EXPECT_EQ(gd().chengchi_wujiang.size(), 22u);
  EXPECT_EQ(gd().chengchi_wujiang.at("北平"), UidList{"主角"});
  std::size_t generals = 0;
  for (const auto& [city, roster] : fixtureContent().rosters) {
    EXPECT_EQ(gd().chengchi_wujiang.at(city), roster) << city;
    // Summed over the fixture's rosters, so the protagonist in 北平 is not among the 131.
    generals += roster.size();
  }
  EXPECT_EQ(generals, 131u);
  // A free city has no key at all rather than an empty roster. These nine and the 22 rosters make
  // up the 31 cities; 襄阳 and 天水 are here because the draw passed them over.
  for (const char* free : {"巨鹿", "新野", "江夏", "小沛", "寿春", "长平", "永安", "襄阳", "天水"})
    EXPECT_FALSE(gd().chengchi_wujiang.contains(free)) << free;

  // Shops of all 31 cities, in the given order; the tavern of five.
  EXPECT_EQ(gd().shop.size(), 31u);
  for (const auto& [city, items] : startShops()) EXPECT_EQ(gd().shop.at(city), items) << city;
  EXPECT_EQ(gd().jiuguanWJ, fixtureContent().tavern);
  EXPECT_EQ(gd().getAllPlayerWJ(), UidList{"主角"});
}

TEST_F(GameDataTest, SkillPointsGrowWithTheCampaignCount) {
  // The points are 3 plus COUNT, set anew by each game and not added up: the third game in a row
  // gives 3 + 4 = 7.
  for (auto [count, points] : std::vector<std::pair<int, int>>{{0, 3}, {1, 4}, {4, 7}}) {
    gd().COUNT = count;
    gd().newGame();
    EXPECT_EQ(gd().zhujiao.skillPoint, points) << "COUNT " << count;
  }
}

TEST_F(GameDataTest, FirstCityIsDrawnFromThreeAndIsThePlayersOnlyCity) {
  const char* cities[] = {"襄阳", "北平", "天水"};
  for (int draw = 1; draw <= 3; ++draw) {
    // Forgets the draws of the round before, so that the size check below counts this game's
    // single draw.
    random_->clearDraws();
    random_->pushInt(draw);
    gd().newGame();
    ASSERT_EQ(random_->draws().size(), 1u);
    EXPECT_EQ(random_->draws()[0].lo, 1);
    EXPECT_EQ(random_->draws()[0].hi, 3);
    EXPECT_EQ(gd().shili_chengchi.at("主角"), UidList{cities[draw - 1]});
    EXPECT_EQ(gd().chengchi_wujiang.at(cities[draw - 1]), UidList{"主角"});
    for (const char* other : cities) {
      // Comparing the pointers is enough here, since both come from the same array.
      if (other != cities[draw - 1]) {
        EXPECT_FALSE(gd().chengchi_wujiang.contains(other));
      }
    }
  }

  // Over many seeded games each city comes about a third of the time.
  core::setRandomSource(std::make_shared<core::SeededRandom>(7));
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) {
    gd().newGame();
    ++seen[gd().shili_chengchi.at("主角").front()];
  }
  // 300 games over three cities make 100 each, and 65 to 135 passes. A city that was not drawn
  // reads as 0 and fails.
  for (const char* city : cities) EXPECT_NEAR(seen[city], 100, 35) << city;
}

TEST_F(GameDataTest, SecondNewGameInOneProcessEqualsTheFirst) {
  startCampaign(3);
  const core::Value first = gd().buildSaveRecord(2);
  // Copies the campaign part of the game data by value, so what the first campaign goes on to do
  // cannot reach it.
  const world::CampaignRecord firstRecord = gd();

  // The first campaign runs for a while...
  gd().addMoney(5000);
  gd().addItem("铁剑");
  gd().addItem("恢复用豆", 4);
  gd().setVar("Var300", true);
  gd().chengchi_wujiang["天水"].push_back("步兵77");
  gd().shili_chengchi["主角"].push_back("长平");
  gd().xiuxiCount = 12;
  gd().tempChuZhanWJ = {"主角"};
  gd().chubingCity = "天水";
  gd().fangyuCity = "长平";
  gd().sceneIndex = 4;
  gd().sceneName = "第四幕";
  gd().PLD["主角"] = 30;
  gd().zhujiao.win = 9;
  // The registry of generals stands apart from the campaign record, so comparing records would not
  // show a general left behind. This one is looked up by name after the restart.
  world::GeneralDataMgr::regGeneralData("步兵77", "player", core::Value::newTable());

  // ...then the player starts over: the same draw gives the same world.
  startCampaign(3);
  world::CampaignRecord second = gd();
  // Equipment entries keep counting over the process.
  EXPECT_EQ(second.equipIndex, 1);
  // The 铁剑 of the first run moved the counter to 1 and the new game did not take it back. It is
  // evened out here so that the comparison covers all the other fields.
  second.equipIndex = firstRecord.equipIndex;
  EXPECT_EQ(second, firstRecord);
  EXPECT_FALSE(world::GeneralDataMgr::isExisted("步兵77"));
  core::Value again = gd().buildSaveRecord(2);
  // The same counter in its saved form, evened out for the same reason.
  again.set("equipCount", first.get("equipCount"));
  EXPECT_EQ(again, first);
}

TEST_F(GameDataTest, NewGameEndsTheRunningBattleAndEmptiesTheRegistry) {
  startCampaign();
  gd().initBattleInfo("1.tmx", 10, "试战", 0, {"晴"}, {}, core::Value::list({unit("主角")}),
                      core::Value::newTable(), core::Value::list({unit("步兵5")}));
  // Asks for the battle to be kept. newGame() has to end it all the same and take the flag down
  // with it.
  gd().setNoClearBattleInfo(true);
  gd().newGame();
  EXPECT_FALSE(gd().battleInfo);
  EXPECT_FALSE(gd().weatherMgr);
  EXPECT_FALSE(gd().noClearPlot);
  EXPECT_TRUE(world::GeneralDataMgr::getAllGeneralDatas().empty());
  // Battle units are looked up separately from the generals, so an empty general list alone would
  // not prove them gone.
  EXPECT_FALSE(world::GeneralDataMgr::getGeneralBattleData("步兵5"));
}

TEST_F(GameDataTest, InitConstDataAloneKeepsPurseInventoryAndPlot) {
  startCampaign();
  gd().addMoney(234);
  gd().addItem("恢复用豆", 2);
  gd().setVar("Var1", true);
  gd().setPlotInfo(core::PlotKind::Battle, "07");
  gd().initConstData();
  // The starting 1000 and the 234 added above.
  EXPECT_EQ(gd().money, 1234);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用豆"), 2);
  EXPECT_TRUE(gd().checkVars({"Var1"}));
  EXPECT_EQ(gd().getPlotInfo(), (world::PlotInfo{core::PlotKind::Battle, "07"}));
  // The protagonist is not among the things kept: his name is empty after the call.
  EXPECT_EQ(gd().zhujiao.name, "");
}

TEST_F(GameDataTest, PlayerGeneralsWalkCitiesThenRosters) {
  startCampaign(1);
  gd().shili_chengchi["主角"] = {"襄阳", "巨鹿", "新野"};
  gd().chengchi_wujiang["襄阳"] = {"主角", "步兵1"};
  gd().chengchi_wujiang["新野"] = {"骑兵2"};  // 巨鹿 has no roster entry
  // Cities go in the order of the faction's list and generals in the order of each roster. 巨鹿 adds
  // nothing and does not stop the walk.
  EXPECT_EQ(gd().getAllPlayerWJ(), (UidList{"主角", "步兵1", "骑兵2"}));
  // The general records read the same list.
  EXPECT_EQ(world::generalWorld().getAllPlayerWJ(), gd().getAllPlayerWJ());
}

TEST_F(GameDataTest, InitPublishesTheProtagonistToTheLowerFolders) {
  startCampaign(1, "苍衡");
  // Changed after the start on purpose: protagonist() has to show the present value, not one taken
  // at init.
  gd().zhujiao.bingzhong = "骑兵";
  auto p = rules::protagonist();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->name, "苍衡");
  EXPECT_EQ(p->bingzhong, "骑兵");
  // Compares addresses, which proves one shared object where equal values could also come from a
  // copy. The cast brings both pointers to the same type.
  EXPECT_EQ(&world::generalWorld().zhujiao(), static_cast<world::ProtagonistRecord*>(&gd().zhujiao));
  gd().COUNT = 2;
  gd().PLD["步兵1"] = 40;
  gd().addItem("恢复用豆", 3);
  EXPECT_EQ(world::generalWorld().getCOUNT(), 2);
  EXPECT_EQ(world::generalWorld().getPLD("步兵1"), 40);
  // A general without an entry reads as 0.
  EXPECT_EQ(world::generalWorld().getPLD("骑兵2"), 0);
  EXPECT_EQ(world::generalWorld().getConsumeItemCountById("恢复用豆"), 3);

  // Paths the searches store land in the record.
  core::ReachGrid grid(3, 3, 0);
  // The search is not told about the game data, yet its path arrives there: from column 1 to
  // column 3 of one row is three tiles, both ends counted.
  ASSERT_TRUE(core::SearchPathUtils::getAPath(grid, 1, 1, 1, 3));
  EXPECT_EQ(gd().movePath.size(), 3u);

  // The scenes' flags.
  core::worldHooks().setFlag(true);
  EXPECT_TRUE(gd().flag);
  core::worldHooks().setRemoved(true);
  EXPECT_TRUE(gd().removed);
  gd().music = "关闭";
  EXPECT_EQ(core::worldHooks().getMusic(), "关闭");
}

}  // namespace
}  // namespace gamedata_test
