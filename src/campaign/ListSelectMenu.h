#pragma once
// The list-select menu: the one framed list of the home base and the title
// screen. A panel in the middle of the screen with an optional top label, a
// row of three header cells, a list of which five rows show at a time (it
// scrolls, without bouncing, when there are more) and buttons along the
// bottom. The player taps a row to choose it and confirms with a button.
//
// Three layers, use the one that fits:
//
//   ListSelectMenu  the frame and the rows: a style says the panel size,
//                   header cells, row columns and lines and the buttons;
//                   rows are set as a whole; a chosen row goes to
//                   onRowChosen. Every copy builds on it.
//   CityListMenu    the city form: the menu fills its own rows (fillRows, run
//                   by initRows), keeps the chosen city (getCity) and shows it in
//                   the top label after a prefix ("从", "攻打", ...). OK with a
//                   city hands it on (onConfirm; by default it raises the
//                   event given at construction with the city) and clears the
//                   choice; OK without one and Cancel hide the menu and call
//                   the callback.
//   ListFormMenu    the list form: the owner hands over names and values
//                   (initFromList); the chosen name shows in header cell 1 and
//                   becomes result; the buttons call the owner's callback.
//
// Typical use by an owner (the menu is created once, hidden, shown many times):
//
//   auto menu = engine::make<MyCityMenu>();      // derives from CityListMenu
//   menu->setCallback([bar] { bar->enableButtons(); });
//   owner->addChild(menu, 100);
//   menu->hide();
//   ...
//   menu->initRows();                            // rows from the world state
//   menu->show();
//
// Row gestures (a row is a ui::TouchNode that lets its touches through, so the
// list under it still scrolls): a tap chooses the row when the double-tap
// window closes; a double tap chooses it once, and nothing happens when the
// second touch moved; a long press (0.5 s) chooses it at once unless the
// touch moved. A press that went far enough to scroll the list
// (ui::TouchNode::isDragged) chooses nothing. The mouse wheel over the list
// scrolls it a row a notch, and a bar at its right edge shows where the
// five rows in view stand among all of them. The menu's own layer takes the touches that
// land on it and does nothing with them: a touch beside the rows and buttons
// never closes the menu.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "ui/TouchLayer.h"
#include "ui/TouchNode.h"

namespace campaign {

class ListSelectMenu;

// The folder of the menu's three pictures.
inline constexpr const char* MENU_RES_PREFIX = "quelt/magic/menu/";
inline constexpr const char* MENU_BG_IMAGE = "quelt/magic/menu/menu_bg.png";
inline constexpr const char* MENU_LIST_BG_IMAGE = "quelt/magic/menu/listview_bg.png";
inline constexpr const char* MENU_BUTTON_IMAGE = "quelt/magic/menu/button.png";
// Rows visible at once.
inline constexpr int ItemMaxCounts = 5;
// The menu's button face, in pixels.
inline constexpr float MENU_BUTTON_WIDTH = 72;
inline constexpr float MENU_BUTTON_HEIGHT = 30;

// Button ids of the usual buttons.
inline constexpr const char* MENU_OK = "ok";
inline constexpr const char* MENU_CANCEL = "cancel";

// One button of the panel: its id, its label, and where it stands (the point
// `position` of the panel takes the button's point `anchor`: (0, 0) its
// bottom-left corner, (1, 0) its bottom-right corner).
struct MenuButtonSpec {
  std::string id;
  std::string title;
  engine::Vec2 position;
  engine::Vec2 anchor;
};

// One column of a row: its label's x as a fraction of the row width. The
// first column is left-aligned from there, the others centred on it.
struct ListSelectStyle {
  float cellsWide = 5;  // panel width in map cells (48 px)
  float cellsHigh = 6;  // panel height in map cells; the list is two cells lower
  std::array<float, 3> headWidths{0.45f, 0.35f, 0.2f};  // of the list width, from x = 10
  std::array<float, 3> headTextX{0.25f, 0.615f, 0.87f};  // of the panel width: the default cells' middles
  std::array<std::string, 3> headTexts;                 // what the header cells show at first
  std::vector<float> rowLabelX{0.2f, 0.65f, 0.9f};      // of the row width
  std::array<float, 2> rowLines{0.45f, 0.8f};           // inner separators, of the row width
  bool hasTopLabel = true;
  std::vector<MenuButtonSpec> buttons;

