// Pictures of a campaign battle drawn headless with the shipped rules, the
// shipped map of 襄阳 and the generated art: the battle map the attack opens
// and the campaign map it returns to, 襄阳 now under the player's icon.
// Written to <build>/campaign-shots/cbattle_battle.png and
// cbattle_after.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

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

std::filesystem::path shotsFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto folder = (ec ? std::filesystem::current_path() : exe.parent_path()) / "campaign-shots";
  std::filesystem::create_directories(folder, ec);
  return folder;
}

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
  ASSERT_TRUE(saveFrame((shotsFolder() / "cbattle_battle.png").string()));

  for (const char* uid : {"泰坦1", "Osgarn", "弓兵1", "弓兵2"})
    battle::asGeneral(battle::MapUtils::getGeneralById(uid, true))->battleModel->setHp(0);
  view->turnView->onEndTurn();
  advance(1.0);
  ASSERT_FALSE(battlemap::MapView::current());
  EXPECT_EQ(cities("主角").front(), "襄阳");
  advance(0.5);
  renderFrame();
  ASSERT_TRUE(saveFrame((shotsFolder() / "cbattle_after.png").string()));
}

}  // namespace
}  // namespace cbattle_test
