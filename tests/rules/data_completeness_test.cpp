// The shipped data is complete: every name that a table, a campaign table or
// the game's rules use resolves to a row, every uid the game registers finds a
// general row, and every army type the title screen offers can be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "rules/InfoUtil.h"
#include "rules/RosterInfo.h"
#include "unit_tables_fixture.h"

using namespace rules;
using Names = std::vector<std::string>;

namespace {

class ShippedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setDataDir("");
    loadRuleData();
  }
  static void TearDownTestSuite() { resetRuleData(); }
};

bool contains(const Names& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Every army type the rules, the groups and the campaign tables name.
const Names& namedArmyTypes() {
  static const Names v = {
      "步兵", "骑兵", "弓兵", "贼兵", "虎豹骑", "海盗", "弩兵", "弩车", "大锤骑", "战车", "白马骑", "炮车", "武道家", "红马骑",
      "运粮车", "连环马", "金枪手", "驯熊师", "驯虎师", "弓骑兵", "先锋骑", "蒙古铁骑", "蒙古弓骑", "忍者", "道士", "西凉骑",
      "医士", "都督", "风水士", "策士", "舞娘", "骑马策士", "女兵", "猛将", "元帅", "君主", "背嵬军", "飞将", "咒术士",
      "守护者", "大天使", "仙人", "上古巨神", "Embrath", "众神之王", "悍将", "战神", "勇将", "泰坦", "黄金圣斗士", "女神",
      "皇帝", "百姓", "黄巾军", "土偶", "木人"};
  return v;
}

}  // namespace

TEST_F(ShippedData, EveryNamedArmyTypeProfessionAndStatusHasARow) {
  for (const auto& t : namedArmyTypes()) EXPECT_NE(InfoUtil::getArmyConfig(t), nullptr) << t;

  // Professions the rules test by name; each belongs to some army's ladder, so
  // a unit can actually hold it.
  const Names professions = {
      "上古巨神", "义贼", "仙人", "仙术士", "众神之王", "元帅", "先锋骑", "军师", "医士", "参谋", "名医", "咆哮将", "咒术士",
      "圣麟骑", "大元帅", "大天使", "大锤骑", "天神下凡", "女神", "妖术士", "守护者", "巫女", "常胜骑", "幻术士", "弓箭手",
      "弩兵", "弩车", "强弩兵", "忍者", "悍将", "战神", "战车", "拳圣", "方术士", "无畏将", "武圣", "武道家", "汗血骑", "泰坦",
      "猛将", "疾风骑", "白马骑", "皇帝", "神射手", "策士", "红马骑", "Fyndle", "背嵬军", "舞姬", "舞娘", "英雄", "蒙古弓骑",
      "蒙古铁骑", "虎豹骑", "西凉骑", "豪杰", "贼兵", "轻步兵", "轻骑兵", "连弩骑兵", "连环马", "道士", "都督", "重步兵",
      "重骑兵", "金枪手", "锦衣卫", "Ombrielle", "雷暴将", "雷神之锤", "霸王", "风水士", "飞将", "骑马军师", "骑马参谋",
      "骑马策士", "黄巾军", "黄金圣斗士", "Embrath", "Skarrow", "女将", "女帅", "勇将"};
  std::set<std::string> onLadders;
  for (const ArmyRow& a : ArmyInfo()) onLadders.insert(a.profession.begin(), a.profession.end());
  for (const auto& p : professions) {
    EXPECT_NE(InfoUtil::getProfessionConfig(p), nullptr) << p;
    EXPECT_TRUE(onLadders.count(p)) << p << " is on no class ladder";
  }
  for (const ProfessionRow& p : ProfessionInfo()) EXPECT_TRUE(onLadders.count(p.name)) << p.name << " is unused";

  const Names statuses = {
      "中毒", "混乱", "重度混乱", "麻痹", "定身", "封咒", "禁咒", "攻击力上升", "精神力上升", "防御上升", "士气上升", "爆发力上升",
      "能力上升", "攻击下降", "防御下降", "士气下降", "爆发力下降", "能力下降", "攻击力上升一回合", "精神力上升一回合",
      "防御上升一回合", "士气上升一回合", "爆发力上升一回合", "装备辅助攻击力上升", "装备辅助精神力上升", "装备辅助防御上升",
      "装备辅助士气上升", "装备辅助爆发力上升", "五维大幅上升", "全属性上升", "全属性下降", "移动上升", "必暴击", "必连击",
      "格挡加倍", "法术必中", "蓄力状态", "防御状态", "怒气爆发", "锐气爆发", "飞戟", "拖刀计", "撒手锏", "无敌斩", "劲透一击",
      "绝对防御", "回马枪", "擒龙功", "初级防御", "雷霆一击", "致命一击", "北冥神功", "乾坤大挪移", "九阳神功", "龙象般若功",
      "能力大幅上升"};
  for (const auto& s : statuses) EXPECT_NE(InfoUtil::getStatusConfig(s), nullptr) << s;
  // A script changes a property in a direction: every word pair names a status.
  for (const char* prop : {"防御", "士气", "爆发力", "能力"})
    for (const char* way : {"上升", "下降"}) EXPECT_NE(InfoUtil::getStatusConfig(std::string(prop) + way), nullptr);
}

