/*
 * Builds the command column and turns a touch on a row into an event that carries the current
 * unit. A row's listener calls the row's callback, the callback calls a method of the menu, and
 * that method looks the unit up afresh and raises the event, so no unit is stored between touches.
 * The pos method moves the column and refreshes the two rows that depend on game state, so it has
 * to run whenever the current unit or the item stock may have changed. Rows are found by their
 * displayed text, which therefore serves as their key too.
 */
#include "battlemap/GeneralMenu.h"

#include <utility>

#include "battle/General.h"
#include "battle/MapUtils.h"
#include "battle/UnitRegistry.h"
#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/Random.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"
#include "ui/UIConst.h"
#include "world/GameData.h"

namespace battlemap {

namespace EC = core::EventConst;
using battle::GeneralPtr;

namespace {

// Looked up at the moment of use, since the current unit can change while the menu exists; callers
// handle a null result.
GeneralPtr currentUnit() { return battle::asGeneral(battle::MapUtils::getCurrentGeneral()); }

// Raises a row's event with the current unit; nothing when no unit is current
// (the menu is only shown for one).
void raiseForCurrent(std::string_view event) {
  GeneralPtr u = currentUnit();
  if (!u) {
    engine::logError("有问题，这里应该有武将才对");
    return;
  }
  core::EventMgr::triggerEvent(event, u);
}

}  // namespace

// ---- rows ------------------------------------------------------------------------------

GeneralMenu::MenuItemPtr GeneralMenu::MenuItem::create(const std::string& text,
                                                       const std::optional<std::string>& image,
                                                       std::function<void()> callback) {
  return engine::make<MenuItem>(text, image, std::move(callback));
}

GeneralMenu::MenuItem::MenuItem(std::string text, std::optional<std::string> image, std::function<void()> callback)
    : text_(std::move(text)), image_(std::move(image)), callback_(std::move(callback)) {}

// Creates the label and icons, so gray and normal may be called after this has run; both use
// label_ without a test.
bool GeneralMenu::MenuItem::init() {
  setAnchorPoint(engine::Vec2(0, 0));
  setContentSize(WIDTH, ROW_HEIGHT);
  setName(text_);

  label_ = engine::Label::create(text_, ui::FontName, ui::FontSize);
  label_->setTextColor(engine::Color4B(ui::FontColor));
  label_->setPosition(WIDTH / 2, ROW_HEIGHT / 2);
  addChild(label_, 1);

  auto border = engine::DrawNode::create();
  border->drawLine(engine::Vec2(0, 1), engine::Vec2(WIDTH, 1), ui::BlackColor, 2);
  border->drawLine(engine::Vec2(WIDTH - 1, 0), engine::Vec2(WIDTH - 1, ROW_HEIGHT), ui::BlackColor, 2);
  addChild(border);

  // A row without an image, such as "取消", leaves both icon pointers null, which gray and normal
  // allow for.
  if (image_) {
    const std::string file = std::string(FOLDER) + *image_;
    leftIcon_ = ui::GraySprite::create(file, 16, ROW_HEIGHT / 2);
    rightIcon_ = ui::GraySprite::create(file, WIDTH - 16, ROW_HEIGHT / 2);
    addChild(leftIcon_);
    addChild(rightIcon_);
  }

  auto listener = engine::TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onTouchBegan = [this](const engine::Touch&) {
    // The state is read at touch time, so gray and normal take effect without touching the
    // listener.
    if (!gray_ && callback_) callback_();
    // The row acts once and keeps no touch.
    return false;
  };
  addTouchListener(listener);
  return true;
}

// The flag is what stops the action; the icons and the red text just show it. Calling it twice
// does no harm.
void GeneralMenu::MenuItem::gray() {
  gray_ = true;
  if (leftIcon_) leftIcon_->gray();
  if (rightIcon_) rightIcon_->gray();
  label_->setTextColor(engine::Color4B(ui::FontRedColor));
}

void GeneralMenu::MenuItem::normal() {
  gray_ = false;
  if (leftIcon_) leftIcon_->normal();
  if (rightIcon_) rightIcon_->normal();
  label_->setTextColor(engine::Color4B(ui::FontColor));
}

// ---- the column --------------------------------------------------------------------------

std::shared_ptr<GeneralMenu> GeneralMenu::create() { return engine::make<GeneralMenu>(); }

bool GeneralMenu::init() {
  if (!TouchLayer::init()) return false;
  setName("generalMenu");
  // The layer covers the map but lets every touch outside the rows through.
  setSwallowTouches(false);
  setContentSize(battle::MapUtils::getMapWidth(), battle::MapUtils::getMapHeight());

  menuNode = engine::Node::create();
  menuNode->setName("menuNode");
  menuNode->setAnchorPoint(engine::Vec2(0, 0));
  menuNode->setContentSize(WIDTH, HEIGHT);
  addChild(menuNode);
  menuNode->addChild(engine::TiledSprite::create(std::string(FOLDER) + "menu_bg.png", engine::Size(WIDTH, HEIGHT)));

  struct Row {
    const char* text;
    std::optional<std::string> image;
    void (GeneralMenu::*action)();
  };
  // Bottom row first.
  const Row rows[] = {
      {"取消", std::nullopt, &GeneralMenu::onCancelCallback},
      {"待命", "stop.png", &GeneralMenu::onStopCallback},
      {"道具", "item.png", &GeneralMenu::onItemCallback},
      {"策略", "magic.png", &GeneralMenu::onMagicCallback},
      {"必杀", "xuli.png", &GeneralMenu::onBigAttackCallback},
      {"攻击", "attack.png", &GeneralMenu::onAttackCallback},
  };
  // Six rows of 42 starting at 2 end at 254, which leaves 5.2 free below the column's top at
  // 259.2.
  float y = 2;
  for (const Row& row : rows) {
    // The member pointer is copied because the rows array is gone by the time a touch calls the
    // lambda. The menu is captured as a plain pointer: it owns the rows, and a shared one would
    // form a cycle that keeps both alive.
    auto action = row.action;
    MenuItemPtr menuItem = MenuItem::create(row.text, row.image, [this, action] { (this->*action)(); });
    menuItem->setPosition(0, y);
    menuNode->addChild(menuItem, 1);
    // The text is the key that pos and item look up, so renaming a row means changing the literals
    // in pos as well; at() throws for an unknown key.
    items[row.text] = menuItem;
    y += ROW_HEIGHT;
  }
  return true;
}

void GeneralMenu::onTouch(const ui::TouchEvent&) {}

void GeneralMenu::pos(float x, float y) {
  // The column is moved before the unit is checked, so it changes place even when no unit is
  // current; the two rows then keep their earlier state.
  menuNode->setPosition(x, y);
  GeneralPtr u = currentUnit();
  if (!u) {
    engine::logError("有问题，这里应该有武将才对");
    return;
  }
  // Both outcomes are set explicitly because the menu is reused: a row greyed for one unit has to
  // come back for the next.
  if (u->canUseMagic()) {
    items.at("策略")->normal();
  } else {
    items.at("策略")->gray();
  }
  if (world::gameData().getConsumeItemsCount() > 0) {
    items.at("道具")->normal();
  } else {
    items.at("道具")->gray();
  }
}

GeneralMenu::MenuItemPtr GeneralMenu::item(const std::string& text) const {
  // Uses find because operator[] would insert a null row for an unknown text and is not allowed on
  // a const map.
  auto it = items.find(text);
  return it == items.end() ? nullptr : it->second;
}

void GeneralMenu::onAttackCallback() { raiseForCurrent(EC::GENERAL_SHOW_ATTACK_RANGE); }
void GeneralMenu::onBigAttackCallback() { raiseForCurrent(EC::GENERAL_SHOW_BIG_ATTACK_RANGE); }
void GeneralMenu::onMagicCallback() { raiseForCurrent(EC::GENERAL_SHOW_MAGIC_MENU); }
void GeneralMenu::onItemCallback() { raiseForCurrent(EC::GENERAL_SHOW_ITEM_MENU); }
void GeneralMenu::onStopCallback() { raiseForCurrent(EC::GENERAL_ACTION_STOP); }
void GeneralMenu::onCancelCallback() { raiseForCurrent(EC::GENERAL_ACTION_CANCEL_NO_ANIMATION); }

// Requires a current unit with HP above 0; otherwise neither status nor event follows. The stop
// event comes last, so its listeners meet the unit with its new status and values.
void GeneralMenu::onXuliCallback() {
  GeneralPtr u = currentUnit();
  if (!u || u->getCurrentHp() <= 0) return;
  u->getStatusMgr().addStatus("蓄力状态");
  u->subMp(-2);
  u->subHp(1);
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_STOP, u);
}

// Requires MP above 0, even though one outcome gives MP back. Drawing 1 charges the unit and adds
// 10 MP; drawing 2 or 3 puts it on guard for 1 MP. Either way the unit's action then ends through
// the stop event.
void GeneralMenu::onDefenseCallback() {
  GeneralPtr u = currentUnit();
  if (!u || u->getCurrentMp() <= 0) return;
  if (core::randomInt(1, 3) == 1) {
    u->getStatusMgr().addStatus("蓄力状态");
    u->addMp(10);
  } else {
    u->getStatusMgr().addStatus("防御状态");
    u->subMp(1);
  }
  core::EventMgr::triggerEvent(EC::GENERAL_ACTION_STOP, u);
}

}  // namespace battlemap
