// The battle map's strategy list and the list frame it shares with the item
// list.
#include "battlemap/MagicListView.h"

#include <utility>

#include "battle/MagicAttack.h"
#include "battle/UnitRegistry.h"
#include "battlemap/DetailDialog.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "ui/UIConst.h"
#include "ui/UIHelper.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;
using engine::Vec2;

namespace {

// Provides the framed, scrolling list that both battle menus are built on, and the strategy list
// itself. The frame builds its panel once; each filling then replaces the rows, pads them with
// empty ones and scrolls back to the top. Touches on a row go through a weak link to the menu,
// which remembers the chosen config row. Confirming consumes that choice and branches on the
// strategy's target text, either casting directly on a gathered group of units or passing the cast
// on as an event. The frame must be built before any filling, since filling writes to its labels
// and list.
engine::LabelPtr blackLabel(const std::string& text, float size) {
  auto label = engine::Label::create(text, ui::FontName, size);
  label->setTextColor(engine::Color4B(ui::FontColor));
  return label;
}

engine::widgets::ButtonPtr makeButton(const std::string& title) {
  auto button = engine::widgets::Button::create(BattleListMenu::BUTTON);
  button->setScale9Enabled(true);
  button->setContentSize(engine::Size(BattleListMenu::BUTTON_WIDTH, BattleListMenu::BUTTON_HEIGHT));
  button->setTitleFontName(ui::FontName);
  button->setTitleFontSize(ui::FontSmallSize);
  button->setTitleColor(ui::FontColor);
  button->setTitleText(title);
  return button;
}

// Converts map units to generals; entries for which asGeneral gives null are dropped, so the
// result can be shorter than the input and holds no null pointers.
battle::GeneralList asUnits(const battle::MapUtils::UnitList& units) {
  battle::GeneralList out;
  for (const auto& u : units)
    if (GeneralPtr g = battle::asGeneral(u)) out.push_back(g);
  return out;
}

}  // namespace

// ---- rows ---------------------------------------------------------------------------------

bool BattleListMenu::Row::init() {
  if (!TouchNode::init()) return false;
  setContentSize(LIST_WIDTH, ROW_HEIGHT);
  // The list beneath gets the drags.
  setSwallowTouches(false);
  auto lines = engine::DrawNode::create();
  // Starts at 1 because column 0 begins at the row's left edge; the separators land at x = 36, 124
  // and 252.
  for (std::size_t i = 1; i < COLUMN_X.size(); ++i)
    lines->drawLine(Vec2(COLUMN_X[i], 2), Vec2(COLUMN_X[i], ROW_HEIGHT - 2), ui::GrayColor, 1);
  lines->drawLine(Vec2(0, 0.5f), Vec2(LIST_WIDTH, 0.5f), ui::GrayColor, 1);
  addChild(lines);
  return true;
}

void BattleListMenu::Row::setColumns(const std::string& iconPath, const std::string& name, const std::string& effect,
                                     const std::string& figure) {
  // Only a row that gets its columns counts as filled; one that returns from init earlier keeps
  // the default of true.
  empty_ = false;
  const float mid = ROW_HEIGHT / 2;
  if (!iconPath.empty()) {
    icon = ui::GraySprite::create(iconPath);
    const engine::Size s = icon->getContentSize();
    // Fits the longer side to 80 % of the row height and keeps the proportions. Rows are 192 / 5 =
    // 38.4 high, so the target is 30.72, and a 64 x 48 picture is scaled by 0.48. The size check
    // avoids a division by zero for a picture without extent.
    if (s.width > 0 && s.height > 0) icon->setScale(0.8f * ROW_HEIGHT / std::max(s.width, s.height));
    icon->setAnchorPoint(Vec2(0.5f, 0.5f));
    icon->setPosition((COLUMN_X[0] + COLUMN_X[1]) / 2, mid);
    addChild(icon);
  }
  auto column = [this, mid](const std::string& text, std::size_t i) {
    // The last column has no successor and ends at the list's edge. Text is centred between the
    // two edges: the name at (36 + 124) / 2 = 80, the figure at (252 + 316) / 2 = 284.
    const float right = i + 1 < COLUMN_X.size() ? COLUMN_X[i + 1] : LIST_WIDTH;
    auto label = blackLabel(text, ui::FontSmallSize);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition((COLUMN_X[i] + right) / 2, mid);
    addChild(label);
    return label;
  };
  nameLabel = column(name, 1);
  effectLabel = column(effect, 2);
  figureLabel = column(figure, 3);
}

