// The shipped values mean what the rules do with them: stat statuses move the
// stats they are named for, statuses last long enough to bite, pieces that the
// combat rules find by name sit in the slot the rule looks at, effect kinds
// have a reader, archers shoot from afar, cavalry is slow in the forest and a
// promotion never forgets a strategy.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/InfoUtil.h"
#include "unit_tables_fixture.h"

using namespace rules;
using Names = std::vector<std::string>;

namespace {

class ShippedValues : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setDataDir("");
    loadRuleData();
  }
  static void TearDownTestSuite() { resetRuleData(); }
  static const StatusRow& status(const std::string& id) {
    const StatusRow* r = InfoUtil::getStatusConfig(id);
    if (!r) throw std::runtime_error("no status " + id);
    return *r;
  }
};

// The signed modifier a plain status gives a unit of the category.
struct Modifier {
  std::string prop;
  double value;
};
Modifier modifierOf(const StatusRow& r, const char* category) {
  const StatusInfluence& i = r.influenceProps->forCategory(category);
  return {i.name, r.isSubProp() ? -i.value : i.value};
}

}  // namespace

TEST_F(ShippedValues, StatStatusesMoveTheStatTheyAreNamedFor) {
  struct Case {
    const char* id;
    const char* wuProp;
    const char* wenProp;
    int sign;
  };
  const Case cases[] = {
      {"攻击力上升", "attack", "attack", 1},     {"精神力上升", "mentality", "mentality", 1},
      {"防御上升", "defense", "defense", 1},     {"士气上升", "morale", "morale", 1},
      {"爆发力上升", "explode", "explode", 1},   {"能力上升", "attack", "mentality", 1},
      {"能力大幅上升", "attack", "mentality", 1}, {"攻击下降", "attack", "attack", -1},
      {"防御下降", "defense", "defense", -1},    {"士气下降", "morale", "morale", -1},
      {"爆发力下降", "explode", "explode", -1},  {"能力下降", "attack", "mentality", -1},
      {"攻击力上升一回合", "attack", "attack", 1}, {"爆发力上升一回合", "explode", "explode", 1},
      {"装备辅助精神力上升", "mentality", "mentality", 1}, {"装备辅助士气上升", "morale", "morale", 1},
      {"防御状态", "defense", "defense", 1},     {"蓄力状态", "attack", "mentality", 1},
      {"怒气爆发", "attack", "mentality", 1},    {"锐气爆发", "defense", "defense", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const StatusRow& r = status(c.id);
    ASSERT_TRUE(r.influenceProps.has_value());
    for (auto [category, prop] : {std::pair{"wu", c.wuProp}, std::pair{"wen", c.wenProp}}) {
      Modifier m = modifierOf(r, category);
      EXPECT_EQ(m.prop, prop) << category;
      EXPECT_GT(m.value * c.sign, 0) << category;
      EXPECT_EQ(r.influenceProps->forCategory(category).valueType, "percent") << category;
    }
  }
  // The big rise is bigger than the plain one.
  EXPECT_GT(modifierOf(status("能力大幅上升"), "wu").value, modifierOf(status("能力上升"), "wu").value);
  // A compound status gives something through every sub-status, with the
  // compound's own direction.
  for (const char* id : {"五维大幅上升", "全属性上升", "全属性下降"}) {
    const StatusRow& r = status(id);
    for (const auto& sub : *r.subStatuses) {
      const StatusRow& s = status(sub);
      ASSERT_TRUE(s.influenceProps.has_value()) << id << " / " << sub;
      EXPECT_EQ(s.isSubProp(), r.isSubProp()) << id << " / " << sub;
    }
  }
}

TEST_F(ShippedValues, StatusDurationsFitWhenTheyAreAgedAndWhatTheyStandFor) {
  // A status ages at its unit's turn begin before the unit acts: a bad status
  // of 0 rounds would be gone before it could keep the unit from acting.
  for (const auto& id : StatusMappingInfo().badStatuses) EXPECT_GE(status(id).getLastRounds(), 1) << id;
  EXPECT_GE(status("重度混乱").getLastRounds(), 2);
  EXPECT_GT(status("重度混乱").getLastRounds(), status("混乱").getLastRounds());
  // Statuses that items renew every turn, and the one-round rises, last one phase.
  for (const char* id : {"攻击力上升一回合", "精神力上升一回合", "防御上升一回合", "士气上升一回合", "爆发力上升一回合",
                         "装备辅助攻击力上升", "装备辅助精神力上升", "装备辅助防御上升", "装备辅助士气上升",
                         "装备辅助爆发力上升"})
    EXPECT_EQ(status(id).getLastRounds(), 0) << id;
  // Statuses that act by their name carry no stat modifier of their own
  // ("移动上升" already widens the movement range by name).
  for (const char* id : {"移动上升", "必暴击", "必连击", "格挡加倍", "法术必中", "中毒", "混乱", "麻痹", "定身", "封咒", "禁咒",
                         "飞戟", "撒手锏", "九阳神功", "龙象般若功"})
    EXPECT_FALSE(status(id).influenceProps.has_value()) << id;
}

TEST_F(ShippedValues, PiecesFoundByNameSitInTheSlotTheRuleLooksAt) {
  const Names weapons = {"寒铁双戟", "双板斧", "雌雄双剑", "混天镗", "Arvessa连弩", "方天画戟", "水磨禅杖", "沥泉枪",
                         "Ferrowyn剑", "古锭刀", "擂鼓瓮金锤", "熟铜窝瓜锤", "Doskel之弓", "开山斧", "龙骑尖", "鱼肠剑",
                         "Tindrel", "鸿鸣刀", "Venlow之弓", "亮银枪", "青釭剑", "青龙偃月刀", "Obrisk斧", "倚天剑",
                         "白羽扇", "熟铜棍", "修罗之剑", "霸王戟", "凤翅镏金镋"};
  const Names armour = {"连环铠", "漆黑道服", "鹤氅", "双刃甲", "兽面吞云铠", "青龙战袍", "飞龙道袍", "软猬甲", "金甲圣衣",
                        "龙鳞铠", "雁翎锁子甲", "黄金甲", "白银铠", "镜铠", "风神盾"};
  const Names accessories = {"赤兔马", "玉玺", "铁盔", "妖戟", "元帅盔", "炼狱盔", "琥珀指环", "乌骓", "照夜玉狮子",
                             "汗血宝马", "爪黄飞电", "风车轮", "绝影", "的卢", "燎原火", "六韬", "三略", "Pellimor兵法"};
  for (auto [names, type] : {std::pair{&weapons, "武器"}, std::pair{&armour, "防具"}, std::pair{&accessories, "辅助"}})
    for (const auto& id : *names) {
      const EquipRow* r = InfoUtil::isEquipItem(id);
      ASSERT_NE(r, nullptr) << id;
      EXPECT_EQ(r->type, type) << id;
    }
  // The pieces whose hit statuses the rules gate by a draw carry the status to gate.
  for (const char* id : {"擂鼓瓮金锤", "熟铜窝瓜锤", "Doskel之弓"}) {
    const EquipRow* r = InfoUtil::isEquipItem(id);
    ASSERT_TRUE(r->hasEffectType(EquipEffectInfo::EFFECT_ADD_HITSTATUS)) << id;
    EXPECT_NE(InfoUtil::getStatusConfig(*r->effect->getText()), nullptr) << id;
  }
}

TEST_F(ShippedValues, EveryEquipmentEffectHasAReaderAndADescription) {
  // Kinds that no rule reads would promise an effect that never happens.
  const std::set<int> unread = {EquipEffectInfo::EFFECT_ATTACK_BACK_AGAIN.value,
                                EquipEffectInfo::EFFECT_DEFENSE_YUANCHENG.value,
                                EquipEffectInfo::EFFECT_DIE_AGAIN_ATTACK.value,
                                EquipEffectInfo::EFFECT_MP_REPLACE_HP.value,
                                EquipEffectInfo::EFFECT_MOVE_IGNORE_ENEMY.value};
  for (const EquipRow& e : EquipTypeInfo()) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(e.effectDesc.has_value());
    EXPECT_FALSE(e.effectDesc->empty());
    EXPECT_TRUE(e.desc.has_value());
    if (!e.effect) continue;
    for (int kind : e.effect->type) EXPECT_FALSE(unread.count(kind)) << "effect " << kind;
    // A hit-area effect makes the attack an area attack only as the single kind.
    if (e.effect->hasType(EquipEffectInfo::EFFECT_CHANGE_HITRANGE)) {
      EXPECT_TRUE(e.isWuqi());
      EXPECT_EQ(e.effect->type.size(), 1u);
    }
  }
}

