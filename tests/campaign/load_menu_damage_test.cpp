// The campaign's slot menus with a damaged slot: the row of a slot whose file
// is there but cannot be read (or holds a record a load refuses) says
// 存档损坏 in the load menu and in the save menu, so it is neither taken for
// an empty slot nor written over without the player seeing it.
#include <gtest/gtest.h>

#include "campaign/GameStartUI.h"
#include "campaign/LoadSaveMenus.h"
#include "support/InputFixtures.h"
#include "title_support.h"

namespace title_test {
namespace {

class LoadMenuDamage : public WorldTest {
 protected:
  void tapNode(const engine::NodePtr& node) {
    ASSERT_TRUE(node);
    const engine::Vec2 p = list_test::centreOf(*node);
    tap(p.x, p.y);
  }
};

TEST_F(LoadMenuDamage, DamagedSlotsAreMarkedInBothMenus) {
  startCampaign();
  ASSERT_TRUE(gd().save(false, 11));
  ASSERT_TRUE(gd().save(false, 2));
  const std::string good = *engine::FileUtils::instance().getStringFromFile(world::GameData::slotPath(11));
  writeSlot(12, good.substr(0, good.size() / 2));
  inputfix::writeOversizedFile(world::GameData::slotPath(2));

  auto load = engine::make<campaign::LoadMenuSelect>();
  scene().addChild(load);
  load->initFromList(campaign::existingSlotRows({world::SLOT_CAMPAIGN, 11, 12, 13}));
  ASSERT_EQ(load->rowCount(), 3u);
  const char* loadRows[][2] = {{"大地图自动存档", "存档损坏"}, {"大地图存档1", ""}, {"大地图存档2", "存档损坏"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(load->rows()[i].key, loadRows[i][0]);
    EXPECT_EQ(load->rowNode(i)->label(1)->getString(), loadRows[i][1]) << loadRows[i][0];
  }
  // Both texts fit their columns, between the row's lines.
  const float width = load->rowNode(0)->getContentSize().width;
  const engine::Rect name = load->rowNode(0)->label(0)->getBoundingBox();
  const engine::Rect mark = load->rowNode(0)->label(1)->getBoundingBox();
  EXPECT_LT(name.getMaxX(), 2 + 0.55f * width);
  EXPECT_GT(mark.getMinX(), 2 + 0.55f * width);
  EXPECT_LT(mark.getMaxX(), 2 + 0.9f * width);

  auto save = engine::make<campaign::SaveMenuSelect>();
  scene().addChild(save);
  save->initFromList(campaign::manualSaveRows());
  ASSERT_EQ(save->rowCount(), 3u);
  EXPECT_EQ(save->rowNode(0)->label(1)->getString(), "");
  EXPECT_EQ(save->rowNode(1)->label(1)->getString(), "存档损坏");
  EXPECT_EQ(save->rowNode(2)->label(1)->getString(), "") << "no file: an empty slot";
}

TEST_F(LoadMenuDamage, TheTitleScreensLoadOfADamagedSlotLeavesTheTitleAsItWas) {
  startCampaign();
  writeSlot(13, std::string(4096, '\0'));
  auto ui = engine::make<campaign::GameStartUI>();
  scene().addChild(ui);
  tapNode(ui->loadButton);
  ASSERT_EQ(ui->loadMenuSelect->rowCount(), 1u);
  EXPECT_EQ(ui->loadMenuSelect->rowNode(0)->label(1)->getString(), "存档损坏");
  tapRow(*ui->loadMenuSelect, 0);
  settle();
  tapButton(*ui->loadMenuSelect, campaign::MENU_OK);
  EXPECT_EQ(lastTip(), "读取失败");
  EXPECT_TRUE(ui->rootNode->isVisible());
  EXPECT_EQ(*engine::FileUtils::instance().getStringFromFile(world::GameData::slotPath(13)), std::string(4096, '\0'))
      << "the damaged file is left as it is";
}

}  // namespace
}  // namespace title_test
