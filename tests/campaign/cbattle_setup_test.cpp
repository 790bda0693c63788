// Setting campaign battles up: the unit lists of both sides for an attack and
// a defence, the hand-over left in the world state, the battle opened on the
// city's map, and the capture of a city nobody defends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cbattle_support.h"

namespace cbattle_test {
namespace {

// "uid" followed by "|weapon|armour|accessory" when the entry carries gear.
std::vector<std::string> describe(const core::Value& list) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= list.length(); ++i) {
    const core::Value& e = list.get(i);
    std::string line = e.stringOr("uid", "?");
    const std::string w = e.stringOr("wuqiId", ""), f = e.stringOr("fangjuId", ""), s = e.stringOr("shipinId", "");
    if (!w.empty() || !f.empty() || !s.empty()) line += "|" + w + "|" + f + "|" + s;
    out.push_back(line);
  }
  return out;
}

class CampaignSetUp : public CampaignBattleTest {};

TEST_F(CampaignSetUp, EnemySideByDifficultyWinsAndSortie) {
  struct Case {
    const char* name;
    bool attack;
    const char* nandu;
    int win;
    UidList sortieUids;
    std::vector<std::string> enemies;
  };
  const std::vector<Case> cases = {
      {"attack, 普通, no wins", true, "普通", 0, {"主角"},
       {"Osgarn|||妖戟", "Pastrel", "步兵1", "步兵2", "弓兵1"}},
      {"attack, 修罗, win 5: heavy gear, no healer yet", true, "修罗", 5, {"主角"},
       {"Osgarn||铁甲|妖戟", "Pastrel||铁甲|", "步兵1|修罗之剑|双刃甲|炼狱盔", "步兵2|修罗之剑|双刃甲|炼狱盔",
        "弓兵1|修罗之剑|双刃甲|炼狱盔"}},
      {"attack, win 11, feared generals in the sortie", true, "普通", 11, {"Varnok", "主角", "Harrowin"},
       {"Osgarn|||妖戟", "Pastrel", "步兵1|||炼狱盔", "步兵2|||炼狱盔", "弓兵1|||炼狱盔", "神投石车1", "神投石车4",
        "医士1", "医士2", "神投石车5"}},
      {"attack, win 16", true, "休闲", 16, {"主角"},
       {"Osgarn|||妖戟", "Pastrel", "步兵1|||炼狱盔", "步兵2|||炼狱盔", "弓兵1|||炼狱盔", "医士1", "医士2",
        "神投石车5", "医士3"}},
      {"defence, win 9: soldiers' gear comes later", false, "普通", 9, {},
       {"Osgarn|||妖戟", "Pastrel", "步兵1", "步兵2", "弓兵1", "医士1"}},
      {"defence, 修罗, win 11: no catapults", false, "修罗", 11, {},
       {"Osgarn||铁甲|妖戟", "Pastrel||铁甲|", "步兵1|修罗之剑|双刃甲|炼狱盔", "步兵2|修罗之剑|双刃甲|炼狱盔",
        "弓兵1|修罗之剑|双刃甲|炼狱盔", "医士1", "医士2"}},
  };
  city("主角", "新野", {"主角", "Varnok", "Harrowin"}, {{"骑兵", 1}});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel"}, {{"步兵", 2}, {"弓兵", 1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().nandu = c.nandu;
    gd().zhujiao.win = c.win;
    const campaign::CampaignBattleLists lists =
        c.attack ? campaign::attackLists(sortie(c.sortieUids), "新野", "襄阳")
                 : campaign::defenceLists(sortie({"Osgarn", "Pastrel"}), "襄阳", "新野");
    EXPECT_EQ(describe(lists.enemyList), c.enemies);
    for (std::size_t i = 1; i <= lists.enemyList.length(); ++i) {
      EXPECT_EQ(lists.enemyList.get(i).stringOr("aiType", ""), "主动出击");
      EXPECT_EQ(lists.enemyList.get(i).intOr("levelAdd", -1), 0);
    }
    // The player side: the sortie (attack) or the whole city (defence),
    // each with its own gear; the allies are the player city's soldiers.
    const UidList players = c.attack ? c.sortieUids : UidList{"主角", "Varnok", "Harrowin"};
    EXPECT_EQ(describe(lists.playerList), players);
    EXPECT_EQ(describe(lists.friendList), (std::vector<std::string>{"骑兵1001"}));
  }
  EXPECT_TRUE(random_->draws().empty());
}

