// The shipped battle and campaign tables hold every row the game names, with
// the exact values; the samples are chosen where a slip is easy (fractions,
// list order, optional columns, columns written as text).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/BattleTables.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"

namespace {

using rules::MagicFormula;
using Names = std::vector<std::string>;

// The tables are global state, so each test loads them afresh and drops them afterwards. No test
// may rely on rows, or on references to rows, from an earlier one.
class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory has to be set before the loaders run, since they take their files from it.
    // QUELT_SOURCE_DIR expands to a string literal and is joined to the path at compile time.
    rules::setDataDir(QUELT_SOURCE_DIR "/res/quelt/data");
    rules::loadBattleTables();
    rules::loadCampaignTables();
  }
  // Puts back the empty data directory as well as the tables, so that a later test in the same
  // process does not inherit this one's setup.
  void TearDown() override {
    rules::resetBattleTables();
    rules::resetCampaignTables();
    rules::setDataDir("");
  }
  // Turns a missing row into an exception that carries the name, so the tests can use the result
  // without a null check at every call. The reference points into the loaded table and must not
  // outlive TearDown.
  static const rules::MagicInfoRow& magic(const char* name) {
    const rules::MagicInfoRow* r = rules::InfoUtil::getMagicConfig(name);
    if (!r) throw std::runtime_error(std::string("no strategy ") + name);
    return *r;
  }
};

TEST_F(ShippedTables, RowCounts) {
  EXPECT_EQ(rules::MagicInfo().size(), 95u);  // 65 given in full + 30 named
  EXPECT_EQ(rules::BigAttackInfo().size(), 25u);
  EXPECT_EQ(rules::MapTileInfo().size(), 33u);
  EXPECT_EQ(rules::RangeInfo().size(), 21u);
  const auto& m = rules::MagicMappingInfo();
  // The list sizes hang together: 25 attack + 7 support + 7 heal names make the 39 of the AI list.
  // The union check in AiLists compares the names themselves.
  EXPECT_EQ(m.AllAiMagics.size(), 39u);
  EXPECT_EQ(m.AllAttackMagics.size(), 25u);
  EXPECT_EQ(m.AllNonStatusAttackMagics.size(), 20u);
  EXPECT_EQ(m.AllMultiAttackMagics.size(), 12u);
  EXPECT_EQ(m.AllHealMagics.size(), 7u);
  EXPECT_EQ(m.AllFuZhuMagics.size(), 7u);

  EXPECT_EQ(rules::BingZhongCostConst().size(), 33u);
  EXPECT_EQ(rules::BishaConst().size(), 20u);
  EXPECT_EQ(rules::ChengChiConst().size(), 31u);
  EXPECT_EQ(rules::ChengChiNearConst().size(), 31u);
  EXPECT_EQ(rules::ChengChiArmyConst().size(), 31u);
  EXPECT_EQ(rules::SkillConst().size(), 35u);
  EXPECT_EQ(rules::ZhuangBeiConst().size(), 82u);  // 48 named generals + 34 hosts and foes
}

TEST_F(ShippedTables, EveryNamedStrategyHasARow) {
  const Names given{"云天", "放火", "八阵图", "冥想", "压迫", "厌战", "咒骂", "回归", "天雷破", "横扫千军",
                    "降龙十八掌", "Halvane九剑", "打狗棒法", "地阵", "地龙", "坚固", "大补给", "大觉醒", "奋起",
                    "威吓", "定军", "定身", "封咒", "小补给", "山崩", "巨岩", "建言", "强行", "强阵", "挑拨",
                    "援军", "援队", "旋风", "昂扬", "晕眩", "晴朗", "朱雀", "献策", "玄武", "白虎", "练兵",
                    "练队", "落石", "虚脱", "觉醒", "诱惑", "美人计", "谍报", "谎报", "重度混乱", "谎言", "豪雨",
                    "输送", "钝兵", "钝队", "霉气", "霸气", "大霸气", "怒气爆发", "锐气爆发", "青龙", "风阵",
                    "风龙", "鼓舞", "龙卷"};
  const Names named{"灼热", "火阵", "烈火", "爆焰", "火龙", "涅槃之火", "浊流", "水阵", "激流", "海啸",
                    "水龙", "毒烟", "毒雾", "气合", "欢声", "飞戟", "拖刀计", "撒手锏", "初级防御", "擒龙功",
                    "回马枪", "雷霆一击", "劲透一击", "乾坤大挪移", "绝对防御", "九阳神功", "北冥神功", "无敌斩",
                    "致命一击", "龙象般若功"};
  // Guards the two lists written here, not the tables. As the 65 and 30 names are all different
  // and RowCounts expects 95 rows, the two tests together leave no room for an unnamed extra row.
  ASSERT_EQ(given.size(), 65u);
  ASSERT_EQ(named.size(), 30u);
  for (const auto& n : given) EXPECT_TRUE(rules::MagicInfo().contains(n)) << n;
  for (const auto& n : named) EXPECT_TRUE(rules::MagicInfo().contains(n)) << n;
  // Every row's name is its key.
  for (std::size_t i = 0; i < rules::MagicInfo().size(); ++i)
    EXPECT_EQ(rules::MagicInfo().at(i).name, rules::MagicInfo().keyAt(i));
}

