#pragma once
// The result panels: a unit's HP and MP change (and, for player units, its
// experience) run on the bars for four tenths of a second, then the panel
// hides itself and applies the change to the unit.
//
// GeneralHurtView is the short panel of friend and enemy units (4 x 2
// cells), PlayerHurtView the panel of player units (4 x 3 cells) with an EXP
// row and the spirit and rage gauges of units that hold a weapon or armour.
//
// A run, on the virtual clock of the panel's node:
//   0.1 s, 0.2 s, 0.3 s  the rows at 30 %, 60 % and 100 % of the change;
//   0.4 s                HIDE_ENEMY_HURT_VIEW / HIDE_PLAYER_HURT_VIEW, then
//                        the MP change, then General::subHp with the HP change
//                        and the run's continuation.
// The player panel gives its experience (unit, weapon, armour) at once,
// before anything is shown.
//
// One panel serves every entry of its kind, one at a time: an entry that
// arrives while the panel runs waits in the panel's queue (enqueue) and
// starts when the running one has applied its change, so every change is
// applied and every continuation runs once. Hiding a panel in the middle of
// a run ends the run at once: its change is applied and its continuation
// runs, so no chain waits for a panel that is gone.
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

#include "battle/General.h"
#include "battlemap/GeneralView.h"
#include "engine/Sprite.h"

namespace battlemap {

// What both result panels share: the run's state and the queue of entries
// waiting for the panel.
class HurtViewBase : public GeneralViewBasic {
 public:
  using GeneralViewBasic::GeneralViewBasic;

  // A run is shown and its change not yet applied.
  bool isRunning() const { return running_; }
  // Keeps a start for when the panel is free; runs it at once when it is.
  void enqueue(std::function<void()> start);
  std::size_t queuedCount() const { return pending_.size(); }

  // Stops the run's animation and hides the panel; a run that was still
  // going applies its change and continues its chain.
  void hide();

  // Sets row prop ("hp", "mp"; "exp" in the player panel) to currentValue -
  // damge kept within [0, maxValue]: its "%d / %d" text and its bar.
  virtual void updateProgress(double damge, double currentValue, double maxValue, std::string_view prop);

 protected:
  struct Run {
    battle::GeneralPtr general;
    int hpDamge = 0;
    int mpDamge = 0;
    std::function<void()> callback;
  };
  // Starts the timeline of a filled run; step(k) draws step k (1 .. 3).
  void startRun(Run run);
  virtual void step(int k) = 0;
  virtual std::string_view hideEvent() const = 0;
  // The end of the run at 0.4 s (or at hide()): applies the change.
  void finish();
  // The MP change: a loss with subMp, a gain with addMp.
  void applyMp(battle::General& general, int mpDamge) const;

  Run run_;
  int startHp_ = 0, startMp_ = 0;

 private:
  void pump();

  bool running_ = false;
  bool ending_ = false;
  int runSerial_ = 0;
  std::deque<std::function<void()>> pending_;
};

class GeneralHurtView : public HurtViewBase {
 public:
  static constexpr float WIDTH = 192;
  static constexpr float HEIGHT = 96;

  static std::shared_ptr<GeneralHurtView> create();
  GeneralHurtView() : HurtViewBase(WIDTH, HEIGHT) {}
  bool init() override;

  // Fills the panel for the unit and runs the change; callback (may be
  // empty) runs once the HP change has completed.
  void initFromGeneral(const battle::GeneralPtr& general, int hpDamge, int mpDamge,
                       std::function<void()> callback);

 protected:
  void step(int k) override;
  std::string_view hideEvent() const override;
};

class PlayerHurtView : public HurtViewBase {
 public:
  static constexpr float WIDTH = 192;
  static constexpr float HEIGHT = 144;
  static constexpr const char* EXP_ICON = "quelt/general/tile_view/exp.png";
  static constexpr const char* EXP_FG = "quelt/general/tile_view/exp_fg.png";
  static constexpr const char* WUQI_ICON = "quelt/general/tile_view/wuqi.png";
  static constexpr const char* FANGJU_ICON = "quelt/general/tile_view/fangju.png";

  static std::shared_ptr<PlayerHurtView> create();
  PlayerHurtView() : HurtViewBase(WIDTH, HEIGHT) {}
  bool init() override;

  // Gives the experience at once (unit, weapon, armour), fills the panel
  // with the values after it and runs the change.
  void initFromGeneral(const battle::GeneralPtr& general, int hpDamge, int mpDamge, int exp, int wuqiExp,
                       int fangjuExp, std::function<void()> callback);
  // The bottom row: the weapon icon with the spirit gauge when the weapon
  // slot holds an item, the armour icon with the rage gauge when the armour
  // slot does; hidden otherwise.
  void updateWuqiAndFangjuExp(const world::GeneralData::EquipPtr& equipWuqi,
                              const world::GeneralData::EquipPtr& equipFangju);
  // "exp" does nothing while the experience reads "Max".
  void updateProgress(double damge, double currentValue, double maxValue, std::string_view prop) override;

  battle::GeneralPtr general;
  engine::widgets::LoadingBarPtr expProgress;
  engine::LabelPtr expLabel;
  engine::SpritePtr wuqiSprite, fangjuSprite;
  engine::LabelPtr wuqiLabel, fangjuLabel;

 protected:
  void step(int k) override;
  std::string_view hideEvent() const override;

 private:
  bool expIsMax_ = false;
  int startExp_ = 0;
  int exp_ = 0;
};

}  // namespace battlemap
