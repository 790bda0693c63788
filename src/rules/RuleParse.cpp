/*
 * Reads typed values out of one JSON record and reports a deviation as a DataError with file, row
 * and key path. The opt readers give nullopt for an absent column and fail on a wrong value; their
 * plain counterparts call them and fail on absence as well. Numbers are held to a range found by
 * file and column name. Nested records become further Columns with a longer prefix. They point
 * into the same JSON instead of copying it, so the document must outlive them.
 */
#include "rules/RuleParse.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <string_view>

namespace rules {

std::optional<std::string> idFromJson(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  // The number 302 and the text "302" give the same id. An empty text is passed through, so
  // callers that need a real id test for it themselves.
  if (auto n = wholeIn(v, LLONG_MIN, LLONG_MAX)) return std::to_string(*n);
  return std::nullopt;
}

namespace {
// A column's name in the table of ranges: its path without the positions of
// list entries ("magics[2].level" -> "magics.level").
std::string columnName(const std::string& path) {
  std::string out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '[') {
      const std::size_t close = path.find(']', i);
      if (close != std::string::npos) {
        // Lands on the closing bracket, and the loop's ++i steps past it: in "magics[2].level" i
        // goes from 6 to 8, and copying resumes at the dot. A bracket that is never closed is
        // copied like any other character.
        i = close;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

std::string outOf(const Range& r) { return "out of range (" + r.describe() + ")"; }
}  // namespace

const Range& Columns::rangeOf(const std::string& key) const {
  // The lookup uses the full path, so "value" read under the prefix "effect." needs a range for
  // "effect.value".
  const Range* r = columnRange(file_, columnName(path(key)));
  if (!r) fail(key, "a number in a column that has no range");
  return *r;
}

int Columns::wholeIn(const std::string& key, const Json& v, const Range& range) const {
  if (!isWholeNumber(v)) fail(key, "must be " + range.describe());
  // The bounds are cut to those of int before the check, which keeps the cast below from
  // overflowing: an upper bound of 5000000000 would count as 2147483647.
  auto n = rules::wholeIn(v, std::max<long long>(range.min(), INT_MIN), std::min<long long>(range.max(), INT_MAX));
  if (!n) fail(key, outOf(range));
  return static_cast<int>(*n);
}

double Columns::numberIn(const std::string& key, const Json& v, const Range& range) const {
  if (!v.is_number()) fail(key, "must be a number");
  const double d = v.get<double>();
  // A finite fraction such as 2.5 refused by a whole-number range is told what the column must be;
  // other refused numbers are told they are out of range.
  if (!range.contains(d))
    fail(key, range.whole && std::isfinite(d) && std::floor(d) != d ? "must be " + range.describe() : outOf(range));
  return d;
}

int Columns::toInt(const std::string& key, const Json& v) const { return wholeIn(key, v, rangeOf(key)); }

Columns::Columns(std::string file, std::string row, const Json& value, std::string prefix)
    : file_(std::move(file)), row_(std::move(row)), prefix_(std::move(prefix)), value_(&value) {
  if (!value_->is_object()) {
    std::string key = prefix_;
    // A nested prefix ends in a dot, so "effect." is reported as "effect".
    if (!key.empty() && key.back() == '.') key.pop_back();
    throw DataError(file_, row_, key, "a record must be an object");
  }
}

const Json* Columns::find(const std::string& key) const {
  auto it = value_->find(key);
  // A null value counts as absent, which the readers built on find() inherit. onlyKeys() walks the
  // raw object instead and still sees the name of a null column.
  if (it == value_->end() || it->is_null()) return nullptr;
  return &*it;
}

bool Columns::has(const std::string& key) const { return find(key) != nullptr; }

void Columns::fail(const std::string& key, const std::string& what) const {
  throw DataError(file_, row_, path(key), what);
}

std::optional<std::string> Columns::optText(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(key, "must be a text");
  return v->get<std::string>();
}

std::string Columns::text(const std::string& key) const {
  auto v = optText(key);
  if (!v) fail(key, "missing column");
  return *v;
}

std::optional<std::string> Columns::optId(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  auto id = idFromJson(*v);
  if (!id || id->empty()) fail(key, "must be a non-empty text or a whole number");
  return id;
}

std::string Columns::id(const std::string& key) const {
  auto v = optId(key);
  if (!v) fail(key, "missing column");
  return *v;
}

std::optional<int> Columns::optWhole(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  return toInt(key, *v);
}

int Columns::whole(const std::string& key) const {
  auto v = optWhole(key);
  if (!v) fail(key, "missing column");
  return *v;
}

std::optional<double> Columns::optNumber(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  return numberIn(key, *v, rangeOf(key));
}

double Columns::number(const std::string& key) const {
  auto v = optNumber(key);
  if (!v) fail(key, "missing column");
  return *v;
}

std::optional<bool> Columns::optFlag(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (v->is_boolean()) return v->get<bool>();
  if (auto n = rules::wholeIn(*v, 0, 1)) return *n == 1;
  fail(key, "must be 1, 0, true or false");
}

std::optional<std::vector<std::string>> Columns::optTextList(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_array()) fail(key, "must be a list");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    auto id = idFromJson((*v)[i]);
    // Positions in messages count from 1, so the entry at i = 0 is reported as "[1]".
    if (!id || id->empty()) fail(key + "[" + std::to_string(i + 1) + "]", "must be a non-empty text");
    out.push_back(*id);
  }
  return out;
}

std::vector<std::string> Columns::textList(const std::string& key) const {
  auto v = optTextList(key);
  if (!v) fail(key, "missing column");
  return *v;
}

std::optional<NamedMap<int>> Columns::optWholeMap(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) fail(key, "must be a record of names and whole numbers");
  // The range belongs to the column holding the map and is shared by its entries; the entry's name
  // only serves the message. It is looked up before the loop, so even an empty map needs a range.
  const Range& range = rangeOf(key);
  NamedMap<int> out;
  for (auto it = v->begin(); it != v->end(); ++it) out.set(it.key(), wholeIn(key + "." + it.key(), it.value(), range));
  return out;
}