TEST_F(ShippedTables, StrategySamples) {
  const auto& ql = magic("青龙");
  EXPECT_EQ(ql.mpCost, 40);
  EXPECT_EQ(ql.rangeType, "RANGE_CIRCLE_24");
  EXPECT_EQ(ql.hitRangeType, "RANGE_CIRCLE_12");
  EXPECT_EQ(ql.hurtType, "subHp");
  // An attack that subtracts HP may still have no type, so the optional has to be tested before it
  // is used.
  EXPECT_FALSE(ql.type.has_value());
  EXPECT_FALSE(ql.forceHit);
  EXPECT_FALSE(ql.hitrateFactor.has_value());
  EXPECT_DOUBLE_EQ(*ql.damgeFactor, 0.7);
  ASSERT_TRUE(ql.limit);
  EXPECT_EQ(ql.limit->items, Names{"青龙宝玉"});
  // The extra parentheses are needed because the preprocessor splits macro arguments at commas,
  // and braces do not protect them. A list of one name, as in the items check, can do without.
  EXPECT_EQ(ql.limit->weathers, (Names{"雨", "豪雨"}));
  EXPECT_TRUE(ql.limit->tiles.empty());
  // Comparing an optional with a plain value fails when the optional is empty, so this also proves
  // that the column is present.
  EXPECT_EQ(ql.randomTargets, 5);
  EXPECT_EQ(ql.effectDesc, "四神(青龙)");
  // Icons are kept as text, not as numbers; getMagicIcon puts this value into a path in the
  // IconPaths test.
  EXPECT_EQ(ql.icon, "28");
  EXPECT_EQ(ql.sound, "Se_m_18");
  EXPECT_EQ(ql.animationConfig, (rules::MagicAnimationConfig{"Meff_28", 7, 1, {}}));
  EXPECT_EQ(ql.specialAnimationConfig, (rules::MagicAnimationConfig{"Mcall06", 21, 1, {}}));

  const auto& xw = magic("玄武");
  EXPECT_EQ(xw.target, "all");
  EXPECT_EQ(xw.hurtType, "randomMagic");
  EXPECT_TRUE(xw.forceHit);
  // The whole list is compared in order, so moving a name fails just as a missing one does.
  EXPECT_EQ(*xw.randomMagics, (Names{"谎报", "毒烟", "封咒", "定身", "大补给", "钝兵", "虚脱", "压迫", "咒骂",
                                     "霉气", "练兵", "昂扬", "奋起", "坚固", "霸气"}));
  EXPECT_EQ(xw.limit->weathers, Names{"阴"});
  // The two animation columns are independent: this row has the special one without the ordinary
  // one, while 青龙 has both.
  EXPECT_FALSE(xw.animationConfig.has_value());
  EXPECT_EQ(xw.specialAnimationConfig, (rules::MagicAnimationConfig{"Mcall07", 29, 1, {}}));
  EXPECT_EQ(*magic("八阵图").randomMagics,
            (Names{"谎报", "毒烟", "封咒", "定身", "大补给", "巨岩", "霸气", "强行", "霉气"}));

  // The MP cost is 0 because the price is paid in HP: hurtType adds MP, selfType takes HP, and the
  // Meditation formula supplies the amount.
  const auto& mx = magic("冥想");
  EXPECT_EQ(mx.mpCost, 0);
  EXPECT_EQ(mx.target, "self");
  EXPECT_EQ(mx.hurtType, "addMp");
  EXPECT_EQ(mx.selfType, "subHp");
  EXPECT_EQ(mx.run, (rules::MagicRun{MagicFormula::Meditation, 0}));

  const auto& yx = magic("晕眩");
  EXPECT_TRUE(yx.ignoreHunLuan);
  EXPECT_FALSE(yx.keyGeneralHit.has_value());  // carried empty: no factor
  EXPECT_DOUBLE_EQ(*yx.hitrateFactor, 0.6);
  EXPECT_DOUBLE_EQ(*yx.damgeFactor, 1.3);
  // 定身 is the counter-sample: it shows that ignoreHunLuan is read from the row and is not simply
  // true everywhere.
  EXPECT_FALSE(magic("定身").ignoreHunLuan);

  // The mirror image of 冥想: the target loses MP and the caster gains it, with the amount coming
  // from MpDrain. Here an MP cost, a hit factor and a damage factor stand beside the formula.
  const auto& db = magic("谍报");
  EXPECT_EQ(db.mpCost, 4);
  EXPECT_EQ(db.hurtType, "subMp");
  EXPECT_EQ(db.selfType, "addMp");
  EXPECT_DOUBLE_EQ(*db.hitrateFactor, 0.9);
  EXPECT_DOUBLE_EQ(*db.damgeFactor, 0.8);
  EXPECT_EQ(db.run, (rules::MagicRun{MagicFormula::MpDrain, 0}));

  // Both rows share one formula and differ in the cap alone. For a target missing 30 MP, 建言 gives
  // 24 and 献策 gives 30.
  EXPECT_EQ(magic("建言").run, (rules::MagicRun{MagicFormula::MpTopUp, 24}));
  EXPECT_EQ(magic("献策").run, (rules::MagicRun{MagicFormula::MpTopUp, 48}));
  // Four names share HealA although they are separate rows. A change to that formula therefore
  // changes all of them, 白虎 included, which also removes statuses.
  for (const char* n : {"大补给", "援军", "输送", "白虎"})
    EXPECT_EQ(magic(n).run, (rules::MagicRun{MagicFormula::HealA, 0})) << n;
  for (const char* n : {"小补给", "援队"}) EXPECT_EQ(magic(n).run, (rules::MagicRun{MagicFormula::HealB, 0})) << n;
  EXPECT_EQ(magic("白虎").target, "allPlayersAndFriends");
  EXPECT_EQ(magic("白虎").hurtType, "addHpRemoveStatus");

  const auto& hv = magic("Halvane九剑");
  EXPECT_EQ(hv.mpCost, 90);
  EXPECT_EQ(hv.hitRangeType, "RANGE_THREE_LINE_6");
  EXPECT_EQ(hv.type, "wind");
  EXPECT_DOUBLE_EQ(*hv.damgeFactor, 2);
  EXPECT_EQ(hv.sound, "Se_m_38");
  EXPECT_EQ(hv.animationConfig, (rules::MagicAnimationConfig{"jiujian", 9, 0, {}}));

  const auto& dl = magic("地龙");
  // The tile limit and the element are separate things that happen to read the same here:
  // limit->tiles names the ground, element() the kind of strategy.
  EXPECT_EQ(dl.limit->tiles, Names{"mountain"});
  EXPECT_DOUBLE_EQ(*dl.hitrateFactor, 0.8);
  EXPECT_DOUBLE_EQ(*dl.damgeFactor, 0.9);
  EXPECT_EQ(dl.element(), "mountain");
  EXPECT_EQ(dl.specialAnimationConfig, (rules::MagicAnimationConfig{"Mcall03", 25, 1, {}}));

  // One sheet, two frame counts, as the table gives them.
  EXPECT_EQ(magic("锐气爆发").animationConfig, (rules::MagicAnimationConfig{"Meff_22", 11, 1, {}}));
  EXPECT_EQ(magic("锐气爆发").icon, "19");
  EXPECT_EQ(magic("强行").animationConfig, (rules::MagicAnimationConfig{"Meff_22", 12, 1, {}}));

  // A weather strategy carries neither a hurt type nor a range, so code that handles strategies
  // must cope with both being empty. It still counts as good. The weather it sets, 阴, is the one
  // 玄武 is limited to, and the 豪雨 set by the row of that name is one of the two 青龙 accepts.
  const auto& yt = magic("云天");
  EXPECT_EQ(yt.weatherChange, "阴");
  EXPECT_FALSE(yt.hurtType.has_value());
  EXPECT_FALSE(yt.rangeType.has_value());
  EXPECT_TRUE(yt.isGood());
  EXPECT_EQ(magic("豪雨").weatherChange, "豪雨");

  const auto& fh = magic("放火");
  EXPECT_EQ(fh.mpCost, 2);
  EXPECT_EQ(fh.type, "fire");
  EXPECT_EQ(fh.rangeType, "RANGE_RECT_8");
  EXPECT_TRUE(fh.forceHit);

  // Status rows that carry a damage factor but deal no damage, and can miss.
  for (const char* n : {"强阵", "练队", "鼓舞"}) {
    EXPECT_EQ(magic(n).hurtType, "status") << n;
    EXPECT_TRUE(magic(n).damgeFactor.has_value()) << n;
    EXPECT_FALSE(magic(n).forceHit) << n;
  }
  // A row can act on both sides at once; here selfType gives the caster HP back in addition to
  // what happens to the target.
  EXPECT_EQ(magic("美人计").selfType, "addHp");
  EXPECT_EQ(magic("美人计").hitRangeType, "RANGE_LINE_4");
  EXPECT_FALSE(magic("诱惑").hitRangeType.has_value());
  // outStatus refers to a status row by name. It may repeat the strategy's own name, as here, or
  // differ from it, as for 大霸气 below, so it cannot be derived from the key.
  EXPECT_EQ(magic("重度混乱").outStatus, "重度混乱");
  EXPECT_EQ(magic("大霸气").outStatus, "五维大幅上升");
  EXPECT_EQ(magic("降龙十八掌").mpCost, 150);
  EXPECT_EQ(magic("横扫千军").animationConfig, (rules::MagicAnimationConfig{"paiyun", 14, 0, {}}));
}

