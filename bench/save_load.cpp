// Saving and loading a late-campaign world: the player holds every city,
// every city is stocked to its soldier cap, and 200 generals are stationed
// and registered, with equipment in the inventory and plot variables set.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Random.h"
#include "engine/FileUtils.h"
#include "rules/CampaignTables.h"
#include "rules/ItemInfo.h"
#include "rules/RuleData.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace {

// mkdtemp overwrites the six X characters in place, so it needs a writable string and not a
// literal. The result ends in a slash; when no folder could be made it is empty.
std::string makeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quelt-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern + "/";
}

// The world; returns false when the shipped data cannot be read.
bool buildLateCampaign() {
  rules::setDataDir("");
  rules::loadRuleData();
  // Seeded before the world is created, so that draws from this source during the set-up repeat
  // from run to run.
  core::seedRandom(11);
  world::GameData::init();
  world::GameData& gd = world::gameData();
  gd.newGame();
  world::ZhujiaoRecord& z = gd.zhujiao;
  z.name = "苍衡";
  z.bingzhong = "骑兵";
  z.tianfu = "攻击";
  z.level = 40;
  z.gongji = z.fangyu = z.zhili = z.minjie = z.liliang = 30;
  z.win = 60;
  gd.nandu = "困难";
  gd.xiuxiCount = 80;
  gd.addMoney(250000);

  // Every faction's cities and generals go over to the player.
  world::UidList generals;
  // The other factions keep their entries with empty city lists. The player's own list is skipped
  // here because it is rebuilt from the city table below.
  for (auto& [faction, cities] : gd.shili_chengchi) {
    if (faction == "主角") continue;
    cities.clear();
  }
  world::UidList& own = gd.shili_chengchi["主角"];
  // Cleared first, or the cities the player already held would be listed twice.
  own.clear();
  for (const rules::ChengChiRow& city : rules::ChengChiConst()) own.push_back(city.name);
  // The rosters must be gathered before chengchi_wujiang is cleared below. Numbered soldiers then
  // fill the list up to 200: 150 gathered generals would get "步兵1" to "步兵50", and a list already
  // that long gets none.
  for (const auto& [city, roster] : gd.chengchi_wujiang) generals.insert(generals.end(), roster.begin(), roster.end());
  generals.insert(generals.end(), gd.jiuguanWJ.begin(), gd.jiuguanWJ.end());
  for (int i = 1; generals.size() < 200; ++i) generals.push_back("步兵" + std::to_string(i));
  gd.chengchi_wujiang.clear();
  // Generals are dealt out to the cities in turn; with 30 cities, index 65 would go to city 65 %
  // 30 = 5.
  const auto& cities = rules::ChengChiConst();
  for (std::size_t i = 0; i < generals.size(); ++i)
    gd.chengchi_wujiang[cities.at(i % cities.size()).name].push_back(generals[i]);
  // Each soldier type a city already lists gets the full cap for itself; the cap is not shared
  // out, and no type is added.
  for (const rules::ChengChiRow& city : cities)
    for (auto& [type, count] : gd.chengchi_shibing[city.name]) count = city.cap;

  // Advances only when a weapon is handed out, so the generals at the front of the list get one
  // each until the weapons or the generals run out.
  std::size_t g = 0;
  for (const rules::EquipRow& item : rules::EquipTypeInfo()) {
    gd.addItem(item.name, 1, 3);
    if (item.isWuqi() && g < generals.size())
      world::GeneralDataMgr::changeEquip(generals[g++], world::GeneralDataConst::EQUIP_WUQI, item.name);
  }
  for (const rules::ConsumableRow& item : rules::ItemTypeInfo()) gd.addItem(item.name, 9);
  for (int v = 1; v <= 300; ++v) gd.setVar("Var" + std::to_string(v), v % 2 == 0);
  for (const std::string& uid : generals) {
    world::GeneralDataMgr::regGeneralData(uid, "player", core::Value::newTable());
    // size() counts bytes, so the values vary a little with the id: "步兵12" is 8 bytes in UTF-8 and
    // gives 8.
    gd.PLD[uid] = static_cast<int>(uid.size() % 40);
  }
  return world::GeneralDataMgr::getAllGeneralDatas().size() >= 200;
}

// Owns the temporary save folder and the global world state for one benchmark call. The folder's
// initialiser runs before the constructor body, which points the writable path at it before
// anything is saved.
struct Campaign {
  std::string folder = makeTempFolder();
  bool ok = false;
  Campaign() {
    engine::FileUtils::instance().setWritablePath(folder);
    ok = buildLateCampaign();
  }
  ~Campaign() {
    world::GameData::shutdown();
    world::GeneralDataMgr::reset();
    rules::resetRuleData();
    // The writable path is moved off the folder before the folder is deleted.
    engine::FileUtils::instance().setWritablePath("");
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_SaveLateCampaign(benchmark::State& state) {
  Campaign c;
  if (!c.ok) {
    state.SkipWithError("the shipped data could not be read");
    return;
  }
  for (auto _ : state) {
    // Every pass writes the same slot, so from the second on a save finds the file of the one
    // before.
    if (!world::gameData().save(false, world::SLOT_CAMPAIGN)) state.SkipWithError("save failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(world::GameData::slotPath(2)));
  state.counters["generals"] = static_cast<double>(world::GeneralDataMgr::getAllGeneralDatas().size());
}
BENCHMARK(BM_SaveLateCampaign)->Unit(benchmark::kMillisecond);

void BM_LoadLateCampaign(benchmark::State& state) {
  Campaign c;
  // One untimed save supplies the file to load; it is tried only if the world was built.
  if (!c.ok || !world::gameData().save(false, world::SLOT_CAMPAIGN)) {
    state.SkipWithError("the late campaign could not be saved");
    return;
  }
  for (auto _ : state) {
    // The load goes into a world that already holds this campaign, so the time is that of
    // replacing a full world, not of filling an empty one.
    if (!world::gameData().load(world::SLOT_CAMPAIGN)) state.SkipWithError("load failed");
  }
  // Comparable with the count from the save benchmark: a difference would mean that the round trip
  // lost or added generals.
  state.counters["generals"] = static_cast<double>(world::GeneralDataMgr::getAllGeneralDatas().size());
}
BENCHMARK(BM_LoadLateCampaign)->Unit(benchmark::kMillisecond);

// What a load screen does for each slot, and a save before it writes: read
// the slot and check its record, without applying it.
void BM_CheckSlotLateCampaign(benchmark::State& state) {
  Campaign c;
  if (!c.ok || !world::gameData().save(false, world::SLOT_CAMPAIGN)) {
    state.SkipWithError("the late campaign could not be saved");
    return;
  }
  for (auto _ : state) {
    // Any state other than Readable is reported as an error, so a quick rejection cannot pass for
    // a fast check.
    if (world::GameData::checkSlot(world::SLOT_CAMPAIGN).state != world::GameData::SlotCheck::State::Readable)
      state.SkipWithError("the slot does not read");
  }
}
BENCHMARK(BM_CheckSlotLateCampaign)->Unit(benchmark::kMillisecond);

}  // namespace
