// The bar with its real save and load menus: a row chosen and OK pressed
// writes or reads the slot; the load menu's Cancel does nothing.
#include <gtest/gtest.h>

#include "campaign/LoadSaveMenus.h"
#include "core/EventConst.h"
#include "engine/FileUtils.h"
#include "homebar_support.h"

namespace {

using bigmap_test::BigMapTest;

class HomeBarMenusTest : public BigMapTest {
 protected:
  void SetUp() override {
    BigMapTest::SetUp();
    campaign::installNeiZhengMenus();
    gd().newGame();
    gd().zhujiao.bingzhong = "步兵";
  }
  template <typename Menu>
  std::shared_ptr<Menu> menuOf(const campaign::NeiZhengUIPtr& bar, const std::string& field) {
    return std::dynamic_pointer_cast<Menu>(bar->menu(field).node);
  }
  static bool slotExists(int slot) {
    return engine::FileUtils::instance().isFileExist(world::GameData::slotPath(slot));
  }
};

TEST_F(HomeBarMenusTest, SaveAndLoadThroughTheMenus) {
  auto bar = campaign::NeiZhengUI::create();
  scene().addChild(bar, 1);
  auto save = menuOf<campaign::SaveMenuSelect>(bar, campaign::MENU_SAVE);
  auto load = menuOf<campaign::LoadMenuSelect>(bar, campaign::MENU_LOAD);
  ASSERT_TRUE(save && load);
  EXPECT_EQ(save->getParent(), bar->bottomNode.get());
  EXPECT_FALSE(save->isShown());
  EXPECT_EQ(load->rowCount(), 0u);

  bar->onSaveButton();
  ASSERT_TRUE(save->isShown());
  ASSERT_EQ(save->rowCount(), 3u);
  save->chooseRow(0);
  save->pressButton(campaign::MENU_OK);
  EXPECT_TRUE(slotExists(11));
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "保存成功");

  // The world moves on; loading the slot brings it back.
  const auto owners = gd().shili_chengchi;
  gd().shili_chengchi["主角"].clear();
  bar->onLoadButton();
  ASSERT_TRUE(load->isShown());
  ASSERT_EQ(load->rowCount(), 1u);
  EXPECT_EQ(load->rows()[0].key, "大地图存档1");
  // Cancel: nothing read.
  load->pressButton(campaign::MENU_CANCEL);
  EXPECT_TRUE(gd().shili_chengchi["主角"].empty());
  bar->onLoadButton();
  load->chooseRow(0);
  load->pressButton(campaign::MENU_OK);
  EXPECT_EQ(gd().shili_chengchi, owners);
  EXPECT_EQ(ui::TipUtils::lastTipBox()->getLabel()->getString(), "读取成功");
}

}  // namespace