TEST_F(CampaignSetUp, AlliesStopAtFifteenSoldiers) {
  city("主角", "新野", {"主角"}, {{"步兵", 9}, {"弓兵", 8}});
  city("蜀汉", "襄阳", {"Osgarn"});
  const auto lists = campaign::attackLists(sortie({"主角"}), "新野", "襄阳");
  std::vector<std::string> expected;
  for (int i = 1; i <= 9; ++i) expected.push_back("步兵" + std::to_string(1000 + i));
  for (int i = 1; i <= 6; ++i) expected.push_back("弓兵" + std::to_string(1000 + i));
  EXPECT_EQ(describe(lists.friendList), expected);
  EXPECT_EQ(lists.friendList.get(1).stringOr("aiType", ""), "主动出击");
}

TEST_F(CampaignSetUp, AttackOpensTheBattleOnTheTargetsMapWithItsHandOver) {
  city("主角", "新野", {"主角", "Varnok", "Harrowin"});
  // A numbered host general without a row of its own never goes free.
  city("蜀汉", "襄阳", {"Osgarn", "泰坦12", "Pastrel"});
  city("蜀汉", "江夏", {"Helvane"});
  gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  // Free-general draws for Osgarn and Pastrel, the music, the prevailing weather.
  random_->pushInts({1, 3, 7, 2});
  campaign::startWar(nullptr, sortie({"Varnok", "主角"}), "新野", "襄阳");

  EXPECT_EQ(gd().freeWJ4player, UidList{"Osgarn"});
  EXPECT_EQ(gd().freeWJ4enemy, UidList{"Pastrel"});
  ASSERT_EQ(random_->pending(), 0u);
  EXPECT_EQ(random_->draws().at(2).hi, 22);
  ASSERT_TRUE(core::AudioMgr::getCurMusic());
  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track7");

  EXPECT_FALSE(gd().defenseAI);
  EXPECT_EQ(gd().chubingCity, "新野");
  EXPECT_EQ(gd().fangyuCity, "襄阳");
  EXPECT_EQ(gd().tempChuZhanWJ, (UidList{"Varnok", "主角"}));
  EXPECT_EQ(gd().gongzhanWJ2, "主角");
  EXPECT_EQ(gd().conditionPlot, campaign::attackBlocks());
  EXPECT_EQ(gd().conditionVarTestPlot, core::Value::newTable());
  EXPECT_FALSE(gd().war.story);

  ASSERT_TRUE(gd().battleInfo);
  EXPECT_EQ(gd().battleInfo->mapId, rules::ChengChiConst().find("襄阳")->mapId);
  EXPECT_EQ(gd().battleInfo->maxRounds, 999);
  EXPECT_EQ(gd().battleInfo->battleName, "");
  EXPECT_EQ(gd().battleInfo->curRound, 1);
  ASSERT_TRUE(gd().weatherMgr);
  EXPECT_EQ(gd().weatherMgr->weatherStart(), (std::vector<std::string>{"晴", "雨", "风"}));
  EXPECT_EQ(gd().weatherMgr->weatherType(), "雨");

  auto uidsOf = [](const std::string& side) {
    UidList out;
    for (const auto& e : world::GeneralDataMgr::getGeneralBattleDatas(side)) out.push_back(e.uid);
    return out;
  };
  EXPECT_EQ(uidsOf("player"), (UidList{"Varnok", "主角"}));
  EXPECT_EQ(uidsOf("enemy"), (UidList{"Osgarn", "泰坦12", "Pastrel", "神投石车4"}));
  EXPECT_TRUE(uidsOf("friend").empty());
  EXPECT_EQ(raised, (std::vector<std::string>{"battle_start", "battle_start_plot_done",
                                              "remove_nontouch_layer:战前剧情结束，移除"}));
  // The campaign map's rosters are untouched until the battle ends.
  EXPECT_EQ(roster("新野"), (UidList{"主角", "Varnok", "Harrowin"}));
}

