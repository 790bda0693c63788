// The shipped army, general, item and status tables: they load and check, and
// the rows the game's rules give are there exactly as given.
#include <gtest/gtest.h>

#include "rules/InfoUtil.h"
#include "unit_tables_fixture.h"

using namespace rules;
using unit_tables_test::ShippedInfoTables;

// The body does no loading of its own; it relies on the fixture and only asks whether the rule
// data ended up loaded.
TEST_F(ShippedInfoTables, LoadAndCheckPass) { EXPECT_TRUE(isRuleDataLoaded()); }

TEST_F(ShippedInfoTables, ConsumablesAreTheSixteenGivenRows) {
  ASSERT_EQ(ItemTypeInfo().size(), 16u);
  struct Case {
    const char* name;
    // Optional so that an absent column stays distinct from 0. The fruits without a price have no
    // cost at all, whereas 经验果 carries an hpAdd and mpAdd of 0, and an empty optional does not
    // equal 0.
    std::optional<int> cost;
    const char* icon;
    const char* effectDesc;
    std::optional<int> hpAdd, mpAdd;
    std::optional<std::string> statusRemove, outStatus;
  };
  // The first eight members are positional, and {} stands for a column that the row does not have.
  // 好运果 shows why the last two texts are checked apart: its description says 运气上升, while the
  // status it gives is 士气上升.
  const Case cases[] = {
      {"恢复用豆", 100, "2", "恢复HP", 100, {}, {}, {}},
      {"恢复用桃", 700, "4", "恢复HP", 2000, {}, {}, {}},
      {"神秘酒", 200, "6", "恢复MP", {}, 300, {}, {}},
      {"止咳药", 300, "10", "治疗禁咒", {}, {}, "禁咒", {}},
      {"印绶", 1000, "11", "兵种上升", 999, 999, {}, {}},
      {"敏捷果", {}, "15", "爆发力上升", {}, {}, {}, "爆发力上升"},
      {"好运果", {}, "16", "运气上升", {}, {}, {}, "士气上升"},
      {"经验果", 1000, "17", "等级上升", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    // Adds the row's name to each failure in this pass, since the checks below do not print it.
    SCOPED_TRACE(c.name);
    const ConsumableRow* r = ItemTypeInfo().find(c.name);
    // Must be an ASSERT: the lines after it read through the pointer, and an EXPECT would let them
    // run on null.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, "消耗品");
    EXPECT_EQ(r->cost, c.cost);
    EXPECT_EQ(r->icon, c.icon);
    EXPECT_EQ(r->effectDesc, c.effectDesc);
    EXPECT_EQ(r->hpAdd, c.hpAdd);
    EXPECT_EQ(r->mpAdd, c.mpAdd);
    EXPECT_EQ(r->statusRemove, c.statusRemove);
    EXPECT_EQ(r->outStatus, c.outStatus);
  }
  const ConsumableRow* yin = ItemTypeInfo().find("印绶");
  // Fields outside the shared table of cases get their own checks. 印绶 raises the army by one step
  // and 经验果 the level by one, next to their HP and MP columns.
  EXPECT_EQ(yin->armyUp, 1);
  const ConsumableRow* exp = ItemTypeInfo().find("经验果");
  EXPECT_EQ(exp->levelAdd, 1);
  const ConsumableRow* tong = ItemTypeInfo().find("统率力果");
  ASSERT_TRUE(tong->addProps);
  EXPECT_EQ(tong->addProps->size(), 1u);
  // The second argument is the fallback for a missing property. With 0 as fallback, a lost entry
  // reads 0 and fails against 2; the size check rules out any extra property.
  EXPECT_EQ(tong->addProps->get("tongshuai", 0), 2);
  EXPECT_EQ(tong->outStatus, "防御上升");
  EXPECT_FALSE(tong->cost);
}

TEST_F(ShippedInfoTables, QuotedEquipmentRows) {
  const EquipRow* qx = EquipTypeInfo().find("七星剑");
  ASSERT_NE(qx, nullptr);
  EXPECT_EQ(qx->cost, 7500);
  EXPECT_EQ(qx->type, "武器");
  EXPECT_EQ(qx->detailType, "宝剑");
  EXPECT_EQ(qx->icon, "36");
  EXPECT_EQ(qx->maxLevel, 9);
  EXPECT_EQ(qx->maxExp, 100);
  EXPECT_EQ(qx->addAbility->abilityName, "mentality");
  EXPECT_EQ(qx->addAbility->baseValue, 30);
  EXPECT_EQ(qx->addAbility->addtionValue, 20);
  // The limit can name a group instead of an army type. Such names are resolved by getArmyMapping,
  // which has a row for 所有文官 and for the groups the weapons below use.
  EXPECT_EQ(qx->armyLimits, (std::vector<std::string>{"所有文官"}));
  // The effect type is a list, even when it holds a single id from EquipEffectInfo.
  EXPECT_EQ(qx->effect->type, (std::vector<int>{15}));
  // Compared exactly, without a tolerance, so the loaded number must be the same double as the
  // literal 0.3.
  EXPECT_EQ(qx->effect->getNumber(), 0.3);
  EXPECT_EQ(qx->effectDesc, "策略命中率+30%");

  // An auxiliary item has none of the weapon columns: no detail type, level cap, ability or effect
  // object. effectDesc can still be filled, so the text says nothing about whether effect is set.
  const EquipRow* sl = EquipTypeInfo().find("三略");
  ASSERT_NE(sl, nullptr);
  EXPECT_EQ(sl->type, "辅助");
  EXPECT_FALSE(sl->detailType);
  EXPECT_FALSE(sl->maxLevel);
  EXPECT_FALSE(sl->addAbility);
  EXPECT_FALSE(sl->effect);
  EXPECT_EQ(sl->icon, "80");
  EXPECT_EQ(sl->armyLimits, (std::vector<std::string>{"所有兵种"}));
  EXPECT_EQ(sl->effectDesc, "每回合MP+10%");

  const EquipRow* wh = EquipTypeInfo().find("五火神焰扇");
  ASSERT_NE(wh, nullptr);
  EXPECT_EQ(wh->cost, 10000);
  EXPECT_EQ(wh->detailType, "扇");
  EXPECT_EQ(wh->icon, "34");
  EXPECT_EQ(wh->effect->type, (std::vector<int>{13}));
  EXPECT_EQ(wh->effect->getNumber(), 1.3);
  // magicTypes narrows the effect to certain elements. The factor 1.3 belongs to fire here,
  // whereas 七星剑 is checked without such a list.
  EXPECT_EQ(wh->effect->magicTypes, (std::vector<std::string>{"fire"}));

  struct Weapon {
    const char* name;
    int cost;
    const char* icon;
    int base, add;
    const char* limit;
    const char* effectDesc;
  };
  // All three rows are expected under the detail type 剑, Obrisk斧 included, so the type must be
  // read from its column and not from the ending of the name. None of them has an effect object,
  // though each has a description.
  for (const Weapon& w : {Weapon{"倚天剑", 10000, "23", 30, 20, "所有近程武官", "格挡率+25%"},
                          Weapon{"Obrisk斧", 20000, "130", 30, 30, "所有兵种", "必暴击"},
                          Weapon{"Ferrowyn剑", 50000, "114", 30, 30, "所有兵种", "几率提升五维"}}) {
    SCOPED_TRACE(w.name);
    const EquipRow* r = EquipTypeInfo().find(w.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->cost, w.cost);
    EXPECT_EQ(r->detailType, "剑");
    EXPECT_EQ(r->icon, w.icon);
    EXPECT_EQ(r->addAbility->abilityName, "attack");
    EXPECT_EQ(r->addAbility->baseValue, w.base);
    EXPECT_EQ(r->addAbility->addtionValue, w.add);
    EXPECT_EQ(r->armyLimits, (std::vector<std::string>{w.limit}));
    EXPECT_FALSE(r->effect);
    EXPECT_EQ(r->effectDesc, w.effectDesc);
  }
}

TEST_F(ShippedInfoTables, EffectVocabularyIsTwentyEightIdsInOrder) {
  const auto& all = EquipEffectInfo::all();
  // The position fixes the id: index 0 holds 1 and index 27 holds 28. A gap, a repeat or a swap
  // breaks the run.
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].value, static_cast<int>(i + 1));
  // Equipment rows store these ids as bare numbers, so inserting an effect in the middle would
  // silently give existing items another meaning. The named constants are pinned for that reason.
  EXPECT_EQ(EquipEffectInfo::EFFECT_ADD_PROP.value, 4);
  EXPECT_EQ(EquipEffectInfo::EFFECT_MAGIC_MPCOST.value, 17);
  EXPECT_EQ(EquipEffectInfo::EFFECT_WHEN_HURT_USE_ITEM.value, 27);
  EXPECT_EQ(EquipEffectInfo::find(28)->key, "EFFECT_TURN_BEGIN_REMOVE_STATUS");
  // Together with the hit on 28 this marks the end of the range.
  EXPECT_EQ(EquipEffectInfo::find(29), nullptr);
}

