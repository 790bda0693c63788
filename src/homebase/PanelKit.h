#pragma once
// The pieces the home base's code-built screens (equipment, shop) share: a
// tiled panel of 14 x 8 cells centred on the screen with a thin black frame,
// a title bar along its top edge, framed groups with their caption in a gap
// of the frame, scrolling lists of tappable rows with grey column lines, a
// bottom row of buttons, and Close.
//
// The kit holds no game rules: a row's tap calls the row's action, a button
// calls its function; what they mean belongs to the screen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/MapConst.h"
#include "core/EventMgr.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/ListView.h"
#include "ui/TouchLayer.h"
#include "ui/TouchNode.h"

namespace homebase {

namespace PanelKit {

inline constexpr float Cell = battle::MapConst::BLOCK_WIDTH;
inline constexpr float ViewWidth = 14 * Cell;   // 672
inline constexpr float ViewHeight = 8 * Cell;   // 384
inline constexpr float TitleWidth = ViewWidth;
inline constexpr float TitleHeight = Cell / 2;  // 24
inline constexpr float LeftWidth = 3 * Cell;    // 144
inline constexpr float LeftMiddleWidth = 3 * Cell;
inline constexpr float ListViewWidth = 5 * Cell - 20;  // 220
inline constexpr float ListViewHeight = 6 * Cell;      // 288
inline constexpr int ItemMaxCounts = 7;
inline constexpr float ItemHeight = ListViewHeight / ItemMaxCounts;  // 41.142857
inline constexpr const char* ResPrefix = "quelt/general/info_view/";

// Frame lines of the framed groups.
inline constexpr float GroupLineWidth = 1.3f;
// Column lines of the rows, inset from the row's top and bottom.
inline constexpr float RowLineWidth = 1.5f;
inline constexpr float lineOffset = 2;

// Buttons of the bottom row.
inline constexpr float ButtonWidth = 0.1f * ViewWidth;  // 67.2
inline constexpr float ButtonHeight = Cell / 2;         // 24
inline constexpr float ButtonY = 10;

// List groups: 1.1 list heights high, a little above the bottom row.
inline constexpr float GroupHeight = 1.1f * ListViewHeight;  // 316.8
inline constexpr float GroupY = 0.12f * ListViewHeight;      // 34.56
inline constexpr float ListY = 0.05f * ListViewHeight;       // 14.4 inside the group

std::string res(const std::string& file);

// A label in the kit's font, size and colour.
engine::LabelPtr makeLabel(const std::string& text);

}  // namespace PanelKit

class HomePanel;

// A row of one of the kit's lists: one label per column and grey column
// lines. Its tap (and a double tap or a long press) runs action(); a touch
// that dragged the list runs nothing. Rows let their touches through, so the
// list beneath scrolls with the finger.
class ListRow : public ui::TouchNode {
 public:
  struct Column {
    std::string text;
    float fraction;  // of the row width: the name's left end, the others' centre
  };

  // Lays the row out: the first column left-anchored, the others centred, and
  // a line at x for each entry of `lineXs`. A text wider than the room its
  // lines leave it wraps there at its own size, and the row grows taller than
  // `height` to hold it.
  void build(float width, float height, const std::vector<Column>& columns, const std::vector<float>& lineXs);

  // The column labels, left to right.
  const std::vector<engine::LabelPtr>& getColumnLabels() const { return labels_; }
  const std::vector<float>& getLineXs() const { return lineXs_; }

  void onClick(const ui::TouchEvent& event) override;
  void onDoubleClick(const ui::TouchEvent& event) override;
  void onLongClick(const ui::TouchEvent& event) override;

  // The name the row was built for (an item id or a general uid).
  std::string name;

 protected:
  virtual void action() = 0;

 private:
  std::vector<engine::LabelPtr> labels_;
  std::vector<float> lineXs_;
};

using ListRowPtr = std::shared_ptr<ListRow>;

// The base of both screens: a layer over the screen that holds the panel and
// keeps the screen's event handlers from construction until onExit.
class HomePanel : public ui::TouchLayer {
 public:
  struct ButtonSpec {
    float fraction;  // of the panel width: the button's left edge
    std::string text;
    std::function<void()> action;
  };

  // The panel (a tiled picture of ViewWidth x ViewHeight centred on the screen).
  engine::NodePtr bg;
  // Called by Close.
  std::function<void()> callback;
  // The screen's handlers; null after onExit.
  std::unique_ptr<core::EventTable> handlers;
  // The bottom row and its buttons, in the order given.
  engine::NodePtr bottom;
  std::vector<engine::widgets::ButtonPtr> buttons;

  // Builds the panel and keeps it in bg.
  void initBg();
  // The thin black frame just inside the node's rectangle.
  static void addBlackRect(engine::Node& node);
  // The caption at the node's top-left and the grey frame around its area,
  // open where the caption stands.
  static void addGroupRect(const std::string& caption, engine::Node& node);
  // The title bar along the panel's top edge; returns its label.
  engine::LabelPtr buildTitleBar(const std::string& text);
  // A framed group of `width` with a list of `listWidth` in it, its bottom-left
  // corner at (x, GroupY) of the panel.
  engine::widgets::ListViewPtr buildListGroup(const std::string& caption, float x, float width, float listWidth);
  // Removes every item of the list and adds one item per row, in order, each
  // of the row's size; the list shows its first row at the top.
  static void fillList(engine::widgets::ListView& list, const std::vector<ListRowPtr>& rows);
  // The bottom row with one button per spec (the kit's createButton).
  void buildBottom(const std::vector<ButtonSpec>& specs);
  // The button with this caption, or null.
  engine::widgets::ButtonPtr findButton(const std::string& text) const;

  // The Close button: the callback, then hide; everything else stays.
  void close();

  // Ends the handler registrations (idempotent). The home base calls it when
  // it leaves the scene; leaving the scene does it as well, so no handler
  // outlives its screen.
  void unregisterHandlers();
  void onExit() override;

 protected:
  // Registers the table's entries and keeps it.
  void registerHandlers(std::unique_ptr<core::EventTable> table);
};

}  // namespace homebase
