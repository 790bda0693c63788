#pragma once
// The title screen's choice menus: list-form menus with the choice shown in
// header cell 1, two columns (name at 0.1 of the row, value centred at 0.65)
// and no Cancel. None of their buttons hides the menu: each calls the owner's
// completion callback, which reads `result` (none until a row is chosen; it is
// never cleared) and shows or hides the menus itself.
//
//   BingzhongMenu    army type of a new game; headers "兵种", "基本属性"; "确定"
//   TianfuMenu       talent, and difficulty; value column always blank; "确定"
//   ItemMenuSelect2  first versus pick list; "确定" when built with true
//   ItemMenuSelect   second versus pick list; "带装备" (callback gets true) and,
//                    when built with true, "确定" (callback gets false)
#include <functional>
#include <string>
#include <vector>

#include "campaign/ListSelectMenu.h"

namespace campaign {

// Button id of the versus list's "带装备".
inline constexpr const char* MENU_WITH_GEAR = "withGear";

class BingzhongMenu : public ListFormMenu {
 public:
  BingzhongMenu();
};

class TianfuMenu : public ListFormMenu {
 public:
  TianfuMenu();
  // The values are not shown.
  void initFromList(const std::vector<std::string>& names, const std::vector<std::string>& values = {}) override;
};

class ItemMenuSelect2 : public ListFormMenu {
 public:
  explicit ItemMenuSelect2(bool have);
};

class ItemMenuSelect : public ListFormMenu {
 public:
  explicit ItemMenuSelect(bool have);
  // Called with true for "带装备", false for "确定".
  void setCallback(std::function<void(bool withGear)> callback) { callback_ = std::move(callback); }

 private:
  void complete(bool withGear);
  std::function<void(bool)> callback_;
};

}  // namespace campaign
