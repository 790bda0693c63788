#include "homebase/HomeScreens.h"

#include <memory>
#include <utility>

#include "campaign/HomeScreensHook.h"
#include "homebase/EquipView.h"
#include "homebase/ShopView.h"

namespace homebase {

namespace {

// The bar keeps the screen node; the functions hold it weakly, so a screen
// removed from the scene is simply gone.
template <typename View>
campaign::HomeScreen wrap(const std::shared_ptr<View>& view) {
  view->setVisible(false);
  std::weak_ptr<View> weak = view;
  campaign::HomeScreen screen;
  screen.node = view;
  screen.show = [weak] {
    if (auto v = weak.lock()) v->show();
  };
  screen.onExit = [weak] {
    if (auto v = weak.lock()) v->unregisterHandlers();
  };
  return screen;
}

}  // namespace

campaign::HomeScreen makeEquipScreen(std::function<void()> closed) {
  return wrap(EquipView::create(std::move(closed)));
}

campaign::HomeScreen makeShopScreen(std::function<void()> closed) {
  auto view = ShopView::create(std::move(closed));
  campaign::HomeScreen screen = wrap(view);
  std::weak_ptr<ShopView> weak = view;
  screen.refreshMoney = [weak] {
    if (auto v = weak.lock()) v->refreshMoney();
  };
  return screen;
}

}  // namespace homebase
