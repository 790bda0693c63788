#pragma once
// The home base's two panels built in code, the equipment screen and the
// shop screen, as the home-base bar sees them. The folder that builds them
// sits above this one; the game's wiring installs its makers at start-up, and
// the bar calls them once per home base:
//
//   auto& hook = campaign::homeScreensHook();
//   if (hook.makeShopView) {
//     shopUI = hook.makeShopView([this] { setButtonEnabled(true); });
//     scene.addChild(shopUI.node, 1);              // built hidden
//     world::gameData().neizhengUI.refreshShopMoney = shopUI.refreshMoney;
//   }
//   ...
//   ShopButton:   setButtonEnabled(false); shopUI.show();
//   on exit:      shopUI.onExit(); shopUI.node->removeFromParent();
//
// A screen's Close button calls the function it was made with and hides the
// screen; the screen keeps its lists, title and choices for the next show.
#include <functional>

#include "engine/Node.h"

namespace campaign {

struct HomeScreen {
  // The screen layer, hidden; the bar adds it to the running scene at z 1.
  engine::NodePtr node;
  // Shows the screen and brings its title and lists up to date.
  std::function<void()> show;
  // Ends the screen's event registrations; the bar calls it once, when the
  // home base leaves the scene.
  std::function<void()> onExit;
  // The shop's money title (empty for the equipment screen); the bar calls it
  // after changing the money directly (the monthly taxes).
  std::function<void()> refreshMoney;
};

// Makes one screen; `closed` runs when its Close button is pressed.
using HomeScreenMaker = std::function<HomeScreen(std::function<void()> closed)>;

struct HomeScreensHook {
  HomeScreenMaker makeEquipView;
  HomeScreenMaker makeShopView;
};

inline HomeScreensHook& homeScreensHook() {
  static HomeScreensHook hook;
  return hook;
}

}  // namespace campaign
