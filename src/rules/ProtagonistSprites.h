#pragma once
// The protagonist's unit sprite by the army type the player chose: the game
// draws him with it, and the resource generator makes those sprites.
#include <string_view>
#include <utility>

namespace rules {

inline constexpr std::pair<std::string_view, std::string_view> kProtagonistSprites[] = {
    {"步兵", "160"},   {"骑兵", "165"},   {"弓兵", "166"},   {"皇帝", "166"},   {"策士", "167"},   {"仙人", "167"},
    {"女兵", "168"},   {"大锤骑", "316"}, {"武道家", "322"}, {"贼兵", "325"},   {"红马骑", "327"}, {"蒙古铁骑", "328"},
    {"弓骑兵", "329"}, {"忍者", "330"},   {"先锋骑", "331"}, {"西凉骑", "332"}, {"猛将", "333"},   {"道士", "334"},
    {"战车", "335"},   {"女神", "336"},   {"虎豹骑", "337"}, {"都督", "338"},   {"驯虎师", "339"}, {"蒙古弓骑", "340"},
    {"飞将", "341"},   {"背嵬军", "342"}, {"白马骑", "343"}, {"舞娘", "344"},   {"君主", "345"},
};

}  // namespace rules
