/*
 * Runs the versus mode from the pick lists to the return of the title. startVersus fills both
 * lists and chains them by callbacks; the first pick crosses over in the world state's pk1, and
 * versusLineup turns both picks into two sides. openVersusBattle registers the condition check,
 * records the battle and fires its opening events. From then on checkConditions decides whether
 * play continues and cmdBattleOver ends it, with the flag temp marking a finished battle.
 */
#include "campaign/Versus.h"

#include <algorithm>

#include "battle/UnitRegistry.h"
#include "campaign/GameStartUI.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/Log.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "rules/Protagonist.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
constexpr const char* kClassic = "经典战役";
constexpr const char* kDefaultFriend = "Lathric";
constexpr const char* kDefaultEnemy = "Ardunel";
constexpr const char* kClick = "Se9.wav";

// The versus check's registration, kept while a versus battle runs.
core::EventTable& handlers() {
  static core::EventTable table;
  return table;
}

}  // namespace

core::Value versusUnitEntry(const std::string& uid, bool withGear) {
  core::Value e = core::Value::record(
      {{"uid", core::Value(uid)}, {"aiType", core::Value("主动出击")}, {"levelAdd", core::Value(VERSUS_LEVEL)}});
  if (!withGear) return e;
  // A general without a row in the gear table keeps the plain entry, and an empty slot leaves its
  // key unset.
  if (const auto* gear = rules::ZhuangBeiConst().find(uid)) {
    if (gear->wuqi) e.set("wuqiId", core::Value(*gear->wuqi));
    if (gear->fangju) e.set("fangjuId", core::Value(*gear->fangju));
    if (gear->shipin) e.set("shipinId", core::Value(*gear->shipin));
  }
  return e;
}

// versusLineup finds a battle by its name, and does so before it treats the pick as a general, so
// a name must differ from every general's uid. The value is display text; the sides come from the
// lineup alone.
const std::vector<ClassicBattle>& classicBattles() {
  static const std::vector<ClassicBattle> list{
      {"三英战Varnok", "3vs1", {{"Ardunel", "Juskar", "Corvath"}, {"Varnok"}}},
      {"KolbrandHagrove", "2vs2", {{"Tavrin", "Belkor"}, {"Kolbrand", "Hagrove"}}},
      {"水浒五虎", "5vs1", {{"Oskren", "Ithmar", "Ternoval", "Sabrec", "Welmar"}, {"Oronsar"}}},
  };
  return list;
}

std::vector<std::pair<std::string, std::string>> versusRows() {
  std::vector<std::pair<std::string, int>> generals;
  const auto& table = rules::GeneralInfo();
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table.keyAt(i) == rules::PROTAGONIST_UID) continue;
    generals.emplace_back(table.keyAt(i), table.at(i).wuli + table.at(i).tongshuai);
  }
  std::stable_sort(generals.begin(), generals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::pair<std::string, std::string>> rows{{kClassic, "-"}};
  for (const auto& [uid, value] : generals) rows.emplace_back(uid, std::to_string(value));
  return rows;
}

// Only the second pick can select a classic battle. Otherwise each side falls back to its default
// on its own: no picks give Lathric against Ardunel, and "Tavrin" with no second pick gives Tavrin
// against Ardunel.
VersusLineup versusLineup(const std::optional<std::string>& first, const std::optional<std::string>& second) {
  for (const auto& c : classicBattles())
    if (second && *second == c.name) return c.lineup;
  const bool firstChosen = first && *first != kClassic;
  const bool secondChosen = second && *second != kClassic;
  return {{firstChosen ? *first : kDefaultFriend}, {secondChosen ? *second : kDefaultEnemy}};
}

