#pragma once
// The End-turn ("结束回合") and Retreat ("撤退") buttons in the bottom-left
// corner of the battle map (End-turn 80 x 48 at (20, 20), Retreat 48 x 48
// beside it), fixed on screen above the field and above the
// input blocker.
//
// Both act only in the player phase, while no phase cycle runs and the map is
// not blocked (a press at any other time is ignored): End-turn ends the
// player's phase (every player unit that has not acted ends its action) and
// starts the next phase; outside story battles it also writes the battle
// autosave. Retreat asks "是否撤退"; on "是" every shown living player unit
// falls and the win/loss check runs at once, so the battle ends there as a
// loss without waiting for the computer phases (should the check let the
// battle go on, the player's phase ends as with End-turn). In a battle where
// the player commands no unit (versus, watched), Retreat acts in any phase
// and the friend side falls instead.
#include <memory>

#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "ui/Dialog.h"

namespace battlemap {

class MapView;

class NewTurnView : public engine::Node {
 public:
  static constexpr const char* BUTTON_IMAGE = "quelt/general/info_view/button.png";
  // End-turn's width; Retreat (one cell) stands 8 px to its right.
  static constexpr float END_TURN_WIDTH = 80;

  static std::shared_ptr<NewTurnView> create();
  bool init() override;

  // Whether a press would act now.
  bool canAct() const;
  // Whether Retreat would act now (canAct, or any time while a watched
  // battle runs).
  bool canRetreat() const;
  void onEndTurn();
  void onRetreat();
  // A player phase in which the player's side has no shown living unit (a
  // versus battle, a side that has fallen or not come out yet) passes at
  // once, as if End-turn were pressed: nothing would ask the player to press
  // it. True when it passed.
  bool passEmptyPlayerPhase();

  const engine::widgets::ButtonPtr& getEndTurnButton() const { return endTurnButton_; }
  const engine::widgets::ButtonPtr& getRetreatButton() const { return retreatButton_; }
  // The retreat question while it is open.
  ui::DialogPtr getRetreatDialog() const { return retreatDialog_.lock(); }

 private:
  std::shared_ptr<MapView> mapView() const;
  void retreatConfirmed();
  // The player commands no unit of this battle.
  static bool isWatched();
  // The work of End-turn, once the press is known to act.
  void endPlayerPhase();

  engine::widgets::ButtonPtr endTurnButton_;
  engine::widgets::ButtonPtr retreatButton_;
  std::weak_ptr<ui::Dialog> retreatDialog_;
};

}  // namespace battlemap
