#pragma once
// The first two steps of the player's road into a campaign battle, two city
// menus of the home-base bar:
//
//   ItemMenu            the sortie city: one row per city of the player's
//                       faction, in list order; the top label reads "从" and
//                       the city; OK raises OPEN_ATTACK_CITY_UI (city).
//   ItemMenuAttackCity  the target city: one row per neighbour of the sortie
//                       city, in the neighbour table's order (exactly the
//                       sortie city's own entry); the top label reads "攻打"
//                       and the city. OK on one of the player's own cities
//                       shows "自家城池" and changes nothing; OK on a city
//                       without generals sets attackKongCheng of the world
//                       state, shows "占领空城" and goes on; OK raises
//                       OPEN_XUAN_REN_UI (sortie city, target city).
//
// Both are created once, hidden, by the bar. OK without a choice and Cancel
// hide the menu and call the closing callback (the bar switches its buttons
// back on); a choice left by Cancel stays until the rows are rebuilt. Rows
// show the city name only; the second header text is ignored.
//
// The bar drives the chain with the three steps below: openSortieCityMenu on
// its Fight button, openAttackCityMenu on OPEN_ATTACK_CITY_UI, and
// openXuanRenUI (FightPrepareUI.h) on OPEN_XUAN_REN_UI.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/ListSelectMenu.h"

namespace campaign {

class ItemMenu;
class ItemMenuAttackCity;
using ItemMenuPtr = std::shared_ptr<ItemMenu>;
using ItemMenuAttackCityPtr = std::shared_ptr<ItemMenuAttackCity>;

// The frame both menus share: the city template with the name column alone.
ListSelectStyle sortieMenuStyle();

class ItemMenu : public CityListMenu {
 public:
  static ItemMenuPtr create();

  ItemMenu();
  // Builds the panel and the rows.
  bool init() override;

  // initRows() rebuilds the rows from the player's cities.
  void setText2(const std::string&) {}

 protected:
  std::vector<MenuRow> fillRows() override;
};

class ItemMenuAttackCity : public CityListMenu {
 public:
  static ItemMenuAttackCityPtr create();

  ItemMenuAttackCity();
  bool init() override;

  // Rebuilds the rows from the neighbours of `chubingCity`, which it keeps.
  void initFromCity(const std::string& chubingCity);
  void setText2(const std::string&) {}

  const std::string& getChubingCity() const { return chubingCity_; }

 protected:
  std::vector<MenuRow> fillRows() override;
  void onConfirm(const std::string& city) override;

 private:
  void onOkPressed();

  std::string chubingCity_;
};

// The bar's Fight button: the sortie menu with its header "出兵城池" and the
// closing callback, shown. (The bar switches its own buttons off.)
void openSortieCityMenu(ItemMenu& sortieMenu, std::function<void()> closing);
// The bar's answer to OPEN_ATTACK_CITY_UI (city): the sortie menu hidden, the
// target menu rebuilt for the city, with its header "攻击城池" and the
// closing callback, shown.
void openAttackCityMenu(ItemMenu& sortieMenu, ItemMenuAttackCity& targetMenu, const std::string& chubingCity,
                        std::function<void()> closing);

}  // namespace campaign
