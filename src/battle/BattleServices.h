#pragma once
// The services the battle unit installs below it, and the hooks through which
// it reaches what is built above it or after it.
//
// installBattleServices() (the app at start-up, tests in their fixture):
//  - the general records' chance rolls get the combat formulas
//    (world::setGeneralRates), so a record rolls hit, critical, double attack
//    and strategy hit of two battle units on GeneralUtils' percentages;
//  - the combat formulas read the world state (battle::setFormulaWorld): the
//    protagonist's name and skills, the per-battle counters and charge
//    distances, the campaign count, the story flag and the round's weather.
//
// The hook stands for the unit information view of the battle map; while it
// is not installed a long press only logs.
#include <functional>
#include <string>

#include "battle/General.h"

namespace battle {

struct GeneralHooks {
  // Opens the modal unit information view of the unit (long press).
  std::function<void(const GeneralPtr& general)> openInfoView;
};

// The installed hooks (empty until something installs them).
GeneralHooks& generalHooks();

// Installs the formulas for the general records' rolls and the world state
// adapter of the formulas.
void installBattleServices();
// Takes both out again and empties the hooks (tests).
void uninstallBattleServices();

}  // namespace battle
