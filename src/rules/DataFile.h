#pragma once
// Reading the shipped data files (JSON under res/quelt/data/) into typed rows.
//
// Every failure names the file, the row and the key, so a bad data file stops
// start-up with a message a person can act on.
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// Folder the data files are read from. Empty (the default) means
// "quelt/data/" through the file search paths, then "res/quelt/data/" under
// each resource root. Tests point it at their fixture folders.
void setDataDir(std::string dir);
const std::string& dataDir();

// Reads and parses one data file ("army.json"). Throws DataError when the file
// is missing or is not valid JSON (with the parser's position).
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
    try {
      return v.get<T>();
    } catch (const nlohmann::json::exception& e) {
      fail(key, std::string("wrong type: ") + e.what());
    }
  }
  std::string file_, row_;
  const Json& value_;
};

}  // namespace rules
