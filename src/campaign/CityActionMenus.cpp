/*
 * Builds the home-base bar's menus for recruiting soldiers and moving generals, all working
 * straight on world::gameData(). The bar gets each menu from a maker, which hands over the chosen
 * cities and then calls initRows; that order matters because rows, snapshot and marks depend on
 * the city. The two flows commit differently: recruiting writes each purchase at once and undoes
 * it on Cancel, while a transfer collects marks in the menu and touches the rosters only on OK.
 * The steps of a flow are linked by events that carry the picked city names.
 */
#include "campaign/CityActionMenus.h"

#include <algorithm>

#include "campaign/BarMenuOf.h"
#include "campaign/NeiZhengUI.h"
#include "campaign/RestTurn.h"
#include "core/AudioMgr.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Startup.h"
#include "rules/CampaignTables.h"
#include "ui/TipUtils.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"

namespace campaign {

namespace {

namespace EC = core::EventConst;
// Key of the player's faction in shili_chengchi.
constexpr const char* kPlayer = "主角";
constexpr const char* kPickSound = "Se0.wav";

// Gives the live list, not a copy: the erase in ItemMenuDiaoBing::onOk takes the city from the
// player through this reference.
world::UidList& playerCities() { return world::gameData().shili_chengchi[kPlayer]; }

world::UidList& rosterOf(const std::string& city) { return world::gameData().chengchi_wujiang[city]; }

// Uses find, so a city without a troop entry counts as 0 and asking does not add an entry for it.
int soldierSum(const std::string& city) {
  const auto& troops = world::gameData().chengchi_shibing;
  auto it = troops.find(city);
  int sum = 0;
  if (it != troops.end())
    for (const auto& [type, count] : it->second) sum += count;
  return sum;
}

// A city missing from the table gets a cap of 0, so buy treats it as full: 0 <= 0 already holds
// with no soldiers.
int soldierCap(const std::string& city) {
  const auto* row = rules::ChengChiConst().find(city);
  return row ? row->cap : 0;
}

// Money that is not set shows the bare label without a number.
std::string moneyText() {
  const auto& money = world::gameData().money;
  return money ? "银两" + std::to_string(*money) : std::string("银两");
}

// Wider than the city menus, so that the longest general names keep inside
// their column, with "全部" in the middle between OK and Cancel.
ListSelectStyle transferStyle() {
  ListSelectStyle s;
  s.cellsWide = 7;
  s.hasTopLabel = false;
  s.rowLabelX = {0.05f, 0.625f, 0.9f};
  s.withOkCancel();
  s.withButton(ItemMenuDiaoBing::MENU_ALL, "全部", engine::Vec2(s.viewWidth() / 2, 10), engine::Vec2(0.5f, 0));
  return s;
}

}  // namespace

// ---- recruit city -------------------------------------------------------------------------------

std::shared_ptr<ItemMenuZhaoBingCity> ItemMenuZhaoBingCity::create() { return engine::make<ItemMenuZhaoBingCity>(); }

// The event name goes to the base because one city is all this step passes on; ItemMenuDiaoBingTo
// has to send two and overrides onConfirm instead.
ItemMenuZhaoBingCity::ItemMenuZhaoBingCity()
    : CityListMenu(ListSelectStyle::cityTemplate(), "", std::string(EC::OPEN_ZHAOBING_UI)) {}

std::vector<MenuRow> ItemMenuZhaoBingCity::fillRows() {
  std::vector<MenuRow> rows;
  for (const auto& city : playerCities())
    rows.push_back({city, {city, std::to_string(soldierSum(city)), std::to_string(soldierCap(city))}});
  return rows;
}

// ---- recruiting ---------------------------------------------------------------------------------

std::shared_ptr<ItemMenuZhaoBing> ItemMenuZhaoBing::create() { return engine::make<ItemMenuZhaoBing>(); }

namespace {

// The city frame with the army type further left: a four-character type
// fills its column.
ListSelectStyle zhaoBingStyle() {
  // Changes a local copy, so the other menus built from cityTemplate keep their columns.
  ListSelectStyle s = ListSelectStyle::cityTemplate();
  s.rowLabelX[0] = 0.08f;
  return s;
}

}  // namespace

ItemMenuZhaoBing::ItemMenuZhaoBing() : ListSelectMenu(zhaoBingStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

// Shows the silver before a city is set; initRows refreshes it again on each opening.
bool ItemMenuZhaoBing::init() {
  if (!ListSelectMenu::init()) return false;
  refreshMoney();
  return true;
}

void ItemMenuZhaoBing::refreshMoney() { setTopLabelText(moneyText()); }

// Must run once per opening, after setChengchi and before any purchase. Calling it again midway
// would take the purchases so far into the snapshot, and Cancel could no longer undo them.
void ItemMenuZhaoBing::initRows() {
  auto& gd = world::gameData();
  beginMoney_ = gd.getMoney();
  beginShibing_.clear();
  auto& troops = gd.chengchi_shibing[chengchi_];
  // Records every type in the cost table, not only the rows shown; a type the city has none of is
  // recorded, and entered in its troops, as 0.
  for (const auto& cost : rules::BingZhongCostConst()) beginShibing_[cost.armyType] = troops[cost.armyType];
  std::vector<MenuRow> rows;
  if (const auto* recruits = rules::ChengChiArmyConst().find(chengchi_)) {
    // Stops at three rows even if the table lists more. A type without a price still gets a row
    // with a blank price, and buy refuses it.
    for (std::size_t i = 0; i < recruits->armyTypes.size() && i < 3; ++i) {
      const std::string& type = recruits->armyTypes[i];
      const auto price = rules::getBingZhongCost(type);
      rows.push_back({type, {type, price ? std::to_string(*price) : "", std::to_string(troops[type])}});
    }
  }
  setRows(std::move(rows));
  refreshMoney();
}

void ItemMenuZhaoBing::onRowChosen(const MenuRow&, std::size_t index) { buy(index); }

// Makes every check before the first write, so a refused purchase changes nothing. With a cap of
// 100, a city at 99 soldiers can take one more and a city at 100 cannot.
void ItemMenuZhaoBing::buy(std::size_t index) {
  if (index >= rowCount()) return;
  const std::string type = rows()[index].key;
  // The cap counts soldiers of every type, also of types the city does not
  // recruit, and is tested before the price.
  if (soldierCap(chengchi_) <= soldierSum(chengchi_)) {
    ui::TipUtils::showTip("城池已满");
    return;
  }
  auto& gd = world::gameData();
  const auto price = rules::getBingZhongCost(type);
  // A type without a price gives the same tip as too little silver. The exact amount is enough: 50
  // silver at a price of 50 buys one and leaves 0.
  if (!price || gd.getMoney() < *price) {
    ui::TipUtils::showTip("银两不够");
    return;
  }
  gd.addMoney(-*price);
  refreshMoney();
  // A reference into the game data, so the increment is the purchase itself. Only this row's label
  // is updated, since rebuilding through initRows would also replace the snapshot.
  int& count = gd.chengchi_shibing[chengchi_][type];
  ++count;
  if (auto node = rowNode(index))
    if (auto total = node->label(2)) total->setString(std::to_string(count));
  core::AudioMgr::playSound(kPickSound);
}

// Nothing is left to store here, because buy has already written silver and soldiers.
void ItemMenuZhaoBing::onOk() {
  hide();
  if (callback_) callback_();
}

// Puts back the recorded values instead of reversing single purchases. Opened with 500 silver and
// 20 soldiers, three purchases at 100 leave 200 and 23, and Cancel writes 500 and 20 again.
void ItemMenuZhaoBing::onCancel() {
  auto& gd = world::gameData();
  gd.money = beginMoney_;
  auto& troops = gd.chengchi_shibing[chengchi_];
  // Types that are not in the snapshot keep their present count.
  for (const auto& [type, count] : beginShibing_) troops[type] = count;
  hide();
  if (callback_) callback_();
}

// ---- transfer source and destination ------------------------------------------------------------

namespace {
// Shared by the source and destination menus, which therefore list the same cities.
std::vector<MenuRow> generalCountRows() {
  std::vector<MenuRow> rows;
  for (const auto& city : playerCities()) rows.push_back({city, {city, std::to_string(rosterOf(city).size())}});
  return rows;
}
}  // namespace

std::shared_ptr<ItemMenuDiaoBingFrom> ItemMenuDiaoBingFrom::create() { return engine::make<ItemMenuDiaoBingFrom>(); }

ItemMenuDiaoBingFrom::ItemMenuDiaoBingFrom()
    : CityListMenu(ListSelectStyle::cityTemplate(), "从", std::string(EC::OPEN_DIAOBING_UI)) {}

std::vector<MenuRow> ItemMenuDiaoBingFrom::fillRows() { return generalCountRows(); }

std::shared_ptr<ItemMenuDiaoBingTo> ItemMenuDiaoBingTo::create() { return engine::make<ItemMenuDiaoBingTo>(); }

ItemMenuDiaoBingTo::ItemMenuDiaoBingTo() : CityListMenu(ListSelectStyle::cityTemplate(), "到") {}

std::vector<MenuRow> ItemMenuDiaoBingTo::fillRows() { return generalCountRows(); }

// Replaces the base's one-city event, since the transfer menu needs both ends. The source must
// have been set by then, which the maker does on opening.
void ItemMenuDiaoBingTo::onConfirm(const std::string& toCity) {
  core::EventMgr::triggerEvent(EC::OPEN_DIAOBING_UI2, fromChengchi_, toCity);
}

// ---- transfer -----------------------------------------------------------------------------------

std::shared_ptr<ItemMenuDiaoBing> ItemMenuDiaoBing::create() { return engine::make<ItemMenuDiaoBing>(); }

ItemMenuDiaoBing::ItemMenuDiaoBing() : ListSelectMenu(transferStyle()) {
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
  setButtonHandler(MENU_ALL, [this] { markAll(); });
}

// Sets marks and rows together, so the YES/NO column agrees with moveWJ_. try_emplace keeps a
// fatigue value that is already there.
void ItemMenuDiaoBing::fill(bool marked) {
  auto& pld = world::gameData().PLD;
  std::vector<MenuRow> rows;
  for (const auto& uid : rosterOf(fromChengchi_)) {
    // A general without a fatigue entry gets one of 0.
    const int fatigue = pld.try_emplace(uid, 0).first->second;
    moveWJ_[uid] = marked ? 1 : 0;
    rows.push_back({uid, {world::shownName(uid), std::to_string(fatigue), marked ? "YES" : "NO"}});
  }
  setRows(std::move(rows));
}

// The clear drops marks of an earlier source city, which fill would leave in the map because it
// only writes the present roster's uids.
void ItemMenuDiaoBing::initRows() {
  moveWJ_.clear();
  fill(false);
}

// Marks all and never toggles: a second press leaves everyone marked.
void ItemMenuDiaoBing::markAll() {
  fill(true);
  core::AudioMgr::playSound(kPickSound);
}

// Flips the mark and rewrites just this row's label; a uid without a mark counts as unmarked and
// becomes marked.
void ItemMenuDiaoBing::onRowChosen(const MenuRow& row, std::size_t index) {
  int& mark = moveWJ_[row.key];
  mark = mark == 1 ? 0 : 1;
  if (auto node = rowNode(index))
    if (auto yes = node->label(2)) yes->setString(mark == 1 ? "YES" : "NO");
  core::AudioMgr::playSound(kPickSound);
}

void ItemMenuDiaoBing::onOk() {
  // Collected first, in roster order and each uid once, so that the roster is not changed while it
  // is being walked.
  world::UidList marked;
  for (const auto& uid : rosterOf(fromChengchi_))
    if (auto it = moveWJ_.find(uid); it != moveWJ_.end() && it->second == 1 &&
                                     std::find(marked.begin(), marked.end(), uid) == marked.end())
      marked.push_back(uid);
  world::UidList& from = rosterOf(fromChengchi_);
  for (const auto& uid : marked)
    if (auto it = std::find(from.begin(), from.end(), uid); it != from.end()) from.erase(it);
  world::UidList& to = rosterOf(toChengchi_);
  // Each insert goes to the front, which reverses the moved generals: A and B moved into a roster
  // of C give B, A, C.
  for (const auto& uid : marked) to.insert(to.begin(), uid);
  // Tested after the insertion on purpose: if source and destination are the same city, its
  // generals are back in the roster by now and the city is not dropped.
  if (rosterOf(fromChengchi_).empty()) {
    auto& mine = playerCities();
    if (auto it = std::find(mine.begin(), mine.end(), fromChengchi_); it != mine.end()) mine.erase(it);
  }
  // Raised once rosters and city list are final, so that whatever reads them in response sees the
  // finished transfer.
  core::EventMgr::triggerEvent(EC::REFRESH_BIGMAP);
  core::EventMgr::triggerEvent(EC::RE_INIT_NEIZHENG);
  // Runs on every OK, even with nobody marked, but not on Cancel.
  recruitTick();
  hide();
  if (callback_) callback_();
}

// The rosters are still untouched, so forgetting the marks is all there is to undo.
void ItemMenuDiaoBing::onCancel() {
  moveWJ_.clear();
  hide();
  if (callback_) callback_();
}

// ---- the bar's makers ---------------------------------------------------------------------------

void installCityActionMenus() {
  // Each entry is a factory: the menu is created when the bar calls it, not here.
  auto& makers = neiZhengMenuMakers();
  makers[MENU_ZHAOBING_CITY] = [] {
    return barMenuOf<ItemMenuZhaoBingCity>(ItemMenuZhaoBingCity::create(),
                                           [](ItemMenuZhaoBingCity& m, const std::vector<std::string>&) { m.initRows(); });
  };
  makers[MENU_ZHAOBING] = [] {
    auto menu = ItemMenuZhaoBing::create();
    BarMenu m = barMenuOf<ItemMenuZhaoBing>(menu, [](ItemMenuZhaoBing& z, const std::vector<std::string>& cities) {
      // The city comes first because initRows takes its snapshot and rows from it; an empty list
      // gives an empty city name.
      z.setChengchi(cities.empty() ? std::string() : cities.front());
      z.initRows();
    });
    // A weak pointer keeps setMoney from prolonging the menu's life; once the menu is gone the
    // call does nothing.
    std::weak_ptr<ItemMenuZhaoBing> weak = menu;
    m.setMoney = [weak](const std::string& text) {
      if (auto z = weak.lock()) z->setMoneyText(text);
    };
    return m;
  };
  makers[MENU_DIAOBING_FROM] = [] {
    return barMenuOf<ItemMenuDiaoBingFrom>(ItemMenuDiaoBingFrom::create(),
                                           [](ItemMenuDiaoBingFrom& m, const std::vector<std::string>&) { m.initRows(); });
  };
  makers[MENU_DIAOBING_TO] = [] {
    return barMenuOf<ItemMenuDiaoBingTo>(ItemMenuDiaoBingTo::create(),
                                         [](ItemMenuDiaoBingTo& m, const std::vector<std::string>& cities) {
                                           m.setFromChengchi(cities.empty() ? std::string() : cities.front());
                                           m.initRows();
                                         });
  };
  makers[MENU_DIAOBING] = [] {
    return barMenuOf<ItemMenuDiaoBing>(ItemMenuDiaoBing::create(),
                                       [](ItemMenuDiaoBing& m, const std::vector<std::string>& cities) {
                                         // Same order as the arguments of OPEN_DIAOBING_UI2:
                                         // source, then destination. A missing one becomes an
                                         // empty name.
                                         m.setFromChengchi(cities.size() > 0 ? cities[0] : std::string());
                                         m.setToChengchi(cities.size() > 1 ? cities[1] : std::string());
                                         m.initRows();
                                       });
  };
}

void registerCityActionMenusStartupStep() {
  // Only queues the work; the makers are installed when the start-up steps run.
  core::registerStartupStep(core::StartupOrder::CampaignTables, "recruiting and transfer menus",
                            [] { installCityActionMenus(); });
}

}  // namespace campaign
