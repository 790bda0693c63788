// The story camp's layout-based shop on the shipped rows: the cell queries,
// the buy and sell tabs with their grid and detail panel, quantities and the
// rules that show the minus and plus buttons and enable the action, buying
// and selling in quantities with the money label kept up to date, refusals
// that neither pay nor take, and a picture of the screen.
#include "homebase/ShopUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Assert.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ImageView.h"
#include "engine/widgets/LoadingBar.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Text.h"
#include "homebase_support.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "storybattle/BattleRewardItemNode.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "ui/UIHelper.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace {

namespace EC = core::EventConst;
namespace W = engine::widgets;
using homebase::ShopItemNode;
using homebase::ShopUI;
using Type = ShopUI::Type;

class ShopUITest : public homebase_test::HomeBaseTest {
 protected:
  void SetUp() override {
    HomeBaseTest::SetUp();
    // One held city with one special item; the fixed goods follow it.
    gd().shili_chengchi["主角"] = {"襄阳"};
    gd().shop.clear();
    gd().shop["襄阳"] = {"元帅盔"};
    gd().money = 1000;
  }

  std::shared_ptr<ShopUI> open(std::function<void()> cb = nullptr) {
    auto shop = ShopUI::create(std::move(cb));
    scene().addChild(shop);
    advanceFrames(1);
    return shop;
  }

  static std::string text(const ShopUI& shop, const std::string& name) {
    auto t = std::dynamic_pointer_cast<W::Text>(shop.control(name));
    return t ? t->getString() : "?";
  }
  static std::string cellName(const ShopItemNode& cell) {
    auto t = std::dynamic_pointer_cast<W::Text>(ui::UIHelper::seekNodeByName(cell.layout(), "NameLabel"));
    return t ? t->getString() : "?";
  }
  static bool shown(const ShopUI& shop, const std::string& name) {
    auto n = shop.control(name);
    return n && n->isVisible();
  }
  static std::shared_ptr<W::Button> button(const ShopUI& shop, const std::string& name) {
    return std::dynamic_pointer_cast<W::Button>(shop.control(name));
  }
  static bool actionEnabled(const ShopUI& shop) { return button(shop, "ShopButton")->isEnabled(); }
  static std::vector<std::string> names(const ShopUI& shop) {
    std::vector<std::string> out;
    for (const auto& c : shop.cells()) out.push_back(c->getItemId());
    return out;
  }
  static std::size_t markedCount(const ShopUI& shop) {
    return static_cast<std::size_t>(
        std::count_if(shop.cells().begin(), shop.cells().end(), [](const auto& c) { return c->isSelected(); }));
  }
  void tapNode(const engine::Node& node) {
    const engine::Size s = node.getContentSize();
    const engine::Vec2 p = node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    tap(p.x, p.y);
    advance(0.2);
  }
  void press(const ShopUI& shop, const std::string& name) {
    auto b = shop.control(name);
    ASSERT_TRUE(b) << name;
    tapNode(*b);
  }
  void pick(const ShopUI& shop, const std::string& itemId) {
    for (const auto& c : shop.cells())
      if (c->getItemId() == itemId) return tapNode(*ui::UIHelper::seekNodeByName(c->layout(), "Root"));
    ADD_FAILURE() << "no cell " << itemId;
  }
  // What a picture of the screen must show: every cell its item's picture
  // (more than a plain frame), and the chosen item's name, price and the
  // purse as drawn text.
  void expectDrawn(const ShopUI& shop) {
    ASSERT_FALSE(shop.cells().empty());
    for (const auto& c : shop.cells()) {
      const auto root = ui::UIHelper::seekNodeByName(c->layout(), "Root");
      ASSERT_TRUE(root) << c->getItemId();
      EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*root)), 12) << c->getItemId();
    }
    for (const char* label : {"NameLabel", "CostLabel", "MoneyLabel"}) {
      const auto node = shop.control(label);
      ASSERT_TRUE(node) << label;
      EXPECT_GT(pictures::distinctColours(framePixels(), pictures::regionOf(*node), 1), 2) << label << " shows no text";
    }
  }
  // Every piece and stack the inventory holds, as "id" / "id x n".
  std::vector<std::string> inventory() {
    std::vector<std::string> out;
    for (const auto& [id, n] : gd().getAllConsumeItems()) out.push_back(id + " x" + std::to_string(n));
    for (const auto& e : gd().getAllCanSellShopItems())
      if (e.equip) out.push_back(e.itemId);
    return out;
  }
};

