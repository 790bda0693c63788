/*
 * Configures the title screen's choice menus: each constructor finishes a style before handing it
 * to the base class, then routes its buttons to the owner's callback.
 */
#include "campaign/TitleMenus.h"

namespace campaign {

namespace {

ListSelectStyle choiceStyle(bool withOk) {
  ListSelectStyle s = ListSelectStyle::listTemplate();
  if (withOk) s.withOkOnly();
  return s;
}

// The versus pick lists: wide enough for the longest general names and the
// names of the classic battles.
ListSelectStyle versusStyle() {
  ListSelectStyle s = ListSelectStyle::listTemplate();
  s.cellsWide = 7;
  // The widths are shares of the row and add up to 1. The lines at 0.6 and 0.85 are their running
  // sums, and the value label at 0.725 is the middle between those lines, so these numbers have to
  // change together.
  s.headWidths = {0.6f, 0.25f, 0.15f};
  s.headTextX = {0.31f, 0.71f, 0.9f};
  s.rowLabelX = {0.05f, 0.725f};
  s.rowLines = {0.6f, 0.85f};
  return s;
}

}  // namespace

BingzhongMenu::BingzhongMenu() : ListFormMenu([] {
  ListSelectStyle s = choiceStyle(true);
  s.headTextX[1] = 0.6f;
  s.headTexts = {"兵种", "基本属性", ""};
  return s;
}()) {
  setName("BingzhongMenu");
  setButtonHandler(MENU_OK, [this] { callCallback(); });
}

TianfuMenu::TianfuMenu() : ListFormMenu(choiceStyle(true)) {
  setName("TianfuMenu");
  setButtonHandler(MENU_OK, [this] { callCallback(); });
}

void TianfuMenu::initFromList(const std::vector<std::string>& names, const std::vector<std::string>&) {
  ListFormMenu::initFromList(names, {});
}

ItemMenuSelect2::ItemMenuSelect2(bool have) : ListFormMenu([have] {
  ListSelectStyle s = versusStyle();
  if (have) s.withOkOnly();
  return s;
}()) {
  setName("ItemMenuSelect2");
  setButtonHandler(MENU_OK, [this] { callCallback(); });
}

ItemMenuSelect::ItemMenuSelect(bool have) : ListFormMenu([have] {
  ListSelectStyle s = versusStyle();
  s.withButton(MENU_WITH_GEAR, "带装备", engine::Vec2(s.viewWidth() / 2 - 10, 10), engine::Vec2(1, 0));
  if (have) s.withOkOnly();
  return s;
}()) {
  setName("ItemMenuSelect");
  setButtonHandler(MENU_OK, [this] { complete(false); });
  setButtonHandler(MENU_WITH_GEAR, [this] { complete(true); });
}

void ItemMenuSelect::complete(bool withGear) {
  if (callback_) {
    // The copy keeps the function alive if the callback replaces callback_ or destroys this menu
    // while it runs.
    const auto copy = callback_;
    copy(withGear);
  }
}

}  // namespace campaign
