// The home base's recruiting and transfer menus on the shipped rule data:
// buying soldiers against the cap and the purse, taking purchases back,
// marking and moving generals, the source that leaves the faction, and the
// computer factions' recruiting after a transfer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bigmap_support.h"
#include "campaign/CityActionMenus.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "rules/RuleData.h"
#include "rules/DataFile.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace EC = core::EventConst;
using world::UidList;

class CityActionMenusTest : public bigmap_test::BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    auto& gd = world::gameData();
    gd.shili_chengchi.clear();
    gd.shili_chengchi["主角"] = {"襄阳", "长安", "蒙古"};
    gd.shili_chengchi["西方"] = {};
    gd.chengchi_wujiang = {{"襄阳", {"苍衡", "步兵1", "骑兵2"}}, {"长安", {"弓兵3"}}, {"蒙古", {}}};
    gd.chengchi_shibing.clear();
    gd.PLD = {{"步兵1", 30}};
    gd.money = 1000;
    for (auto e : {EC::REFRESH_BIGMAP, EC::RE_INIT_NEIZHENG, EC::OPEN_ZHAOBING_UI, EC::OPEN_DIAOBING_UI2})
      events_.add(e, [this, e](const core::EventArgs& a) {
        raised_.push_back(std::string(e) + (a.empty() ? "" : " " + std::any_cast<std::string>(a.back())));
      });
    events_.registerAll();
  }
  void TearDown() override {
    events_.unregisterAll();
    BigMapTest::TearDown();
  }

  template <typename M>
  std::shared_ptr<M> open() {
    auto m = M::create();
    scene().addChild(m);
    m->setCallback([this] { ++closed_; });
    return m;
  }
  std::string tip() {
    auto t = ui::TipUtils::lastTipBox();
    return t && t->getLabel() ? t->getLabel()->getString() : std::string();
  }

  core::EventTable events_;
  std::vector<std::string> raised_;
  int closed_ = 0;
};

TEST_F(CityActionMenusTest, TheCityMenusListThePlayersCitiesAndHandTheChoiceOn) {
  gd().chengchi_shibing["襄阳"] = {{"步兵", 3}, {"海盗", 2}};
  auto recruit = open<campaign::ItemMenuZhaoBingCity>();
  recruit->initRows();
  ASSERT_EQ(recruit->rowCount(), 3u);
  EXPECT_EQ(recruit->rows()[0].labels, (std::vector<std::string>{"襄阳", "5", "15"}));
  recruit->chooseRow(1);
  EXPECT_EQ(recruit->topLabelText(), "长安");
  recruit->pressButton(campaign::MENU_OK);
  EXPECT_EQ(raised_, std::vector<std::string>{"open_zhaobing_ui 长安"});
  EXPECT_EQ(recruit->topLabelText(), "");

  auto from = open<campaign::ItemMenuDiaoBingFrom>();
  from->initRows();
  EXPECT_EQ(from->rows()[0].labels, (std::vector<std::string>{"襄阳", "3"}));
  from->chooseRow(0);
  EXPECT_EQ(from->topLabelText(), "从襄阳");

  auto to = open<campaign::ItemMenuDiaoBingTo>();
  to->setFromChengchi("襄阳");
  to->initRows();
  EXPECT_EQ(to->rowCount(), 3u);  // the source among them
  to->chooseRow(1);
  EXPECT_EQ(to->topLabelText(), "到长安");
  raised_.clear();
  to->pressButton(campaign::MENU_OK);
  EXPECT_EQ(raised_, std::vector<std::string>{"open_diaobing_ui2 长安"});
  // OK without a choice, and Cancel, close the chain.
  to->pressButton(campaign::MENU_OK);
  from->pressButton(campaign::MENU_CANCEL);
  EXPECT_EQ(closed_, 2);
}

