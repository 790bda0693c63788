#pragma once
// A dynamic value tree: the form in which records are saved to and read back
// from the slot files, and in which loosely shaped data (plot variables, save
// forms of the world state) travels between components.
//
// A Value is nil, a number (double), a string, a boolean, a table, or an
// opaque handle to an engine object. Tables hold entries under whole-number
// keys and under string keys. Tables are shared: copying a Value that holds a
// table copies the reference, not the entries (use deepCopy() for a separate
// copy), so a table can appear at several places and even contain itself.
//
//   core::Value rec = core::Value::newTable();
//   rec["money"] = 100;
//   rec["list"][1] = "澜川";            // a nil entry becomes a table on use
//   double money = rec.numberOr("money", 0);
//   if (auto name = rec["list"].getString(1)) ...
//
// A nil entry counts as absent everywhere: writing nil into a table removes
// the entry, and reading through the non-const operator[] may leave a nil
// slot behind that nothing ever sees.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace core {

class Table;
using TablePtr = std::shared_ptr<Table>;

// A table key: a whole number or a string. Converts from any whole-number
// type and from the string types, so t[1], t[i] and t["money"] all work.
class TableKey {
 public:
  template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
  TableKey(I i) : v_(static_cast<std::int64_t>(i)) {}
  TableKey(const char* s) : v_(std::string(s ? s : "")) {}
  TableKey(std::string s) : v_(std::move(s)) {}
  TableKey(std::string_view s) : v_(std::string(s)) {}

  bool isInt() const { return v_.index() == 0; }
  bool isString() const { return v_.index() == 1; }
  std::int64_t asInt() const { return std::get<0>(v_); }
  const std::string& asString() const { return std::get<1>(v_); }

  friend bool operator==(const TableKey&, const TableKey&) = default;

 private:
  std::variant<std::int64_t, std::string> v_;
};

class Value {
 public:
  enum class Type { Nil, Number, String, Boolean, Table, Opaque };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  template <typename T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
  Value(T n) : v_(static_cast<double>(n)) {}
  Value(const char* s) : v_(std::string(s ? s : "")) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(TablePtr t);

  // A new empty table.
  static Value newTable();
  // A list: the items under the keys 1, 2, 3 ...
  static Value list(std::initializer_list<Value> items);
  // A table of string keys: Value::record({{"count", 3}, {"allDone", 0}}).
  static Value record(std::initializer_list<std::pair<std::string, Value>> entries);
  // A handle to an object that cannot be saved (the save writer drops it).
  static Value opaque(std::shared_ptr<void> handle);

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNil() const { return type() == Type::Nil; }
  bool isNumber() const { return type() == Type::Number; }
  bool isString() const { return type() == Type::String; }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isTable() const { return type() == Type::Table; }
  bool isOpaque() const { return type() == Type::Opaque; }
  // The name of the kind, for messages ("nil", "number", ...).
  const char* typeName() const;

  // Reading the value itself; the throwing forms throw std::logic_error on the
  // wrong kind, the optional forms give nullopt.
  double asNumber() const;
  const std::string& asString() const;
  bool asBool() const;
  std::optional<double> number() const;
  // The number when it is a whole number in the 64-bit range.
  std::optional<std::int64_t> integer() const;
  std::optional<std::string> string() const;
  std::optional<bool> boolean() const;
  // The table itself; null when this is not a table.
  const TablePtr& tablePtr() const;
  Table& table();              // throws when not a table
  const Table& table() const;  // throws when not a table
  const std::shared_ptr<void>& opaqueHandle() const;

  // Table access. The non-const operator[] turns a nil value into a new table
  // first and creates a nil slot for a missing key; the const forms and get()
  // never change anything and give nil for a missing key or a value that is
  // not a table.
  Value& operator[](const TableKey& key) { return slot(key); }
  const Value& operator[](const TableKey& key) const { return get(key); }