TEST_F(ShippedTables, NamedStrategiesKeepWhatTheRulesFix) {
  const auto& m = rules::MagicMappingInfo();
  // Walks the loaded list rather than a copy in the test, so a name added to the list later is
  // held to the same rule: it must subtract HP and carry a damage factor.
  for (const auto& n : m.AllNonStatusAttackMagics) {
    EXPECT_EQ(magic(n.c_str()).hurtType, "subHp") << n;
    EXPECT_TRUE(magic(n.c_str()).damgeFactor.has_value()) << n;
  }
  // A strategy listed as hitting several units needs a hit range to say which ones, so an empty
  // column here would contradict the list.
  for (const auto& n : m.AllMultiAttackMagics) EXPECT_TRUE(magic(n.c_str()).hitRangeType.has_value()) << n;
  for (const char* n : {"毒烟", "毒雾"}) EXPECT_EQ(magic(n).hurtType, "subHp") << n;
  for (const char* n : {"灼热", "涅槃之火"}) EXPECT_EQ(magic(n).element(), "fire") << n;
  for (const char* n : {"浊流", "水龙"}) EXPECT_EQ(magic(n).element(), "water") << n;
  // The technique strategies lay the status of their own name.
  for (const char* n : {"飞戟", "乾坤大挪移", "龙象般若功"}) EXPECT_EQ(magic(n).outStatus, n) << n;
}

