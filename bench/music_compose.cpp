// The resource generator composes and encodes every music track in every
// build; this is what one track costs.
#include <benchmark/benchmark.h>

#include "Music.h"

namespace {

void BM_ComposeTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(resgen::composeTrack("Track3"));
}
BENCHMARK(BM_ComposeTrack)->Unit(benchmark::kMillisecond);

void BM_EncodeTrack(benchmark::State& state) {
  const resgen::MusicTrack track = resgen::composeTrack("Track3");
  for (auto _ : state) benchmark::DoNotOptimize(resgen::encodeOgg(track, "Track3"));
}
BENCHMARK(BM_EncodeTrack)->Unit(benchmark::kMillisecond);

}  // namespace
