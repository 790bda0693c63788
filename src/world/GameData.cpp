/*
 * Runs the life cycle of the campaign record and connects it to the code that reaches it through
 * hooks. init clears the handlers, resets the fields, installs the hooks and registers the
 * handlers again; shutdown takes all of it down. The hooks ask gameData() at each call and keep no
 * copy, so they go on answering correctly after a reset. A new game's people and goods come from a
 * replaceable source, with the shipped rules data as the fallback.
 */
#include "world/GameData.h"

#include "core/AppHooks.h"
#include "core/SearchPathUtils.h"
#include "core/Startup.h"
#include "engine/Log.h"
#include "rules/Protagonist.h"
#include "rules/RosterInfo.h"
#include "ui/TipUtils.h"
#include "ui/UIConst.h"
#include "world/Equipment.h"

namespace world {

namespace {

// What the general records read of the campaign, answered from the live record.
class GameDataWorld : public GeneralWorld {
 public:
  // Hands out the live record by reference, so a write through it changes the campaign itself.
  ProtagonistRecord& zhujiao() override { return gameData().zhujiao; }
  int getCOUNT() const override { return gameData().COUNT; }
  std::vector<std::string> getAllPlayerWJ() const override { return gameData().getAllPlayerWJ(); }
  int getConsumeItemCountById(std::string_view itemId) const override {
    return gameData().getConsumeItemCountById(itemId);
  }
  double getPLD(std::string_view key) const override {
    const auto& pld = gameData().PLD;
    // find, unlike operator[], adds no entry for an unknown key, and the map's std::less<> lets it
    // search by string_view without building a string.
    auto it = pld.find(key);
    return it == pld.end() ? 0.0 : it->second;
  }
  std::optional<std::string> portraitOf(std::string_view uid) const override {
    const auto& portraits = gameData().portraits;
    auto it = portraits.find(uid);
    if (it == portraits.end()) return std::nullopt;
    return it->second;
  }
};

NewGameSource& newGameSource() {
  static NewGameSource s;
  return s;
}

NewGameContent shippedNewGameContent() {
  NewGameContent c;
  for (const rules::RosterRow& row : rules::RosterConst()) c.rosters.emplace_back(row.city, row.generals);
  c.tavern = rules::TavernConst();
  for (const rules::ShopListRow& row : rules::ShopListConst()) c.shops.emplace_back(row.city, row.items);
  return c;
}

void installHooks() {
  setGeneralWorld(std::make_shared<GameDataWorld>());
  core::SearchPathUtils::setMovePathSink([](const core::Path& path) { gameData().movePath = path; });
  core::WorldHooks& hooks = core::worldHooks();
  hooks.getFlag = [] { return gameData().flag; };
  hooks.setFlag = [](bool on) { gameData().flag = on; };
  hooks.setStartScene = [](const std::weak_ptr<engine::Scene>& scene) { gameData().startScene = scene; };
  hooks.removeMapView = [] { gameData().removeMapView(); };
  hooks.setRemoved = [](bool on) { gameData().removed = on; };
  hooks.getMusic = [] { return gameData().music; };
  // An item that levels up says so in a black centred tip.
  Equipment::setTipHook([](const std::string& tip) { ui::TipUtils::showTip(tip, ui::FontColor); });
}

void uninstallHooks() {
  setGeneralWorld(nullptr);
  core::SearchPathUtils::setMovePathSink({});
  // Replaces the whole set, so a hook added to installHooks through this struct needs no line of
  // its own here.
  core::worldHooks() = core::WorldHooks{};
  Equipment::setTipHook({});
}

// Back to the start values of every field.
void resetFields(GameData& gd) {
  auto fresh = std::make_unique<GameDataFields>();
  // The cast limits the assignment to the GameDataFields part. The event registrations in GameData
  // survive it, which is why init and shutdown clear them separately.
  static_cast<GameDataFields&>(gd) = std::move(*fresh);
}

}  // namespace

// Lists the fields by hand: a new one must be added here, or CampaignRecord's defaulted comparison
// will miss changes to it.
bool ZhujiaoRecord::operator==(const ZhujiaoRecord& o) const {
  return name == o.name && bingzhong == o.bingzhong && tianfu == o.tianfu && level == o.level &&
         skill == o.skill && skillPoint == o.skillPoint && win == o.win && gongji == o.gongji &&
         fangyu == o.fangyu && zhili == o.zhili && minjie == o.minjie && liliang == o.liliang && bisha == o.bisha;
}

// The address stays the same for the whole process, since init resets the object in place;
// references taken earlier remain valid.
GameData& gameData() {
  // Never destroyed: handlers and hooks may still reach it while the process ends.
  static GameData* record = new GameData();
  return *record;
}

void GameData::init() {
  GameData& gd = gameData();
  // Dropped first, so a second init does not leave the handlers registered twice.
  gd.events_.clear();
  resetFields(gd);
  installHooks();
  gd.registerEvents();
}

void registerWorldStateStartupStep() {
  core::registerStartupStep(core::StartupOrder::WorldState, "world state", [] { GameData::init(); });
}

void GameData::shutdown() {
  GameData& gd = gameData();
  gd.events_.clear();
  resetFields(gd);
  uninstallHooks();
}

void GameData::clearFields() { resetFields(*this); }

UidList GameData::getAllPlayerWJ() const {
  UidList out;
  auto cities = shili_chengchi.find(rules::PROTAGONIST_UID);
  if (cities == shili_chengchi.end()) return out;
  for (const std::string& city : cities->second) {
    // A city without a roster entry is skipped: cities A, B and C with rosters {x, y}, none and
    // {z} give x, y, z.
    auto roster = chengchi_wujiang.find(city);
    if (roster != chengchi_wujiang.end()) out.insert(out.end(), roster->second.begin(), roster->second.end());
  }
  return out;
}

void setNewGameSource(NewGameSource source) { newGameSource() = std::move(source); }

NewGameContent newGameContent() {
  // The first call tests whether a source is set, the second fetches and runs it. Its content
  // replaces the shipped data whole, with no merging; empty rosters are logged but still returned.
  NewGameContent c = newGameSource() ? newGameSource()() : shippedNewGameContent();
  if (c.rosters.empty()) engine::logError("no new-game rosters: the held cities start without generals");
  return c;
}

}  // namespace world
