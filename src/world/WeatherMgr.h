#pragma once
// The weather of a running battle, round by round.
//
// The battle definition fixes the weather of the opening rounds and names a
// prevailing weather type; every later round draws its weather once, when it
// is first asked for, and keeps it for the rest of the battle unless a
// strategy sets another. The world state owns one manager per battle and
// saves it with a battle save.
#include "core/Value.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace world {

// The manager's saved values (stored under "weatherData" in a battle save).
struct WeatherSaveData {
  std::string weatherType;
  std::vector<std::string> weatherStart;
  std::map<int, std::string> weathers;  // round -> weather
  bool operator==(const WeatherSaveData&) const = default;
};

// The save form as a value tree {weatherType, weatherStart, weathers}, and
// back. Reading gives none when a key holds the wrong kind of value; a key that
// is absent takes its default (type "普通", no opening list, no decided round).
core::Value weatherSaveToValue(const WeatherSaveData& save);
std::optional<WeatherSaveData> weatherSaveFromValue(const core::Value& v);

class WeatherMgr {
 public:
  // The weathers a round can draw, in this order.
  static const std::vector<std::string>& rolledWeathers();
  // The weather type that means "no prevailing weather".
  static constexpr const char* kNormal = "普通";

  // weatherStart: the weather of rounds 1 .. n; weatherType: the prevailing
  // type ("普通" for none); weathers: rounds already decided (a restored save).
  explicit WeatherMgr(std::vector<std::string> weatherStart = {}, std::string weatherType = kNormal,
                      std::map<int, std::string> weathers = {});
  explicit WeatherMgr(const WeatherSaveData& save);

  // The weather of the round, deciding it first when it has none yet.
  std::string getWeather(int round);
  // Sets the weather of one round, replacing a decided one.
  void setWeather(int round, std::string weatherType);
  WeatherSaveData getSaveData() const;

  const std::vector<std::string>& weatherStart() const { return weatherStart_; }
  const std::string& weatherType() const { return weatherType_; }
  const std::map<int, std::string>& weathers() const { return weathers_; }
  // The rolled weathers other than the prevailing type; empty for "普通".
  const std::vector<std::string>& otherWeatherTypes() const { return otherWeatherTypes_; }

 private:
  std::string decide(int round) const;

  std::vector<std::string> weatherStart_;
  std::string weatherType_;
  std::map<int, std::string> weathers_;
  std::vector<std::string> otherWeatherTypes_;
};

}  // namespace world
