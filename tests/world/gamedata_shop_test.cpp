// Equipment and shop rules: who may wear what, equipping from the inventory
// and taking off, the goods and the buy-back list, buying and selling, the
// per-battle counters and the story scenes' general requests.
#include "engine/audio/AudioEngine.h"
#include "gamedata_fixture.h"
#include "world/GeneralDataConst.h"

namespace gamedata_test {
namespace {

using world::GameData;
namespace C = world::GeneralDataConst;

class ShopTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    startCampaign();
  }
  // Keeps the order and the duplicates of the list, so a comparison with the result checks the
  // inventory order as well as its content.
  std::vector<std::string> ids(const std::vector<world::EquipItem>& items) {
    std::vector<std::string> out;
    for (const auto& e : items) out.push_back(e.itemId);
    return out;
  }
  const world::EquipItem* inventoryPiece(const std::string& id) {
    for (const auto& e : gd().equipItems)
      if (e.itemId == id) return &e;
    return nullptr;
  }
  // Reads the live record, so call it again after each change of gear. An empty accessory slot
  // still gives an item to ask for its id.
  std::string worn(const std::string& uid, std::string_view slot) {
    return world::GeneralDataMgr::getEquip(uid, slot)->getId();
  }
};

// The groups overlap and none follows from another: "弓骑兵" is in isQiBing, isWu and isWu2 at once,
// "泰坦" is in isWu1 without being in isWu, and "忍者" is in none of the five.
TEST_F(ShopTest, ArmyGroups) {
  struct Case {
    const char* type;
    bool qiBing, wen, wu, wu1, wu2;
  };
  for (const Case& c : {Case{"弓兵", false, false, true, false, true}, Case{"泰坦", false, false, false, true, false},
                        Case{"黄金圣斗士", false, false, false, true, false},
                        Case{"弓骑兵", true, false, true, false, true}, Case{"骑兵", true, false, true, true, false},
                        Case{"策士", false, true, false, false, false}, Case{"飞将", true, false, true, true, false},
                        Case{"忍者", false, false, false, false, false}}) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(GameData::isQiBing(c.type), c.qiBing);
    EXPECT_EQ(GameData::isWen(c.type), c.wen);
    EXPECT_EQ(GameData::isWu(c.type), c.wu);
    EXPECT_EQ(GameData::isWu1(c.type), c.wu1);
    EXPECT_EQ(GameData::isWu2(c.type), c.wu2);
  }
}

TEST_F(ShopTest, WearablePiecesByArmyType) {
  for (const char* id : {"铁剑", "武官刀", "近战斧", "远射弓", "通用盾", "文官扇", "骑兵枪", "双兵刀"}) gd().addItem(id);
  // Same order as the addItem calls above, because getAllEquips filters the inventory without
  // sorting it. The empty type and "所有兵种" filter nothing out. "忍者", which belongs to no army
  // group, still gets "铁剑" and "通用盾", the two pieces that each type in the table may wear.
  const std::vector<std::string> all{"铁剑", "武官刀", "近战斧", "远射弓", "通用盾", "文官扇", "骑兵枪", "双兵刀"};
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"", all},
      {"所有兵种", all},
      {"弓兵", {"铁剑", "武官刀", "远射弓", "通用盾"}},
      {"泰坦", {"铁剑", "近战斧", "通用盾"}},
      {"忍者", {"铁剑", "通用盾"}},
      {"策士", {"铁剑", "通用盾", "文官扇", "双兵刀"}},
      {"骑兵", {"铁剑", "武官刀", "近战斧", "通用盾", "骑兵枪", "双兵刀"}},
  };
  for (const auto& [type, expected] : cases) EXPECT_EQ(ids(gd().getAllEquips(type)), expected) << type;
}