std::optional<NamedMap<double>> Columns::optNumberMap(const std::string& key) const {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) fail(key, "must be a record of names and numbers");
  const Range& range = rangeOf(key);
  NamedMap<double> out;
  for (auto it = v->begin(); it != v->end(); ++it) out.set(it.key(), numberIn(key + "." + it.key(), it.value(), range));
  return out;
}

Columns Columns::record(const std::string& key) const {
  const Json* v = find(key);
  if (!v) fail(key, "missing column");
  if (!v->is_object()) fail(key, "must be a record");
  // The dot goes into the prefix here because path() merely joins prefix and key.
  return Columns(file_, row_, *v, path(key) + ".");
}

std::vector<Columns> Columns::records(const std::string& key) const {
  const Json* v = find(key);
  if (!v) fail(key, "missing column");
  if (!v->is_array()) fail(key, "must be a list of records");
  std::vector<Columns> out;
  for (std::size_t i = 0; i < v->size(); ++i) {
    std::string p = path(key) + "[" + std::to_string(i + 1) + "]";
    // Thrown directly because p already holds the full path; fail() would put the prefix in front
    // a second time.
    if (!(*v)[i].is_object()) throw DataError(file_, row_, p, "must be a record");
    out.emplace_back(file_, row_, (*v)[i], p + ".");
  }
  return out;
}

void Columns::onlyKeys(std::initializer_list<const char*> known) const {
  // The views borrow the caller's strings, which have to last only for this call.
  std::set<std::string_view> k(known.begin(), known.end());
  for (auto it = value_->begin(); it != value_->end(); ++it)
    if (!k.count(it.key())) fail(it.key(), "unknown column");
}

}  // namespace rules