  float viewWidth() const { return cellsWide * 48; }
  float viewHeight() const { return cellsHigh * 48; }

  // The frame of the city menus: top label, three columns, OK at the left and
  // Cancel at the right.
  static ListSelectStyle cityTemplate();
  // The frame of the list-form copies: no top label, two columns (name at 0.1,
  // value at 0.65), no buttons yet.
  static ListSelectStyle listTemplate();

  // Button places: OK left and Cancel right; Cancel left and OK right; a
  // single "确定" where the template's Cancel sits. They are placed for the
  // panel width at the time of the call: set cellsWide first.
  ListSelectStyle& withOkCancel();
  ListSelectStyle& withCancelOk();
  ListSelectStyle& withOkOnly();
  // A button of its own; `anchor` as in MenuButtonSpec.
  ListSelectStyle& withButton(std::string id, std::string title, engine::Vec2 position, engine::Vec2 anchor);
};

// A row's content: the key the menu hands on when it is chosen (a city name,
// a slot text, an army type) and the texts of its columns (missing ones are
// blank).
struct MenuRow {
  std::string key;
  std::vector<std::string> labels;
};

// A row of the list.
class MenuItem : public ui::TouchNode {
 public:
  MenuItem(std::weak_ptr<ListSelectMenu> menu, std::size_t index, MenuRow row, const ListSelectStyle& style,
           engine::Size size);
  bool init() override;

  void onClick(const ui::TouchEvent& event) override;
  void onDoubleClick(const ui::TouchEvent& event) override;
  void onLongClick(const ui::TouchEvent& event) override;

  const MenuRow& row() const { return row_; }
  std::size_t index() const { return index_; }
  // The label of column `column` (from 0), or null.
  engine::LabelPtr label(std::size_t column) const;
  // The name kept for the choice: the city in the city form, the row text in
  // the list form.
  const std::string& name() const { return row_.key; }

 private:
  void choose();

  std::weak_ptr<ListSelectMenu> menu_;
  std::size_t index_;
  MenuRow row_;
  ListSelectStyle style_;
  std::vector<engine::LabelPtr> labels_;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

class ListSelectMenu : public ui::TouchLayer {
 public:
  explicit ListSelectMenu(ListSelectStyle style);
  bool init() override;

  // The menu's layer takes touches and does nothing with them.
  void onTouch(const ui::TouchEvent& event) override;

  // ---- Geometry (pixels) ----
  const ListSelectStyle& style() const { return style_; }
  float viewWidth() const { return style_.viewWidth(); }
  float viewHeight() const { return style_.viewHeight(); }
  float listViewWidth() const { return viewWidth() - 20; }
  float listViewHeight() const { return viewHeight() - 96; }
  float itemWidth() const { return listViewWidth(); }
  float itemHeight() const { return listViewHeight() / ItemMaxCounts; }

  // ---- Rows ----
  // Removes every row, then adds one per entry, top to bottom, and lays the
  // list out again (scrolled to the top).
  void setRows(std::vector<MenuRow> rows);
  const std::vector<MenuRow>& rows() const { return rows_; }
  std::size_t rowCount() const { return rows_.size(); }
  MenuItemPtr rowNode(std::size_t index) const;
  // What a choosing gesture on row `index` does (nothing past the end).
  void chooseRow(std::size_t index);

  // ---- Texts ----
  // Header cells 1 to 3.
  void setHeaderText(int cell, const std::string& text);
  std::string headerText(int cell) const;
  engine::LabelPtr headerLabel(int cell) const;
  // The top label (menus without one ignore it).
  void setTopLabelText(const std::string& text);
  std::string topLabelText() const;
  const engine::LabelPtr& topLabel() const { return topLabel_; }

  // ---- Buttons ----
  engine::widgets::ButtonPtr button(std::string_view id) const;
  // What a button does; a button without a handler does nothing.
  void setButtonHandler(std::string_view id, std::function<void()> handler);
  // Presses a button from code, as a tap on it would.
  void pressButton(std::string_view id);