TEST_F(ShopUITest, CellQueriesFollowTheItemTypeAndTheListRecord) {
  struct Case {
    const char* id;
    ShopItemNode::ExtraInfo extra;
    std::optional<int> level;
    std::optional<int> exp;
    const char* ability;
    int counts;
    std::optional<int> cost;
    const char* picture;
  };
  const Case cases[] = {
      {"铁剑", {std::nullopt, 3, world::ItemExp(40), 7}, 3, 40, "攻击力+43", 1, 1500, "quelt/item/41.png"},
      {"铁甲", {}, 1, 0, "防御力+35", 1, 3000, "quelt/item/42.png"},
      {"铁盔", {std::nullopt, 4, world::ItemExp(10), 2}, std::nullopt, std::nullopt, "HP上限+100", 1, 1500,
       "quelt/item/43.png"},
      {"恢复用豆", {5, std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt, "恢复HP", 5, 100,
       "quelt/item/consume/2.png"},
      {"武力果", {2, std::nullopt, std::nullopt, std::nullopt}, std::nullopt, std::nullopt, "武力上升", 2,
       std::nullopt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    auto cell = ShopItemNode::create(c.id, c.extra);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->getItemId(), c.id);
    EXPECT_EQ(cell->getName(), c.id);
    EXPECT_EQ(cell->getLevel(), c.level);
    ASSERT_EQ(cell->getExp().has_value(), c.exp.has_value());
    if (c.exp) {
      EXPECT_EQ(cell->getExp()->value(), *c.exp);
    }
    EXPECT_EQ(cell->getAbilityStr(), c.ability);
    EXPECT_EQ(cell->getCounts(), c.counts);
    EXPECT_EQ(cell->getCost(), c.cost);
    EXPECT_EQ(cell->getItemIndex(), c.extra.itemIndex);
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(cell->getWidth(), 100);
    EXPECT_EQ(cell->getHeight(), 100);
    auto label = std::dynamic_pointer_cast<W::Text>(ui::UIHelper::seekNodeByName(cell->layout(), "NameLabel"));
    EXPECT_EQ(label->getString(), c.id);
    if (c.picture) {
      auto sprite = std::dynamic_pointer_cast<W::ImageView>(ui::UIHelper::seekNodeByName(cell->layout(), "ItemSprite"));
      EXPECT_EQ(sprite->getImageName(), c.picture);
    }
  }
  auto cell = ShopItemNode::create("铁剑");
  cell->selected(true);
  EXPECT_TRUE(cell->isSelected());
  cell->selected(false);
  EXPECT_FALSE(cell->isSelected());

  // The reward cell shows the same picture and the name.
  auto reward = storybattle::BattleRewardItemNode::create("恢复用豆");
  auto sprite = std::dynamic_pointer_cast<W::ImageView>(ui::UIHelper::seekNodeByName(reward->layout(), "ItemSprite"));
  EXPECT_EQ(sprite->getImageName(), "quelt/item/consume/2.png");
  EXPECT_EQ(std::dynamic_pointer_cast<W::Text>(ui::UIHelper::seekNodeByName(reward->layout(), "NameLabel"))->getString(),
            "恢复用豆");
}

TEST_F(ShopUITest, TheBuyTabListsTheGoodsFourARowAndShowsTheFirstCell) {
  auto shop = open();
  EXPECT_EQ(shop->currentType(), Type::Buy);
  EXPECT_EQ(names(*shop), (std::vector<std::string>{"元帅盔", "恢复用豆", "恢复用米", "神秘水", "神秘酒", "铁盔",
                                                    "铁甲", "铁剑"}));
  // Cell k of a row has its centre at 10k + w(k - 0.5), half a cell up.
  const float xs[] = {60, 170, 280, 390};
  for (std::size_t i = 0; i < shop->cells().size(); ++i) {
    EXPECT_FLOAT_EQ(shop->cells()[i]->getPosition().x, xs[i % 4]) << i;
    EXPECT_FLOAT_EQ(shop->cells()[i]->getPosition().y, 50) << i;
  }
  EXPECT_EQ(shop->cells()[0]->getParent(), shop->cells()[3]->getParent());
  EXPECT_NE(shop->cells()[3]->getParent(), shop->cells()[4]->getParent());
  EXPECT_FALSE(button(*shop, "BuyButton")->isBright());
  EXPECT_TRUE(button(*shop, "SellButton")->isBright());

  // The first cell is marked and shown: an accessory of 10000 the purse cannot pay.
  EXPECT_EQ(markedCount(*shop), 1u);
  EXPECT_TRUE(shop->cells()[0]->isSelected());
  EXPECT_EQ(text(*shop, "NameLabel"), "元帅盔");
  EXPECT_EQ(text(*shop, "AbilityLabel"), "受到物理伤害-25%，防御连击");
  EXPECT_EQ(text(*shop, "CostLabel"), "10000");
  EXPECT_EQ(text(*shop, "NumLabel"), "1");
  EXPECT_EQ(text(*shop, "TotalCostLabel"), "10000");
  EXPECT_EQ(text(*shop, "MoneyLabel"), "1000");
  EXPECT_FALSE(shown(*shop, "LevelNode"));
  EXPECT_FALSE(shown(*shop, "ExpNode"));
  EXPECT_FALSE(shown(*shop, "SubButton"));
  EXPECT_TRUE(shown(*shop, "AddButton"));
  EXPECT_EQ(button(*shop, "ShopButton")->getTitleText(), "买入");
  EXPECT_FALSE(actionEnabled(*shop));

  // Choosing a weapon by touch: level 1, no experience yet, one it can pay for.
  gd().money = 2000;
  pick(*shop, "铁剑");
  EXPECT_EQ(shop->selectedNode()->getItemId(), "铁剑");
  EXPECT_EQ(markedCount(*shop), 1u);
  EXPECT_TRUE(shown(*shop, "LevelNode"));
  EXPECT_EQ(text(*shop, "LevelLabel"), "1");
  EXPECT_TRUE(shown(*shop, "ExpNode"));
  EXPECT_EQ(text(*shop, "ProgressLabel"), "0/100");
  EXPECT_EQ(std::dynamic_pointer_cast<W::LoadingBar>(shop->control("ProgressBar"))->getPercent(), 0);
  EXPECT_EQ(text(*shop, "AbilityLabel"), "攻击力+25");
  EXPECT_TRUE(actionEnabled(*shop));

  // The chosen cell again changes nothing; a cell that is not the screen's is ignored.
  shop->changeQuantity(1);
  pick(*shop, "铁剑");
  EXPECT_EQ(shop->quantity(), 2);
  core::EventMgr::triggerEvent(EC::UI_SHOP_ITEM_SELECTED, ShopItemNode::create("铁甲"));
  EXPECT_EQ(shop->selectedNode()->getItemId(), "铁剑");
  EXPECT_EQ(markedCount(*shop), 1u);
}

TEST_F(ShopUITest, BuyQuantitiesEnableTheActionWhileThePurseCoversTheTotal) {
  auto shop = open();
  pick(*shop, "恢复用米");  // 200 each, 1000 in the purse
  struct Step {
    int delta;
    int quantity;
    const char* total;
    bool sub;
    bool enabled;
  };
  const Step steps[] = {{+1, 2, "400", true, true},  {+1, 3, "600", true, true},    {+1, 4, "800", true, true},
                        {+1, 5, "1000", true, true}, {+1, 6, "1200", true, false}, {-1, 5, "1000", true, true}};
  for (const Step& s : steps) {
    press(*shop, s.delta > 0 ? "AddButton" : "SubButton");
    EXPECT_EQ(shop->quantity(), s.quantity);
    EXPECT_EQ(text(*shop, "NumLabel"), std::to_string(s.quantity));
    EXPECT_EQ(text(*shop, "TotalCostLabel"), s.total);
    EXPECT_EQ(shown(*shop, "SubButton"), s.sub) << s.quantity;
    EXPECT_TRUE(shown(*shop, "AddButton"));
    EXPECT_EQ(actionEnabled(*shop), s.enabled) << s.quantity;
  }
  // A total the purse cannot cover is refused even when asked directly.
  press(*shop, "AddButton");
  shop->onShopButton();
  EXPECT_EQ(gd().getMoney(), 1000);
  EXPECT_TRUE(inventory().empty());

  pick(*shop, "恢复用米");
  for (int i = 0; i < 4; ++i) press(*shop, "AddButton");
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 0);
  EXPECT_EQ(text(*shop, "MoneyLabel"), "0");
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用米"), 5);
  // The tab is rebuilt with its first cell marked, whichever was bought.
  EXPECT_EQ(shop->selectedNode(), shop->cells().front());
  EXPECT_EQ(markedCount(*shop), 1u);
  EXPECT_EQ(shop->quantity(), 1);
  EXPECT_FALSE(actionEnabled(*shop));
}

