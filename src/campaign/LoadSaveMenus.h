#pragma once
// The load and save menus: two list-form menus whose rows name save slots.
// They only show the rows their owner hands them and report the chosen row
// through `result`; the owner's completion callback raises the load or save
// event (the home-base bar owns one of each, the title screen a load menu).
//
//   auto menu = engine::make<campaign::LoadMenuSelect>();
//   menu->initFromList(campaign::existingSlotRows({2, 11, 12, 13}));
//   menu->setCallback([menu] {
//     if (auto slot = campaign::slotForRowText(menu->result().value_or(""))) ...
//   });
//
// Both: Cancel at the bottom left, OK at the bottom right, no top label, the
// chosen slot text in header cell 1, and "存档损坏" in the value column of a
// damaged slot. Every opening (show) starts with no slot
// chosen, so a choice of an earlier opening never overwrites or loads a slot
// by itself. OK without a choice does nothing; with one it hides the menu,
// then calls the callback. Cancel of the load menu clears result (to "") and
// header cell 1, calls the callback, then hides; Cancel of the save menu only
// hides.
#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/ListSelectMenu.h"

namespace campaign {

// The slots the player sees and their row texts, in the load menu's order:
// 1 "战场自动存档", 2 "大地图自动存档", 11 to 13 "大地图存档1" to "大地图存档3".
struct SaveSlotRow {
  int slot;
  const char* text;
};
const std::vector<SaveSlotRow>& saveSlotRows();
// The row text of a slot ("" for a slot the player never sees).
std::string slotRowText(int slot);
// The slot a row text names, or none.
std::optional<int> slotForRowText(std::string_view text);
// The row texts of those of `slots` whose file is in the writable folder now,
// in the order given.
std::vector<std::string> existingSlotRows(const std::vector<int>& slots);
// The three manual-save rows, for the save menu.
std::vector<std::string> manualSaveRows();
// The value column for rows of slot texts: "存档损坏" beside a slot whose file
// is there but cannot be read (or would be refused), "" beside the others.
// Both menus show it, so a damaged slot is never taken for a good or an
// empty one, and a save over it is the player's informed choice.
std::vector<std::string> slotRowMarks(const std::vector<std::string>& names);

class LoadMenuSelect : public ListFormMenu {
 public:
  // The argument is not used.
  explicit LoadMenuSelect(const std::any& unused = {});
  // Rows named by slot texts; the values mark damaged slots (slotRowMarks).
  void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& values = {}) override;
  // Shows the menu with no slot chosen.
  void show();

  void onOk();
  void onCancel();
};

class SaveMenuSelect : public ListFormMenu {
 public:
  SaveMenuSelect();
  void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& values = {}) override;
  // Shows the menu with no slot chosen.
  void show();

  void onOk();
  void onCancel();
};

}  // namespace campaign
