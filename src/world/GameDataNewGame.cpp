// The fixed world a new campaign starts from.
#include "core/Random.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "rules/Protagonist.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace world {

namespace {
// initConstData enters this key by hand ahead of the rows of SkillConst, so the protagonist has it
// at 0 whether or not the table lists it. readZhujiao fills in the same key for records that lack
// it.
constexpr const char* kWushuang = "无双";
// The shoushui number each city begins with. readCampaign falls back to the same 50 for a record
// without shoushui, so the two must change together.
constexpr int kStartTax = 50;
}  // namespace

// A faction with an empty list still gets its key in shili_chengchi. The list is built on the
// first call and handed out by reference.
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

// None of these cities is held by a faction in newGameFactions, so the protagonist can be given
// one without a city having two owners.
const std::vector<std::string>& newGameStartCities() {
  static const std::vector<std::string> cities{"襄阳", "北平", "天水"};
  return cities;
}

void GameData::newGame() {
  // Nothing of an earlier campaign of this process carries over: the rest
  // count, the hand-overs of a campaign battle, the story position, the
  // running battle and every general record go too.
  unnamedStoryAutoSave_.reset();
  consumeItems.clear();
  equipItems.clear();
  globalVars.clear();
  money = 1000;
  shengwang = 40;
  careerism = 50;
  curPlotInfo = PlotInfo{core::PlotKind::Scene, "00"};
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
  storyMode = false;
  storySortie = core::Value();
  storyBattleEntry = core::Value();
  portraits.clear();
  GeneralDataMgr::reset();
  initConstData();
  // Must come after initConstData, which empties jiuguanWJ; filled any earlier, the tavern would
  // be lost.
  const UidList tavern = newGameContent().tavern;
  jiuguanWJ.insert(jiuguanWJ.end(), tavern.begin(), tavern.end());
}

// newGame has to run first: it switches storyMode off and puts the plot at "00", and both are
// overwritten here.
void GameData::newStory() {
  newGame();
  storyMode = true;
  curPlotInfo = PlotInfo{core::PlotKind::Scene, "01"};
  nandu = "普通";
  // The lead is the protagonist record: his name, the army type of his own
  // general row, the first level and even base rates.
  zhujiao.name = STORY_LEAD;
  const rules::GeneralRow* row = rules::GeneralInfo().find(STORY_LEAD);
  // The foot soldier type stands in when the lead has no general row, or when his row carries the
  // protagonist's own army type and so names no real one.
  zhujiao.bingzhong = row && row->armyType != rules::PROTAGONIST_ARMY ? row->armyType : "步兵";
  // His face is his own row's everywhere, not the protagonist row's.
  if (row && !row->head.empty()) portraits[rules::PROTAGONIST_UID] = row->head;
  zhujiao.tianfu = "攻击";
  zhujiao.level = 1;
  zhujiao.gongji = zhujiao.fangyu = zhujiao.zhili = zhujiao.minjie = zhujiao.liliang = 5;
}

// In story mode the lead is known by his own name as well as by the protagonist uid, and this
// folds the first into the second. Outside story mode, or for another name, the uid comes back
// unchanged.
std::string canonicalUid(const std::string& uid) {
  const GameData& gd = gameData();
  if (gd.storyMode && !gd.zhujiao.name.empty() && uid == gd.zhujiao.name) return rules::PROTAGONIST_UID;
  return uid;
}

void GameData::initConstData() {
  const NewGameContent content = newGameContent();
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

  // Each counted playthrough adds a point: a COUNT of 2 gives 5. load2 has to have read COUNT
  // before this.
  zhujiao.skillPoint = 3 + COUNT;
  zhujiao.skill.clear();
  zhujiao.skill[kWushuang] = 0;
  for (const rules::SkillRow& row : rules::SkillConst()) zhujiao.skill[row.name] = 0;
  zhujiao.bisha.clear();
  for (const rules::BishaRow& row : rules::BishaConst()) zhujiao.bisha[row.name] = 0;

  shoushui.clear();
  for (const rules::ChengChiRow& city : rules::ChengChiConst()) shoushui[city.name] = kStartTax;

  shop.clear();
  for (const auto& [city, items] : content.shops) shop[city] = items;

  war = WarScratch{};

  shili_chengchi.clear();
  for (const auto& [faction, cities] : newGameFactions()) shili_chengchi[faction] = cities;

  chengchi_shibing.clear();
  for (const rules::ChengChiRow& city : rules::ChengChiConst()) {
    NameMap<int>& troops = chengchi_shibing[city.name];
    for (const rules::BingZhongCostRow& type : rules::BingZhongCostConst()) troops[type.armyType] = 0;
  }

  const std::vector<std::string>& starts = newGameStartCities();
  // The draw counts from 1, hence the subtraction: with three cities a draw of 3 picks index 2.
  const std::string& first = starts[static_cast<std::size_t>(core::randomInt(static_cast<int>(starts.size())) - 1)];
  UidList& own = shili_chengchi[rules::PROTAGONIST_UID];
  own.insert(own.begin(), first);

  chengchi_wujiang.clear();
  // Rosters are assigned per city, not merged, so one given for the start city would replace this
  // entry.
  chengchi_wujiang[first] = {rules::PROTAGONIST_UID};
  for (const auto& [city, roster] : content.rosters) chengchi_wujiang[city] = roster;
}

}  // namespace world