TEST_F(ShippedData, EveryTalentTheRulesNameHasADescription) {
  struct Family {
    const char* base;
    const char* grades;  // one letter per grade; "" for a talent without grades
  };
  const Family families[] = {
      {"HP恢复", "ABC"}, {"MP恢复", "ABC"}, {"MP防御", "ABC"}, {"一夫当关", ""}, {"乌骓", ""}, {"亮银枪", ""},
      {"仁德", "AB"}, {"偷袭攻击", "ABC"}, {"先手伤害", "ABS"}, {"先手攻击", "ABCS"}, {"免疫先手", ""},
      {"全图回蓝", "AB"}, {"全图回血", "AB"}, {"冲锋攻击", "ABCD"}, {"几率加攻", "ABC"}, {"凤翅镏金镋", ""},
      {"初始生命", "ABC"}, {"加双攻", "ABCSX"}, {"加命中率", "ABC"}, {"加普通攻", "ABC"}, {"加暴击攻", "ABC"},
      {"加暴击率", "ABC"}, {"加格挡率", "ABCD"}, {"加连击率", "ABC"}, {"反伤", "AB"}, {"反击伤害", "ABC"},
      {"吸血攻击", "ABC"}, {"周目回血", ""}, {"周目暴击", ""}, {"地形加攻", "123"}, {"地形法术", "123"}, {"开山斧", ""},
      {"弓兵加攻", "ABC"}, {"引导攻击", "ABCS"}, {"怒气加攻", "ABC"}, {"怒气命中", "ABC"}, {"怒气霸气", ""},
      {"愈战愈勇", "AB"}, {"擂鼓瓮金锤", ""}, {"攻击弓兵", "AB"}, {"攻击步兵", "AB"}, {"攻击骑兵", "AB"},
      {"敌人中毒", "AB"}, {"敌人减士", "AB"}, {"敌人减攻", "AB"}, {"敌人减爆", "AB"}, {"敌人减精", "AB"},
      {"敌人减防", "AB"}, {"敌人混乱", "AB"}, {"敌人麻痹", "AB"}, {"格挡无效", ""}, {"横扫攻击", "ABC"},
      {"正面格挡", "AB"}, {"步兵加攻", "ABC"}, {"水磨禅杖", ""}, {"水系加强", "AB"}, {"法力燃烧", ""},
      {"法术减伤", "AB"}, {"法术加强", "AB"}, {"法术吸血", "ABC"}, {"法术必中", "AB"}, {"法术连击", "ABC"},
      {"Nimbrel", "AB"}, {"涅槃五维", "ABC"}, {"涅槃回血", "AB"}, {"涅槃攻击", "AB"}, {"涅槃暴击", "AB"},
      {"涅槃格挡", "AB"}, {"涅槃法术", "AB"}, {"涅槃连击", "AB"}, {"涅槃防御", "ABS"}, {"混天镗", ""}, {"溅伤", "AB"},
      {"火系加强", "AB"}, {"物理减伤", "ABC"}, {"狂热", "AB"}, {"破坏士气", ""}, {"破坏攻击", ""}, {"破坏爆发", ""},
      {"破坏精神", ""}, {"破坏防御", ""}, {"破甲攻击", "ABC"}, {"移动力", "AB"}, {"穿透攻击", "ABC"},
      {"自动霸气", "AB"}, {"自清状态", ""}, {"赤兔马", ""}, {"锐气加攻", "ABC"}, {"锐气霸气", ""}, {"长坂坡", "AB"},
      {"闪避", "ABC"}, {"队友加攻", "ABC"}, {"队友加防", "ABC"}, {"队友回蓝", "ABC"}, {"队友回血", "ABC"},
      {"队友霸气", "ABC"}, {"防御弓兵", "AB"}, {"防御步兵", "AB"}, {"防御骑兵", "AB"}, {"霸王戟", ""},
      {"风系加强", "AB"}, {"骑兵加攻", "ABC"}};
  std::size_t count = 0;
  for (const Family& f : families) {
    std::string grades = f.grades;
    if (grades.empty()) grades = " ";
    std::set<std::string> texts;
    for (char g : grades) {
      std::string name = std::string(f.base) + (g == ' ' ? "" : std::string(1, g));
      const std::string* desc = getTianfuDesc(name);
      ++count;
      ASSERT_NE(desc, nullptr) << name;
      texts.insert(*desc);
    }
    // Grades differ in strength, so their texts differ (移动力 A and B alike give +2).
    if (std::string(f.base) != "移动力") {
      EXPECT_EQ(texts.size(), grades.size()) << f.base;
    }
  }
  for (const char* name : {"比例扣血A1", "比例扣血A2", "比例扣血B"}) EXPECT_NE(getTianfuDesc(name), nullptr) << name;
  EXPECT_EQ(count + 3, TianfuConst().size());
}

