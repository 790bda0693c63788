/*
 * Keeps the general records and the battle records in two function-local stores. Lookups of a
 * property or a piece of gear go through getOrRegGeneralData, which calls regGeneralData only when
 * the uid has no record; regGeneralData is also the step that levels a record. Battle registration
 * registers the general first, and saving a side other than "player" relies on both records being
 * there. Records are shared pointers, so callers and snapshots hold the same objects as the
 * stores.
 */
#include "world/GeneralDataMgr.h"

#include <algorithm>
#include <map>

#include "core/Assert.h"
#include "rules/ItemInfo.h"
#include "rules/Protagonist.h"
#include "world/GeneralWorld.h"

namespace world::GeneralDataMgr {

namespace {

// Records by uid, walked in the order their uids were first stored; a record
// replaced under the same uid keeps its place.
template <typename T>
class OrderedRecords {
 public:
  std::shared_ptr<T> find(std::string_view uid) const {
    auto it = index_.find(uid);
    return it == index_.end() ? nullptr : entries_[it->second].second;
  }
  void put(const std::string& uid, std::shared_ptr<T> record) {
    auto it = index_.find(uid);
    if (it != index_.end()) {
      entries_[it->second].second = std::move(record);
      return;
    }
    index_.emplace(uid, entries_.size());
    entries_.emplace_back(uid, std::move(record));
  }
  template <typename Pred>
  void removeIf(Pred pred) {
    // Erasing shifts the later entries, so the stored positions are rebuilt: dropping the first of
    // three moves the others from 1 and 2 to 0 and 1. pred gets a dereferenced record, so no
    // stored pointer may be null here.
    std::erase_if(entries_, [&](const auto& e) { return pred(*e.second); });
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }
  const std::vector<std::pair<std::string, std::shared_ptr<T>>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, std::shared_ptr<T>>> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

OrderedRecords<GeneralData>& generalDatas() {
  static OrderedRecords<GeneralData> r;
  return r;
}
OrderedRecords<GeneralBattleData>& generalBattleDatas() {
  static OrderedRecords<GeneralBattleData> r;
  return r;
}

core::Value defaultSpawn() {
  return core::Value::record(
      {{"wuqiId", rules::DEFAULT_EQUIP}, {"fangjuId", rules::DEFAULT_EQUIP}, {"shipinId", rules::DEFAULT_EQUIP}});
}

}  // namespace

GeneralDataPtr regGeneralData(const std::string& uid, const std::string& side, const core::Value& data) {
  GeneralDataPtr record = generalDatas().find(uid);
  if (!record) {
    record = std::make_shared<GeneralData>(uid, side, data);
    generalDatas().put(uid, record);
  }
  const int P = zhujiao().level;
  // Each loop reads the record's level once and then counts on its own: level 3 with P = 5 runs l
  // = 3 and l = 4, two growth steps.
  for (int l = record->getLevel(); l < P; ++l) record->addOneLevel();
  for (int l = record->getLevel(); l > P; --l) record->subOneLevel();
  record->initProfession(side, P);
  return record;
}

void unregGeneralData(const std::string&, const std::string&) {
  throw core::AssertionError("unregGeneralData undo");
}

void unregGeneralBattleData(const std::string&, const std::string&) {
  throw core::AssertionError("unregGeneralBattleData undo");
}

GeneralDataPtr isExisted(std::string_view uid) { return generalDatas().find(uid); }

void setGeneralData(const std::string& uid, GeneralDataPtr record) { generalDatas().put(uid, std::move(record)); }

std::vector<GeneralDataPtr> getAllGeneralDatas() {
  std::vector<GeneralDataPtr> out;
  for (const auto& [uid, g] : generalDatas().entries()) out.push_back(g);
  return out;
}

GeneralDataPtr getOrRegGeneralData(const std::string& uid) {
  // An existing record comes back as it stands; only a missing one passes through regGeneralData,
  // so this path does not re-level a registered general.
  if (auto g = isExisted(uid)) return g;
  return regGeneralData(uid, "player", defaultSpawn());
}

core::Value getProp(const std::string& uid, std::string_view propName) {
  return getOrRegGeneralData(uid)->getProp(propName);
}

double getPropNumber(const std::string& uid, std::string_view propName) {
  return getOrRegGeneralData(uid)->getPropNumber(propName);
}

// The registry's own pointer keeps the record alive after the temporary one here is gone, so a
// reference into the record lasts only until that record is dropped or replaced.
const GeneralData::EquipPtr& getEquip(const std::string& uid, std::string_view equipType, std::string_view) {
  return getOrRegGeneralData(uid)->getEquip(equipType);
}

std::pair<GeneralData::EquipPtr, bool> changeEquip(const std::string& uid, std::string_view equipType,
                                                   const std::optional<std::string>& id, std::optional<int> level,
                                                   std::optional<GeneralExp> exp) {
  return getOrRegGeneralData(uid)->changeEquip(equipType, id, level, exp);
}

std::optional<bool> isDefaultEquip(std::string_view gid, std::string_view equipType, std::string_view id) {
  GeneralDataPtr record = isExisted(gid);
  if (!record) record = isExisted(rules::PROTAGONIST_UID);
  if (!record && !zhujiao().name.empty()) record = isExisted(zhujiao().name);
  if (!record) return std::nullopt;
  const std::vector<std::string>* ids = record->getDefaultEquipIds(equipType);
  return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

int getKestrinLevel() { return zhujiao().level; }
int getNewGeneralLevel() { return zhujiao().level; }

std::vector<std::string> getAllGeneralNames(std::string_view) {
  std::vector<std::string> names = generalWorld().getAllPlayerWJ();
  std::reverse(names.begin(), names.end());
  return names;
}

std::vector<std::string> getAllGeneralNamesSort(std::string_view prop) {
  std::vector<std::string> names = getAllGeneralNames();
  std::vector<double> values;
  values.reserve(names.size());
  for (const auto& uid : names) values.push_back(getPropNumber(uid, prop));
  // Not stable: A = 1, B = 1, C = 2 swaps A with C at i = 0 and ends as C, B, A, where a stable
  // sort would give C, A, B. Names and values must be swapped together.
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i; j < names.size(); ++j)
      if (values[j] > values[i]) {
        std::swap(values[i], values[j]);
        std::swap(names[i], names[j]);
      }
  return names;
}

core::Value getAllGeneralSaveData(std::string_view) {
  core::Value list = core::Value::newTable();
  // Calls regGeneralData directly, so a record that already exists is also levelled before its
  // save form is taken.
  for (const auto& uid : generalWorld().getAllPlayerWJ())
    list.push(regGeneralData(uid, "player", defaultSpawn())->getSaveData());
  return list;
}

core::Value getGeneralSaveData(const std::string& uid) {
  GeneralDataPtr record = isExisted(uid);
  core::gameAssert(record != nullptr, "武将未注册：" + uid);
  return record->getSaveData();
}

void unregAllGeneralDatas() { generalDatas().clear(); }

GeneralBattleDataPtr regGeneralBattleData(const std::string& uid, const std::string& side, core::Value data) {
  // The gaps are filled before registering because both records are built from this same data.
  for (const char* key : {"wuqiId", "fangjuId", "shipinId"})
    if (!data.has(key)) data.set(key, rules::DEFAULT_EQUIP);
  regGeneralData(uid, side, data);
  GeneralBattleDataPtr record = generalBattleDatas().find(uid);
  if (!record) {
    record = std::make_shared<GeneralBattleData>(uid, side, data);
    generalBattleDatas().put(uid, record);
  }
  return record;
}

GeneralBattleDataPtr getGeneralBattleData(std::string_view uid) { return generalBattleDatas().find(uid); }

void unregAllGeneralBattleDatas() {
  // The test is the side a record was made with: a general first registered as "player" and later
  // fielded by another side stays.
  generalDatas().removeIf([](const GeneralData& g) { return g.getSide() != "player"; });
  generalBattleDatas().clear();
}

std::vector<BattleEntry> getGeneralBattleDatas(std::string_view side) {
  std::vector<BattleEntry> out;
  for (const auto& [uid, b] : generalBattleDatas().entries())
    if (b->getSide() == side) out.push_back({uid, b->getSide(), b});
  return out;
}

int getEnemyLevel() {
  const int P = zhujiao().level;
  // The first player entry decides, since the loop returns there: P = 10 with level 12 gives 12,
  // with level 8 gives 10. getPropNumber may add a general record, but this loop walks the battle
  // store.
  for (const auto& [uid, b] : generalBattleDatas().entries())
    if (b->getSide() == "player") return std::max(P, static_cast<int>(getPropNumber(uid, "level")));
  return P;
}

core::Value getAllGeneralBattleSaveData(std::string_view side, bool) {
  core::Value list = core::Value::newTable();
  for (const auto& entry : getGeneralBattleDatas(side)) {
    core::Value form = entry.data->getSaveData();
    if (side != "player")
      getGeneralSaveData(entry.uid).table().forEach([&form](const core::TableKey& k, const core::Value& v) {
        // Written over the battle form, so a key present in both ends with the general's value.
        // The lookup asserts on an unregistered uid, so the general records must not be dropped
        // before this runs.
        form.set(k, v);
      });
    list.push(form);
  }
  return list;
}

void reset() {
  generalBattleDatas().clear();
  generalDatas().clear();
}

// Copies the pointers and their order, not the records' fields: a change made to a record after
// this is still there after restore.
Snapshot snapshot() { return {generalDatas().entries(), generalBattleDatas().entries()}; }

void restore(const Snapshot& snapshot) {
  reset();
  // Putting into emptied stores appends, which recreates the order; existing entries would have
  // kept their old places.
  for (const auto& [uid, g] : snapshot.generals) generalDatas().put(uid, g);
  for (const auto& [uid, b] : snapshot.battles) generalBattleDatas().put(uid, b);
}

}  // namespace world::GeneralDataMgr
