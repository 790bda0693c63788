#pragma once
// The duel view: a scripted one-on-one duel between two units of the running
// battle, shown above the battle map.
//
// The view covers 90 % of the screen with the duel backdrop; everything on it
// (the duellists, their heads and names, the start banner, the speech boxes)
// is placed in the backdrop picture's own pixels. The battle script plays the
// duel step by step through the duel events, each with a continuation called
// once; nothing is rolled and the battle's units are left as they were.
//
// The battle map opens the view on PK_SHOW_VIEW; the view handles PK_PREPARE,
// PK_GENERAL_SHOW, PK_SHOW_START, PK_SHOW_DIALOG, PK_GENERAL_ACTION,
// PK_GENERAL_ATTACK, PK_GENERAL_ATTACK2, PK_GENERAL_DIE and PK_OVER while it
// is on the scene; PK_OVER removes it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/Animation.h"
#include "core/EventMgr.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "ui/GraySprite.h"

namespace battlemap {

// One duellist: the battle unit's sprite enlarged, facing "left" or "right".
class PkGeneral : public engine::Node {
 public:
  static constexpr float FIX_SCALE = 1.5f;
  static constexpr float LONG_DISCTANCE = 48 * FIX_SCALE;  // 72 px
  static constexpr float SHORT_DISTANCE = LONG_DISCTANCE / 2;
  static constexpr float FAR_DISTANCE = LONG_DISCTANCE * 2;
  static constexpr float STEP_TIME = 0.2f;
  static constexpr float FADE_TIME = 0.4f;
  static constexpr float FLASH_TIME = 0.1f;

  static std::shared_ptr<PkGeneral> create(const std::string& uid, const std::string& dir);
  PkGeneral(std::string uid, std::string dir) : uid_(std::move(uid)), dir_(std::move(dir)) {}
  bool init() override;

  // The names of the duel's actions and of its attacks (PkGeneralAction and
  // PkGeneralAttack2 name an action, PkGeneralAttack an attack); the battle
  // script reader refuses any other.
  static bool isAction(std::string_view name);
  static bool isAttack(std::string_view name);

  // Plays a duel action ("无", "后退", "攻击", "命中" ...); callback as each
  // action says. An action outside the duel's vocabulary is logged and the
  // callback runs at once, so the script goes on.
  void showAnimation(const std::string& action, std::function<void()> callback = nullptr);
  // Fades in from transparent (callback after 0.5 s) / out (after 0.4 s).
  void show(std::function<void()> callback = nullptr);
  void hide(std::function<void()> callback = nullptr);
  // An exposure flash of 0.1 s.
  void highlight();
  // A walking step along the facing (isFront) or away from it, 0.2 s.
  void move(bool isFront, float distance, std::function<void()> callback = nullptr);
  void turn();

  const std::string& getName() const { return name_; }
  const std::string& getHeadIcon() const { return headIcon_; }
  const std::string& getDir() const { return dir_; }
  const std::string& getUid() const { return uid_; }
  // Half the distance between the two duellists at their stations.
  float getOffset() const { return LONG_DISCTANCE; }
  // The unit sprite (null when the battle has no living unit of that uid).
  const battle::AnimationPtr& getSprite() const { return sprite_; }

 private:
  void play(const std::string& action, bool loop, std::function<void()> callback);
  void after(float seconds, std::function<void()> callback);

  std::string uid_;
  std::string dir_;
  std::string name_;
  std::string headIcon_;
  battle::AnimationPtr sprite_;
};
using PkGeneralPtr = std::shared_ptr<PkGeneral>;

class PkView : public engine::Node {
 public:
  static constexpr const char* FOLDER = "quelt/pk/";

  // 90 % of the screen, rounded.
  static float viewWidth();
  static float viewHeight();

  static std::shared_ptr<PkView> create();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // The duel events' handlers, each with its event's arguments in order.
  void prepare(const std::string& generalId1, const std::string& generalId2, std::function<void()> callback);
  void generalShow(bool isLeftGeneral, const std::string& content, const std::string& action,
                   std::function<void()> callback);
  void showStart(std::function<void()> callback);
  void showDialog(bool isLeftGeneral, const std::string& content, std::function<void()> callback);
  void generalAction(bool isLeftGeneral, const std::string& action, std::function<void()> callback);
  void generalAttack(bool isLeftGeneral, const std::string& action, bool isNoHited, std::function<void()> callback);
  void generalAttack2(bool isLeftGeneral, const std::string& action, bool isCritAttack,
                      std::function<void()> callback);
  void generalDie(bool isLeftGeneral, std::function<void()> callback);
  void over(std::function<void()> callback);

  // The parts, for the tests and the pictures.
  const engine::SpritePtr& getBackground() const { return bg_; }
  const engine::NodePtr& getForeground() const { return fg_; }
  // The backdrop's own size: the space the duel is placed in.
  engine::Size getBgSize() const;
  const PkGeneralPtr& getLeftGeneral() const { return leftGeneral_; }
  const PkGeneralPtr& getRightGeneral() const { return rightGeneral_; }
  const ui::GraySpritePtr& getLeftHead() const { return leftHead_; }
  const ui::GraySpritePtr& getRightHead() const { return rightHead_; }
  const engine::LabelPtr& getVsLabel() const { return vsLabel_; }
  const engine::NodePtr& getRightIntro() const { return rightIntro_; }
  const engine::LabelPtr& getStartLabel() const { return startLabel_; }
  // The speech box standing, or null.
  engine::NodePtr getDialogBox() const { return dialogBox_.lock(); }

 private:
  PkGeneralPtr selected(bool isLeft) const { return isLeft ? leftGeneral_ : rightGeneral_; }
  PkGeneralPtr other(bool isLeft) const { return isLeft ? rightGeneral_ : leftGeneral_; }
  void after(float seconds, std::function<void()> callback);

  engine::SpritePtr bg_;
  engine::NodePtr fg_;
  PkGeneralPtr leftGeneral_, rightGeneral_;
  ui::GraySpritePtr leftHead_, rightHead_;
  engine::LabelPtr vsLabel_;
  engine::NodePtr rightIntro_;
  engine::LabelPtr startLabel_;
  std::weak_ptr<engine::Node> dialogBox_;
  core::EventTable handlers_;
};
using PkViewPtr = std::shared_ptr<PkView>;

}  // namespace battlemap
