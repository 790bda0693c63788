/*
 * Hooks the sortie menus and the selection screen into the bar by filling its registry of makers
 * and its screen opener; no menu is created until a maker is called.
 */
#include "campaign/SortieStartup.h"

#include <memory>
#include <string>
#include <vector>

#include "campaign/BarMenuOf.h"
#include "campaign/FightPrepareUI.h"
#include "campaign/NeiZhengUI.h"
#include "campaign/SortieMenus.h"
#include "core/Startup.h"

namespace campaign {

void installSortie() {
  auto& makers = neiZhengMenuMakers();
  makers[MENU_SORTIE_CITY] = [] {
    // The list of cities is ignored here, because these rows come from the world state.
    return barMenuOf<ItemMenu>(ItemMenu::create(), [](ItemMenu& menu, const std::vector<std::string>&) {
      menu.initRows();
    });
  };
  makers[MENU_TARGET_CITY] = [] {
    return barMenuOf<ItemMenuAttackCity>(
        ItemMenuAttackCity::create(), [](ItemMenuAttackCity& menu, const std::vector<std::string>& cities) {
          // front() on an empty vector is undefined, so a call without cities passes an empty name
          // instead.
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