TEST_F(ShippedData, EveryItemTheGameHandsOutHasARow) {
  // Fixed and late shop goods, playthrough gifts, campaign battle gear, story
  // rewards and the pieces the combat rules name.
  const Names items = {
      "铁盔", "铁甲", "铁剑", "Ferrowyn剑", "金甲圣衣", "玉玺", "软猬甲", "Obrisk斧", "修罗之剑", "双刃甲", "炼狱盔",
      "流星锤", "太平清领道", "凤凰羽衣", "大剑", "皮盔", "钢枪", "Tindrel", "鱼肠剑", "Doskel之弓", "开山斧", "龙骑尖",
      "熟铜窝瓜锤", "朱雀宝玉", "玄武宝玉", "青龙宝玉", "白虎宝玉"};
  for (const auto& id : items) EXPECT_NE(InfoUtil::getItemConfig(id), nullptr) << id;
  // Everything the shops sell can be bought: a piece without a price would be free.
  for (const ShopListRow& s : ShopListConst())
    for (const auto& id : s.items) {
      const ItemRow* r = InfoUtil::getItemConfig(id);
      ASSERT_NE(r, nullptr) << id;
      EXPECT_TRUE(r->cost.has_value()) << s.city << " sells " << id << " without a price";
    }
  for (const char* id : {"恢复用豆", "恢复用米", "神秘水", "神秘酒", "铁盔", "铁甲", "铁剑", "Ferrowyn剑", "金甲圣衣"})
    EXPECT_TRUE(InfoUtil::getItemConfig(id)->cost.has_value()) << id;
}

TEST_F(ShippedData, EveryUidTheGameRegistersFindsAGeneralRow) {
  auto findRow = [](const std::string& uid) { return InfoUtil::getGeneralConfigForUid(uid); };
  Names uids = {"主角", "Talvek", "Brekovan", "Mirrodel", "暗黑骑士", "圣骑士", "Oronsar", "猛虎", "猛虎首领", "猛虎2",
                "猛虎3", "Kestrin", "富豪01", "文官01", "步兵", "风水士", "弓骑兵"};
  for (const char* kind : {"炮兵", "步兵", "弓兵", "骑兵", "海盗", "贼兵", "弓骑兵", "木人", "武术家", "西凉骑兵", "驯虎师",
                           "土偶", "黄巾军", "驯熊师", "粮草队", "道士", "百姓", "策士", "风水士", "武道家", "富豪", "文官"})
    uids.push_back(std::string(kind) + "12");
  for (int i = 1; i <= 5; ++i) uids.push_back("神投石车" + std::to_string(i));
  for (int i = 1; i <= 3; ++i) uids.push_back("医士" + std::to_string(i));
  // The Western hosts of the endgame.
  for (int i = 1; i <= 40; ++i) {
    uids.push_back("黄金圣斗士" + std::to_string(i));
    if (i <= 30) {
      uids.push_back("十字军" + std::to_string(i));
      uids.push_back("斯巴达勇士" + std::to_string(i));
    }
    if (i <= 20) {
      uids.push_back("泰坦" + std::to_string(i));
      uids.push_back("大天使" + std::to_string(i));
    }
  }
  // Soldiers of every priced army type, on the enemy side and as allies.
  for (const BingZhongCostRow& c : BingZhongCostConst()) {
    uids.push_back(c.armyType + "3");
    uids.push_back(c.armyType + "1001");
  }
  for (const auto& uid : uids) EXPECT_NE(findRow(uid), nullptr) << uid;

  // Everyone the campaign, the versus battles and the combat rules name.
  for (const char* uid : {"Ardunel", "Juskar", "Corvath", "Varnok", "Tavrin", "Belkor", "Kolbrand", "Hagrove", "Oskren",
                          "Ithmar", "Ternoval", "Sabrec", "Welmar", "Lathric", "Brondar", "Morvane", "Raddock", "Coswyn",
                          "Ebberick", "Ulmerin", "Fennorak", "Dravik", "Audrath", "Lirenne", "Emmesa", "Harrowin",
                          "Dremmik", "Sarnoth", "Osgarn", "Pardeval"}) {
    const GeneralRow* g = GeneralInfo().find(uid);
    ASSERT_NE(g, nullptr) << uid;
    EXPECT_EQ(g->isFamous, 1) << uid;
  }
  // Every person of the tables is named without digits, so no numbered uid
  // ever falls back to a person's row by accident.
  for (const GeneralRow& g : GeneralInfo())
    EXPECT_EQ(removeDigits(g.name), g.name) << g.name;
}

