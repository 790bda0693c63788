#pragma once
// Resource path templates, the movement-cost limit and the ability labels:
// the small fixed tables of the lookup layer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

// One path template: an optional prefix and postfix put around a resource name.
struct ResPath {
  std::string_view kind;
  std::optional<std::string_view> prefix;
  std::optional<std::string_view> postfix;
};

namespace ResPathInfo {
// Every template, by kind name ("head", "equip", "item", ...).
const std::vector<ResPath>& all();
const ResPath* find(std::string_view kind);
}  // namespace ResPathInfo

namespace LimitValueInfo {
// The movement cost of a cell that cannot be entered.
inline constexpr int Max_Movement_Cost = 999;
}  // namespace LimitValueInfo

namespace PropMappingInfo {
struct Entry {
  std::string_view key;    // ability key: "attack", "defense", ...
  std::string_view label;  // the label shown for it: "攻击力", ...
};
const std::vector<Entry>& all();
// The label of an ability key, nullopt for any other key.
std::optional<std::string_view> find(std::string_view key);
}  // namespace PropMappingInfo

namespace InfoUtil {

// The path for a resource name under the template of `kind`: prefix, name,
// postfix (absent parts empty). A kind without a template gives the name back
// unchanged; a missing name gives nothing.
std::optional<std::string> getPath(const std::optional<std::string>& name, std::string_view kind);
// A numeric resource name (a portrait id 316) is written in plain decimal.
std::optional<std::string> getPath(long long number, std::string_view kind);

// The portrait picture of a head id: its path under the head template
// (quelt/head/<id>.png); where only the story's picture of that id exists
// (quelt/head/<id>.jpg: the faces its portrait changes give), that one.
std::string getHeadPath(const std::string& id);

// The icon path of an item: the consumable folder for the type "消耗品",
// the equipment folder for any other type or none.
std::optional<std::string> getItemPath(const std::optional<std::string>& name,
                                       const std::optional<std::string>& itemType);

}  // namespace InfoUtil

}  // namespace rules