TEST_F(ShopUITest, BuyingEquipmentInQuantityGivesOnePiecePerUnitAndTheSpecialItemLeavesOnce) {
  gd().shili_chengchi["主角"] = {"襄阳", "彭城"};
  gd().shop["彭城"] = {"元帅盔", "元帅盔"};
  gd().money = 25000;
  auto shop = open();
  pick(*shop, "铁剑");
  press(*shop, "AddButton");
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 22000);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁剑", "铁剑"}));
  const auto entries = gd().getAllCanSellShopItems();
  EXPECT_NE(entries[0].equip->itemIndex, entries[1].equip->itemIndex);

  // The special item: one occurrence fewer in every city list that held it;
  // the fixed goods are offered again.
  pick(*shop, "元帅盔");
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 12000);
  EXPECT_EQ(text(*shop, "MoneyLabel"), "12000");
  EXPECT_TRUE(gd().shop["襄阳"].empty());
  EXPECT_EQ(gd().shop["彭城"], (std::vector<std::string>{"元帅盔"}));
  EXPECT_EQ(names(*shop), (std::vector<std::string>{"元帅盔", "恢复用豆", "恢复用米", "神秘水", "神秘酒", "铁盔",
                                                    "铁甲", "铁剑"}));
  EXPECT_EQ(inventory(), (std::vector<std::string>{"铁剑", "铁剑", "元帅盔"}));

  // A choice no longer on offer is refused: nothing paid, nothing added.
  gd().shop["彭城"].clear();
  shop->onShopButton();
  EXPECT_EQ(gd().getMoney(), 12000);
  EXPECT_EQ(inventory().size(), 3u);
  EXPECT_EQ(shop->selectedNode()->getItemId(), "恢复用豆");
}