TEST_F(ShippedData, EveryArmyTypeOfferedToTheProtagonistCanBePlayed) {
  const Names alwaysOut = {"医士", "运粮车", "百姓",   "黄巾军",   "土偶",     "木人",    "连环马",
                           "海盗", "金枪手", "守护者", "众神之王", "上古巨神", "Embrath", "猛虎"};
  const Names firstCycleOut = {"大天使", "泰坦", "黄金圣斗士"};
  std::size_t offered = 0;
  for (const ArmyRow& a : ArmyInfo()) {
    if (contains(alwaysOut, a.name)) continue;
    ++offered;
    SCOPED_TRACE(a.name);
    ASSERT_GE(a.profession.size(), 1u);
    ASSERT_LE(a.profession.size(), 3u);
    for (const auto& p : a.profession) {
      const ProfessionRow* row = InfoUtil::getProfessionConfig(p);
      ASSERT_NE(row, nullptr) << p;
      EXPECT_GT(row->movement, 0) << p;
      for (const char* side : {"player", "friend", "enemy"}) EXPECT_FALSE(row->animation.forSide(side)->empty()) << p;
    }
  }
  EXPECT_EQ(offered, ArmyInfo().size() - alwaysOut.size());
  for (const auto& t : firstCycleOut) EXPECT_NE(InfoUtil::getArmyConfig(t), nullptr) << t;
  // The class-change menu's four types and the dormant pickers' types are rows too.
  for (const char* t : {"众神之王", "守护者", "Embrath", "上古巨神", "战神", "皇帝", "飞将", "仙人", "女神"})
    EXPECT_NE(InfoUtil::getArmyConfig(t), nullptr) << t;
}

TEST_F(ShippedData, CivilArmyTypesAreExactlyThoseWithAnAttackStrategy) {
  // The Attack command of a "wen" type casts its army's strategy by level; a
  // "wen" type without one would attack with nothing.
  const std::set<std::string> withAttackStrategy = {"风水士", "道士", "守护者", "策士", "骑马策士",
                                                    "都督", "咒术士", "舞娘", "仙人"};
  std::set<std::string> wen;
  for (const ArmyRow& a : ArmyInfo())
    if (a.isWen()) wen.insert(a.name);
  EXPECT_EQ(wen, withAttackStrategy);
}

