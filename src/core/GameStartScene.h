#pragma once
// The title scene: the first scene of the process. It loads the cross-campaign
// record and shows the title screen; after a versus battle it shows a fresh
// title screen. A new game or a load replaces it by the main scene.
#include <memory>

#include "core/EventMgr.h"
#include "engine/Scene.h"

namespace core {

class GameStartScene : public engine::Scene {
 public:
  static std::shared_ptr<GameStartScene> create();

  // In this order: registers its START_UI handler, raises LOAD_DATA2 (the
  // world state loads the cross-campaign record), stores itself as the world
  // state's start scene and adds a new title screen.
  bool init() override;

  // START_UI, raised by the title screen once a versus battle has ended and
  // the screen has taken itself away: the battle map view goes, the world
  // state notes it (removed = true) and a new title screen is added.
  void startUI();

  // Raises SCENE_EXIT. The START_UI handler stays registered while the scene
  // lives and goes with it.
  void onExit() override;

 private:
  void addGameStartUI();
  EventTable events_;
};

}  // namespace core