TEST_F(ShippedInfoTables, ShopPriceList) {
  const auto& shop = ShopItemsInfo();
  // Stops here on a wrong size, because the checks below index the list directly, up to 46.
  ASSERT_EQ(shop.size(), 47u);
  EXPECT_EQ(shop[0].itemId, "恢复用豆");
  EXPECT_EQ(shop[0].sellLevel, 1);
  // No limit level means an empty optional, not 0.
  EXPECT_FALSE(shop[0].limitLevel);
  EXPECT_EQ(shop[1].itemId, "短剑");
  EXPECT_EQ(shop[1].limitLevel, 12);
  EXPECT_EQ(shop[10].itemId, "解毒药");
  EXPECT_EQ(shop[10].sellLevel, 5);
  EXPECT_EQ(shop[14].itemId, "皮盾");
  EXPECT_EQ(shop[14].sellLevel, 10);
  // 皮盾 has the limit level 21 and 铜盾 the sell level 22, so the better shield takes over where the
  // other one stops. 铜盾 itself has no limit.
  EXPECT_EQ(shop[14].limitLevel, 21);
  EXPECT_EQ(shop[19].itemId, "印绶");
  EXPECT_EQ(shop[19].sellLevel, 12);
  EXPECT_EQ(shop[28].itemId, "皮衣");
  EXPECT_EQ(shop[28].limitLevel, 25);
  EXPECT_EQ(shop[31].itemId, "铜盾");
  EXPECT_EQ(shop[31].sellLevel, 22);
  EXPECT_FALSE(shop[31].limitLevel);
  EXPECT_EQ(shop[44].itemId, "战斗服");
  EXPECT_EQ(shop[44].sellLevel, 26);
  EXPECT_EQ(shop[46].itemId, "神秘酒");
  EXPECT_EQ(shop[46].sellLevel, 30);
}

