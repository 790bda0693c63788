#pragma once
// The unit command menu: the column of six rows the battle map shows beside
// the current player unit once it has moved (or when the player taps it again
// without moving). Each row raises one event with the current unit; the map
// view, the range overlays and the strategy and item lists do the rest, so
// the menu keeps no game state of its own.
//
// The menu is a touch layer the size of the map that neither claims nor
// swallows: touches outside its rows reach the field and the units beneath.
// The rows act when a touch begins on them and keep no touch. A grey row
// ("策略" while the unit is under "封咒" or "禁咒", "道具" with an empty stock)
// swallows the touch and does nothing, so a tap on it never falls through to
// a unit or the field under the column.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Label.h"
#include "engine/Node.h"
#include "ui/GraySprite.h"
#include "ui/TouchLayer.h"

namespace battlemap {

class GeneralMenu : public ui::TouchLayer {
 public:
  static constexpr float WIDTH = 96;
  // 144 / 5 x 6 x 1.5
  static constexpr float HEIGHT = 259.2f;
  // 1.5 x (144 - 4) / 5
  static constexpr float ROW_HEIGHT = 42;
  static constexpr const char* FOLDER = "quelt/general/menu/";

  // One row of the column: a centred text, a 2-px line along its bottom and
  // right edges, and the row's icon at both ends.
  class MenuItem : public engine::Node {
   public:
    static std::shared_ptr<MenuItem> create(const std::string& text, const std::optional<std::string>& image,
                                            std::function<void()> callback);
    MenuItem(std::string text, std::optional<std::string> image, std::function<void()> callback);
    bool init() override;

    // Grey icons, red text, and the row no longer acts.
    void gray();
    // Icons in colour, black text, and the row acts again.
    void normal();
    bool isGray() const { return gray_; }

    const std::string& getText() const { return text_; }
    const engine::LabelPtr& getLabel() const { return label_; }
    const ui::GraySpritePtr& getLeftIcon() const { return leftIcon_; }
    const ui::GraySpritePtr& getRightIcon() const { return rightIcon_; }

   private:
    std::string text_;
    std::optional<std::string> image_;
    std::function<void()> callback_;
    bool gray_ = false;
    engine::LabelPtr label_;
    ui::GraySpritePtr leftIcon_, rightIcon_;
  };
  using MenuItemPtr = std::shared_ptr<MenuItem>;

  static std::shared_ptr<GeneralMenu> create();
  bool init() override;

  // Touches outside the rows are left alone.
  void onTouch(const ui::TouchEvent& event) override;

  // Puts the column's lower-left corner at (x, y) on the map, then sets
  // "策略" and "道具" for the current unit.
  void pos(float x, float y);

  // The row of that text ("攻击", "必杀", "策略", "道具", "待命", "取消"), or null.
  MenuItemPtr item(const std::string& text) const;

  // Row actions: each raises its event with the current unit.
  void onAttackCallback();
  void onBigAttackCallback();
  void onMagicCallback();
  void onItemCallback();
  void onStopCallback();
  void onCancelCallback();
  // Two commands no row offers: charging (MP for HP) and defending.
  void onXuliCallback();
  void onDefenseCallback();

  engine::NodePtr menuNode;
  std::map<std::string, MenuItemPtr> items;
};

using GeneralMenuPtr = std::shared_ptr<GeneralMenu>;

}  // namespace battlemap
