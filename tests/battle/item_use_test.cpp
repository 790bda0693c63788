// Item use on the battle map: every consumable's effect with the inventory
// before and after, the icons over user and target, the result panel, the
// spending rules of the sides and the item command's input blocker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CharViewConst.h"
#include "battle/ItemUse.h"
#include "battle/Magic.h"
#include "engine/Sprite.h"
#include "magic_support.h"

namespace {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using battle::ItemUse;
using magic_test::MagicTest;

class ItemTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    log.watch({EC::ADD_NONTOUCH_LAYER, EC::REMOVE_NONTOUCH_LAYER, EC::GENERAL_ACTION_DONE});
  }

  static int stock(const std::string& item) {
    const auto& items = world::gameData().consumeItems;
    auto it = items.find(item);
    return it == items.end() ? 0 : it->second;
  }

  // The item icon a use puts on a unit's node (centred on the cell, above
  // everything of the unit), or null.
  static engine::NodePtr iconOn(const GeneralPtr& unit) {
    for (const engine::NodePtr& child : unit->getChildren()) {
      if (child->getLocalZOrder() == 1000 && std::dynamic_pointer_cast<engine::Sprite>(child) &&
          child->getPositionX() == 24) {
        return child;
      }
    }
    return nullptr;
  }

  static bool hasEffectOn(const GeneralPtr& unit) {
    for (const engine::NodePtr& child : unit->getChildren())
      if (std::dynamic_pointer_cast<battle::Magic>(child)) return true;
    return false;
  }

  int calls = 0;
};

TEST_F(ItemTest, EveryConsumableOnAPlayerUnit) {
  struct Case {
    const char* item;
    bool hurt;            // the unit starts at 50 HP and no MP
    const char* cured;    // a status the unit holds before, which the item cures
    const char* given;    // a status the item gives
    const char* stat;     // a base stat the item raises by 2
    int levels;           // levels the item gives
    bool promotes;        // the class rises one tier (from level 25 on)
    bool panel;           // a gain goes through the result panel
    int level = 0;        // the unit's level, when not the registered one
  };
  const std::vector<Case> cases = {
      {"恢复用豆", true, "", "", "", 0, false, true},
      {"恢复用米", true, "", "", "", 0, false, true},
      {"恢复用桃", true, "", "", "", 0, false, true},
      {"神秘水", true, "", "", "", 0, false, true},
      {"神秘酒", true, "", "", "", 0, false, true},
      {"兴奋剂", false, "混乱", "", "", 0, false, false},
      {"止咳药", false, "禁咒", "", "", 0, false, false},
      {"膏药", false, "麻痹", "", "", 0, false, false},
      {"解毒药", false, "中毒", "", "", 0, false, false},
      {"印绶", true, "", "", "", 0, true, true, 30},
      {"经验果", true, "", "", "", 1, false, false},
      {"武力果", false, "", "攻击力上升", "wuli", 0, false, false},
      {"智力果", false, "", "精神力上升", "zhili", 0, false, false},
      {"敏捷果", false, "", "爆发力上升", "minjie", 0, false, false},
      {"好运果", false, "", "士气上升", "yunqi", 0, false, false},
      {"统率力果", false, "", "防御上升", "tongshuai", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    freshMap({"..........", "..........", "..........", ".........."});
    hurtViews.clear();
    world::gameData().consumeItems.clear();
    world::gameData().consumeItems[c.item] = 2;
    GeneralPtr unit = addUnit("步兵1", "player", 2, 2);
    if (c.level) unit->model->setLevel(c.level);
    if (c.hurt) {
      unit->battleModel->subHp(unit->getCurrentHp() - 50);
      unit->battleModel->subMp(unit->getCurrentMp());
    }
    if (*c.cured) unit->getStatusMgr().addStatus(c.cured);
    const int hp = unit->getCurrentHp();
    const int mp = unit->getCurrentMp();
    const int level = unit->getLevel();
    const std::string profession = unit->getProfessionName();
    const double stat = *c.stat ? unit->model->getPropNumber(c.stat) : 0;
    const rules::ConsumableRow& row = *rules::ItemTypeInfo().find(c.item);

    calls = 0;
    ItemUse::start(c.item, unit, unit, [this] { ++calls; });
    EXPECT_EQ(stock(c.item), 1);  // spent before anything is shown
    if (*c.given && std::string(c.given) == "士气上升") {
      advance(0.45);
      EXPECT_TRUE(hasEffectOn(unit));  // the status row's own effect
    }
    settle();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hurtViews.size(), c.panel ? 1u : 0u);
    // Gains fill up to the maxima of the unit as it is after the item.
    EXPECT_EQ(unit->getCurrentHp(), c.panel ? std::min(unit->getMaxHp(), hp + row.hpAdd.value_or(0)) : hp);
    EXPECT_EQ(unit->getCurrentMp(), c.panel ? std::min(unit->getMaxMp(), mp + row.mpAdd.value_or(0)) : mp);
    if (*c.cured) {
      EXPECT_FALSE(unit->hasStatus(c.cured));
    }
    if (*c.given) {
      EXPECT_TRUE(unit->hasStatus(c.given));
    }
    if (*c.stat) {
      EXPECT_EQ(unit->model->getPropNumber(c.stat), stat + 2);
    }
    EXPECT_EQ(unit->getLevel(), level + c.levels);
    EXPECT_EQ(unit->getProfessionName() != profession, c.promotes);
  }
}

