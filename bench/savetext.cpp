// Writing and reading the save text of a full campaign record.
#include <benchmark/benchmark.h>

#include <string>

#include "core/SaveText.h"

namespace {

using core::Value;

// A record of the size a late campaign saves: 200 generals with their stats
// and equipment, 31 cities with rosters and troops, shops and plot variables.
Value campaignRecord() {
  // Every container below is created by its first use: generalList, the city lists and globalVars
  // are never set up beforehand, so the first push or assignment through operator[] has to make
  // the table.
  Value rec = Value::newTable();
  rec["money"] = 123456;
  rec["shengwang"] = 880;
  rec["nandu"] = "困难";
  rec["curPlotInfo"] = Value::record({{"type", "r"}, {"index", "07"}});
  for (int g = 1; g <= 200; ++g) {
    Value gen = Value::newTable();
    gen["uid"] = "武将" + std::to_string(g);
    // Levels run from 30 to 49 and exp stays under 100: general 15 gets level 45 and exp 105 % 100
    // = 5.
    gen["level"] = 30 + g % 20;
    gen["exp"] = g * 7 % 100;
    for (const char* stat : {"wuli", "zhili", "tongshuai", "minjie", "yunqi", "hp", "mp"}) gen[stat] = 50 + g % 50;
    for (const char* slot : {"wuqi", "fangju", "shipin"})
      gen[slot] = Value::record({{"itemId", "青龙偃月刀"}, {"level", 3}, {"exp", 42.5}});
    gen["strategies"] = Value::list({"火计", "落石", "援助"});
    rec["generalList"].push(gen);
  }
  for (int c = 1; c <= 31; ++c) {
    const std::string city = "城市" + std::to_string(c);
    // City 1 takes generals 7 to 12 and city 31 takes 187 to 192, so each rostered name is one of
    // the 200 above and no general sits in two cities.
    for (int w = 1; w <= 6; ++w) rec["chengchi_wujiang"][city].push("武将" + std::to_string(c * 6 + w));
    rec["chengchi_shibing"][city] = Value::record({{"步兵", 3000}, {"骑兵", 1500}, {"弓兵", 1200}});
    for (int s = 1; s <= 8; ++s) rec["shop"][city].push("物品" + std::to_string(s));
  }
  for (int v = 1; v <= 300; ++v) rec["globalVars"]["Var" + std::to_string(v)] = v % 3;
  return rec;
}

void BM_WriteSaveText(benchmark::State& state) {
  // Built ahead of the loop so that only the writing is timed.
  const Value rec = campaignRecord();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto text = core::table::getSaveText(rec);
    bytes = text->size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSaveText)->Unit(benchmark::kMillisecond);

void BM_ReadSaveText(benchmark::State& state) {
  // The text is produced once, untimed; each iteration then parses the same bytes.
  const std::string text = *core::table::getSaveText(campaignRecord());
  for (auto _ : state) {
    auto value = core::parseSaveText(text);
    benchmark::DoNotOptimize(value);
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMillisecond);

}  // namespace
