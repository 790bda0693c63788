/*
 * Finds, reads and parses data files and gives failures one message form naming file, row and key.
 * The folder set by setDataDir lives in one shared string that loadDataFile passes to readDataText
 * on each call, so a change affects only later loads. RowReader then reads single columns from a
 * parsed row.
 */
#include "rules/DataFile.h"

#include "engine/FileUtils.h"

namespace rules {

namespace {
std::string& dir() {
  static std::string d;
  return d;
}

// Empty parts are left out: file army.json with row A and no key gives "data file army.json, row
// A: " and then the fault.
std::string describe(const std::string& file, const std::string& row, const std::string& key,
                     const std::string& what) {
  std::string out = "data file " + file;
  if (!row.empty()) out += ", row " + row;
  if (!key.empty()) out += ", key " + key;
  return out + ": " + what;
}
}  // namespace

DataError::DataError(std::string file, std::string row, std::string key, const std::string& what)
    : std::runtime_error(describe(file, row, key, what)), file_(std::move(file)), row_(std::move(row)),
      key_(std::move(key)) {}

std::string outOfRange(long long lo, long long hi) {
  return "out of range (a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ")";
}

void setDataDir(std::string d) { dir() = std::move(d); }
const std::string& dataDir() { return dir(); }

engine::FileRead readDataText(const std::string& dirOverride, const std::string& path) {
  auto& fu = engine::FileUtils::instance();
  if (!dirOverride.empty()) {
    std::string d = dirOverride;
    if (d.back() != '/') d += '/';
    return fu.readBounded(d + path);
  }
  engine::FileRead found = fu.readBounded("quelt/data/" + path);
  // Only a missing file leads on to the second folder; one that is found but refused, say for its
  // size, is reported and not hidden by the other copy.
  if (found.status != engine::FileRead::Status::Missing) return found;
  return fu.readBounded("res/quelt/data/" + path);
}

Json loadDataFile(const std::string& fileName) {
  const engine::FileRead file = readDataText(dir(), fileName);
  if (!file.ok()) throw DataError(fileName, "", "", file.problem());
  return parseJsonText(file.text, fileName);
}

// Keeps a reference to value, so the JSON has to outlive the reader.
RowReader::RowReader(std::string file, std::string row, const Json& value)
    : file_(std::move(file)), row_(std::move(row)), value_(value) {
  if (!value_.is_object()) throw DataError(file_, row_, "", "a row must be an object");
}

bool RowReader::has(const std::string& key) const {
  auto it = value_.find(key);
  return it != value_.end() && !it->is_null();
}

void RowReader::fail(const std::string& key, const std::string& what) const {
  throw DataError(file_, row_, key, what);
}

}  // namespace rules
