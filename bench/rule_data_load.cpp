// Reading and checking every shipped rule table, as start-up does once, and
// the lookups the battle code makes most often.
#include <benchmark/benchmark.h>

#include "rules/InfoUtil.h"
#include "rules/RuleData.h"

static void BM_LoadRuleData(benchmark::State& state) {
  rules::setDataDir("");
  for (auto _ : state) {
    rules::loadRuleData();
    benchmark::DoNotOptimize(rules::ArmyInfo().size());
  }
  rules::resetRuleData();
}
BENCHMARK(BM_LoadRuleData)->Unit(benchmark::kMillisecond);

static void BM_ItemAndStatusLookups(benchmark::State& state) {
  rules::setDataDir("");
  rules::loadRuleData();
  rules::setProtagonist("主角名", "步兵");
  for (auto _ : state) {
    benchmark::DoNotOptimize(rules::InfoUtil::getItemConfig("恢复用豆"));
    benchmark::DoNotOptimize(rules::InfoUtil::getItemConfig("七星剑"));
    benchmark::DoNotOptimize(rules::InfoUtil::getStatusConfig("防御上升"));
    benchmark::DoNotOptimize(rules::InfoUtil::getArmyConfig("主角兵种"));
    benchmark::DoNotOptimize(rules::InfoUtil::getGeneralConfigForUid("步兵12"));
  }
  rules::resetRuleData();
}
BENCHMARK(BM_ItemAndStatusLookups);