TEST_F(ItemTest, APromotionThatCannotApplyIsRefusedAndNotSpent) {
  world::gameData().consumeItems["印绶"] = 2;
  GeneralPtr unit = addUnit("步兵1", "player", 2, 2);
  unit->model->setLevel(30);  // one class up from here, the next only at 50
  unit->battleModel->subHp(unit->getCurrentHp() - 50);
  ItemUse::start("印绶", unit, unit, [this] { ++calls; });
  settle();
  ASSERT_EQ(calls, 1);
  EXPECT_EQ(stock("印绶"), 1);
  const std::string risen = unit->getProfessionName();
  unit->battleModel->subHp(unit->getCurrentHp() - 50);
  hurtViews.clear();

  // The class cannot rise now: nothing is spent, nothing changes, the use
  // ends at once (the refill it comes with is no reason to spend it).
  EXPECT_FALSE(ItemUse::canUse("印绶", *unit));
  EXPECT_TRUE(ItemUse::canUse("恢复用豆", *unit));
  ItemUse::start("印绶", unit, unit, [this] { ++calls; });
  EXPECT_EQ(calls, 2);
  settle();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(stock("印绶"), 1);
  EXPECT_EQ(unit->getProfessionName(), risen);
  EXPECT_EQ(unit->getCurrentHp(), 50);
  EXPECT_TRUE(hurtViews.empty());
}

TEST_F(ItemTest, TheLastItemLeavesTheInventoryAndOtherSidesSpendNothing) {
  world::gameData().consumeItems["恢复用豆"] = 1;
  GeneralPtr player = addUnit("步兵1", "player", 2, 2);
  GeneralPtr enemy = addUnit("步兵2", "enemy", 4, 4);
  ItemUse::start("恢复用豆", enemy, enemy);
  settle();
  EXPECT_EQ(stock("恢复用豆"), 1);
  ItemUse::start("恢复用豆", player, player);
  EXPECT_FALSE(world::gameData().consumeItems.contains("恢复用豆"));
  settle();
}

TEST_F(ItemTest, TheIconRisesOverTheUserAndSinksOverTheTarget) {
  world::gameData().consumeItems["恢复用豆"] = 3;
  GeneralPtr user = addUnit("步兵1", "player", 2, 2);
  GeneralPtr target = addUnit("步兵2", "player", 2, 3);
  target->battleModel->subHp(100);
  ItemUse::start("恢复用豆", user, target, [this] { ++calls; });
  ASSERT_NE(iconOn(user), nullptr);
  EXPECT_FLOAT_EQ(iconOn(user)->getPositionY(), 24);
  EXPECT_EQ(iconOn(target), nullptr);
  advance(0.2);
  EXPECT_NEAR(iconOn(user)->getPositionY(), 29, 0.5);
  advance(0.25);
  EXPECT_EQ(iconOn(user), nullptr);
  ASSERT_NE(iconOn(target), nullptr);
  EXPECT_LT(iconOn(target)->getPositionY(), 34);
  EXPECT_GT(iconOn(target)->getPositionY(), 24);
  EXPECT_TRUE(hurtViews.empty());
  advance(0.4);
  EXPECT_EQ(iconOn(target), nullptr);
  ASSERT_EQ(hurtViews.size(), 1u);
  EXPECT_EQ(hurtViews[0].hurters.at(0).general, target);
  EXPECT_EQ(hurtViews[0].hurters.at(0).hpDamge, -100);
  EXPECT_EQ(calls, 0);  // the panel applies the gain first
  advance(0.5);
  EXPECT_EQ(calls, 1);

  // On itself only the sinking icon, and at full HP no panel: the callback
  // comes with the end of the icon.
  ItemUse::start("恢复用豆", user, user, [this] { ++calls; });
  ASSERT_NE(iconOn(user), nullptr);
  EXPECT_FLOAT_EQ(iconOn(user)->getPositionY(), 34);
  advance(0.35);
  EXPECT_EQ(calls, 1);
  advance(0.1);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(hurtViews.size(), 1u);
}

