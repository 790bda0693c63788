#pragma once
// What the lookup layer needs to know of the protagonist: the display name the
// player chose and the chosen army type. The world state owns both and
// installs a source at start-up; before a campaign exists there is none.
#include <functional>
#include <optional>
#include <string>

namespace rules {

struct ProtagonistInfo {
  std::string name;       // display name chosen by the player
  std::string bingzhong;  // chosen army type
};

using ProtagonistSource = std::function<std::optional<ProtagonistInfo>()>;

// Installs the source the lookups ask (an empty function removes it).
void setProtagonistSource(ProtagonistSource source);
// Installs a fixed protagonist (tests, tools).
void setProtagonist(std::string name, std::string bingzhong);
// The current protagonist, nullopt when no source is installed or it has none.
std::optional<ProtagonistInfo> protagonist();

// The army type written in the protagonist's general row; the lookups replace
// it with the chosen type.
inline constexpr const char* PROTAGONIST_ARMY = "主角兵种";
// The general row and roster uid of the protagonist.
inline constexpr const char* PROTAGONIST_UID = "主角";

}  // namespace rules
