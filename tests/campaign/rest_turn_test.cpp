// The monthly rest turn and the unification endgame, on the shipped rule
// data with a small hand-made world: fatigue, the rest count and its events,
// the computer factions' expansion, recruiting and attack, taxes, the
// endgame stages and the saves each of them writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "bigmap_support.h"
#include "campaign/Endgame.h"
#include "campaign/RestTurn.h"
#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace EC = core::EventConst;
using world::UidList;

// What the turn raised, in order, with the arguments the tests look at.
struct Raised {
  std::vector<std::string> events;
  std::vector<int> savedSlots;
  std::vector<int> records;  // SAVE_DATA2 counts
  core::Value attackers;
  std::string attackingCity, attackedCity;
  std::vector<bool> buttons;
};

class RestTurnTest : public bigmap_test::BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    clearWorld();
    listen();
  }
  void TearDown() override {
    events_.unregisterAll();
    BigMapTest::TearDown();
  }

  // No faction holds anything; the player's key and two computer keys exist.
  void clearWorld() {
    gd().shili_chengchi.clear();
    gd().shili_chengchi["主角"] = {};
    // A far-off computer city without generals keeps the world from being
    // unified; it never expands or attacks.
    gd().shili_chengchi["西方"] = {"海外"};
    gd().shili_chengchi["倭"] = {};
    gd().chengchi_wujiang.clear();
    gd().chengchi_shibing.clear();
    gd().shoushui.clear();
    gd().PLD.clear();
    gd().money = 0;
    gd().nandu = "普通";
  }

  void listen() {
    auto record = [this](std::string_view name) {
      events_.add(name, [this, name](const core::EventArgs& a) {
        raised_.events.emplace_back(name);
        if (name == EC::SAVE_DATA) raised_.savedSlots.push_back(std::any_cast<int>(a.at(1)));
        if (name == EC::SAVE_DATA2) raised_.records.push_back(std::any_cast<int>(a.at(0)));
        if (name == EC::DISABLE_BUTTON_NEIZHENG) raised_.buttons.push_back(std::any_cast<bool>(a.at(0)));
        if (name == EC::START_WAR2) {
          raised_.attackers = std::any_cast<core::Value>(a.at(0));
          raised_.attackingCity = std::any_cast<std::string>(a.at(1));
          raised_.attackedCity = std::any_cast<std::string>(a.at(2));
        }
      });
    };
    for (auto e : {EC::SAVE_DATA, EC::SAVE_DATA2, EC::START_WAR2, EC::REFRESH_BIGMAP, EC::DISABLE_BUTTON_NEIZHENG})
      record(e);
    events_.registerAll();
  }

  // Runs a turn with a bar that records what the turn did to it.
  void rest() {
    campaign::RestTurnBar bar;
    bar.hideAndDisable = [this] { ++barHidden_; };
    bar.isOnScene = [this] { return barOnScene_; };
    bar.setRecruitMoney = [this](const std::string& text) { recruitMoney_ = text; };
    campaign::xiuxiFunc(bar);
  }

  std::string shownTip() {
    auto tip = ui::TipUtils::lastTipBox();
    return tip && tip->getLabel() ? tip->getLabel()->getString() : std::string();
  }

  UidList numbered(const std::string& kind, int from, int to) {
    UidList out;
    for (int n = from; n <= to; ++n) out.push_back(kind + std::to_string(n));
    return out;
  }

  core::EventTable events_;
  Raised raised_;
  int barHidden_ = 0;
  bool barOnScene_ = true;
  std::string recruitMoney_;
};

TEST_F(RestTurnTest, AQuietMonthRestsTheGeneralsCollectsTaxesAndSaves) {
  gd().shili_chengchi["主角"] = {"襄阳", "巨鹿"};
  gd().chengchi_wujiang["襄阳"] = {"步兵1", "弓兵2", "步兵1"};
  gd().chengchi_wujiang["巨鹿"] = {"骑兵3"};
  gd().PLD = {{"步兵1", 45}, {"弓兵2", 15}, {"骑兵3", 60}, {"策士9", 50}};
  gd().shoushui = {{"襄阳", 50}, {"巨鹿", 1}};
  gd().money = 500;

  rest();
  EXPECT_EQ(gd().xiuxiCount, 1);
  // Listed twice, rested twice; 15 stops at 0; a general elsewhere is untouched.
  EXPECT_EQ(gd().PLD["步兵1"], 5);
  EXPECT_EQ(gd().PLD["弓兵2"], 0);
  EXPECT_EQ(gd().PLD["骑兵3"], 40);
  EXPECT_EQ(gd().PLD["策士9"], 50);
  EXPECT_EQ(gd().getMoney(), 500 + 1000 + 300);
  EXPECT_EQ(gd().shoushui["襄阳"], 49);
  EXPECT_EQ(gd().shoushui["巨鹿"], 0);
  EXPECT_EQ(shownTip(), "这月的税收是1300\n");
  EXPECT_EQ(recruitMoney_, "银两1800");
  EXPECT_EQ(raised_.savedSlots, std::vector<int>{world::SLOT_CAMPAIGN});

  // The second month: 巨鹿 has no collections left and pays nothing.
  rest();
  EXPECT_EQ(gd().xiuxiCount, 2);
  EXPECT_EQ(gd().getMoney(), 1800 + 1000);
  EXPECT_EQ(shownTip(), "这月的税收是1000\n");
}

