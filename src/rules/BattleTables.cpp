#include "rules/BattleTables.h"

namespace rules {

void loadBattleTables() {}
void checkBattleTables() {}
void resetBattleTables() {}

}  // namespace rules
