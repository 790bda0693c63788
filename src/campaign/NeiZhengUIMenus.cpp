// The bar's save and load menus, adapted to the bar's menu form. The other
// menus are installed by the files that build them (the sortie menus, the
// recruiting and transfer menus); a field nobody installs stays a stand-in
// (NeiZhengUI.h).
#include <memory>

#include "campaign/LoadSaveMenus.h"
#include "campaign/NeiZhengUI.h"

namespace campaign {

namespace {

// The functions hold the menu weakly: the bar's node tree owns it.
template <typename Menu>
BarMenu slotMenu(const std::shared_ptr<Menu>& menu) {
  std::weak_ptr<Menu> weak = menu;
  BarMenu m;
  m.node = menu;
  m.setRows = [weak](const std::vector<std::string>& rows) {
    if (auto s = weak.lock()) s->initFromList(rows);
  };
  m.result = [weak] {
    auto s = weak.lock();
    return s ? s->result().value_or("") : std::string();
  };
  m.setCallback = [weak](std::function<void()> callback) {
    if (auto s = weak.lock()) s->setCallback(std::move(callback));
  };
  m.show = [weak] {
    if (auto s = weak.lock()) s->show();
  };
  m.hide = [weak] {
    if (auto s = weak.lock()) s->hide();
  };
  m.isShown = [weak] {
    auto s = weak.lock();
    return s && s->isShown();
  };
  return m;
}

}  // namespace

void installNeiZhengMenus() {
  auto& makers = neiZhengMenuMakers();
  makers[MENU_SAVE] = [] { return slotMenu(engine::make<SaveMenuSelect>()); };
  makers[MENU_LOAD] = [] { return slotMenu(engine::make<LoadMenuSelect>()); };
}

}  // namespace campaign
