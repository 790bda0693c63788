#pragma once
// The questions the battle and campaign table checks ask of the other rule
// tables (statuses, items, army types, generals, ranges), gathered in one place.
//
// A reference into a table that is empty counts as found: test fixtures leave
// out the tables they do not need, and the shipped tables are never empty.
#include <optional>
#include <string>
#include <string_view>

namespace rules::refs {

bool hasStatus(std::string_view statusId);
// An equipment row (weapon, armour or accessory).
bool hasEquipment(std::string_view itemId);
// The slot kind of an equipment row ("武器", "防具" or "辅助"); none without a row.
std::optional<std::string> equipmentType(std::string_view itemId);
bool hasArmyType(std::string_view armyType);
// A general row under the uid, or under the uid without its digits.
bool hasGeneral(std::string_view uid);
bool hasRange(std::string_view rangeId);

}  // namespace rules::refs
