#pragma once
// The phase cycle of a battle: player, friend, enemy, then the player again in
// the next round.
//
// TurnLayer::start begins one phase: a banner ("我军阶段 晴", with the round
// for the player phase) on the running scene for AliveTime under the input
// blocker, then the phase itself: the phase text (the player phase raises the
// round count), the owner's win/loss check, and in its continuation the
// turn-begin step of every shown living unit of the side, one after another.
// The player phase then waits for the End-turn button; the friend and enemy
// phases hand their units to the battle AI, whose callback starts the next
// phase. A check that ends the battle never calls back, so the cycle stops.
//
// A cycle belongs to the battle map view that was running when it started;
// a banner or a step that outlives that view begins nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "battle/General.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"

namespace battlemap {

class MapView;

// Where a phase hands its work: each unit's turn-begin effects and the AI's
// run over a side (each calls its callback once, or never when the battle
// ends meanwhile). Tests put stand-ins here.
struct PhaseServices {
  std::function<void(const battle::GeneralPtr& general, std::function<void()> callback)> turnBegin;
  std::function<void(const battle::GeneralList& units, const std::string& side, std::function<void()> callback)>
      aiRun;
};
PhaseServices& phaseServices();
// Back to the game's own: the unit's turnBegin and the battle AI.
void resetPhaseServices();

class TurnLayer : public engine::LayerColor {
 public:
  // Phase ids; after a friend phase comes id + 1 (enemy), after an enemy one
  // id + 1 (player).
  enum Turn : int { FriendTurn = 1, EnemyTurn = 2, PlayerTurn = 3 };
  static constexpr float AliveTime = 0.3f;
  // On the running scene: above the battle map view, below tips and dialogs.
  static constexpr int ZORDER = 200;

  // Starts a phase for the running battle: the friend phase when turn is
  // absent and a friend unit is shown, else the enemy phase. The banner is
  // on the scene when this returns; nothing is waited for.
  static std::shared_ptr<TurnLayer> start(int rounds, std::optional<int> turn = std::nullopt);

  TurnLayer(int rounds, int turn, std::weak_ptr<MapView> battle);
  bool init() override;

  int getRounds() const { return rounds_; }
  int getTurn() const { return turn_; }
  const engine::LabelPtr& getTitleLabel() const { return title_; }
  // Null outside the player phase.
  const engine::LabelPtr& getRoundLabel() const { return roundLabel_; }

  // The main text of a phase's banner: the phase and the round's weather.
  static std::string titleText(int turn, int rounds);

 private:
  static std::shared_ptr<TurnLayer> startFor(std::weak_ptr<MapView> battle, int rounds, std::optional<int> turn);
  friend struct PhaseSteps;

  int rounds_;
  int turn_;
  std::weak_ptr<MapView> battle_;
  engine::LabelPtr title_;
  engine::LabelPtr roundLabel_;
};

}  // namespace battlemap
