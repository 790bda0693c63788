#pragma once
// The unification endgame: once no computer faction holds a city, a Western
// faction ("西方") takes the city "倭" from the player four times with a
// growing host, and the fifth unification completes a campaign cycle. Run by
// the rest turn after the month's taxes are counted and before they are paid.
#include <string>
#include <vector>

namespace campaign {

// Whether every faction but the player's holds no city.
bool isUnified();

// The generals the stage that follows `stageBefore` (0 to 3) puts into "倭",
// in roster order; empty for the later stages.
std::vector<std::string> westernHost(int stageBefore);

// Runs the endgame step of a rest turn: appends its lines to `report` and
// writes the cross-campaign record and the campaign autosave when the stage
// changes.
void runEndgameStage(std::string& report);

}  // namespace campaign