TEST_F(ShippedInfoTables, StatusRows) {
  struct Case {
    const char* name;
    const char* icon;
    int lastRounds;
  };
  // Icons are text and may be a word, such as du, or a number. Several statuses share one: 飞戟, 撒手锏
  // and 回马枪 all use 21 but last 2, 4 and 3 rounds.
  for (const Case& c : {Case{"中毒", "du", 2}, Case{"飞戟", "21", 2}, Case{"撒手锏", "21", 4}, Case{"无敌斩", "32", 2},
                        Case{"劲透一击", "33", 4}, Case{"绝对防御", "31", 4}, Case{"回马枪", "21", 3},
                        Case{"初级防御", "31", 3}, Case{"雷霆一击", "30", 3}, Case{"致命一击", "34", 6},
                        Case{"北冥神功", "37", 8}, Case{"乾坤大挪移", "36", 7}, Case{"九阳神功", "35", 9},
                        Case{"龙象般若功", "38", 10}, Case{"五维大幅上升", "21", 2}, Case{"全属性下降", "14", 2}}) {
    SCOPED_TRACE(c.name);
    const StatusRow* r = InfoUtil::getStatusConfig(c.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->icon, c.icon);
    EXPECT_EQ(r->getLastRounds(), c.lastRounds);
  }
  const StatusRow* up = InfoUtil::getStatusConfig("全属性上升");
  EXPECT_EQ(up->type, "addProp");
  // A combined status lists the names of its parts, in order, instead of carrying the values
  // itself.
  EXPECT_EQ(up->subStatuses, (std::vector<std::string>{"能力上升", "爆发力上升", "士气上升", "防御上升"}));
  EXPECT_EQ(up->animationConfig->res, "Meff_21");
  // The action name is the sheet name followed by (state): Meff_21 becomes Meff_21(state).
  EXPECT_EQ(up->animationConfig->getAction(), "Meff_21(state)");
  EXPECT_EQ(up->animationConfig->getStartIndex(), 1);
  EXPECT_EQ(up->animationConfig->frameLen, 20);
  const StatusRow* big = InfoUtil::getStatusConfig("五维大幅上升");
  EXPECT_EQ(big->subStatuses->front(), "能力大幅上升");
  const StatusRow* down = InfoUtil::getStatusConfig("全属性下降");
  // The lowering counterpart of 全属性上升, recognised through isSubProp, where the raising one is
  // checked by its type text.
  EXPECT_TRUE(down->isSubProp());
  EXPECT_EQ(down->subStatuses, (std::vector<std::string>{"能力下降", "爆发力下降", "士气下降", "防御下降"}));
  EXPECT_EQ(down->animationConfig->res, "Meff_14");
  EXPECT_EQ(down->animationConfig->getAction(), "Meff_14(state)");
  EXPECT_EQ(down->animationConfig->getStartIndex(), 1);
  EXPECT_EQ(down->animationConfig->frameLen, 9);
  // The order is part of the check, as the list is compared whole.
  EXPECT_EQ(StatusMappingInfo().badStatuses,
            (std::vector<std::string>{"中毒", "混乱", "麻痹", "定身", "封咒", "禁咒"}));
}

