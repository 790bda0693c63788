/*
 * Gives a campaign battle test a world whose starting state it knows. SetUp resets the shared
 * managers, loads the rules, installs the scripted random source and then empties the new world's
 * cities, troops and general lists. A test hands out cities with city(), runs battle code against
 * the global world state, and reads the outcome through the small accessors and the event log in
 * raised. Because that state lives outside the fixture, TearDown has to put it back, or one test's
 * world would reach the next.
 */
#pragma once
// Shared set-up of the campaign battle tests: the shipped rule data, a fresh
// world state with a protagonist "凌霄" and an almost empty map (the tests
// give out the cities they use), a strict scripted random source, and a log
// of the events a campaign battle raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignBattle.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "core/ResMgr.h"
#include "core/Value.h"
#include "rules/CampaignTables.h"
#include "rules/DataFile.h"
#include "rules/RuleData.h"
#include "support/HeadlessTest.h"
#include "ui/TipUtils.h"
#include "ui/UIKit.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"

namespace cbattle_test {

namespace EC = core::EventConst;
using world::UidList;

// A {uid} record list.
inline core::Value sortie(const UidList& uids) {
  // Order and repeats of the uids are kept, and an empty list gives an empty table.
  core::Value list = core::Value::newTable();
  for (const auto& uid : uids) list.push(core::Value::record({{"uid", uid}}));
  return list;
}

class CampaignBattleTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    core::EventMgr::reset();
    ui::resetUIKit();
    ui::installUIKitHandlers();
    core::AudioMgr::reset();
    core::ResMgr::reset();
    rules::resetRuleData();
    rules::setDataDir("");
    rules::loadRuleData();
    world::GeneralDataMgr::reset();
    random_ = std::make_shared<core::ScriptedRandom>();
    random_->setStrict(true);
    // The source is in place before GameData::init, so a draw made during set-up would also come
    // from the script.
    core::setRandomSource(random_);
    world::GameData::init();
    world::ZhujiaoRecord& z = gd().zhujiao;
    z.name = "凌霄";
    z.bingzhong = "步兵";
    z.tianfu = "攻击";
    z.level = 10;
    z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 4;
    gd().nandu = "普通";
    gd().money = 5000;
    gd().shengwang = 40;
    gd().shili_chengchi.clear();
    // The clear above drops the factions the new world came with; the protagonist's faction is put
    // back, owning nothing.
    gd().shili_chengchi["主角"] = {};
    gd().chengchi_wujiang.clear();
    gd().chengchi_shibing.clear();
    gd().PLD.clear();
    gd().jiuguanWJ.clear();
    gd().freeWJ4player.clear();
    gd().freeWJ4enemy.clear();
    // Watching starts last, so raised does not contain events from the set-up itself.
    watch({EC::BATTLE_START, EC::BATTLE_START_PLOT_DONE, EC::REMOVE_NONTOUCH_LAYER, EC::ADD_NONTOUCH_LAYER,
           EC::DISABLE_BUTTON_NEIZHENG, EC::RE_INIT_NEIZHENG, EC::BATTLE_OVER, EC::LOAD_DATA});
  }

  void TearDown() override {
    // The logging handlers capture this fixture, so the log is emptied before the shutdown steps
    // below.
    log_.clear();
    gd().removeMapView();
    campaign::uninstallCampaignBattle();
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    core::setRandomSource(nullptr);
    core::ResMgr::reset();
    ui::resetUIKit();
    core::EventMgr::reset();
    rules::resetRuleData();
    HeadlessTest::TearDown();
  }

  world::GameData& gd() { return world::gameData(); }

  // "<event>" or "<event>:<first text or flag argument>", in the order raised.
  void watch(std::initializer_list<std::string_view> events) {
    for (std::string_view e : events) {
      // The handler runs after this loop has ended, so it captures its own copy of the name.
      std::string name(e);
      log_.add(e, [this, name](const core::EventArgs& a) {
        std::string line = name;
        // An argument holds one type, so at most one suffix is added: a first argument of true
        // gives "<event>:true", and one of another type leaves the bare name.
        if (const auto* s = core::eventArg<std::string>(a, 0)) line += ":" + *s;
        if (const auto* b = core::eventArg<bool>(a, 0)) line += *b ? ":true" : ":false";
        if (const auto* n = core::eventArg<int>(a, 0)) line += ":" + std::to_string(*n);
        raised.push_back(line);
      });
    }
    log_.registerAll();
  }

  // Gives a city to a faction with its roster and troops.
  void city(const std::string& faction, const std::string& name, const UidList& roster,
            std::map<std::string, int> troops = {}) {
    // The city is appended, so a second call for the same city lists it twice, while its roster is
    // replaced.
    gd().shili_chengchi[faction].push_back(name);
    gd().chengchi_wujiang[name] = roster;
    world::NameMap<int>& t = gd().chengchi_shibing[name];
    // Each army type in the cost table gets an explicit 0 before the given troops overwrite
    // theirs: {{"步兵", 3}} leaves 步兵 at 3 and the table's other types at 0.
    for (const auto& row : rules::BingZhongCostConst()) t[row.armyType] = 0;
    for (const auto& [type, n] : troops) t[type] = n;
  }

  // These three lookups use operator[], so asking about an unknown city, faction or army type adds
  // an empty or zero entry to the world state.
  UidList& roster(const std::string& c) { return gd().chengchi_wujiang[c]; }
  UidList& cities(const std::string& faction) { return gd().shili_chengchi[faction]; }
  int soldiers(const std::string& c, const std::string& type) { return gd().chengchi_shibing[c][type]; }

  std::string shownTip() {
    // A missing tip box and one without a label both read as an empty string.
    auto tip = ui::TipUtils::lastTipBox();
    return tip && tip->getLabel() ? tip->getLabel()->getString() : std::string();
  }

  // Every general the campaign holds: every roster, the tavern and the free lists.
  std::vector<std::string> everyGeneral() {
    // Repeats are kept and the result is sorted, so comparing the lists from before and after a
    // battle shows a lost or doubled general but ignores a mere move.
    std::vector<std::string> all;
    for (const auto& [c, r] : gd().chengchi_wujiang) all.insert(all.end(), r.begin(), r.end());
    all.insert(all.end(), gd().jiuguanWJ.begin(), gd().jiuguanWJ.end());
    all.insert(all.end(), gd().freeWJ4player.begin(), gd().freeWJ4player.end());
    all.insert(all.end(), gd().freeWJ4enemy.begin(), gd().freeWJ4enemy.end());
    std::sort(all.begin(), all.end());
    return all;
  }

  // Shared with the installed random source, so a test can still script draws after SetUp.
  std::shared_ptr<core::ScriptedRandom> random_;
  std::vector<std::string> raised;

 private:
  core::EventTable log_;
};

}  // namespace cbattle_test
