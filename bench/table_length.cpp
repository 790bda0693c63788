// Lists walked the way the script runners and the save readers walk them:
// `for (k = 1; k <= list.length(); ++k)`, and built with push().
#include <benchmark/benchmark.h>

#include "core/Value.h"

namespace {

using core::Value;

void BM_PushThenLoopOverLength(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    Value list = Value::newTable();
    for (std::size_t i = 0; i < n; ++i) list.push(Value::record({{"cmd", "Tip"}}));
    std::size_t seen = 0;
    for (std::size_t k = 1; k <= list.length(); ++k) seen += list.get(static_cast<std::int64_t>(k)).isTable();
    benchmark::DoNotOptimize(seen);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PushThenLoopOverLength)->Arg(5000)->Arg(20000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

// The same loop writing into each item through operator[].
void BM_LoopWritingThroughSlots(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  Value list = Value::newTable();
  for (std::size_t i = 0; i < n; ++i) list.push(Value::newTable());
  for (auto _ : state) {
    for (std::size_t k = 1; k <= list.length(); ++k) list[static_cast<std::int64_t>(k)]["seen"] = true;
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoopWritingThroughSlots)->Arg(5000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
