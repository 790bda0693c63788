#pragma once
// The story's role table: for every role a story script puts on the stage,
// shows as a portrait or changes, its portrait picture and its sprite set.
// Read once from the data file plot/roles.json; the stage command that
// changes a role's sprite set changes its row in place for the rest of the
// run (nothing of it is saved). A portrait the story has given a person (the
// world state's portraits, which the saves keep) is his face instead of his
// row's, on the stage as in the battles.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace storyscene {

struct RoleRow {
  std::string head;  // portrait picture, "quelt/head/<n>.jpg"
  int res = 0;       // sprite set s: the actor draws from sheets 2s and 2s + 1
};

namespace RPlotRoleInfo {

// Reads the table (through rules::dataDir(), like the rule tables). Throws
// rules::DataError naming the row and key of a bad row.
void load();
// Empties the table (tests).
void reset();
bool isLoaded();

// The row of exactly this role name, or null.
RoleRow* findExact(std::string_view roleName);
// The row of the name, else of the name with every digit removed ("士兵01"
// uses "士兵"); null when neither exists.
RoleRow* find(std::string_view roleName);
// The face a role shows: the world's portrait for the person (by his
// general uid, the lead's "主角" in the story), else the picture of his row;
// "" when he has neither.
std::string portrait(std::string_view roleName);
// The head id of a portrait picture ("quelt/head/7.jpg" -> "7"); "" when the
// path is not one.
std::string headIdOf(std::string_view picture);

// Adds or replaces a row (tests, fixtures).
void put(const std::string& roleName, RoleRow row);
// The role names in file order.
std::vector<std::string> names();

}  // namespace RPlotRoleInfo
}  // namespace storyscene
