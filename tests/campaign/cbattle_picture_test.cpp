// Pictures of a campaign battle drawn headless with the shipped rules, the
// shipped map of 襄阳 and the generated art: the battle map the attack opens
// and the campaign map it returns to, 襄阳 now under the player's icon.
// Written to <build>/shots/campaign/cbattle_battle.png and
// cbattle_after.png for a person to look at.
#include <gtest/gtest.h>

#include "battle/BattleServices.h"
#include "battle/General.h"
#include "battle/MapUtils.h"
#include "battlemap/MapView.h"
#include "battlemap/NewTurnView.h"
#include "battlemap/TurnLayer.h"
#include "campaign/BigMapRunner.h"
#include "cbattle_support.h"

namespace cbattle_test {
namespace {

class CampaignBattlePicture : public CampaignBattleTest {
 protected:
  void SetUp() override {
    CampaignBattleTest::SetUp();
    random_->setStrict(false);
    battle::installBattleServices();
    battlemap::installMapViewMaker();
    campaign::installCampaignBattle();
  }
  void TearDown() override {
    gd().removeMapView();
    advance(0.5);
    battlemap::resetPhaseServices();
    battlemap::uninstallMapViewMaker();
    battle::uninstallBattleServices();
    battle::MapUtils::reset();
    CampaignBattleTest::TearDown();
  }
};

TEST_F(CampaignBattlePicture, AttackOnXiangyangAndTheMapAfterIt) {
  city("主角", "新野", {"主角", "Helvane", "Junessa"}, {{"步兵", 2}});
  city("蜀汉", "襄阳", {"泰坦1", "Osgarn"}, {{"弓兵", 2}});
  city("蜀汉", "江夏", {"Corvath"});
  gd().curPlotInfo = world::PlotInfo{core::PlotKind::Scene, "00"};
  auto runner = campaign::BigMapRunner::create();
  scene().addChild(runner);
  core::EventMgr::triggerEvent(EC::START_WAR, sortie({"主角", "Helvane"}), std::string("新野"), std::string("襄阳"));
  auto view = battlemap::MapView::current();
  ASSERT_TRUE(view);
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveShot("campaign", "cbattle_battle.png"));
  // The field is drawn, and the sortie stands on it in view.
  EXPECT_GT(pictures::distinctColours(framePixels(), {0, 0, 800, 533}, 4), 60);
  for (const char* uid : {"主角", "Helvane"}) {
    const auto unit = battle::asGeneral(battle::MapUtils::getGeneralById(uid, true));
    ASSERT_TRUE(unit) << uid;
    EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*unit)), 8) << uid << " is not drawn";
  }

  for (const char* uid : {"泰坦1", "Osgarn", "弓兵1", "弓兵2"})
    battle::asGeneral(battle::MapUtils::getGeneralById(uid, true))->battleModel->setHp(0);
  view->turnView->onEndTurn();
  advance(1.0);
  ASSERT_FALSE(battlemap::MapView::current());
  EXPECT_EQ(cities("主角").front(), "襄阳");
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveShot("campaign", "cbattle_after.png"));
  // 襄阳 shows the player's icon, as 新野 does, and no longer the one 江夏 keeps.
  auto iconPixel = [&](const std::string& city) {
    for (std::size_t i = 0; i < runner->chengchiNames.size(); ++i) {
      if (runner->chengchiNames[i]->getString() != city) continue;
      const auto icon = gd().chengchiIcons.at(i).lock();
      if (!icon) break;
      const pictures::Region r = pictures::regionOf(*icon);
      EXPECT_GT(pictures::distinctColours(framePixels(), r), 3) << city << "'s icon is not drawn";
      return pixelAt(r.x + r.w / 2, r.y + r.h / 2);
    }
    ADD_FAILURE() << "no icon for " << city;
    return engine::Color4B();
  };
  EXPECT_EQ(iconPixel("襄阳"), iconPixel("新野"));
  EXPECT_NE(iconPixel("襄阳"), iconPixel("江夏"));
}

}  // namespace
}  // namespace cbattle_test