TEST_F(ShopUITest, TheSellTabSellsStacksInQuantitiesAtHalfPrice) {
  gd().addItem("恢复用米", 5);
  gd().addItem("武力果", 2);  // no price: not offered for sale
  gd().addItem("铁剑", 1, 3);
  auto shop = open();
  press(*shop, "SellButton");
  EXPECT_EQ(shop->currentType(), Type::Sell);
  EXPECT_TRUE(button(*shop, "BuyButton")->isBright());
  EXPECT_FALSE(button(*shop, "SellButton")->isBright());
  EXPECT_EQ(names(*shop), (std::vector<std::string>{"恢复用米", "铁剑"}));

  EXPECT_EQ(text(*shop, "NameLabel"), "恢复用米");
  EXPECT_EQ(text(*shop, "CostLabel"), "100");
  EXPECT_EQ(shop->quantity(), 5);
  EXPECT_EQ(text(*shop, "TotalCostLabel"), "500");
  EXPECT_FALSE(shown(*shop, "AddButton"));
  EXPECT_TRUE(shown(*shop, "SubButton"));
  EXPECT_EQ(button(*shop, "ShopButton")->getTitleText(), "卖出");
  EXPECT_TRUE(actionEnabled(*shop));
  press(*shop, "SubButton");
  EXPECT_EQ(shop->quantity(), 4);
  EXPECT_EQ(text(*shop, "TotalCostLabel"), "400");
  EXPECT_TRUE(shown(*shop, "AddButton"));
  EXPECT_TRUE(shown(*shop, "SubButton"));
  // Plus stops at the whole stack.
  press(*shop, "AddButton");
  EXPECT_EQ(shop->quantity(), 5);
  EXPECT_FALSE(shown(*shop, "AddButton"));
  shop->changeQuantity(1);
  EXPECT_EQ(shop->quantity(), 5);

  press(*shop, "SubButton");
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 1400);
  EXPECT_EQ(text(*shop, "MoneyLabel"), "1400");
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用米"), 1);
  // A stack of one shows neither quantity button; pressing one anyway is outside the rules.
  EXPECT_EQ(shop->quantity(), 1);
  EXPECT_FALSE(shown(*shop, "AddButton"));
  EXPECT_FALSE(shown(*shop, "SubButton"));
  EXPECT_THROW(shop->changeQuantity(-1), core::AssertionError);

  // The weapon: one piece, its own level and experience, half its price.
  pick(*shop, "铁剑");
  EXPECT_EQ(text(*shop, "NameLabel"), "铁剑");
  EXPECT_EQ(cellName(*shop->cells()[0]), "恢复用米");  // the detail panel writes only its own labels
  EXPECT_EQ(shop->quantity(), 1);
  EXPECT_EQ(text(*shop, "LevelLabel"), "3");
  EXPECT_EQ(text(*shop, "AbilityLabel"), "攻击力+43");
  EXPECT_EQ(text(*shop, "TotalCostLabel"), "750");
  EXPECT_FALSE(shown(*shop, "AddButton"));
  EXPECT_FALSE(shown(*shop, "SubButton"));
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 2150);
  EXPECT_EQ(names(*shop), (std::vector<std::string>{"恢复用米"}));

  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 2250);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"武力果 x2"}));
  // The last item sold: an empty tab.
  EXPECT_TRUE(shop->cells().empty());
  EXPECT_EQ(text(*shop, "NameLabel"), "无");
  EXPECT_FALSE(actionEnabled(*shop));
  for (const char* n : {"LevelNode", "ExpNode", "NumNode", "CostLabel", "AbilityLabel", "TotalCostLabel"})
    EXPECT_FALSE(shown(*shop, n)) << n;
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 2250);
}