TEST_F(ShopTest, EquippingFromTheInventory) {
  gd().zhujiao.level = 12;  // new gear at level 12 would be level 4: a held piece keeps its own
  // Pieces are numbered as they arrive: the two "铁剑" get 1 and 2, "武官刀" 3 and "赤兔马" 4. The second
  // "铁剑" comes with level 3, which lets the checks below tell the two apart.
  gd().addItem("铁剑");
  gd().addItem("铁剑", 1, 3);
  gd().addItem("武官刀");
  gd().addItem("赤兔马");

  // One of two: the chosen one goes, the other stays; default gear stays off the list.
  ASSERT_TRUE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_WUQI), "铁剑", std::nullopt, std::nullopt, 2));
  EXPECT_EQ(worn("步兵1", C::EQUIP_WUQI), "铁剑");
  EXPECT_EQ(world::GeneralDataMgr::getEquip("步兵1", C::EQUIP_WUQI)->getLevel(), 3);
  EXPECT_EQ(ids(gd().equipItems), (std::vector<std::string>{"铁剑", "武官刀", "赤兔马"}));
  EXPECT_EQ(gd().equipItems[0].itemIndex, 1);

  // Replacing a real piece gives it back with its level and experience.
  world::GeneralDataMgr::getEquip("步兵1", C::EQUIP_WUQI)->addExp(30);
  // Without a number the call finds the piece by its id alone.
  ASSERT_TRUE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_WUQI), "武官刀"));
  EXPECT_EQ(worn("步兵1", C::EQUIP_WUQI), "武官刀");
  // "武官刀" leaves the middle of the list, and the "铁剑" it replaces is appended at the end, not put
  // back where it once stood.
  EXPECT_EQ(ids(gd().equipItems), (std::vector<std::string>{"铁剑", "赤兔马", "铁剑"}));
  EXPECT_EQ(gd().equipItems.back().level, 3);
  EXPECT_EQ(gd().equipItems.back().exp, world::ItemExp(30));
  // The returned piece gets the next new number after 1 to 4; its former number 2 is not used
  // again.
  EXPECT_EQ(gd().equipItems.back().itemIndex, 5);

  // An empty accessory slot gives nothing back.
  ASSERT_TRUE(gd().putEquipToWJ("主角", std::string(C::EQUIP_SHIPIN), "赤兔马"));
  EXPECT_EQ(worn("主角", C::EQUIP_SHIPIN), "赤兔马");
  EXPECT_EQ(ids(gd().equipItems), (std::vector<std::string>{"铁剑", "铁剑"}));

  // A piece not held is refused and nothing changes.
  EXPECT_FALSE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_WUQI), "远射弓"));
  // Two "铁剑" are held here, numbered 1 and 5. Number 2 belonged to the piece before it was worn,
  // so the request matches nothing, although the id alone would.
  EXPECT_FALSE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_WUQI), "铁剑", std::nullopt, std::nullopt, 2));
  EXPECT_EQ(worn("步兵1", C::EQUIP_WUQI), "武官刀");
  EXPECT_EQ(gd().equipItems.size(), 2u);
}

TEST_F(ShopTest, TakingOff) {
  gd().zhujiao.level = 12;
  gd().addItem("铁甲", 1, 4);
  gd().addItem("赤兔马");
  ASSERT_TRUE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_FANGJU), "铁甲"));
  ASSERT_TRUE(gd().putEquipToWJ("步兵1", std::string(C::EQUIP_SHIPIN), "赤兔马"));
  world::GeneralDataMgr::getEquip("步兵1", C::EQUIP_FANGJU)->addExp(55);
  // Both pieces have left the list, so whatever appears in it below was put there by
  // putEquipToList.
  ASSERT_TRUE(gd().equipItems.empty());

  // The placeholder names what takes the slot, not what comes off: the default armour goes on, and
  // "铁甲" returns to the list with its level 4 and the 55 experience it gained while worn.
  gd().putEquipToList("步兵1", std::string(C::EQUIP_FANGJU), "默认装备2");
  EXPECT_TRUE(gd().isDefaultEquip("步兵1", std::string(C::EQUIP_FANGJU), worn("步兵1", C::EQUIP_FANGJU)));
  ASSERT_EQ(ids(gd().equipItems), std::vector<std::string>{"铁甲"});
  EXPECT_EQ(gd().equipItems[0].level, 4);
  EXPECT_EQ(gd().equipItems[0].exp, world::ItemExp(55));

  gd().putEquipToList("步兵1", std::string(C::EQUIP_SHIPIN), "默认饰品");
  EXPECT_EQ(ids(gd().equipItems), (std::vector<std::string>{"铁甲", "赤兔马"}));

  // Default gear never goes to the inventory.
  gd().putEquipToList("步兵1", std::string(C::EQUIP_WUQI), "默认装备2");
  // The accessory slot was emptied above, so this second removal has no piece to give back. The
  // list stays at the two real pieces.
  gd().putEquipToList("步兵1", std::string(C::EQUIP_SHIPIN), "默认饰品");
  EXPECT_EQ(gd().equipItems.size(), 2u);
  EXPECT_FALSE(gd().isDefaultEquip("步兵1", std::string(C::EQUIP_WUQI), "铁剑"));
}

