#pragma once
// The units of the running battle and the questions the battle asks about
// them: who stands on a cell, which units of a side are still in play, which
// unit has a given script index or id, and which unit is being commanded.
//
// The map view adds every unit once while it builds the battle (players, then
// friends, then enemies); units are never removed during a battle, so dead,
// retreated and hidden units stay listed. Every query walks the units in the
// order they were added.
//
// The registry holds its units weakly: the map view owns them, and when the
// view is torn down at the end of a battle its units are gone while the
// registry keeps their entries until the next battle is loaded. The side
// queries marked "guarded" below answer a list holding exactly one
// placeholder (a null entry, see isPlaceholder) as soon as they meet a gone
// unit, so nothing concludes from a torn-down battle that a side has no unit
// left; a walk over such a list stops at the placeholder. The other queries
// skip gone units.
//
// The filters differ on purpose (shown, alive, the script's hidden flag):
// callers rely on each one exactly as written here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/MapUnit.h"

namespace battle::MapUtils {

using UnitList = std::vector<MapUnitPtr>;

// The one entry of a guarded query's answer once the battle is torn down.
inline bool isPlaceholder(const MapUnitPtr& entry) { return entry == nullptr; }

// Appends a unit (null is ignored).
void addGeneral(const MapUnitPtr& general);
// Forgets every unit and the current unit (loading a battle does this).
void clearGenerals();

// The cell's occupant: the first unit that is shown, alive and on the cell.
// Hidden and dead units occupy no cell.
MapUnitPtr getGeneralByRowAndCol(int row, int col);

// The first unit of that side with that script index decides: whether it is
// alive. No value when the side has no unit with that index.
std::optional<bool> isGeneralAlive(std::string_view side, int scriptIndex);

// Guarded. Units shown, alive and of one of the sides.
UnitList getGeneralsBySide(std::string_view side);
UnitList getGeneralsBySide(const std::vector<std::string>& sides);

// Whether some friend unit is shown (alive or not).
bool hasFriendsGenerals();

// Units shown, alive, of one of the sides, with col between col1 and col2 and
// row between row1 and row2, bounds included, corners in either order.
UnitList getRangeGeneralsBySide(int col1, int row1, int col2, int row2, const std::vector<std::string>& sides);

// Guarded. Living units of the side, and only the shown ones unless
// ignoreVisible.
UnitList getAllPlayersGeneral(bool ignoreVisible = false);
UnitList getAllFriendsGeneral(bool ignoreVisible = false);
UnitList getAllEnemiesGeneral(bool ignoreVisible = false);

// Guarded. Living player units whose hidden flag is exactly false (a unit
// whose flag has no value is left out); shown or not.
UnitList getAllPlayerGeneralUnhidden();

// Guarded. Every unit of the side, whatever its state.
UnitList getAllPlayerGeneral_all();
UnitList getAllFriendsGeneral_all();
UnitList getAllEnemiesGeneral_all();

// The other camp, shown and alive: enemies for a player or friend unit,
// players and friends for an enemy unit.
UnitList getAllOppositeGenerals(const MapUnit& general);
// The unit's own camp, shown and alive, the unit itself included.
UnitList getAllPlayerAndFriendGenerals(const MapUnit& general);

// Every unit shown and alive / every unit.
UnitList getAllGenerals();
UnitList getAllGenerals2();

// The first player unit with that script index that is alive (shown or not)
// / that is dead.
MapUnitPtr getGeneralByScriptIndex(int scriptIndex);
MapUnitPtr getDieGeneralByScriptIndex(int scriptIndex);

// The first unit with that id decides: returned when alive (or whatever its
// state with ignoreDie) / when dead; else null.
MapUnitPtr getGeneralById(std::string_view uid, bool ignoreDie = false);
MapUnitPtr getDieGeneralById(std::string_view uid);

// The first player unit that is shown (alive or not).
MapUnitPtr getFirstVisiblePlayer();

// The unit the player or the AI is acting with; null when none (or when it
// is gone).
void setCurrentGeneral(const MapUnitPtr& general);
MapUnitPtr getCurrentGeneral();

}  // namespace battle::MapUtils
