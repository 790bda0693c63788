// The item and strategy detail dialogs.
#include "battlemap/DetailDialog.h"

#include <algorithm>
#include <cstdio>

#include "battlemap/GeneralInfoView.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "rules/InfoUtil.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"

namespace battlemap {

using engine::Vec2;

namespace {

// The anchor is the point of the label that lands on `position`: (0, 0.5) puts the middle of its
// left edge there, (0, 1) its top-left corner. Default dimensions set no text box, while a given
// size confines the text to it.
engine::LabelPtr addLabel(engine::Node& parent, const std::string& text, float size, const Vec2& anchor,
                          const Vec2& position, const engine::Size& dimensions = engine::Size()) {
  auto label = engine::Label::create(text, ui::FontName, size, dimensions);
  label->setTextColor(engine::Color4B(ui::FontColor));
  label->setAnchorPoint(anchor);
  label->setPosition(position);
  parent.addChild(label);
  return label;
}

// A node of the size with its bottom-left corner at (x, y) in parent.
engine::NodePtr addBox(engine::Node& parent, float x, float y, float width, float height) {
  auto node = engine::Node::create();
  node->setContentSize(width, height);
  node->setPosition(x, y);
  parent.addChild(node);
  return node;
}

// A picture fitted into a square of `size`, its centre at `centre`.
engine::SpritePtr addPicture(engine::Node& parent, const std::string& path, float size, const Vec2& centre) {
  auto sprite = engine::Sprite::create(path);
  const engine::Size s = sprite->getContentSize();
  // The longer side decides the scale, so proportions are kept: a 128 by 64 picture in a square of
  // 64 is scaled by 0.5 to 64 by 32. A picture without a size keeps its scale, which avoids a
  // division by zero.
  if (s.width > 0 && s.height > 0) sprite->setScale(size / std::max(s.width, s.height));
  sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
  sprite->setPosition(centre);
  parent.addChild(sprite);
  return sprite;
}

}  // namespace

// ---- the frame pieces ---------------------------------------------------------------------------

void DetailDialog::onTouch(const ui::TouchEvent&) {}

// Leaving the parent drops the scene's reference, so the dialog is destroyed unless someone else
// still holds it.
void DetailDialog::close() { removeFromParent(); }

// The dialog itself spans the whole visible screen, and only bgNode has the requested size. It is
// centred: a width of 400 on a screen 960 wide starts at x = 280. This has to run before addTitle
// and addCloseButton, which both use bgNode.
void DetailDialog::initBg(float width, float height) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  setContentSize(screen);
  bgNode = engine::Node::create();
  bgNode->setContentSize(width, height);
  bgNode->setPosition((screen.width - width) / 2, (screen.height - height) / 2);
  addChild(bgNode);
  auto tiles = engine::TiledSprite::create(MAIN_BG, engine::Size(width, height));
  tiles->setAnchorPoint(Vec2(0, 0));
  // The negative z-order keeps the tiles behind the frame, texts and buttons added to bgNode
  // later.
  bgNode->addChild(tiles, -1);
  addColorRect(*bgNode);
}

// The rectangle is measured from the node's size at this moment, so the size must be set first and
// later resizing does not move the frame. A node of 100 by 50 gets a frame from (1, 1) to (99,
// 49).
void DetailDialog::addColorRect(engine::Node& node, const engine::Color4F& color) {
  const engine::Size s = node.getContentSize();
  auto draw = engine::DrawNode::create();
  draw->drawRect(Vec2(1, 1), Vec2(s.width - 1, s.height - 1), color, 0.5f);
  node.addChild(draw);
}

void DetailDialog::addColorRect(engine::Node& node) { addColorRect(node, ui::BlackColor); }

void DetailDialog::addGroupRect(const std::string& title, engine::Node& node) {
  GeneralInfoView::addGroupRect(title, node);
}

void DetailDialog::addLines(engine::Node& node, bool left, bool top, bool right, bool bottom) {
  GeneralInfoView::LineArgs args;
  args.left = left;
  args.top = top;
  args.right = right;
  args.bottom = bottom;
  GeneralInfoView::addLines(node, args);
}