TEST_F(CampaignSetUp, DefenceOpensTheBattleOnThePlayersMapWithEveryGeneralOfTheCity) {
  city("主角", "新野", {"主角", "Helvane"}, {{"步兵", 2}});
  city("蜀汉", "襄阳", {"Osgarn", "Pastrel"}, {{"弓兵", 1}});
  gd().freeWJ4player = {"Junessa"};
  random_->pushInts({22, 3});
  campaign::startWar2(nullptr, sortie({"Osgarn", "Pastrel"}), "襄阳", "新野");

  EXPECT_EQ(core::AudioMgr::getCurMusic()->filename, "Track22");
  EXPECT_TRUE(gd().defenseAI);
  EXPECT_EQ(gd().chubingCity, "襄阳");
  EXPECT_EQ(gd().fangyuCity, "新野");
  EXPECT_EQ(gd().tempChuZhanWJ, (UidList{"主角", "Helvane"}));
  EXPECT_EQ(gd().gongzhanWJ, "Pastrel");
  EXPECT_EQ(gd().conditionPlot, campaign::defenceBlocks());
  // A defence leaves the free lists of an earlier attack alone.
  EXPECT_EQ(gd().freeWJ4player, UidList{"Junessa"});
  EXPECT_EQ(gd().battleInfo->mapId, rules::ChengChiConst().find("新野")->mapId);
  EXPECT_EQ(gd().weatherMgr->weatherType(), "风");
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleDatas("friend").size(), 2u);
  EXPECT_EQ(world::GeneralDataMgr::getGeneralBattleDatas("enemy").size(), 3u);
  EXPECT_EQ(raised.front(), "battle_start");
}

TEST_F(CampaignSetUp, AnUndefendedCityIsTakenAtOnce) {
  struct Case {
    const char* name;
    UidList home;
    UidList sent;
    UidList homeAfter;
    UidList playerCitiesAfter;
  };
  const std::vector<Case> cases = {
      {"part of the city goes", {"主角", "Helvane", "Junessa"}, {"Helvane", "主角"}, {"Junessa"}, {"襄阳", "新野"}},
      // The whole city went: it is left to nobody, with its soldiers.
      {"the whole city goes", {"主角", "Helvane"}, {"主角", "Helvane"}, {}, {"襄阳"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gd().shili_chengchi.clear();
    gd().shili_chengchi["主角"] = {};
    gd().chengchi_wujiang.clear();
    raised.clear();
    random_->clearDraws();
    city("主角", "新野", c.home, {{"步兵", 4}});
    // Listed twice by its old owner; both listings go.
    city("蜀汉", "襄阳", {});
    cities("蜀汉").push_back("襄阳");
    // A computer city with generals recruits; one without draws but gains nothing.
    city("东吴", "建业", {"Osgarn"}, {{"步兵", 15}});
    city("东吴", "江夏", {});
    // 建业 recruits 步兵, 海盗, 都督; 江夏 its own types.
    random_->pushInts({1, 1, 2});
    for (std::size_t i = 0; i < rules::ChengChiArmyConst().find("江夏")->armyTypes.size(); ++i) random_->pushInt(1);
    const bool before = gd().battleInfo.has_value();
    campaign::startWar(nullptr, sortie(c.sent), "新野", "襄阳");

    EXPECT_EQ(roster("襄阳"), (UidList{c.sent[1], c.sent[0]}));
    EXPECT_EQ(roster("新野"), c.homeAfter);
    EXPECT_EQ(cities("主角"), c.playerCitiesAfter);
    EXPECT_TRUE(cities("蜀汉").empty());
    EXPECT_EQ(soldiers("新野", "步兵"), 4);
    // No battle: no music draw, no battle record, no battle map.
    EXPECT_EQ(gd().battleInfo.has_value(), before);
    EXPECT_EQ(raised, (std::vector<std::string>{"disable_button_neizheng:true", "re_init_neizheng"}));
    EXPECT_EQ(random_->pending(), 0u);
    EXPECT_EQ(soldiers("建业", "步兵"), 15);  // at most 15 of a type
    EXPECT_EQ(soldiers("建业", "海盗"), 1);
    EXPECT_EQ(soldiers("建业", "都督"), 0);
    const auto* jx = rules::ChengChiArmyConst().find("江夏");
    ASSERT_TRUE(jx);
    for (const auto& type : jx->armyTypes) EXPECT_EQ(soldiers("江夏", type), 0) << type;
    EXPECT_TRUE(gd().freeWJ4player.empty());
    EXPECT_TRUE(gd().freeWJ4enemy.empty());
  }
}

}  // namespace
}  // namespace cbattle_test