TEST_F(ShopUITest, AnOddPriceSellsAtHalfRoundedDown) {
  rules::putRow("item.json", "苍梧丸", R"({"type": "消耗品", "cost": 301, "icon": "2", "effectDesc": "恢复HP", "hpAdd": 50})");
  gd().addItem("苍梧丸", 3);
  auto shop = open();
  shop->openTab(Type::Sell);
  ASSERT_EQ(shop->selectedNode()->getItemId(), "苍梧丸");
  EXPECT_EQ(text(*shop, "CostLabel"), "150");
  EXPECT_EQ(text(*shop, "TotalCostLabel"), "450");
  press(*shop, "ShopButton");
  EXPECT_EQ(gd().getMoney(), 1450);
  EXPECT_EQ(gd().getConsumeItemCountById("苍梧丸"), 0);
}

TEST_F(ShopUITest, AStaleSaleChoicePaysNothing) {
  gd().addItem("恢复用米", 5);
  gd().addItem("铁剑");
  gd().addItem("铁剑");
  auto shop = open();
  shop->openTab(Type::Sell);
  // The stack shrank behind the screen: selling the five shown is refused.
  gd().subItem("恢复用米", 3);
  shop->onShopButton();
  EXPECT_EQ(gd().getMoney(), 1000);
  EXPECT_EQ(gd().getConsumeItemCountById("恢复用米"), 2);
  EXPECT_EQ(shop->quantity(), 2);  // the rebuilt tab shows what is held

  // The chosen piece is gone (the other piece of that name stays unsold).
  const int second = gd().getAllCanSellShopItems()[2].equip->itemIndex;
  shop->selectCell(shop->cells()[2]);
  gd().subItem("铁剑", 1, second);
  shop->onShopButton();
  EXPECT_EQ(gd().getMoney(), 1000);
  EXPECT_EQ(inventory(), (std::vector<std::string>{"恢复用米 x2", "铁剑"}));
  EXPECT_EQ(names(*shop), (std::vector<std::string>{"恢复用米", "铁剑"}));
}

