// Laying out and rasterising a screenful of short Chinese labels: 150 labels of
// 8 characters, first with every font and glyph cache empty (fonts opened,
// glyphs loaded and rendered), then with the caches filled.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"

namespace {

using namespace engine::text;

constexpr int kLabels = 150;
constexpr int kChars = 8;

// Mostly distinct ideographs, so the cold run loads about 1200 glyphs.
std::vector<std::string> labelTexts() {
  // The index i * kChars + j runs from 0 to 1199, so the largest offset is 1199 * 13 = 15587. That
  // is below 0x5000 (20480), so the modulo never wraps and no character occurs twice.
  std::vector<std::string> out;
  for (int i = 0; i < kLabels; ++i) {
    std::string s;
    for (int j = 0; j < kChars; ++j) appendUtf8(s, U'\u4E00' + static_cast<char32_t>(((i * kChars + j) * 13) % 0x5000));
    out.push_back(std::move(s));
  }
  return out;
}

TextStyle labelStyle() {
  TextStyle style;
  style.fontName = "隶书";
  style.size = 16;
  return style;
}

void drawAll(const std::vector<std::string>& texts, const TextStyle& style) {
  for (const std::string& t : texts) {
    // Each bitmap is dropped at the end of its pass; handing its pixel pointer to DoNotOptimize
    // keeps the rendering from being optimised away.
    TextBitmap bmp = renderLayout(layoutText(t, style), Color4B{255, 255, 255, 255});
    benchmark::DoNotOptimize(bmp.pixels.data());
  }
}

void BM_LabelsColdCache(benchmark::State& state) {
  const auto texts = labelTexts();
  const TextStyle style = labelStyle();
  for (auto _ : state) {
    // The clock stands still while the caches are emptied, so the cold figure holds the refilling
    // but not the clearing.
    state.PauseTiming();
    clearTextCaches();
    state.ResumeTiming();
    drawAll(texts, style);
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsColdCache)->Unit(benchmark::kMillisecond);

void BM_LabelsWarmCache(benchmark::State& state) {
  const auto texts = labelTexts();
  TextStyle style = labelStyle();
  // The outline has to be set before the warming pass below, so that this pass draws with the very
  // style the timed loop uses.
  style.outline = static_cast<int>(state.range(0));
  clearTextCaches();
  drawAll(texts, style);
  for (auto _ : state) drawAll(texts, style);
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsWarmCache)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_LabelsWarmLayoutOnly(benchmark::State& state) {
  const auto texts = labelTexts();
  const TextStyle style = labelStyle();
  clearTextCaches();
  drawAll(texts, style);
  // Only layoutText runs here. Set against the run with outline 0, the difference is the cost of
  // renderLayout.
  for (auto _ : state) {
    for (const std::string& t : texts) benchmark::DoNotOptimize(layoutText(t, style).contentSize);
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsWarmLayoutOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
