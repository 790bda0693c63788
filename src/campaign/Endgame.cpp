#include "campaign/Endgame.h"

#include <algorithm>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Log.h"
#include "rules/Ranges.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
constexpr const char* kPlayer = "主角";
constexpr const char* kWest = "西方";
constexpr const char* kIsland = "倭";
constexpr int kFinalStage = 5;

std::string replayLines(int count) {
  return "目前周目" + std::to_string(count) + "\n周目增加再开局送神兵\n统一全国，欢迎再玩\n";
}

std::string stageLine(int stageAfter) {
  switch (stageAfter) {
    case 1: return "报告主公，西方邪恶势力占领了日本省，生灵遭受涂炭\n";
    case 2: return "报告主公，西方邪恶势力2次占领了日本省，生灵遭受涂炭\n";
    case 3: return "报告主公，西方邪恶势力3次占领了日本省，生灵遭受涂炭\n";
    default: return "报告主公，Oronsar势力占领了日本省，生灵遭受涂炭\n";
  }
}

// The player's first city other than "倭", or empty.
std::string firstOtherPlayerCity() {
  auto& gd = world::gameData();
  for (const auto& city : gd.shili_chengchi[kPlayer])
    if (city != kIsland) return city;
  return {};
}

// "倭" goes to the West: its garrison to the player's first other city, the
// city itself to "西方", and the stage's host into its roster.
void handOver(int stageBefore, const std::string& garrisonCity) {
  auto& gd = world::gameData();
  world::UidList& island = gd.chengchi_wujiang[kIsland];
  world::UidList& garrison = gd.chengchi_wujiang[garrisonCity];
  for (const auto& uid : island) garrison.insert(garrison.begin(), uid);
  island.clear();

  gd.shili_chengchi[kWest].push_back(kIsland);
  auto& mine = gd.shili_chengchi[kPlayer];
  mine.erase(std::remove(mine.begin(), mine.end(), kIsland), mine.end());

  for (auto& uid : westernHost(stageBefore)) island.push_back(std::move(uid));
}

// The cross-campaign record and the campaign autosave. The three manual saves
// are the player's own and are never overwritten behind his back.
void writeSaves() {
  auto& gd = world::gameData();
  core::EventMgr::triggerEvent(EC::SAVE_DATA2, gd.COUNT);
  core::EventMgr::triggerEvent(EC::SAVE_DATA, false, world::SLOT_CAMPAIGN);
}

}  // namespace

bool isUnified() {
  for (const auto& [key, cities] : world::gameData().shili_chengchi)
    if (key != kPlayer && !cities.empty()) return false;
  return true;
}

std::vector<std::string> westernHost(int stageBefore) {
  std::vector<std::string> host;
  auto numbered = [&host](const std::string& name, int last) {
    for (int n = 1; n <= last; ++n) host.push_back(name + std::to_string(n));
  };
  switch (stageBefore) {
    case 0:
      numbered("十字军", 30);
      host.push_back("暗黑骑士");
      break;
    case 1:
      numbered("斯巴达勇士", 30);
      host.push_back("圣骑士");
      break;
    case 2:
      for (int n = 1; n <= 20; ++n) {
        host.push_back("泰坦" + std::to_string(n));
        host.push_back("大天使" + std::to_string(n));
      }
      break;
    case 3:
      numbered("黄金圣斗士", 40);
      host.push_back("Oronsar");
      break;
    default: break;
  }
  return host;
}

void runEndgameStage(std::string& report) {
  if (!isUnified()) return;
  auto& gd = world::gameData();
  const int stage = std::clamp(gd.allDone, 0, kFinalStage);
  if (stage == kFinalStage) {
    report += replayLines(gd.COUNT);
    return;
  }
  if (stage == 4) {
    gd.allDone = kFinalStage;
    // The count the cross-campaign record holds stops at its top.
    if (gd.nandu == "修罗") gd.COUNT = rules::range::Playthroughs.clamp(gd.COUNT + 1);
    report += replayLines(gd.COUNT);
    writeSaves();
    return;
  }
  // The hand-over needs a city of the player's besides "倭": with none the
  // player would be left without a city and his generals in the West's. The
  // stage then waits for a turn in which he holds another city.
  const std::string garrisonCity = firstOtherPlayerCity();
  if (garrisonCity.empty()) {
    engine::logInfo("统一：只剩", kIsland, "，西方势力暂不进攻");
    return;
  }
  gd.allDone = stage + 1;
  handOver(stage, garrisonCity);
  report += stageLine(stage + 1);
  core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
  writeSaves();
}

}  // namespace campaign