TEST_F(CityActionMenusTest, BuyingStopsAtTheCapBeforeThePurseAndCancelTakesTheOpeningsPurchasesBack) {
  // 彭城 holds 10 at most; nine soldiers of a type it does not recruit count too.
  gd().shili_chengchi["主角"].push_back("彭城");
  gd().chengchi_shibing["彭城"] = {{"海盗", 9}};
  auto menu = open<campaign::ItemMenuZhaoBing>();
  menu->setChengchi("彭城");
  menu->initRows();
  ASSERT_GE(menu->rowCount(), 1u);
  const std::string type = menu->rows()[0].key;
  const int price = std::stoi(menu->rows()[0].labels[1]);
  gd().money = price;  // exactly the price
  menu->initRows();
  menu->chooseRow(0);
  EXPECT_EQ(gd().getMoney(), 0);
  EXPECT_EQ(gd().chengchi_shibing["彭城"][type], 1);
  EXPECT_EQ(menu->topLabelText(), "银两0");
  EXPECT_EQ(menu->rowNode(0)->label(2)->getString(), "1");
  gd().money = 100000;
  menu->chooseRow(0);
  EXPECT_EQ(tip(), "城池已满");
  EXPECT_EQ(gd().chengchi_shibing["彭城"][type], 1);
  // OK keeps the first opening's purchase.
  menu->pressButton(campaign::MENU_OK);
  EXPECT_FALSE(menu->isShown());

  // 襄阳: three bought, then Cancel; money and every count come back.
  gd().money = 250;
  gd().chengchi_shibing["襄阳"] = {{"步兵", 1}};
  menu->setChengchi("襄阳");
  menu->initRows();
  EXPECT_EQ(menu->rows()[0].labels, (std::vector<std::string>{"步兵", "200", "1"}));
  menu->chooseRow(0);
  menu->chooseRow(0);
  EXPECT_EQ(tip(), "银两不够");
  gd().money = 1000;
  menu->chooseRow(1);
  menu->pressButton(campaign::MENU_CANCEL);
  EXPECT_EQ(gd().getMoney(), 250);
  EXPECT_EQ(gd().chengchi_shibing["襄阳"]["步兵"], 1);
  EXPECT_EQ(gd().chengchi_shibing["襄阳"]["弓兵"], 0);
  EXPECT_EQ(gd().chengchi_shibing["彭城"][type], 1);
  EXPECT_EQ(closed_, 2);

  // A city that recruits two types shows two rows.
  menu->setChengchi("蒙古");
  menu->initRows();
  EXPECT_EQ(menu->rowCount(), 2u);
}

TEST_F(CityActionMenusTest, MarkedGeneralsMoveToTheFrontAndTheComputerFactionsRecruitOnce) {
  gd().shili_chengchi["西方"] = {"洛阳"};
  gd().chengchi_wujiang["洛阳"] = {"步兵9"};
  auto menu = open<campaign::ItemMenuDiaoBing>();
  menu->setFromChengchi("襄阳");
  menu->setToChengchi("长安");
  menu->initRows();
  ASSERT_EQ(menu->rowCount(), 3u);
  EXPECT_EQ(menu->rows()[1].labels, (std::vector<std::string>{"步兵1", "30", "NO"}));
  // A general without a fatigue entry shows 0 and has one now.
  EXPECT_EQ(menu->rows()[2].labels[1], "0");
  EXPECT_EQ(gd().PLD.at("骑兵2"), 0);

  menu->chooseRow(1);
  menu->chooseRow(2);
  menu->chooseRow(2);  // marked, then unmarked again
  EXPECT_EQ(menu->rowNode(1)->label(2)->getString(), "YES");
  EXPECT_EQ(menu->rowNode(2)->label(2)->getString(), "NO");
  random_->pushInts({1, 1, 1});  // 洛阳's three recruitable types
  menu->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().chengchi_wujiang["襄阳"], (UidList{"苍衡", "骑兵2"}));
  EXPECT_EQ(gd().chengchi_wujiang["长安"], (UidList{"步兵1", "弓兵3"}));
  EXPECT_EQ(raised_, (std::vector<std::string>{"refresh_bigmap", "re_init_neizheng"}));
  EXPECT_EQ(random_->draws().size(), 3u);
  int soldiers = 0;
  for (const auto& [t, n] : gd().chengchi_shibing["洛阳"]) soldiers += n;
  EXPECT_EQ(soldiers, 3);
  EXPECT_EQ(closed_, 1);

  // Everyone, with "全部": the source leaves the player's faction.
  menu->initRows();
  menu->markAll();
  EXPECT_EQ(menu->rowNode(0)->label(2)->getString(), "YES");
  menu->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().chengchi_wujiang["长安"], (UidList{"骑兵2", "苍衡", "步兵1", "弓兵3"}));
  EXPECT_EQ(gd().shili_chengchi["主角"], (UidList{"长安", "蒙古"}));

  // Cancel after marking moves nobody and recruits nothing.
  const auto draws = random_->draws().size();
  menu->setFromChengchi("长安");
  menu->setToChengchi("长安");
  menu->initRows();
  menu->chooseRow(0);
  menu->pressButton(campaign::MENU_CANCEL);
  EXPECT_EQ(gd().chengchi_wujiang["长安"].size(), 4u);
  EXPECT_EQ(random_->draws().size(), draws);

  // An empty source leaves the faction even with nothing marked.
  menu->setFromChengchi("蒙古");
  menu->initRows();
  menu->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().shili_chengchi["主角"], UidList{"长安"});
}

}  // namespace
