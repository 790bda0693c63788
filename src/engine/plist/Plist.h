#pragma once
// The XML property-list format: the frame lists of sprite sheets are kept in
// it, and other data may be. A value is a dict (keys in file order), an array,
// a string, an integer, a real or a boolean.
//
// Reading is strict: anything else (an unknown element, a key without a value,
// a number that does not read, text where an element belongs, nesting deeper
// than kMaxDepth) is a PlistError naming the file and where in it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine::plist {

class PlistError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaxDepth = 128;

class PlistValue {
 public:
  enum class Type { String, Integer, Real, Boolean, Array, Dict };
  using Array = std::vector<PlistValue>;
  using Dict = std::vector<std::pair<std::string, PlistValue>>;

  PlistValue() : v_(std::string()) {}
  PlistValue(std::string s) : v_(std::move(s)) {}
  PlistValue(const char* s) : v_(std::string(s)) {}
  PlistValue(std::int64_t i) : v_(i) {}
  PlistValue(int i) : v_(static_cast<std::int64_t>(i)) {}
  PlistValue(double d) : v_(d) {}
  PlistValue(bool b) : v_(b) {}
  PlistValue(Array a) : v_(std::move(a)) {}
  PlistValue(Dict d) : v_(std::move(d)) {}
  static PlistValue array() { return PlistValue(Array{}); }
  static PlistValue dict() { return PlistValue(Dict{}); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isString() const { return type() == Type::String; }
  bool isInteger() const { return type() == Type::Integer; }
  bool isReal() const { return type() == Type::Real; }
  bool isNumber() const { return isInteger() || isReal(); }
  bool isBool() const { return type() == Type::Boolean; }
  bool isArray() const { return type() == Type::Array; }
  bool isDict() const { return type() == Type::Dict; }

  // Typed access; the wrong type throws PlistError. asReal() also reads integers.
  const std::string& asString() const;
  std::int64_t asInteger() const;
  double asReal() const;
  bool asBool() const;
  const Array& asArray() const;
  Array& asArray();
  const Dict& asDict() const;
  Dict& asDict();

  // Dict lookup: the value of `key`, or nullptr when absent or not a dict.
  const PlistValue* find(std::string_view key) const;
  // Dict building: sets `key` (replacing its value in place when present).
  PlistValue& set(const std::string& key, PlistValue value);
  // Array building.
  PlistValue& push(PlistValue value);

  bool operator==(const PlistValue& o) const { return v_ == o.v_; }

  static const char* typeName(Type t);

 private:
  std::variant<std::string, std::int64_t, double, bool, Array, Dict> v_;
};

// Reads the value inside <plist>. `label` names the text in error messages.
PlistValue parsePlist(std::string_view xml, const std::string& label = "plist");
// Reads a file through the resource search paths.
PlistValue loadPlist(const std::string& path);

// The XML text of a value, readable by parsePlist. Throws PlistError for
// strings holding characters XML cannot carry, and for reals that are not finite.
std::string writePlist(const PlistValue& root);

}  // namespace engine::plist