TEST_F(ShippedTables, AiLists) {
  // The lists are compared in their stored order. Only the union check further down sorts them,
  // because there the order differs by design.
  const auto& m = rules::MagicMappingInfo();
  EXPECT_EQ(m.AllMultiAttackMagics, (Names{"火阵", "爆焰", "火龙", "涅槃之火", "水阵", "水龙", "风阵", "风龙",
                                           "地阵", "地龙", "毒雾", "定军"}));
  EXPECT_EQ(m.AllHealMagics, (Names{"建言", "献策", "小补给", "大补给", "援队", "援军", "输送"}));
  EXPECT_EQ(m.AllFuZhuMagics, (Names{"谍报", "封咒", "谎报", "谎言", "回归", "觉醒", "大觉醒"}));
  EXPECT_EQ(m.AllAiMagics.front(), "灼热");
  EXPECT_EQ(m.AllAiMagics.back(), "输送");
  EXPECT_EQ(m.AllAttackMagics[4], "涅槃之火");  // before 火龙 in this list only
  // The AI list is the union of the attack, support and heal lists.
  std::vector<std::string> uni = m.AllAttackMagics;
  uni.insert(uni.end(), m.AllFuZhuMagics.begin(), m.AllFuZhuMagics.end());
  uni.insert(uni.end(), m.AllHealMagics.begin(), m.AllHealMagics.end());
  std::vector<std::string> ai = m.AllAiMagics;
  // Sorting both sides removes the order but keeps repeats, so a name that stood in two of the
  // three lists would have to stand twice in the AI list as well.
  std::sort(uni.begin(), uni.end());
  std::sort(ai.begin(), ai.end());
  EXPECT_EQ(ai, uni);
  // The pair shows what separates the two lists: 诱惑 is an attack, yet it is left out of the
  // non-status ones. Five names differ in this way, 25 against 20.
  EXPECT_TRUE(rules::MagicMapping::contains(m.AllAttackMagics, "诱惑"));
  EXPECT_FALSE(rules::MagicMapping::contains(m.AllNonStatusAttackMagics, "诱惑"));
}

