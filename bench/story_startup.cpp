// What start-up spends on the story: reading every shipped story-scene and
// battle script (the two players' start-up steps, which keep them), and the
// story data check over the kept scripts.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "engine/FileUtils.h"
#include "rules/RuleData.h"
#include "storybattle/BattleScript.h"
#include "storyscene/RPlotRoleInfo.h"
#include "storyscene/RPlotScript.h"
#include "storyscene/StoryDataCheck.h"

namespace {

void prepare() {
  engine::FileUtils::instance().addSearchPath("res/");
  rules::setDataDir("");
  rules::loadRuleData();
  storyscene::RPlotRoleInfo::load();
  storyscene::setRPlotScriptDir("");
  storybattle::setScriptDir("");
}

}  // namespace

static void BM_ReadAndKeepEveryStoryScript(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    storyscene::keepRPlotScripts();
    storybattle::keepBattleScripts();
    benchmark::DoNotOptimize(storyscene::keptRPlotScripts().size() + storybattle::keptBattleScripts().size());
  }
  // The heap the kept scripts hold.
  storyscene::setRPlotScriptDir("");
  storybattle::setScriptDir("");
  const auto before = mallinfo2().uordblks;
  storyscene::keepRPlotScripts();
  storybattle::keepBattleScripts();
  state.counters["kept_MB"] = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
  rules::resetRuleData();
}
BENCHMARK(BM_ReadAndKeepEveryStoryScript)->Unit(benchmark::kMillisecond);

static void BM_StoryDataCheckOverTheKeptScripts(benchmark::State& state) {
  prepare();
  storyscene::keepRPlotScripts();
  storybattle::keepBattleScripts();
  for (auto _ : state) storyscene::checkShippedStoryData();
  rules::resetRuleData();
}
BENCHMARK(BM_StoryDataCheckOverTheKeptScripts)->Unit(benchmark::kMillisecond);
