#pragma once
// The campaign map's pictures: the map of the whole country (the sheet
// "quelt/tmx/rmap/china" with its one frame "china.png", 800 x 533, the size
// of the screen, so the cities the game places by their table fractions land
// on the land drawn for them) and the owner icons
// "quelt/big_map/chengchi_<code>.png", one small flag per faction code.
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace resgen {

struct CampaignCity {
  std::string name;
  double x = 0, y = 0;  // fractions of the screen from the lower left corner
};

// The cities of "campaign/chengchi.json" under the data folder, in file order
// (none when the file is missing); a row without numeric x and y is reported
// and skipped.
std::vector<CampaignCity> readCampaignCities(const std::string& dataDir, std::vector<std::string>& problems);

inline constexpr int kCampaignMapWidth = 800;
inline constexpr int kCampaignMapHeight = 533;
inline constexpr const char* kCampaignMapSheet = "quelt/tmx/rmap/china";
inline constexpr const char* kCampaignMapFrame = "china.png";

// Sea, coasts, plains, steppe, mountains and the two great rivers, with land
// under every city and the two island cities ("倭", "海外") on islands of
// their own.
Canvas drawCampaignMap(const std::vector<CampaignCity>& cities);

// The faction codes the map shows ("KC": a city nobody holds).
const std::vector<std::string>& campaignIconCodes();
// "quelt/big_map/chengchi_<code>.png".
std::string campaignIconPath(const std::string& code);
// A small banner in the faction's colour with its character.
inline constexpr int kCampaignIconWidth = 22;
inline constexpr int kCampaignIconHeight = 10;
Canvas drawCampaignIcon(const std::string& code);

}  // namespace resgen
