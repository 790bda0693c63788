/*
 * Shows the title screen on init and again on START_UI, reaching the world state and the screen
 * factory through hooks that may be unset.
 */
#include "core/GameStartScene.h"

#include "core/AppHooks.h"
#include "core/Config.h"
#include "engine/Node.h"

namespace core {

std::shared_ptr<GameStartScene> GameStartScene::create() { return engine::make<GameStartScene>(); }

bool GameStartScene::init() {
  if (!Scene::init()) return false;
  // Back on the title, whatever came before: the campaign's pace.
  useLaunchDialogPace();
  events_.add(EventConst::START_UI, [this](const EventArgs&) { startUI(); });
  events_.registerAll();
  EventMgr::triggerEvent(EventConst::LOAD_DATA2);
  // shared_from_this() needs a shared_ptr that already owns the scene, so init() cannot run from
  // the constructor.
  if (const auto& set = worldHooks().setStartScene) {
    set(std::static_pointer_cast<engine::Scene>(shared_from_this()));
  }
  addGameStartUI();
  return true;
}

void GameStartScene::addGameStartUI() {
  const auto& make = sceneHooks().makeGameStartUI;
  if (!make) return;
  if (engine::NodePtr ui = make()) addChild(ui);
}

void GameStartScene::startUI() {
  if (const auto& remove = worldHooks().removeMapView) remove();
  if (const auto& set = worldHooks().setRemoved) set(true);
  // Adds without removing an earlier title screen, so that one must be gone before START_UI is
  // raised.
  addGameStartUI();
}

void GameStartScene::onExit() { EventMgr::triggerEvent(EventConst::SCENE_EXIT); }

}  // namespace core