  const Value& get(const TableKey& key) const;
  bool has(const TableKey& key) const { return !get(key).isNil(); }
  // Sets an entry (nil removes it). Turns a nil value into a table first.
  void set(const TableKey& key, Value value);
  void erase(const TableKey& key);

  // Typed reads of an entry: nullopt when absent or of another kind. The
  // world state reads its records with these and treats nullopt as a bad file.
  std::optional<double> getNumber(const TableKey& key) const { return get(key).number(); }
  std::optional<std::int64_t> getInt(const TableKey& key) const { return get(key).integer(); }
  std::optional<std::string> getString(const TableKey& key) const { return get(key).string(); }
  std::optional<bool> getBool(const TableKey& key) const { return get(key).boolean(); }
  bool hasTable(const TableKey& key) const { return get(key).isTable(); }
  double numberOr(const TableKey& key, double fallback) const;
  std::int64_t intOr(const TableKey& key, std::int64_t fallback) const;
  std::string stringOr(const TableKey& key, std::string fallback) const;
  bool boolOr(const TableKey& key, bool fallback) const;

  // List helpers over the keys 1, 2, 3 ... : length() counts the items before
  // the first missing one; push() stores at length() + 1. Both take constant
  // time (amortised), so a loop that asks for the length at every pass stays
  // linear.
  std::size_t length() const;
  void push(Value item);

  // A copy in which every table is a new table (shared tables stay shared
  // within the copy, a cycle stays a cycle). Opaque handles are shared.
  Value deepCopy() const;

  // Deep equality: numbers by value, tables entry by entry (nil entries do not
  // count), opaque handles by identity.
  friend bool operator==(const Value& a, const Value& b);

 private:
  struct Opaque {
    std::shared_ptr<void> handle;
  };
  Value& slot(const TableKey& key);

  std::variant<std::monostate, double, std::string, bool, TablePtr, Opaque> v_;
};

// The entries of a table. Entries under whole-number keys and under string
// keys are kept apart, each in ascending key order (strings by byte order),
// which is also the order the save writer uses.
class Table {
 public:
  using IntEntries = std::map<std::int64_t, Value>;
  using StrEntries = std::map<std::string, Value, std::less<>>;

  const Value& get(const TableKey& key) const;
  // The entry's slot, created (nil) when missing. The slot is for the
  // statement at hand: length() sees what is written into it until length()
  // is next asked, not what a reference kept beyond that writes later.
  Value& at(const TableKey& key);
  void set(const TableKey& key, Value value);
  void erase(const TableKey& key);
  bool has(const TableKey& key) const { return !get(key).isNil(); }

  // Number of entries that are not nil.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  std::size_t length() const;
  void push(Value item) { set(TableKey(static_cast<std::int64_t>(length() + 1)), std::move(item)); }
  void clear();

  // Every entry that is not nil: whole-number keys ascending, then string keys
  // in byte order.
  void forEach(const std::function<void(const TableKey&, const Value&)>& fn) const;

  const IntEntries& intEntries() const { return ints_; }
  const StrEntries& strEntries() const { return strs_; }

 private:
  // Brings border_ up to date with the slots touched since it was last
  // worked out.
  void settleBorder() const;
  void touch(std::int64_t key);

  IntEntries ints_;
  StrEntries strs_;
  // The length as last worked out: the entries 1..border_ are there and not
  // nil, and border_ + 1 is missing or nil, as long as no slot in touched_
  // has changed.
  mutable std::size_t border_ = 0;
  // Whole-number keys set, erased or handed out by at() since then (any of
  // them may now hold nil or a value); when too many pile up, rescan_ asks
  // for the border to be worked out afresh instead.
  mutable std::vector<std::int64_t> touched_;
  mutable bool rescan_ = false;
};

// Whether a value is a table (list or map).
inline bool isTable(const Value& v) { return v.isTable(); }

// The key's text for messages: 3 or "name".
std::string describeKey(const TableKey& key);

}  // namespace core
