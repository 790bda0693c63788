#pragma once
// Statuses: timed conditions on a unit in battle, and the list of the bad ones.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Table.h"

namespace rules {

// A stat modifier: property `name` changes by `value` ("fix") or by the
// unit's property times `value` ("percent").
struct StatusInfluence {
  std::string name;
  double value = 0;
  std::string valueType;
};

// The modifier per army category.
struct StatusInfluenceProps {
  StatusInfluence wu;
  StatusInfluence wen;
  // The entry of a category; the civil one for "wen", the military one otherwise.
  const StatusInfluence& forCategory(std::string_view armyCategory) const {
    return armyCategory == "wen" ? wen : wu;
  }
};

// The effect played when the status is added: sprite sheet `res` under
// "quelt/magic/animation/", frames "<action>_<n>.png" from startIndex over frameLen.
struct StatusAnimationConfig {
  std::string res;
  std::optional<std::string> action;  // frame prefix, `res` when absent
  std::optional<int> startIndex;      // 0 when absent
  int frameLen = 1;
  const std::string& getAction() const { return action ? *action : res; }
  int getStartIndex() const { return startIndex.value_or(0); }
};

struct StatusRow {
  std::string name;
  std::string icon;
  std::optional<int> lastRounds;  // 0 when absent
  std::optional<std::string> type;  // "addProp" or "subProp"
  std::optional<StatusInfluenceProps> influenceProps;
  std::optional<std::vector<std::string>> subStatuses;
  std::optional<StatusAnimationConfig> animationConfig;

  int getLastRounds() const { return lastRounds.value_or(0); }
  bool isSubProp() const { return type && *type == "subProp"; }
  bool isCompound() const { return subStatuses.has_value(); }
};

struct StatusMappingTable {
  std::vector<std::string> badStatuses;
};

const Table<StatusRow>& StatusInfo();
const StatusMappingTable& StatusMappingInfo();

namespace InfoUtil {
const StatusRow* getStatusConfig(std::string_view statusId);
// "quelt/magic/status/<icon>.png" of the row, nullopt without a row.
std::optional<std::string> getStatusIcon(std::string_view statusId);
}  // namespace InfoUtil

}  // namespace rules