TEST_F(ShippedTables, SpecialAttackSamples) {
  struct Case {
    const char* key;
    const char* attackRange;
    const char* hitRange;
    const char* id;
    int length;
    int moveBy;
    // A share of the maximum MP, not a number of points: 0.3 of 100 means 30.
    double mpCost;
    const char* name;
    double power;
    const char* type;
  };
  const Case cases[] = {
      {"单半月斩", "RANGE_LINE_4", "RANGE_SELF", "1", 5, 1, 0.3, "danbanyuezhan", 1.5, "物理攻击"},
      {"咆哮冲击", "RANGE_LINE_4", "RANGE_SINGLE_LINE_5", "3", 6, 1, 0.3, "guanjizhan", 1.2, "物理攻击"},
      {"纵横天下", "RANGE_CIRCLE_40", "RANGE_CIRCLE_40", "7", 10, 0, 0.3, "mofaluoxuan", 1.1, "法术攻击"},
      {"无双能量击2", "RANGE_CIRCLE_40", "RANGE_CIRCLE_12", "16", 4, 0, 0.15, "wushuangnengliangji2", 2.9, "法术攻击"},
      {"神鬼乱舞", "RANGE_RECT_8", "RANGE_SELF", "17", 15, 0, 0.4, "shenguiluanwu", 2, "物理攻击"},
      {"无双乱舞", "RANGE_CIRCLE_12", "RANGE_LINE_4", "17", 15, 0, 0.15, "wushuangluanwu", 2.2, "物理攻击"},
      {"万敌斩", "RANGE_CIRCLE_24", "RANGE_CIRCLE_24", "17", 20, 0, 0.1, "wandizhan", 3, "物理攻击"},
  };
  for (const auto& c : cases) {
    const rules::BigAttackRow* r = rules::BigAttackInfo().find(c.key);
    // Stops the test before the row is read, because find gives a null pointer for an unknown key.
    ASSERT_TRUE(r) << c.key;
    // The row repeats its own key, which is a different column from name: 单半月斩 has the name
    // danbanyuezhan.
    EXPECT_EQ(r->key, c.key);
    EXPECT_EQ(r->attackRange, c.attackRange) << c.key;
    EXPECT_EQ(r->hitRange, c.hitRange) << c.key;
    EXPECT_EQ(r->id, c.id) << c.key;
    EXPECT_EQ(r->length, c.length) << c.key;
    EXPECT_EQ(r->moveBy, c.moveBy) << c.key;
    EXPECT_DOUBLE_EQ(r->mpCost, c.mpCost) << c.key;
    EXPECT_EQ(r->name, c.name) << c.key;
    EXPECT_DOUBLE_EQ(r->power, c.power) << c.key;
    EXPECT_EQ(r->type, c.type) << c.key;
  }
  const rules::BigAttackRow& half = *rules::BigAttackInfo().find("单半月斩");
  EXPECT_TRUE(half.canOpen(30, 100));  // exactly the share: the player may open it
  EXPECT_FALSE(half.aiCanUse(30, 100));  // the AI needs more
  EXPECT_TRUE(half.aiCanUse(31, 100));
  EXPECT_FALSE(half.canOpen(29, 100));
  // With a maximum of 0 the share is 0 as well, and a plain "at least the share" test would pass.
  // This case has to be refused explicitly.
  EXPECT_FALSE(half.canOpen(0, 0));
  // The cost is rounded down: 0.3 of 95 is 28.5 and costs 28, and 0.1 of 95 is 9.5 and costs 9 in
  // the next check.
  EXPECT_EQ(half.spentMp(95), 28);
  EXPECT_EQ(rules::BigAttackInfo().find("万敌斩")->spentMp(95), 9);
  EXPECT_TRUE(rules::BigAttackInfo().find("纵横天下")->isMagicAttack());
  EXPECT_FALSE(half.isMagicAttack());

  int selfHits = 0;
  // A comparison counts as 1 or 0, so the sum is the number of rows that hit the chosen unit
  // alone.
  for (const auto& r : rules::BigAttackInfo()) selfHits += r.hitRange == "RANGE_SELF";
  EXPECT_EQ(selfHits, 6);  // 贯日一击, 百步穿杨, 破碎击, 必杀, 单半月斩, 神鬼乱舞
}

