/*
 * Sorts army types into three classes by looking their names up in fixed lists, and groups related
 * statuses into single yes/no answers. The lookups need no unit, so they also work on a bare army
 * type.
 */
#include "battle/UnitView.h"

#include <algorithm>
#include <iterator>

namespace battle {

namespace {

template <std::size_t N>
bool listed(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

constexpr std::string_view kQiBing[] = {
    "泰坦", "骑兵", "猛将", "元帅", "君主", "Embrath", "众神之王", "白马骑", "背嵬军", "红马骑",
    "西凉骑", "大锤骑", "连环马", "蒙古铁骑", "虎豹骑", "先锋骑", "女兵", "女神", "飞将"};

constexpr std::string_view kBuBing[] = {
    "步兵", "黄金圣斗士", "弓兵", "上古巨神", "弩兵", "悍将", "金枪手", "勇将", "战神",
    "都督", "舞娘", "贼兵", "海盗", "武道家", "运粮车", "驯熊师", "驯虎师"};

// "弩兵" and "弓兵" stand in kBuBing too, so both class tests are true for them.
constexpr std::string_view kGongBing[] = {"弩兵", "大天使", "弓骑兵", "弓兵",
                                                       "蒙古弓骑", "皇帝", "炮车", "弩车"};

}  // namespace

// Only whole names match: "弓骑兵" contains "骑兵" but is not in this class.
bool UnitView::isQiBingArmy(std::string_view armyType) { return listed(kQiBing, armyType); }
bool UnitView::isBuBingArmy(std::string_view armyType) { return listed(kBuBing, armyType); }
bool UnitView::isGongBingArmy(std::string_view armyType) { return listed(kGongBing, armyType); }

bool UnitView::isHunLuan() const { return hasStatus("混乱") || hasStatus("重度混乱"); }
bool UnitView::isFengZhou() const { return hasStatus("封咒") || hasStatus("禁咒"); }

}  // namespace battle
