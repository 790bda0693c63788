// Equipment between the inventory and the generals, who may wear what, the
// shop's goods and buy-back list, the per-battle counters and the story
// scenes' general requests.
#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "world/GameData.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"

namespace world {

namespace {

// The match is exact and by whole name, so a type that is spelled differently from its table entry
// belongs to no group.
template <std::size_t N>
bool inGroup(const std::array<std::string_view, N>& group, std::string_view armyType) {
  return std::find(group.begin(), group.end(), armyType) != group.end();
}

// These tables overlap and none is computed from another: 骑兵 stands in kQiBing, kWu and kWu1. A
// new army type has to be added to each table whose gear it may wear. The array size must be
// changed with the entries: a size too large would pad the table with empty names, and an empty
// army type would then match.
constexpr std::array<std::string_view, 16> kQiBing{
    "骑兵", "弓骑兵", "猛将", "元帅", "君主", "白马骑", "先锋骑", "背嵬军",
    "红马骑", "西凉骑", "大锤骑", "连环马", "蒙古铁骑", "蒙古弓骑", "虎豹骑", "飞将"};
constexpr std::array<std::string_view, 11> kWen{"咒术士", "策士", "守护者", "道士", "都督", "骑马策士",
                                                "医士",   "大天使", "仙人", "舞娘", "风水士"};
constexpr std::array<std::string_view, 38> kWu{
    "步兵",     "骑兵",     "弓兵",   "武道家", "弓骑兵", "弩兵",   "上古巨神", "Embrath", "众神之王", "弩车",
    "战车",     "战神",     "猛将",   "先锋骑", "背嵬军", "悍将",   "元帅",     "君主",    "白马骑",   "红马骑",
    "西凉骑",   "大锤骑",   "金枪手", "连环马", "勇将",   "蒙古铁骑", "蒙古弓骑", "虎豹骑", "炮车",     "贼兵",
    "海盗",     "运粮车",   "女兵",   "女神",   "皇帝",   "驯熊师", "驯虎师",   "飞将"};
// kWu1 answers the limit 所有近程武官 and kWu2 the limit 所有远程武官 in getAllEquips. The two share no name,
// so no army type passes both.
constexpr std::array<std::string_view, 34> kWu1{
    "步兵",   "骑兵",   "战车",     "上古巨神", "Embrath", "众神之王", "猛将",   "悍将",   "战神",   "元帅",
    "君主",   "先锋骑", "背嵬军",   "武道家",   "白马骑",  "红马骑",   "西凉骑", "大锤骑", "金枪手", "连环马",
    "勇将",   "蒙古铁骑", "虎豹骑", "泰坦",     "黄金圣斗士", "炮车",  "贼兵",   "海盗",   "运粮车", "女兵",
    "女神",   "驯熊师", "驯虎师",   "飞将"};
constexpr std::array<std::string_view, 6> kWu2{"弩兵", "弓骑兵", "弓兵", "蒙古弓骑", "皇帝", "弩车"};

// Compared with xiuxiCount in getAllCanBuyShopItems; the count must reach this number, so 50 is
// enough and 49 is not.
constexpr int kLateGoodsRests = 50;

// The slot's piece as it goes back into the inventory: its level (1 for a
// piece without levels) and its experience.
void returnToInventory(GameData& gd, Equipment& piece) {
  // The experience is set in a second step on the last entry of equipItems, so this relies on
  // addItem having just put the piece at the end of the list.
  gd.addItem(piece.getId(), 1, piece.getLevel().value_or(1));
  gd.equipItems.back().exp = piece.getExp();
}

}  // namespace

// Built on the first call and kept for the whole run, so callers may hold the reference. These
// goods are not part of the shop table, so buyItem does not take them off sale.
const std::vector<std::string>& shopFixedGoods() {
  static const std::vector<std::string> goods{"恢复用豆", "恢复用米", "神秘水", "神秘酒", "铁盔", "铁甲", "铁剑"};
  return goods;
}

const std::vector<std::string>& shopLateGoods() {
  static const std::vector<std::string> goods{"Ferrowyn剑", "金甲圣衣"};
  return goods;
}

// The effects that initWarVariable preloads for a battle.
const std::vector<std::string>& battleSounds() {
  static const std::vector<std::string> sounds{
      "quelt/sound/Se_m_01.wav", "quelt/sound/Se_m_02.wav", "quelt/sound/Se_m_04.wav", "quelt/sound/Se_m_06.wav",
      "quelt/sound/Se_m_25.wav", "quelt/sound/Se_m_28.wav", "quelt/sound/Se23.wav",    "quelt/sound/Se24.wav",
      "quelt/sound/Se25.wav",    "quelt/sound/Se29.wav",    "quelt/sound/Se30.wav",    "quelt/sound/Se31.wav",
      "quelt/sound/Se35.wav",    "quelt/sound/Se36.wav",    "quelt/sound/Se37.wav"};
  return sounds;
}

bool GameData::isQiBing(std::string_view armyType) { return inGroup(kQiBing, armyType); }
bool GameData::isWen(std::string_view armyType) { return inGroup(kWen, armyType); }
bool GameData::isWu(std::string_view armyType) { return inGroup(kWu, armyType); }
bool GameData::isWu1(std::string_view armyType) { return inGroup(kWu1, armyType); }
bool GameData::isWu2(std::string_view armyType) { return inGroup(kWu2, armyType); }

// ---------------------------------------------------------------- equipping

bool GameData::putEquipToWJ(const std::string& uid, const std::string& equipType, const std::string& equipId,
                            std::optional<int>, std::optional<ItemExp>, std::optional<int> equipIndex) {
  // Without an equipIndex the first piece with this id is taken, whatever its level. The level and
  // experience parameters are unnamed because the values of the inventory piece itself are used.
  auto chosen = std::find_if(equipItems.begin(), equipItems.end(), [&](const EquipItem& e) {
    return e.itemId == equipId && (!equipIndex || e.itemIndex == *equipIndex);
  });
  if (chosen == equipItems.end()) {
    engine::logError("putEquipToWJ: ", equipId, " is not in the inventory");
    return false;
  }
  // A copy and not a reference: the piece is looked up again by value after changeEquip, and an
  // iterator or reference would go stale if the list changed in between.
  const EquipItem piece = *chosen;
  auto [old, isDefault] = GeneralDataMgr::changeEquip(uid, equipType, equipId, piece.level, piece.exp);
  auto worn = std::find_if(equipItems.begin(), equipItems.end(),
                           [&](const EquipItem& e) { return e == piece; });
  // One entry is removed even if several are equal. This must come before returnToInventory, which
  // can grow the vector and make the iterator invalid.
  if (worn != equipItems.end()) equipItems.erase(worn);
  // Default gear never came out of the inventory, so only a real piece goes back. Returning
  // defaults would create a new item at each change of equipment.
  if (!isDefault && old && old->isExisted()) returnToInventory(*this, *old);
  return true;
}

// Takes a piece off by putting the default gear in its slot, then moves the old piece to the
// inventory.
void GameData::putEquipToList(const std::string& uid, const std::string& equipType,
                              const std::string& defaultEquipId) {
  auto [old, isDefault] = GeneralDataMgr::changeEquip(uid, equipType, defaultEquipId);
  (void)isDefault;
  if (!old || !old->isExisted()) return;
  // Here the old piece is compared with the general's own list of defaults for the slot; a piece
  // found there disappears instead of becoming an item that could be sold.
  const std::vector<std::string>* defaults = GeneralDataMgr::getOrRegGeneralData(uid)->getDefaultEquipIds(equipType);
  const bool armyDefault = defaults && std::find(defaults->begin(), defaults->end(), old->getId()) != defaults->end();
  if (!armyDefault) returnToInventory(*this, *old);
}

// When GeneralDataMgr has no answer, the piece counts as not default.
bool GameData::isDefaultEquip(const std::string& gid, const std::string& equipType, const std::string& id) const {
  return GeneralDataMgr::isDefaultEquip(gid, equipType, id).value_or(false);
}

// Lists the inventory pieces an army type may wear, in inventory order. An empty type or 所有兵种
// means no filter. A piece without an equipment row or without limits suits everyone.
std::vector<EquipItem> GameData::getAllEquips(const std::string& armyType) const {
  if (armyType.empty() || armyType == "所有兵种") return equipItems;
  std::vector<EquipItem> out;
  for (const EquipItem& e : equipItems) {
    const rules::EquipRow* row = rules::InfoUtil::isEquipItem(e.itemId);
    if (!row || !row->armyLimits || row->armyLimits->empty()) {
      out.push_back(e);
      continue;
    }
    const std::vector<std::string>& limits = *row->armyLimits;
    // A group word counts only as the first limit, while a plain army name may stand anywhere in
    // the list. With the limits {所有骑兵, 步兵}, 飞将 passes through kQiBing and 步兵 by its name, but 弓兵
    // does not pass.
    const std::string& first = limits.front();
    bool pass = first == "所有兵种" || (first == "所有文官" && isWen(armyType)) ||
                (first == "所有武官" && isWu(armyType)) || (first == "所有骑兵" && isQiBing(armyType)) ||
                (first == "所有近程武官" && isWu1(armyType)) || (first == "所有远程武官" && isWu2(armyType)) ||
                std::find(limits.begin(), limits.end(), armyType) != limits.end();
    if (pass) out.push_back(e);
  }
  return out;
}

// ---------------------------------------------------------------- shop

std::vector<std::string> GameData::getAllCanBuyShopItems() const {
  // The order is city goods, fixed goods, late goods. Nothing is merged, so an item sold in two of
  // the protagonist's cities appears twice.
  std::vector<std::string> out;
  auto own = shili_chengchi.find(rules::PROTAGONIST_UID);
  if (own != shili_chengchi.end())
    for (const std::string& city : own->second) {
      auto list = shop.find(city);
      if (list != shop.end()) out.insert(out.end(), list->second.begin(), list->second.end());
    }
  const std::vector<std::string>& fixed = shopFixedGoods();
  out.insert(out.end(), fixed.begin(), fixed.end());
  const std::string& platform = engine::platformName();
  // The late goods need both a mobile platform and enough rests; an unset count is taken as 0.
  if ((platform == "android" || platform == "ios") && xiuxiCount.value_or(0) >= kLateGoodsRests) {
    const std::vector<std::string>& late = shopLateGoods();
    out.insert(out.end(), late.begin(), late.end());
  }
  return out;
}

// A consumable gives one entry with its count, listed even when it has no price. Equipment gives
// one entry for each piece, since level and experience differ, and is left out when it has no
// cost.
std::vector<SellEntry> GameData::getAllCanSellShopItems() const {
  std::vector<SellEntry> out;
  for (const auto& [id, count] : consumeItems)
    if (count > 0) out.push_back({id, count, std::nullopt});
  for (const EquipItem& e : equipItems) {
    const rules::ItemRow* row = rules::InfoUtil::getItemConfig(e.itemId);
    if (row && row->cost) out.push_back({e.itemId, 1, e});
  }
  return out;
}

// An item with a cost of 75 sells for 37. An unknown item or one without a cost brings 0.
std::int64_t GameData::getSellPrice(std::string_view itemId) {
  const rules::ItemRow* row = rules::InfoUtil::getItemConfig(itemId);
  if (!row || !row->cost) return 0;
  // Money stays whole: half the price, rounded down.
  return *row->cost / 2;
}

bool GameData::buyItem(const std::string& itemId) {
  const rules::ItemRow* row = rules::InfoUtil::getItemConfig(itemId);
  if (!row || !row->cost) {
    engine::logError("buyItem: ", itemId, " has no price");
    return false;
  }
  // Everything that can refuse the purchase is tested before money or inventory change. Unset
  // money refuses, while money equal to the cost is enough.
  if (!money || *money < *row->cost) return false;
  addMoney(-static_cast<std::int64_t>(*row->cost));
  addItem(itemId);
  // A city's special item is sold once per campaign.
  for (auto& [city, items] : shop) std::erase(items, itemId);
  return true;
}

// The item is removed first, and money is paid only if that worked, so a failed sale leaves the
// money as it was.
bool GameData::sellItem(const std::string& itemId, std::optional<int> itemIndex) {
  if (!subItem(itemId, 1, itemIndex)) return false;
  addMoney(getSellPrice(itemId));
  return true;
}

// ---------------------------------------------------------------- battles and story scenes

void GameData::initWarVariable() {
  war.morvane = 1;
  war.brondar = 1;
  war.story = false;
  war.selquin = 1;
  war.reborn.reset();
  war.fashulianji = false;
  war.minjie50 = false;
  war.ChongJi.clear();
  for (const std::string& sound : battleSounds()) engine::audio().preloadEffect(sound);
}

// Does nothing unless isAdd is set. The name is turned into its canonical uid first, so that the
// roster and the general's record use the same key.
void GameData::addGeneral(const std::string& name, bool isAdd, std::optional<int>) {
  if (!isAdd) return;
  const std::string uid = canonicalUid(name);
  if (storyMode) {
    // A general who joins the story serves in the lead's city: the rosters
    // are what the sortie, the equipment screen and the saves walk.
    auto own = shili_chengchi.find(rules::PROTAGONIST_UID);
    // Without a city of the protagonist there is no roster to join, but the general is still
    // registered below. The search keeps a general who is added twice from standing twice in the
    // roster.
    if (own != shili_chengchi.end() && !own->second.empty()) {
      UidList& roster = chengchi_wujiang[own->second.front()];
      if (std::find(roster.begin(), roster.end(), uid) == roster.end()) roster.push_back(uid);
    }
  }
  // This runs in story mode and outside it, and asks for default gear in all three slots.
  GeneralDataMgr::regGeneralData(uid, "player",
                                 core::Value::record({{"wuqiId", rules::DEFAULT_EQUIP},
                                                      {"fangjuId", rules::DEFAULT_EQUIP},
                                                      {"shipinId", rules::DEFAULT_EQUIP}}));
}

void GameData::setPlayerGeneralEquips(const std::string& uid, const std::string& wuqiId,
                                      std::optional<int> wuqiLevel, const std::string& fangjuId,
                                      std::optional<int> fangjuLevel, const std::string& shipinId) {
  using namespace GeneralDataConst;
  // A request that names no piece for a slot gives that slot the army's
  // default gear for the level, as an absent id does everywhere.
  auto named = [](const std::string& id) { return id.empty() ? std::nullopt : std::optional<std::string>(id); };
  const std::string who = canonicalUid(uid);
  // The replaced pieces that changeEquip returns are not used, so this call adds nothing to the
  // inventory. Weapon and armour start with 0 experience.
  GeneralDataMgr::changeEquip(who, EQUIP_WUQI, named(wuqiId), wuqiLevel, ItemExp(0));
  GeneralDataMgr::changeEquip(who, EQUIP_FANGJU, named(fangjuId), fangjuLevel, ItemExp(0));
  // Unlike the other two slots, a request for DEFAULT_EQUIP leaves the current accessory in place;
  // an empty id still goes through as no named piece.
  if (shipinId != rules::DEFAULT_EQUIP) GeneralDataMgr::changeEquip(who, EQUIP_SHIPIN, named(shipinId));
}

}  // namespace world