TEST_F(ShopTest, GoodsOfThePlayersCitiesThenTheFixedOnes) {
  gd().shili_chengchi["主角"] = {"虎牢关", "天水"};
  const std::vector<std::string> fixed{"恢复用豆", "恢复用米", "神秘水", "神秘酒", "铁盔", "铁甲", "铁剑"};
  // The goods of the cities come before the fixed ones, and repeats are kept: "金火罐炮" stands twice.
  std::vector<std::string> expected{"金火罐炮", "金火罐炮", "没羽箭"};
  expected.insert(expected.end(), fixed.begin(), fixed.end());
  EXPECT_EQ(gd().getAllCanBuyShopItems(), expected);

  std::vector<std::string> withLate = expected;
  withLate.insert(withLate.end(), {"Ferrowyn剑", "金甲圣衣"});
  struct Case {
    const char* platform;
    int rests;
    bool late;
  };
  // The two late goods need both a mobile platform and at least 50 in xiuxiCount: "android" lacks
  // them at 49 and has them at 50, while the desktop names lack them even at 80.
  for (const Case& c : {Case{"windows", 80, false}, Case{"linux", 80, false}, Case{"android", 49, false},
                        Case{"android", 50, true}, Case{"ios", 60, true}}) {
    engine::setPlatformName(c.platform);
    gd().xiuxiCount = c.rests;
    EXPECT_EQ(gd().getAllCanBuyShopItems(), c.late ? withLate : expected) << c.platform << " " << c.rests;
  }
}

TEST_F(ShopTest, BuyBackList) {
  gd().addItem("铁剑");
  gd().addItem("赤兔马");  // no price: not bought back
  gd().addItem("铁甲");
  auto list = gd().getAllCanSellShopItems();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].itemId, "铁剑");
  // An equipment entry carries the piece itself, so two pieces with the same id can be told apart
  // by their itemIndex.
  EXPECT_EQ(list[0].equip->itemIndex, 1);
  EXPECT_EQ(list[1].itemId, "铁甲");

  gd().addItem("恢复用米", 2);
  gd().addItem("恢复用豆");
  list = gd().getAllCanSellShopItems();
  ASSERT_EQ(list.size(), 4u);
  // Consumables come before equipment, even though these were added last. They take one entry per
  // id, with the count held and no piece attached.
  EXPECT_EQ(list[0], (world::SellEntry{"恢复用米", 2, std::nullopt}));
  EXPECT_EQ(list[1], (world::SellEntry{"恢复用豆", 1, std::nullopt}));
  EXPECT_EQ(list[2].itemId, "铁剑");
}

TEST_F(ShopTest, BuyingAndSellingKeepMoneyWhole) {
  gd().shop["襄阳"] = {"铁剑", "汗血宝马"};
  gd().shop["北平"] = {"铁剑"};
  ASSERT_TRUE(gd().buyItem("铁剑"));
  EXPECT_EQ(gd().getMoney(), 1000 - 301);
  // Buying a piece takes it out of the stock of both cities that offered it, not just one. The
  // other goods of "襄阳" stay.
  EXPECT_EQ(gd().shop.at("襄阳"), world::UidList{"汗血宝马"});
  EXPECT_TRUE(gd().shop.at("北平").empty());
  ASSERT_TRUE(gd().buyItem("恢复用米"));
  // "恢复用米" costs 301 as well, which leaves 1000 - 602 = 398.
  EXPECT_EQ(gd().getMoney(), 1000 - 602);

  // A sale pays half the price, rounded down.
  EXPECT_EQ(GameData::getSellPrice("铁剑"), 150);
  ASSERT_TRUE(gd().sellItem("铁剑", 1));
  ASSERT_TRUE(gd().sellItem("恢复用米"));
  // Each price is halved on its own: 301 / 2 gives 150 twice, so 398 + 300 = 698. Halving the sum
  // of 602 would give 301.
  EXPECT_EQ(gd().getMoney(), 1000 - 602 + 300);
  EXPECT_TRUE(gd().equipItems.empty());
  EXPECT_EQ(gd().getConsumeItemsCount(), 0);

  EXPECT_FALSE(gd().sellItem("铁剑"));     // not held
  EXPECT_FALSE(gd().buyItem("赤兔马"));    // no price
  // Below the price of 301, so the purchase fails on the money alone. The checks after it show
  // that a refusal neither charges nor hands out a piece.
  gd().money = 100;
  EXPECT_FALSE(gd().buyItem("铁剑"));      // too dear
  EXPECT_EQ(gd().getMoney(), 100);
  EXPECT_TRUE(gd().equipItems.empty());
}

