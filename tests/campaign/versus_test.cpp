// The versus mode: the pick lists and their line-ups, a classic battle set up
// on the title scene with computer units only, and its end through the
// versus check back to a new title screen.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/UnitRegistry.h"
#include "battlemap/MapView.h"
#include "campaign/GameStartUI.h"
#include "campaign/Versus.h"
#include "core/EventConst.h"
#include "engine/Texture2D.h"
#include "title_support.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace EC = core::EventConst;
using campaign::versusLineup;

class VersusTest : public title_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    battle::installBattleServices();
    battlemap::installMapViewMaker();
    campaign::setVersusStarter([](campaign::GameStartUI& title) { campaign::startVersus(title); });
    title_ = engine::make<campaign::GameStartUI>();
    scene().addChild(title_);
  }
  void TearDown() override {
    campaign::setVersusStarter(nullptr);
    gd().removeMapView();
    battlemap::uninstallMapViewMaker();
    title_->removeFromParent();
    WorldTest::TearDown();
  }
  std::shared_ptr<campaign::GameStartUI> title_;
};

TEST_F(VersusTest, LineUpsFollowThePicksWithTheirDefaults) {
  const struct {
    std::optional<std::string> first, second;
    std::vector<std::string> friends, enemies;
  } cases[] = {
      {std::nullopt, std::nullopt, {"Lathric"}, {"Ardunel"}},
      {"Corvath", "经典战役", {"Corvath"}, {"Ardunel"}},
      {"经典战役", std::nullopt, {"Lathric"}, {"Ardunel"}},
      {"Corvath", "Varnok", {"Corvath"}, {"Varnok"}},
      {"经典战役", "KolbrandHagrove", {"Tavrin", "Belkor"}, {"Kolbrand", "Hagrove"}},
  };
  for (const auto& c : cases) {
    const auto l = versusLineup(c.first, c.second);
    EXPECT_EQ(l.friends, c.friends) << c.first.value_or("-") << c.second.value_or("-");
    EXPECT_EQ(l.enemies, c.enemies) << c.first.value_or("-") << c.second.value_or("-");
  }
  const auto rows = campaign::versusRows();
  ASSERT_GT(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::pair<std::string, std::string>{"经典战役", "-"}));
  for (std::size_t i = 2; i < rows.size(); ++i) EXPECT_GE(std::stoi(rows[i - 1].second), std::stoi(rows[i].second));
  for (const auto& r : rows) EXPECT_NE(r.first, "主角");
}

TEST_F(VersusTest, AClassicBattleRunsWithComputerSidesAndEndsBackAtTheTitle) {
  title_->onPk();
  auto first = title_->itemMenuSelect0;
  auto second = title_->itemMenuSelect1;
  ASSERT_TRUE(first->isShown());
  EXPECT_EQ(first->rows()[0].key, "经典战役");
  first->chooseRow(0);
  first->pressButton(campaign::MENU_OK);
  EXPECT_EQ(first->getParent(), nullptr);
  ASSERT_TRUE(second->isShown());
  ASSERT_EQ(second->rowCount(), 3u);
  EXPECT_EQ(second->rows()[2].labels, (std::vector<std::string>{"水浒五虎", "5vs1"}));
  second->chooseRow(0);
  second->pressButton(campaign::MENU_OK);

  EXPECT_EQ(battle::MapUtils::getAllFriendsGeneral().size(), 3u);
  EXPECT_EQ(battle::MapUtils::getAllEnemiesGeneral().size(), 1u);
  EXPECT_TRUE(battle::MapUtils::getAllPlayersGeneral().empty());
  EXPECT_FALSE(gd().temp);
  EXPECT_FALSE(gd().healSelf);
  EXPECT_EQ(gd().zhujiao.level, 50);
  EXPECT_EQ(world::GeneralDataMgr::isExisted("Varnok")->getLevel(), 50);
  EXPECT_EQ(second->getParent(), nullptr);

  // While both sides stand, the check hands the phase on.
  int continued = 0;
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);

  // The last enemy gone: the battle ends, the caller is not continued, and
  // the title scene is asked for a new title screen.
  int startUi = 0;
  core::EventTable events;
  events.add(EC::START_UI, [&](const core::EventArgs&) { ++startUi; });
  events.registerAll();
  for (const auto& enemy : battle::MapUtils::getAllEnemiesGeneral())
    if (auto node = std::dynamic_pointer_cast<engine::Node>(enemy)) node->setVisible(false);
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(startUi, 1);
  EXPECT_TRUE(gd().temp);
  EXPECT_TRUE(gd().remove);
  EXPECT_EQ(title_->getParent(), nullptr);
  // Nothing answers a later check.
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(startUi, 1);
}

