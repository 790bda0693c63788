/*
 * Implements a dynamic value that holds one of several kinds of data, and the table type that
 * nests such values into trees. Value does the kind checks and forwards table access to Table,
 * which keeps whole-number and string keys in two ordered maps. Reads that miss end in one shared
 * nil constant, while writes through a nil value first turn it into a table. Table does not work
 * out its list length on each change: changes note the keys they touched, and length() settles the
 * result when asked. Copying and comparing walk the tree recursively and keep a record of tables
 * already met, so shared and cyclic tables end properly.
 */
#include "core/Value.h"

#include <cmath>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace core {
namespace {

// One static nil serves every miss, so get() can return a reference that stays valid after the
// call.
const Value& nilValue() {
  static const Value nil;
  return nil;
}

[[noreturn]] void wrongKind(const Value& v, const char* wanted) {
  throw std::logic_error(std::string("value is ") + v.typeName() + ", not " + wanted);
}

}  // namespace

// A null pointer leaves the value nil, so a value of kind table always starts out with a real
// table behind it.
Value::Value(TablePtr t) {
  if (t) v_ = std::move(t);
}

Value Value::newTable() { return Value(std::make_shared<Table>()); }

// A nil item still uses up its index. list({1, nil, 3}) stores keys 1 and 3 and leaves 2 absent,
// so length() gives 1.
Value Value::list(std::initializer_list<Value> items) {
  Value v = newTable();
  std::int64_t i = 1;
  for (const Value& item : items) v.table().set(i++, item);
  return v;
}

// Entries are applied in order, so for a repeated key the last one wins, and a nil there removes
// the earlier entry.
Value Value::record(std::initializer_list<std::pair<std::string, Value>> entries) {
  Value v = newTable();
  for (const auto& [key, item] : entries) v.table().set(key, item);
  return v;
}

// A null handle still gives a value of kind opaque, not nil.
Value Value::opaque(std::shared_ptr<void> handle) {
  Value v;
  v.v_ = Opaque{std::move(handle)};
  return v;
}

const char* Value::typeName() const {
  switch (type()) {
    case Type::Nil: return "nil";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Boolean: return "boolean";
    case Type::Table: return "table";
    case Type::Opaque: return "opaque";
  }
  return "?";
}

double Value::asNumber() const {
  if (!isNumber()) wrongKind(*this, "number");
  return std::get<double>(v_);
}

const std::string& Value::asString() const {
  if (!isString()) wrongKind(*this, "string");
  return std::get<std::string>(v_);
}

bool Value::asBool() const {
  if (!isBoolean()) wrongKind(*this, "boolean");
  return std::get<bool>(v_);
}

std::optional<double> Value::number() const {
  if (!isNumber()) return std::nullopt;
  return std::get<double>(v_);
}

std::optional<std::int64_t> Value::integer() const {
  if (!isNumber()) return std::nullopt;
  double d = std::get<double>(v_);
  // 2^63 is the first double beyond the 64-bit range.
  if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
    return std::nullopt;
  // The cast comes after the range test because converting an out-of-range double is undefined
  // behaviour. 3.0 gives 3 and -2^63 is still accepted, while 3.5, NaN and 2^63 give nullopt.
  return static_cast<std::int64_t>(d);
}

std::optional<std::string> Value::string() const {
  if (!isString()) return std::nullopt;
  return std::get<std::string>(v_);
}

std::optional<bool> Value::boolean() const {
  if (!isBoolean()) return std::nullopt;
  return std::get<bool>(v_);
}

// Returns a reference, so the "not a table" case needs a static null pointer to refer to. No
// exception is thrown, unlike in table().
const TablePtr& Value::tablePtr() const {
  static const TablePtr none;
  if (!isTable()) return none;
  return std::get<TablePtr>(v_);
}

Table& Value::table() {
  if (!isTable()) wrongKind(*this, "table");
  return *std::get<TablePtr>(v_);
}

const Table& Value::table() const {
  if (!isTable()) wrongKind(*this, "table");
  return *std::get<TablePtr>(v_);
}

const std::shared_ptr<void>& Value::opaqueHandle() const {
  static const std::shared_ptr<void> none;
  if (!isOpaque()) return none;
  return std::get<Opaque>(v_).handle;
}

