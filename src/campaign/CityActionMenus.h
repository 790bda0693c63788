#pragma once
// The home base's recruiting and transfer menus, copies of the list-select
// menu created hidden by the home-base bar:
//
//   ItemMenuZhaoBingCity  the player's cities with their soldiers and cap;
//                         OK raises OPEN_ZHAOBING_UI (city).
//   ItemMenuZhaoBing      the army types the city recruits (at most three);
//                         every choosing gesture buys one soldier at once, OK
//                         keeps the purchases, Cancel takes back every one
//                         made since the menu was opened.
//   ItemMenuDiaoBingFrom  the player's cities with their number of generals;
//                         OK raises OPEN_DIAOBING_UI (source).
//   ItemMenuDiaoBingTo    the player's cities again (the source too); OK
//                         raises OPEN_DIAOBING_UI2 (source, destination).
//   ItemMenuDiaoBing      the source's generals with their fatigue and a mark;
//                         OK moves the marked ones to the front of the
//                         destination's roster (a source left empty leaves the
//                         player's faction), then the computer factions
//                         recruit once.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "campaign/ListSelectMenu.h"

namespace campaign {

class ItemMenuZhaoBingCity : public CityListMenu {
 public:
  static std::shared_ptr<ItemMenuZhaoBingCity> create();
  ItemMenuZhaoBingCity();

 protected:
  std::vector<MenuRow> fillRows() override;
};

class ItemMenuZhaoBing : public ListSelectMenu {
 public:
  static std::shared_ptr<ItemMenuZhaoBing> create();
  ItemMenuZhaoBing();
  bool init() override;

  void setChengchi(std::string city) { chengchi_ = std::move(city); }
  const std::string& getChengchi() const { return chengchi_; }
  // Takes the snapshot Cancel returns to and rebuilds the rows.
  void initRows();
  void setText1(const std::string& text) { setHeaderText(1, text); }
  void setText2(const std::string& text) { setHeaderText(2, text); }
  void setText3(const std::string& text) { setHeaderText(3, text); }
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  // The top label: "银两" and the silver.
  void setMoneyText(const std::string& text) { setTopLabelText(text); }

  // Buys one soldier of the row's army type (the tips "城池已满" and
  // "银两不够" when it cannot).
  void buy(std::size_t row);
  void onOk();
  void onCancel();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  void refreshMoney();
  std::string chengchi_;
  std::int64_t beginMoney_ = 0;
  std::map<std::string, int> beginShibing_;
  std::function<void()> callback_;
};

class ItemMenuDiaoBingFrom : public CityListMenu {
 public:
  static std::shared_ptr<ItemMenuDiaoBingFrom> create();
  ItemMenuDiaoBingFrom();

 protected:
  std::vector<MenuRow> fillRows() override;
};

class ItemMenuDiaoBingTo : public CityListMenu {
 public:
  static std::shared_ptr<ItemMenuDiaoBingTo> create();
  ItemMenuDiaoBingTo();

  void setFromChengchi(std::string city) { fromChengchi_ = std::move(city); }
  const std::string& getFromChengchi() const { return fromChengchi_; }

 protected:
  std::vector<MenuRow> fillRows() override;
  void onConfirm(const std::string& toCity) override;

 private:
  std::string fromChengchi_;
};

class ItemMenuDiaoBing : public ListSelectMenu {
 public:
  static constexpr const char* MENU_ALL = "all";

  static std::shared_ptr<ItemMenuDiaoBing> create();
  ItemMenuDiaoBing();

  void setFromChengchi(std::string city) { fromChengchi_ = std::move(city); }
  void setToChengchi(std::string city) { toChengchi_ = std::move(city); }
  // Forgets every mark and lists the source's generals, none marked.
  void initRows();
  void setText1(const std::string& text) { setHeaderText(1, text); }
  void setText2(const std::string& text) { setHeaderText(2, text); }
  void setText3(const std::string& text) { setHeaderText(3, text); }
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }

  // uid -> 1 marked, 0 unmarked.
  const std::map<std::string, int>& getMoveWJ() const { return moveWJ_; }
  void markAll();
  void onOk();
  void onCancel();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  void fill(bool marked);
  std::string fromChengchi_, toChengchi_;
  std::map<std::string, int> moveWJ_;
  std::function<void()> callback_;
};

// Installs the five menus' makers into the home-base bar.
void installCityActionMenus();
void registerCityActionMenusStartupStep();

}  // namespace campaign