TEST_F(VersusTest, NinetyNineRoundsPlayedOutEndAsADrawBackAtTheTitle) {
  // Two sides that can no longer hurt each other would fight for ever.
  campaign::startVersusBattle({{"Tavrin"}, {"Kolbrand"}}, false);
  int startUi = 0;
  core::EventTable events;
  events.add(EC::START_UI, [&](const core::EventArgs&) { ++startUi; });
  events.registerAll();
  int continued = 0;
  gd().battleInfo->curRound = campaign::VERSUS_ROUND_LIMIT;
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(startUi, 0);

  // The next round's first check: a draw.
  gd().battleInfo->curRound = campaign::VERSUS_ROUND_LIMIT + 1;
  core::EventMgr::triggerEvent(EC::PLOT_CHECK_CONDTION, std::function<void()>([&] { ++continued; }));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(startUi, 1);
  EXPECT_TRUE(gd().temp);
  EXPECT_EQ(lastTip(), campaign::VERSUS_DRAW_TIP);
}

TEST_F(VersusTest, AFinishedBattleLeavesNoPictureOfItsOwnInMemory) {
  auto& textures = engine::TextureCache::instance();
  auto loaded = [&] {
    std::set<std::string> keys;
    for (const std::string& key : textures.keys()) keys.insert(key);
    return keys;
  };
  const std::set<std::string> before = loaded();
  campaign::startVersusBattle({{"Tavrin", "Belkor"}, {"Kolbrand", "Hagrove"}}, false);
  advanceFrames(2);
  std::vector<std::string> battleOnly;
  for (const std::string& key : loaded())
    if (!before.count(key)) battleOnly.push_back(key);
  ASSERT_FALSE(battleOnly.empty());  // the map picture and the unit sheets at least

  campaign::cmdBattleOver();
  gd().removeMapView();  // what the title scene does for START_UI
  advanceFrames(1);
  for (const std::string& key : battleOnly) EXPECT_FALSE(textures.getTextureForKey(key)) << key;
}

TEST_F(VersusTest, ABattleRunsToItsEndWithNoInput) {
  // The player commands no unit: his phase passes by itself, and so does
  // every phase after it, until a side has fallen.
  int startUi = 0;
  core::EventTable events;
  events.add(EC::START_UI, [&](const core::EventArgs&) { ++startUi; });
  events.registerAll();
  campaign::startVersusBattle({{"Tavrin", "Belkor", "Kolbrand"}, {"Hagrove"}}, false);
  advance(1);
  EXPECT_NE(gd().getCurSide(), world::PHASE_PLAYER) << "the battle waits in an empty player phase";
  for (int i = 0; i < 2400 && startUi == 0; ++i) advance(0.5);
  EXPECT_EQ(startUi, 1) << "the battle never ended; round " << gd().getCurRound();
  EXPECT_TRUE(gd().temp);
}

TEST_F(VersusTest, TheSameGeneralOnBothSidesIsRefused) {
  title_->onPk();
  auto first = title_->itemMenuSelect0;
  auto second = title_->itemMenuSelect1;
  std::size_t corvath = 0;
  for (std::size_t i = 0; i < first->rowCount(); ++i)
    if (first->rows()[i].key == "Corvath") corvath = i;
  first->chooseRow(corvath);
  first->pressButton(campaign::MENU_OK);
  second->chooseRow(corvath);
  second->pressButton(campaign::MENU_OK);
  EXPECT_EQ(lastTip(), "请选择不同的武将");
  EXPECT_TRUE(second->isShown());
  EXPECT_TRUE(battle::MapUtils::getAllGenerals().empty());
}

}  // namespace
