/*
 * Answers questions about the battle's units by scanning one process-wide list of weak references
 * from front to back. addGeneral fills the list and clearGenerals empties it, so the order of
 * adding settles which unit wins when several fit. Most queries hand a predicate to guardedWalk,
 * walk or firstDecides, which differ in how they treat gone units and where they stop. Answers
 * carry strong pointers, so a unit stays alive for as long as a caller holds the result.
 */
#include "battle/UnitRegistry.h"

#include <algorithm>
#include <memory>

#include "world/GameData.h"

namespace battle::MapUtils {

namespace {

struct Registry {
  std::vector<std::weak_ptr<MapUnit>> units;
  std::weak_ptr<MapUnit> current;
};

Registry& registry() {
  static Registry r;
  return r;
}

bool inPlay(const MapUnit& u) { return u.isVisible() && u.isAlive(); }

bool hasSide(const MapUnit& u, const std::vector<std::string>& sides) {
  return std::find(sides.begin(), sides.end(), u.getSide()) != sides.end();
}

// A guarded walk: the units that pass, or the one-placeholder list as soon as
// a gone unit turns up.
template <typename Pred>
UnitList guardedWalk(Pred keep) {
  // With entries A (alive), B (gone), C (alive), the answer is one null entry even if A had
  // already passed, while walk would give A and C. An empty registry gives an empty list, not the
  // placeholder, so callers have to tell the two apart.
  UnitList out;
  for (const auto& entry : registry().units) {
    MapUnitPtr u = entry.lock();
    if (!u) return UnitList{nullptr};
    if (keep(*u)) out.push_back(std::move(u));
  }
  return out;
}

// An ordinary walk: the units that pass; gone units are skipped.
template <typename Pred>
UnitList walk(Pred keep) {
  UnitList out;
  for (const auto& entry : registry().units) {
    MapUnitPtr u = entry.lock();
    if (u && keep(*u)) out.push_back(std::move(u));
  }
  return out;
}

// The first unit that `match` picks; `accept` then decides whether it is the
// answer (the first match decides, later ones are not looked at).
template <typename Match, typename Accept>
MapUnitPtr firstDecides(Match match, Accept accept) {
  // Stopping at the first match matters when two units fit: if the first fails `accept`, the
  // answer is null even though the second would pass.
  for (const auto& entry : registry().units) {
    MapUnitPtr u = entry.lock();
    if (u && match(*u)) return accept(*u) ? u : nullptr;
  }
  return nullptr;
}

template <typename Match>
MapUnitPtr first(Match match) {
  return firstDecides(match, [](const MapUnit&) { return true; });
}

}  // namespace

void addGeneral(const MapUnitPtr& general) {
  if (general) registry().units.push_back(general);
}

// The current unit is reset as well; otherwise it could still be returned while something else
// keeps it alive.
void clearGenerals() {
  registry().units.clear();
  registry().current.reset();
}

MapUnitPtr getGeneralByRowAndCol(int row, int col) {
  return first([&](const MapUnit& u) { return inPlay(u) && u.getRow() == row && u.getCol() == col; });
}

// The empty optional also covers a matching unit that is gone, so test has_value() before reading
// the answer: a contained false means dead, not unknown.
std::optional<bool> isGeneralAlive(std::string_view side, int scriptIndex) {
  for (const auto& entry : registry().units) {
    MapUnitPtr u = entry.lock();
    if (u && u->getSide() == side && u->getScriptIndex() == scriptIndex) return u->isAlive();
  }
  return std::nullopt;
}

UnitList getGeneralsBySide(std::string_view side) {
  return guardedWalk([&](const MapUnit& u) { return inPlay(u) && u.getSide() == side; });
}

UnitList getGeneralsBySide(const std::vector<std::string>& sides) {
  return guardedWalk([&](const MapUnit& u) { return inPlay(u) && hasSide(u, sides); });
}

bool hasFriendsGenerals() {
  return first([](const MapUnit& u) { return u.isFriend() && u.isVisible(); }) != nullptr;
}

// Columns come before rows here, the reverse of getGeneralByRowAndCol. Corners (col 5, row 2) and
// (col 3, row 4) select columns 3 to 5 and rows 2 to 4.
UnitList getRangeGeneralsBySide(int col1, int row1, int col2, int row2, const std::vector<std::string>& sides) {
  const int colLo = std::min(col1, col2), colHi = std::max(col1, col2);
  const int rowLo = std::min(row1, row2), rowHi = std::max(row1, row2);
  return walk([&](const MapUnit& u) {
    return inPlay(u) && hasSide(u, sides) && u.getCol() >= colLo && u.getCol() <= colHi && u.getRow() >= rowLo &&
           u.getRow() <= rowHi;
  });
}

namespace {
UnitList livingOfSide(std::string_view side, bool ignoreVisible) {
  return guardedWalk(
      [&](const MapUnit& u) { return u.getSide() == side && u.isAlive() && (ignoreVisible || u.isVisible()); });
}
UnitList everyOfSide(std::string_view side) {
  return guardedWalk([&](const MapUnit& u) { return u.getSide() == side; });
}
}  // namespace

UnitList getAllPlayersGeneral(bool ignoreVisible) { return livingOfSide(MapUnit::SIDE_PLAYER, ignoreVisible); }
UnitList getAllFriendsGeneral(bool ignoreVisible) { return livingOfSide(MapUnit::SIDE_FRIEND, ignoreVisible); }
UnitList getAllEnemiesGeneral(bool ignoreVisible) { return livingOfSide(MapUnit::SIDE_ENEMY, ignoreVisible); }

UnitList getAllPlayerGeneralUnhidden() {
  // The comparison with false is deliberate: on a flag without a value, `!u.isHide()` would be
  // true and let the unit in.
  return guardedWalk([](const MapUnit& u) { return u.isPlayer() && u.isAlive() && u.isHide() == false; });
}

UnitList getAllPlayerGeneral_all() { return everyOfSide(MapUnit::SIDE_PLAYER); }
UnitList getAllFriendsGeneral_all() { return everyOfSide(MapUnit::SIDE_FRIEND); }
UnitList getAllEnemiesGeneral_all() { return everyOfSide(MapUnit::SIDE_ENEMY); }

UnitList getAllOppositeGenerals(const MapUnit& general) {
  return walk([&](const MapUnit& u) { return inPlay(u) && u.isOpponentOf(general); });
}

UnitList getAllPlayerAndFriendGenerals(const MapUnit& general) {
  return walk([&](const MapUnit& u) { return inPlay(u) && !u.isOpponentOf(general); });
}

UnitList getAllGenerals() { return walk(inPlay); }
UnitList getAllGenerals2() {
  return walk([](const MapUnit&) { return true; });
}

// Being alive is part of the match, so a dead player unit with the same index is passed over and
// the search goes on, unlike in getGeneralById.
MapUnitPtr getGeneralByScriptIndex(int scriptIndex) {
  return first([&](const MapUnit& u) { return u.isPlayer() && u.isAlive() && u.getScriptIndex() == scriptIndex; });
}

MapUnitPtr getDieGeneralByScriptIndex(int scriptIndex) {
  return first([&](const MapUnit& u) { return u.isPlayer() && u.isDie() && u.getScriptIndex() == scriptIndex; });
}

// The id is brought to its canonical form once, before the walk, and compared with each unit's own
// id as stored.
MapUnitPtr getGeneralById(std::string_view uid, bool ignoreDie) {
  const std::string id = world::canonicalUid(std::string(uid));
  return firstDecides([&](const MapUnit& u) { return u.getId() == id; },
                      [&](const MapUnit& u) { return ignoreDie || u.isAlive(); });
}

MapUnitPtr getDieGeneralById(std::string_view uid) {
  const std::string id = world::canonicalUid(std::string(uid));
  return firstDecides([&](const MapUnit& u) { return u.getId() == id; },
                      [](const MapUnit& u) { return u.isDie(); });
}

MapUnitPtr getFirstVisiblePlayer() {
  return first([](const MapUnit& u) { return u.isPlayer() && u.isVisible(); });
}

// Only a weak reference is kept, so being current does not keep a unit alive, and passing null
// clears the choice.
void setCurrentGeneral(const MapUnitPtr& general) { registry().current = general; }

MapUnitPtr getCurrentGeneral() { return registry().current.lock(); }

}  // namespace battle::MapUtils
