#pragma once
// The set-up of the world-state tests: a headless engine with a temporary
// writable folder, the shipped campaign tables with the small rule tables of
// tests/data/world, rosters of numbered soldiers in the sizes of the real
// world, a scripted random source, a fake battle map view and a fresh
// world state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/HeadlessTest.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/Value.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/InfoTables.h"
#include "rules/RuleData.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace gamedata_test {

inline std::string dataDir() { return std::string(QUELT_TEST_DATA_DIR) + "/world"; }

// The held cities of a new campaign and the size of each one's roster.
inline const std::vector<std::pair<std::string, int>>& rosterSizes() {
  static const std::vector<std::pair<std::string, int>> sizes{
      {"江州", 5},   {"汉中", 6},   {"成都", 6}, {"水泊梁山", 13}, {"洛阳", 7}, {"瓦岗寨", 5}, {"扬州", 5},
      {"邺城", 4},   {"下邳", 8},   {"许昌", 8}, {"虎牢关", 4},    {"彭城", 8}, {"长安", 7},   {"临安", 6},
      {"建业", 10},  {"咸阳", 8},   {"海外", 5}, {"倭", 5},        {"蒙古", 2}, {"北海", 3},   {"赤壁", 6}};
  return sizes;
}

// The special items each city sells at the start of a campaign.
inline const std::vector<std::pair<std::string, world::UidList>>& startShops() {
  static const std::vector<std::pair<std::string, world::UidList>> shops{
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
  return shops;
}

// Rosters of numbered infantry, cavalry and tacticians ("步兵101" uses the
// row "步兵"), a tavern of five and the start shops.
inline world::NewGameContent fixtureContent() {
  static const char* kinds[] = {"步兵", "骑兵", "策士"};
  world::NewGameContent c;
  int k = 0;
  for (const auto& [city, size] : rosterSizes()) {
    ++k;
    world::UidList roster;
    for (int j = 0; j < size; ++j) roster.push_back(kinds[j % 3] + std::to_string(k * 100 + j));
    c.rosters.emplace_back(city, std::move(roster));
  }
  c.tavern = {"苍岚", "步兵9001", "骑兵9002", "策士9003", "步兵9004"};
  c.shops = startShops();
  return c;
}

// What the fake battle map view was made with.
struct FakeMapViews {
  int made = 0;
  world::BattleInfo lastInfo;
  core::Value lastMapData;
  engine::NodeWeak lastNode;
  core::Value saveForm = core::Value::record(
      {{"viewPosition", core::Value::record({{"x", 96}, {"y", -48}})},
       {"fires", core::Value::list({core::Value::record({{"row", 3}, {"col", 4}})})},
       {"obstacles", core::Value::newTable()}});
};

class GameDataTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadCampaignTables();
    rules::setDataDir(dataDir());
    rules::loadInfoTables();
    rules::checkInfoTables();
    core::EventMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>();
    core::setRandomSource(random_);
    world::setNewGameSource([] { return fixtureContent(); });
    views_ = std::make_shared<FakeMapViews>();
    std::weak_ptr<FakeMapViews> views = views_;
    world::setMapViewMaker([views](const world::BattleInfo& info, const core::Value& mapData) {
      auto v = views.lock();
      auto node = engine::Node::create();
      node->setName("mapView");
      v->made++;
      v->lastInfo = info;
      v->lastMapData = mapData;
      v->lastNode = node;
      core::Value form = v->saveForm;
      return world::MapViewRef{node, [form] { return form.deepCopy(); }};
    });
    world::GameData::init();
  }

  void TearDown() override {
    world::GameData::shutdown();
    world::setNewGameSource({});
    world::setMapViewMaker({});
    world::GeneralDataMgr::reset();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    core::EventMgr::reset();
    core::setRandomSource(nullptr);
    rules::resetRuleData();
    rules::setDataDir("");
    engine::setPlatformName("linux");
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  // A new campaign as the title screen leaves it: the first city drawn as
  // `startDraw` (1 "襄阳", 2 "北平", 3 "天水"), then level, army, talent,
  // bonus points, difficulty and name.
  void startCampaign(int startDraw = 1, const std::string& name = "苍衡") {
    random_->pushInt(startDraw);
    gd().newGame();
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.level = 1;
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 5;
    z.name = name;
    gd().nandu = "普通";
  }

  std::string slotText(int slot) const {
    auto text = engine::FileUtils::instance().getStringFromFile(world::GameData::slotPath(slot));
    return text ? *text : std::string();
  }
  void writeSlot(int slot, const std::string& text) const {
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(text, world::GameData::slotPath(slot)));
  }

  std::shared_ptr<core::ScriptedRandom> random_;
  std::shared_ptr<FakeMapViews> views_;
};

// A unit entry of a battle definition.
inline core::Value unit(const std::string& uid, std::initializer_list<std::pair<std::string, core::Value>> more = {}) {
  core::Value v = core::Value::record({{"uid", uid}});
  for (const auto& [k, val] : more) v.set(k, val);
  return v;
}

}  // namespace gamedata_test