TEST_F(ItemTest, TheItemUsedWhenHurtNeedsAStockOnlyOnThePlayersSide) {
  world::gameData().consumeItems["恢复用豆"] = 1;
  core::Value pouch = core::Value::record({{"shipinId", "药囊"}});
  GeneralPtr player = addUnit("步兵1", "player", 2, 2, pouch);
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 2, 4, pouch.deepCopy());
  ASSERT_TRUE(player->isCanUseItemWhenHurt());

  player->subHp(0, [this] { ++calls; });  // no loss, no item
  EXPECT_EQ(calls, 1);
  player->subHp(5, [this] { ++calls; });
  EXPECT_EQ(stock("恢复用豆"), 0);  // the use takes it at once
  EXPECT_EQ(calls, 1);              // the loss completes with the use
  settle();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(player->getCurrentHp(), player->getMaxHp());
  player->subHp(5);  // the last one is gone
  settle();
  EXPECT_EQ(player->getCurrentHp(), player->getMaxHp() - 5);
  EXPECT_EQ(hurtViews.size(), 1u);

  enemy->subHp(5);
  settle();
  enemy->subHp(5);
  settle();
  EXPECT_EQ(hurtViews.size(), 3u);
  EXPECT_EQ(enemy->getCurrentHp(), enemy->getMaxHp());
  EXPECT_FALSE(world::gameData().consumeItems.contains("恢复用豆"));

  // A unit brought down uses nothing.
  enemy->subHp(enemy->getMaxHp() * 2);
  settle();
  EXPECT_EQ(hurtViews.size(), 3u);
}

TEST_F(ItemTest, TheItemUsedWhenHurtLetsTheUnitsStrikeAndHurtEnd) {
  // A unit hurt in the middle of its counter, or while its hurt plays: the
  // item it uses beside the attack (the cheer, the heal on the result panel)
  // must not cut off what the attack waits for.
  core::Value pouch = core::Value::record({{"shipinId", "药囊"}});
  GeneralPtr enemy = addUnit("骑兵1", "enemy", 2, 4, pouch);
  enemy->showAnimation("attack", "down", [this] { ++calls; });
  enemy->subHp(5);
  settle();
  EXPECT_EQ(calls, 1);
  enemy->hurt(5, 0, [this] { ++calls; });
  enemy->subHp(5);
  settle();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(enemy->getCurrentHp(), enemy->getMaxHp());
}

TEST_F(ItemTest, TheItemCommandBlocksInputUntilTheUsersActionEnds) {
  world::gameData().consumeItems["恢复用豆"] = 2;
  GeneralPtr user = addUnit("步兵1", "player", 2, 2);
  GeneralPtr target = addUnit("步兵2", "player", 2, 3);
  target->battleModel->subHp(100);
  const int hp = target->getCurrentHp();
  user->useItem(target, "恢复用豆");
  EXPECT_EQ(blockerLines(), std::vector<std::string>{"+ItemUse流程Start"});
  EXPECT_EQ(stock("恢复用豆"), 1);
  advance(1);
  EXPECT_FALSE(user->isActionDone());  // the panel still runs
  EXPECT_EQ(blockerLines().size(), 1u);
  settle();
  EXPECT_EQ(target->getCurrentHp(), hp + 100);
  EXPECT_TRUE(user->isActionDone());
  EXPECT_FALSE(target->isActionDone());
  EXPECT_EQ(log.count(EC::GENERAL_ACTION_DONE), 1u);
  EXPECT_EQ(blockerLines(), (std::vector<std::string>{"+ItemUse流程Start", "-"}));
}

TEST_F(ItemTest, AnItemWithoutAConsumableRowStops) {
  world::gameData().consumeItems["短剑"] = 1;
  GeneralPtr unit = addUnit("步兵1", "player", 2, 2);
  for (const char* id : {"无名之物", "短剑"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(ItemUse::start(id, unit, unit), std::exception);
  }
  EXPECT_EQ(stock("短剑"), 1);
}

}  // namespace
