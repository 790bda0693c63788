#pragma once
// The command records an AI strategy hands back for one unit's turn, and
// what a record is aimed at.
//
// A plan is one of: [none], [move], [attack], [magic], [heal], [move, attack],
// [move, magic]. Only a move is ever followed by another record; the runner
// (AiMgr::doCmds) carries the records out in order.
#include <string>
#include <string_view>
#include <vector>

#include "battle/General.h"
#include "rules/MagicInfo.h"

namespace ai {

namespace AiConst {
inline constexpr std::string_view CMD_ATTACK = "attack";
inline constexpr std::string_view CMD_MAGIC = "magic";
inline constexpr std::string_view CMD_HEAL = "heal";
inline constexpr std::string_view CMD_MOVE = "move";
inline constexpr std::string_view CMD_NONE = "none";

// The AI types, as battle definitions and scripts write them.
inline constexpr const char* AI_BEIDONG = "被动出击";
inline constexpr const char* AI_ZHUDONG = "主动出击";
inline constexpr const char* AI_JIANSHOU = "坚守原地";
inline constexpr const char* AI_GONGJI_WUJIANG = "攻击武将";
inline constexpr const char* AI_DAODA_DIDIAN = "到指定点";
inline constexpr const char* AI_GENSUI_WUJIANG = "跟随武将";
inline constexpr const char* AI_TAOZHI_DIDIAN = "逃至指定点";
}  // namespace AiConst

// What an attack or a strategy is aimed at: the unit on the aimed cell, the
// units the action would hit, the aimed cell, and the cell the unit acts
// from.
struct TargetInfo {
  battle::GeneralPtr mainTarget;
  battle::GeneralList targets;
  int row = 0;
  int col = 0;
  int moveRow = 0;
  int moveCol = 0;
};

// One command record. Fields by kind:
//   "attack": attacker, mainTarget, targets
//   "magic":  magicer, magicConfig, mainTarget, targets
//   "heal":   magicer, magicConfig, mainTarget
//   "move":   mover, moveRow, moveCol
//   "none":   nothing else
struct ActionCmd {
  std::string cmd;
  battle::GeneralPtr attacker;
  battle::GeneralPtr magicer;
  battle::GeneralPtr mover;
  battle::GeneralPtr mainTarget;
  battle::GeneralList targets;
  const rules::MagicInfoRow* magicConfig = nullptr;
  int moveRow = 0;
  int moveCol = 0;

  bool is(std::string_view kind) const { return cmd == kind; }
};

using ActionCmds = std::vector<ActionCmd>;

}  // namespace ai