TEST_F(ShippedInfoTables, GeneralAndProfessionRows) {
  const GeneralRow* zj = GeneralInfo().find("主角");
  ASSERT_NE(zj, nullptr);
  EXPECT_EQ(zj->armyType, "主角兵种");
  // Refers to the special attacks by key; 神鬼乱舞 is one of the BigAttackInfo rows.
  EXPECT_EQ(zj->bigAttack, "神鬼乱舞");
  EXPECT_EQ(zj->head, "302");
  EXPECT_EQ(zj->hpAddRate, 7);
  EXPECT_EQ(zj->mpAddRate, 5);
  // A number and not a bool, hence the comparison with 1 here and 0 for 炮车.
  EXPECT_EQ(zj->isFamous, 1);
  for (int v : {zj->wuli, zj->tongshuai, zj->zhili, zj->minjie, zj->yunqi}) EXPECT_EQ(v, 5);
  // Talent slots are counted from 1 to 6, not from 0. The hero has none, and 炮车 below fills just
  // the first.
  for (int s = 1; s <= 6; ++s) EXPECT_FALSE(zj->getTianfu(s));
  EXPECT_FALSE(zj->animation);
  EXPECT_TRUE(zj->desc);

  const GeneralRow* pc = GeneralInfo().find("炮车");
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->armyType, "炮车");
  EXPECT_EQ(pc->isFamous, 0);
  // The text "0" is a real value, not a sign that the head is absent.
  EXPECT_EQ(pc->head, "0");
  // Three entries are kept even though all name the same sprite, so the list must not be reduced
  // to its distinct values.
  EXPECT_EQ(pc->animation, (std::vector<std::string>{"326", "326", "326"}));
  EXPECT_EQ(pc->getTianfu(1), "加命中率A");
  for (int s = 2; s <= 6; ++s) EXPECT_FALSE(pc->getTianfu(s));

  const ProfessionRow* yz = InfoUtil::getProfessionConfig("义贼");
  ASSERT_NE(yz, nullptr);
  // The profession's name and its army type are separate: 义贼 belongs to 贼兵, while 战车 below has the
  // same word for both.
  EXPECT_EQ(yz->type, "贼兵");
  EXPECT_EQ(yz->movement, 5);
  EXPECT_EQ(yz->attackRangeType, "RANGE_RECT_8");
  // Each strategy is paired with the level that goes with it, and the pairs are listed by rising
  // level: 1, 8, 15.
  EXPECT_EQ(yz->magics, (std::vector<ProfessionMagic>{{1, "落石"}, {8, "咒骂"}, {15, "山崩"}}));
  EXPECT_EQ(yz->animation.player, "351");
  for (auto [name, type, move, sprite] : {std::tuple{"圣麟骑", "骑兵", 7, "353"}, std::tuple{"战车", "战车", 7, "241"}}) {
    const ProfessionRow* p = InfoUtil::getProfessionConfig(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->type, type);
    EXPECT_EQ(p->movement, move);
    EXPECT_EQ(p->attackRangeType, "RANGE_RECT_8");
    // A profession without strategies has no list at all, so the optional must be tested before
    // its size is read.
    EXPECT_FALSE(p->magics);
    EXPECT_EQ(*p->animation.forSide("enemy"), sprite);
  }
  const ProfessionRow* xr = InfoUtil::getProfessionConfig("仙人");
  ASSERT_NE(xr, nullptr);
  EXPECT_EQ(xr->movement, 5);
  EXPECT_EQ(xr->attackRangeType, "RANGE_CIRCLE_40");
  ASSERT_EQ(xr->magics->size(), 33u);
  // All 33 strategies stand at level 1, unlike the staggered levels of 义贼.
  for (const auto& m : *xr->magics) EXPECT_EQ(m.level, 1);
  EXPECT_EQ(xr->animation.friendSide, "108");

  // The letter at the end of the talent ranks it: A gives 40%, B 30% and C 20%.
  EXPECT_EQ(*getTianfuDesc("加命中率A"), "命中率加40%");
  EXPECT_EQ(*getTianfuDesc("加命中率B"), "命中率加30%");
  EXPECT_EQ(*getTianfuDesc("加命中率C"), "命中率加20%");
  EXPECT_EQ(*getTianfuDesc("引导攻击S"), "自带2次引导攻击");
}