void startVersus(GameStartUI& ui) {
  core::AudioMgr::playSound(kClick);
  // The title's own parts are not shown again: a new title screen replaces
  // this one when the battle ends.
  if (ui.rootNode) ui.rootNode->removeFromParent();
  if (ui.uiNode) ui.uiNode->removeFromParent();
  auto& gd = world::gameData();
  gd.initConstData();

  std::vector<std::string> names, values;
  for (const auto& [name, value] : versusRows()) {
    names.push_back(name);
    values.push_back(value);
  }
  auto first = ui.itemMenuSelect0;
  auto second = ui.itemMenuSelect1;
  if (!first || !second) return;
  first->initFromList(names, values);
  second->initFromList(names, values);
  // The callbacks are stored in the menus themselves, so strong pointers here would form a cycle
  // and keep both menus alive.
  std::weak_ptr<ItemMenuSelect2> weakFirst = first;
  std::weak_ptr<ItemMenuSelect> weakSecond = second;
  first->setCallback([weakFirst, weakSecond] {
    auto f = weakFirst.lock();
    auto s = weakSecond.lock();
    if (!f || !s) return;
    core::AudioMgr::playSound(kClick);
    world::gameData().pk1 = f->result().value_or("");
    if (f->result() && *f->result() == kClassic) {
      std::vector<std::string> cn, cv;
      for (const auto& c : classicBattles()) {
        cn.push_back(c.name);
        cv.push_back(c.value);
      }
      s->initFromList(cn, cv);
    }
    f->removeFromParent();
    s->show();
  });
  second->setCallback([weakFirst, weakSecond](bool withGear) {
    auto s = weakSecond.lock();
    if (!s) return;
    core::AudioMgr::playSound(kClick);
    const std::string pk1 = world::gameData().pk1;
    const std::optional<std::string> firstPick = pk1.empty() ? std::nullopt : std::optional<std::string>(pk1);
    const VersusLineup lineup = versusLineup(firstPick, s->result());
    // One general on both sides would stand on one side only (one record per
    // uid) and the battle would end at once: ask for another opponent.
    for (const auto& f : lineup.friends)
      if (std::find(lineup.enemies.begin(), lineup.enemies.end(), f) != lineup.enemies.end()) {
        // The menu stays up and pk1 is untouched, so the next press tests a new second pick
        // against the same first one. Picking Ardunel first and nothing second also lands here,
        // through the default enemy.
        ui::TipUtils::showTip("请选择不同的武将");
        return;
      }
    if (pk1 == kClassic) world::gameData().pk1.clear();
    startVersusBattle(lineup, withGear);
    s->removeFromParent();
  });
  first->show();
}

void startVersusBattle(const VersusLineup& lineup, bool withGear) {
  core::Value friends = core::Value::newTable();
  for (const auto& uid : lineup.friends) friends.push(versusUnitEntry(uid, withGear));
  core::Value enemies = core::Value::newTable();
  for (const auto& uid : lineup.enemies) enemies.push(versusUnitEntry(uid, withGear));
  openVersusBattle(friends, enemies);
}

void openVersusBattle(const core::Value& friends, const core::Value& enemies, const std::string& mapId, int level) {
  auto& gd = world::gameData();
  gd.zhujiao.level = level;
  auto& table = handlers();
  // The table is static and outlives a battle, so old entries go before the check is added again.
  table.clear();
  table.add(EC::PLOT_CHECK_CONDTION, [](const core::EventArgs& a) { checkConditions(core::eventCallback(a, 0)); });
  table.registerAll();
  core::AudioMgr::playMusic("Track" + std::to_string(core::randomInt(1, 22)), true);
  gd.initWarVariable();

  static const char* kWeathers[] = {"晴", "雨", "风"};
  // A roll of 1 to 3 becomes an index of 0 to 2, so a 2 gives "雨".
  const std::string weather = kWeathers[core::randomInt(1, 3) - 1];
  gd.initBattleInfo(mapId, 999, "", VERSUS_LEVEL, {"晴", "雨", "风"}, {weather}, core::Value::newTable(), friends,
                    enemies);
  // Reset before the opening events are fired, since checkConditions returns at once while temp is
  // set.
  gd.temp = false;
  gd.healSelf = false;
  gd.removed = false;
  gd.initMapView();
  core::EventMgr::triggerEvent(EC::BATTLE_START_PLOT_DONE);
  core::EventMgr::triggerEvent(EC::REMOVE_NONTOUCH_LAYER, std::string("战前剧情结束，移除"));
}

void checkConditions(std::function<void()> continuation) {
  auto& gd = world::gameData();
  if (gd.temp) return;
  if (battle::MapUtils::getAllEnemiesGeneral().empty() || battle::MapUtils::getAllFriendsGeneral().empty()) {
    cmdBattleOver();
    return;
  }
  // Nothing will change after so many rounds: a draw, back to the title.
  if (gd.getCurRound() > VERSUS_ROUND_LIMIT) {
    // Reached from round 100 on; round 99 is still played. The tip follows cmdBattleOver so that
    // it comes after the START_UI event.
    cmdBattleOver();
    ui::TipUtils::showTip(VERSUS_DRAW_TIP);
    return;
  }
  if (continuation && !gd.removed) continuation();
}

void cmdBattleOver() {
  auto& gd = world::gameData();
  // Set before BATTLE_OVER so that a check raised during that event returns at once instead of
  // ending the battle twice.
  gd.temp = true;
  core::EventMgr::triggerEvent(EC::BATTLE_OVER);
  handlers().unregisterAll();
  gd.remove = true;
  // The old title leaves before START_UI asks for a new one; lock() yields nothing if it is
  // already gone.
  if (auto title = gd.gameStartUI.lock()) title->removeFromParent();
  core::EventMgr::triggerEvent(EC::START_UI);
}

}  // namespace campaign
