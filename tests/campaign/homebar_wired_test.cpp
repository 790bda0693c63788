// The home-base bar on the campaign map of a new campaign with every menu the
// game installs: each button that opens a menu shows that menu and switches
// the bar off, and the menu's Cancel gives the buttons back; the Fight chain
// reaches the sortie selection screen.
#include <gtest/gtest.h>

#include "campaign/CityActionMenus.h"
#include "campaign/HomeMenus.h"
#include "campaign/ListSelectMenu.h"
#include "campaign/SortieStartup.h"
#include "core/EventConst.h"
#include "homebar_support.h"

namespace {

namespace EC = core::EventConst;
using bigmap_test::BigMapTest;

class HomeBarWiredTest : public BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    campaign::installSortie();
    campaign::installCityActionMenus();
    campaign::installHomeMenus();
    campaign::installNeiZhengMenus();
    gd().newGame();
    gd().zhujiao.bingzhong = "步兵";
  }
  std::shared_ptr<campaign::ListSelectMenu> listMenu(const campaign::NeiZhengUIPtr& bar, const std::string& field) {
    return std::dynamic_pointer_cast<campaign::ListSelectMenu>(bar->menu(field).node);
  }
};

TEST_F(HomeBarWiredTest, EveryMenuButtonOpensItsMenuAndCancelGivesTheBarBack) {
  auto runner = makeRunner();
  auto bar = runner->neizhengUI;
  const std::pair<const char*, std::string> cases[] = {
      {"FightButton", campaign::MENU_SORTIE_CITY},     {"ChangeButton", campaign::MENU_ZHUANZHI},
      {"BishaButton", campaign::MENU_BISHA},           {"JiuguanButton", campaign::MENU_JIUGUAN},
      {"PracticeButton", campaign::MENU_PRACTICE},     {"ZhaoBingButton", campaign::MENU_ZHAOBING_CITY},
      {"DiaoBingButton", campaign::MENU_DIAOBING_FROM},
  };
  for (const auto& [button, field] : cases) {
    auto menu = listMenu(bar, field);
    ASSERT_TRUE(menu) << field;
    EXPECT_EQ(menu->getParent(), bar->bottomNode.get()) << field;
    EXPECT_FALSE(menu->isShown()) << field;
    tapNode(*bar->buttonByName(button));
    EXPECT_TRUE(menu->isShown()) << button;
    EXPECT_FALSE(bar->buttonsEnabled()) << button;
    menu->pressButton(campaign::MENU_CANCEL);
    EXPECT_FALSE(menu->isShown()) << button;
    EXPECT_TRUE(bar->buttonsEnabled()) << button;
  }
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(HomeBarWiredTest, FightChainReachesTheSortieScreen) {
  auto runner = makeRunner();
  auto bar = runner->neizhengUI;
  const std::string home = gd().shili_chengchi["主角"].at(0);
  tapNode(*bar->fightButton);
  auto sortieCity = std::dynamic_pointer_cast<campaign::CityListMenu>(bar->menu(campaign::MENU_SORTIE_CITY).node);
  ASSERT_TRUE(sortieCity);
  EXPECT_EQ(sortieCity->headerText(1), "出兵城池");

  // The sortie-city menu hands its city on; the target-city menu shows.
  core::EventMgr::triggerEvent(EC::OPEN_ATTACK_CITY_UI, home);
  auto target = listMenu(bar, campaign::MENU_TARGET_CITY);
  EXPECT_FALSE(sortieCity->isShown());
  EXPECT_TRUE(target->isShown());
  EXPECT_EQ(target->headerText(1), "攻击城池");

  // The target city's choice opens the sortie selection screen on the scene.
  const std::size_t before = scene().getChildren().size();
  core::EventMgr::triggerEvent(EC::OPEN_XUAN_REN_UI, home, std::string("新野"));
  EXPECT_FALSE(target->isShown());
  EXPECT_FALSE(bar->buttonsEnabled());
  ASSERT_EQ(scene().getChildren().size(), before + 1);
  // Leaving it gives the bar back.
  scene().getChildren().back()->removeFromParent();
  EXPECT_TRUE(bar->buttonsEnabled());
}

}  // namespace
