#pragma once
// Column reading shared by the rule table parsers: numbers checked against
// their column's range (Ranges.h), whole numbers that refuse fractions, ids
// that may be written as text or as a number, lists, nested records whose keys
// are reported with their path ("effect.value").
#include <optional>
#include <string>
#include <vector>

#include "rules/DataFile.h"
#include "rules/Ranges.h"
#include "rules/Table.h"

namespace rules {

class Columns {
 public:
  Columns(std::string file, std::string row, const Json& value, std::string prefix = "");

  const std::string& file() const { return file_; }
  const std::string& row() const { return row_; }
  const Json& json() const { return *value_; }
  bool has(const std::string& key) const;
  // The full key as error messages show it ("effect.value").
  std::string path(const std::string& key) const { return prefix_ + key; }

  [[noreturn]] void fail(const std::string& key, const std::string& what) const;

  std::string text(const std::string& key) const;
  std::optional<std::string> optText(const std::string& key) const;
  // A name or id written as text or as a whole number ("302" or 302).
  std::string id(const std::string& key) const;
  std::optional<std::string> optId(const std::string& key) const;
  // Numbers of the column's range; a numeric column without a range in the
  // table of ranges is refused too, so no number goes unchecked.
  int whole(const std::string& key) const;
  // v as a whole number in the range of the column `key` names, or a failure naming key.
  int toInt(const std::string& key, const Json& v) const;
  std::optional<int> optWhole(const std::string& key) const;
  double number(const std::string& key) const;
  std::optional<double> optNumber(const std::string& key) const;
  // v checked against a range given by the caller (a range that depends on
  // another column, such as an effect's value on its kind).
  int wholeIn(const std::string& key, const Json& v, const Range& range) const;
  double numberIn(const std::string& key, const Json& v, const Range& range) const;
  // The range of the column `key` names.
  const Range& rangeOf(const std::string& key) const;
  // 1 / 0 or true / false.
  std::optional<bool> optFlag(const std::string& key) const;
  std::vector<std::string> textList(const std::string& key) const;
  std::optional<std::vector<std::string>> optTextList(const std::string& key) const;
  // An object of name -> whole number / number, kept in file order.
  std::optional<NamedMap<int>> optWholeMap(const std::string& key) const;
  std::optional<NamedMap<double>> optNumberMap(const std::string& key) const;
  // The nested record under key (must be an object).
  Columns record(const std::string& key) const;
  // The nested records of a list under key.
  std::vector<Columns> records(const std::string& key) const;
  // Fails for every key of the row that is not in `known`, so a misspelt
  // column is reported instead of being silently ignored.
  void onlyKeys(std::initializer_list<const char*> known) const;

 private:
  const Json* find(const std::string& key) const;
  std::string file_, row_, prefix_;
  const Json* value_;
};

// Text or whole number written as text; nullopt for anything else.
std::optional<std::string> idFromJson(const Json& v);

}  // namespace rules