engine::LabelPtr DetailDialog::addTextArea(const std::string& text, float x, float y, float width, float height,
                                           const Vec2& anchor, engine::Node& parent) {
  return GeneralInfoView::addTextArea(text, x, y, width, height, anchor, parent);
}

// The icon box sits 10 in from the left and top edges of bgNode, and the name starts 8 to the
// right of it, level with its middle. The init methods begin their next row at HEIGHT - 14 -
// ICON_SIZE, 4 below the box, so moving the icon means changing that figure too.
void DetailDialog::addTitle(const std::string& iconPath, const std::string& name) {
  const float h = bgNode->getContentSize().height;
  auto iconBox = addBox(*bgNode, 10, h - 10 - ICON_SIZE, ICON_SIZE, ICON_SIZE);
  addPicture(*iconBox, iconPath, ICON_SIZE - 4, Vec2(ICON_SIZE / 2, ICON_SIZE / 2));
  addLines(*iconBox, true, true, false, false);
  nameLabel = addLabel(*bgNode, name, ui::FontSmallSize, Vec2(0, 0.5f), Vec2(18 + ICON_SIZE, h - 10 - ICON_SIZE / 2));
}

// `x` and `width` describe the column the button belongs to; the button takes 70 % of that width
// and is centred in it, 8 above the bottom of bgNode.
void DetailDialog::addCloseButton(float x, float width) {
  const float w = 0.7f * width;
  const float h = 0.3f * width;
  closeButton = engine::widgets::Button::create(BUTTON);
  closeButton->setScale9Enabled(true);
  closeButton->setContentSize(engine::Size(w, h));
  closeButton->setTitleFontName(ui::FontName);
  closeButton->setTitleFontSize(ui::FontSmallSize);
  closeButton->setTitleColor(ui::FontColor);
  closeButton->setTitleText("关闭");
  closeButton->setAnchorPoint(Vec2(0.5f, 0));
  closeButton->setPosition(x + width / 2, 8);
  bgNode->addChild(closeButton);
  // The dialog owns the button through bgNode, so a strong pointer in the callback would form a
  // cycle and keep the dialog alive after closing. The locked pointer also holds the dialog until
  // close() has returned, although removal from the scene may drop the last other reference.
  std::weak_ptr<Node> weak = weak_from_this();
  ui::UIHelper::buttonRegister(closeButton, [weak] {
    if (auto self = std::static_pointer_cast<DetailDialog>(weak.lock())) self->close();
  });
}

// A null dialog is ignored silently. Without a running scene the dialog is logged and left
// unattached, yet create still returns it, so a non-null result does not prove that it is on
// screen.
void DetailDialog::addToScene(const std::shared_ptr<DetailDialog>& dialog) {
  engine::Scene* scene = engine::Director::instance().getRunningScene();
  if (!dialog) return;
  if (!scene) {
    engine::logError("detail dialog: no running scene");
    return;
  }
  scene->addChild(dialog);
}

// ---- the item dialog ------------------------------------------------------------------------------

std::shared_ptr<ItemInfoView> ItemInfoView::create(const rules::ItemRow& itemConfig) {
  auto dialog = engine::make<ItemInfoView>(itemConfig);
  addToScene(dialog);
  return dialog;
}

