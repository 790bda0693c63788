/*
 * Holds the item, equipment and shop tables, parses their rows and answers lookups by item id.
 * Each parser wraps its JSON value in a Columns object, which reads the columns and reports faults
 * with file and row, and returns a finished row for the caller to store. Rules within one row are
 * enforced here, above all which value and lists an equipment effect needs; names of statuses,
 * armies or other items are kept as text for checkInfoTables to look up.
 */
#include "rules/ItemInfo.h"

#include <algorithm>
#include <cctype>

#include "rules/InfoTablesDetail.h"
#include "rules/ResPathInfo.h"
#include "rules/RuleParse.h"

namespace rules {

// static_cast checks nothing at run time, so the kind test must come first. It holds as long as a
// row's type agrees with its struct, which the two parsers ensure by accepting only their own type
// names.
const ConsumableRow* ItemRow::asConsumable() const {
  return isConsumable() ? static_cast<const ConsumableRow*>(this) : nullptr;
}
const EquipRow* ItemRow::asEquip() const { return isEquipment() ? static_cast<const EquipRow*>(this) : nullptr; }

namespace EquipEffectInfo {
// The array size is fixed at 28: one entry more would not compile, while one fewer would leave a
// default-made element at the end. A new effect needs the size changed here and in the
// declaration.
const std::array<EquipEffectEntry, 28>& all() {
  static const std::array<EquipEffectEntry, 28> entries = {
      EFFECT_ATTACK_HITRATE,       EFFECT_ATTACK_BACK_AGAIN,     EFFECT_ATTACK_DAMGERATE,
      EFFECT_ADD_PROP,             EFFECT_NON_ATTACK_BACK,       EFFECT_CHANGE_HITRANGE,
      EFFECT_ADD_HITSTATUS,        EFFECT_DEFENSE_DOUBLEATTACK,  EFFECT_DEFENSE_CRITATTACK,
      EFFECT_DEFENSE_YUANCHENG,    EFFECT_DEFENSE_HITRATE,       EFFECT_DIE_AGAIN_ATTACK,
      EFFECT_MAGIC_ATTACK_DAMGE,   EFFECT_MAGIC_DEFENSE_DAMGE,   EFFECT_MAGIC_ATTACK_HITRATE,
      EFFECT_MAGIC_DEFENSE_HITRATE, EFFECT_MAGIC_MPCOST,         EFFECT_MP_REPLACE_HP,
      EFFECT_MOVE_IGNORE_ENEMY,    EFFECT_MOVE_IGNORE_TILE,      EFFECT_CHANGE_ATTACKRANGE,
      EFFECT_MUST_CRITATTACK,      EFFECT_LEARNMAGIC,            EFFECT_DEFENSE_ATTACK_DAMGE,
      EFFECT_ADD_EXP,              EFFECT_TURN_BEGIN_ADD_PROP,   EFFECT_WHEN_HURT_USE_ITEM,
      EFFECT_TURN_BEGIN_REMOVE_STATUS,
  };
  return entries;
}

// The pointer refers to the static array of all(), so it stays valid; an unknown id gives nullptr,
// which readEffect uses to reject it.
const EquipEffectEntry* find(int id) {
  for (const auto& e : all())
    if (e.value == id) return &e;
  return nullptr;
}
}  // namespace EquipEffectInfo

bool EquipEffect::hasType(int id) const { return std::find(type.begin(), type.end(), id) != type.end(); }

// Nullopt means the value is a text or was not given, which differs from a given 0.
std::optional<double> EquipEffect::getNumber() const {
  if (auto* d = std::get_if<double>(&value)) return *d;
  return std::nullopt;
}

const std::string* EquipEffect::getText() const { return std::get_if<std::string>(&value); }

bool isDefaultGearId(std::string_view id) { return id == DEFAULT_EQUIP || id == DEFAULT_EQUIP2 || id == DEFAULT_SHIPIN; }

// These names cover several army types at once and have no army row, so checkItems lets them
// through without a lookup. The match is exact.
bool isArmyLimitGroup(std::string_view name) {
  return name == "所有兵种" || name == "所有文官" || name == "所有武官" || name == "所有骑兵" ||
         name == "所有近程武官" || name == "所有远程武官";
}

namespace detail {
// Like the two below, a function-local static: built on first use, so it can be called during
// start-up whatever the order of initialisation, and every caller gets the same object.
Table<ConsumableRow>& itemTable() {
  static Table<ConsumableRow> t;
  return t;
}
Table<EquipRow>& equipTable() {
  static Table<EquipRow> t;
  return t;
}
std::vector<ShopItem>& shopItemList() {
  static std::vector<ShopItem> v;
  return v;
}

namespace {
void readCommon(const Columns& c, const std::string& key, ItemRow& r) {
  // The name column may be left out, but when given it must repeat the key. The row's name is
  // taken from the key either way.
  if (auto n = c.optText("name"); n && *n != key) c.fail("name", "must equal the row key \"" + key + "\"");
  r.name = key;
  r.cost = c.optWhole("cost");
  r.icon = c.id("icon");
  r.desc = c.optText("desc");
  r.effectDesc = c.optText("effectDesc");
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and bytes of non-ASCII text can be
  // negative as plain char, hence the cast.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// The value forms each effect kind needs.
enum class ValueForm { None, Number, Text, AddProps };
// Says which form of value an effect id must come with. Ids not listed, such as 28, need no value,
// though readEffect may still ask for other lists. A new effect that reads its value must be added
// here, or a missing value goes unnoticed.
ValueForm valueFormOf(int id) {
  switch (id) {
    case 1: case 3: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 24: case 25:
      return ValueForm::Number;
    case 6: case 7: case 21: case 27:
      return ValueForm::Text;
    case 4: case 26:
      return ValueForm::AddProps;
    default:
      return ValueForm::None;
  }
}

// Reads an effect in two stages: first every column as given, then the demands of each id in type.
// All ids share the one value, so type [1, 6] can never pass: 1 needs a number and 6 a text.
EquipEffect readEffect(const Columns& e) {
  e.onlyKeys({"type", "value", "valueType", "props", "magicTypes", "armyTypes", "statuses"});
  EquipEffect out;
  // A missing column becomes a null value, so absent and explicit null get the same message below.
  // The reference keeps the temporary alive.
  const Json& t = e.json().contains("type") ? e.json()["type"] : Json();
  auto readId = [&](const Json& v, const std::string& k) {
    if (!v.is_number_integer()) e.fail(k, "must be an effect id (a whole number)");
    int id = e.toInt(k, v);
    if (!EquipEffectInfo::find(id)) e.fail(k, "unknown effect id " + std::to_string(id));
    out.type.push_back(id);
  };
  if (t.is_null()) e.fail("type", "missing column");
  if (t.is_array()) {
    if (t.empty()) e.fail("type", "must name at least one effect id");
    // Positions are 1-based in messages, so a bad second id is reported as "type[2]".
    for (std::size_t i = 0; i < t.size(); ++i) readId(t[i], "type[" + std::to_string(i + 1) + "]");
  } else {
    readId(t, "type");
  }
  if (e.has("value")) {
    const Json& v = e.json()["value"];
    // Whole numbers are stored as double too, so 5 becomes 5.0 and getNumber has one type to look
    // for.
    if (v.is_number()) out.value = v.get<double>();
    else if (v.is_string() && !v.get<std::string>().empty()) out.value = v.get<std::string>();
    else e.fail("value", "must be a number or a non-empty text");
  }
  out.valueType = e.optText("valueType");
  if (out.valueType && *out.valueType != "fix" && *out.valueType != "percent")
    e.fail("valueType", "must be \"fix\" or \"percent\"");
  out.props = e.optTextList("props");
  out.magicTypes = e.optTextList("magicTypes");
  out.armyTypes = e.optTextList("armyTypes");
  out.statuses = e.optTextList("statuses");
  for (int id : out.type) {
    switch (valueFormOf(id)) {
      case ValueForm::Number:
        if (!out.getNumber()) e.fail("value", "effect " + std::to_string(id) + " needs a number");
        break;
      case ValueForm::Text:
        if (!out.getText()) e.fail("value", "effect " + std::to_string(id) + " needs a text");
        break;
      case ValueForm::AddProps:
        if (!out.getNumber()) e.fail("value", "effect " + std::to_string(id) + " needs a number");
        if (!out.valueType) e.fail("valueType", "effect " + std::to_string(id) + " needs \"fix\" or \"percent\"");
        if (!out.props || out.props->empty()) e.fail("props", "effect " + std::to_string(id) + " needs properties");
        break;
      case ValueForm::None:
        break;
    }
    // A number means something else for each kind: a chance, a factor, a
    // count, an amount or a share of a property.
    if (out.getNumber())
      if (const Range* range = equipEffectValueRange(id, out.valueType)) e.numberIn("value", e.json()["value"], *range);
    if ((id == 3 || id == 24) && !out.armyTypes) e.fail("armyTypes", "effect " + std::to_string(id) + " needs army types");
    // These two ids work by strategy type, so they need a non-empty list drawn from the five words
    // below.
    if (id == 13 || id == 14) {
      if (!out.magicTypes || out.magicTypes->empty())
        e.fail("magicTypes", "effect " + std::to_string(id) + " needs strategy types");
      for (const auto& m : *out.magicTypes)
        if (m != "all" && m != "fire" && m != "water" && m != "wind" && m != "mountain")
          e.fail("magicTypes", "unknown strategy type \"" + m + "\"");
    }
    if (id == 28 && (!out.statuses || out.statuses->empty()))
      e.fail("statuses", "effect 28 needs statuses");
  }
  return out;
}
}  // namespace

ConsumableRow parseConsumableRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "type", "cost", "icon", "desc", "effectDesc", "levelAdd", "armyUp", "addProps", "hpAdd", "mpAdd",
              "statusRemove", "outStatus"});
  ConsumableRow r;
  readCommon(c, key, r);
  // A missing type counts as a consumable; a given one may only say the same.
  r.type = c.optText("type").value_or("消耗品");
  if (r.type != "消耗品") c.fail("type", "a consumable's type must be \"消耗品\"");
  r.levelAdd = c.optWhole("levelAdd");
  r.armyUp = c.optWhole("armyUp");
  r.addProps = c.optWholeMap("addProps");
  if (r.addProps)
    for (const auto& [stat, amount] : *r.addProps) {
      (void)amount;
      // Only these seven stat names may be raised by an item; a misspelt one is refused here
      // instead of being carried along in the row.
      if (stat != "wuli" && stat != "zhili" && stat != "minjie" && stat != "yunqi" && stat != "tongshuai" &&
          stat != "hpAddRate" && stat != "mpAddRate")
        c.fail("addProps." + stat, "not a base stat");
    }
  r.hpAdd = c.optWhole("hpAdd");
  r.mpAdd = c.optWhole("mpAdd");
  r.statusRemove = c.optText("statusRemove");
  r.outStatus = c.optText("outStatus");
  return r;
}

