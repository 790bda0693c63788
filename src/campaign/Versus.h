#pragma once
// The versus mode of the title screen: the player watches computer-controlled
// generals fight, one against one or in one of three classic battles, on the
// title scene. Nothing is won, saved or carried into a campaign; when a side
// has no unit left a new title screen comes back.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace campaign {

class GameStartUI;

struct VersusLineup {
  std::vector<std::string> friends;
  std::vector<std::string> enemies;
};

// The classic battles: {name, value shown, lineup}.
struct ClassicBattle {
  std::string name;
  std::string value;
  VersusLineup lineup;
};
const std::vector<ClassicBattle>& classicBattles();

// The pick lists' rows: "经典战役" first, then every general row but the
// protagonist's, strongest (wuli + tongshuai) first, ties in table order.
std::vector<std::pair<std::string, std::string>> versusRows();

// The line-up for the two lists' results (none where no row was chosen).
VersusLineup versusLineup(const std::optional<std::string>& first, const std::optional<std::string>& second);

// The Pk button: the title put away, the world reset, the first list shown.
void startVersus(GameStartUI& ui);
// The map, level and round count of every versus battle from the title.
inline constexpr const char* VERSUS_MAP = "1.tmx";
inline constexpr int VERSUS_LEVEL = 50;
// A versus battle still undecided after this many rounds ends as a draw.
inline constexpr int VERSUS_ROUND_LIMIT = 99;
inline constexpr const char* VERSUS_DRAW_TIP = "九十九回合已过，双方不分胜负";

// A versus unit entry: computer-controlled, attacking, at the versus level
// offset, with the equipment table's gear when `withGear`.
core::Value versusUnitEntry(const std::string& uid, bool withGear);
// Sets up and opens the battle for the line-up (with the equipment table's
// gear when `withGear`).
void startVersusBattle(const VersusLineup& lineup, bool withGear);
// Sets up and opens a versus battle for the two sides' unit entries on a map,
// every general at `level`: the music, the battle record, the map view and
// its opening; the player commands no unit there, so the phases follow each
// other by themselves until a side falls.
void openVersusBattle(const core::Value& friends, const core::Value& enemies, const std::string& mapId = VERSUS_MAP,
                      int level = VERSUS_LEVEL);
// The versus check (PLOT_CHECK_CONDTION while a versus battle runs): ends the
// battle when a side has no unit left, or as a draw (a tip on the new title
// screen) once the round limit has been played out.
void checkConditions(std::function<void()> continuation);
// Ends the versus battle and asks the title scene for a new title screen.
void cmdBattleOver();

}  // namespace campaign
