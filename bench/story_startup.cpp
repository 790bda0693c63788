// What start-up spends on the story: reading every shipped story-scene and
// battle script (the two players' start-up steps, which keep them), and the
// story data check over the kept scripts.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "engine/FileUtils.h"
#include "rules/RuleData.h"
#include "scenes/RPlotRoleInfo.h"
#include "scenes/RPlotScript.h"
#include "scenes/StoryDataCheck.h"
#include "story/BattleScript.h"

namespace {

void prepare() {
  engine::FileUtils::instance().addSearchPath("res/");
  rules::setDataDir("");
  rules::loadRuleData();
  scenes::RPlotRoleInfo::load();
  scenes::setRPlotScriptDir("");
  story::setScriptDir("");
}

}  // namespace

static void BM_ReadAndKeepEveryStoryScript(benchmark::State& state) {
  prepare();
  for (auto _ : state) {
    scenes::keepRPlotScripts();
    story::keepBattleScripts();
    benchmark::DoNotOptimize(scenes::keptRPlotScripts().size() + story::keptBattleScripts().size());
  }
  // The heap the kept scripts hold.
  scenes::setRPlotScriptDir("");
  story::setScriptDir("");
  const auto before = mallinfo2().uordblks;
  scenes::keepRPlotScripts();
  story::keepBattleScripts();
  state.counters["kept_MB"] = static_cast<double>(mallinfo2().uordblks - before) / (1024.0 * 1024.0);
  rules::resetRuleData();
}
BENCHMARK(BM_ReadAndKeepEveryStoryScript)->Unit(benchmark::kMillisecond);

static void BM_StoryDataCheckOverTheKeptScripts(benchmark::State& state) {
  prepare();
  scenes::keepRPlotScripts();
  story::keepBattleScripts();
  for (auto _ : state) scenes::checkShippedStoryData();
  rules::resetRuleData();
}
BENCHMARK(BM_StoryDataCheckOverTheKeptScripts)->Unit(benchmark::kMillisecond);