// Turning touches off blocks the tap, double tap and long press together. The icon and labels are
// tested because an empty row, or a row without an icon path, has none.
void BattleListMenu::Row::gray() {
  gray_ = true;
  setTouchEnabled(false);
  if (icon) icon->gray();
  for (const auto& label : {nameLabel, effectLabel, figureLabel})
    if (label) label->setTextColor(engine::Color4B(ui::FontRedColor));
}

// A row scrolled partly out of the list still has its full touch area, so the point is tested
// against the list's own area as well. It also answers false once the menu has been destroyed.
bool BattleListMenu::Row::onVisiblePart(const ui::TouchEvent& event) const {
  auto list = list_.lock();
  return list && list->listview && list->listview->hitTest(event.location());
}

// ---- the frame ----------------------------------------------------------------------------

void BattleListMenu::buildFrame(const std::array<std::string, 3>& headerTexts) {
  panel = engine::Node::create();
  panel->setContentSize(PANEL_WIDTH, PANEL_HEIGHT);
  addChild(panel);

  auto background = engine::TiledSprite::create(MENU_BG, engine::Size(PANEL_WIDTH, PANEL_HEIGHT));
  background->setAnchorPoint(Vec2(0, 0));
  // The order of -1 keeps the background behind the children added at the default order.
  panel->addChild(background, -1);
  auto border = engine::DrawNode::create();
  border->drawRect(Vec2(1, 1), Vec2(PANEL_WIDTH - 1, PANEL_HEIGHT - 1), ui::BlackColor, 1);
  panel->addChild(border);

  // With a panel of 336 x 288 the list starts at (10, 32), above the buttons, and ends at y = 224.
  // The header centre is then y = 234, and its cells span 224 to 244, directly on top of the list.
  const float listX = (PANEL_WIDTH - LIST_WIDTH) / 2;
  const float listY = BUTTON_HEIGHT + 8;
  const float headerY = listY + LIST_HEIGHT + 10;

  nameLabel = blackLabel("", ui::FontSize);
  nameLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
  nameLabel->setPosition(PANEL_WIDTH / 2, PANEL_HEIGHT - 14);
  panel->addChild(nameLabel);

  // Header cells over the row's columns: icon and name, effect, figure.
  const std::array<std::pair<float, float>, 3> cells{
      std::make_pair(COLUMN_X[0], COLUMN_X[2]), std::make_pair(COLUMN_X[2], COLUMN_X[3]),
      std::make_pair(COLUMN_X[3], LIST_WIDTH)};
  // The cells reuse the row's column edges shifted by listX, which keeps the headers aligned with
  // the columns beneath. The first cell spans icon and name, from 0 to 124.
  auto headerLines = engine::DrawNode::create();
  for (std::size_t i = 0; i < headers.size(); ++i) {
    headers[i] = blackLabel(headerTexts[i], ui::FontSize);
    headers[i]->setAnchorPoint(Vec2(0.5f, 0.5f));
    headers[i]->setPosition(listX + (cells[i].first + cells[i].second) / 2, headerY);
    panel->addChild(headers[i]);
    headerLines->drawRect(Vec2(listX + cells[i].first, headerY - 10), Vec2(listX + cells[i].second, headerY + 10),
                          ui::GrayColor, 1);
  }
  panel->addChild(headerLines);

  auto listBackground = engine::TiledSprite::create(LISTVIEW_BG, engine::Size(LIST_WIDTH, LIST_HEIGHT));
  listBackground->setAnchorPoint(Vec2(0, 0));
  listBackground->setPosition(listX, listY);
  panel->addChild(listBackground);
  listview = engine::widgets::ListView::create();
  listview->setContentSize(engine::Size(LIST_WIDTH, LIST_HEIGHT));
  listview->setPosition(listX, listY);
  panel->addChild(listview);

  // The buttons belong to the panel and the panel to this menu, so a strong pointer in their
  // callbacks would form a cycle and the menu would never be freed. shared_from_this also requires
  // that a shared_ptr already owns the menu when the frame is built.
  std::weak_ptr<BattleListMenu> weak = std::static_pointer_cast<BattleListMenu>(shared_from_this());
  cancelButton = makeButton("取消");
  cancelButton->setPosition(8, 4);
  cancelButton->setAnchorPoint(Vec2(0, 0));
  panel->addChild(cancelButton);
  ui::UIHelper::buttonRegister(cancelButton, [weak] {
    if (auto menu = weak.lock()) menu->onCancel();
  });
  okButton = makeButton("确定");
  okButton->setAnchorPoint(Vec2(1, 0));
  okButton->setPosition(PANEL_WIDTH - 8, 4);
  panel->addChild(okButton);
  ui::UIHelper::buttonRegister(okButton, [weak] {
    if (auto menu = weak.lock()) menu->onOk();
  });
}

