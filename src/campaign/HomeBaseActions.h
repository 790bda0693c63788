#pragma once
// The home-base bar's button actions (the NeiZhengUI::on*Button members are
// defined with these) and the save slots as the bar shows them to the player:
//
//   slot 1  "战场自动存档"     slot 2  "大地图自动存档"
//   slot 11 "大地图存档1"      slot 12 "大地图存档2"      slot 13 "大地图存档3"
//
// Save offers the three manual slots; Load offers the slots whose files are in
// the writable folder when the load menu opens.
#include <optional>
#include <string>
#include <vector>

namespace campaign {

struct HomeSlotRow {
  int slot;
  const char* text;
};
// The five slots, in the load menu's order.
const std::vector<HomeSlotRow>& homeSlotRows();
// The slot a row text names, or none.
std::optional<int> homeSlotForText(const std::string& text);
// The row texts of the slots whose save file exists now, in that order.
std::vector<std::string> existingHomeSlotRows();
// The Set button's tip: difficulty, cycle count and the music switch's new value.
std::string setButtonTipText(const std::string& nandu, int count, const std::string& music);

}  // namespace campaign
