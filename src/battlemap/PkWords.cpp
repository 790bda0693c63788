// The duel's action and attack names, apart from the duel view itself so that
// the battle-script reader (and its fuzz target) can check them without the
// view's dependencies.
#include <algorithm>
#include <array>

#include "battlemap/PkView.h"

namespace battlemap {

bool PkGeneral::isAction(std::string_view name) {
  static constexpr std::array<std::string_view, 21> kActions = {
      "无",       "后退",     "小步后退", "前移",     "小步前移", "后转",     "防御",
      "二次攻击", "晕倒",     "喘气",     "攻击预备", "攻击",     "撤退",     "格挡",
      "格档后退", "闪躲绕前", "命中",     "原地攻击", "移动攻击", "互相冲锋", "死亡"};
  return std::find(kActions.begin(), kActions.end(), name) != kActions.end();
}

bool PkGeneral::isAttack(std::string_view name) {
  return name == "互相冲锋" || name == "原地攻击" || name == "移动攻击";
}

}  // namespace battlemap