TEST_F(ShippedValues, ArmyTerrainAndRangesFitTheType) {
  auto cost = [](const char* army, const char* terrain) { return InfoUtil::getArmyConfig(army)->getMovementCost(terrain); };
  auto fit = [](const char* army, const char* terrain) { return InfoUtil::getArmyConfig(army)->getTileAddition(terrain); };
  for (const char* cavalry : {"骑兵", "虎豹骑", "白马骑", "红马骑", "先锋骑", "西凉骑", "蒙古铁骑", "猛将", "飞将", "连环马"}) {
    SCOPED_TRACE(cavalry);
    EXPECT_GT(cost(cavalry, "树林"), cost(cavalry, "平原"));
    EXPECT_GT(cost(cavalry, "山地"), cost(cavalry, "平原"));
    EXPECT_GT(fit(cavalry, "平原"), fit(cavalry, "树林"));
    EXPECT_GE(cost(cavalry, "树林"), cost("步兵", "树林"));
    EXPECT_GE(InfoUtil::getProfessionConfig(InfoUtil::getArmyConfig(cavalry)->profession[0])->movement, 6);
  }
  EXPECT_EQ(cost("海盗", "大河"), 1);
  EXPECT_GT(fit("海盗", "大河"), 100);
  EXPECT_GT(cost("步兵", "大河"), cost("海盗", "大河"));
  for (const char* siege : {"炮车", "弩车", "战车"}) EXPECT_GE(cost(siege, "山地"), 3) << siege;

  // Archers and siege engines shoot from afar: no class of theirs reaches the
  // adjacent cells.
  for (const char* ranged : {"弓兵", "弩兵", "弩车", "炮车", "弓骑兵", "蒙古弓骑", "皇帝"})
    for (const auto& p : InfoUtil::getArmyConfig(ranged)->profession) {
      const RangeInfoRow* r = InfoUtil::getRangeConfig(InfoUtil::getProfessionConfig(p)->attackRangeType);
      ASSERT_NE(r, nullptr) << p;
      EXPECT_EQ(r->rangeType, "intervalCircle") << p;
      EXPECT_GE(r->args.at(0), 1) << p;
    }
  // The catapult splashes around its target.
  EXPECT_TRUE(InfoUtil::getProfessionConfig("炮车")->hitRangeType.has_value());
}

