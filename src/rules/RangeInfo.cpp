/*
 * Turns the range file into a table of shapes and answers lookups by range id from one store held
 * for the whole process. Parsing checks each row on its own: the shape name fixes how many
 * arguments the row must carry. Loading replaces the whole table, while putRangeRow changes a
 * single row and does no such checks. Until one of them has run, the lookups find nothing.
 */
#include "rules/RangeInfo.h"

#include "rules/ResPathInfo.h"
#include "rules/RuleParse.h"

#include <utility>

namespace rules {

namespace {

struct RangeStore {
  Table<RangeInfoRow> rows;
};

RangeStore& store() {
  static RangeStore s;
  return s;
}

}  // namespace

std::optional<std::size_t> rangeShapeArgCount(std::string_view t) {
  if (t == "self" || t == "all" || t == "none") return 0;
  if (t == "line" || t == "rect" || t == "circle" || t == "singleLine" || t == "threeLine") return 1;
  if (t == "intervalLine" || t == "intervalCircle") return 2;
  return std::nullopt;
}

const Table<RangeInfoRow>& RangeInfo() { return store().rows; }

RangeInfoRow parseRangeRow(const std::string& file, const std::string& key, const Json& value) {
  Columns c(file, key, value);
  c.onlyKeys({"rangeType", "args", "icon", "desc"});
  RangeInfoRow r;
  r.id = key;
  r.rangeType = c.text("rangeType");
  auto count = rangeShapeArgCount(r.rangeType);
  // The dereference of count below relies on fail not returning.
  if (!count) c.fail("rangeType", "unknown shape \"" + r.rangeType + "\"");
  if (c.has("args")) {
    const Json& a = c.json().at("args");
    if (!a.is_array()) c.fail("args", "must be a list of whole numbers");
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!a[i].is_number_integer()) c.fail("args[" + std::to_string(i + 1) + "]", "must be a whole number");
      // Positions in messages count from 1, so a[0] is reported as "args[1]".
      r.args.push_back(c.toInt("args[" + std::to_string(i + 1) + "]", a[i]));
    }
  }
  // A row without args keeps an empty list: "self" passes with 0 arguments, while "rect" fails
  // because it takes 1.
  if (r.args.size() != *count)
    c.fail("args", "the shape " + r.rangeType + " takes " + std::to_string(*count) + " argument(s)");
  r.icon = c.text("icon");
  r.desc = c.optText("desc");
  return r;
}

const RangeInfoRow& putRangeRow(RangeInfoRow row) {
  // The key is copied out first, because the row that holds it is moved away in the same call.
  std::string key = row.id;
  return store().rows.put(key, std::move(row));
}

void loadRangeInfo(const std::string& fileName) {
  Json doc = loadDataFile(fileName);
  if (!doc.is_object()) throw DataError(fileName, "", "", "the range table must be an object keyed by range id");
  // Rows gather in a local table, so a row that throws leaves the table in use untouched.
  Table<RangeInfoRow> rows;
  for (auto it = doc.begin(); it != doc.end(); ++it) rows.put(it.key(), parseRangeRow(fileName, it.key(), it.value()));
  store().rows = std::move(rows);
}

void resetRangeInfo() { store() = RangeStore{}; }

namespace InfoUtil {

const RangeInfoRow* getRangeConfig(std::string_view rangeId) { return RangeInfo().find(rangeId); }

std::optional<std::string> getRangeIcon(std::string_view rangeId) {
  const RangeInfoRow* r = getRangeConfig(rangeId);
  if (!r) return std::nullopt;
  return getPath(r->icon, "rangeIcon");
}

}  // namespace InfoUtil

}  // namespace rules
