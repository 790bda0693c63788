#pragma once
// Drives the story camp's sortie screen the way a hasty player does: real
// taps on the offered generals, in the order offered, until Fight is usable,
// then a tap on Fight.
#include <functional>
#include <memory>

#include "campaign/FightPrepareUI.h"
#include "engine/Director.h"

namespace sortie_drive {

using Tap = std::function<void(float, float)>;

// The sortie screen on the running scene, or none.
inline campaign::FightPrepareUIPtr openScreen() {
  auto* scene = engine::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  for (const auto& child : scene->getChildren())
    if (auto s = std::dynamic_pointer_cast<campaign::FightPrepareUI>(child)) return s;
  return nullptr;
}

inline void tapCentre(const engine::Node& node, const Tap& tap) {
  const engine::Size s = node.getContentSize();
  const engine::Vec2 at = node.convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
  tap(at.x, at.y);
}

// Picks generals until Fight is usable (or none is left to pick); true when
// Fight is usable then.
inline bool pickTheFewest(campaign::FightPrepareUI& screen, const Tap& tap) {
  using Status = campaign::OpitionalGeneralButton::Status;
  for (const auto& icon : screen.choiceGeneralButtons) {
    if (screen.fightButton->isEnabled()) break;
    const Status st = icon->getStatus();
    if ((st == Status::None || st == Status::Normal) && icon->getRoot()) tapCentre(*icon->getRoot(), tap);
  }
  return screen.fightButton->isEnabled();
}

// pickTheFewest, then Fight; false when Fight never became usable.
inline bool sortie(campaign::FightPrepareUI& screen, const Tap& tap) {
  auto keep = screen.shared_from_this();
  if (!pickTheFewest(screen, tap)) return false;
  tapCentre(*screen.fightButton, tap);
  return true;
}

}  // namespace sortie_drive
