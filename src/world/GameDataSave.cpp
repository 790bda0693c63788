// Save slots: the campaign record written to and read back from the slot
// files, the battle extras of the battle autosave, and the cross-campaign
// record of slot 20.
//
// A slot is read strictly: the file must be a save text, and the record must
// hold every key a campaign cannot do without, with every key of the right
// kind. The record is turned into a complete new state first; only then does
// it replace the running world, so a refused slot changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/EventMgr.h"
#include "core/SaveText.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "rules/ArmyInfo.h"
#include "rules/CampaignTables.h"
#include "rules/GeneralInfo.h"
#include "world/GameData.h"
#include "world/GameDataSaveForm.h"
#include "world/GeneralDataMgr.h"

namespace world {

using core::Value;

namespace saveform {

// ------------------------------------------------------------------ writing

Value listValue(const UidList& list) {
  // Pushing numbers the entries from 1 without gaps, which is the shape Reader::isList insists on
  // when the slot is read back.
  Value v = Value::newTable();
  for (const std::string& s : list) v.push(s);
  return v;
}

Value intMapValue(const NameMap<int>& map) {
  Value v = Value::newTable();
  for (const auto& [k, n] : map) v.set(k, n);
  return v;
}

Value listMapValue(const NameMap<UidList>& map) {
  Value v = Value::newTable();
  for (const auto& [k, list] : map) v.set(k, listValue(list));
  return v;
}

// The key names are a contract with readZhujiao: a key renamed here alone is either refused there
// as missing (name, level, bingzhong) or silently read as its default.
Value zhujiaoValue(const ZhujiaoRecord& z) {
  Value v = Value::newTable();
  v["name"] = z.name;
  v["level"] = z.level;
  v["bingzhong"] = z.bingzhong;
  v["tianfu"] = z.tianfu;
  v["gongji"] = z.gongji;
  v["fangyu"] = z.fangyu;
  v["zhili"] = z.zhili;
  v["minjie"] = z.minjie;
  v["liliang"] = z.liliang;
  v["win"] = z.win;
  v["skillPoint"] = z.skillPoint;
  Value skill = Value::newTable();
  for (const auto& [k, n] : z.skill) skill.set(k, n);
  v["skill"] = skill;
  v["bisha"] = intMapValue(z.bisha);
  return v;
}

// The experience goes through its own toValue because it is not necessarily a number: optExp
// accepts the text "Max" in its place.
Value equipItemValue(const EquipItem& e) {
  return Value::record(
      {{"exp", e.exp.toValue()}, {"itemId", e.itemId}, {"level", e.level}, {"itemIndex", e.itemIndex}});
}

Value battleInfoValue(const BattleInfo& b) {
  Value v = Value::newTable();
  v["curRound"] = b.curRound;
  v["curSide"] = b.curSide;
  v["mapId"] = b.mapId;
  v["maxRounds"] = b.maxRounds;
  v["battleName"] = b.battleName;
  v["levelAdd"] = b.levelAdd;
  // No reward set and a reward of 0 are different things, so the key is written only when the
  // amount is set; readBattleInfo leaves it unset when the key is missing.
  if (b.rewardMoney) v["rewardMoney"] = *b.rewardMoney;
  // With money set but no items, an empty list is still written. With neither, both keys stay out.
  if (b.rewardMoney || !b.rewardItems.empty()) {
    Value items = Value::newTable();
    for (const RewardItem& r : b.rewardItems) items.push(Value::record({{"itemId", r.itemId}, {"level", r.level}}));
    v["rewardItems"] = items;
  }
  return v;
}

// ------------------------------------------------------------------ reading

void Reader::fail(const std::string& where, const std::string& what) {
  // Keeps the first failure and drops later ones. Callers can therefore read several fields in a
  // row and test them together, and the reported reason is still the earliest one.
  if (error_.empty()) error_ = where + ": " + what;
}

// The kind is tested before the range, so a text such as "12" is refused as a text and is not
// converted.
std::optional<double> Reader::number(const Value& v, const std::string& where, const rules::Range& range) {
  auto n = v.number();
  if (!n) {
    fail(where, std::string("expected a number, found ") + v.typeName());
    return std::nullopt;
  }
  if (!range.contains(*n)) {
    // Separates two refusals that would otherwise read alike: in a whole-number range 2.5 is
    // reported as not whole, while a number beyond the bounds, if it has no fraction, is reported
    // as out of range.
    const bool fraction = range.whole && std::isfinite(*n) && std::floor(*n) != *n;
    // "%.15g" needs at most 22 characters, sign and exponent included, so 32 is enough.
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.15g", *n);
    fail(where,
         std::string(fraction ? "not a whole number" : "out of range") + " (" + range.describe() + "): " + shown);
    return std::nullopt;
  }
  return n;
}

std::optional<std::int64_t> Reader::whole(const Value& v, const std::string& where, const rules::Range& range) {
  // A range that allows fractions is rebuilt with the same bounds but whole numbers only. The cast
  // below thus has no fraction to cut off.
  auto n = number(v, where, range.whole ? range : rules::Range{range.lo, range.hi, true});
  if (!n) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

std::optional<int> Reader::wholeInt(const Value& v, const std::string& where, const rules::Range& range) {
  auto n = whole(v, where, range);
  if (!n) return std::nullopt;
  // The narrowing relies on the range alone: a range passed here must lie within int. Amounts that
  // may be larger, such as money, go through whole instead.
  return static_cast<int>(*n);
}

// A check without a result: a missing key passes, a present one must be a whole number in range,
// and the value read is thrown away.
bool Reader::optWholeInt(const Value& record, const char* key, const std::string& where, const rules::Range& range) {
  return !record.has(key) || wholeInt(record.get(key), where + "." + key, range).has_value();
}

bool Reader::optExp(const Value& record, const char* key, const std::string& where) {
  const Value& v = record.get(key);
  // Nil and the text "Max" are both accepted as they stand. Any other text falls through to whole
  // and is refused there as not being a number.
  if (v.isNil() || (v.isString() && v.asString() == "Max")) return true;
  return whole(v, where + "." + key, rules::range::Exp).has_value();
}

// An empty text passes; a caller that cannot use one has to test for it, as the portraits check in
// readCampaign does.
std::optional<std::string> Reader::text(const Value& v, const std::string& where) {
  if (!v.isString()) {
    fail(where, std::string("expected a text, found ") + v.typeName());
    return std::nullopt;
  }
  return v.asString();
}

std::optional<bool> Reader::flag(const Value& v, const std::string& where) {
  if (!v.isBoolean()) {
    fail(where, std::string("expected true or false, found ") + v.typeName());
    return std::nullopt;
  }
  return v.asBool();
}

// An empty table passes here and in isMap alike, since it has neither named nor numbered entries.
bool Reader::isList(const Value& v, const std::string& where) {
  if (!v.isTable()) {
    fail(where, std::string("expected a list, found ") + v.typeName());
    return false;
  }
  if (!v.table().strEntries().empty()) {
    fail(where, "a list with named entries");
    return false;
  }
  std::int64_t expect = 1;
  for (const auto& [k, item] : v.table().intEntries()) {
    if (item.isNil()) continue;
    // Nil entries are skipped without moving the expected number on. Keys 1, 2 and 4 fail at 4,
    // because 3 is expected there; a nil at the end of the list does no harm.
    if (k != expect++) {
      fail(where, "a list with a gap before entry " + std::to_string(k));
      return false;
    }
  }
  return true;
}

// The counterpart of isList: a numbered entry that is not nil refuses the table. What the named
// entries hold is left to the caller.
bool Reader::isMap(const Value& v, const std::string& where) {
  if (!v.isTable()) {
    fail(where, std::string("expected a table, found ") + v.typeName());
    return false;
  }
  for (const auto& [k, item] : v.table().intEntries()) {
    if (item.isNil()) continue;
    fail(where, "an entry without a name: [" + std::to_string(k) + "]");
    return false;
  }
  return true;
}

std::optional<UidList> Reader::textList(const Value& v, const std::string& where) {
  if (!isList(v, where)) return std::nullopt;
  UidList out;
  for (const auto& [k, item] : v.table().intEntries()) {
    if (item.isNil()) continue;
    // The entry's own number goes into the path, so a refusal points at the exact place, for
    // example "shop.X[2]" when listMap reads a list for city X.
    auto s = text(item, where + "[" + std::to_string(k) + "]");
    if (!s) return std::nullopt;
    out.push_back(*s);
  }
  return out;
}

// All or nothing: one bad entry refuses the whole map, so a caller does not get a half-filled one.
// Nil entries count as absent.
std::optional<NameMap<int>> Reader::intMap(const Value& v, const std::string& where, const rules::Range& range) {
  if (!isMap(v, where)) return std::nullopt;
  NameMap<int> out;
  for (const auto& [k, item] : v.table().strEntries()) {
    if (item.isNil()) continue;
    auto n = wholeInt(item, where + "." + k, range);
    if (!n) return std::nullopt;
    out[k] = static_cast<int>(*n);
  }
  return out;
}

std::optional<NameMap<UidList>> Reader::listMap(const Value& v, const std::string& where) {
  if (!isMap(v, where)) return std::nullopt;
  NameMap<UidList> out;
  for (const auto& [k, item] : v.table().strEntries()) {
    if (item.isNil()) continue;
    auto list = textList(item, where + "." + k);
    if (!list) return std::nullopt;
    out[k] = std::move(*list);
  }
  return out;
}

// Checks without building anything. The entries themselves are taken from the source record later,
// by applyRecord for generalList and by rebuildBattle for the three battle lists, so both depend
// on this check having passed.
bool Reader::generalEntries(const Value& v, const std::string& where) {
  if (!isList(v, where)) return false;
  for (const auto& [k, entry] : v.table().intEntries()) {
    if (entry.isNil()) continue;
    const std::string at = where + "[" + std::to_string(k) + "]";
    if (!isMap(entry, at)) return false;
    auto uid = text(entry.get("uid"), at + ".uid");
    if (!uid) return false;
    // A general needs a row in the rules: a uid that is well formed but unknown there refuses the
    // record.
    if (!rules::InfoUtil::getGeneralConfigForUid(*uid)) {
      fail(at + ".uid", "no general of that name: " + *uid);
      return false;
    }
    if (!generalRecord(entry, at)) return false;
  }
  return true;
}

}  // namespace saveform

namespace {

using saveform::Reader;

namespace R = rules::range;

// Name, level and bingzhong are required; the other keys are optional and keep the defaults of
// ZhujiaoRecord when missing. A key that is present but bad refuses the whole record, it does not
// fall back to the default.
std::optional<ZhujiaoRecord> readZhujiao(Reader& r, const Value& v) {
  if (!r.isMap(v, "zhujiao")) return std::nullopt;
  ZhujiaoRecord z;
  auto name = r.text(v.get("name"), "zhujiao.name");
  // Level items can lift the protagonist past the level that experience stops at.
  auto level = r.wholeInt(v.get("level"), "zhujiao.level", R::Level);
  auto army = r.text(v.get("bingzhong"), "zhujiao.bingzhong");
  if (!name || !level || !army) return std::nullopt;
  const rules::ArmyRow* row = rules::InfoUtil::getArmyConfig(*army);
  // Finding the row is not enough: a row without a profession is refused too.
  if (!row || row->profession.empty()) {
    r.fail("zhujiao.bingzhong", "no army type of that name: " + *army);
    return std::nullopt;
  }
  z.name = *name;
  z.level = *level;
  z.bingzhong = *army;
  if (v.has("tianfu")) {
    auto t = r.text(v.get("tianfu"), "zhujiao.tianfu");
    if (!t) return std::nullopt;
    z.tianfu = *t;
  }
  // One row of the loop below: the key in the record, the field of z it fills and the range it
  // must keep to. A new optional number needs only another row here and its line in zhujiaoValue.
  struct Field {
    const char* key;
    int* out;
    const rules::Range& range;
  };
  // The base rates stand in for the base stats of a general row.
  for (Field f : {Field{"gongji", &z.gongji, R::BaseStat}, Field{"fangyu", &z.fangyu, R::BaseStat},
                  Field{"zhili", &z.zhili, R::BaseStat}, Field{"minjie", &z.minjie, R::BaseStat},
                  Field{"liliang", &z.liliang, R::BaseStat}, Field{"win", &z.win, R::Tally},
                  Field{"skillPoint", &z.skillPoint, R::Tally}}) {
    if (!v.has(f.key)) continue;
    auto n = r.wholeInt(v.get(f.key), std::string("zhujiao.") + f.key, f.range);
    if (!n) return std::nullopt;
    *f.out = *n;
  }
  if (v.has("skill")) {
    auto skill = r.intMap(v.get("skill"), "zhujiao.skill", R::SkillLevel);
    if (!skill) return std::nullopt;
    // The entries are laid over what z already holds, so skills the record does not mention keep
    // their default; bisha below is replaced as a whole.
    for (const auto& [k, n] : *skill) z.skill[k] = n;
  }
  // Records from before the skill existed get it unlearned.
  if (!z.skill.contains("无双")) z.skill["无双"] = 0;
  if (v.has("bisha")) {
    auto b = r.intMap(v.get("bisha"), "zhujiao.bisha", R::Flag);
    if (!b) return std::nullopt;
    z.bisha = std::move(*b);
  }
  return z;
}

std::optional<std::vector<EquipItem>> readEquipItems(Reader& r, const Value& v) {
  if (!r.isList(v, "equipItems")) return std::nullopt;
  std::vector<EquipItem> out;
  for (const auto& [k, e] : v.table().intEntries()) {
    if (e.isNil()) continue;
    const std::string at = "equipItems[" + std::to_string(k) + "]";
    if (!r.isMap(e, at)) return std::nullopt;
    EquipItem item;
    auto id = r.text(e.get("itemId"), at + ".itemId");
    auto level = r.wholeInt(e.get("level"), at + ".level", R::ItemLevel);
    // The playthrough gifts of a new campaign take the running number as it
    // stands (0 before any piece was added), and older records may lack it.
    std::optional<int> index = 0;
    // A present but bad number turns index into nullopt and so refuses the item; the 0 covers only
    // a missing key.
    if (e.has("itemIndex")) index = r.wholeInt(e.get("itemIndex"), at + ".itemIndex", R::Tally);
    if (!id || !level || !index || !r.optExp(e, "exp", at)) return std::nullopt;
    // A missing exp counts as 0. The result is dereferenced below without a test, which rests on
    // optExp having passed the value just before: a form newly accepted there must also be
    // understood by ItemExp::fromValue.
    auto exp = ItemExp::fromValue(e.has("exp") ? e.get("exp") : Value(0));
    item.itemId = *id;
    item.level = *level;
    item.itemIndex = *index;
    item.exp = *exp;
    out.push_back(std::move(item));
  }
  return out;
}

std::optional<PlotInfo> readPlotInfo(Reader& r, const Value& v) {
  if (!r.isMap(v, "curPlotInfo")) return std::nullopt;
  auto type = r.text(v.get("type"), "curPlotInfo.type");
  auto index = r.text(v.get("index"), "curPlotInfo.index");
  if (!type || !index) return std::nullopt;
  // An unknown plot kind arrives as an exception. It is turned into an ordinary refusal here,
  // because checkedRecord and checkSlot do not catch it.
  try {
    return PlotInfo{core::plotKindFromName(*type), *index};
  } catch (const core::BadPlotKind& e) {
    r.fail("curPlotInfo.type", e.what());
    return std::nullopt;
  }
}

// Runs twice for a loaded battle: in checkBattleExtras as a test, then in rebuildBattle for the
// values. The first four keys are required, the rest keep their defaults when missing.
std::optional<BattleInfo> readBattleInfo(Reader& r, const Value& v) {
  if (!r.isMap(v, "battleInfo")) return std::nullopt;
  BattleInfo b;
  auto round = r.wholeInt(v.get("curRound"), "battleInfo.curRound", R::Round);
  auto side = r.text(v.get("curSide"), "battleInfo.curSide");
  auto mapId = r.text(v.get("mapId"), "battleInfo.mapId");
  auto maxRounds = r.wholeInt(v.get("maxRounds"), "battleInfo.maxRounds", R::RoundLimit);
  if (!round || !side || !mapId || !maxRounds) return std::nullopt;
  b.curRound = *round;
  b.curSide = *side;
  b.mapId = *mapId;
  b.maxRounds = *maxRounds;
  if (v.has("battleName")) {
    auto name = r.text(v.get("battleName"), "battleInfo.battleName");
    if (!name) return std::nullopt;
    b.battleName = *name;
  }
  if (v.has("levelAdd")) {
    auto add = r.wholeInt(v.get("levelAdd"), "battleInfo.levelAdd", R::ScriptNumber);
    if (!add) return std::nullopt;
    b.levelAdd = *add;
  }
  if (v.has("rewardMoney")) {
    // Read with whole, not wholeInt, so the amount is not squeezed into an int before it is
    // stored.
    auto m = r.whole(v.get("rewardMoney"), "battleInfo.rewardMoney", R::Money);
    if (!m) return std::nullopt;
    b.rewardMoney = *m;
  }
  if (v.has("rewardItems")) {
    const Value& items = v.get("rewardItems");
    if (!r.isList(items, "battleInfo.rewardItems")) return std::nullopt;
    for (const auto& [k, e] : items.table().intEntries()) {
      if (e.isNil()) continue;
      const std::string at = "battleInfo.rewardItems[" + std::to_string(k) + "]";
      if (!r.isMap(e, at)) return std::nullopt;
      auto id = r.text(e.get("itemId"), at + ".itemId");
      auto level = r.wholeInt(e.get("level"), at + ".level", R::ItemLevel);
      if (!id || !level) return std::nullopt;
      b.rewardItems.push_back({*id, *level});
    }
  }
  return b;
}

// The whole campaign record, or nullopt with the reason in the reader.
std::optional<CampaignRecord> readCampaign(Reader& r, const Value& rec) {
  if (!r.isMap(rec, "record")) return std::nullopt;
  // Looked at before any of them is read, so that an absent key is reported as missing and not as
  // a value of the wrong kind.
  for (const char* key : {"zhujiao", "money", "curPlotInfo", "shili_chengchi", "chengchi_wujiang", "generalList"})
    if (!rec.has(key)) {
      r.fail(key, "missing");
      return std::nullopt;
    }

  CampaignRecord c;
  auto zhujiao = readZhujiao(r, rec.get("zhujiao"));
  auto money = r.whole(rec.get("money"), "money", R::Money);
  auto plot = readPlotInfo(r, rec.get("curPlotInfo"));
  auto factions = r.listMap(rec.get("shili_chengchi"), "shili_chengchi");
  auto rosters = r.listMap(rec.get("chengchi_wujiang"), "chengchi_wujiang");
  // The five parts are all read before this test; the reader has kept the first failure among
  // them.
  if (!zhujiao || !money || !plot || !factions || !rosters) return std::nullopt;
  // Only checked here. CampaignRecord does not take the generals from this function; applyRecord
  // registers them from the source record.
  if (!r.generalEntries(rec.get("generalList"), "generalList")) return std::nullopt;
  c.zhujiao = std::move(*zhujiao);
  c.money = *money;
  c.curPlotInfo = *plot;
  c.shili_chengchi = std::move(*factions);
  c.chengchi_wujiang = std::move(*rosters);

  // This and the helpers below share one rule: a missing key passes and leaves the default in
  // place, a good value replaces it, and a bad one returns false with the reason in the reader and
  // the output untouched.
  auto optWhole = [&](const char* key, int& out, const rules::Range& range) {
    if (!rec.has(key)) return true;
    auto n = r.wholeInt(rec.get(key), key, range);
    if (n) out = *n;
    return n.has_value();
  };
  auto optText = [&](const char* key, std::string& out) {
    if (!rec.has(key)) return true;
    auto s = r.text(rec.get(key), key);
    if (s) out = *s;
    return s.has_value();
  };
  auto optList = [&](const char* key, UidList& out) {
    if (!rec.has(key)) return true;
    auto l = r.textList(rec.get(key), key);
    if (l) out = std::move(*l);
    return l.has_value();
  };
  auto optIntMap = [&](const char* key, NameMap<int>& out, const rules::Range& range) {
    if (!rec.has(key)) return true;
    auto m = r.intMap(rec.get(key), key, range);
    if (m) out = std::move(*m);
    return m.has_value();
  };
  auto optListMap = [&](const char* key, NameMap<UidList>& out) {
    if (!rec.has(key)) return true;
    auto m = r.listMap(rec.get(key), key);
    if (m) out = std::move(*m);
    return m.has_value();
  };
  // Only the outer kind is checked; what the table holds is taken over as it is.
  auto optTable = [&](const char* key, Value& out) {
    if (!rec.has(key)) return true;
    if (!rec.get(key).isTable()) {
      r.fail(key, std::string("expected a table, found ") + rec.get(key).typeName());
      return false;
    }
    out = rec.get(key);
    return true;
  };

  // Set before the chain below, so a record without the key gets this difficulty.
  c.nandu = "普通";
  // The chain stops at the first helper that returns false, so the keys after it are not read.
  // That costs nothing, as c is dropped on a refusal.
  bool ok = optWhole("shengwang", c.shengwang, R::Tally) && optWhole("careerism", c.careerism, R::Ambition) &&
            optWhole("bisha", c.bisha, R::Flag) && optText("nandu", c.nandu) && optList("jiuguanWJ", c.jiuguanWJ) &&
            optList("freeWJ4player", c.freeWJ4player) && optList("freeWJ4enemy", c.freeWJ4enemy) &&
            optList("tempChuZhanWJ", c.tempChuZhanWJ) && optText("chubingCity", c.chubingCity) &&
            optText("fangyuCity", c.fangyuCity) && optIntMap("PLD", c.PLD, R::Fatigue) &&
            optIntMap("consumeItems", c.consumeItems, R::Stock) && optListMap("shop", c.shop) &&
            optTable("conditionPlot", c.conditionPlot) && optTable("conditionVarTestPlot", c.conditionVarTestPlot);
  if (!ok) return std::nullopt;

  // Not read through optWhole because the field is optional: a missing key has to leave it unset,
  // which is not the same as 0. The story positions and titles further down are read in this way
  // for the same reason.
  if (rec.has("xiuxiCount")) {
    auto n = r.wholeInt(rec.get("xiuxiCount"), "xiuxiCount", R::Tally);
    if (!n) return std::nullopt;
    c.xiuxiCount = *n;
  }
  if (rec.has("shoushui")) {
    auto m = r.intMap(rec.get("shoushui"), "shoushui", R::Collections);
    if (!m) return std::nullopt;
    c.shoushui = std::move(*m);
  } else {
    // Without the key every city of the table gets the tax figure of a new campaign, kStartTax in
    // GameDataNewGame.cpp.
    for (const rules::ChengChiRow& city : rules::ChengChiConst()) c.shoushui[city.name] = 50;
  }
  if (rec.has("chengchi_shibing")) {
    const Value& troops = rec.get("chengchi_shibing");
    if (!r.isMap(troops, "chengchi_shibing")) return std::nullopt;
    // Two levels: city, then army type to soldier count. A nil city is skipped, and the path names
    // the city, so a bad count is reported as "chengchi_shibing.city.type".
    for (const auto& [city, perType] : troops.table().strEntries()) {
      if (perType.isNil()) continue;
      auto m = r.intMap(perType, "chengchi_shibing." + city, R::Soldiers);
      if (!m) return std::nullopt;
      c.chengchi_shibing[city] = std::move(*m);
    }
  }
  if (rec.has("equipItems")) {
    auto items = readEquipItems(r, rec.get("equipItems"));
    if (!items) return std::nullopt;
    c.equipItems = std::move(*items);
  }
  // Without equipCount the running number is taken from the items themselves: pieces numbered 3, 7
  // and 5 give 7, and no items give 0.
  int highest = 0;
  for (const EquipItem& e : c.equipItems) highest = std::max(highest, e.itemIndex);
  c.equipIndex = highest;
  // A stored equipCount replaces the derived number.
  if (rec.has("equipCount") && !optWhole("equipCount", c.equipIndex, R::Tally)) return std::nullopt;
  if (rec.has("globalVars")) {
    const Value& vars = rec.get("globalVars");
    if (!r.isMap(vars, "globalVars")) return std::nullopt;
    // Script variables may hold any kind of value, so they are not checked by kind; only nil
    // entries are left out.
    for (const auto& [k, val] : vars.table().strEntries())
      if (!val.isNil()) c.globalVars[k] = val;
  }
  if (rec.has("sceneIndex")) {
    auto n = r.wholeInt(rec.get("sceneIndex"), "sceneIndex", R::StoryStep);
    if (!n) return std::nullopt;
    c.sceneIndex = *n;
  }
  if (rec.has("sectionIndex")) {
    auto n = r.wholeInt(rec.get("sectionIndex"), "sectionIndex", R::StoryStep);
    if (!n) return std::nullopt;
    c.sectionIndex = *n;
  }
  if (rec.has("sceneName")) {
    auto s = r.text(rec.get("sceneName"), "sceneName");
    if (!s) return std::nullopt;
    c.sceneName = *s;
  }
  if (rec.has("plotTitle")) {
    auto s = r.text(rec.get("plotTitle"), "plotTitle");
    if (!s) return std::nullopt;
    c.plotTitle = *s;
  }
  if (rec.has("curMusic")) {
    const Value& m = rec.get("curMusic");
    if (!r.isList(m, "curMusic")) return std::nullopt;
    // buildSaveRecord writes the file name as entry 1 and the loop flag as entry 2. The name is
    // required; a list without the flag plays once.
    auto track = r.text(m.get(1), "curMusic[1]");
    if (!track) return std::nullopt;
    bool loop = false;
    if (m.has(2)) {
      auto l = r.flag(m.get(2), "curMusic[2]");
      if (!l) return std::nullopt;
      loop = *l;
    }
    c.curMusic = core::MusicRecord{*track, loop};
  }
  if (rec.has("storyMode")) {
    auto f = r.flag(rec.get("storyMode"), "storyMode");
    if (!f) return std::nullopt;
    c.storyMode = *f;
  }
  if (rec.has("storySortie")) {
    // The chosen uids in order, with the camp's limits beside them.
    const Value& sortie = rec.get("storySortie");
    if (!sortie.isTable()) {
      r.fail("storySortie", std::string("expected a table, found ") + sortie.typeName());
      return std::nullopt;
    }
    // isList cannot be used here, as it refuses a table with named entries. Only the numbered part
    // is tested for texts; the named limits are kept unchecked.
    for (std::size_t i = 1; i <= sortie.length(); ++i)
      if (!r.text(sortie.get(static_cast<std::int64_t>(i)), "storySortie[" + std::to_string(i) + "]"))
        return std::nullopt;
    c.storySortie = sortie;
  }
  if (rec.has("portraits")) {
    // General uid -> head id: a head id is a whole number in text.
    const Value& faces = rec.get("portraits");
    if (!r.isMap(faces, "portraits")) return std::nullopt;
    for (const auto& [uid, head] : faces.table().strEntries()) {
      if (head.isNil()) continue;
      auto id = r.text(head, "portraits." + uid);
      if (!id) return std::nullopt;
      // all_of is true for an empty text, which is why the next line tests for that separately.
      // "1024" passes; "-3" and "12a" do not. Nine digits at most keep the number, up to
      // 999999999, within a 32-bit int.
      const bool digits = std::all_of(id->begin(), id->end(), [](char ch) { return ch >= '0' && ch <= '9'; });
      if (id->empty() || id->size() > 9 || !digits) {
        r.fail("portraits." + uid, "not a portrait id: " + *id);
        return std::nullopt;
      }
      c.portraits[uid] = *id;
    }
  }
  if (rec.has("battleEntry")) {
    // The world as the battle was entered: a whole record of its own.
    Reader inner;
    // The nested record gets a reader of its own, so its failure does not mix with the outer one
    // and is reported behind the name battleEntry. The parsed result is thrown away: the check
    // matters, and the table itself is what is kept.
    if (!rec.get("battleEntry").isTable() || !readCampaign(inner, rec.get("battleEntry")) || !inner.ok()) {
      r.fail("battleEntry", inner.ok() ? "not a save record" : inner.error());
      return std::nullopt;
    }
    c.storyBattleEntry = rec.get("battleEntry");
  }
  return c;
}

// The battle keys of a battle save, checked before anything changes.
bool checkBattleExtras(Reader& r, const Value& rec) {
  // Has to come first: the map id found here gives the size that the units and the battlefield are
  // measured against.
  const auto info = readBattleInfo(r, rec.get("battleInfo"));
  if (!info) return false;
  // All three lists must be present, but each may be empty.
  for (const char* key : {"battlePlayersList", "battleFriendsList", "battleEnemiesList"}) {
    if (!rec.has(key)) {
      r.fail(key, "missing");
      return false;
    }
    if (!r.generalEntries(rec.get(key), key)) return false;
  }
  // Cells are checked against the map the battle is fought on.
  const auto map = saveform::battleMapSize(info->mapId);
  if (!map) {
    r.fail("battleInfo.mapId", "no battle map of that name: " + info->mapId);
    return false;
  }
  if (!saveform::checkBattleUnits(r, rec, *map)) return false;
  // The rounds whose weather is decided.
  if (const Value& decided = rec.get("weatherData").get("weathers"); decided.isTable())
    for (const auto& [k, w] : decided.table().intEntries())
      if (!w.isNil() &&
          !r.wholeInt(Value(static_cast<double>(k)), "weatherData.weathers[" + std::to_string(k) + "]", R::Round))
        return false;
  // rebuildBattle dereferences the same conversion without testing it, so a record that cannot be
  // converted has to be refused here.
  if (!weatherSaveFromValue(rec.get("weatherData"))) {
    r.fail("weatherData", "not a weather record");
    return false;
  }
  return saveform::checkBattlefield(r, rec.get("mapData"), *map);
}

// The gate for save alone: load and checkSlot take any index. The cross-campaign record has its
// own writer, save2.
bool isCampaignSlot(int index) {
  return index == SLOT_BATTLE || index == SLOT_CAMPAIGN || (index >= SLOT_MANUAL_FIRST && index <= SLOT_MANUAL_LAST) ||
         isStorySlot(index);
}

// Whether a record holds a running battle to rebuild: every battle save of
// the campaign does; a story save in a battle's plot position holds one only
// when the battle had begun (the hand-over into a battle saves before it).
bool holdsBattle(const CampaignRecord& c, const Value& rec) {
  if (!c.curPlotInfo || c.curPlotInfo->kind != core::PlotKind::Battle) return false;
  // A campaign save in a battle position without battleInfo still counts as holding a battle, so
  // checkBattleExtras refuses it. A story save in that state is loaded as a story outside a
  // battle.
  return !c.storyMode || rec.has("battleInfo");
}

// The record as a complete new state, or nullopt with the first refusal in
// `error`; nothing is changed either way.
std::optional<CampaignRecord> checkedRecord(const Value& saveData, std::string& error) {
  Reader r;
  auto next = readCampaign(r, saveData);
  // The return value is not needed: a refusal is reported to r, and r.ok() on the next line
  // decides.
  if (next && holdsBattle(*next, saveData)) checkBattleExtras(r, saveData);
  if (next && r.ok()) return next;
  // The fixed text covers a record that was refused without a reason being noted.
  error = r.ok() ? "not a save record" : r.error();
  return std::nullopt;
}

}  // namespace

// Slot 3 is "save3.txt" in the writable folder. Reading, writing and setting aside all go through
// this name.
std::string GameData::slotPath(int index) {
  return engine::FileUtils::instance().getWritablePath() + "save" + std::to_string(index) + ".txt";
}

core::Value GameData::buildSaveRecord(int index) {
  using namespace saveform;
  // This changes the running campaign and not just the record: after a save to one of these slots
  // curPlotInfo itself is a Scene. The battle block further down is therefore skipped, and the
  // slot loads as a position outside a battle.
  if ((index == SLOT_CAMPAIGN || (index > 10 && !isStorySlot(index))) && curPlotInfo)
    curPlotInfo->kind = core::PlotKind::Scene;

  Value rec = Value::newTable();
  rec["PLD"] = intMapValue(PLD);
  rec["tempChuZhanWJ"] = listValue(tempChuZhanWJ);
  rec["shop"] = listMapValue(shop);
  // Empty or unset values are left out here and below; readCampaign takes a missing key as the
  // default.
  if (!chubingCity.empty()) rec["chubingCity"] = chubingCity;
  if (!fangyuCity.empty()) rec["fangyuCity"] = fangyuCity;
  // Copied in depth because save keeps the record in saveDatas: a later change in the running
  // world must not reach into it.
  if (!conditionPlot.isNil()) rec["conditionPlot"] = conditionPlot.deepCopy();
  if (!conditionVarTestPlot.isNil()) rec["conditionVarTestPlot"] = conditionVarTestPlot.deepCopy();
  rec["consumeItems"] = intMapValue(consumeItems);
  Value items = Value::newTable();
  for (const EquipItem& e : equipItems) items.push(equipItemValue(e));
  rec["equipItems"] = items;
  rec["equipCount"] = equipIndex;
  Value vars = Value::newTable();
  for (const auto& [k, val] : globalVars) vars.set(k, val.deepCopy());
  rec["globalVars"] = vars;
  // readCampaign refuses a record without money or curPlotInfo. save turns such a state away
  // before it calls this.
  if (money) rec["money"] = *money;
  rec["shengwang"] = shengwang;
  rec["careerism"] = careerism;
  if (curPlotInfo)
    rec["curPlotInfo"] =
        Value::record({{"type", std::string(core::plotKindName(curPlotInfo->kind))}, {"index", curPlotInfo->index}});
  if (sceneIndex) rec["sceneIndex"] = *sceneIndex;
  if (sectionIndex) rec["sectionIndex"] = *sectionIndex;
  if (sceneName) rec["sceneName"] = *sceneName;
  if (plotTitle) rec["plotTitle"] = *plotTitle;
  // Takes the music that is playing now, not the curMusic field, which applyRecord uses to start
  // the track of a loaded record.
  if (const auto& music = core::AudioMgr::getCurMusic())
    rec["curMusic"] = Value::list({music->filename, music->isLoop});
  rec["generalList"] = GeneralDataMgr::getAllGeneralSaveData("player");
  rec["zhujiao"] = zhujiaoValue(zhujiao);
  rec["freeWJ4player"] = listValue(freeWJ4player);
  rec["freeWJ4enemy"] = listValue(freeWJ4enemy);
  rec["jiuguanWJ"] = listValue(jiuguanWJ);
  if (!nandu.empty()) rec["nandu"] = nandu;
  rec["bisha"] = bisha;
  if (xiuxiCount) rec["xiuxiCount"] = *xiuxiCount;
  rec["shoushui"] = intMapValue(shoushui);
  rec["shili_chengchi"] = listMapValue(shili_chengchi);
  Value troops = Value::newTable();
  for (const auto& [city, perType] : chengchi_shibing) troops.set(city, intMapValue(perType));
  rec["chengchi_shibing"] = troops;
  rec["chengchi_wujiang"] = listMapValue(chengchi_wujiang);
  if (storyMode) rec["storyMode"] = true;
  if (storySortie.isTable()) rec["storySortie"] = storySortie.deepCopy();
  if (!portraits.empty()) {
    Value faces = Value::newTable();
    for (const auto& [uid, head] : portraits) faces.set(uid, head);
    rec["portraits"] = faces;
  }

  // The battle itself is stored only in the battle autosave and in story slots.
  const bool battleSlot = index == SLOT_BATTLE || isStorySlot(index);
  if (curPlotInfo && curPlotInfo->kind == core::PlotKind::Battle && battleSlot && battleInfo) {
    if (storyMode && storyBattleEntry.isTable()) rec["battleEntry"] = storyBattleEntry.deepCopy();
    // The name holds the battle and its round: round 3 of a battle named X gives "X 第3回合".
    rec["savingName"] = battleInfo->battleName + " 第" + std::to_string(battleInfo->curRound) + "回合";
    rec["skipBattleStartPlot"] = true;
    rec["battleInfo"] = battleInfoValue(*battleInfo);
    rec["battlePlayersList"] = GeneralDataMgr::getAllGeneralBattleSaveData("player");
    rec["battleFriendsList"] = GeneralDataMgr::getAllGeneralBattleSaveData("friend");
    rec["battleEnemiesList"] = GeneralDataMgr::getAllGeneralBattleSaveData("enemy");
    // Without a weather manager the data of a fresh one is written, because checkBattleExtras
    // refuses a battle save with no weather record.
    rec["weatherData"] = weatherSaveToValue(weatherMgr ? weatherMgr->getSaveData() : WeatherMgr().getSaveData());
    // The callback belongs to the map view and is called only while that view is alive. Otherwise
    // the last known mapData is used, or an empty table.
    if (mapViewSaveData && !mapView.expired())
      rec["mapData"] = mapViewSaveData();
    else
      rec["mapData"] = mapData.isTable() ? mapData.deepCopy() : Value::newTable();
  } else if (sceneName) {
    // With neither a battle nor a scene name there is no savingName; for the story autosave,
    // nameStoryAutoSave can add one later.
    rec["savingName"] = *sceneName;
  }
  return rec;
}

bool GameData::save(bool isAutoSaving, std::optional<int> index) {
  // Cleared first, so that each early return below leaves it false; it turns true only after the
  // file is written.
  lastSaveOk = false;
  if (!index) {
    engine::logError("save refused: no slot given");
    return false;
  }
  if (!isCampaignSlot(*index)) {
    engine::logError("save refused: no campaign slot ", *index);
    return false;
  }
  if (!money || !curPlotInfo) {
    engine::logError("save refused: no campaign to save");
    return false;
  }
  if (*index == SLOT_BATTLE && curPlotInfo->kind == core::PlotKind::Battle && !battleInfo) {
    // A battle save that holds no battle could never be loaded again.
    engine::logError("save refused: the plot is in a battle but no battle is set up");
    return false;
  }
  // The record is built before the file is touched: an exception while building leaves the slot as
  // it was.
  Value rec;
  try {
    rec = buildSaveRecord(*index);
  } catch (const std::exception& e) {
    engine::logError("save refused: ", e.what());
    return false;
  }
  // A damaged slot is never written over unseen: it is kept aside first.
  // The player who picks it in the save menu is shown that it is damaged; an
  // autosave that cannot move it is refused rather than destroy it.
  if (checkSlot(*index).state == SlotCheck::State::Damaged) {
    // When the file cannot be moved during a save made by the player, neither branch returns and
    // the write goes on.
    const auto kept = engine::FileUtils::instance().keepAside(slotPath(*index));
    if (kept) {
      engine::logError("the damaged save ", slotPath(*index), " is kept as ", *kept);
    } else if (isAutoSaving) {
      engine::logError("autosave refused: the damaged save ", slotPath(*index), " cannot be kept aside");
      return false;
    }
  }
  Value copy = rec.deepCopy();
  if (!core::table::save(copy, slotPath(*index))) {
    engine::logError("保存失败: slot ", *index);
    return false;
  }
  // Replaced only after the write has succeeded, so a failed save leaves the previous record here.
  saveDatas = rec;
  lastSaveOk = true;
  // The story's autosave can happen before the scene has a title or a name. The record is then
  // remembered, so that nameStoryAutoSave can complete the slot; with both texts present there is
  // nothing left to do.
  if (*index == SLOT_STORY_AUTO) {
    const bool named = rec.get("plotTitle").isString() && rec.get("savingName").isString();
    if (named)
      unnamedStoryAutoSave_.reset();
    else
      unnamedStoryAutoSave_ = rec.deepCopy();
  }
  return true;
}

void GameData::nameStoryAutoSave() {
  // Works on the remembered record, not on the running world: the slot keeps the state of the
  // moment it was saved and gains only the missing texts.
  if (!unnamedStoryAutoSave_ || !storyMode) return;
  // A reference, so a text added now stays for the next call. If the title is known first, the
  // slot is written with it, and written again once the scene name follows.
  Value& rec = *unnamedStoryAutoSave_;
  bool changed = false;
  if (!rec.get("plotTitle").isString() && plotTitle && !plotTitle->empty()) {
    rec["plotTitle"] = *plotTitle;
    changed = true;
  }
  if (!rec.get("savingName").isString() && sceneName && !sceneName->empty()) {
    rec["savingName"] = *sceneName;
    changed = true;
  }
  if (!changed) return;
  Value copy = rec.deepCopy();
  if (!core::table::save(copy, slotPath(SLOT_STORY_AUTO))) {
    engine::logError("保存失败: the story's autosave could not be named");
    // Gives up after a failed write; later calls return at the top until another autosave lacks a
    // text.
    unnamedStoryAutoSave_.reset();
    return;
  }
  // The reset destroys the record that rec refers to, so rec must not be used after this line.
  if (rec.get("plotTitle").isString() && rec.get("savingName").isString()) unnamedStoryAutoSave_.reset();
}

bool GameData::load(int dataIndex) {
  lastLoadOk = false;
  // Dropped even if the load fails later on: the remembered record belongs to the position before
  // it.
  unnamedStoryAutoSave_.reset();
  core::SaveTextError err;
  const std::string path = slotPath(dataIndex);
  auto rec = core::readSaveFile(path, &err);
  if (!rec) {
    engine::logError("读取失败: slot ", dataIndex, ": ", err.describe());
    return false;
  }
  // The copy is what gets checked and applied, and rec stays untouched for saveDatas. The running
  // world thus does not share tables with the kept record.
  const Value copy = rec->deepCopy();
  std::string error;
  auto next = checkedRecord(copy, error);
  if (!next) {
    engine::logError("读取失败: slot ", dataIndex, " (", path, "): ", error);
    return false;
  }
  if (!applyRecord(std::move(*next), copy)) {
    engine::logError("读取失败: slot ", dataIndex, " (", path, ") could not be applied");
    return false;
  }
  saveDatas = *rec;
  lastLoadOk = true;
  return true;
}

// The same check and the same replacement as load, for a record already in memory. It leaves
// lastLoadOk and saveDatas alone.
bool GameData::initSaveData(const core::Value& saveData) {
  std::string error;
  auto next = checkedRecord(saveData, error);
  if (!next) {
    engine::logError("读取失败: invalid record: ", error);
    return false;
  }
  return applyRecord(std::move(*next), saveData);
}

bool GameData::applyRecord(CampaignRecord next, const core::Value& source) {
  // Everything a failure must give back: the whole record (the running
  // battle, its scratch and its map view among it), both maps of the
  // registry and the music.
  const GameDataFields before = *this;
  const GeneralDataMgr::Snapshot registryBefore = GeneralDataMgr::snapshot();
  const std::optional<core::MusicRecord> musicBefore = core::AudioMgr::getCurMusic();

  // Replaces only the campaign part. The battle fields are dealt with further down, once the
  // generals are registered.
  static_cast<CampaignRecord&>(*this) = std::move(next);
  try {
    // The old generals have to go first, or those absent from the new record would stay registered
    // beside the new ones.
    GeneralDataMgr::unregAllGeneralDatas();
    const Value& list = source.get("generalList");
    // Lists count from 1. The uid is read without a test because generalEntries has passed each
    // entry.
    for (std::size_t i = 1; i <= list.length(); ++i) {
      const Value& entry = list.get(i);
      GeneralDataMgr::regGeneralData(entry.get("uid").asString(), "player", entry);
    }
    // A record without music leaves the current track playing.
    if (curMusic) core::AudioMgr::playMusic(curMusic->filename, curMusic->isLoop);
    // Asked after the assignment above, so it sees the plot position and the story flag of the new
    // record.
    if (holdsBattle(*this, source)) {
      rebuildBattle(source);
    } else if (storyMode) {
      // A story save outside a battle: no battle of an earlier world stays.
      battleInfo.reset();
      weatherMgr.reset();
      mapData = Value();
      skipBattleStartPlot = false;
      GeneralDataMgr::unregAllGeneralBattleDatas();
    }
  } catch (const std::exception& e) {
    engine::logError("读取失败: ", e.what());
    static_cast<GameDataFields&>(*this) = before;
    GeneralDataMgr::restore(registryBefore);
    // The music is touched only if it has changed, so a failure before that point does not start
    // the current track over.
    if (core::AudioMgr::getCurMusic() != musicBefore) {
      if (musicBefore)
        core::AudioMgr::playMusic(musicBefore->filename, musicBefore->isLoop);
      else
        core::AudioMgr::stopMusic();
    }
    return false;
  }
  return true;
}

// Expects a source that has passed checkBattleExtras: the error of r is not looked at, and the
// weather is dereferenced untested. An exception thrown in here is caught by applyRecord, which
// restores the earlier world.
void GameData::rebuildBattle(const core::Value& source) {
  Reader r;
  skipBattleStartPlot = true;
  battleInfo = readBattleInfo(r, source.get("battleInfo"));
  resetBattleScratch();
  initBattleList(source.get("battlePlayersList"), source.get("battleFriendsList"), source.get("battleEnemiesList"));
  weatherMgr = std::make_shared<WeatherMgr>(*weatherSaveFromValue(source.get("weatherData")));
  // Set before initMapView runs at the end, so the saved map is in place by then.
  mapData = source.get("mapData").isTable() ? source.get("mapData") : Value::newTable();
  core::EventMgr::triggerEvent(core::EventConst::DISABLE_BUTTON_NEIZHENG, false);
  // A story battle's map view is made by its script runner, on the scene the
  // story goes on in.
  if (!storyMode) initMapView();
}

GameData::SlotCheck GameData::checkSlot(int index) {
  SlotCheck out;
  core::SaveTextError err;
  auto rec = core::readSaveFile(slotPath(index), &err);  // logs a damaged file itself
  if (!rec) {
    // A slot without a file is returned as constructed, not as damaged, so save does not try to
    // set anything aside.
    if (err.kind == core::SaveTextError::Kind::Missing) return out;
    out.state = SlotCheck::State::Damaged;
    out.reason = err.describe();
    return out;
  }
  // The cross-campaign record has a shape of its own; every other slot holds
  // a campaign or story record, checked as a load would check it.
  if (index != SLOT_RECORD) {
    Reader r;
    auto next = readCampaign(r, *rec);
    // Includes the battle keys, so a slot whose campaign part is sound but whose battle is not
    // counts as damaged, just as load would refuse it.
    if (next && holdsBattle(*next, *rec)) checkBattleExtras(r, *rec);
    if (!next || !r.ok()) {
      out.state = SlotCheck::State::Damaged;
      out.reason = "invalid record: " + r.error();
      engine::logError("damaged save file ", slotPath(index), ": ", out.reason);
      return out;
    }
  }
  out.state = SlotCheck::State::Readable;
  // The record travels only with a readable result; the other states come with none. Moving it
  // avoids a copy, and rec is not used afterwards.
  out.record = std::move(rec);
  return out;
}

// The count is the caller's and is not stored in COUNT here, whereas allDone is taken from the
// field.
bool GameData::save2(int count) {
  const Value rec = Value::record({{"count", count}, {"allDone", allDone}});
  if (checkSlot(SLOT_RECORD).state == SlotCheck::State::Damaged) {
    // Setting the old file aside is attempted, but its failure does not stop the new record from
    // being written.
    if (const auto kept = engine::FileUtils::instance().keepAside(slotPath(SLOT_RECORD)))
      engine::logError("the damaged record ", slotPath(SLOT_RECORD), " is kept as ", *kept);
  }
  if (!core::table::save(rec, slotPath(SLOT_RECORD))) {
    engine::logError("保存失败: slot ", SLOT_RECORD);
    return false;
  }
  return true;
}

bool GameData::load2() {
  core::SaveTextError err;
  auto rec = core::readSaveFile(slotPath(SLOT_RECORD), &err);
  if (!rec) {
    if (err.kind == core::SaveTextError::Kind::Missing) {
      // No file means no earlier playthrough: both numbers start at 0 and the call succeeds. A
      // file that exists but cannot be read returns false and leaves both as they were.
      COUNT = 0;
      allDone = 0;
      return true;
    }
    engine::logError("读取失败: slot ", SLOT_RECORD, ": ", err.describe());
    return false;
  }
  Reader r;
  int count = 0, done = 0;
  if (r.isMap(*rec, "record")) {
    // The 0 does not hide a bad value: the reader has noted the failure, and r.ok() below refuses
    // the record. A missing key does count as 0.
    if (rec->has("count")) count = r.wholeInt(rec->get("count"), "count", R::Playthroughs).value_or(0);
    if (rec->has("allDone")) done = r.wholeInt(rec->get("allDone"), "allDone", R::EndingStage).value_or(0);
  }
  if (!r.ok()) {
    engine::logError("读取失败: slot ", SLOT_RECORD, ": ", r.error());
    return false;
  }
  // Assigned together after the last check, so a refused record changes neither.
  COUNT = count;
  allDone = done;
  return true;
}

core::Value GameData::getSaveData(int index) const { return saveDatas.get(index); }

}  // namespace world
