// The fixed world a new campaign starts from.
#include "core/Random.h"
#include "rules/CampaignTables.h"
#include "rules/Protagonist.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace world {

namespace {
constexpr const char* kWushuang = "无双";
constexpr int kStartTax = 50;
}  // namespace

const std::vector<std::pair<std::string, UidList>>& newGameShopLists() {
  static const std::vector<std::pair<std::string, UidList>> lists{
      {"襄阳", {"汗血宝马", "元帅盔", "琥珀指环"}},
      {"水泊梁山", {"水磨禅杖", "照夜玉狮子", "Venlow之弓", "双板斧", "雁翎锁子甲"}},
      {"彭城", {"霸王戟", "乌骓"}},
      {"长安", {"Quessan之弓"}},
      {"许昌", {"圣者宝剑", "倚天剑", "绝影", "Tamberlin新书", "爪黄飞电", "寒铁双戟"}},
      {"建业", {"镔铁轧油锤", "古锭刀"}},
      {"成都", {"青龙偃月刀", "丈八蛇矛", "Arvessa巾", "白羽扇", "青釭剑", "青龙战袍", "鹤氅"}},
      {"临安", {"沥泉枪"}},
      {"瓦岗寨", {"亮银枪", "亮银锤"}},
      {"洛阳", {"青囊书", "七星剑", "擂鼓瓮金锤"}},
      {"巨鹿", {"连环铠"}},
      {"咸阳", {"燎原火", "风车轮", "飞龙道袍", "Pellimor兵法"}},
      {"北平", {"白银铠", "炼狱盔"}},
      {"新野", {"风神盾"}},
      {"江夏", {"漆黑道服", "混天镗"}},
      {"小沛", {"风车轮", "鸿鸣刀"}},
      {"下邳", {"方天画戟", "Varnok之弓", "赤兔马"}},
      {"寿春", {"芭蕉扇"}},
      {"北海", {"凤凰羽衣"}},
      {"虎牢关", {"金火罐炮"}},
      {"邺城", {"兽面吞云铠"}},
      {"赤壁", {"五火神焰扇"}},
      {"蒙古", {"Hollyk之弓"}},
      {"汉中", {"的卢", "龙骑尖", "雌雄双剑", "Arvessa连弩"}},
      {"天水", {"金火罐炮", "没羽箭"}},
      {"长平", {"镜铠"}},
      {"江州", {"恢复用桃", "妖戟"}},
      {"永安", {"龙鳞铠"}},
      {"扬州", {"连环铠", "熟铜棍", "凤翅镏金镋"}},
      {"倭", {"黄金甲"}},
      {"海外", {"六韬", "三略"}},
  };
  return lists;
}

const std::vector<std::pair<std::string, UidList>>& newGameFactions() {
  static const std::vector<std::pair<std::string, UidList>> factions{
      {"梁山", {"水泊梁山"}},
      {"西楚", {"彭城"}},
      {"西汉", {"长安"}},
      {"曹魏", {"许昌", "虎牢关"}},
      {"东吴", {"建业"}},
      {"蜀汉", {"成都", "汉中", "江州"}},
      {"南宋", {"临安"}},
      {"瓦岗", {"瓦岗寨"}},
      {"唐朝", {"洛阳"}},
      {"Varnok", {"下邳"}},
      {"Pardeval", {"邺城"}},
      {"倭", {"倭"}},
      {"近代", {"海外"}},
      {"秦朝", {"咸阳"}},
      {"隋朝", {"扬州"}},
      {"蒙古", {"蒙古"}},
      {"北宋", {"赤壁"}},
      {"明朝", {"北海"}},
      {"主角", {}},
      {"西方", {}},
  };
  return factions;
}

const std::vector<std::string>& newGameStartCities() {
  static const std::vector<std::string> cities{"襄阳", "北平", "天水"};
  return cities;
}

void GameData::newGame() {
  // Nothing of an earlier campaign of this process carries over: the rest
  // count, the hand-overs of a campaign battle, the story position, the
  // running battle and every general record go too.
  consumeItems.clear();
  equipItems.clear();
  globalVars.clear();
  money = 1000;
  shengwang = 40;
  careerism = 50;
  curPlotInfo = PlotInfo{"r", "00"};
  xiuxiCount.reset();
  tempChuZhanWJ.clear();
  chubingCity.clear();
  fangyuCity.clear();
  conditionPlot = core::Value();
  conditionVarTestPlot = core::Value();
  sceneIndex.reset();
  sectionIndex.reset();
  sceneName.reset();
  plotTitle.reset();
  battleInfo.reset();
  weatherMgr.reset();
  mapData = core::Value();
  skipBattleStartPlot = false;
  noClearPlot = false;
  GeneralDataMgr::reset();
  initConstData();
  const NewGameRosters rosters = newGameRosters();
  jiuguanWJ.insert(jiuguanWJ.end(), rosters.tavern.begin(), rosters.tavern.end());
}

void GameData::initConstData() {
  zhujiao = ZhujiaoRecord{};
  PLD.clear();
  jiuguanWJ.clear();
  freeWJ4player.clear();
  freeWJ4enemy.clear();
  bisha = 0;

  zhujiao.win = 0;
  did = false;
  healSelf = true;
  temp = false;

  zhujiao.skillPoint = 3 + COUNT;
  zhujiao.skill.clear();
  zhujiao.skill[kWushuang] = 0;
  for (const rules::SkillRow& row : rules::SkillConst()) zhujiao.skill[row.name] = 0;
  zhujiao.bisha.clear();
  for (const rules::BishaRow& row : rules::BishaConst()) zhujiao.bisha[row.name] = 0;

  shoushui.clear();
  for (const rules::ChengChiRow& city : rules::ChengChiConst()) shoushui[city.name] = kStartTax;

  shop.clear();
  for (const auto& [city, items] : newGameShopLists()) shop[city] = items;

  war = WarScratch{};

  shili_chengchi.clear();
  for (const auto& [faction, cities] : newGameFactions()) shili_chengchi[faction] = cities;

  chengchi_shibing.clear();
  for (const rules::ChengChiRow& city : rules::ChengChiConst()) {
    NameMap<int>& troops = chengchi_shibing[city.name];
    for (const rules::BingZhongCostRow& type : rules::BingZhongCostConst()) troops[type.armyType] = 0;
  }

  const std::vector<std::string>& starts = newGameStartCities();
  const std::string& first = starts[static_cast<std::size_t>(core::randomInt(static_cast<int>(starts.size())) - 1)];
  UidList& own = shili_chengchi[rules::PROTAGONIST_UID];
  own.insert(own.begin(), first);

  chengchi_wujiang.clear();
  chengchi_wujiang[first] = {rules::PROTAGONIST_UID};
  for (const auto& [city, roster] : newGameRosters().cities) chengchi_wujiang[city] = roster;
}

}  // namespace world
