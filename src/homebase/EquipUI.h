#pragma once
// The equipment screen of the story camp: the generals of the player's cities
// on the left, the chosen general's three slots and stats in the middle, and
// on the right the store pieces his army type may use, two to a row (or a
// line saying the store holds none). Tapping
// a store piece marks it, previews the change of stats against what he wears
// in that slot and opens a small pop-up whose "装上" puts the piece on.
//
// Its cells announce a tap through UI_CAMP_GENERAL_SELECTED and
// UI_EQUIP_SELECTED with the cell itself as the argument (a GeneralNodePtr or
// an EquipNodePtr); the screen acts only on cells of its own lists. The home
// base's own equipment screen has its own event, UI_GENERAL_SELECTED with a
// uid, so neither screen hears the other.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "engine/Node.h"
#include "engine/widgets/ListView.h"
#include "ui/TouchLayer.h"
#include "world/GameData.h"

namespace homebase {

// The stat additions of a piece: stat name -> amount.
using AddProps = std::map<std::string, int, std::less<>>;

// The additions a piece of this row gives at this level: its ability
// (base + per-level addition x (level - 1)) and the fixed amounts of an
// add-stat effect. Percent amounts are not fixed stat additions and are left
// out (logged).
AddProps equipAddProps(const std::string& itemId, int level);

// The slot an item type goes into ("武器" -> "wuqi" ...), none for others.
std::optional<std::string> slotOfType(const std::string& itemType);

// ------------------------------------------------------------ store cell

class EquipNode;
using EquipNodePtr = std::shared_ptr<EquipNode>;

class EquipNode : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/EquipNode.csb";
  static EquipNodePtr create(const world::EquipItem& itemInfo);
  explicit EquipNode(world::EquipItem info) : itemInfo(std::move(info)) {}
  bool init() override;

  // Fills the controls of any tree holding the cell's controls (the store
  // cell's own, or a slot of the screen) from an item id, level and experience.
  static void fill(const engine::NodePtr& root, const std::string& itemId, std::optional<int> level,
                   const world::ItemExp& exp);

  void refreshUI(const world::EquipItem& itemInfo);
  void selected(bool isSelected);
  bool isSelected() const;
  // The panel's size in the layout, measured once.
  static float getWidth();
  static float getHeight();
  void center();
  AddProps getAddProps() const;
  std::string getType() const;
  const world::EquipItem& getEquipInfo() const { return itemInfo; }
  const engine::NodePtr& layout() const { return ui_; }

  world::EquipItem itemInfo;
  const rules::ItemRow* equipConfig = nullptr;

 private:
  engine::NodePtr ui_;
};

// ------------------------------------------------------------ general cell

class GeneralNode;
using GeneralNodePtr = std::shared_ptr<GeneralNode>;

class GeneralNode : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/GeneralNode.csb";
  static constexpr float SCALE = 0.7f;
  // `generalId`: a roster uid, or the protagonist's display name for him.
  // `uid`: the registry uid behind the cell ("主角" for the protagonist);
  // the id itself when not given.
  static GeneralNodePtr create(const std::string& generalId, const std::string& uid = {});
  explicit GeneralNode(std::string id) : generalId(std::move(id)) {}
  bool init() override;

  const std::string& getGeneralId() const { return generalId; }
  const std::string& uid() const { return uid_; }
  void selected(bool isSelected);
  bool isSelected() const;
  static float getWidth();
  static float getHeight();
  void center();
  const engine::NodePtr& layout() const { return ui_; }
  // The portrait id the cell shows.
  const std::string& headId() const { return headId_; }

  std::string generalId;

 private:
  engine::NodePtr ui_;
  std::string uid_;
  std::string headId_;
};

// ------------------------------------------------------------ pop-up

class PopMenu;
using PopMenuPtr = std::shared_ptr<PopMenu>;

class PopMenu : public engine::Node {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/PopMenu.csb";
  struct ButtonInfo {
    std::string text;
    std::function<void()> callback;
  };
  // One to three buttons; further entries are ignored (logged).
  static PopMenuPtr create(const std::string& title, std::vector<ButtonInfo> buttonInfo);
  PopMenu(std::string title, std::vector<ButtonInfo> buttonInfo)
      : title_(std::move(title)), buttons_(std::move(buttonInfo)) {}
  bool init() override;

  // Places the panel with its point `anchor` at (x, y) in the parent, shows
  // the pop-up and the arrow of the side asked for.
  void show(bool isLeft, const engine::Vec2& anchor, float x, float y);
  // The panel's size as laid out in the file.
  const engine::Size& panelLayoutSize() const { return panelSize; }
  const engine::NodePtr& layout() const { return ui_; }

  engine::Size panelSize;

 private:
  std::string title_;
  std::vector<ButtonInfo> buttons_;
  engine::NodePtr ui_;
};

// ------------------------------------------------------------ the screen

class EquipUI;
using EquipUIPtr = std::shared_ptr<EquipUI>;

class EquipUI : public ui::TouchLayer {
 public:
  static constexpr const char* LAYOUT = "quelt/ui/EquipUI.csb";
  // The screen covers the whole camp: nothing of the camp's bar shows below it.
  static constexpr float SCALE = 1.0f;
  // The nine stat stems; each has a change label stem + "ChangeLabel".
  static const std::vector<std::string>& stems();

  // The opener adds the screen to the running scene; `callback` runs on Close.
  static EquipUIPtr create(std::function<void()> callback = nullptr);
  explicit EquipUI(std::function<void()> callback = nullptr);
  bool init() override;
  void onEnter() override;
  void onExit() override;

  // What the handlers do with a tapped cell.
  void generalChosen(const GeneralNodePtr& cell);
  void equipChosen(const EquipNodePtr& cell);
  // The pop-up's "装上".
  void equipAction();
  void onClose();

  const engine::NodePtr& layout() const { return uiNode; }
  const engine::widgets::ListViewPtr& getGeneralList() const { return generalList; }
  const engine::widgets::ListViewPtr& getEquipList() const { return equipList; }
  std::vector<GeneralNodePtr> generalCells() const;
  // The store cells row by row, left before right.
  std::vector<EquipNodePtr> equipCells() const;
  const GeneralNodePtr& getSelectedGeneral() const { return selectedGeneralNode; }
  const EquipNodePtr& getSelectedEquip() const { return selectedEquipNode; }
  const PopMenuPtr& getPopMenu() const { return popMenu; }
  // The registry uid of the chosen general ("主角" for the protagonist).
  std::string selectedUid() const;

 private:
  void initGeneralList();
  void refreshEquipList();
  void refreshSlots();
  void hideChangeLabels();

  std::function<void()> callback;
  engine::NodePtr uiNode;
  engine::widgets::ListViewPtr generalList;
  engine::widgets::ListViewPtr equipList;
  GeneralNodePtr selectedGeneralNode;
  EquipNodePtr selectedEquipNode;
  PopMenuPtr popMenu;
  std::unique_ptr<core::EventTable> handlers;
};

}  // namespace homebase
