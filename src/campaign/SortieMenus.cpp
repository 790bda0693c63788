/*
 * Builds the two city lists that lead from the home-base bar into a battle and moves the player
 * from one to the next. Each fillRows reads the world state or the neighbour table afresh, so rows
 * change only when initRows runs again. The sortie city travels by event to the bar, which hands
 * it to openAttackCityMenu; the target menu stores it and sends it on together with its own
 * choice.
 */
#include "campaign/SortieMenus.h"

#include <algorithm>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "rules/CampaignTables.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"

namespace campaign {

namespace {

constexpr const char* PLAYER_FACTION = "主角";

// Returns a reference into the live world state, or to a static empty list when the faction has no
// entry, so callers need no null check.
const world::UidList& playerCities() {
  static const world::UidList none;
  const auto& factions = world::gameData().shili_chengchi;
  const auto it = factions.find(PLAYER_FACTION);
  return it == factions.end() ? none : it->second;
}

std::vector<MenuRow> cityRows(const std::vector<std::string>& cities) {
  std::vector<MenuRow> rows;
  rows.reserve(cities.size());
  for (const std::string& city : cities) rows.push_back(MenuRow{city, {city}});
  return rows;
}

}  // namespace

ListSelectStyle sortieMenuStyle() {
  ListSelectStyle s = ListSelectStyle::cityTemplate();
  // One label position, matching the single cell that cityRows puts in a row.
  s.rowLabelX = {0.2f};
  return s;
}

// ---- sortie city ------------------------------------------------------------------------------

ItemMenuPtr ItemMenu::create() { return engine::make<ItemMenu>(); }

ItemMenu::ItemMenu()
    : CityListMenu(sortieMenuStyle(), "从", std::string(core::EventConst::OPEN_ATTACK_CITY_UI)) {}

bool ItemMenu::init() {
  if (!CityListMenu::init()) return false;
  initRows();
  return true;
}

std::vector<MenuRow> ItemMenu::fillRows() { return cityRows(playerCities()); }

// ---- target city ------------------------------------------------------------------------------

ItemMenuAttackCityPtr ItemMenuAttackCity::create() { return engine::make<ItemMenuAttackCity>(); }

ItemMenuAttackCity::ItemMenuAttackCity() : CityListMenu(sortieMenuStyle(), "攻打") {
  setButtonHandler(MENU_OK, [this] { onOkPressed(); });
}

bool ItemMenuAttackCity::init() { return CityListMenu::init(); }

// The city is stored before initRows because fillRows looks it up. init builds no rows, so this
// must run before the menu has anything to show.
void ItemMenuAttackCity::initFromCity(const std::string& chubingCity) {
  chubingCity_ = chubingCity;
  initRows();
}

std::vector<MenuRow> ItemMenuAttackCity::fillRows() {
  const rules::ChengChiNearRow* near = rules::ChengChiNearConst().find(chubingCity_);
  return near ? cityRows(near->neighbours) : std::vector<MenuRow>{};
}

// Ownership is tested against the list as it stands at the press, not as it was when the rows were
// built. Without a choice the test is skipped and onOk deals with the press.
void ItemMenuAttackCity::onOkPressed() {
  if (const auto& city = getCity()) {
    const world::UidList& own = playerCities();
    if (std::find(own.begin(), own.end(), *city) != own.end()) {
      // One of the player's own cities: refused, the menu and its choice stay.
      ui::TipUtils::showTip("自家城池");
      return;
    }
  }
  onOk();
}

void ItemMenuAttackCity::onConfirm(const std::string& city) {
  world::GameData& gd = world::gameData();
  const auto roster = gd.chengchi_wujiang.find(city);
  // A missing roster entry and an empty roster both count as a city without generals.
  if (roster == gd.chengchi_wujiang.end() || roster->second.empty()) {
    // Not a refusal: the city is taken without a battle once the player
    // sends his generals.
    gd.attackKongCheng = true;
    ui::TipUtils::showTip("占领空城");
  }
  core::EventMgr::triggerEvent(core::EventConst::OPEN_XUAN_REN_UI, chubingCity_, city);
}

// ---- the bar's steps --------------------------------------------------------------------------

void openSortieCityMenu(ItemMenu& sortieMenu, std::function<void()> closing) {
  sortieMenu.setText1("出兵城池");
  sortieMenu.setCallback(std::move(closing));
  sortieMenu.show();
}

void openAttackCityMenu(ItemMenu& sortieMenu, ItemMenuAttackCity& targetMenu, const std::string& chubingCity,
                        std::function<void()> closing) {
  sortieMenu.hide();
  targetMenu.initFromCity(chubingCity);
  targetMenu.setText1("攻击城池");
  targetMenu.setCallback(std::move(closing));
  targetMenu.show();
}

}  // namespace campaign
