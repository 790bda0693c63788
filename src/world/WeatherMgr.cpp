/*
 * Answers which weather a round has and turns the manager's values into a save tree and back.
 * getWeather looks in the map of decided rounds and calls decide only for a round missing there;
 * decide tries the opening list, then the prevailing type, then a draw among the rolled weathers.
 * setWeather writes to the same map, so a round set beforehand is not drawn. Reading a save gives
 * up at the first malformed entry and returns nothing, not a half-filled result.
 */
#include "world/WeatherMgr.h"

#include <algorithm>
#include <utility>

#include "core/Random.h"
#include "rules/Ranges.h"

namespace world {

const std::vector<std::string>& WeatherMgr::rolledWeathers() {
  static const std::vector<std::string> w{"晴", "雨", "风"};
  return w;
}

WeatherMgr::WeatherMgr(std::vector<std::string> weatherStart, std::string weatherType,
                       std::map<int, std::string> weathers)
    : weatherStart_(std::move(weatherStart)), weatherType_(std::move(weatherType)), weathers_(std::move(weathers)) {
  if (weatherType_ != kNormal) {
    otherWeatherTypes_ = rolledWeathers();
    auto it = std::find(otherWeatherTypes_.begin(), otherWeatherTypes_.end(), weatherType_);
    // A prevailing type outside the rolled list removes nothing, so three alternatives stay; "雨"
    // would leave two.
    if (it != otherWeatherTypes_.end()) otherWeatherTypes_.erase(it);
  }
}

WeatherMgr::WeatherMgr(const WeatherSaveData& save) : WeatherMgr(save.weatherStart, save.weatherType, save.weathers) {}

std::string WeatherMgr::decide(int round) const {
  // Rounds count from 1 and the list from 0: with two opening weathers, round 2 reads index 1 and
  // round 3 goes on to the draw.
  if (round >= 1 && static_cast<std::size_t>(round) <= weatherStart_.size()) return weatherStart_[round - 1];
  if (weatherType_ == kNormal) return rolledWeathers()[core::Random::getNumber(3) - 1];
  // The prevailing type wins on 1 to 59 of 100.
  if (core::Random::getNumber(100) < 60) return weatherType_;
  int n = static_cast<int>(otherWeatherTypes_.size());
  return otherWeatherTypes_[core::Random::getNumber(n) - 1];
}

std::string WeatherMgr::getWeather(int round) {
  auto it = weathers_.find(round);
  if (it != weathers_.end()) return it->second;
  std::string w = decide(round);
  // Opening rounds are stored here too, so they appear in the save once asked for.
  weathers_[round] = w;
  return w;
}

void WeatherMgr::setWeather(int round, std::string weatherType) { weathers_[round] = std::move(weatherType); }

WeatherSaveData WeatherMgr::getSaveData() const { return {weatherType_, weatherStart_, weathers_}; }

core::Value weatherSaveToValue(const WeatherSaveData& save) {
  core::Value v = core::Value::newTable();
  v["weatherType"] = save.weatherType;
  core::Value start = core::Value::newTable();
  for (const auto& w : save.weatherStart) start.push(w);
  v["weatherStart"] = start;
  core::Value decided = core::Value::newTable();
  for (const auto& [round, w] : save.weathers) decided[round] = w;
  v["weathers"] = decided;
  return v;
}

std::optional<WeatherSaveData> weatherSaveFromValue(const core::Value& v) {
  if (!v.isTable()) return std::nullopt;
  WeatherSaveData out;
  out.weatherType = WeatherMgr::kNormal;
  const core::Value& type = v.get("weatherType");
  if (!type.isNil()) {
    if (!type.isString()) return std::nullopt;
    out.weatherType = type.asString();
  }
  const core::Value& start = v.get("weatherStart");
  if (!start.isNil()) {
    if (!start.isTable() || !start.table().strEntries().empty()) return std::nullopt;
    // A list: the keys 1 .. n without a gap.
    std::int64_t expect = 1;
    for (const auto& [k, w] : start.table().intEntries()) {
      if (w.isNil()) continue;
      // Needs ascending keys. Keys 1 and 3 fail, because expect is 2 when 3 arrives.
      if (k != expect++ || !w.isString()) return std::nullopt;
      out.weatherStart.push_back(w.asString());
    }
  }
  const core::Value& decided = v.get("weathers");
  if (!decided.isNil()) {
    if (!decided.isTable() || !decided.table().strEntries().empty()) return std::nullopt;
    for (const auto& [k, w] : decided.table().intEntries()) {
      if (w.isNil()) continue;
      // Gaps are fine here, but a key outside the round range must be refused before the cast
      // narrows it to int.
      if (!rules::range::Round.contains(static_cast<double>(k)) || !w.isString()) return std::nullopt;
      out.weathers[static_cast<int>(k)] = w.asString();
    }
  }
  return out;
}

}  // namespace world
