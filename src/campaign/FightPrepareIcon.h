#pragma once
// The general icons of the sortie selection screen.
//
// OpitionalGeneralButton is a candidate: one general of the sortie city with
// his name, level and unit icon. A tap toggles it between chosen and not
// chosen and reports the change on the event bus (GENERAL_BUTTON_PRESSED with
// the uid and true or false); a tap on a disabled icon, or on an icon that
// cannot be chosen because the screen is full, only asks for the general's
// information (GENERAL_INFO_REFRESHED). For MIDDLE_ANIMATION_TIME after each
// change the icon ignores further taps, so a quick double tap chooses once.
//
// SelectedGeneralButton is the bare unit icon the screen puts into a slot for
// each general who goes.
//
// The unit icon: the protagonist always shows the top-left 48 x 48 of the
// strip "quelt/char/160_2.png"; any other general shows, by his sprite id,
// the frame "<id>_stand_down_0.png" of the sheet "quelt/char/<id>" below 160,
// or the top-left 48 x 48 of "quelt/char/<id>_2.png" from 160 on.
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Widget.h"

namespace campaign {

// Where a unit icon comes from: a frame of a unit sheet, or the top-left
// 48 x 48 of a strip picture.
struct GeneralIconSource {
  std::string sheet;  // "quelt/char/<id>" when the icon is a frame of it
  std::string frame;  // "<id>_stand_down_0.png"
  std::string image;  // "quelt/char/<id>_2.png" when the icon is a strip's corner
  bool operator==(const GeneralIconSource&) const = default;
};

// The icon of a general by the rule above. `fallbackToHero`: a general without
// a sprite id uses the protagonist's. None when there is no sprite id to use.
std::optional<GeneralIconSource> generalIconSource(const std::string& uid, bool fallbackToHero);
// A sprite showing that icon (an empty sprite when there is none).
engine::SpritePtr createGeneralIconSprite(const std::optional<GeneralIconSource>& source);

// The sheet both icons hold while they are on the scene.
inline constexpr const char* GENERAL_ICONS_RES = "quelt/general/icon/general_icons";
inline constexpr const char* FIGHT_GENERAL_BUTTON_LAYOUT = "quelt/ui/FightGeneralButton.csb";

class OpitionalGeneralButton;
using OpitionalGeneralButtonPtr = std::shared_ptr<OpitionalGeneralButton>;

class OpitionalGeneralButton : public engine::Node {
 public:
  enum class Status { None, Normal, Selected, Disabled };

  static OpitionalGeneralButtonPtr create(const std::string& uid);

  explicit OpitionalGeneralButton(std::string uid);
  bool init() override;
  void onExit() override;

  // The screen's grid cell: Root's content size times Root's x scale.
  float getWidth() const;
  float getHeight() const;
  // Places Root (not the whole node) with the given anchor at (x, y).
  void align(const engine::Vec2& anchor, float x, float y);

  void selected();
  void normal();
  void disabled();
  // A chosen icon keeps its effect whatever the flag, so it can be un-chosen.
  void setNoTouchEffect(bool flag);

  // The tap on Root (also what the touch handler runs).
  void onTap();

  const std::string& getUid() const { return uid_; }
  Status getStatus() const { return status_; }
  bool isNoEffect() const { return isNoEffect_; }
  bool isInAnimation() const { return isInAnimation_; }
  const std::optional<GeneralIconSource>& getIconSource() const { return iconSource_; }
  const engine::widgets::WidgetPtr& getRoot() const { return root_; }
  const engine::SpritePtr& getIconSprite() const { return icon_; }
  const engine::widgets::TextPtr& getNameLabel() const { return nameLabel_; }
  const engine::widgets::TextPtr& getLevelLabel() const { return levelLabel_; }

 private:
  void startAnimation();

  std::string uid_;
  Status status_ = Status::None;
  bool isNoEffect_ = false;
  bool isInAnimation_ = false;
  bool holdsIcons_ = false;
  std::optional<GeneralIconSource> iconSource_;
  engine::NodePtr layout_;
  engine::widgets::WidgetPtr root_;
  engine::widgets::TextPtr nameLabel_, levelLabel_;
  engine::NodePtr iconHolder_;
  engine::SpritePtr icon_;
};

class SelectedGeneralButton;
using SelectedGeneralButtonPtr = std::shared_ptr<SelectedGeneralButton>;

// Anchored at its bottom-left corner.
class SelectedGeneralButton : public engine::Sprite {
 public:
  static SelectedGeneralButtonPtr create(const std::string& uid);

  explicit SelectedGeneralButton(std::string uid);
  bool init() override;
  void onExit() override;

  // The darker look of a general who must go.
  void mustSelected();

  const std::string& getUid() const { return uid_; }
  const std::optional<GeneralIconSource>& getIconSource() const { return iconSource_; }

 private:
  std::string uid_;
  bool holdsIcons_ = false;
  std::optional<GeneralIconSource> iconSource_;
};

}  // namespace campaign