EquipRow parseEquipRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "type", "detailType", "cost", "icon", "desc", "effectDesc", "maxLevel", "maxExp", "addAbility",
              "armyLimits", "effect"});
  EquipRow r;
  readCommon(c, key, r);
  r.type = c.text("type");
  // The row is asked about its own kind, so type must be stored before this test.
  if (!r.isWuqi() && !r.isFangju() && !r.isShipin()) c.fail("type", "must be \"武器\", \"防具\" or \"辅助\"");
  r.detailType = c.optText("detailType");
  r.maxLevel = c.optWhole("maxLevel");
  r.maxExp = c.optWhole("maxExp");
  if (c.has("addAbility")) {
    Columns a = c.record("addAbility");
    a.onlyKeys({"abilityName", "baseValue", "addtionValue"});
    AddAbility ab{a.text("abilityName"), a.whole("baseValue"), a.whole("addtionValue")};
    // The ability is looked up in lower case, so "Wuli" is searched as "wuli", but the row keeps
    // the spelling of the file.
    if (!PropMappingInfo::find(lower(ab.abilityName))) a.fail("abilityName", "not an ability: \"" + ab.abilityName + "\"");
    r.addAbility = std::move(ab);
  }
  // Weapons and armour must have all three columns; for an accessory each of them stays optional.
  if (r.isWuqi() || r.isFangju()) {
    if (!r.maxLevel) c.fail("maxLevel", "weapons and armour need a highest level");
    if (!r.maxExp) c.fail("maxExp", "weapons and armour need the experience of one level");
    if (!r.addAbility) c.fail("addAbility", "weapons and armour need an ability");
  }
  r.armyLimits = c.optTextList("armyLimits");
  // An absent list and an empty one are kept apart: leaving the column out is allowed, an empty
  // list is an error.
  if (r.armyLimits && r.armyLimits->empty()) c.fail("armyLimits", "must not be empty");
  if (c.has("effect")) r.effect = readEffect(c.record("effect"));
  return r;
}

ShopItem parseShopItem(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"itemId", "sellLevel", "limitLevel"});
  // The values follow the member order of ShopItem. sellLevel is required, while limitLevel may be
  // absent.
  return {c.text("itemId"), c.whole("sellLevel"), c.optWhole("limitLevel")};
}

}  // namespace detail

const Table<ConsumableRow>& ItemTypeInfo() { return detail::itemTable(); }
const Table<EquipRow>& EquipTypeInfo() { return detail::equipTable(); }
const std::vector<ShopItem>& ShopItemsInfo() { return detail::shopItemList(); }

namespace InfoUtil {

// Equipment is searched first, so an id present in both tables gives the equipment row. Nullptr
// when neither has it.
const ItemRow* getItemConfig(std::string_view itemId) {
  if (const EquipRow* e = detail::equipTable().find(itemId)) return e;
  return detail::itemTable().find(itemId);
}

// Despite the yes-or-no name this returns the row itself, so it works both as a test and as a
// lookup; a consumable's id gives nullptr unless equipment shares it.
const EquipRow* isEquipItem(std::string_view itemId) { return detail::equipTable().find(itemId); }

}  // namespace InfoUtil

}  // namespace rules
