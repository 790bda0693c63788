#pragma once
// The unit sprite and the two one-shot effect sprites of the battle map.
//
// Animation plays a unit's named actions ("stand_down", "move_left",
// "attack_up", "dead", "hurt", "excitation" ...) in four facings. A set may
// hold right-facing frames of its own ("<id>_<kind>_right_<i>.png" in the
// sheet, the rows after the others in the strips), drawn so that the mark on
// a figure reads the right way round; a right-facing action the set lacks is
// the left-facing one mirrored. Sprite ids below 160
// come from a sprite sheet "quelt/char/<id>" with frames
// "<id>_<action>_<i>.png", every action lasting 0.4 s; ids of 160 and above
// come from three strip pictures "quelt/char/<id>_1.png" .. "_3.png" (attack;
// move, stand and dead; defense, hurt and excitation). Attack frames are
// 64 x 64 and drawn 8 px further left and down than the 48 x 48 cell.
//
// The animations are registered by name ("<id>_<action>") in the shared,
// reference-counted animation cache, so every unit with the same sprite id
// plays the same animations. A sprite holds its sheet and animations until it
// leaves the scene, or until it loads another set (a class change), which
// releases the old set first.
//
//   auto sprite = battle::Animation::create();
//   sprite->loadAnimation(*config, unit.get());
//   sprite->playAction("attack_right", {.callback = [] { ... }});
//
// AA and BigA are effects of a numbered picture sequence on one cell (a hit
// of a physical attack, 0.2 s a frame; a special attack, 0.1 s a frame) that
// play once, call back and remove themselves.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UnitView.h"
#include "engine/Sprite.h"
#include "engine/sheets/Animation.h"
#include "rules/ArmyInfo.h"
#include "rules/BigAttackInfo.h"
#include "rules/GeneralInfo.h"

namespace battle {

class Animation;
using AnimationPtr = std::shared_ptr<Animation>;

// How an action of the unit sprite plays.
struct ActionParams {
  bool isLoop = false;
  float delay = 0;                  // seconds before the action starts
  std::function<void()> callback;   // one-shot: when the run ends
  bool removeWhenFinished = false;  // one-shot: the sprite leaves its parent at the end

  static ActionParams looping() {
    ActionParams p;
    p.isLoop = true;
    return p;
  }
};

class Animation : public engine::Sprite {
 public:
  // Sprite ids from this one on are drawn from strips.
  static constexpr int FIRST_STRIP_ID = 160;
  // Every sheet action lasts this long, whatever its frame count.
  static constexpr float SHEET_ACTION_TIME = 0.4f;
  // Time per frame of the three strips.
  static constexpr float STRIP_ATTACK_DELAY = 0.12f;
  static constexpr float STRIP_MOVE_DELAY = 0.1f;
  static constexpr float STRIP_DEFENSE_DELAY = 0.12f;
  // How far attack frames reach beyond the cell on each side.
  static constexpr float ATTACK_FRAME_SHIFT = 8;

  using PlayParams = ActionParams;

  static AnimationPtr create();
  Animation();

  // Builds and registers every action of the config. `general` decides the
  // protagonist rule (its sprite follows the protagonist's army type) and may
  // be null.
  void loadAnimation(const rules::GeneralAnimation& animationConfig, const UnitView* general = nullptr);

  // Plays "<kind>_<facing>" or a facing-less action ("dead", "hurt",
  // "excitation"). Asking for the action set last while it still plays (or
  // loops) changes nothing and calls the callback at once; a one-shot action
  // that has ended plays again. An action the set does not have shows
  // nothing new and calls the callback at once. Only the frame animation is
  // replaced: tints, fades and blinks running on the sprite go on.
  void playAction(const std::string& action, PlayParams params = {});
  // Shows one sheet frame, "<id>_<action>_<dir>_<index>.png" (or without dir);
  // "right" without a frame of its own is "left" mirrored.
  void displayFrame(const std::string& action, const std::string& dir, int index);

  // Releases what the sprite registered.
  void onExit() override;

  // The sprite id in use, and the sheet path without extension.
  const std::string& getSpriteName() const { return name_; }
  const std::string& getRes() const { return res_; }
  // The animation names this sprite holds in the shared cache.
  const std::vector<std::string>& getAnimationCaches() const { return animationCaches_; }
  // The action set last, as requested ("attack_right" keeps "right").
  const std::string& getCurAction() const { return curAction_; }
  // The action set last is still playing (a loop always is).
  bool isActionPlaying() const { return looping_ || oneShotRunning_; }
  // A one-shot action that someone waits for (it was given a callback) is playing.
  bool isOneShotAwaited() const { return oneShotRunning_ && oneShotAwaited_; }
  // The sheet of the current set was added (ids below 160).
  bool holdsSheet() const { return sheetHeld_; }
  // The animation this sprite plays for an action name ("attack_left"), or null.
  engine::AnimationPtr getActionAnimation(const std::string& action) const;

  // The protagonist's sprite id for an army type; none for a type outside the table.
  static std::optional<std::string> protagonistSpriteId(std::string_view armyType);
  static bool usesStrips(const std::string& spriteId);

 private:
  void release();
  // `whole`: null unless every frame of the action is there.
  engine::AnimationPtr buildSheetAction(const rules::GeneralAction& action, bool whole = false) const;
  engine::AnimationPtr buildStripAction(const std::string& action, bool whole = false) const;
  void registerAction(const std::string& action, engine::AnimationPtr built);

  std::string name_;
  std::string res_;
  std::vector<std::string> animationCaches_;
  std::map<std::string, engine::AnimationPtr> animations_;  // by action name
  std::string curAction_;
  bool looping_ = false;
  bool oneShotRunning_ = false;
  bool oneShotAwaited_ = false;
  unsigned playCount_ = 0;  // tells a finished run from one that was replaced
  bool sheetHeld_ = false;
};

// An effect row as the two effect sprites read it.
struct EffectInfo {
  std::string id;    // picture number
  int length = 0;    // frame count
  std::string name;  // cache name of the animation
};

// The one-shot effect of a numbered picture sequence "<folder>/<id>_<i>.png",
// i = 1 .. length, each picture a whole 48 x 48 frame.
class EffectSprite : public engine::Sprite {
 public:
  EffectSprite(std::string folder, EffectInfo info, float delay, std::function<void()> callback);
  bool init() override;
  void onExit() override;
  const EffectInfo& getInfo() const { return info_; }
  float getFrameDelay() const { return delay_; }

 private:
  std::string folder_;
  EffectInfo info_;
  float delay_;
  std::function<void()> callback_;
  bool held_ = false;
};

// A hit effect of a physical attack, 0.2 s a frame ("quelt/aa/").
class AA : public EffectSprite {
 public:
  static constexpr float FRAME_DELAY = 0.2f;
  AA(const rules::AARow& info, std::function<void()> callback = nullptr);
  static std::shared_ptr<AA> create(const rules::AARow& info, std::function<void()> callback = nullptr);
};

// A special-attack effect on one hit cell, 0.1 s a frame ("quelt/big_attack/").
class BigA : public EffectSprite {
 public:
  static constexpr float FRAME_DELAY = 0.1f;
  BigA(const rules::BigAttackRow& info, std::function<void()> callback = nullptr);
  static std::shared_ptr<BigA> create(const rules::BigAttackRow& info, std::function<void()> callback = nullptr);
};

// The pieces of `str` between occurrences of `delimiter` (matched as plain
// text); none when either is missing or empty.
std::optional<std::vector<std::string>> stringSplit(std::optional<std::string_view> str,
                                                    std::optional<std::string_view> delimiter);

}  // namespace battle