TEST_F(ShippedTables, TerrainSamples) {
  const auto* river = rules::MapTileInfo().find("大河");
  ASSERT_TRUE(river);
  // The river can be entered, unlike 小河, which is among the blocked tiles listed below. The name
  // does not tell whether a tile can be crossed.
  EXPECT_FALSE(river->isCannotMove);
  EXPECT_TRUE(river->waterSupport);
  EXPECT_TRUE(river->windSupport);
  EXPECT_FALSE(river->fireSupport);
  EXPECT_EQ(river->extraRes, "boat");
  EXPECT_EQ(river->res, "NormalMoveTile_River");

  const auto* bridge = rules::MapTileInfo().find("桥梁");
  // supports takes an element name and flag a column name, and both must agree with the fields.
  // Three positive answers and one negative show that the elements are not mixed up.
  EXPECT_TRUE(bridge->supports("fire") && bridge->supports("water") && bridge->supports("wind"));
  EXPECT_FALSE(bridge->supports("mountain"));
  EXPECT_TRUE(bridge->flag("waterSupport"));

  const auto* trap = rules::MapTileInfo().find("火陷阱");
  // The trap differs from 火 in its rules but not in its looks: the picture is the same, while 火
  // blocks movement and the trap does not. Code must therefore tell them apart by name, never by
  // res.
  EXPECT_FALSE(trap->isCannotMove || trap->isRecoverTile || trap->fireSupport || trap->waterSupport ||
               trap->windSupport || trap->mountainSupport);
  EXPECT_EQ(trap->res, rules::MapTileInfo().find("火")->res);
  EXPECT_TRUE(rules::MapTileInfo().find("火")->isCannotMove);

  // The default tile is looked up through the constant, so renaming the row without the constant,
  // or the reverse, fails here.
  const auto* plain = rules::MapTileInfo().find(rules::kDefaultTile);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(plain->fireSupport && plain->windSupport);
  EXPECT_FALSE(plain->isCannotMove);
  const auto* waste = rules::MapTileInfo().find("荒地");
  EXPECT_TRUE(waste->windSupport && waste->mountainSupport && !waste->fireSupport);

  struct Cure {
    const char* name;
    int percent;
  };
  for (const Cure& c : {Cure{"关隘", 20}, Cure{"兵营", 20}, Cure{"城池", 25}, Cure{"宝物库", 10}, Cure{"村庄", 15},
                        Cure{"鹿砦", 25}}) {
    const auto* r = rules::MapTileInfo().find(c.name);
    EXPECT_TRUE(r->isRecoverTile) << c.name;
    EXPECT_EQ(r->curePercent, c.percent) << c.name;
    EXPECT_TRUE(r->fireSupport) << c.name;
  }
  Names blocked;
  int recover = 0;
  // The count of 6 closes the check above: six named tiles recover, so no other row may. The
  // blocked names are gathered in table order, which makes the comparison sensitive to moved rows
  // too.
  for (const auto& r : rules::MapTileInfo()) {
    if (r.isCannotMove) blocked.push_back(r.name);
    recover += r.isRecoverTile;
  }
  EXPECT_EQ(blocked, (Names{"城墙", "城门", "小河", "山崖", "岩山", "护城河", "栅栏", "水池", "池塘", "火", "祭坛",
                            "船", "起火船"}));
  EXPECT_EQ(recover, 6);
}

TEST_F(ShippedTables, RangeSamples) {
  struct Case {
    const char* id;
    const char* shape;
    // The number of arguments depends on the shape: none for all, none and self, one for circles,
    // lines and rect, two for the interval shapes.
    std::vector<int> args;
    const char* icon;
  };
  // Neither the arguments nor the icon can be worked out from the id. RANGE_CIRCLE_40 has the
  // argument 4, RANGE_LINE_8 has 2, RANGE_SELF uses range_dot, and RANGE_SINGLE_LINE_6 and
  // RANGE_THREE_LINE_6 share type_line_5. Both columns have to come from the table.
  const Case cases[] = {
      {"RANGE_ALL", "all", {}, "range_all"},
      {"RANGE_CIRCLE_40", "circle", {4}, "range_circle_40"},
      {"RANGE_INTERVAL_CIRCLE_20", "intervalCircle", {1, 3}, "range_interval_circle_20"},
      {"RANGE_INTERVAL_CIRCLE_36_2", "intervalCircle", {1, 4}, "range_interval_circle_36_2"},
      {"RANGE_INTERVAL_LINE_4", "intervalLine", {1, 2}, "range_interval_line_4"},
      {"RANGE_LINE_8", "line", {2}, "range_line_8"},
      {"RANGE_NONE", "none", {}, "range_none"},
      {"RANGE_RECT_8", "rect", {1}, "range_rect_8"},
      {"RANGE_SELF", "self", {}, "range_dot"},
      {"RANGE_SINGLE_LINE_2", "singleLine", {2}, "type_line_2"},
      {"RANGE_SINGLE_LINE_6", "singleLine", {6}, "type_line_5"},
      {"RANGE_THREE_LINE_6", "threeLine", {6}, "type_line_5"},
  };
  for (const auto& c : cases) {
    const rules::RangeInfoRow* r = rules::InfoUtil::getRangeConfig(c.id);
    ASSERT_TRUE(r) << c.id;
    EXPECT_EQ(r->id, c.id);
    EXPECT_EQ(r->rangeType, c.shape) << c.id;
    EXPECT_EQ(r->args, c.args) << c.id;
    EXPECT_EQ(r->icon, c.icon) << c.id;
  }
}

