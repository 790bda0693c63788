#pragma once
// The AI phase runner: plays a friend or enemy phase unit by unit.
//
// The phase cycle hands run() the side's units once their turn-begin effects
// are done. Each unit in turn is made the map's current unit, the map is
// brought to it (MOVE_TO_NODE), the strategy of its AI type plans its turn
// and doCmds carries the command records out through the map view's AI move
// and the attack sequences; the next unit starts inside the completion
// callback of the previous one, and the phase callback runs after the last.
// Dead and hidden units are passed over. Once BATTLE_OVER has been raised no
// further unit starts and the phase callback is never called.
//
// Events (units travel as battle::GeneralPtr, continuations as
// std::function<void()>):
//   ADD_NONTOUCH_LAYER / REMOVE_NONTOUCH_LAYER (reason text), with the
//     reasons "Ai Run Start", "Ai Run End" and "NormalAttack流程Start";
//   MOVE_TO_NODE (unit), handled synchronously by the map view;
//   GENERAL_AI_MOVE (mover, row, col, continuation): the map view walks the
//     unit and calls the continuation once, also when it cannot walk;
//   REFRESH_GENERALS (battle::GeneralList): the phase's units, ready again.
// BATTLE_START and BATTLE_OVER are handled from start-up on.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/ActionCmd.h"
#include "ai/AiStrategies.h"
#include "battle/General.h"
#include "rules/MagicInfo.h"

namespace ai {

// The sequences the runner starts; each marks the acting unit's action done
// and then calls the completion once. The battle's own sequences unless a
// test replaces them.
struct AiSequences {
  std::function<void(const battle::GeneralPtr& attacker, const battle::GeneralPtr& mainTarget,
                     const battle::GeneralList& targets, std::function<void()> finalCallback)>
      normalAttack;
  std::function<void(const battle::GeneralPtr& magicer, const rules::MagicInfoRow& magicConfig,
                     const battle::GeneralPtr& mainTarget, const battle::GeneralList& targets,
                     std::function<void()> finalCallback)>
      magicAttack;
  std::function<void(const battle::GeneralPtr& attacker, int row, int col, std::function<void()> finalCallback)>
      bigAttack;
};

namespace AiMgr {

// The idle command's statuses and MP.
inline constexpr const char* STATUS_XULI = "蓄力状态";
inline constexpr const char* STATUS_FANGYU = "防御状态";
inline constexpr int XULI_MP = 10;
inline constexpr int FANGYU_MP = 1;

using StrategyFactory = std::function<std::unique_ptr<AiStrategy>()>;

// AI type -> strategy class, seven rows.
const std::vector<std::pair<std::string, StrategyFactory>>& AI_CLASSES();
// The one strategy instance made for an AI type so far; null before its
// first use.
AiStrategy* getCachedStrategy(std::string_view aiType);

// False from BATTLE_START, true from BATTLE_OVER (false before any battle).
bool isBattleDone();

// Plays one phase of `side` ("friend" or "enemy"; no decision depends on it)
// and returns at once; callback runs once after the last unit.
void run(const battle::GeneralList& generalList, std::string_view side, std::function<void()> callback);

// The acting order: units on recovery terrain, then injured units, then the
// others; within each group by script index, then in list order.
battle::GeneralList _sortMoveQueue(const battle::GeneralList& generals);

// One unit's plan by the strategy of aiType ("主动出击" for a missing or
// unknown type); [none] for a unit that cannot act (confused, or done).
ActionCmds runAi(const battle::GeneralPtr& general, const std::optional<std::string>& aiType);

// Carries out the record at `index` (from 1) and, after a move, the records
// behind it; a missing record counts as "none". callback runs exactly once,
// when the unit's turn is over.
void doCmds(const battle::GeneralPtr& general, int index, const ActionCmds& actionCmds,
            std::function<void()> callback);

// The handlers of BATTLE_START and BATTLE_OVER.
void battleStart();
void battleOver();

// Registers the two handlers (again after the event bus was reset).
void init();
// Back to the start state of the process: handlers removed, strategies
// forgotten, no battle seen, the battle's own sequences (tests).
void reset();

AiSequences& sequences();
void resetSequences();

}  // namespace AiMgr

// The AI's start-up step: registers the BATTLE_START and BATTLE_OVER handlers.
void registerAiStartupStep();

}  // namespace ai