// This makes chained writes work: in rec["list"][1] the first step yields a nil slot and the
// second turns that slot into a table. A number, string or other non-nil kind is not converted;
// table() throws for it.
Value& Value::slot(const TableKey& key) {
  if (isNil()) *this = newTable();
  return table().at(key);
}

const Value& Value::get(const TableKey& key) const {
  if (!isTable()) return nilValue();
  return std::get<TablePtr>(v_)->get(key);
}

void Value::set(const TableKey& key, Value value) {
  if (isNil()) *this = newTable();
  table().set(key, std::move(value));
}

void Value::erase(const TableKey& key) {
  // Erasing from a value that is not a table does nothing, whereas set() throws there unless the
  // value is nil.
  if (isTable()) table().erase(key);
}

double Value::numberOr(const TableKey& key, double fallback) const {
  return getNumber(key).value_or(fallback);
}

std::int64_t Value::intOr(const TableKey& key, std::int64_t fallback) const {
  return getInt(key).value_or(fallback);
}

std::string Value::stringOr(const TableKey& key, std::string fallback) const {
  const Value& v = get(key);
  return v.isString() ? v.asString() : std::move(fallback);
}

bool Value::boolOr(const TableKey& key, bool fallback) const { return getBool(key).value_or(fallback); }

std::size_t Value::length() const { return isTable() ? table().length() : 0; }

// Pushing nil adds no item, since Table::set() treats it as an erase of the key after the last
// item. A nil value still becomes an empty table.
void Value::push(Value item) {
  if (isNil()) *this = newTable();
  table().push(std::move(item));
}

namespace {

// The map leads from each source table to its copy. If one table sits under both "a" and "b", the
// second visit finds the first copy and both entries of the result share it.
Value copyTree(const Value& v, std::unordered_map<const Table*, TablePtr>& copies) {
  if (!v.isTable()) return v;
  const Table* src = v.tablePtr().get();
  if (auto it = copies.find(src); it != copies.end()) return Value(it->second);
  auto dst = std::make_shared<Table>();
  // Registered before the entries are walked: a table that contains itself then finds its own copy
  // instead of recursing forever.
  copies.emplace(src, dst);
  src->forEach([&](const TableKey& key, const Value& item) { dst->set(key, copyTree(item, copies)); });
  return Value(dst);
}

using PairSet = std::set<std::pair<const Table*, const Table*>>;

bool equalValues(const Value& a, const Value& b, PairSet& inProgress);

bool equalEntries(const Table& a, const Table& b, PairSet& inProgress) {
  // With equal counts of non-nil entries it is enough to look up each entry of a in b. A key
  // missing from b reads as nil, which differs from the non-nil item, so the tables compare
  // unequal.
  if (a.size() != b.size()) return false;
  bool same = true;
  a.forEach([&](const TableKey& key, const Value& item) {
    // forEach cannot be stopped early, so once a difference is found the remaining entries skip
    // the costly comparison.
    if (same && !equalValues(item, b.get(key), inProgress)) same = false;
  });
  return same;
}

// Kinds must match first, so the number 1 and the boolean true are unequal.
bool equalValues(const Value& a, const Value& b, PairSet& inProgress) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::Type::Nil: return true;
    case Value::Type::Number: return a.asNumber() == b.asNumber();
    case Value::Type::String: return a.asString() == b.asString();
    case Value::Type::Boolean: return a.asBool() == b.asBool();
    case Value::Type::Opaque: return a.opaqueHandle() == b.opaqueHandle();
    case Value::Type::Table: {
      const Table* ta = a.tablePtr().get();
      const Table* tb = b.tablePtr().get();
      // One and the same table is equal without looking inside, even if it holds a NaN, which as a
      // number is unequal to itself.
      if (ta == tb) return true;
      // A pair already being compared further up counts as equal, so that
      // cyclic trees compare without endless recursion.
      auto key = std::make_pair(ta, tb);
      if (!inProgress.insert(key).second) return true;
      bool same = equalEntries(*ta, *tb, inProgress);
      inProgress.erase(key);
      return same;
    }
  }
  return false;
}

}  // namespace

Value Value::deepCopy() const {
  std::unordered_map<const Table*, TablePtr> copies;
  return copyTree(*this, copies);
}

bool operator==(const Value& a, const Value& b) {
  PairSet inProgress;
  return equalValues(a, b, inProgress);
}

