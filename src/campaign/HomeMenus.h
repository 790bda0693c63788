#pragma once
// The protagonist's menus of the home base, copies of the list-select menu
// created hidden by the home-base bar:
//
//   ItemMenuBisha     add-ons of the special attack, bought with skill points.
//   ItemMenuJiuguan   the tavern: generals hired for reputation into the
//                     player's first city.
//   ItemMenuPractice  skill practice: pending points on one skill, applied on OK.
//   ItemMenuZhuanzhi  class change to one of four special army types for 500
//                     reputation.
//
// Each writes the world state itself; none raises an event or saves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campaign/ListSelectMenu.h"

namespace campaign {

// A menu of these four: the list-select frame, a closing callback, header
// texts, and its own rows built from the world state by initRows().
class HomeListMenu : public ListSelectMenu {
 public:
  explicit HomeListMenu(ListSelectStyle style) : ListSelectMenu(std::move(style)) {}
  virtual void initRows() = 0;
  void setCallback(std::function<void()> callback) { callback_ = std::move(callback); }
  void setText1(const std::string& text) { setHeaderText(1, text); }
  void setText2(const std::string& text) { setHeaderText(2, text); }
  void setText3(const std::string& text) { setHeaderText(3, text); }

 protected:
  void close();

 private:
  std::function<void()> callback_;
};

class ItemMenuBisha : public HomeListMenu {
 public:
  static std::shared_ptr<ItemMenuBisha> create();
  ItemMenuBisha();
  // One row per add-on, in table order: name, cost, "Y" when held.
  void initRows() override;
  const std::string& selected() const { return text1_; }
  void onOk();
  void onCancel();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  std::string text1_;
  int point_ = 0;
};

class ItemMenuJiuguan : public HomeListMenu {
 public:
  static std::shared_ptr<ItemMenuJiuguan> create();
  ItemMenuJiuguan();
  // The tavern list's generals with their descriptions and costs.
  void initRows() override;
  // Rows from three lists of equal length; the selection is cleared.
  void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& texts,
                    const std::vector<int>& sums);
  // Makes the general with that cost the selection ("招募" and the name in
  // the first header cell).
  void select(const std::string& name, int cost);
  // The step OK runs after the closing callback; by default the hire.
  void setCallback2(std::function<void()> callback) { callback2_ = std::move(callback); }
  void hire();
  const std::string& result() const { return result_; }
  void onOk();
  void onCancel();

  // The three-line description and the stat sum of a tavern general.
  static std::string describe(const std::string& uid);
  static int statSum(const std::string& uid);
  static int costOf(int sum) { return sum >= 50 ? 50 : 10; }

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  std::string result_;
  int cost_ = 0;
  std::vector<int> costs_;
  std::function<void()> callback2_;
};

class ItemMenuPractice : public HomeListMenu {
 public:
  static std::shared_ptr<ItemMenuPractice> create();
  ItemMenuPractice();
  // Every skill of the skill table, and "无双" once a cycle is completed.
  void initRows() override;
  void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& descs);
  // One selection step on a skill.
  void step(const std::string& skill);
  void setCallback2(std::function<void()> callback) { callback2_ = std::move(callback); }
  void apply();
  const std::string& result() const { return result_; }
  int tempCount() const { return tempCount_; }
  void onOk();
  void onCancel();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  std::string result_;
  int tempCount_ = 0;
  std::function<void()> callback2_;
};

class ItemMenuZhuanzhi : public HomeListMenu {
 public:
  static constexpr int COST = 500;
  static std::shared_ptr<ItemMenuZhuanzhi> create();
  ItemMenuZhuanzhi();
  // The four special army types.
  void initRows() override;
  const std::string& selected() const { return text1_; }
  void onOk();
  void onCancel();

 protected:
  void onRowChosen(const MenuRow& row, std::size_t index) override;

 private:
  std::string text1_;
};

// Installs the four menus' makers into the home-base bar.
void installHomeMenus();
void registerHomeMenusStartupStep();

}  // namespace campaign
