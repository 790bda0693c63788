#pragma once
// The battle map's strategy list (MagicMenu) and the frame it shares with the
// item list (BattleListMenu).
//
// Both lists are touch layers as large as the battle map, so the field does
// not react while one is open. On them a panel of 7 x 6 cells sits in the
// middle of the screen: a name label of the chosen row on top (the strategy
// list adds the unit's MP bar under it), three header cells, a list of rows
// of which five show at a time, and the buttons "取消" (bottom left) and
// "确定" (bottom right).
//
// A row is a touch node that lets the list beneath scroll: a tap or a double
// tap chooses it, a long press (without dragging) opens its detail dialog. A
// row left empty to fill the list up to five shows only its column lines
// and takes nothing.
//
// The strategy list shows and compares the MP the cast actually charges (the
// price times the unit's cost rate): a row the unit cannot pay for, or whose
// required item the unit does not wear, is greyed and takes no touches.
// "确定" casts a self or whole-map strategy at once and hands any other to
// the cast range (GENERAL_SHOW_MAGIC_RANGE with the unit and the row);
// "确定" with nothing chosen and "取消" go back to the command menu
// (GENERAL_SHOW_MENU). Every filling forgets the choice.
#include <array>
#include <memory>
#include <string>

#include "battle/General.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "engine/widgets/LoadingBar.h"
#include "rules/MagicInfo.h"
#include "ui/GraySprite.h"
#include "ui/TouchLayer.h"
#include "ui/TouchNode.h"

namespace battlemap {

class BattleListMenu : public ui::TouchLayer {
 public:
  static constexpr float CELL = 48;
  static constexpr float PANEL_WIDTH = 7 * CELL;
  static constexpr float PANEL_HEIGHT = 6 * CELL;
  static constexpr float LIST_WIDTH = 316;
  static constexpr float LIST_HEIGHT = 192;
  static constexpr int VISIBLE_ROWS = 5;
  static constexpr float ROW_HEIGHT = LIST_HEIGHT / VISIBLE_ROWS;
  static constexpr float BUTTON_WIDTH = 1.5f * CELL;
  static constexpr float BUTTON_HEIGHT = 24;
  // The columns of a row (icon, name, effect, figure), left edges in px: wide
  // enough for the longest strategy and item names and effects.
  static constexpr std::array<float, 4> COLUMN_X{0, 36, 124, 252};

  static constexpr const char* MENU_BG = "quelt/magic/menu/menu_bg.png";
  static constexpr const char* LISTVIEW_BG = "quelt/magic/menu/listview_bg.png";
  static constexpr const char* MP_FG = "quelt/magic/menu/mp_fg.png";
  static constexpr const char* BUTTON = "quelt/magic/menu/button.png";

  // One row: icon, name, effect text and a figure, with grey lines between
  // the columns. Subclasses say what a touch on it does.
  class Row : public ui::TouchNode {
   public:
    bool init() override;
    // Fills the columns; an empty icon path leaves the icon out.
    void setColumns(const std::string& iconPath, const std::string& name, const std::string& effect,
                    const std::string& figure);
    // No touches, grey icon, red texts.
    void gray();
    bool isGray() const { return gray_; }
    bool isEmptyRow() const { return empty_; }

    ui::GraySpritePtr icon;
    engine::LabelPtr nameLabel, effectLabel, figureLabel;

   protected:
    // Whether a touch point lies on the part of the list that shows rows.
    bool onVisiblePart(const ui::TouchEvent& event) const;
    std::weak_ptr<BattleListMenu> list_;
    bool empty_ = true;

   private:
    bool gray_ = false;
  };

  // Centres the panel on the screen whatever the camera's position: mapBg
  // is the field picture the list lies on.
  void pos(const engine::Node& mapBg);

  battle::GeneralPtr general;
  engine::NodePtr panel;
  engine::LabelPtr nameLabel;
  std::array<engine::LabelPtr, 3> headers;
  engine::widgets::ListViewPtr listview;
  engine::widgets::ButtonPtr cancelButton, okButton;

 protected:
  // Builds the panel with the header texts and wires the two buttons.
  void buildFrame(const std::array<std::string, 3>& headerTexts);
  // Adds empty rows up to VISIBLE_ROWS and lays the list out again.
  void finishRows();
  virtual std::shared_ptr<Row> makeEmptyRow() = 0;
  virtual void onOk() = 0;
  void onCancel();
};

class MagicMenu : public BattleListMenu {
 public:
  class MenuItem : public Row {
   public:
    static std::shared_ptr<MenuItem> create(const battle::GeneralPtr& general, const rules::MagicInfoRow* magicConfig,
                                            const std::shared_ptr<MagicMenu>& parent);
    bool init() override;
    // Greys the row (no choice, no detail dialog).
    void gray() { Row::gray(); }

    battle::GeneralPtr general;
    const rules::MagicInfoRow* magicConfig = nullptr;
  };

  static std::shared_ptr<MagicMenu> create();
  bool init() override;

  // Fills the list for the unit: the choice forgotten, the MP bar, one row
  // per strategy (sorted by name) with the MP it would cost, empty rows up
  // to five.
  void initFromGeneral(const battle::GeneralPtr& general);
  // The choice of a tap (or double tap) on a row.
  void choose(const rules::MagicInfoRow* magicConfig);

  const rules::MagicInfoRow* select = nullptr;
  engine::widgets::LoadingBarPtr mpProgress;
  engine::LabelPtr mpLabel;

 protected:
  std::shared_ptr<Row> makeEmptyRow() override;
  void onOk() override;
};

}  // namespace battlemap
