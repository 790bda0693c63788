/*
 * Holds the role table in one process-wide object that loading, lookups and edits share. Lookups
 * return pointers into the map, so a caller can change a row in place and later lookups see it.
 * Such pointers last until load() or reset() replaces the table.
 */
#include "storyscene/RPlotRoleInfo.h"

#include <map>

#include "rules/DataFile.h"
#include "rules/GeneralInfo.h"
#include "rules/ResPathInfo.h"
#include "world/GameData.h"

namespace storyscene::RPlotRoleInfo {

namespace {

constexpr const char* kFile = "plot/roles.json";

struct Table {
  std::map<std::string, RoleRow, std::less<>> rows;
  std::vector<std::string> order;
  bool loaded = false;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

void load() {
  const rules::Json json = rules::loadDataFile(kFile);
  if (!json.is_object()) throw rules::DataError(kFile, "", "", "the role table must be an object of rows");
  // Filled aside and moved in at the end, so a bad row that throws leaves the previous table
  // untouched.
  Table fresh;
  for (const auto& [name, value] : json.items()) {
    rules::RowReader r(kFile, name, value);
    RoleRow row;
    row.head = r.req<std::string>("head");
    row.res = r.req<int>("res");
    if (row.res < 0) r.fail("res", "a sprite set is a number from 0");
    fresh.order.push_back(name);
    fresh.rows[name] = std::move(row);
  }
  fresh.loaded = true;
  table() = std::move(fresh);
}

void reset() { table() = Table{}; }

bool isLoaded() { return table().loaded; }

RoleRow* findExact(std::string_view roleName) {
  auto& rows = table().rows;
  auto it = rows.find(roleName);
  return it == rows.end() ? nullptr : &it->second;
}

RoleRow* find(std::string_view roleName) {
  // An exact row wins, so a numbered role can have its own entry and the digits are dropped only
  // when it has none.
  if (RoleRow* row = findExact(roleName)) return row;
  return findExact(rules::removeDigits(roleName));
}

std::string portrait(std::string_view roleName) {
  const auto& faces = world::gameData().portraits;
  if (auto it = faces.find(world::canonicalUid(std::string(roleName))); it != faces.end())
    return rules::InfoUtil::getHeadPath(it->second);
  const RoleRow* row = find(roleName);
  return row ? row->head : std::string();
}

std::string headIdOf(std::string_view picture) {
  constexpr std::string_view kFolder = "quelt/head/", kExt = ".jpg";
  // The folder and extension take 15 characters, so the shortest match has 16, as in
  // "quelt/head/7.jpg". An empty id is thereby refused.
  if (picture.size() <= kFolder.size() + kExt.size() || !picture.starts_with(kFolder) || !picture.ends_with(kExt))
    return {};
  const std::string_view id = picture.substr(kFolder.size(), picture.size() - kFolder.size() - kExt.size());
  for (char ch : id)
    if (ch < '0' || ch > '9') return {};
  return std::string(id);
}

void put(const std::string& roleName, RoleRow row) {
  auto& t = table();
  // Replacing a row keeps its place in the order and avoids listing the name twice.
  if (!t.rows.contains(roleName)) t.order.push_back(roleName);
  t.rows[roleName] = std::move(row);
}

std::vector<std::string> names() { return table().order; }

}  // namespace storyscene::RPlotRoleInfo
