#pragma once
// The monthly rest turn: one tap on the home base's rest button lets a month
// of the campaign pass. The player's generals recover from fatigue, the rest
// count advances (new tavern generals at 10 and 30, the two tiger battles at
// 20 and 40), the computer factions expand, recruit and may attack one of the
// player's cities, the player's cities pay taxes, the unification endgame
// advances, and the month's report is shown and the campaign autosaved.
//
// Everything it changes is world state (world::gameData()); the turn itself
// keeps nothing between taps except the runner of the last tiger battle it
// started, which outlives the home-base bar that started it.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace campaign {

// What the turn needs of the home-base bar that runs it.
struct RestTurnBar {
  // Hides the bar (the screens it opened stay as they are) and switches its
  // buttons off; called before a tiger battle starts.
  std::function<void()> hideAndDisable;
  // Whether the bar is still on the scene at the turn's end (an attack on a
  // player city takes it down).
  std::function<bool()> isOnScene;
  // Sets the recruit menu's money label; the shop screen's money title is set
  // through the world state's home-base hook.
  std::function<void(const std::string& moneyText)> setRecruitMoney;
};

// Runs one rest turn.
void xiuxiFunc(const RestTurnBar& bar);

// The computer factions' recruiting: for every city of theirs and army type
// it recruits, a draw from 1 to 3; a 1 adds a soldier where the city has
// generals, up to 15 of the type. Also run after every confirmed transfer.
void recruitTick();

// The per-battle counters a tiger battle starts from (the other members of
// the battle scratch, the story flag among them, keep their values).
void initWarVariable();

// The runner of the last tiger battle the rest turn started, if it is still
// anywhere (the scene owns it).
engine::NodePtr curPlotRunner();

// Combined strength of a general: the sum of the seven ratings of its rule
// row (a uid without a row of its own uses the row without its digits; the
// protagonist the row "主角"); 0 without a row.
double getZongHeZhanLi(const std::string& uid);
// Combined strength of a city: its generals' strengths plus, for every army
// type it holds soldiers of, price x count / 20 (fractions kept).
double getZongHeZhanLi2(const std::string& city);

}  // namespace campaign
