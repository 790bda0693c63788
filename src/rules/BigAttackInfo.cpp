/*
 * Holds the special-attack rows in one function-local store, turns JSON rows into typed ones and
 * answers the MP questions asked of a row. A load parses into a separate table and moves it into
 * the store last, so a DataError keeps the earlier rows. Range ids are not looked up until
 * checkBigAttackInfo, which tells something only once the range table is filled, since an empty
 * one accepts every id.
 */
#include "rules/BigAttackInfo.h"

#include "rules/CrossRefs.h"
#include "rules/RangeInfo.h"
#include "rules/RuleParse.h"

#include <cmath>
#include <utility>

namespace rules {

namespace {

struct BigAttackStore {
  Table<BigAttackRow> rows;
  std::string file = "big_attack.json";
};

BigAttackStore& store() {
  static BigAttackStore s;
  return s;
}

}  // namespace

// The limit itself counts: at mpCost 0.5 and 100 max MP, 50 MP opens the attack, while aiCanUse
// needs 51. The maxMp test comes first so nothing is divided by zero.
bool BigAttackRow::canOpen(int mp, int maxMp) const {
  return maxMp > 0 && static_cast<double>(mp) / maxMp >= mpCost;
}

bool BigAttackRow::aiCanUse(int mp, int maxMp) const {
  return maxMp > 0 && static_cast<double>(mp) / maxMp > mpCost;
}

int BigAttackRow::spentMp(int maxMp) const { return static_cast<int>(std::floor(maxMp * mpCost)); }

const Table<BigAttackRow>& BigAttackInfo() { return store().rows; }

BigAttackRow parseBigAttackRow(const std::string& file, const std::string& key, const Json& value) {
  Columns c(file, key, value);
  c.onlyKeys({"attackRange", "hitRange", "id", "length", "moveBy", "mpCost", "name", "power", "type"});
  BigAttackRow r;
  r.key = key;
  r.attackRange = c.text("attackRange");
  r.hitRange = c.text("hitRange");
  r.id = c.id("id");
  std::string len = c.id("length");
  // Four digits at most reach std::stoi, so it cannot overflow, and an empty text is refused
  // before it could throw.
  if (len.empty() || len.find_first_not_of("0123456789") != std::string::npos || len.size() > 4)
    c.fail("length", "must be a whole number of frames");
  r.length = c.wholeIn("length", Json(std::stoi(len)), c.rangeOf("length"));
  r.moveBy = c.whole("moveBy");
  r.mpCost = c.number("mpCost");  // a share of the maximum MP
  r.name = c.text("name");
  r.power = c.number("power");
  r.type = c.text("type");
  if (r.type != "物理攻击" && r.type != "法术攻击") c.fail("type", "unknown attack type \"" + r.type + "\"");
  return r;
}

const BigAttackRow& putBigAttackRow(BigAttackRow row) {
  // Copied before the call, since the same call moves row away.
  std::string key = row.key;
  return store().rows.put(key, std::move(row));
}

void loadBigAttackInfo(const std::string& fileName) {
  Json doc = loadDataFile(fileName);
  if (!doc.is_object()) throw DataError(fileName, "", "", "the special-attack table must be an object keyed by name");
  Table<BigAttackRow> rows;
  for (auto it = doc.begin(); it != doc.end(); ++it)
    rows.put(it.key(), parseBigAttackRow(fileName, it.key(), it.value()));
  store().rows = std::move(rows);
  store().file = fileName;
}

void checkBigAttackInfo() {
  for (const BigAttackRow& r : store().rows) {
    if (!refs::hasRange(r.attackRange))
      throw DataError(store().file, r.key, "attackRange", "no range " + r.attackRange);
    if (!refs::hasRange(r.hitRange)) throw DataError(store().file, r.key, "hitRange", "no range " + r.hitRange);
  }
}

void resetBigAttackInfo() { store() = BigAttackStore{}; }

}  // namespace rules
