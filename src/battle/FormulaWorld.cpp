/*
 * Looks up skill levels and charge distances in plain maps, where an unknown name gives 0 or none,
 * and holds the one installed source that formulaWorld() hands out by reference.
 */
#include "battle/FormulaWorld.h"

namespace battle {

int FormulaState::skillLevel(std::string_view name) const {
  auto it = skill.find(name);
  return it == skill.end() ? 0 : it->second;
}

std::optional<int> FormulaState::chargeDistance(std::string_view gid) const {
  auto it = chongJi.find(gid);
  if (it == chongJi.end()) return std::nullopt;
  return it->second;
}

namespace {
std::shared_ptr<const FormulaWorld>& current() {
  static std::shared_ptr<const FormulaWorld> w = std::make_shared<FormulaState>();
  return w;
}
}  // namespace

const FormulaWorld& formulaWorld() { return *current(); }

void setFormulaWorld(std::shared_ptr<const FormulaWorld> world) {
  // Drops the previous source, so a reference taken earlier from formulaWorld() must not be used
  // after this call.
  current() = world ? std::move(world) : std::make_shared<FormulaState>();
}

}  // namespace battle
