/*
 * Maps save slots to the row texts the player sees and back, and runs the load and save menus on
 * top of that mapping. The row text is the only key: it fills the list, comes back as the result
 * and is turned into a slot number again by exact match, so the texts must stay distinct. Slot
 * files are looked at when rows are built or marked, not when OK is pressed.
 */
#include "campaign/LoadSaveMenus.h"

#include <filesystem>

#include "world/GameData.h"

namespace campaign {

const std::vector<SaveSlotRow>& saveSlotRows() {
  static const std::vector<SaveSlotRow> rows = {{world::SLOT_BATTLE, "战场自动存档"},
                                                {world::SLOT_CAMPAIGN, "大地图自动存档"},
                                                {11, "大地图存档1"},
                                                {12, "大地图存档2"},
                                                {13, "大地图存档3"}};
  return rows;
}

std::string slotRowText(int slot) {
  for (const SaveSlotRow& r : saveSlotRows())
    if (r.slot == slot) return r.text;
  return {};
}

std::optional<int> slotForRowText(std::string_view text) {
  for (const SaveSlotRow& r : saveSlotRows())
    if (text == r.text) return r.slot;
  return std::nullopt;
}

std::vector<std::string> existingSlotRows(const std::vector<int>& slots) {
  std::vector<std::string> rows;
  for (int slot : slots) {
    const std::string text = slotRowText(slot);
    if (text.empty()) continue;
    // With the error code a failed file query counts as no file instead of throwing. Given {2, 11,
    // 12, 13} and files for 2 and 12 only, two rows come back, 2 before 12.
    std::error_code ec;
    if (std::filesystem::is_regular_file(world::GameData::slotPath(slot), ec)) rows.push_back(text);
  }
  return rows;
}

std::vector<std::string> manualSaveRows() { return {slotRowText(11), slotRowText(12), slotRowText(13)}; }

std::vector<std::string> slotRowMarks(const std::vector<std::string>& names) {
  std::vector<std::string> marks;
  for (const std::string& name : names) {
    // One mark goes in per name, even for a name that is no slot, because the list form pairs
    // names and values by position.
    const std::optional<int> slot = slotForRowText(name);
    const bool damaged = slot && world::GameData::checkSlot(*slot).state == world::GameData::SlotCheck::State::Damaged;
    marks.emplace_back(damaged ? world::GameData::DAMAGED_SLOT_TEXT : "");
  }
  return marks;
}

// ---- Load menu ----------------------------------------------------------------------

namespace {

// The list form with the name column widened for the longest slot name
// ("大地图自动存档"), in the row and in header cell 1, and the value column
// for the mark of a damaged slot ("存档损坏").
ListSelectStyle slotStyle() {
  ListSelectStyle s = ListSelectStyle::listTemplate();
  s.headWidths = {0.55f, 0.35f, 0.1f};
  // Middles of the header cells, as fractions of the panel width. On a 240-pixel panel the list is
  // 220 wide from x = 10, so cell 2 runs from 131 to 208 and its middle 169.5 gives 0.706.
  s.headTextX = {0.295f, 0.706f, 0.9125f};
  s.rowLabelX = {0.05f, 0.725f};
  s.rowLines = {0.55f, 0.9f};
  s.withCancelOk();
  return s;
}

}  // namespace

LoadMenuSelect::LoadMenuSelect(const std::any&) : ListFormMenu(slotStyle()) {
  setName("LoadMenuSelect");
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

// The caller's values are ignored; the marks are worked out afresh at each fill.
void LoadMenuSelect::initFromList(const std::vector<std::string>& names, const std::vector<std::string>&) {
  ListFormMenu::initFromList(names, slotRowMarks(names));
}

void LoadMenuSelect::show() {
  clearChoice();
  ListFormMenu::show();
}

void LoadMenuSelect::onOk() {
  if (!hasChoice()) return;
  hide();
  callCallback();
}

void LoadMenuSelect::onCancel() {
  // An empty result fails hasChoice, so the callback can tell Cancel from OK. It runs while the
  // menu is still visible.
  setResult(std::string());
  setHeaderText(1, "");
  callCallback();
  hide();
}

// ---- Save menu ----------------------------------------------------------------------

SaveMenuSelect::SaveMenuSelect() : ListFormMenu(slotStyle()) {
  setName("SaveMenuSelect");
  setButtonHandler(MENU_OK, [this] { onOk(); });
  setButtonHandler(MENU_CANCEL, [this] { onCancel(); });
}

void SaveMenuSelect::initFromList(const std::vector<std::string>& names, const std::vector<std::string>&) {
  ListFormMenu::initFromList(names, slotRowMarks(names));
}

void SaveMenuSelect::show() {
  clearChoice();
  ListFormMenu::show();
}

void SaveMenuSelect::onOk() {
  if (!hasChoice()) return;
  hide();
  callCallback();
}

// The callback is not run, and a chosen row stays in result until the next show clears it.
void SaveMenuSelect::onCancel() { hide(); }

}  // namespace campaign
