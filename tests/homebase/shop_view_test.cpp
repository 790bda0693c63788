// The shop screen on the shipped rows: the goods of the held cities and the
// fixed goods, buying at the listed price, selling at half price, the
// refusals as tips, the choices that outlive a screen, and the money title.
#include "homebase_support.h"

#include "core/EventConst.h"
#include "rules/CampaignTables.h"
#include "rules/InfoTables.h"

namespace homebase_test {
namespace {

namespace EC = core::EventConst;
using homebase::BuyItem;
using homebase::KufangItem;
using homebase::ShopView;

class ShopViewTest : public HomeBaseTest {
 protected:
  std::shared_ptr<ShopView> open() {
    auto view = place(ShopView::create([] {}));
    // Hidden first and then shown, as the bar does it. show() fills the lists, and the extra frame
    // runs before any row is tapped.
    view->setVisible(false);
    view->show();
    advanceFrames(1);
    return view;
  }
  // The first row with the name wins when two cities offer the same good. In this screen
  // `equipListView` is the list of goods on offer, and `kufangListView` is the store.
  void tapGoods(const ShopView& view, const std::string& name) {
    const auto rows = rowsOf<BuyItem>(*view.equipListView);
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->name == name) {
        // A row further down lies outside the visible part of the list, where a tap would miss it,
        // so it is scrolled into view first.
        reveal(*view.equipListView, i);
        return tapNode(*rows[i]);
      }
    ADD_FAILURE() << "no goods row " << name;
  }
  // Doesn't scroll, so `i` has to be one of the rows visible at the top. An index past the end
  // throws from at().
  void tapStore(const ShopView& view, std::size_t i) { tapNode(*rowsOf<KufangItem>(*view.kufangListView).at(i)); }
  std::string money() { return "银两" + std::to_string(gd().getMoney()); }
};

TEST_F(ShopViewTest, GoodsOfTheHeldCitiesThenTheFixedGoodsWithPriceAndEffect) {
  gd().shili_chengchi["主角"] = {"襄阳", "彭城"};
  gd().shop["彭城"] = {"元帅盔"};
  auto view = open();
  // Three goods of 襄阳, one of 彭城, then the seven fixed ones, 11 rows. A good offered by two cities
  // keeps a row for each, so 元帅盔 appears twice.
  EXPECT_EQ(namesOf<BuyItem>(*view->equipListView),
            (std::vector<std::string>{"汗血宝马", "元帅盔", "琥珀指环", "元帅盔", "恢复用豆", "恢复用米", "神秘水",
                                      "神秘酒", "铁盔", "铁甲", "铁剑"}));
  const auto rows = rowsOf<BuyItem>(*view->equipListView);
  EXPECT_EQ(columns(*rows[8]), (std::vector<std::string>{"铁盔", "1500", "HP上限+100"}));
  EXPECT_EQ(rows[8]->value, 1500);
  // The list is 330 wide and the separators start from a margin of 2, which puts them at 101 and
  // 150.5.
  EXPECT_EQ(rows[8]->getLineXs(), (std::vector<float>{2 + 0.3f * 330, 2 + 0.45f * 330}));
  EXPECT_EQ(view->title->getString(), "银两1000");

  // The two late goods: on the handheld platforms from the 50th rest turn on.
  struct Late {
    const char* platform;
    int rests;
    bool offered;
  };
  // Both conditions have to hold: 50 rests are enough and 49 are not, and 60 on a desktop platform
  // still offer nothing.
  for (const Late& c : {Late{"android", 50, true}, Late{"ios", 51, true}, Late{"ios", 49, false},
                        Late{"windows", 60, false}, Late{"mac", 60, false}}) {
    engine::setPlatformName(c.platform);
    gd().xiuxiCount = c.rests;
    // show() on a screen that is already visible rebuilds the goods, so one view serves all the
    // cases.
    view->show();
    const auto names = namesOf<BuyItem>(*view->equipListView);
    const bool late = names.size() == 13 && names[11] == "Ferrowyn剑" && names[12] == "金甲圣衣";
    EXPECT_EQ(late, c.offered) << c.platform << " " << c.rests;
    EXPECT_EQ(names.size(), c.offered ? 13u : 11u) << c.platform << " " << c.rests;
  }
}

TEST_F(ShopViewTest, TheStoreListsPricedConsumablesWithTheirCountThenEachPiece) {
  gd().addItem("恢复用豆", 3);
  gd().addItem("武力果");  // no price: never for sale
  gd().addItem("铁剑");
  gd().addItem("铁剑");
  auto view = open();
  // The consumable takes one row however many units are held, while equal pieces of equipment keep
  // a row each.
  EXPECT_EQ(namesOf<KufangItem>(*view->kufangListView), (std::vector<std::string>{"恢复用豆", "铁剑", "铁剑"}));
  const auto rows = rowsOf<KufangItem>(*view->kufangListView);
  EXPECT_EQ(columns(*rows[0]), (std::vector<std::string>{"恢复用豆", "3", "恢复HP"}));
  EXPECT_EQ(columns(*rows[2]), (std::vector<std::string>{"铁剑", "1", "无"}));
  // The item index is what tells two swords of the same name apart. Row 2 is the second piece
  // because the consumable takes row 0.
  EXPECT_EQ(rows[2]->itemIndex, gd().equipItems[1].itemIndex);
}

TEST_F(ShopViewTest, BuyingPaysTheListedPriceAndASpecialGoodLeavesEveryCity) {
  gd().shili_chengchi["主角"] = {"襄阳", "彭城"};
  gd().shop["彭城"] = {"元帅盔"};
  gd().shop["长安"] = {"元帅盔", "Quessan之弓"};  // not held: loses the good as well
  // Enough for exactly two purchases: 11500 - 1500 for the sword leaves 10000, the whole price of
  // 元帅盔.
  gd().money = 11500;
  auto view = open();

  tapGoods(*view, "铁剑");
  EXPECT_EQ(homebase::shopChoice().buy, "铁剑");
  EXPECT_EQ(view->buyLabel->getString(), "铁剑");
  pressButton(*view, "购买");
  EXPECT_EQ(gd().getMoney(), 10000);
  EXPECT_EQ(view->title->getString(), "银两10000");
  ASSERT_EQ(gd().equipItems.size(), 1u);
  EXPECT_EQ(gd().equipItems[0].level, 1);
  EXPECT_EQ(namesOf<KufangItem>(*view->kufangListView), (std::vector<std::string>{"铁剑"}));
  // A purchase uses up the choice, so pressing Buy again would need a new tap on a row.
  EXPECT_EQ(view->buyLabel->getString(), "");
  EXPECT_EQ(homebase::shopChoice().buy, "");
  EXPECT_EQ(tradeSounds(), 1);
  const auto goods = namesOf<BuyItem>(*view->equipListView);
  EXPECT_EQ(std::count(goods.begin(), goods.end(), "铁剑"), 1);  // a fixed good stays on offer

  // Exactly the price is enough, and every row of the special good goes at once.
  tapGoods(*view, "元帅盔");
  pressButton(*view, "购买");
  EXPECT_EQ(gd().getMoney(), 0);
  const auto after = namesOf<BuyItem>(*view->equipListView);
  // 襄阳 and 彭城 both offered it; one purchase removes both rows.
  EXPECT_EQ(std::count(after.begin(), after.end(), "元帅盔"), 0);
  EXPECT_EQ(gd().shop["长安"], (world::UidList{"Quessan之弓"}));
  EXPECT_EQ(tradeSounds(), 2);
}

TEST_F(ShopViewTest, SellingPaysHalfThePriceForExactlyTheChosenPiece) {
  gd().addItem("恢复用豆", 3);
  gd().addItem("铁剑");
  gd().addItem("铁剑");
  gd().equipItems[1].exp = 30;
  // Remembered by item index, since the two swords share name and price and only this tells
  // afterwards which one was sold.
  const int second = gd().equipItems[1].itemIndex;
  auto view = open();

  tapStore(*view, 0);
  EXPECT_EQ(view->sellLabel->getString(), "恢复用豆");
  pressButton(*view, "卖出");
  // One unit goes at a time for half its price of 100: 1000 + 50. Each sword brings 1500 / 2 =
  // 750, hence 1800 further down.
  EXPECT_EQ(gd().getMoney(), 1050);
  EXPECT_EQ(view->title->getString(), "银两1050");
  EXPECT_EQ(columns(*rowsOf<KufangItem>(*view->kufangListView)[0])[1], "2");
  EXPECT_EQ(view->sellLabel->getString(), "");

  tapStore(*view, 2);  // the second sword
  pressButton(*view, "卖出");
  EXPECT_EQ(gd().getMoney(), 1800);
  ASSERT_EQ(gd().equipItems.size(), 1u);
  // The piece left over must be the first sword. A sale that searched by name could take the wrong
  // one.
  EXPECT_NE(gd().equipItems[0].itemIndex, second);
  EXPECT_EQ(tradeSounds(), 2);

  // Three beans less the one sold and this one leave a single unit, so the next sale empties the
  // stack.
  gd().subItem("恢复用豆", 1);
  tapStore(*view, 0);
  pressButton(*view, "卖出");  // the last bean: its row goes
  EXPECT_EQ(namesOf<KufangItem>(*view->kufangListView), (std::vector<std::string>{"铁剑"}));
  EXPECT_EQ(gd().getMoney(), 1850);
}

TEST_F(ShopViewTest, RefusalsShowATipAndChangeNothing) {
  gd().addItem("恢复用豆", 1);
  // One below the sword's price of 1500, the nearest amount that must still be refused.
  gd().money = 1499;
  struct Case {
    const char* what;
    std::function<void(ShopView&)> before;
    const char* button;
    const char* tip;
    bool buyKept, sellKept;
  };
  // The cases share one world and run in order: the only bean is used up in the fourth, and the
  // fifth changes the goods of 襄阳. A new case has to allow for what earlier ones left behind.
  const std::vector<Case> cases{
      {"buy without a choice", [](ShopView&) {}, "购买", homebase::TIP_NO_BUY_CHOICE, false, false},
      {"sell without a choice", [](ShopView&) {}, "卖出", homebase::TIP_NO_SELL_CHOICE, false, false},
      {"one unit short", [this](ShopView& v) { tapGoods(v, "铁剑"); }, "购买", homebase::TIP_NO_MONEY, true, false},
      {"a consumable used up since it was chosen",
       [this](ShopView& v) {
         tapStore(v, 0);
         gd().subItem("恢复用豆", 1);
       },
       "卖出", homebase::TIP_NOT_HELD, false, false},
      {"a special good bought out elsewhere",
       [this](ShopView& v) {
         tapGoods(v, "琥珀指环");
         gd().shop["襄阳"] = {"汗血宝马"};
       },
       "购买", homebase::TIP_NOT_OFFERED, false, false},
  };
  for (const Case& c : cases) {
    // The choice outlives a screen, so one kept by an earlier case would otherwise carry over into
    // the next.
    homebase::resetShopChoice();
    auto view = open();
    c.before(*view);
    // The snapshots come after the case's own step, because that step may itself take an item
    // away.
    const auto money = gd().getMoney();
    const auto items = gd().equipItems;
    const auto consumables = gd().consumeItems;
    audio()->clearCalls();
    pressButton(*view, c.button);
    EXPECT_EQ(tipShown(), c.tip) << c.what;
    EXPECT_EQ(gd().getMoney(), money) << c.what;
    EXPECT_EQ(gd().equipItems, items) << c.what;
    EXPECT_EQ(gd().consumeItems, consumables) << c.what;
    EXPECT_EQ(tradeSounds(), 0) << c.what;
    // Being short of money keeps the choice; a good no longer on offer clears it. The shared
    // choice and the label have to agree.
    EXPECT_EQ(!homebase::shopChoice().buy.empty(), c.buyKept) << c.what;
    EXPECT_EQ(view->buyLabel->getString().empty(), !c.buyKept) << c.what;
    EXPECT_EQ(homebase::shopChoice().sell.empty(), !c.sellKept) << c.what;
    advance(0.5);
    // Leaving the scene also ends the view's handlers, so the next case has a single shop
    // answering.
    view->removeFromParent();
  }
}

TEST_F(ShopViewTest, AStaleSellChoiceOfAPiecePaysNothingOnAnyScreen) {
  gd().addItem("铁剑");
  auto view = open();
  tapStore(*view, 0);
  // The piece goes onto a general, then the next home base builds a new shop screen.
  ASSERT_TRUE(gd().putEquipToWJ("主角", "wuqi", "铁剑"));
  view->unregisterHandlers();
  view->removeFromParent();
  gd().addItem("铁剑");  // another sword of the same name is no stand-in for the chosen one
  auto next = open();
  // The new screen still shows the old choice. It is found to be out of date only when the sale is
  // tried.
  EXPECT_EQ(next->sellLabel->getString(), "铁剑");
  pressButton(*next, "卖出");
  // The first press refuses and clears the choice. The second shows that the cleared choice
  // doesn't fall back on the new sword.
  pressButton(*next, "卖出");
  EXPECT_EQ(gd().getMoney(), 1000);
  EXPECT_EQ(gd().equipItems.size(), 1u);
  EXPECT_EQ(next->sellLabel->getString(), "");
}

TEST_F(ShopViewTest, ChoicesAreIndependentAndOutliveCloseAndTheScreen) {
  gd().addItem("恢复用米", 2);
  gd().money = 5000;
  int closed = 0;
  auto view = place(ShopView::create([&] { ++closed; }));
  view->show();
  tapGoods(*view, "神秘水");
  tapStore(*view, 0);
  EXPECT_EQ(view->buyLabel->getString(), "神秘水");
  EXPECT_EQ(view->sellLabel->getString(), "恢复用米");
  pressButton(*view, "关闭");
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(view->isVisible());
  view->show();
  // Bought without tapping the row again: the choice made before Close is still in force.
  pressButton(*view, "购买");
  EXPECT_EQ(gd().getConsumeItemCountById("神秘水"), 1);
  EXPECT_EQ(view->sellLabel->getString(), "恢复用米");  // the store choice stays
  EXPECT_EQ(homebase::shopChoice().sell, "恢复用米");

  view->unregisterHandlers();
  view->removeFromParent();
  auto next = place(ShopView::create([] {}));
  // Read without calling show(), so a new screen has to take over the stored choice when it is
  // created. The buy side is empty because the purchase used it up.
  EXPECT_EQ(next->sellLabel->getString(), "恢复用米");
  EXPECT_EQ(next->buyLabel->getString(), "");
}

TEST_F(ShopViewTest, TheMoneyTitleFollowsEveryChangeAndEveryShowing) {
  auto view = open();
  gd().neizhengUI.node = view;
  // Stands in for the bar, which normally supplies this function. The weak pointer keeps the world
  // state from holding the view alive, and a call after the view is gone does nothing.
  gd().neizhengUI.refreshShopMoney = [w = std::weak_ptr<ShopView>(view)] {
    if (auto v = w.lock()) v->refreshMoney();
  };
  view->setVisible(false);
  gd().addMoney(250);  // a battle reward while the shop is hidden
  // addMoney() calls the refresher even while the shop is hidden: 1000 + 250. The direct
  // subtraction that follows doesn't, so its result of 950 appears only with show().
  EXPECT_EQ(view->title->getString(), "银两1250");
  *gd().money -= 300;  // recruiting soldiers changes the money directly
  view->show();
  EXPECT_EQ(view->title->getString(), money());
  EXPECT_EQ(money(), "银两950");
}

// A sale of an item with an odd price, on small fixture rules (a sword of 301).
class ShopOddPriceTest : public HomeBaseTest {
 protected:
  // The base set-up has already built the campaign from the shipped rules. Here the rules are
  // loaded anew from two places: the campaign tables from the default directory, then the info
  // tables from the fixture directory. The directory has to be switched between the two loads, and
  // the check needs both done.
  void SetUp() override {
    HomeBaseTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadCampaignTables();
    rules::setDataDir(std::string(QUELT_TEST_DATA_DIR) + "/world");
    rules::loadInfoTables();
    rules::checkInfoTables();
  }
};

TEST_F(ShopOddPriceTest, HalfAnOddPriceIsRoundedDownSoMoneyStaysWhole) {
  gd().money = 0;
  gd().addItem("铁剑");
  gd().addItem("恢复用米", 1);
  auto view = place(ShopView::create([] {}));
  view->show();
  for (std::size_t i = 0; i < 2; ++i) {
    // Row 0 both times: the consumable is listed first, and once its only unit is sold the sword
    // moves up into its place.
    tapNode(*rowsOf<KufangItem>(*view->kufangListView).at(0));
    pressButton(*view, "卖出");
  }
  // The sword's 301 / 2 is 150.5 and pays 150, so the total is a whole 300.
  EXPECT_EQ(gd().getMoney(), 150 + 150);
  EXPECT_EQ(view->title->getString(), "银两300");
  EXPECT_TRUE(view->kufangListView->getItems().empty());
}

}  // namespace
}  // namespace homebase_test
