// The basic unit panel and the unit status panel.
#include "battlemap/GeneralView.h"

#include <algorithm>
#include <cstdio>

#include "engine/DrawNode.h"
#include "engine/Platform.h"
#include "engine/Sprite.h"
#include "ui/UIConst.h"
#include "world/GeneralWorld.h"

namespace battlemap {

using engine::Vec2;

namespace {

// With its middle at 4 + 8 = 12 an icon spans 4 to 20, which leaves 4 before the bars begin at 24.
constexpr float kIconSize = 16;
// The bars start right of the icon and take 60 % of the panel's width.
constexpr float kBarLeft = 24;
constexpr float kBarShare = 0.6f;

// Makes an empty bar whose left end lies at kBarLeft and whose middle lies on the row's line. Bars
// made with the same width cover one another exactly, which the layering in addBarRow relies on.
engine::widgets::LoadingBarPtr makeBar(const std::string& fill, float width) {
  auto bar = engine::widgets::LoadingBar::create(fill, 0);
  bar->setScale9Enabled(true);
  bar->setCapInsets(engine::Rect(0, 0, 8, 8));
  bar->setContentSize(engine::Size(width, GeneralViewBasic::BAR_HEIGHT));
  bar->setAnchorPoint(Vec2(0, 0.5f));
  bar->setPosition(kBarLeft, 0);
  return bar;
}

// An icon fitted into kIconSize, its middle at (x, 0).
engine::SpritePtr makeIcon(const std::string& file, float x) {
  auto icon = engine::Sprite::create(file);
  const engine::Size s = icon->getContentSize();
  // Scaling by the longer side keeps the proportions: 32 x 24 gets 0.5 and becomes 16 x 12. The
  // test avoids dividing by zero when the picture has no size.
  if (s.width > 0 && s.height > 0) icon->setScale(kIconSize / std::max(s.width, s.height));
  icon->setAnchorPoint(Vec2(0.5f, 0.5f));
  icon->setPosition(x, 0);
  return icon;
}

}  // namespace

// ---- GeneralViewBasic -------------------------------------------------------------------

std::shared_ptr<GeneralViewBasic> GeneralViewBasic::create(float w, float h) {
  return engine::make<GeneralViewBasic>(w, h);
}

GeneralViewBasic::GeneralViewBasic(float w, float h) : width_(w), height_(h) {}

// Derived panels call this first and then add to or shift what it made. The texts set here are
// placeholders until fillBasic runs.
bool GeneralViewBasic::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0, 0));
  setContentSize(width_, height_);

  auto background = engine::DrawNode::create();
  // Order -1 puts the box beneath the children added at the default order.
  background->drawSolidRect(Vec2(0, 0), Vec2(width_, height_), ui::LightBlackColor);
  addChild(background, -1);

  nameLabel = addText(*this, "名字", Vec2(0, 0.5f), Vec2(6, NAME_ROW * height_));
  armyTypeLabel = addText(*this, "兵种类型 Lv 1", Vec2(0, 0.5f), Vec2(0.45f * width_, NAME_ROW * height_));

  // The row's parts come back as a bundle and are spread over the public members, so that derived
  // panels can move hpNode or mpNode as a whole and drive the bars one by one. At a height of 96
  // the rows lie at 52.8 and 33.6.
  BarRow hp = addBarRow(HP_ROW * height_, HP_ICON, HP_FG, "100 / 100");
  hpNode = hp.node;
  healHpProgress = hp.heal;
  hurtHpProgress = hp.hurt;
  hpProgress = hp.value;
  hpLabel = hp.label;

  BarRow mp = addBarRow(MP_ROW * height_, MP_ICON, MP_FG, "40 / 40");
  mpNode = mp.node;
  healMpProgress = mp.heal;
  hurtMpProgress = mp.hurt;
  mpProgress = mp.value;
  mpLabel = mp.label;
  return true;
}

// Positions inside the row are relative to its node, whose y is the row's middle; shifting that
// node carries icon, bars and text along.
GeneralViewBasic::BarRow GeneralViewBasic::addBarRow(float y, const std::string& icon, const std::string& valueFill,
                                                     const std::string& placeholder) {
  BarRow row;
  row.node = engine::Node::create();
  row.node->setPosition(0, y);
  addChild(row.node);

  row.node->addChild(makeIcon(icon, 4 + kIconSize / 2));
  const float barWidth = kBarShare * width_;
  auto backdrop = engine::DrawNode::create();
  backdrop->drawSolidRect(Vec2(kBarLeft, -BAR_HEIGHT / 2), Vec2(kBarLeft + barWidth, BAR_HEIGHT / 2), ui::BlackColor);
  row.node->addChild(backdrop);
  row.heal = makeBar(HEAL_FG, barWidth);
  row.hurt = makeBar(HURT_FG, barWidth);
  row.value = makeBar(valueFill, barWidth);
  // The order of adding is the order of drawing: the value bar covers heal and hurt as far as it
  // is filled, and a longer bar beneath shows past its end. Both lower bars start at 0 percent.
  row.node->addChild(row.heal);
  row.node->addChild(row.hurt);
  row.node->addChild(row.value);
  // The figures lie over the bars' right part.
  row.label = addText(*row.node, placeholder, Vec2(1, 0.5f), Vec2(kBarLeft + barWidth, 0));
  row.label->enableOutline(engine::Color4B(ui::FontColor), 1);
  return row;
}

