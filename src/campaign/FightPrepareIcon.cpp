/*
 * Draws the generals' icons of the battle preparation, both as tappable candidates and as slot
 * pictures. generalIconSource turns a uid into either a strip image or a sheet with a frame name,
 * and showIcon puts that on a sprite. The candidate button loads the unit sheet, keeps the normal,
 * selected or disabled state and reports taps through events; the slot icon loads no unit sheet
 * and relies on the candidate's. Both hold the shared icon frames from init until onExit.
 */
#include "campaign/FightPrepareIcon.h"

#include <charconv>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/ResMgr.h"
#include "engine/Log.h"
#include "engine/widgets/LayoutLoader.h"
#include "rules/ResPathInfo.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"
#include "world/GeneralDataConst.h"
#include "world/GeneralDataMgr.h"
#include "world/GeneralWorld.h"

namespace campaign {

namespace {

constexpr int STRIP_ID_FROM = 160;  // sprite ids from here on are drawn from strips
constexpr float ICON_SIZE = 48;
// Used for selected and disabled icons alike; the red level text is what sets a disabled one
// apart.
const engine::Color3B SELECTED_TINT{100, 100, 100};
const engine::Color3B MUST_TINT{50, 50, 50};
const engine::Color3B NO_TINT{255, 255, 255};

// Accepts a resource id stored as text or as a number; any other kind of value gives an empty
// string.
std::string textOf(const core::Value& v) {
  if (auto s = v.string()) return *s;
  if (auto n = v.integer()) return std::to_string(*n);
  return {};
}

// The whole text must be a number that fits an int: "160" gives 160, while "160a", an empty text
// or an overflow gives nothing.
std::optional<int> wholeNumber(const std::string& s) {
  int n = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
  return n;
}

// Names the whole strip, for example "quelt/char/160_2.png" for "160"; showIcon then cuts the icon
// from its corner.
GeneralIconSource stripCorner(const std::string& id) {
  GeneralIconSource s;
  s.image = "quelt/char/" + id + "_2.png";
  return s;
}

// The sprite id of a general's icon: the text before the first "_" of its
// icon frame name.
std::string spriteIdOf(const std::string& uid) {
  const auto frame = rules::InfoUtil::getPath(textOf(world::GeneralDataMgr::getProp(uid, world::GeneralDataConst::PROP_RES)),
                                              "generalIcon");
  if (!frame || frame->empty()) return {};
  // Without a "_" find gives npos and the whole name is taken as the id.
  return frame->substr(0, frame->find('_'));
}

// Identifies the node as holder of the frames, so adding and removing must pass the same node.
// shared_from_this needs an owning shared_ptr, so this works from init on but not in a
// constructor.
core::ResMgr::Holder holderOf(const engine::Node& node) {
  return std::static_pointer_cast<const void>(node.shared_from_this());
}

}  // namespace

// Fills either image or sheet with frame, never both, and callers tell the cases apart by which is
// empty. Id "200" gives the strip "quelt/char/200_2.png"; id "12" gives the sheet "quelt/char/12"
// and the frame "12_stand_down_0.png".
std::optional<GeneralIconSource> generalIconSource(const std::string& uid, bool fallbackToHero) {
  // The protagonist's sprite follows his army type like everyone else's.
  std::string id = spriteIdOf(uid);
  // With the fallback an unknown general still gets a picture, the strip of the first strip id;
  // without it the caller gets nothing.
  if (id.empty() && fallbackToHero) return stripCorner(std::to_string(STRIP_ID_FROM));
  if (id.empty()) return std::nullopt;
  const auto n = wholeNumber(id);
  // An id that is not a number counts as a sheet name.
  if (n && *n >= STRIP_ID_FROM) return stripCorner(id);
  GeneralIconSource s;
  s.sheet = "quelt/char/" + id;
  s.frame = id + "_stand_down_0.png";
  return s;
}

namespace {

// Without a source the sprite stays as it is. A sheet frame must be loaded beforehand; a missing
// one is only logged.
void showIcon(engine::Sprite& sprite, const std::optional<GeneralIconSource>& source) {
  if (!source) return;
  if (!source->image.empty()) {
    if (sprite.setTexture(source->image)) sprite.setTextureRect(engine::Rect(0, 0, ICON_SIZE, ICON_SIZE));
  } else if (!sprite.setSpriteFrame(source->frame)) {
    engine::logError("没有武将图标：", source->frame);
  }
}

}  // namespace

// Gives a sprite even when no picture was found, so the caller can place and tint it all the same.
engine::SpritePtr createGeneralIconSprite(const std::optional<GeneralIconSource>& source) {
  auto sprite = engine::Sprite::create();
  showIcon(*sprite, source);
  return sprite;
}

// ---- candidate icon ---------------------------------------------------------------------------

OpitionalGeneralButtonPtr OpitionalGeneralButton::create(const std::string& uid) {
  return engine::make<OpitionalGeneralButton>(uid);
}

OpitionalGeneralButton::OpitionalGeneralButton(std::string uid) : uid_(std::move(uid)) {}

bool OpitionalGeneralButton::init() {
  core::ResMgr::addSpriteFrames(GENERAL_ICONS_RES, ".png", holderOf(*this));
  // Makes onExit release the frames once, however often it runs.
  holdsIcons_ = true;

  layout_ = engine::widgets::loadLayout(FIGHT_GENERAL_BUTTON_LAYOUT);
  addChild(layout_);
  root_ = std::dynamic_pointer_cast<engine::widgets::Widget>(ui::UIHelper::seekNodeByName(layout_, "Root"));
  nameLabel_ = std::dynamic_pointer_cast<engine::widgets::Text>(ui::UIHelper::seekNodeByName(layout_, "NameLabel"));
  levelLabel_ = std::dynamic_pointer_cast<engine::widgets::Text>(ui::UIHelper::seekNodeByName(layout_, "LevelLabel"));
  iconHolder_ = ui::UIHelper::seekNodeByName(layout_, "GeneralIcon");
  // Also catches a control of the wrong type, because the casts above then give null. Later
  // methods use these members without checking them.
  if (!root_ || !nameLabel_ || !levelLabel_ || !iconHolder_) {
    engine::logError("武将按钮布局缺少控件：", FIGHT_GENERAL_BUTTON_LAYOUT);
    return false;
  }

  nameLabel_->setString(world::shownName(uid_));
  const core::Value level = world::GeneralDataMgr::getProp(uid_, world::GeneralDataConst::PROP_LEVEL);
  // A general without a whole-number level shows the one from getKestrinLevel.
  const std::int64_t lv = level.integer().value_or(world::GeneralDataMgr::getKestrinLevel());
  levelLabel_->setString("Lv. " + std::to_string(lv));
  levelLabel_->setTextColor(engine::Color4B(ui::FontWhiteColor.r, ui::FontWhiteColor.g, ui::FontWhiteColor.b, 255));

  iconSource_ = generalIconSource(uid_, true);
  // Has to come before the sprite is created, which looks its frame up by name. No holder is
  // passed and onExit does not remove this sheet, so slot icons can use it too. Strip icons have
  // no sheet to load.
  if (iconSource_ && !iconSource_->sheet.empty()) core::ResMgr::addSpriteFrames(iconSource_->sheet);
  icon_ = createGeneralIconSprite(iconSource_);
  const engine::Size hs = iconHolder_->getContentSize();
  icon_->setPosition(hs.width / 2, hs.height / 2);
  iconHolder_->addChild(icon_);

  root_->setTouchEnabled(true);
  // The handler sits on a child of this node, so a strong pointer would close a cycle and keep the
  // button alive for good.
  std::weak_ptr<OpitionalGeneralButton> self =
      std::static_pointer_cast<OpitionalGeneralButton>(shared_from_this());
  ui::UIHelper::buttonRegister(root_, [self] {
    if (auto s = self.lock()) s->onTap();
  });
  return true;
}

void OpitionalGeneralButton::onExit() {
  if (holdsIcons_) {
    core::ResMgr::removeSpriteFramesWithFile(GENERAL_ICONS_RES, ".png", holderOf(*this));
    holdsIcons_ = false;
  }
  Node::onExit();
}

float OpitionalGeneralButton::getWidth() const { return root_->getContentSize().width * root_->getScaleX(); }
float OpitionalGeneralButton::getHeight() const { return root_->getContentSize().height * root_->getScaleX(); }

// Moves the root widget inside this node; the node's own position stays unchanged.
void OpitionalGeneralButton::align(const engine::Vec2& anchor, float x, float y) {
  root_->setAnchorPoint(anchor);
  root_->setPosition(x, y);
}

// Blocks toggling for MIDDLE_ANIMATION_TIME, so a quick second tap does not undo the first. The
// weak pointer lets the button go away before the timer fires.
void OpitionalGeneralButton::startAnimation() {
  isInAnimation_ = true;
  std::weak_ptr<OpitionalGeneralButton> self =
      std::static_pointer_cast<OpitionalGeneralButton>(shared_from_this());
  scheduleOnce(
      [self] {
        if (auto s = self.lock()) s->isInAnimation_ = false;
      },
      ui::MIDDLE_ANIMATION_TIME, "isInAnimation");
}

// A disabled icon ignores this, as it does normal(), so neither call can bring it back.
void OpitionalGeneralButton::selected() {
  if (status_ == Status::Disabled) return;
  icon_->setColor(SELECTED_TINT);
  startAnimation();
  status_ = Status::Selected;
}

void OpitionalGeneralButton::normal() {
  if (status_ == Status::Disabled) return;
  icon_->setColor(NO_TINT);
  startAnimation();
  status_ = Status::Normal;
}

// Final for this button, since no method here leaves the disabled state.
void OpitionalGeneralButton::disabled() {
  levelLabel_->setTextColor(engine::Color4B(ui::FontRedColor.r, ui::FontRedColor.g, ui::FontRedColor.b, 255));
  icon_->setColor(SELECTED_TINT);
  status_ = Status::Disabled;
}

// Ignored while selected, so that setting the flag cannot stop the player from tapping a chosen
// general off again.
void OpitionalGeneralButton::setNoTouchEffect(bool flag) {
  if (status_ != Status::Selected) isNoEffect_ = flag;
}

// Info-only and disabled icons are handled before the animation lock, so their taps always show
// the general's details. Otherwise the state changes first and the event follows, with true for
// chosen and false for released.
void OpitionalGeneralButton::onTap() {
  if (isNoEffect_ || status_ == Status::Disabled) {
    core::EventMgr::triggerEvent(core::EventConst::GENERAL_INFO_REFRESHED, uid_);
    return;
  }
  if (isInAnimation_) return;
  if (status_ == Status::Selected) {
    normal();
    core::EventMgr::triggerEvent(core::EventConst::GENERAL_BUTTON_PRESSED, uid_, false);
  } else {
    selected();
    core::EventMgr::triggerEvent(core::EventConst::GENERAL_BUTTON_PRESSED, uid_, true);
  }
}

// ---- slot icon ----------------------------------------------------------------------------------

SelectedGeneralButtonPtr SelectedGeneralButton::create(const std::string& uid) {
  return engine::make<SelectedGeneralButton>(uid);
}

SelectedGeneralButton::SelectedGeneralButton(std::string uid) : uid_(std::move(uid)) {}

bool SelectedGeneralButton::init() {
  if (!Sprite::init()) return false;
  core::ResMgr::addSpriteFrames(GENERAL_ICONS_RES, ".png", holderOf(*this));
  holdsIcons_ = true;
  setAnchorPoint(engine::Vec2(0, 0));
  // The candidate icon of the same general has loaded a unit sheet this needs.
  iconSource_ = generalIconSource(uid_, false);
  showIcon(*this, iconSource_);
  return true;
}

void SelectedGeneralButton::onExit() {
  if (holdsIcons_) {
    core::ResMgr::removeSpriteFramesWithFile(GENERAL_ICONS_RES, ".png", holderOf(*this));
    holdsIcons_ = false;
  }
  Sprite::onExit();
}

// Changes only the tint; this class keeps no selection state.
void SelectedGeneralButton::mustSelected() { setColor(MUST_TINT); }

}  // namespace campaign
