// Inventory, money, ambition, the story-battle reward, plot variables and the
// plot position.
#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "rules/ItemInfo.h"
#include "rules/Ranges.h"
#include "world/GameData.h"
#include "world/GeneralDataMgr.h"
#include "world/IntOf.h"

namespace world {

namespace {

// Plot variables below this number belong to one battle.
constexpr long kFirstCampaignVar = 256;

// The number N of a variable named "Var<N>"; none for any other name.
std::optional<long> varNumber(std::string_view name) {
  constexpr std::string_view prefix = "Var";
  if (!name.starts_with(prefix)) return std::nullopt;
  std::string_view digits = name.substr(prefix.size());
  if (digits.empty()) return std::nullopt;
  long n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole rest must be one number that fits a long: "Var12" gives 12, while "Var12a" and a
  // number too long for the type give none. A minus sign is accepted, so "Var-3" gives -3.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

// A variable counts as set unless it is absent or false.
bool isSet(const core::Value& v) { return !v.isNil() && !(v.isBoolean() && !v.asBool()); }

}  // namespace

// ---------------------------------------------------------------- inventory

void GameData::addItem(const std::string& itemId, int count, std::optional<int> itemLevel) {
  // The default equipment is never stocked, so it must be turned away before the equipment branch
  // would make a piece of it.
  if (itemId == rules::DEFAULT_EQUIP) return;
  if (rules::InfoUtil::isEquipItem(itemId)) {
    // One piece whatever the count: every piece is an entry of its own.
    ++equipIndex;
    // A new piece starts with no experience and at level 1 unless a level is given. The index
    // raised just above is what tells it from other pieces with the same id.
    equipItems.push_back(
        EquipItem{ItemExp(0), itemId, rules::range::ItemLevel.clamp(itemLevel.value_or(1)), equipIndex});
    return;
  }
  // A stock stops at the most pieces a save holds.
  int& stock = consumeItems[itemId];
  // addClamped() keeps the sum inside int before the stock limit applies. A negative count works
  // too: 3 pieces and a count of -5 give -2, and the entry is dropped below, so no stock of zero
  // or less stays in the map.
  stock = std::min(addClamped(stock, count), static_cast<int>(rules::range::Stock.max()));
  if (stock <= 0) consumeItems.erase(itemId);
}

bool GameData::subItem(const std::string& itemId, int count, std::optional<int> itemIndex) {
  if (rules::InfoUtil::isEquipItem(itemId)) {
    // With an index, both id and index must match; without one, the first piece with this id goes.
    // Equipment ignores the count: one call removes one piece.
    auto it = std::find_if(equipItems.begin(), equipItems.end(), [&](const EquipItem& e) {
      return e.itemId == itemId && (!itemIndex || e.itemIndex == *itemIndex);
    });
    if (it == equipItems.end()) {
      engine::logError("subItem: ", itemId, " is not in the inventory");
      return false;
    }
    equipItems.erase(it);
    return true;
  }
  auto it = consumeItems.find(itemId);
  if (it == consumeItems.end()) {
    engine::logError("subItem: ", itemId, " is not in the inventory");
    return false;
  }
  // Asking for more than there is takes what is left and still succeeds: 2 pieces less 5 is -3, so
  // the entry goes and the result is true.
  it->second -= count;
  if (it->second <= 0) consumeItems.erase(it);
  return true;
}

int GameData::getConsumeItemsCount() const {
  // Summed in 64 bits, as several full stocks together may exceed int; the result is clamped back
  // on return.
  std::int64_t sum = 0;
  for (const auto& [id, n] : consumeItems) sum += n;
  return addClamped(0, sum);
}

int GameData::getConsumeItemCountById(std::string_view itemId) const {
  auto it = consumeItems.find(itemId);
  return it == consumeItems.end() ? 0 : it->second;
}

// The pointer leads into equipItems itself, so don't keep it across addItem() or subItem(), which
// may move or remove the piece.
const EquipItem* GameData::findEquipItem(int itemIndex) const {
  for (const EquipItem& e : equipItems)
    if (e.itemIndex == itemIndex) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- money

void GameData::addMoney(std::int64_t amount) {
  // Silver stays within what a save holds (far beyond any campaign).
  if (money) {
    std::int64_t sum = 0;
    // On overflow the wrapped sum is replaced by the limit on the side of the amount's sign, so a
    // huge gain cannot turn into a debt before the clamp below.
    if (__builtin_add_overflow(*money, amount, &sum)) sum = amount < 0 ? INT64_MIN : INT64_MAX;
    *money = rules::range::Money.clamp(sum);
  }
  // The callback belongs to a panel that may be gone, so it runs only while the panel's node is
  // alive.
  if (!neizhengUI.node.expired() && neizhengUI.refreshShopMoney) neizhengUI.refreshShopMoney();
}

void GameData::setCareerism(int value) { careerism = rules::range::Ambition.clamp(value); }
// Clamped twice: first to int so that the sum cannot overflow, then to the ambition range by the
// setter.
void GameData::addCareerism(int change) { setCareerism(addClamped(careerism, change)); }

// ---------------------------------------------------------------- reward

void GameData::addBattleRewardItems(std::int64_t extraMoney, const std::vector<std::pair<std::string, int>>& items) {
  const int L = GeneralDataMgr::getKestrinLevel();
  // At level 10 with no extra money this is 10 * 100 + 700 = 1700.
  const std::int64_t reward = static_cast<std::int64_t>(L) * 100 + 700 + extraMoney;
  // Integer division, so the base item level rises once every four levels: level 3 gives 1, level
  // 4 gives 2, level 10 gives 3.
  const int itemLevel = L / 4 + 1;
  std::vector<RewardItem> granted;
  addMoney(reward);
  for (const auto& [id, levelOffset] : items) {
    if (id.empty()) continue;
    // The piece goes into the inventory at the level the reward panel shows.
    const int level = rules::range::ItemLevel.clamp(addClamped(itemLevel, levelOffset));
    addItem(id, 1, level);
    granted.push_back({id, level});
  }
  // Money and items are already handed out here; without a battle only the record for the reward
  // getters is left out.
  if (!battleInfo) {
    engine::logError("addBattleRewardItems: no battle to record the reward in");
    return;
  }
  battleInfo->rewardMoney = reward;
  battleInfo->rewardItems = std::move(granted);
}

std::int64_t GameData::getRewardMoney() const {
  // 0 stands both for no battle and for a battle whose reward has not been granted yet.
  return battleInfo && battleInfo->rewardMoney ? *battleInfo->rewardMoney : 0;
}

std::vector<RewardItem> GameData::getRewardItems() const {
  return battleInfo ? battleInfo->rewardItems : std::vector<RewardItem>{};
}

// ---------------------------------------------------------------- plot variables

void GameData::setVar(const std::string& var, core::Value value) {
  // Storing nil removes the variable, so getVar() answers the same as for one that was never set.
  if (value.isNil()) globalVars.erase(var);
  else globalVars[var] = std::move(value);
}

core::Value GameData::getVar(std::string_view var) const {
  auto it = globalVars.find(var);
  return it == globalVars.end() ? core::Value() : it->second;
}

bool GameData::checkVars(const std::vector<std::string>& trueConditions,
                         const std::vector<std::string>& falseConditions) const {
  // Absent and false are the same here, but the number 0 counts as set. Two empty lists pass.
  for (const std::string& name : trueConditions)
    if (!isSet(getVar(name))) return false;
  for (const std::string& name : falseConditions)
    if (isSet(getVar(name))) return false;
  return true;
}

void GameData::clearLocalVars() {
  // Var255 goes and Var256 stays. Names that varNumber() cannot read stay too, whatever they hold.
  std::erase_if(globalVars, [](const auto& entry) {
    auto n = varNumber(entry.first);
    return n && *n < kFirstCampaignVar;
  });
}

// ---------------------------------------------------------------- plot position

void GameData::setPlotInfo(core::PlotKind kind, const std::string& plotIndex) {
  curPlotInfo = PlotInfo{kind, plotIndex};
}

// With no position set this answers a scene with an empty index, whereas isRPlot() answers false;
// use that one to learn whether a scene is really current.
PlotInfo GameData::getPlotInfo() const { return curPlotInfo ? *curPlotInfo : PlotInfo{core::PlotKind::Scene, ""}; }

bool GameData::isRPlot() const { return curPlotInfo && curPlotInfo->kind == core::PlotKind::Scene; }

// Scene indexes count from 1, so index 3 means 2 scenes to skip; no index means none.
int GameData::getSkipSceneCounts() const { return sceneIndex ? *sceneIndex - 1 : 0; }

}  // namespace world
