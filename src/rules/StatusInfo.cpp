/*
 * Parses status rows strictly and gives access to the two status tables. parseStatusRow() reads a
 * record through Columns, which throws on a bad column, so a half-read row is never returned;
 * storing the row is left to the caller. Both tables are function-local statics created on first
 * use, and the public accessors and lookups read those same objects.
 */
#include "rules/StatusInfo.h"

#include "rules/InfoTablesDetail.h"
#include "rules/ResPathInfo.h"
#include "rules/RuleParse.h"

namespace rules {

namespace detail {
Table<StatusRow>& statusTable() {
  static Table<StatusRow> t;
  return t;
}
StatusMappingTable& statusMapping() {
  static StatusMappingTable m;
  return m;
}

namespace {
StatusInfluence readInfluence(const Columns& c) {
  c.onlyKeys({"name", "value", "valueType"});
  StatusInfluence i{c.text("name"), c.number("value"), c.text("valueType")};
  // The kind picks a second range: the value has passed its column's own range in number() above
  // and must also fit the one for its kind.
  const Range* range = statusChangeRange(i.valueType);
  if (!range) c.fail("valueType", "什么鬼，类型暂未处理:" + i.valueType);
  // A fixed change is an amount, a percent change a share of the property.
  c.numberIn("value", c.json().at("value"), *range);
  return i;
}
}  // namespace

StatusRow parseStatusRow(const std::string& file, const std::string& key, const Json& json) {
  Columns c(file, key, json);
  c.onlyKeys({"name", "icon", "lastRounds", "type", "influenceProps", "subStatuses", "animationConfig"});
  // The name column may be left out, but one that is given must repeat the key, since the row is
  // always named after the key.
  if (auto n = c.optText("name"); n && *n != key) c.fail("name", "must equal the row key \"" + key + "\"");
  StatusRow r;
  r.name = key;
  r.icon = c.id("icon");
  r.lastRounds = c.optWhole("lastRounds");
  r.type = c.optText("type");
  if (r.type && *r.type != "addProp" && *r.type != "subProp") c.fail("type", "must be \"addProp\" or \"subProp\"");
  if (c.has("influenceProps")) {
    Columns ip = c.record("influenceProps");
    ip.onlyKeys({"wu", "wen"});
    // Once influenceProps is present both categories are required, because record() fails on a
    // missing one.
    r.influenceProps = StatusInfluenceProps{readInfluence(ip.record("wu")), readInfluence(ip.record("wen"))};
  }
  r.subStatuses = c.optTextList("subStatuses");
  // isCompound() only tests that the list exists, so an empty one would make a compound status
  // without parts.
  if (r.subStatuses && r.subStatuses->empty()) c.fail("subStatuses", "must not be empty");
  if (c.has("animationConfig")) {
    Columns a = c.record("animationConfig");
    a.onlyKeys({"res", "action", "startIndex", "frameLen"});
    r.animationConfig =
        StatusAnimationConfig{a.id("res"), a.optText("action"), a.optWhole("startIndex"), a.whole("frameLen")};
  }
  return r;
}

}  // namespace detail

const Table<StatusRow>& StatusInfo() { return detail::statusTable(); }
const StatusMappingTable& StatusMappingInfo() { return detail::statusMapping(); }

namespace InfoUtil {

const StatusRow* getStatusConfig(std::string_view statusId) { return detail::statusTable().find(statusId); }

std::optional<std::string> getStatusIcon(std::string_view statusId) {
  const StatusRow* r = getStatusConfig(statusId);
  if (!r) return std::nullopt;
  return getPath(r->icon, "statusIcon");
}

}  // namespace InfoUtil

}  // namespace rules
