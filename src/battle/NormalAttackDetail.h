#pragma once
// Small pieces the physical attack's files share. Not for use elsewhere.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "battle/General.h"
#include "battle/GeneralUtils.h"
#include "battle/NormalAttack.h"
#include "core/Random.h"
#include "world/GameData.h"
#include "world/GeneralWorld.h"
#include "world/IntOf.h"

namespace battle {

struct NormalAttack::Exchange {
  // Units whose death step this exchange has started.
  std::vector<GeneralWeak> deathStepped;
  bool hasDeathStep(const General* g) const {
    for (const auto& w : deathStepped)
      if (w.lock().get() == g) return true;
    return false;
  }
};

namespace attack_detail {

// A unit the sequence can still work with (a torn-down map leaves none).
inline bool present(const GeneralPtr& g) { return g && g->model && g->battleModel; }
// A unit that may still act: there, alive and shown.
inline bool canAct(const GeneralPtr& g) { return present(g) && g->isAlive() && g->isVisible(); }
inline bool isZhuJiao(const General& g) { return GeneralUtils::isZhuJiao(g); }
// The protagonist's chosen talent ("攻击", "防御", "智力", "敏捷", "力量").
inline bool zhuJiaoTalent(const General& g, std::string_view tianfu) {
  return isZhuJiao(g) && world::zhujiao().tianfu == tianfu;
}
inline int zhuJiaoWins() { return world::zhujiao().win; }

inline std::string_view profession(const General& g) { return g.getProfessionType(); }
inline std::string_view wuqi(const General& g) { return g.getEquipId(world::GeneralDataConst::EQUIP_WUQI); }
inline std::string_view fangju(const General& g) { return g.getEquipId(world::GeneralDataConst::EQUIP_FANGJU); }
inline std::string_view shipin(const General& g) { return g.getEquipId(world::GeneralDataConst::EQUIP_SHIPIN); }

inline int draw(int lo, int hi) { return core::randomInt(lo, hi); }
// floor(v), kept inside int.
inline int floorInt(double v) { return world::floorToInt(v); }

// One step from a cell in a facing ("up" is row - 1).
inline std::pair<int, int> stepCell(int row, int col, std::string_view dir, int n = 1) {
  if (dir == "up") return {row - n, col};
  if (dir == "down") return {row + n, col};
  if (dir == "left") return {row, col - n};
  if (dir == "right") return {row, col + n};
  return {row, col};
}

// The opposite facing, the facing itself when it has none.
inline std::string opposite(std::string_view dir) {
  return MapUtils::getOppositeDir(dir).value_or(std::string(dir));
}

// The living, shown unit on a cell, when it is one.
inline GeneralPtr unitOn(int row, int col) { return asGeneral(MapUtils::getGeneralByRowAndCol(row, col)); }

}  // namespace attack_detail
}  // namespace battle
