#pragma once
// Reading the shipped data files (JSON under res/quelt/data/) into typed rows.
//
// Every failure names the file, the row and the key, so a bad data file stops
// start-up with a message a person can act on.
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/InputLimits.h"

namespace rules {

using Json = nlohmann::ordered_json;

class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string row, std::string key, const std::string& what);
  const std::string& file() const { return file_; }
  const std::string& row() const { return row_; }
  const std::string& key() const { return key_; }

 private:
  std::string file_, row_, key_;
};

// A JSON number with no fraction (written as an integer or as a whole float).
template <typename J>
bool isWholeNumber(const J& v) {
  if (v.is_number_integer()) return true;  // signed and unsigned alike
  if (!v.is_number_float()) return false;
  const double d = v.template get<double>();
  return std::isfinite(d) && std::floor(d) == d;
}

// The value of a whole number that lies in lo..hi; nullopt for anything else,
// so a number too large for its column is refused instead of wrapped.
template <typename J>
std::optional<long long> wholeIn(const J& v, long long lo, long long hi) {
  long long n = 0;
  if (v.is_number_unsigned()) {
    const auto u = v.template get<unsigned long long>();
    if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
    n = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    n = v.template get<long long>();
  } else if (isWholeNumber(v)) {
    // Only doubles inside [-2^63, 2^63) convert without undefined behaviour.
    const double d = v.template get<double>();
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return std::nullopt;
    n = static_cast<long long>(d);
  } else {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}
// The message for a whole number outside lo..hi.
std::string outOfRange(long long lo, long long hi);

// Folder the data files are read from. Empty (the default) means
// "quelt/data/" through the file search paths, then "res/quelt/data/" under
// each resource root. Tests point it at their fixture folders.
void setDataDir(std::string dir);
const std::string& dataDir();

// The text of a file of the data folder ("army.json", "plots/s_plot01.json"):
// from the folder `dirOverride` when it is set (tests), else "quelt/data/"
// through the search paths, then "res/quelt/data/". A file over the input
// bound is refused unread.
engine::FileRead readDataText(const std::string& dirOverride, const std::string& path);

// Parses the JSON text of a data or script file, naming `fileName` in every
// failure (a DataError). A text nesting lists and records deeper than the
// input bound is refused before it is parsed, with its line and column, so
// that no walk over the parsed value can run out of stack.
// `row`, when given, is named too (a text that holds one row).
template <typename J = Json>
J parseJsonText(std::string_view text, const std::string& fileName, const std::string& row = {}) {
  if (auto fault = engine::jsonNestingFault(text)) throw DataError(fileName, row, "", *fault);
  try {
    return J::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Parse errors, and numbers too large for a double, alike.
    throw DataError(fileName, row, "", std::string("not valid JSON: ") + e.what());
  }
}

// Reads and parses one data file ("army.json"). Throws DataError when the file
// is missing, larger than the input bound or not valid JSON (with the
// parser's position).
Json loadDataFile(const std::string& fileName);

// Reads the columns of one row, naming file, row and key on every failure.
class RowReader {
 public:
  RowReader(std::string file, std::string row, const Json& value);

  const Json& json() const { return value_; }
  const std::string& file() const { return file_; }
  const std::string& row() const { return row_; }
  bool has(const std::string& key) const;

  // A required column of type T (int, double, bool, std::string, std::vector<...>).
  template <typename T>
  T req(const std::string& key) const {
    if (!has(key)) fail(key, "missing column");
    return convert<T>(key, value_.at(key));
  }
  // An optional column: nullopt when absent or null.
  template <typename T>
  std::optional<T> opt(const std::string& key) const {
    if (!has(key)) return std::nullopt;
    return convert<T>(key, value_.at(key));
  }
  template <typename T>
  T get(const std::string& key, T fallback) const {
    auto v = opt<T>(key);
    return v ? *v : fallback;
  }

  [[noreturn]] void fail(const std::string& key, const std::string& what) const;

 private:
  template <typename T>
  T convert(const std::string& key, const Json& v) const {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
      if (!isWholeNumber(v)) fail(key, "must be a whole number");
      constexpr long long lo = std::is_signed_v<T> ? static_cast<long long>(std::numeric_limits<T>::min()) : 0;
      constexpr long long hi = static_cast<long long>(
          std::min<unsigned long long>(std::numeric_limits<T>::max(), static_cast<unsigned long long>(LLONG_MAX)));
      auto n = wholeIn(v, lo, hi);
      if (!n) fail(key, outOfRange(lo, hi));
      return static_cast<T>(*n);
    } else {
      try {
        return v.get<T>();
      } catch (const nlohmann::json::exception& e) {
        fail(key, std::string("wrong type: ") + e.what());
      }
    }
  }
  std::string file_, row_;
  const Json& value_;
};

}  // namespace rules
