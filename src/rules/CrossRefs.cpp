#include "rules/CrossRefs.h"

#include "rules/ArmyInfo.h"
#include "rules/GeneralInfo.h"
#include "rules/ItemInfo.h"
#include "rules/RangeInfo.h"
#include "rules/StatusInfo.h"

namespace rules::refs {

bool hasStatus(std::string_view statusId) { return StatusInfo().empty() || StatusInfo().contains(statusId); }

bool hasEquipment(std::string_view itemId) { return EquipTypeInfo().empty() || EquipTypeInfo().contains(itemId); }

std::optional<std::string> equipmentType(std::string_view itemId) {
  const EquipRow* r = EquipTypeInfo().find(itemId);
  if (!r) return std::nullopt;
  return r->type;
}

bool hasArmyType(std::string_view armyType) { return ArmyInfo().empty() || ArmyInfo().contains(armyType); }

bool hasRange(std::string_view rangeId) { return RangeInfo().empty() || RangeInfo().contains(rangeId); }

// Only the table's own rows count here: the protagonist's display name is a
// matter of the running campaign, not of the data.
bool hasGeneral(std::string_view uid) {
  return GeneralInfo().empty() || GeneralInfo().contains(uid) || GeneralInfo().contains(removeDigits(uid));
}

}  // namespace rules::refs