// Pads only short lists: two rows get three empty ones, while seven rows get none and simply
// scroll. Call it last in a filling, after the real rows are in and the unit is set, because the
// empty rows are created with that unit.
void BattleListMenu::finishRows() {
  while (listview->getItems().size() < static_cast<std::size_t>(VISIBLE_ROWS)) listview->pushBackCustomItem(makeEmptyRow());
  listview->refreshView();
  listview->jumpToTop();
}

void BattleListMenu::pos(const engine::Node& mapBg) {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  // The screen's origin expressed in the field's coordinates. For an unscaled field scrolled 100
  // to the left this gives x = 100, and on a screen 800 wide the panel goes to 100 + (800 - 336) /
  // 2 = 332. The position is computed once per call, so it has to be called again after the field
  // has moved.
  const Vec2 corner = mapBg.convertToNodeSpace(Vec2(0, 0));
  panel->setPosition(corner.x + (screen.width - PANEL_WIDTH) / 2, corner.y + (screen.height - PANEL_HEIGHT) / 2);
}

// Leaves the choice alone, since the next filling clears it; without a unit nothing is sent.
void BattleListMenu::onCancel() {
  if (general) core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, general);
}

// ---- the strategy list --------------------------------------------------------------------------

std::shared_ptr<MagicMenu::MenuItem> MagicMenu::MenuItem::create(const GeneralPtr& general,
                                                                 const rules::MagicInfoRow* magicConfig,
                                                                 const std::shared_ptr<MagicMenu>& parent) {
  auto item = std::make_shared<MenuItem>();
  item->general = general;
  item->magicConfig = magicConfig;
  item->list_ = parent;
  if (!item->init()) return nullptr;
  return item;
}

bool MagicMenu::MenuItem::init() {
  if (!Row::init()) return false;
  // A null config marks a filler row. Returning before the handlers are set is what allows them to
  // dereference magicConfig without testing it.
  if (!magicConfig) return true;
  const int cost = general ? battle::MagicAttack::getMpCost(*general, *magicConfig) : magicConfig->getMpCost();
  setColumns(rules::InfoUtil::getMagicIcon(magicConfig->name).value_or(""), magicConfig->name,
             magicConfig->effectDesc, std::to_string(cost));
  auto choose = [this](const ui::TouchEvent& event) {
    // A press that scrolled the list chooses nothing.
    if (isDragged() || !onVisiblePart(event)) return;
    if (auto menu = std::static_pointer_cast<MagicMenu>(list_.lock())) menu->choose(magicConfig);
  };
  // The same handler serves both gestures; choosing only stores the row and sets the label, so
  // running it twice for one item changes nothing.
  setOnClick(choose);
  setOnDoubleClick(choose);
  setOnLongClick([this](const ui::TouchEvent& event) {
    if (isTouchMoved() || !onVisiblePart(event)) return;
    MagicInfoView::create(*magicConfig);
  });
  return true;
}

std::shared_ptr<MagicMenu> MagicMenu::create() { return engine::make<MagicMenu>(); }

