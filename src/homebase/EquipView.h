#pragma once
// The home base's equipment screen: on the left the pieces of the equipment
// inventory the selected general's army type may wear, with their power and
// effect; in the middle every general of the player's cities with his
// attack, defense and mentality, in one of three sort orders; on the right
// the selected general's weapon, armour and accessory.
//
// A tap on a general selects him; a tap on a piece chooses it and OK puts it
// on; a tap on a slot takes the piece in it off, back into the inventory.
// Every change goes through the world state's equip operations and plays
// "Se9.wav"; a button with nothing to act on does nothing.
//
// The home base builds one, hidden, per home base and shows it with show()
// (refreshMid, then refreshLeft and refreshRight for the selected general).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "homebase/PanelKit.h"

namespace homebase {

class EquipView;

// A row of the equipment list: one inventory piece.
class EquipItem : public ListRow {
 public:
  // The inventory number of the piece (equipping takes exactly this piece).
  int itemIndex = 0;
  std::weak_ptr<EquipView> parent;

 protected:
  void action() override;
};

// A row of the generals list.
class WjItem : public ListRow {
 public:
  std::weak_ptr<EquipView> parent;

 protected:
  void action() override;
};

class EquipView : public HomePanel {
 public:
  // The slot for an item type ("武器", "防具", "辅助"); nothing for other types.
  static std::optional<std::string> EQUIP_MAPPING(const std::string& itemType);
  // The "威力" column of a piece: "-" without an ability, else the ability at
  // the level the protagonist's level gives (floor(level / 4) + 1, at most
  // 10 and at most the item's own top level).
  static std::string powerText(const std::string& itemId);

  static std::shared_ptr<EquipView> create(std::function<void()> callback);

  std::string selectedGeneralId;
  // The chosen piece: its name and inventory number; none when nothing is chosen.
  std::optional<std::string> wantEquip;
  std::optional<int> wantEquipIndex;
  std::optional<bool> attackSort, defenseSort, zhiliSort;

  engine::LabelPtr titleLabel;
  engine::widgets::ListViewPtr equipListView;
  engine::widgets::ListViewPtr wjListView;
  engine::widgets::ButtonPtr itemSprite1, itemSprite2, itemSprite3;
  engine::LabelPtr nameLabel1, nameLabel2, nameLabel3;
  engine::LabelPtr descLabel1, descLabel2, descLabel3;
  // The slot groups (weapon, armour, accessory).
  engine::NodePtr slotGroup1, slotGroup2, slotGroup3;

  // Shows the screen and refills its three areas for the selected general.
  void show();

  void refreshMid();
  void refreshLeft(const std::string& generalId);
  void refreshRight(const std::string& generalId);
  void generalSelected(const std::string& generalId);
  // A tap on an equipment row.
  void equipChosen(const std::string& name, int itemIndex);
  // The OK button.
  void okPressed();
  void putEquipToWj(const std::string& id, std::optional<int> itemIndex = std::nullopt);
  void putEquip1ToList();
  void putEquip2ToList();
  void putEquip3ToList();
  void sortBy(int order);  // 1 attack, 2 defense, 3 mentality

  // The uid the registry and the world state know the general by.
  static std::string registryUid(const std::string& uid);

 private:
  void build(std::function<void()> cb);
  void initMid();
  void initTile(const std::string& text);
  void initLeft();
  void initLeftTop();
  void initRight();
  void initRightTop();
  void initBottom();
  std::vector<ListRowPtr> makeWjRows(const std::vector<std::string>& uids);
  void putWeaponOrArmourToList(std::string_view slotKey);
  void afterChange();
};

using EquipViewPtr = std::shared_ptr<EquipView>;

}  // namespace homebase
