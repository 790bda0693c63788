/*
 * Holds the installed world behind one pointer that is never null, starting as a
 * BasicGeneralWorld, and implements that plain world's lookups, where an absent key gives 0 or
 * none.
 */
#include "world/GeneralWorld.h"

#include "rules/Protagonist.h"

namespace world {

namespace {
std::shared_ptr<GeneralWorld>& installed() {
  static std::shared_ptr<GeneralWorld> w = std::make_shared<BasicGeneralWorld>();
  return w;
}
}  // namespace

std::vector<std::string> BasicGeneralWorld::getAllPlayerWJ() const {
  std::vector<std::string> out;
  for (const auto& [city, roster] : playerCities) out.insert(out.end(), roster.begin(), roster.end());
  return out;
}

int BasicGeneralWorld::getConsumeItemCountById(std::string_view itemId) const {
  auto it = consumeItems.find(itemId);
  return it == consumeItems.end() ? 0 : it->second;
}

double BasicGeneralWorld::getPLD(std::string_view key) const {
  auto it = PLD.find(key);
  return it == PLD.end() ? 0.0 : it->second;
}

std::optional<std::string> BasicGeneralWorld::portraitOf(std::string_view uid) const {
  auto it = portraits.find(uid);
  if (it == portraits.end()) return std::nullopt;
  return it->second;
}

GeneralWorld& generalWorld() { return *installed(); }

void setGeneralWorld(std::shared_ptr<GeneralWorld> world) {
  // Lets go of the previous world, so a reference obtained from generalWorld() must not be kept
  // across this call.
  installed() = world ? std::move(world) : std::make_shared<BasicGeneralWorld>();
  // The lambda captures nothing and asks generalWorld() at each query, so it follows later
  // installs and name changes.
  rules::setProtagonistSource([]() -> std::optional<rules::ProtagonistInfo> {
    const ProtagonistRecord& z = generalWorld().zhujiao();
    if (z.name.empty()) return std::nullopt;
    return rules::ProtagonistInfo{z.name, z.bingzhong};
  });
}

}  // namespace world