TEST_F(ShippedData, NewGameRostersHaveTheirSizesAndTheirNamedMembersInPlace) {
  struct City {
    const char* name;
    std::size_t size;
    Names members;
  };
  const City cities[] = {
      {"江州", 5, {"Osgarn"}},
      {"汉中", 6, {"Belkor", "Corvath"}},
      {"成都", 6, {"Ardunel", "Juskar", "Tavrin"}},
      {"水泊梁山", 13, {"Fennorak", "Oskren", "Raddock", "Ternoval", "Sabrec", "Dravik", "Welmar", "Ithmar"}},
      {"洛阳", 7, {"Ebberick", "Lathric"}},
      {"瓦岗寨", 5, {"Morvane", "Ulmerin"}},
      {"扬州", 5, {}},
      {"邺城", 4, {"Pardeval"}},
      {"下邳", 8, {"Varnok", "Brondar", "Lirenne"}},
      {"许昌", 8, {"Kestrin", "Kolbrand", "Hagrove"}},
      {"虎牢关", 4, {}},
      {"彭城", 8, {"Harrowin", "Emmesa"}},
      {"长安", 7, {}},
      {"临安", 6, {}},
      {"建业", 10, {"Coswyn"}},
      {"咸阳", 8, {"Audrath"}},
      {"海外", 5, {}},
      {"倭", 5, {"Dremmik"}},
      {"蒙古", 2, {"Sarnoth"}},
      {"北海", 3, {}},
      {"赤壁", 6, {}},
  };
  ASSERT_EQ(RosterConst().size(), std::size(cities));
  std::size_t total = 0;
  for (const City& c : cities) {
    SCOPED_TRACE(c.name);
    const RosterRow* r = getStartRoster(c.name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->generals.size(), c.size);
    for (const auto& m : c.members) EXPECT_TRUE(contains(r->generals, m)) << m;
    for (const auto& uid : r->generals) {
      const GeneralRow* g = GeneralInfo().find(uid);
      ASSERT_NE(g, nullptr) << uid;
      EXPECT_EQ(g->isFamous, 1) << uid;
      EXPECT_NE(g->head, "0") << uid;
    }
    total += r->generals.size();
  }
  EXPECT_EQ(total, 131u);
  EXPECT_EQ(getStartRoster("邺城")->generals.front(), "Pardeval");
  EXPECT_EQ(getStartRoster("下邳")->generals.front(), "Varnok");
  EXPECT_EQ(getStartRoster("彭城")->generals.front(), "Harrowin");
  EXPECT_EQ(getStartRoster("咸阳")->generals.front(), "Audrath");
  EXPECT_EQ(getStartRoster("倭")->generals.back(), "Dremmik");
  EXPECT_EQ(getStartRoster("蒙古")->generals[1], "Sarnoth");
  // The three start cities and the free cities begin without generals.
  for (const char* free : {"襄阳", "北平", "天水", "巨鹿", "新野", "江夏", "小沛", "寿春", "长平", "永安"})
    EXPECT_EQ(getStartRoster(free), nullptr) << free;

  ASSERT_EQ(TavernConst().size(), 5u);
  for (const auto& uid : TavernConst()) EXPECT_EQ(GeneralInfo().find(uid)->isFamous, 1) << uid;
  EXPECT_EQ(ShopListConst().size(), ChengChiConst().size());
  EXPECT_EQ(ShopListConst().find("襄阳")->items, (Names{"汗血宝马", "元帅盔", "琥珀指环"}));
  EXPECT_EQ(ShopListConst().find("江州")->items, (Names{"恢复用桃", "妖戟"}));
}

TEST_F(ShippedData, NamedGeneralsCarryTheirSignatureGear) {
  std::size_t named = 0;
  for (const ZhuangBeiRow& z : ZhuangBeiConst()) {
    const GeneralRow* g = GeneralInfo().find(z.uid);
    // The numbered Western hosts and the three foes that lead them have rows of their own.
    if (!g || g->isFamous != 1 || z.uid == "Oronsar" || z.uid == "暗黑骑士" || z.uid == "圣骑士") continue;
    ++named;
    EXPECT_TRUE(z.wuqi || z.fangju || z.shipin) << z.uid;
  }
  EXPECT_EQ(named, 48u);
  // A talent named like a weapon strengthens that very weapon: whoever has the
  // talent carries the weapon.
  for (const char* weapon : {"霸王戟", "水磨禅杖", "擂鼓瓮金锤", "凤翅镏金镋", "开山斧", "亮银枪"})
    for (const GeneralRow& g : GeneralInfo())
      if (g.hasTianfu(weapon)) {
        const ZhuangBeiRow* z = ZhuangBeiConst().find(g.name);
        ASSERT_NE(z, nullptr) << g.name;
        EXPECT_EQ(z->wuqi, weapon) << g.name;
      }
  const ZhuangBeiRow* harrowin = ZhuangBeiConst().find("Harrowin");
  ASSERT_NE(harrowin, nullptr);
  EXPECT_EQ(harrowin->shipin, "乌骓");
  EXPECT_TRUE(GeneralInfo().find("Harrowin")->hasTianfu("乌骓"));
  const ZhuangBeiRow* varnok = ZhuangBeiConst().find("Varnok");
  ASSERT_NE(varnok, nullptr);
  EXPECT_EQ(varnok->wuqi, "方天画戟");
  EXPECT_EQ(varnok->shipin, "赤兔马");
}
