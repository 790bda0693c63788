// The weather of a battle against a scripted random source: the opening list,
// the prevailing type (1 to 59 of 100), the even draws, overrides and saves.
#include <gtest/gtest.h>

#include <memory>

#include "core/Random.h"
#include "world/WeatherMgr.h"

namespace {

using world::WeatherMgr;
using Weathers = std::vector<std::string>;

class Weather : public ::testing::Test {
 protected:
  void SetUp() override {
    rng_ = std::make_shared<core::ScriptedRandom>();
    rng_->setStrict(true);  // a draw nobody queued is a fault
    core::setRandomSource(rng_);
  }
  void TearDown() override { core::setRandomSource(nullptr); }

  // Queues the draws of one getNumber(n) that returns `result`: 3n thrown
  // away, then the result.
  void queueNumber(int n, int result) {
    for (int i = 0; i < 3 * n; ++i) rng_->pushInt(1);
    rng_->pushInt(result);
  }
  std::size_t draws() const { return rng_->draws().size(); }

  std::shared_ptr<core::ScriptedRandom> rng_;
};

TEST_F(Weather, CampaignBattle) {
  WeatherMgr w({"晴", "雨", "风"}, "雨");
  EXPECT_EQ(w.otherWeatherTypes(), (Weathers{"晴", "风"}));
  EXPECT_EQ(w.getWeather(1), "晴");
  EXPECT_EQ(w.getWeather(2), "雨");
  EXPECT_EQ(w.getWeather(3), "风");
  EXPECT_EQ(draws(), 0u);

  queueNumber(100, 59);  // the last draw that keeps the prevailing type
  EXPECT_EQ(w.getWeather(4), "雨");
  EXPECT_EQ(draws(), 301u);
  EXPECT_EQ(rng_->draws().back().hi, 100);

  queueNumber(100, 60);  // the first that does not
  queueNumber(2, 1);
  EXPECT_EQ(w.getWeather(5), "晴");
  queueNumber(100, 100);
  queueNumber(2, 2);
  EXPECT_EQ(w.getWeather(6), "风");
  EXPECT_EQ(draws(), 301u + 2 * (301u + 7u));
  EXPECT_EQ(rng_->pending(), 0u);
}

TEST_F(Weather, StoryBattleWithoutPrevailingType) {
  WeatherMgr w({"晴", "晴", "阴", "晴", "阴"}, "普通");
  EXPECT_TRUE(w.otherWeatherTypes().empty());
  EXPECT_EQ(w.getWeather(3), "阴");
  EXPECT_EQ(w.getWeather(5), "阴");
  EXPECT_EQ(draws(), 0u);
  const Weathers rolled{"晴", "雨", "风"};
  for (int i = 1; i <= 3; ++i) {
    queueNumber(3, i);
    EXPECT_EQ(w.getWeather(5 + i), rolled[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_EQ(draws(), 3u * 10u);
}

TEST_F(Weather, PrevailingTypeThatIsNoRolledWeather) {
  WeatherMgr w({}, "雪");
  EXPECT_EQ(w.otherWeatherTypes(), (Weathers{"晴", "雨", "风"}));
  queueNumber(100, 1);
  EXPECT_EQ(w.getWeather(1), "雪");  // no opening list: drawing starts at round 1
  queueNumber(100, 75);
  queueNumber(3, 3);
  EXPECT_EQ(w.getWeather(2), "风");
  queueNumber(100, 60);
  queueNumber(3, 2);
  EXPECT_EQ(w.getWeather(3), "雨");
}

TEST_F(Weather, OtherWeathersLeaveOutThePrevailingOne) {
  EXPECT_EQ(WeatherMgr({}, "晴").otherWeatherTypes(), (Weathers{"雨", "风"}));
  EXPECT_EQ(WeatherMgr({}, "风").otherWeatherTypes(), (Weathers{"晴", "雨"}));
  EXPECT_TRUE(WeatherMgr().otherWeatherTypes().empty());
  EXPECT_EQ(WeatherMgr().weatherType(), "普通");
}

TEST_F(Weather, ARoundIsDecidedOnce) {
  WeatherMgr w;
  queueNumber(3, 2);
  EXPECT_EQ(w.getWeather(1), "雨");
  std::size_t after = draws();
  EXPECT_EQ(w.getWeather(1), "雨");
  EXPECT_EQ(w.getWeather(1), "雨");
  EXPECT_EQ(draws(), after);
}

TEST_F(Weather, OverrideHoldsForItsRoundOnly) {
  WeatherMgr w({"晴", "晴", "晴"}, "晴");
  w.setWeather(4, "豪雨");  // before the round was decided: no draw for it
  EXPECT_EQ(w.getWeather(4), "豪雨");
  EXPECT_EQ(w.getWeather(4), "豪雨");
  EXPECT_EQ(draws(), 0u);
  queueNumber(100, 10);
  EXPECT_EQ(w.getWeather(5), "晴");
  EXPECT_EQ(w.weatherType(), "晴");  // the prevailing type stays

  w.setWeather(2, "阴");  // an opening round can be overridden too
  EXPECT_EQ(w.getWeather(2), "阴");
  EXPECT_EQ(w.getWeather(1), "晴");
}

TEST_F(Weather, SaveAndRestore) {
  WeatherMgr w({"晴", "雨"}, "风");
  w.getWeather(1);
  queueNumber(100, 30);
  w.getWeather(3);
  w.setWeather(4, "豪雨");
  world::WeatherSaveData save = w.getSaveData();
  EXPECT_EQ(save.weatherType, "风");
  EXPECT_EQ(save.weatherStart, (Weathers{"晴", "雨"}));
  EXPECT_EQ(save.weathers, (std::map<int, std::string>{{1, "晴"}, {3, "风"}, {4, "豪雨"}}));

  auto value = world::weatherSaveToValue(save);
  EXPECT_EQ(value.getString("weatherType"), "风");
  EXPECT_EQ(value["weatherStart"].getString(2), "雨");
  EXPECT_EQ(value["weathers"].getString(4), "豪雨");
  auto back = world::weatherSaveFromValue(value);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, save);

  // The restored manager keeps the decided rounds and draws later ones with
  // the saved type.
  WeatherMgr restored(*back);
  std::size_t before = draws();
  EXPECT_EQ(restored.getWeather(3), "风");
  EXPECT_EQ(restored.getWeather(4), "豪雨");
  EXPECT_EQ(restored.getWeather(2), "雨");
  EXPECT_EQ(draws(), before);
  EXPECT_EQ(restored.otherWeatherTypes(), (Weathers{"晴", "雨"}));
  queueNumber(100, 90);
  queueNumber(2, 2);
  EXPECT_EQ(restored.getWeather(5), "雨");
}

TEST_F(Weather, SaveFormRejectsWrongKinds) {
  using core::Value;
  // Absent keys take their defaults.
  auto empty = world::weatherSaveFromValue(Value::newTable());
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->weatherType, "普通");
  EXPECT_TRUE(empty->weatherStart.empty() && empty->weathers.empty());

  auto accepts = [](const char* key, Value v) {
    Value t = world::weatherSaveToValue({"风", {"晴"}, {{1, "晴"}}});
    t[key] = v;
    return world::weatherSaveFromValue(t).has_value();
  };
  EXPECT_FALSE(accepts("weatherType", 3));
  EXPECT_FALSE(accepts("weatherStart", "晴"));
  EXPECT_FALSE(accepts("weatherStart", Value::list({"晴", 2})));
  EXPECT_FALSE(accepts("weatherStart", Value::record({{"a", "晴"}})));
  EXPECT_FALSE(accepts("weathers", Value::record({{"round", "晴"}})));
  EXPECT_FALSE(accepts("weathers", Value::list({true})));
  Value gap = Value::newTable();
  gap[1] = "晴";
  gap[3] = "雨";
  EXPECT_FALSE(accepts("weatherStart", gap));
  EXPECT_TRUE(accepts("weathers", gap));  // decided rounds need not be contiguous
  EXPECT_FALSE(world::weatherSaveFromValue(Value("晴")).has_value());
}

}  // namespace