const Value& Table::get(const TableKey& key) const {
  if (key.isInt()) {
    auto it = ints_.find(key.asInt());
    return it == ints_.end() ? nilValue() : it->second;
  }
  auto it = strs_.find(key.asString());
  return it == strs_.end() ? nilValue() : it->second;
}

Value& Table::at(const TableKey& key) {
  if (key.isInt()) {
    // The caller may write anything into the slot, nil included.
    touch(key.asInt());
    return ints_[key.asInt()];
  }
  // String keys need no touch(), because only whole-number keys count towards the length.
  auto it = strs_.find(key.asString());
  if (it == strs_.end()) it = strs_.emplace(key.asString(), Value()).first;
  return it->second;
}

void Table::set(const TableKey& key, Value value) {
  // Nil is never stored here, so an assignment of nil leaves no empty slot in the map.
  if (value.isNil()) {
    erase(key);
    return;
  }
  at(key) = std::move(value);
}

void Table::erase(const TableKey& key) {
  if (key.isInt()) {
    // Only a key that was really present can change the length, so a failed erase is not recorded.
    if (ints_.erase(key.asInt()) > 0) touch(key.asInt());
  } else if (auto it = strs_.find(key.asString()); it != strs_.end()) {
    strs_.erase(it);
  }
}

// Walks both maps on each call, because at() may have left nil slots that must not be counted.
// empty() costs the same.
std::size_t Table::size() const {
  std::size_t n = 0;
  for (const auto& [k, v] : ints_) n += v.isNil() ? 0 : 1;
  for (const auto& [k, v] : strs_) n += v.isNil() ? 0 : 1;
  return n;
}

// Keys further up can be ignored. With border_ 3, setting 5 records nothing; setting 4 later does,
// and the walk in settleBorder() then runs over 4 and 5 and gives 5.
void Table::touch(std::int64_t key) {
  // Only a slot at or below the border + 1 can move the border.
  if (rescan_ || key < 1 || static_cast<std::uint64_t>(key) > border_ + 1) return;
  if (!touched_.empty() && touched_.back() == key) return;
  // A long run of touches without a length() in between (filling a table
  // slot by slot) is settled by one walk instead, which costs no more than
  // the touches did.
  if (touched_.size() >= 64 && touched_.size() >= ints_.size()) {
    touched_.clear();
    rescan_ = true;
    return;
  }
  touched_.push_back(key);
}

void Table::settleBorder() const {
  if (rescan_) {
    border_ = 0;
    rescan_ = false;
  } else if (touched_.empty()) {
    return;
  }
  // Every entry below the border that is not touched is still there, so the
  // border drops to just below the lowest touched slot that is now nil ...
  for (std::int64_t key : touched_) {
    // With border_ 5 and keys 3 and 5 erased, key 3 lowers the border to 2 and key 5 is then above
    // it and skipped. The order of the touched keys does not matter.
    if (static_cast<std::uint64_t>(key) > border_) continue;
    auto it = ints_.find(key);
    if (it == ints_.end() || it->second.isNil()) border_ = static_cast<std::size_t>(key - 1);
  }
  touched_.clear();
  // ... and else it can only have grown.
  auto it = ints_.find(static_cast<std::int64_t>(border_ + 1));
  while (it != ints_.end() && it->first == static_cast<std::int64_t>(border_ + 1) && !it->second.isNil()) {
    ++border_;
    ++it;
  }
}

// Although const, this updates the cached border, so calls on one table from several threads need
// outside locking.
std::size_t Table::length() const {
  settleBorder();
  return border_;
}

void Table::clear() {
  ints_.clear();
  strs_.clear();
  border_ = 0;
  touched_.clear();
  rescan_ = false;
}

// The callback must not erase the entry it is given, since the loop still needs that map position
// to move on.
void Table::forEach(const std::function<void(const TableKey&, const Value&)>& fn) const {
  for (const auto& [k, v] : ints_)
    if (!v.isNil()) fn(TableKey(k), v);
  for (const auto& [k, v] : strs_)
    if (!v.isNil()) fn(TableKey(k), v);
}

// The quotes keep the string key "3" apart from the whole number 3 in messages.
std::string describeKey(const TableKey& key) {
  if (key.isInt()) return std::to_string(key.asInt());
  return "\"" + key.asString() + "\"";
}

}  // namespace core