TEST_F(RestTurnTest, TheTenthAndThirtiethRestsBringTavernGenerals) {
  const struct {
    int countBefore;
    UidList added;
  } cases[] = {{9, {"Brekovan", "Mirrodel"}}, {29, {"暗黑骑士", "圣骑士"}}, {10, {}}};
  for (const auto& c : cases) {
    gd().jiuguanWJ = {"苍岚"};
    gd().xiuxiCount = c.countBefore;
    raised_ = {};
    rest();
    UidList want{"苍岚"};
    want.insert(want.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(gd().jiuguanWJ, want) << c.countBefore;
    // The month goes on as usual.
    EXPECT_EQ(raised_.savedSlots, std::vector<int>{world::SLOT_CAMPAIGN}) << c.countBefore;
  }
}

TEST_F(RestTurnTest, TheTwentiethRestStartsTheTigerBattleAndNothingElse) {
  std::vector<std::string> made;
  std::vector<engine::NodeWeak> runners;
  int runs = 0;
  core::sceneHooks().makeSPlotRunner = [&](const std::string& index, const std::any&) {
    made.push_back(index);
    auto node = engine::Node::create();
    runners.push_back(node);
    return core::PlotRunner{node, [&runs] { ++runs; }};
  };
  gd().shili_chengchi["主角"] = {"襄阳"};
  gd().chengchi_wujiang["襄阳"] = {"步兵1"};
  gd().PLD["步兵1"] = 30;
  gd().shoushui["襄阳"] = 50;
  gd().money = 100;
  gd().war.morvane = 4;
  gd().war.minjie50 = true;
  gd().war.ChongJi["步兵1"] = 3;
  gd().war.reborn = true;

  gd().xiuxiCount = 19;
  rest();
  EXPECT_EQ(made, std::vector<std::string>{"01"});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(runners[0].lock()->getParent(), &scene());
  EXPECT_EQ(campaign::curPlotRunner(), runners[0].lock());
  EXPECT_EQ(shownTip(), "关外有头猛虎出没");
  EXPECT_EQ(barHidden_, 1);
  EXPECT_TRUE(gd().war.story);
  EXPECT_EQ(gd().war.morvane, 1);
  EXPECT_FALSE(gd().war.minjie50);
  EXPECT_TRUE(gd().war.ChongJi.empty());
  EXPECT_EQ(gd().war.reborn, true);
  // Fatigue and the count stand; no taxes, no report and no save.
  EXPECT_EQ(gd().PLD["步兵1"], 10);
  EXPECT_EQ(gd().xiuxiCount, 20);
  EXPECT_EQ(gd().getMoney(), 100);
  EXPECT_EQ(gd().shoushui["襄阳"], 50);
  EXPECT_TRUE(raised_.savedSlots.empty());

  // The fortieth takes the first runner down and starts "02".
  gd().xiuxiCount = 39;
  rest();
  EXPECT_EQ(made, (std::vector<std::string>{"01", "02"}));
  EXPECT_EQ(runners[0].lock(), nullptr);
  EXPECT_EQ(campaign::curPlotRunner(), runners[1].lock());
  EXPECT_EQ(shownTip(), "关外有三头猛虎出没");
}

TEST_F(RestTurnTest, WithoutABattleRunnerTheTigerMonthLeavesTheBarUsable) {
  gd().xiuxiCount = 19;
  rest();
  EXPECT_EQ(gd().xiuxiCount, 20);
  EXPECT_EQ(barHidden_, 0);
  EXPECT_FALSE(gd().war.story);
}

TEST_F(RestTurnTest, ACrowdedComputerCitySendsEveryOtherGeneralToAnUnheldNeighbour) {
  rules::putChengChiNear({"洛阳", {"长安", "许昌", "虎牢关"}});
  rules::putChengChiNear({"邺城", {"许昌", "北海"}});
  gd().shili_chengchi["西方"] = {"洛阳", "邺城"};
  gd().shili_chengchi["主角"] = {"长安"};
  gd().chengchi_wujiang["洛阳"] = numbered("步兵", 1, 11);
  gd().chengchi_wujiang["许昌"] = {"骑兵99"};
  gd().chengchi_wujiang["邺城"] = numbered("弓兵", 1, 12);
  gd().chengchi_shibing["洛阳"]["步兵"] = 7;
  // No recruiting, and 长安 too strong to be attacked.
  rules::putChengChiArmy({"洛阳", {}});
  rules::putChengChiArmy({"邺城", {}});
  gd().chengchi_wujiang["长安"] = numbered("骑兵", 1, 10);

  rest();
  // 洛阳 takes 许昌 (长安 is the player's), 邺城 then finds it held and takes 北海.
  EXPECT_EQ(gd().chengchi_wujiang["洛阳"], (UidList{"步兵2", "步兵4", "步兵6", "步兵8", "步兵10", "步兵11"}));
  EXPECT_EQ(gd().chengchi_wujiang["许昌"], (UidList{"步兵9", "步兵7", "步兵5", "步兵3", "步兵1", "骑兵99"}));
  EXPECT_EQ(gd().chengchi_wujiang["北海"], (UidList{"弓兵9", "弓兵7", "弓兵5", "弓兵3", "弓兵1"}));
  EXPECT_EQ(gd().shili_chengchi["西方"], (UidList{"北海", "许昌", "洛阳", "邺城"}));
  EXPECT_EQ(gd().chengchi_shibing["洛阳"]["步兵"], 7);
  EXPECT_EQ(shownTip(), "西方占领了许昌\n西方占领了北海\n这月的税收是0\n");
  EXPECT_EQ(std::count(raised_.events.begin(), raised_.events.end(), std::string(EC::REFRESH_BIGMAP)), 2);

  // With exactly ten generals, or every neighbour held, nothing is taken.
  clearWorld();
  rules::putChengChiNear({"洛阳", {"长安"}});
  gd().shili_chengchi["西方"] = {"洛阳", "邺城"};
  gd().shili_chengchi["主角"] = {"长安"};
  gd().chengchi_wujiang["长安"] = numbered("骑兵", 1, 20);
  gd().chengchi_wujiang["洛阳"] = numbered("步兵", 1, 20);
  gd().chengchi_wujiang["邺城"] = numbered("弓兵", 1, 10);
  rest();
  EXPECT_EQ(gd().shili_chengchi["西方"], (UidList{"洛阳", "邺城"}));
  EXPECT_EQ(gd().chengchi_wujiang["邺城"].size(), 10u);
}

TEST_F(RestTurnTest, RecruitingDrawsForEveryCityAndTypeAndAddsOnlyWithGenerals) {
  rules::putChengChiArmy({"洛阳", {"步兵", "弓兵", "骑兵"}});
  rules::putChengChiArmy({"邺城", {"步兵"}});
  rules::putChengChiNear({"洛阳", {}});
  rules::putChengChiNear({"邺城", {}});
  gd().shili_chengchi["西方"] = {"洛阳", "邺城"};
  gd().chengchi_wujiang["洛阳"] = {"步兵1"};
  gd().chengchi_shibing["洛阳"] = {{"步兵", 3}, {"弓兵", 15}, {"骑兵", 0}};
  gd().chengchi_shibing["邺城"] = {{"步兵", 2}};
  // 洛阳: 步兵 1 (added), 弓兵 1 (at the limit), 骑兵 2 (no); 邺城 步兵 1 (no generals).
  random_->pushInts({1, 1, 2, 1});
  rest();
  EXPECT_EQ(gd().chengchi_shibing["洛阳"]["步兵"], 4);
  EXPECT_EQ(gd().chengchi_shibing["洛阳"]["弓兵"], 15);
  EXPECT_EQ(gd().chengchi_shibing["洛阳"]["骑兵"], 0);
  EXPECT_EQ(gd().chengchi_shibing["邺城"]["步兵"], 2);
  // Every pair drew, the city without generals too.
  ASSERT_EQ(random_->draws().size(), 4u);
  for (const auto& d : random_->draws()) {
    EXPECT_EQ(d.lo, 1);
    EXPECT_EQ(d.hi, 3);
  }
}

TEST_F(RestTurnTest, ACityMoreThanTwiceAsStrongAttacksTheFirstPlayerNeighbour) {
  // The worked figures: the protagonist alone with five archers is 37 + 62.5;
  // three generals of 40, 38 and 45 with ten infantry are 123 + 100.
  rules::putChengChiNear({"洛阳", {"许昌", "长安"}});
  rules::putChengChiNear({"邺城", {"长安"}});
  gd().zhujiao.name = "苍衡";
  gd().shili_chengchi["主角"] = {"长安", "许昌"};
  gd().chengchi_wujiang["长安"] = {"苍衡"};
  gd().chengchi_shibing["长安"]["弓兵"] = 5;
  EXPECT_DOUBLE_EQ(campaign::getZongHeZhanLi("苍衡"), 37);
  EXPECT_DOUBLE_EQ(campaign::getZongHeZhanLi2("长安"), 99.5);

  gd().shili_chengchi["西方"] = {"洛阳"};
  gd().shili_chengchi["倭"] = {"邺城"};
  gd().chengchi_wujiang["洛阳"] = {"弓兵1", "步兵2", "步兵3", "步兵4", "步兵5", "步兵6", "步兵7", "步兵8"};
  gd().chengchi_wujiang["许昌"] = numbered("骑兵", 1, 9);  // far too strong
  gd().chengchi_wujiang["邺城"] = numbered("步兵", 10, 19);
  gd().shoushui = {{"长安", 5}};

  rest();
  // "倭" is walked first (key order) and attacks 长安; 西方's walk never starts.
  EXPECT_EQ(raised_.attackingCity, "邺城");
  EXPECT_EQ(raised_.attackedCity, "长安");
  ASSERT_EQ(raised_.attackers.length(), 10u);
  EXPECT_EQ(raised_.attackers[1]["uid"].asString(), "步兵10");
  EXPECT_EQ(raised_.attackers[10]["uid"].asString(), "步兵19");
  // Buttons off, slot 2 written before the battle's set-up, and again at the end.
  const auto at = [this](std::string_view e) {
    return std::find(raised_.events.begin(), raised_.events.end(), std::string(e)) - raised_.events.begin();
  };
  EXPECT_LT(at(EC::DISABLE_BUTTON_NEIZHENG), at(EC::SAVE_DATA));
  EXPECT_LT(at(EC::SAVE_DATA), at(EC::START_WAR2));
  EXPECT_EQ(raised_.buttons, std::vector<bool>{false});
  EXPECT_EQ(raised_.savedSlots, (std::vector<int>{world::SLOT_CAMPAIGN, world::SLOT_CAMPAIGN}));
  EXPECT_EQ(shownTip(), "倭攻击我方长安\n这月的税收是" + std::to_string(rules::ChengChiConst().find("长安")->tax) + "\n");
}

TEST_F(RestTurnTest, StrengthExactlyTwiceDoesNotAttackAndCitiesWithoutGeneralsNeverDo) {
  rules::putChengChiNear({"洛阳", {"长安"}});
  rules::putChengChiArmy({"洛阳", {}});
  gd().shili_chengchi["主角"] = {"长安"};
  gd().chengchi_wujiang["长安"] = {"步兵1"};  // 27
  gd().shili_chengchi["西方"] = {"洛阳"};
  gd().chengchi_wujiang["洛阳"] = {"步兵2", "步兵3"};  // 54: exactly twice
  rest();
  EXPECT_TRUE(raised_.attackingCity.empty());

  gd().chengchi_wujiang["洛阳"] = {};
  gd().chengchi_shibing["洛阳"]["步兵"] = 15;  // 150 of soldiers, no general
  rest();
  EXPECT_TRUE(raised_.attackingCity.empty());
}

class EndgameTest : public RestTurnTest {
 protected:
  // Unified: the player holds 倭 (with his generals there) and 襄阳.
  void unify() {
    gd().shili_chengchi["西方"] = {};
    gd().shili_chengchi["主角"] = {"倭", "襄阳"};
    gd().chengchi_wujiang["倭"] = {"苍衡", "步兵1"};
    gd().chengchi_wujiang["襄阳"] = {"步兵2"};
  }
};

TEST_F(EndgameTest, TheFirstUnificationGivesTheIslandToTheWest) {
  unify();
  rest();
  EXPECT_EQ(gd().allDone, 1);
  EXPECT_EQ(gd().chengchi_wujiang["襄阳"], (UidList{"步兵1", "苍衡", "步兵2"}));
  EXPECT_EQ(gd().shili_chengchi["主角"], UidList{"襄阳"});
  EXPECT_EQ(gd().shili_chengchi["西方"], UidList{"倭"});
  const UidList& host = gd().chengchi_wujiang["倭"];
  ASSERT_EQ(host.size(), 31u);
  EXPECT_EQ(host.front(), "十字军1");
  EXPECT_EQ(host[29], "十字军30");
  EXPECT_EQ(host.back(), "暗黑骑士");
  EXPECT_EQ(shownTip(), "报告主公，西方邪恶势力占领了日本省，生灵遭受涂炭\n这月的税收是0\n");
  // The record and the autosave; the player's own saves are left alone.
  EXPECT_EQ(raised_.records, std::vector<int>{0});
  EXPECT_EQ(raised_.savedSlots, (std::vector<int>{world::SLOT_CAMPAIGN, world::SLOT_CAMPAIGN}));

  // Not unified while the West holds the island: nothing more happens.
  raised_ = {};
  rest();
  EXPECT_EQ(gd().allDone, 1);
  EXPECT_TRUE(raised_.records.empty());
}

TEST_F(EndgameTest, TheHostsGrowStageByStage) {
  EXPECT_EQ(campaign::westernHost(1).size(), 31u);
  EXPECT_EQ(campaign::westernHost(1).back(), "圣骑士");
  const auto titans = campaign::westernHost(2);
  ASSERT_EQ(titans.size(), 40u);
  EXPECT_EQ(titans[0], "泰坦1");
  EXPECT_EQ(titans[1], "大天使1");
  EXPECT_EQ(titans[39], "大天使20");
  EXPECT_EQ(campaign::westernHost(3).size(), 41u);
  EXPECT_EQ(campaign::westernHost(3).back(), "Oronsar");
  EXPECT_TRUE(campaign::westernHost(4).empty());
}

TEST_F(EndgameTest, TheFifthUnificationCompletesACycleOnTheHardestDifficulty) {
  const struct {
    std::string nandu;
    int stage, countBefore, countAfter;
    bool writes;
  } cases[] = {{"修罗", 4, 1, 2, true}, {"普通", 4, 1, 1, true}, {"修罗", 5, 3, 3, false}};
  for (const auto& c : cases) {
    clearWorld();
    unify();
    raised_ = {};
    gd().nandu = c.nandu;
    gd().allDone = c.stage;
    gd().COUNT = c.countBefore;
    rest();
    EXPECT_EQ(gd().allDone, 5) << c.nandu << c.stage;
    EXPECT_EQ(gd().COUNT, c.countAfter) << c.nandu << c.stage;
    EXPECT_EQ(shownTip(), "目前周目" + std::to_string(c.countAfter) +
                              "\n周目增加再开局送神兵\n统一全国，欢迎再玩\n这月的税收是0\n");
    // No hand-over: the island stays the player's.
    EXPECT_EQ(gd().shili_chengchi["主角"], (UidList{"倭", "襄阳"}));
    EXPECT_EQ(raised_.records.size(), c.writes ? 1u : 0u);
  }
}

TEST_F(EndgameTest, TheIslandAsThePlayersOnlyCityIsNotHandedOver) {
  gd().shili_chengchi["西方"] = {};
  gd().shili_chengchi["主角"] = {"倭"};
  gd().chengchi_wujiang["倭"] = {"苍衡"};
  rest();
  EXPECT_EQ(gd().allDone, 0);
  EXPECT_EQ(gd().shili_chengchi["主角"], UidList{"倭"});
  EXPECT_EQ(gd().chengchi_wujiang["倭"], UidList{"苍衡"});
  EXPECT_TRUE(raised_.records.empty());
}

TEST_F(EndgameTest, AnUnheldIslandStillGoesToTheWestWithItsGarrisonSentHome) {
  gd().shili_chengchi["西方"] = {};
  gd().shili_chengchi["主角"] = {"襄阳"};
  gd().chengchi_wujiang["倭"] = {"步兵7"};
  gd().chengchi_wujiang["襄阳"] = {"苍衡"};
  rest();
  EXPECT_EQ(gd().allDone, 1);
  EXPECT_EQ(gd().shili_chengchi["西方"], UidList{"倭"});
  EXPECT_EQ(gd().chengchi_wujiang["襄阳"], (UidList{"步兵7", "苍衡"}));
}

}  // namespace
