#pragma once
// The range overlays of the battle map: a layer of target boxes, one per cell
// of a range, laid on the field above the units, which turns a touch on one
// of those cells into the current player unit's move, attack, special attack,
// strategy or item use.
//
//   MoveRangeLayer    "quelt/step.png"  the movement range (MoveBox)
//   AttackRangeLayer  "quelt/att.png"   the attack range, or the special
//                                       attack's in its big mode (AttackBox)
//   MagicRangeLayer   "quelt/mag.png"   a strategy's cast range (MagicBox)
//   ItemRangeLayer    "quelt/item.png"  the user and its eight neighbours (ItemBox)
//
// A box acts when a touch begins on it and claims that touch; it runs the
// same action again for each later phase of the touch (every move and the
// lift) while it is still on the map. Every action that changes the view
// removes the box's layer at once, so only tips and actions that do nothing
// can repeat within one touch.
//
// The units inside a range get a colour box: the attack overlays mark the
// attacker's opponents in light red; a friendly strategy marks every unit in
// light blue, the caster included, any other strategy every unit but the
// caster in light red; the item overlay marks every unit in light blue. A
// strategy with a hit area also shows that area, aimed at the caster's own
// cell, with "quelt/map/box/green_box.png". A box takes its marks away when
// it leaves the map. Hidden and dead units are never targets and get no marks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/General.h"
#include "core/AStar.h"
#include "core/EventMgr.h"
#include "engine/DrawNode.h"
#include "engine/Sprite.h"
#include "rules/MagicInfo.h"

namespace battlemap {

// ---- boxes ---------------------------------------------------------------------------

class RangeBox : public engine::Sprite {
 public:
  RangeBox(const battle::GeneralPtr& general, int row, int col, std::string picture);
  bool init() override;
  void onExit() override;

  // What a touch on the box does (on its began, and on each later phase
  // while the box is still on the map).
  virtual void onTouch() = 0;
  // A long press: nothing here; the attack and strategy boxes preview their
  // target. No gesture of the boxes starts it.
  virtual void onLongClicked() {}
  // A drag on the box scrolls the map by the touch's movement. The boxes'
  // own touch runs onTouch on every phase instead, so nothing calls it.
  void onMoved(const engine::Vec2& delta);

  // The acting unit (null once it is gone).
  battle::GeneralPtr getGeneral() const { return general_.lock(); }
  int row = 0;
  int col = 0;
  // The colour box this box put on the unit in its cell, if any.
  engine::DrawNodePtr colorBox;

 protected:
  // Puts a colour box on the unit standing in the box's cell, if any.
  void markUnit(const engine::Color4F& color, bool includeSelf, bool opponentsOnly);
  // The shown living unit on the box's cell, or null.
  battle::GeneralPtr target() const;

 private:
  battle::GeneralWeak general_;
  std::string picture_;
};

class MoveBox : public RangeBox {
 public:
  MoveBox(const battle::GeneralPtr& general, int row, int col);
  void onTouch() override;
};

class AttackBox : public RangeBox {
 public:
  AttackBox(const battle::GeneralPtr& general, int row, int col, bool big);
  bool init() override;
  void onTouch() override;
  void onLongClicked() override;
  bool big = false;
};

class MagicBox : public RangeBox {
 public:
  MagicBox(const battle::GeneralPtr& general, int row, int col, rules::MagicInfoRow magicConfig);
  bool init() override;
  void onTouch() override;
  void onLongClicked() override;
  rules::MagicInfoRow magicConfig;
  bool isFriendMagic = false;

 private:
  void layFireTrap(const battle::GeneralPtr& u);
  void cast(const battle::GeneralPtr& u);
};

class ItemBox : public RangeBox {
 public:
  ItemBox(const battle::GeneralPtr& general, int row, int col, std::string itemId);
  bool init() override;
  void onTouch() override;
  std::string itemId;
};

// ---- layers --------------------------------------------------------------------------

class RangeLayer : public engine::Node {
 public:
  bool init() override;
  // The boxes in the order of the range.
  const std::vector<std::shared_ptr<RangeBox>>& getBoxes() const { return boxes_; }
  // The box of a cell, or null.
  std::shared_ptr<RangeBox> boxAt(int row, int col) const;

 protected:
  void addBox(const std::shared_ptr<RangeBox>& box);
  // A green hit-area mark on the cell: on the unit standing there, or on
  // the layer for an empty cell.
  engine::SpritePtr addAreaMark(int row, int col, const std::string& picture);

 private:
  std::vector<std::shared_ptr<RangeBox>> boxes_;
};

class MoveRangeLayer : public RangeLayer {
 public:
  static std::shared_ptr<MoveRangeLayer> create(const battle::GeneralPtr& general, const core::Path& path);
  MoveRangeLayer(const battle::GeneralPtr& general, core::Path path);
  bool init() override;
  void onExit() override;
  // Red marks on the mover's attack range (on the units other than the mover,
  // on the layer for empty cells) / hides them. Nothing in the game calls them.
  void initAttakRange();
  void hideAttackRange();
  std::vector<engine::SpritePtr> attackRangeBoxes;

 private:
  battle::GeneralWeak general_;
  core::Path path_;
};

class AttackRangeLayer : public RangeLayer {
 public:
  static std::shared_ptr<AttackRangeLayer> create(const battle::GeneralPtr& general, bool big);
  AttackRangeLayer(const battle::GeneralPtr& general, bool big);
  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The splash area of an attack on the cell, marked in green in place of
  // the last one (TOUCH_ATTACK_BOX).
  void initHitRange(int row, int col);
  std::vector<engine::SpritePtr> hitRangeBoxes;
  bool big = false;

 private:
  void clearHitRange();
  battle::GeneralWeak general_;
  core::EventTable handlers_;
};

class MagicRangeLayer : public RangeLayer {
 public:
  static std::shared_ptr<MagicRangeLayer> create(const battle::GeneralPtr& general,
                                                 const rules::MagicInfoRow& magicConfig);
  MagicRangeLayer(const battle::GeneralPtr& general, rules::MagicInfoRow magicConfig);
  bool init() override;
  void onEnter() override;
  void onExit() override;
  // The strategy's hit area aimed at the cell (the caster's own cell when the
  // overlay opens), marked in green in place of the last one.
  void initAttackRange(int row, int col);
  // Shows the status icon on every unit of the range that holds the status.
  // Nothing in the game calls it.
  void initGeneralStatus(const std::string& statusId, const std::vector<battle::Cell>& magicRange);
  std::vector<engine::SpritePtr> attackRangeBoxes;
  std::vector<engine::NodePtr> statusIcons;
  rules::MagicInfoRow magicConfig;

 private:
  void clearAttackRange();
  battle::GeneralWeak general_;
  core::EventTable handlers_;
};

class ItemRangeLayer : public RangeLayer {
 public:
  static std::shared_ptr<ItemRangeLayer> create(const battle::GeneralPtr& general, const std::string& itemId);
  ItemRangeLayer(const battle::GeneralPtr& general, std::string itemId);
  bool init() override;
  std::string itemId;

 private:
  battle::GeneralWeak general_;
};

}  // namespace battlemap
