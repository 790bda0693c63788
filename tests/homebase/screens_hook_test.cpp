// The two screens as the home-base bar gets them through its hook, and
// pictures of both drawn headless into the build folder
// (shots/homebase/equip_view.png, shots/homebase/shop_view.png) for a look by
// eye, with a few pixels checked.
#include "homebase_support.h"

#include "campaign/HomeScreensHook.h"
#include "campaign/NeiZhengUI.h"
#include "core/AppHooks.h"
#include "core/EventConst.h"
#include "homebase/HomeScreens.h"

namespace homebase_test {
namespace {

namespace EC = core::EventConst;

// The hook is global state, so the fixture fills it after the base set-up and empties it before
// the base tear-down. Otherwise later tests would find these makers in it.
class HomeScreensTest : public HomeBaseTest {
 protected:
  void SetUp() override {
    HomeBaseTest::SetUp();
    // The braces fill the hook in member order, the equipment maker first and the shop maker
    // second.
    campaign::homeScreensHook() = {homebase::makeEquipScreen, homebase::makeShopScreen};
  }
  void TearDown() override {
    campaign::homeScreensHook() = campaign::HomeScreensHook{};
    HomeBaseTest::TearDown();
  }

  // The panel's middle is drawn: not the empty scene's colour.
  void expectPanelDrawn(const homebase::HomePanel& view) {
    // A point near the middle of the 672 by 384 panel, compared with one by the window's corner.
    // Alpha is left out of the comparison.
    const engine::Vec2 p = view.bg->convertToWorldSpace(engine::Vec2(300, 200));
    const engine::Color4B inside = pixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    const engine::Color4B outside = pixelAt(5, 5);
    EXPECT_FALSE(inside.r == outside.r && inside.g == outside.g && inside.b == outside.b);
    // Its lists, pictures and labels, not a plain panel.
    EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*view.bg)), 40);
  }
  // A label whose text is drawn: its box holds more than one colour.
  void expectTextDrawn(const engine::Node& label) {
    // Plain background alone gives one colour; glyphs with smoothed edges give several.
    EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(label), 1), 2);
  }
};

TEST_F(HomeScreensTest, TheBarGetsHiddenScreensThatShowRefreshAndEnd) {
  campaign::HomeScreensHook& hook = campaign::homeScreensHook();
  ASSERT_TRUE(hook.makeEquipView);
  ASSERT_TRUE(hook.makeShopView);
  int closed = 0;
  campaign::HomeScreen shop = hook.makeShopView([&] { ++closed; });
  campaign::HomeScreen equip = hook.makeEquipView([&] { ++closed; });
  scene().addChild(shop.node, 1);
  scene().addChild(equip.node, 1);
  EXPECT_FALSE(shop.node->isVisible());
  EXPECT_FALSE(equip.node->isVisible());
  // Only the shop comes with a money refresher. A caller holding a HomeScreen has to test the
  // member before calling it.
  EXPECT_FALSE(equip.refreshMoney);
  auto shopView = std::dynamic_pointer_cast<homebase::ShopView>(shop.node);
  auto equipView = std::dynamic_pointer_cast<homebase::EquipView>(equip.node);
  ASSERT_TRUE(shopView && equipView);

  // Changes made while hidden show on the next showing.
  gd().addItem("铁甲");
  *gd().money += 500;
  // The item and the money above were changed behind the screen's back, so show() has to read the
  // world again: 1000 to start with plus 500 gives 1500.
  shop.show();
  EXPECT_TRUE(shop.node->isVisible());
  EXPECT_EQ(shopView->title->getString(), "银两1500");
  EXPECT_EQ(namesOf<homebase::KufangItem>(*shopView->kufangListView), (std::vector<std::string>{"铁甲"}));
  *gd().money = 40;
  // The direct write to the money reaches no screen by itself; the title changes through this
  // call.
  shop.refreshMoney();
  EXPECT_EQ(shopView->title->getString(), "银两40");
  pressButton(*shopView, "关闭");
  equip.show();
  EXPECT_EQ(namesOf<homebase::EquipItem>(*equipView->equipListView), (std::vector<std::string>{"铁甲"}));
  pressButton(*equipView, "关闭");
  // Both screens count into the same variable, one Close each.
  EXPECT_EQ(closed, 2);

  // onExit() ends the registrations while both nodes are still in the scene.
  shop.onExit();
  equip.onExit();
  EXPECT_EQ(core::EventMgr::handlerCount(EC::BUY_ITEM), 0u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::PUT_EQUIP_TO_WJ), 0u);
  shop.node->removeFromParent();
  shop.node.reset();
  // The scene, the HomeScreen and this pointer each owned the view. With all three released the
  // functions left in `shop` outlive it, so they must check that it still exists.
  shopView.reset();
  shop.show();  // a screen that is gone is not shown
  shop.refreshMoney();
  EXPECT_TRUE(reportedErrors().empty());
}