// The anchor decides how a text grows: (0, 0.5) starts it at the position, while (1, 0.5) ends it
// there, so figures of changing length stay flush right.
engine::LabelPtr GeneralViewBasic::addText(engine::Node& parent, const std::string& text, const Vec2& anchor,
                                           const Vec2& position) {
  auto label = engine::Label::create(text, ui::FontName, ui::FontSize);
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  parent.addChild(label);
  return label;
}

// A side other than "player" or "enemy" gets the orange colour, "friend" among them.
engine::Color3B GeneralViewBasic::sideColor(std::string_view side) {
  if (side == "player") return ui::FontRedColor;
  if (side == "enemy") return ui::FontBlueColor;
  return ui::FontOrangeColor;
}

// Each branch sets both text colour and outline, so a call for another side replaces the earlier
// look completely.
void GeneralViewBasic::setNameString(const std::string& name, std::string_view side) {
  nameLabel->setString(name);
  const engine::Color3B colour = sideColor(side);
  if (engine::isDesktopPlatform()) {
    nameLabel->disableOutline();
    nameLabel->setTextColor(engine::Color4B(colour));
  } else {
    nameLabel->setTextColor(engine::Color4B(ui::FontWhiteColor));
    nameLabel->enableOutline(engine::Color4B(colour), 2);
  }
}

// Both numbers are cut toward zero, so 49.9 of 100 reads "49 / 100". Two ints with the separator
// need at most 26 characters with the terminator, well within the buffer.
std::string GeneralViewBasic::valueText(double value, double maxValue) {
  char text[48];
  std::snprintf(text, sizeof text, "%d / %d", static_cast<int>(value), static_cast<int>(maxValue));
  return text;
}

// A zero or negative maximum gives 0 instead of a division. The result is not clamped: 30 of 40
// gives 75, and 120 of 100 would give 120, so callers that need a limit clamp the value first.
float GeneralViewBasic::percentOf(double value, double maxValue) {
  if (maxValue <= 0) return 0;
  return static_cast<float>(value / maxValue * 100);
}

// Takes the unit's values as they are now and does not follow later changes. The heal and hurt
// bars are left as they were.
void GeneralViewBasic::fillBasic(const battle::General& general) {
  setNameString(world::shownName(general.getName()), general.getSide());
  char line[128];
  // snprintf cuts a long profession name to fit the buffer instead of writing past it.
  std::snprintf(line, sizeof line, "%s Lv %d", general.getProfessionName().c_str(), general.getLevel());
  armyTypeLabel->setString(line);
  hpLabel->setString(valueText(general.getCurrentHp(), general.getMaxHp()));
  hpProgress->setPercent(percentOf(general.getCurrentHp(), general.getMaxHp()));
  mpLabel->setString(valueText(general.getCurrentMp(), general.getMaxMp()));
  mpProgress->setPercent(percentOf(general.getCurrentMp(), general.getMaxMp()));
}

// ---- GeneralTileView --------------------------------------------------------------------

std::shared_ptr<GeneralTileView> GeneralTileView::create() { return engine::make<GeneralTileView>(); }

// The base goes first because it creates the name, HP and MP rows; at the default height the extra
// row lies at 14.4, below the MP row.
bool GeneralTileView::init() {
  if (!GeneralViewBasic::init()) return false;
  const float y = BOTTOM_ROW * panelHeight();
  descLabel = addText(*this, "Exp", Vec2(0, 0.5f), Vec2(6, y));
  expLabel = addText(*this, "0", Vec2(0, 0.5f), Vec2(40, y));
  expLabel->setTextColor(engine::Color4B(ui::FontWhiteColor));
  tileNameLabel = addText(*this, "草地", Vec2(0, 0.5f), Vec2(0.5f * panelWidth(), y));
  tileAdditionLabel = addText(*this, "100%", Vec2(1, 0.5f), Vec2(panelWidth() - 6, y));
  tileAdditionLabel->setTextColor(engine::Color4B(ui::FontGreenColor));
  return true;
}

// A null unit leaves the panel's contents unchanged. A unit that is neither the player's nor a
// friend is shown as an enemy.
void GeneralTileView::initFromGeneral(const battle::GeneralPtr& general) {
  if (!general) return;
  fillBasic(*general);
  tileNameLabel->setString(std::string(general->getTileName()));
  tileAdditionLabel->setString(std::to_string(general->getTileAddition()) + "%");
  if (general->isPlayer()) {
    initPlayer(*general);
  } else if (general->isFriend()) {
    initFriend();
  } else {
    initEnemy();
  }
}

// Restores caption, colour and visibility as well as the figure, since initFriend and initEnemy
// change all of these on the same labels.
void GeneralTileView::initPlayer(const battle::General& general) {
  descLabel->setString("Exp");
  descLabel->setTextColor(engine::Color4B(ui::FontWhiteColor));
  expLabel->setString(general.getCurrentExp().toString());
  expLabel->setVisible(true);
}

// Hides the experience figure instead of clearing it; the caption beside it then names the side.
void GeneralTileView::initFriend() {
  expLabel->setVisible(false);
  descLabel->setString("友军");
  descLabel->setTextColor(engine::Color4B(ui::FontOrangeColor));
}

void GeneralTileView::initEnemy() {
  expLabel->setVisible(false);
  descLabel->setString("敌军");
  descLabel->setTextColor(engine::Color4B(ui::FontLightBlueColor));
}

}  // namespace battlemap