  // ---- Showing ----
  void show() { setVisible(true); }
  void hide() { setVisible(false); }
  bool isShown() const { return isVisible(); }
  // Keeps the panel in the middle of the screen over a scrolling background:
  // the panel root goes to the point of `background` under the screen's origin.
  void pos(const engine::NodePtr& background);

  // ---- Widgets ----
  const engine::NodePtr& menuNode() const { return menuNode_; }
  // The panel itself (origin at its bottom-left corner), inside menuNode.
  const engine::NodePtr& panelNode() const { return panel_; }
  const engine::widgets::ListViewPtr& itemsListView() const { return itemsListView_; }

 protected:
  // A row was chosen by a gesture or by chooseRow.
  virtual void onRowChosen(const MenuRow& row, std::size_t index);

 private:
  void buildPanel();

  ListSelectStyle style_;
  engine::NodePtr menuNode_;
  engine::NodePtr panel_;
  engine::LabelPtr topLabel_;
  std::array<engine::LabelPtr, 3> headLabels_;
  engine::widgets::ListViewPtr itemsListView_;
  std::vector<std::pair<std::string, engine::widgets::ButtonPtr>> buttons_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  std::vector<MenuRow> rows_;
};

using ListSelectMenuPtr = std::shared_ptr<ListSelectMenu>;

// The city form. Subclasses fill the rows in fillRows() (from the world
// state); initRows() runs it and clears the choice.
class CityListMenu : public ListSelectMenu {
 public:
  // `topPrefix` goes before the chosen city in the top label; `confirmEvent`
  // is raised with the city by the default onConfirm (none: nothing raised).
  CityListMenu(ListSelectStyle style, std::string topPrefix, std::string confirmEvent = {});

  // The menu's init: rebuilds the rows from fillRows(), clears the choice and
  // empties the top label. (Named apart from the node's two-phase init().)
  void initRows();

  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // The chosen city, or none.
  const std::optional<std::string>& getCity() const { return selection_; }
  void clearSelection();
  // Header texts.
  void setText1(const std::string& text) { setHeaderText(1, text); }
  void setText2(const std::string& text) { setHeaderText(2, text); }
  void setText3(const std::string& text) { setHeaderText(3, text); }

  // OK: without a choice the menu hides and calls the callback; with one it
  // calls onConfirm and then clears the choice (the menu stays shown).
  void onOk();
  // Cancel: hides and calls the callback; the choice stays until initRows.
  void onCancel();

 protected:
  // The rows for initRows (none by default).
  virtual std::vector<MenuRow> fillRows() { return {}; }
  // The choice is handed on: raises the confirm event with the city.
  virtual void onConfirm(const std::string& city);
  // Choosing a row: the choice becomes the row's key and the top label shows
  // the prefix and the key.
  void onRowChosen(const MenuRow& row, std::size_t index) override;
  void callCallback();

 private:
  std::string topPrefix_;
  std::string confirmEvent_;
  std::optional<std::string> selection_;
  std::function<void()> callback_;
};

// The list form.
class ListFormMenu : public ListSelectMenu {
 public:
  explicit ListFormMenu(ListSelectStyle style);

  // One row per name, in order, with the value at the same place of `values`
  // (blank where there is none). result and the header cells stay as they are.
  virtual void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& values = {});
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // Header cell 1 shows the text and it becomes the result.
  void setText1(const std::string& text);
  // Does nothing (the list form has no second header text of its own).
  void setText2(const std::string&) {}

  // The name of the last chosen row; none until one is chosen.
  const std::optional<std::string>& result() const { return result_; }
  void setResult(std::optional<std::string> result) { result_ = std::move(result); }
  // A row is chosen (a result that is not empty).
  bool hasChoice() const { return result_ && !result_->empty(); }
  // No row chosen: result unset and header cell 1 blank.
  void clearChoice();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;
  void callCallback();

 private:
  std::optional<std::string> result_;
  std::function<void()> callback_;
};

}  // namespace campaign
