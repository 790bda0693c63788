#pragma once
// The read-only detail dialogs of one item (ItemInfoView) and one strategy
// (MagicInfoView): icon, name, figures and description in a framed panel in
// the middle of the screen, closed by its "关闭" button.
//
// Each dialog is a touch layer over the whole screen on the running scene,
// added on top of whatever lies there (the battle lists, the unit
// information view, another dialog), so nothing beneath reacts while it is
// open. Opening a second one leaves the first in place; each "关闭" removes
// only its own dialog.
#include <memory>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/widgets/Button.h"
#include "rules/ItemInfo.h"
#include "rules/MagicInfo.h"
#include "ui/TouchLayer.h"

namespace battlemap {

// The frame pieces both dialogs are drawn with.
class DetailDialog : public ui::TouchLayer {
 public:
  static constexpr float CELL = 48;
  static constexpr float LINE_WIDTH = 1.3f;
  static constexpr float ICON_SIZE = 0.7f * CELL;
  static constexpr const char* MAIN_BG = "quelt/magic/info_view/main_bg.png";
  static constexpr const char* BUTTON = "quelt/magic/info_view/button.png";

  // Takes every touch that lands on it.
  void onTouch(const ui::TouchEvent& event) override;
  void close();

  // The panel: the tiled background centred on the screen with a thin black
  // border.
  void initBg(float width, float height);
  // A rectangle 1 px inside the node's edges, 0.5 px wide, black by default.
  static void addColorRect(engine::Node& node, const engine::Color4F& color);
  static void addColorRect(engine::Node& node);
  // A grey group frame with its title (none: an empty text) at the top left.
  static void addGroupRect(const std::string& title, engine::Node& node);
  // Grey lines on the chosen sides.
  static void addLines(engine::Node& node, bool left, bool top, bool right, bool bottom);
  // A text box with a wrapped text (size 12) from its top left and grey
  // lines on its left and top; returns the label.
  static engine::LabelPtr addTextArea(const std::string& text, float x, float y, float width, float height,
                                      const engine::Vec2& anchor, engine::Node& parent);

  engine::NodePtr bgNode;
  engine::LabelPtr nameLabel;
  engine::widgets::ButtonPtr closeButton;

 protected:
  // The icon at the top left of the left column and the name beside it.
  void addTitle(const std::string& iconPath, const std::string& name);
  // The "关闭" button at the bottom of the column [x, x + width).
  void addCloseButton(float x, float width);
  // Adds the built dialog on top of the running scene.
  static void addToScene(const std::shared_ptr<DetailDialog>& dialog);
};

class ItemInfoView : public DetailDialog {
 public:
  static constexpr float WIDTH = 7 * CELL;
  static constexpr float HEIGHT = 5.5f * CELL;

  // Builds the dialog for the row and puts it on the running scene.
  static std::shared_ptr<ItemInfoView> create(const rules::ItemRow& itemConfig);
  explicit ItemInfoView(const rules::ItemRow& itemConfig) : itemConfig_(itemConfig) {}
  bool init() override;

  // "属性: <type>" and "价格: <cost>" ("无价" without a price).
  engine::LabelPtr typeLabel, costLabel;
  engine::LabelPtr effectLabel;  // null without an effect text
  engine::LabelPtr descLabel;
  // "可使用的部队" or "可装备的部队".
  std::string armyTitle;
  // The display names of the army types the item is for, one label each.
  std::vector<engine::LabelPtr> armyLabels;

 private:
  const rules::ItemRow& itemConfig_;
};

class MagicInfoView : public DetailDialog {
 public:
  static constexpr float WIDTH = 6 * CELL;
  static constexpr float HEIGHT = 5 * CELL;

  static std::shared_ptr<MagicInfoView> create(const rules::MagicInfoRow& magicConfig);
  explicit MagicInfoView(const rules::MagicInfoRow& magicConfig) : magicConfig_(magicConfig) {}
  bool init() override;

  // "效果\t\t:<effect>", "消耗MP\t\t:<price>", "使用对象\t:<targets>".
  engine::LabelPtr effectLabel, costLabel, targetLabel;
  engine::LabelPtr descLabel;
  // The pictures of the cast range and the hit area, and their paths.
  engine::NodePtr rangeIcon, hitRangeIcon;
  std::string rangeIconPath, hitRangeIconPath;

 private:
  const rules::MagicInfoRow& magicConfig_;
};

// Makes the unit information view's equipment and strategy rows open these
// dialogs; an opener already installed there is kept.
void installDetailDialogs();

}  // namespace battlemap