TEST_F(ShopUITest, ADragOverTheCellsScrollsTheGridAndChoosesNothing) {
  for (int i = 0; i < 14; ++i) gd().addItem("铁剑");
  auto shop = open();
  shop->openTab(Type::Sell);
  ASSERT_EQ(shop->cells().size(), 14u);
  auto list = std::dynamic_pointer_cast<W::ScrollView>(shop->control("ItemsListView"));
  const float before = list->getInnerContainerPosition().y;
  const auto& cell = *shop->cells()[5];
  const engine::Vec2 p = cell.convertToWorldSpace(engine::Vec2(50, 50));
  touchDown(p.x, p.y);
  for (int i = 1; i <= 8; ++i) {
    advanceFrames(1);
    touchMove(p.x, p.y + 10.f * static_cast<float>(i));
  }
  touchUp(p.x, p.y + 80);
  advance(0.3);
  EXPECT_GT(list->getInnerContainerPosition().y, before);
  EXPECT_EQ(shop->selectedNode(), shop->cells()[0]);
  EXPECT_EQ(markedCount(*shop), 1u);
  // A tap still chooses.
  tapNode(*ui::UIHelper::seekNodeByName(cell.layout(), "Root"));
  EXPECT_EQ(shop->selectedNode(), shop->cells()[5]);
  EXPECT_EQ(markedCount(*shop), 1u);
}

TEST_F(ShopUITest, CloseRemovesTheScreenAndLeavingCallsBackOnce) {
  int calls = 0;
  auto shop = open([&] { ++calls; });
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_SHOP_ITEM_SELECTED), 1u);
  press(*shop, "BuyButton");  // already open: nothing changes
  EXPECT_EQ(shop->currentType(), Type::Buy);
  press(*shop, "CloseButton");
  EXPECT_EQ(shop->getParent(), nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(core::EventMgr::handlerCount(EC::UI_SHOP_ITEM_SELECTED), 0u);
  advance(0.5);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(reportedErrors().empty());
}

// Writes shots/scenes/shopui_sell.png and shopui_buy.png beside the test program.
TEST_F(ShopUITest, PictureOfTheSellTab) {
  gd().addItem("恢复用米", 5);
  gd().addItem("神秘水", 2);
  gd().addItem("铁剑", 1, 3);
  gd().addItem("铁甲");
  gd().addItem("铁盔");
  auto shop = open();
  press(*shop, "SellButton");
  pick(*shop, "恢复用米");
  press(*shop, "SubButton");
  renderFrame();
  ASSERT_TRUE(saveShot("scenes", "shopui_sell.png"));
  expectDrawn(*shop);
  press(*shop, "BuyButton");
  EXPECT_EQ(shop->currentType(), Type::Buy);
  renderFrame();
  ASSERT_TRUE(saveShot("scenes", "shopui_buy.png"));
  expectDrawn(*shop);
  EXPECT_TRUE(reportedErrors().empty());
}

}  // namespace
