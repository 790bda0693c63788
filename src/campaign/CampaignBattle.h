#pragma once
// Campaign battles: the battle fought over a city when the player attacks a
// neighbouring city (START_WAR) or a computer faction attacks one of the
// player's cities (START_WAR2), the win/loss check that ends it
// (PLOT_CHECK_CONDTION) and the outcome written back into the campaign.
//
// The campaign map runner owns the three handlers; installCampaignBattle()
// (a start-up step) fills them in through bigMapBattleHooks(), so the runner
// calls startWar, startWar2 and checkConditions below.
//
//   startWar(&runner, sortie, "许昌", "新野");   // battle map up, or the city taken at once
//   ... the phase cycle and the units raise PLOT_CHECK_CONDTION ...
//   checkConditions(&runner, next);             // ends the battle, or calls next
//
// What the set-up leaves in the world state for the end of the battle (the
// cities, the generals who fought, the garrison, the free generals and the
// outcome blocks) is read again by the guards; everything but the garrison
// and the battle kind is kept by the battle autosave, and those two are
// derived again from the saved fields when a saved battle is restored.
//
// Everything runs on the main thread; a check, including a battle end, is
// over when the call returns.
#include <functional>
#include <string>
#include <vector>

#include "core/Value.h"

namespace campaign {

class BigMapRunner;

// ---- set-up ----------------------------------------------------------------------------------

// The player attacks targetCity from sortieCity with the generals of the
// sortie list ({uid} records, in order). A target without generals is taken
// at once without a battle; otherwise the battle map opens. `runner` may be
// null (the campaign map is then left as it is).
void startWar(BigMapRunner* runner, const core::Value& sortieList, const std::string& sortieCity,
              const std::string& targetCity);
// A computer faction attacks playerCity from attackingCity with the attacker
// list ({uid} records; every general of the attacking city).
void startWar2(BigMapRunner* runner, const core::Value& attackers, const std::string& attackingCity,
               const std::string& playerCity);

// The unit lists a campaign battle is built from (the set-up hands them to
// the world state's battle set-up). Exposed for the tests and the set-up.
struct CampaignBattleLists {
  core::Value playerList = core::Value::newTable();
  core::Value friendList = core::Value::newTable();
  core::Value enemyList = core::Value::newTable();
};
// The attack's lists from the current world state (reads the target city's
// roster and troops, the sortie city's troops, the win count and difficulty).
CampaignBattleLists attackLists(const core::Value& sortieList, const std::string& sortieCity,
                                const std::string& targetCity);
CampaignBattleLists defenceLists(const core::Value& attackers, const std::string& attackingCity,
                                 const std::string& playerCity);
// The outcome blocks of an attack / a defence, as the check walks them.
core::Value attackBlocks();
core::Value defenceBlocks();

// The names a sortie never frees: host generals that fall with their city.
const std::vector<std::string>& unfreeGeneralNames();

// ---- end check -------------------------------------------------------------------------------

// PLOT_CHECK_CONDTION: runs the outcome blocks stored in the world state;
// when a guard holds, its outcome is applied and the battle ends (the
// continuation is then never called); otherwise the dead units are swept and
// the continuation runs once.
void checkConditions(BigMapRunner* runner, std::function<void()> continuation);

// ---- outcomes --------------------------------------------------------------------------------

// The four guards: each returns true, after applying its outcome, when its
// end condition holds on the battle map, and false without a change otherwise.
bool conditionBattleWinTest();   // attack won: no enemy left
bool conditionBattleLoseTest();  // attack lost: no player left
bool conditionBattleWinTest2();  // defence won: no enemy left
bool conditionBattleLoseTest2(); // defence lost: no player left

// The end conditions alone.
bool noEnemyLeft();
bool noPlayerLeft();

// The outcomes alone, applied to the world state whatever the battle map
// shows.
void applyAttackWon();
void applyAttackLost();
void applyDefenceWon();
void applyDefenceLost();

// The tip texts of the outcomes.
inline constexpr const char* kAttackWonTip = "战斗胜利，缴获银两1000两，声望提升1";
inline constexpr const char* kDefenceWonTip = "战斗胜利，缴获银两2000两";
inline constexpr const char* kReloadTip = "读取大地图自动存档";

// ---- start-up ---------------------------------------------------------------------------------

// Installs the runner's three battle handlers and the battle-start handler
// that restores the garrison and battle kind of a saved campaign battle.
void installCampaignBattle();
// Takes both out again (tests).
void uninstallCampaignBattle();
// Registers installCampaignBattle() as a start-up step of the game.
void registerCampaignBattleStartupStep();

}  // namespace campaign