// The base init comes first and a failure ends the setup. After that initBg must precede
// everything that adds to bgNode.
bool ItemInfoView::init() {
  if (!DetailDialog::init()) return false;
  setName("itemInfoView");
  initBg(WIDTH, HEIGHT);
  const rules::ItemRow& row = itemConfig_;
  const bool consumable = row.type == "消耗品";

  // Left column, 60 % of the width.
  const float leftWidth = 0.6f * WIDTH;
  addTitle((consumable ? "quelt/item/consume/" : "quelt/item/") + row.icon + ".png", row.name);
  const float groupTop = HEIGHT - 14 - ICON_SIZE;
  const float groupWidth = leftWidth / 2;
  const float groupHeight = 0.3f * HEIGHT;
  auto figures = addBox(*bgNode, 6, groupTop - groupHeight, groupWidth, groupHeight);
  addGroupRect("", *figures);
  char line[256];
  std::snprintf(line, sizeof line, "属性: %s", row.type.c_str());
  typeLabel = addLabel(*figures, line, ui::FontSmallSize - 2, Vec2(0, 0.5f), Vec2(10, 0.62f * groupHeight));
  // The test is for the presence of a price, not its amount: a price of 0 is shown as "0", and
  // only a missing one as "无价".
  const std::string cost = row.cost ? std::to_string(*row.cost) : std::string("无价");
  std::snprintf(line, sizeof line, "价格: %s", cost.c_str());
  costLabel = addLabel(*figures, line, ui::FontSmallSize - 2, Vec2(0, 0.5f), Vec2(10, 0.3f * groupHeight));
  // Without an effect text neither the group nor effectLabel is created, and the space to the
  // right of the figures stays empty.
  if (row.effectDesc && !row.effectDesc->empty()) {
    auto effect = addBox(*bgNode, 6 + groupWidth, groupTop - groupHeight, groupWidth, groupHeight);
    addGroupRect("效果", *effect);
    effectLabel = addLabel(*effect, *row.effectDesc, ui::FontSmallSize - 2, Vec2(0, 1), Vec2(10, groupHeight - 22),
                           engine::Size(groupWidth - 20, groupHeight - 26));
  }
  const float descHeight = 0.4f * HEIGHT;
  descLabel = addTextArea(row.desc.value_or(""), 10, groupTop - groupHeight - 6, 0.8f * leftWidth, descHeight,
                          Vec2(0, 1), *bgNode);

  // Right column, 35 % of the width at the right edge.
  const float rightWidth = 0.35f * WIDTH;
  const float rightX = WIDTH - rightWidth;
  const float armyHeight = 0.8f * HEIGHT;
  // The group ends at 0.2 * HEIGHT - 4 above the bottom, which leaves the strip below it for the
  // close button.
  auto armies = addBox(*bgNode, rightX, HEIGHT - armyHeight - 4, rightWidth - 4, armyHeight);
  const std::string title = consumable ? "可使用的部队" : "可装备的部队";
  addGroupRect(title, *armies);
  const rules::EquipRow* equip = row.asEquip();
  // A row that is no equipment, or has no army limits, keeps the titled group without lines. Only
  // the first limit is looked up, and a limit without a mapping adds nothing either.
  if (equip && equip->armyLimits && !equip->armyLimits->empty()) {
    if (const auto* types = rules::getArmyMapping(equip->armyLimits->front())) {
      // One line per army type, closer together when the longest lists
      // would run past the group's frame.
      float y = armyHeight - 30;
      const float room = armyHeight - 30 - 12;
      // The last line never falls below y = 12. With a room of 150, 11 types get a step of 15 and
      // end exactly there, while 5 types keep the normal 16. The size check avoids dividing by
      // zero for a single type.
      const float step = types->size() > 1 ? std::min(16.f, room / static_cast<float>(types->size() - 1)) : 16.f;
      for (const std::string& type : *types) {
        // A type without an army row is listed under its raw key instead of being dropped.
        const rules::ArmyRow* army = rules::InfoUtil::getArmyConfig(type);
        armyLabels.push_back(addLabel(*armies, army ? army->name : type, ui::FontSmallSize - 2, Vec2(0.5f, 0.5f),
                                      Vec2((rightWidth - 4) / 2, y)));
        y -= step;
      }
    }
  }
  armyTitle = title;
  addCloseButton(rightX, rightWidth);
  return true;
}

// ---- the strategy dialog ----------------------------------------------------------------------------

std::shared_ptr<MagicInfoView> MagicInfoView::create(const rules::MagicInfoRow& magicConfig) {
  auto dialog = engine::make<MagicInfoView>(magicConfig);
  addToScene(dialog);
  return dialog;
}