TEST_F(HomeScreensTest, TheHomeBaseBarOpensBothScreensAndEndsThemWithItself) {
  auto bar = campaign::NeiZhengUI::create();
  scene().addChild(bar, 1);
  // The pointer argument only tells the lambda which type to look for and is always null. The
  // search goes through the scene's children because the bar puts the screens beside itself, not
  // under itself.
  auto find = [this]<typename View>(View*) {
    for (const auto& child : scene().getChildren())
      if (auto v = std::dynamic_pointer_cast<View>(child)) return v;
    return std::shared_ptr<View>();
  };
  auto equip = find(static_cast<homebase::EquipView*>(nullptr));
  auto shop = find(static_cast<homebase::ShopView*>(nullptr));
  ASSERT_TRUE(equip && shop);
  EXPECT_FALSE(equip->isVisible());
  EXPECT_FALSE(shop->isVisible());

  struct Case {
    const char* button;
    std::shared_ptr<homebase::HomePanel> screen;
  };
  for (const Case& c : {Case{"EquipsButton", equip}, Case{"ShopButton", shop}}) {
    auto button = bar->buttonByName(c.button);
    ASSERT_TRUE(button) << c.button;
    tapNode(*button);
    EXPECT_TRUE(c.screen->isVisible()) << c.button;
    // Opening a screen locks the bar's buttons. The screen's Close callback has to unlock them, or
    // the bar would stay dead.
    EXPECT_FALSE(bar->buttonsEnabled()) << c.button;
    pressButton(*c.screen, "关闭");
    EXPECT_FALSE(c.screen->isVisible()) << c.button;
    EXPECT_TRUE(bar->buttonsEnabled()) << c.button;
  }
  // Money paid anywhere through the world state reaches the hidden shop's title.
  gd().addMoney(-1);
  // 1000 - 1. The shop is hidden at this point and isn't shown again, so the title can only have
  // changed through addMoney().
  EXPECT_EQ(shop->title->getString(), "银两999");

  // The bar has to take both screens out of the scene and end their handlers, although they are
  // its siblings there.
  bar->removeFromParent();
  EXPECT_EQ(equip->getParent(), nullptr);
  EXPECT_EQ(shop->getParent(), nullptr);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::BUY_ITEM), 0u);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_GENERAL_SELECTED), 0u);
  EXPECT_TRUE(reportedErrors().empty());
  core::resetAppHooks();
}

TEST_F(HomeScreensTest, PictureOfTheEquipmentScreen) {
  for (const char* id : {"铁剑", "铁甲", "双板斧", "铁盔", "七星剑"}) gd().addItem(id);
  gd().zhujiao.level = 12;
  // Wearing the armour takes it out of the unworn pieces, which the row index below relies on.
  ASSERT_TRUE(gd().putEquipToWJ("主角", "fangju", "铁甲"));
  campaign::HomeScreen screen = campaign::homeScreensHook().makeEquipView([] {});
  scene().addChild(screen.node, 1);
  screen.show();
  auto view = std::dynamic_pointer_cast<homebase::EquipView>(screen.node);
  core::EventMgr::triggerEvent(EC::UI_GENERAL_SELECTED, std::string("主角"));
  // With the armour worn the list holds 铁剑, 双板斧, 铁盔 and 七星剑, so index 1 is 双板斧, the name expected
  // in the title.
  tapNode(*rowsOf<homebase::EquipItem>(*view->equipListView).at(1));
  advance(0.5);
  ASSERT_TRUE(saveShot("homebase", "equip_view.png"));
  expectPanelDrawn(*view);
  EXPECT_EQ(view->titleLabel->getString(), "【苍衡】更换装备【双板斧】");
  expectTextDrawn(*view->titleLabel);
}

TEST_F(HomeScreensTest, PictureOfTheShopScreen) {
  gd().addItem("恢复用豆", 3);
  gd().addItem("神秘酒", 1);
  gd().addItem("铁剑");
  gd().addItem("铁盔");
  campaign::HomeScreen screen = campaign::homeScreensHook().makeShopView([] {});
  scene().addChild(screen.node, 1);
  screen.show();
  auto view = std::dynamic_pointer_cast<homebase::ShopView>(screen.node);
  tapNode(*rowsOf<homebase::BuyItem>(*view->equipListView).at(0));
  // Consumables come first in the store list: rows 0 and 1 are 恢复用豆 and 神秘酒, so row 2 is 铁剑. On
  // the goods side above, row 0 is the first good of 襄阳.
  tapNode(*rowsOf<homebase::KufangItem>(*view->kufangListView).at(2));
  advance(0.5);
  ASSERT_TRUE(saveShot("homebase", "shop_view.png"));
  expectPanelDrawn(*view);
  EXPECT_EQ(view->buyLabel->getString(), "汗血宝马");
  EXPECT_EQ(view->sellLabel->getString(), "铁剑");
  expectTextDrawn(*view->buyLabel);
  expectTextDrawn(*view->sellLabel);
}

}  // namespace
}  // namespace homebase_test