TEST_F(ShippedValues, ClassLaddersClimbWithoutForgettingStrategies) {
  std::set<std::string> sprites;
  for (const ArmyRow& a : ArmyInfo()) {
    for (std::size_t tier = 1; tier < a.profession.size(); ++tier) {
      SCOPED_TRACE(a.name + " / " + a.profession[tier]);
      const ProfessionRow* lower = InfoUtil::getProfessionConfig(a.profession[tier - 1]);
      const ProfessionRow* upper = InfoUtil::getProfessionConfig(a.profession[tier]);
      if (!lower->magics) continue;
      ASSERT_TRUE(upper->magics.has_value());
      for (const ProfessionMagic& m : *lower->magics)
        EXPECT_NE(std::find(upper->magics->begin(), upper->magics->end(), m), upper->magics->end()) << m.magic;
      EXPECT_GE(upper->movement, lower->movement);
    }
  }
  // Every class shows its side by its sprite, apart from the few quoted rows
  // that use one sprite on every side.
  for (const ProfessionRow& p : ProfessionInfo()) {
    if (p.animation.player == p.animation.enemy) continue;
    for (const std::string* id : {&p.animation.player, &p.animation.friendSide, &p.animation.enemy})
      EXPECT_TRUE(sprites.insert(*id).second) << p.name << " shares sprite " << *id;
  }
}

TEST_F(ShippedValues, GeneralRowsStayWithinTheirRanges) {
  std::set<std::string> portraits;
  for (const GeneralRow& g : GeneralInfo()) {
    SCOPED_TRACE(g.name);
    for (int v : {g.wuli, g.tongshuai, g.zhili, g.minjie, g.yunqi}) {
      EXPECT_GE(v, 2);
      EXPECT_LE(v, 9);
    }
    ASSERT_TRUE(g.isFamous.has_value());
    if (*g.isFamous == 1) {
      EXPECT_TRUE(portraits.insert(g.head).second) << "portrait " << g.head << " twice";
      EXPECT_TRUE(g.desc.has_value());
    } else {
      EXPECT_EQ(g.head, "0");
    }
  }
}