TEST_F(ShippedTables, CampaignSamples) {
  struct Price {
    const char* type;
    int price;
  };
  for (const Price& p : {Price{"步兵", 200}, Price{"贼兵", 150}, Price{"蒙古铁骑", 600}, Price{"蒙古弓骑", 600},
                         Price{"弩车", 500}, Price{"运粮车", 200}, Price{"女兵", 300}, Price{"骑马策士", 300}})
    EXPECT_EQ(rules::getBingZhongCost(p.type), p.price) << p.type;
  // An army type without a price gives an empty optional rather than 0, so it cannot be mistaken
  // for one that is free.
  EXPECT_FALSE(rules::getBingZhongCost("主角兵种").has_value());
  // Checks the first and last of the 33 rows, as the table keeps the order of its file.
  EXPECT_EQ(rules::BingZhongCostConst().keyAt(0), "步兵");
  EXPECT_EQ(rules::BingZhongCostConst().keyAt(32), "女兵");

  Names bisha;
  int points = 0;
  for (const auto& r : rules::BishaConst()) {
    bisha.push_back(r.name);
    points += r.points;
  }
  EXPECT_EQ(Names(bisha.begin(), bisha.begin() + 7),
            (Names{"降低攻击力", "降低防御力", "降低精神力", "降低爆发力", "降低士气", "提升攻击力", "提升防御力"}));
  EXPECT_EQ(bisha.back(), "混乱效果");
  EXPECT_EQ(rules::BishaConst().find("混乱效果")->points, 5);
  EXPECT_EQ(rules::BishaConst().find("恢复HP10%")->points, 4);
  EXPECT_EQ(rules::BishaConst().find("格挡加倍")->points, 3);
  // Written as one term per group of rows: ten rows of 1 point and ten others, which makes the 20
  // rows and a total of 36. A single changed value shifts the sum even if its row is not sampled
  // above.
  EXPECT_EQ(points, 10 * 1 + 2 + 4 + 2 + 1 + 2 + 2 + 3 + 2 + 3 + 5);

  struct City {
    const char* name;
    // Fractions, not pixels: every sampled position lies between 0 and 1.
    double x, y;
    int tax, cap;
    // The map is a file name with its extension, and its number is unrelated to the row's place in
    // the table.
    const char* map;
  };
  for (const City& c : {City{"襄阳", 0.476, 0.499, 1000, 15, "51.tmx"}, City{"彭城", 0.693, 0.569, 500, 10, "5.tmx"},
                        City{"瓦岗寨", 0.57, 0.681, 300, 10, "10.tmx"}, City{"虎牢关", 0.462, 0.663, 300, 10, "1.tmx"},
                        City{"蒙古", 0.329, 0.931, 800, 15, "31.tmx"}, City{"扬州", 0.725, 0.337, 500, 15, "48.tmx"},
                        City{"海外", 0.95, 0.394, 800, 15, "38.tmx"}}) {
    const auto* r = rules::ChengChiConst().find(c.name);
    ASSERT_TRUE(r) << c.name;
    EXPECT_DOUBLE_EQ(r->x, c.x) << c.name;
    EXPECT_DOUBLE_EQ(r->y, c.y) << c.name;
    EXPECT_EQ(r->tax, c.tax) << c.name;
    EXPECT_EQ(r->cap, c.cap) << c.name;
    EXPECT_EQ(r->mapId, c.map) << c.name;
  }

  EXPECT_EQ(rules::ChengChiNearConst().find("临安")->neighbours, Names{"扬州"});
  EXPECT_EQ(rules::ChengChiNearConst().find("蒙古")->neighbours,
            (Names{"天水", "咸阳", "长安", "巨鹿", "邺城", "北平", "洛阳", "虎牢关", "瓦岗寨"}));
  EXPECT_EQ(rules::ChengChiNearConst().find("瓦岗寨")->neighbours,
            (Names{"虎牢关", "许昌", "长平", "水泊梁山", "邺城", "蒙古"}));
  // The relation is kept as listed: one pair goes one way only.
  std::vector<std::pair<std::string, std::string>> oneWay;
  for (const auto& r : rules::ChengChiNearConst())
    for (const auto& n : r.neighbours) {
      // Looks up the neighbour's own row to search for the way back, so each neighbour named must
      // itself be a city of this table.
      const auto& back = rules::ChengChiNearConst().find(n)->neighbours;
      if (std::find(back.begin(), back.end(), r.city) == back.end()) oneWay.emplace_back(r.city, n);
    }
  // 下邳 lists 水泊梁山 but not the other way round. Code that walks the map must follow the direction
  // as listed and not assume that a link can be reversed; adding the missing half, or a second
  // one-way pair, fails here.
  EXPECT_EQ(oneWay, (std::vector<std::pair<std::string, std::string>>{{"下邳", "水泊梁山"}}));

  // Order matters for the army types as well: 下邳 starts with 骑兵 and 北平 with 步兵.
  EXPECT_EQ(rules::ChengChiArmyConst().find("蒙古")->armyTypes, (Names{"蒙古铁骑", "蒙古弓骑"}));
  EXPECT_EQ(rules::ChengChiArmyConst().find("海外")->armyTypes, (Names{"武道家", "女兵", "道士"}));
  EXPECT_EQ(rules::ChengChiArmyConst().find("下邳")->armyTypes, (Names{"骑兵", "先锋骑", "步兵"}));
  EXPECT_EQ(rules::ChengChiArmyConst().find("北平")->armyTypes, (Names{"步兵", "骑兵", "骑马策士"}));

  EXPECT_EQ(rules::SkillConst().keyAt(0), "大喝");
  EXPECT_EQ(rules::SkillConst().keyAt(34), "回梦");
  EXPECT_FALSE(rules::SkillConst().contains("无双"));
  // Descriptions are compared to the character, including the full-width brackets, so a change of
  // punctuation counts as a change of data.
  EXPECT_EQ(rules::SkillConst().find("攻击")->desc, "攻击+2（在满级之前有效）");
  EXPECT_EQ(rules::SkillConst().find("旋风")->desc, "每回合结束伤害周围八格HP+2%");
  EXPECT_EQ(rules::SkillConst().find("踏浪")->desc, "移动每格恢复+HP7MP3");

  const auto* oron = rules::ZhuangBeiConst().find("Oronsar");
  EXPECT_EQ(oron->wuqi, "鸿鸣刀");
  EXPECT_EQ(oron->fangju, "黄金甲");
  EXPECT_EQ(oron->shipin, "玉玺");
  const auto* knight = rules::ZhuangBeiConst().find("黄金圣斗士10");
  EXPECT_EQ(knight->wuqi, "鸿鸣刀");
  EXPECT_EQ(knight->fangju, "铁甲");
  EXPECT_FALSE(knight->shipin.has_value());  // "" keeps the default gear
  // The numbered rows end before 11, so the next line checks that no further one has slipped in.
  EXPECT_EQ(rules::ZhuangBeiConst().find("十字军1")->wuqi, "沥泉枪");
  EXPECT_FALSE(rules::ZhuangBeiConst().contains("十字军11"));
  EXPECT_EQ(rules::ZhuangBeiConst().find("圣骑士")->fangju, "白银铠");
}

TEST_F(ShippedTables, IconPaths) {
  // The name leads to the row and the row's icon column to the path, here 28. An unknown name
  // gives an empty optional instead of a path to a file that does not exist.
  EXPECT_EQ(rules::InfoUtil::getMagicIcon("青龙"), "quelt/magic/icon/28.png");
  EXPECT_FALSE(rules::InfoUtil::getMagicIcon("不存在").has_value());
  // The file is named after the icon column, not the range id, so this range of 6 shows
  // type_line_5.
  EXPECT_EQ(rules::InfoUtil::getRangeIcon("RANGE_SINGLE_LINE_6"), "quelt/general/attack_type/type_line_5.png");
  EXPECT_FALSE(rules::InfoUtil::getRangeIcon("RANGE_NOTHING").has_value());
}

}  // namespace
