#pragma once
// The range table (RangeInfo): every range id (RANGE_*) as a shape with its
// arguments and an icon. The range shape builder of the battle turns a row
// into cells; attack ranges, hit areas and strategy ranges name the ids.
#include "rules/DataFile.h"
#include "rules/Table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

struct RangeInfoRow {
  std::string id;  // the key, "RANGE_RECT_8"
  // "self", "all", "line", "intervalLine", "rect", "circle",
  // "intervalCircle", "singleLine", "threeLine" or "none"
  std::string rangeType;
  std::vector<int> args;  // empty for "self", "all" and "none"
  std::string icon;       // "quelt/general/attack_type/<icon>.png"
  std::optional<std::string> desc;
};

// The number of arguments a shape takes; none for an unknown shape.
std::optional<std::size_t> rangeShapeArgCount(std::string_view rangeType);

const Table<RangeInfoRow>& RangeInfo();

RangeInfoRow parseRangeRow(const std::string& file, const std::string& key, const Json& value);
// Adds or replaces one range row (tests, fixtures); the key is row.id.
const RangeInfoRow& putRangeRow(RangeInfoRow row);
void loadRangeInfo(const std::string& fileName = "range.json");
void resetRangeInfo();

namespace InfoUtil {
// The range row of that id, or null.
const RangeInfoRow* getRangeConfig(std::string_view rangeId);
// "quelt/general/attack_type/<icon>.png" of the row; none without a row.
std::optional<std::string> getRangeIcon(std::string_view rangeId);
}  // namespace InfoUtil

}  // namespace rules