TEST_F(ShippedInfoTables, ArmySideTables) {
  ASSERT_EQ(ArmyMappingInfo().size(), 4u);
  EXPECT_EQ(*getArmyMapping("所有远程武官"), (std::vector<std::string>{"弓兵", "弓骑兵", "炮车", "弩兵", "皇帝"}));
  EXPECT_EQ(*getArmyMapping("所有近程武官"),
            (std::vector<std::string>{"君主", "步兵", "骑兵", "西凉骑", "贼兵", "武道家", "驯熊师", "驯虎师", "白马骑",
                                      "红马骑", "先锋骑", "海盗"}));
  EXPECT_EQ(*getArmyMapping("所有文官"), (std::vector<std::string>{"策士", "骑马策士", "道士", "咒术士", "都督", "仙人"}));
  // Despite its name this group is not the sum of the others: 仙人 is in 所有文官 and 弩兵 in 所有远程武官, yet
  // neither appears here. Membership has to be looked up, not assumed.
  EXPECT_EQ(*getArmyMapping("所有兵种"),
            (std::vector<std::string>{"君主", "步兵", "弓兵", "骑兵", "弓骑兵", "贼兵", "炮车", "武道家", "舞娘", "策士",
                                      "骑马策士", "道士", "风水士"}));
  // Names built like a group but without a row give a null pointer, so a caller must check before
  // it reads the list.
  EXPECT_EQ(getArmyMapping("所有武官"), nullptr);
  EXPECT_EQ(getArmyMapping("所有骑兵"), nullptr);

  ASSERT_EQ(AAInfo().size(), 1u);
  const AARow* aa = AAInfo().find("骑兵攻击");
  ASSERT_NE(aa, nullptr);
  EXPECT_EQ(aa->id, "1");
  // Text in this table, whereas the special attacks of BigAttackInfo keep their length as a
  // number.
  EXPECT_EQ(aa->length, "5");
  EXPECT_EQ(aa->name, "骑兵攻击");
  EXPECT_EQ(aa->moveBy, 0);
  EXPECT_EQ(aa->mpCost, 0);
  EXPECT_EQ(aa->power, 0);
  EXPECT_EQ(aa->type, "物理攻击");

  // Directions come as up, down and left, with no row for right. The third value is 1 for dead
  // alone. The list is compared whole, so order and count are fixed too.
  const std::vector<GeneralAction> actions = {
      {"dead", 2, 1},         {"move_up", 2, 0},      {"move_down", 2, 0},    {"move_left", 2, 0},
      {"attack_up", 4, 0},    {"attack_down", 4, 0},  {"attack_left", 4, 0},  {"stand_up", 1, 0},
      {"stand_down", 1, 0},   {"stand_left", 1, 0},   {"defense_up", 1, 0},   {"defense_down", 1, 0},
      {"defense_left", 1, 0}, {"hurt", 1, 0},         {"excitation", 1, 0},
  };
  EXPECT_EQ(GeneralActionInfo(), actions);
}