TEST_F(ShopTest, PerBattleCountersAndBattleSounds) {
  auto* audio = dynamic_cast<engine::NullAudioEngine*>(&engine::audio());
  // The call log exists only on the null engine. With another engine the cast gives null, and the
  // test has to stop before audio is used.
  ASSERT_TRUE(audio);
  // The flags and the ChongJi entry are set first, so that the checks below can see
  // initWarVariable clear them.
  gd().war.story = true;
  gd().war.reborn = true;
  gd().war.fashulianji = true;
  gd().war.minjie50 = true;
  gd().war.ChongJi["主角"] = 4;
  gd().initWarVariable();
  EXPECT_EQ(gd().war.morvane, 1);
  EXPECT_EQ(gd().war.brondar, 1);
  EXPECT_EQ(gd().war.selquin, 1);
  EXPECT_FALSE(gd().war.story);
  EXPECT_FALSE(gd().war.reborn);
  EXPECT_FALSE(gd().war.fashulianji);
  EXPECT_FALSE(gd().war.minjie50);
  EXPECT_TRUE(gd().war.ChongJi.empty());
  std::vector<std::string> preloaded;
  for (const auto& call : audio->calls())
    if (call.op == "preloadEffect") preloaded.push_back(call.path);
  // Compares the whole log of preloads with the list, order included, so a sound preloaded twice
  // or before initWarVariable would fail here too.
  EXPECT_EQ(preloaded, world::battleSounds());
  EXPECT_EQ(preloaded.size(), 15u);
  EXPECT_EQ(preloaded.front(), "quelt/sound/Se_m_01.wav");
}

TEST_F(ShopTest, StoryScenesAddGeneralsAndSetTheirGear) {
  gd().zhujiao.level = 8;
  // With false the request adds nobody; the same request with true registers the general.
  gd().addGeneral("苍岚", false, 3);
  EXPECT_FALSE(world::GeneralDataMgr::isExisted("苍岚"));
  gd().addGeneral("苍岚", true, 3);
  auto g = world::GeneralDataMgr::isExisted("苍岚");
  ASSERT_TRUE(g);
  // The level comes from the protagonist's 8, not from the 3 in the request.
  EXPECT_EQ(g->getLevel(), 8);
  EXPECT_EQ(g->getSide(), "player");
  EXPECT_TRUE(gd().isDefaultEquip("苍岚", std::string(C::EQUIP_WUQI), worn("苍岚", C::EQUIP_WUQI)));

  gd().setPlayerGeneralEquips("苍岚", "铁剑", 3, "铁甲", 2, "赤兔马");
  EXPECT_EQ(worn("苍岚", C::EQUIP_WUQI), "铁剑");
  EXPECT_EQ(worn("苍岚", C::EQUIP_FANGJU), "铁甲");
  EXPECT_EQ(worn("苍岚", C::EQUIP_SHIPIN), "赤兔马");
  // The accessory stays when the request names the default gear; nothing
  // replaced goes to the inventory.
  gd().setPlayerGeneralEquips("苍岚", "武官刀", 1, "铁甲", 1, "默认装备");
  EXPECT_EQ(worn("苍岚", C::EQUIP_WUQI), "武官刀");
  EXPECT_EQ(worn("苍岚", C::EQUIP_SHIPIN), "赤兔马");
  // Unlike putEquipToWJ, this call drops what it replaces: the "铁剑" that made way for "武官刀" is not
  // in the list.
  EXPECT_TRUE(gd().equipItems.empty());
}

}  // namespace
}  // namespace gamedata_test