// Follows the same order as the item dialog: base init, then initBg, then the parts placed on
// bgNode.
bool MagicInfoView::init() {
  if (!DetailDialog::init()) return false;
  setName("magicInfoView");
  initBg(WIDTH, HEIGHT);
  const rules::MagicInfoRow& row = magicConfig_;

  // Left column, 70 % of the width.
  const float leftWidth = 0.7f * WIDTH;
  addTitle(rules::InfoUtil::getMagicIcon(row.name).value_or(""), row.name);
  const float boxTop = HEIGHT - 14 - ICON_SIZE;
  const float boxWidth = 0.8f * leftWidth;
  const float boxHeight = 0.3f * HEIGHT;
  auto box = addBox(*bgNode, 10, boxTop - boxHeight, boxWidth, boxHeight);
  addColorRect(*box, ui::GrayColor);
  char line[256];
  std::snprintf(line, sizeof line, "效果\t\t:%s", row.effectDesc.c_str());
  effectLabel = addLabel(*box, line, ui::FontSmallSize - 2, Vec2(0, 0.5f), Vec2(6, 0.8f * boxHeight));
  std::snprintf(line, sizeof line, "消耗MP\t\t:%d", row.getMpCost());
  costLabel = addLabel(*box, line, ui::FontSmallSize - 2, Vec2(0, 0.5f), Vec2(6, 0.5f * boxHeight));
  // The target is derived from isGood() alone: a good strategy names the own or friendly side, any
  // other the enemy.
  std::snprintf(line, sizeof line, "使用对象\t:%s", row.isGood() ? "我军或友军" : "敌军");
  targetLabel = addLabel(*box, line, ui::FontSmallSize - 2, Vec2(0, 0.5f), Vec2(6, 0.2f * boxHeight));
  descLabel = addTextArea(row.desc, 10, boxTop - boxHeight - 6, boxWidth, 0.4f * HEIGHT, Vec2(0, 1), *bgNode);

  // Right column, 30 % of the width.
  const float rightWidth = 0.3f * WIDTH;
  const float rightX = WIDTH - rightWidth;
  const float groupHeight = 0.4f * HEIGHT;
  // Both range pictures share this size, half of the column's width or the group's height,
  // whichever is smaller: 150 by 120 gives 60.
  const float iconSize = 0.5f * std::min(rightWidth, groupHeight);
  auto rangeGroup = addBox(*bgNode, rightX, HEIGHT - groupHeight - 4, rightWidth - 4, groupHeight);
  addGroupRect("可能范围", *rangeGroup);
  // A strategy without a range type is shown with the icon of "RANGE_SELF"; the hit range below
  // falls back in the same way.
  rangeIconPath = rules::InfoUtil::getRangeIcon(row.rangeType.value_or("RANGE_SELF")).value_or("");
  rangeIcon = addPicture(*rangeGroup, rangeIconPath, iconSize, Vec2((rightWidth - 4) / 2, groupHeight / 2 - 4));
  // The second group hangs 2 below the first. With a HEIGHT of 300 the groups span 176 to 296 and
  // 54 to 174, and the close button goes underneath.
  auto hitGroup = addBox(*bgNode, rightX, HEIGHT - 2 * groupHeight - 6, rightWidth - 4, groupHeight);
  addGroupRect("影响范围", *hitGroup);
  hitRangeIconPath = rules::InfoUtil::getRangeIcon(row.hitRangeType.value_or("RANGE_SELF")).value_or("");
  hitRangeIcon = addPicture(*hitGroup, hitRangeIconPath, iconSize, Vec2((rightWidth - 4) / 2, groupHeight / 2 - 4));
  addCloseButton(rightX, rightWidth);
  return true;
}

// ---- the unit information view's rows ------------------------------------------------------------------

void installDetailDialogs() {
  // Only empty slots are filled, so a callback set earlier stays in place and calling this again
  // changes nothing. The callbacks discard the pointer from create: the scene keeps the dialog
  // alive, and without a running scene it is released at once.
  InfoViewDialogs& dialogs = infoViewDialogs();
  if (!dialogs.openItemInfo)
    dialogs.openItemInfo = [](const rules::ItemRow& itemConfig) { ItemInfoView::create(itemConfig); };
  if (!dialogs.openMagicInfo)
    dialogs.openMagicInfo = [](const rules::MagicInfoRow& magicConfig) { MagicInfoView::create(magicConfig); };
}

}  // namespace battlemap