TEST_F(ShippedInfoTables, EveryArmyTypeTheRulesNameForRecruitingHasARow) {
  // The 33 names match the number of rows in BingZhongCostConst, so a type that can be bought also
  // has an army row. 主角兵种, which has no price, is not among them.
  for (const char* t : {"步兵", "骑兵", "弓兵", "贼兵", "虎豹骑", "海盗", "弩兵", "弩车", "大锤骑", "战车", "白马骑", "炮车",
                        "武道家", "红马骑", "运粮车", "连环马", "金枪手", "驯熊师", "驯虎师", "弓骑兵", "先锋骑",
                        "蒙古铁骑", "蒙古弓骑", "忍者", "道士", "西凉骑", "医士", "都督", "风水士", "策士", "舞娘",
                        "骑马策士", "女兵"})
    EXPECT_NE(InfoUtil::getArmyConfig(t), nullptr) << t;
}

// A plain TEST without the fixture: these lookups work before any rule data is loaded.
TEST(SmallTables, PathTemplatesLimitAndLabels) {
  struct Case {
    const char* kind;
    // Either end may be absent: the animation kinds have no postfix, and generalIcon has no
    // prefix. A magic icon is built from both, so icon 28 gives quelt/magic/icon/28.png.
    std::optional<std::string> prefix, postfix;
  };
  const Case cases[] = {
      {"armyAnimation", "quelt/char/", {}},
      {"equip", "quelt/item/", ".png"},
      {"generalIcon", {}, "_stand_down_0.png"},
      {"head", "quelt/head/", ".png"},
      {"item", "quelt/item/consume/", ".png"},
      {"magicAnimation", "quelt/magic/animation/", {}},
      {"magicIcon", "quelt/magic/icon/", ".png"},
      {"mapTile", "quelt/map/tiles/", ".png"},
      {"rangeIcon", "quelt/general/attack_type/", ".png"},
      {"statusAnimation", "quelt/magic/animation/", {}},
      {"statusIcon", "quelt/magic/status/", ".png"},
  };
  // The equal count, with every kind below found, means that no further path kind exists untested.
  ASSERT_EQ(ResPathInfo::all().size(), std::size(cases));
  for (const Case& c : cases) {
    const ResPath* p = ResPathInfo::find(c.kind);
    ASSERT_NE(p, nullptr) << c.kind;
    // Both sides are brought to an optional string so that an absent part stays absent and does
    // not compare equal to an empty text.
    EXPECT_EQ(p->prefix ? std::optional<std::string>(std::string(*p->prefix)) : std::nullopt, c.prefix) << c.kind;
    EXPECT_EQ(p->postfix ? std::optional<std::string>(std::string(*p->postfix)) : std::nullopt, c.postfix) << c.kind;
  }
  EXPECT_EQ(LimitValueInfo::Max_Movement_Cost, 999);
  ASSERT_EQ(PropMappingInfo::all().size(), 5u);
  EXPECT_EQ(PropMappingInfo::find("attack"), "攻击力");
  EXPECT_EQ(PropMappingInfo::find("defense"), "防御力");
  EXPECT_EQ(PropMappingInfo::find("explode"), "爆发力");
  EXPECT_EQ(PropMappingInfo::find("mentality"), "精神力");
  EXPECT_EQ(PropMappingInfo::find("morale"), "士气");
  // HP is not one of the five labelled abilities, so the lookup gives an empty result and no
  // default label.
  EXPECT_FALSE(PropMappingInfo::find("hp"));
}