bool MagicMenu::init() {
  if (!BattleListMenu::init()) return false;
  buildFrame({"策略名", "效果", "MP"});

  // The MP bar under the name label.
  const float barY = PANEL_HEIGHT - 36;
  auto backdrop = engine::DrawNode::create();
  // Drawn before the bar so that it shows as the dark, unfilled part: it spans x = 20 to 140,
  // exactly the bar's 120.
  backdrop->drawSolidRect(Vec2(20, barY - 6), Vec2(140, barY + 6), ui::BlackColor);
  panel->addChild(backdrop);
  mpProgress = engine::widgets::LoadingBar::create(MP_FG, 0);
  mpProgress->setScale9Enabled(true);
  mpProgress->setCapInsets(engine::Rect(0, 0, 8, 8));
  mpProgress->setContentSize(engine::Size(120, 12));
  mpProgress->setAnchorPoint(Vec2(0, 0.5f));
  mpProgress->setPosition(20, barY);
  panel->addChild(mpProgress);
  mpLabel = blackLabel("0 / 0", 12);
  mpLabel->setAnchorPoint(Vec2(0, 0.5f));
  mpLabel->setPosition(148, barY);
  panel->addChild(mpLabel);
  return true;
}

std::shared_ptr<BattleListMenu::Row> MagicMenu::makeEmptyRow() {
  return MenuItem::create(general, nullptr, std::static_pointer_cast<MagicMenu>(shared_from_this()));
}

// A null unit gives a list of five empty rows and returns before anything is read from the unit.
void MagicMenu::initFromGeneral(const GeneralPtr& unit) {
  general = unit;
  select = nullptr;
  nameLabel->setString("");
  listview->removeAllItems();
  if (!unit) {
    finishRows();
    return;
  }
  const int mp = unit->getCurrentMp();
  const int maxMp = unit->getMaxMp();
  // The cast keeps the fraction: 30 of 80 MP gives 37.5. A maximum of 0 shows an empty bar instead
  // of dividing by zero.
  mpProgress->setPercent(maxMp > 0 ? static_cast<float>(mp) * 100 / maxMp : 0);
  mpLabel->setString(std::to_string(mp) + " / " + std::to_string(maxMp));

  auto self = std::static_pointer_cast<MagicMenu>(shared_from_this());
  for (const battle::MagicDetail& detail : unit->getAllMagicsDetail()) {
    const rules::MagicInfoRow* config = rules::InfoUtil::getMagicConfig(detail.magicId);
    // A strategy id without a config row is left out of the list.
    if (!config) continue;
    auto row = MenuItem::create(unit, config, self);
    // The MP the cast would charge decides, not the row's price.
    if (mp < battle::MagicAttack::getMpCost(*unit, *config) || detail.isItemLimit) row->gray();
    // Greyed rows are added too, so the player still sees strategies that cannot be cast now.
    listview->pushBackCustomItem(row);
  }
  finishRows();
}

void MagicMenu::choose(const rules::MagicInfoRow* magicConfig) {
  if (!magicConfig) return;
  // Keeps a pointer and no copy, so the config row has to stay alive until the choice is confirmed
  // or forgotten.
  select = magicConfig;
  nameLabel->setString(magicConfig->name);
}

void MagicMenu::onOk() {
  if (!general) return;
  // Unit and row are copied to locals and the choice is cleared before any event goes out, so a
  // handler that refills this menu cannot change what is being confirmed.
  GeneralPtr unit = general;
  const rules::MagicInfoRow* row = select;
  select = nullptr;
  if (!row) {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MENU, unit);
    return;
  }
  // A strategy without a target text becomes an empty string, matches none of the group names and
  // ends in the range branch.
  const std::string target = row->target.value_or("");
  battle::GeneralList targets;
  if (target == "self") {
    targets = {unit};
  } else if (target == "allEnemies") {
    targets = asUnits(battle::MapUtils::getAllOppositeGenerals(*unit));
  } else if (target == "allPlayersAndFriends") {
    targets = asUnits(battle::MapUtils::getAllPlayerAndFriendGenerals(*unit));
  } else if (target == "all") {
    targets = asUnits(battle::MapUtils::getAllGenerals());
  } else {
    core::EventMgr::triggerEvent(EC::GENERAL_SHOW_MAGIC_RANGE, unit, row);
    return;
  }
  // The views are told to hide before the cast starts, and the targets were already gathered
  // above. The local pointer keeps the unit alive even if a handler of this event resets the
  // menu's own.
  core::EventMgr::triggerEvent(EC::HIDE_ALL_VIEW);
  unit->magic(*row, unit, targets);
}

}  // namespace battlemap
