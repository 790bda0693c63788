#include "campaign/SortieStartup.h"

#include <memory>
#include <string>
#include <vector>

#include "campaign/FightPrepareUI.h"
#include "campaign/NeiZhengUI.h"
#include "campaign/SortieMenus.h"
#include "core/Startup.h"

namespace campaign {

namespace {

// The bar's view of one of the two city menus. The functions hold the menu
// weakly: the bar's node tree owns it.
template <typename Menu>
BarMenu barMenuOf(const std::shared_ptr<Menu>& menu,
                  std::function<void(Menu&, const std::vector<std::string>&)> init) {
  std::weak_ptr<Menu> weak = menu;
  BarMenu m;
  m.node = menu;
  m.init = [weak, init](const std::vector<std::string>& cities) {
    if (auto s = weak.lock()) init(*s, cities);
  };
  // Only the first header cell shows a text.
  m.setText = [weak](int cell, const std::string& text) {
    if (auto s = weak.lock(); s && cell == 1) s->setText1(text);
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

void installSortie() {
  auto& makers = neiZhengMenuMakers();
  makers[MENU_SORTIE_CITY] = [] {
    return barMenuOf<ItemMenu>(ItemMenu::create(), [](ItemMenu& menu, const std::vector<std::string>&) {
      menu.initRows();
    });
  };
  makers[MENU_TARGET_CITY] = [] {
    return barMenuOf<ItemMenuAttackCity>(
        ItemMenuAttackCity::create(), [](ItemMenuAttackCity& menu, const std::vector<std::string>& cities) {
          menu.initFromCity(cities.empty() ? std::string() : cities.front());
        });
  };
  sortieScreenOpener() = [](engine::Node& parent, const std::string& sortieCity, const std::string& targetCity,
                            std::function<void()> onClose) {
    openXuanRenUI(parent, sortieCity, targetCity, std::move(onClose));
  };
}

void registerSortieStartupStep() {
  core::registerStartupStep(core::StartupOrder::CampaignTables, "sortie", [] { installSortie(); });
}

}  // namespace campaign
