// The grid path searches on a 40 x 40 battle grid with obstacles, against a
// plain breadth-first search over the same grid as a baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/SearchPathUtils.h"
#include "engine/Log.h"

namespace {

constexpr int kSize = 40;

// Plain breadth-first search over the free cells, keeping its buffers between
// calls like the searches do; gives the path start first.
class Bfs {
 public:
  bool run(const core::ReachGrid& g, core::PathCell from, core::PathCell to, core::Path& out) {
    const int n = g.rows() * g.cols();
    parent_.assign(n, -2);
    queue_.clear();
    const int start = g.indexOf(from.row, from.col), goal = g.indexOf(to.row, to.col);
    parent_[start] = -1;
    queue_.push_back(start);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
      const int at = queue_[head];
      if (at == goal) {
        out.clear();
        for (int i = goal; i >= 0; i = parent_[i]) out.push_back({i / g.cols() + 1, i % g.cols() + 1});
        std::reverse(out.begin(), out.end());
        return true;
      }
      const int row = at / g.cols() + 1, col = at % g.cols() + 1;
      static constexpr int kSteps[4][2] = {{1, 0}, {0, 1}, {0, -1}, {-1, 0}};
      for (const auto& s : kSteps) {
        const int r = row + s[0], c = col + s[1];
        if (!g.contains(r, c)) continue;
        const int next = g.indexOf(r, c);
        if (parent_[next] != -2 || g[next] != 0) continue;
        parent_[next] = at;
        queue_.push_back(next);
      }
    }
    return false;
  }

 private:
  std::vector<int> parent_;
  std::vector<int> queue_;
};

// One obstacle layout (about a fifth of the cells, fixed seed) in both grid
// forms; the blocking grid gives the free cells terrain costs 1 to 3.
struct Battlefield {
  core::ReachGrid reach{kSize, kSize};
  core::BlockGrid blocks{kSize, kSize};

  Battlefield() {
    std::mt19937 gen(7);
    for (;;) {
      std::uniform_int_distribution<int> pct(1, 100), cost(1, 3);
      for (int r = 1; r <= kSize; ++r)
        for (int c = 1; c <= kSize; ++c) {
          const bool wall = pct(gen) <= 20 && !(r <= 2 && c <= 2) && !(r >= kSize - 1 && c >= kSize - 1);
          reach.at(r, c) = wall ? 1 : 0;
          blocks.at(r, c) = wall ? core::BlockCell{true, false, 999}
                                 : core::BlockCell{false, true, static_cast<double>(cost(gen))};
        }
      core::Path p;
      if (Bfs().run(reach, {1, 1}, {kSize, kSize}, p)) break;
    }
  }
};

const Battlefield& field() {
  static const Battlefield f;
  return f;
}

// A grid whose far corner is walled off, so every search runs dry.
const Battlefield& sealedField() {
  static const Battlefield f = [] {
    Battlefield s = field();
    for (auto cell : {core::PathCell{kSize - 2, kSize}, {kSize - 2, kSize - 1}, {kSize - 2, kSize - 2},
                      {kSize - 1, kSize - 2}, {kSize, kSize - 2}}) {
      s.reach.at(cell.row, cell.col) = 1;
      s.blocks.at(cell.row, cell.col) = {true, false, 999};
    }
    return s;
  }();
  return f;
}

void quietLog() {
  engine::setLogSink([](engine::LogLevel, std::string_view) {});
}

void BM_BreadthFirstBaseline(benchmark::State& state) {
  Bfs bfs;
  core::Path path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bfs.run(field().reach, {1, 1}, {kSize, kSize}, path));
  }
}
BENCHMARK(BM_BreadthFirstBaseline);

void BM_GetAPath(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAPath(field().reach, 1, 1, kSize, kSize));
  }
}
BENCHMARK(BM_GetAPath);

void BM_GetAiAPath(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAiAPath(field().blocks, 1, 1, kSize, kSize, true));
  }
}
BENCHMARK(BM_GetAiAPath);

// The AI's usual question: a goal a few cells away.
void BM_GetAiAPathShort(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAiAPath(field().blocks, 20, 20, 24, 26, true));
  }
}
BENCHMARK(BM_GetAiAPathShort);

void BM_GetAiAPath2(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAiAPath2(field().blocks, 1, 1, kSize, kSize));
  }
}
BENCHMARK(BM_GetAiAPath2);

void BM_BreadthFirstBaselineNoPath(benchmark::State& state) {
  Bfs bfs;
  core::Path path;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bfs.run(sealedField().reach, {1, 1}, {kSize, kSize}, path));
  }
}
BENCHMARK(BM_BreadthFirstBaselineNoPath);

void BM_GetAPathNoPath(benchmark::State& state) {
  quietLog();
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAPath(sealedField().reach, 1, 1, kSize, kSize));
  }
  engine::setLogSink({});
}
BENCHMARK(BM_GetAPathNoPath);

// Runs into its expansion limit (1000 on this platform).
void BM_GetAiAPath2NoPath(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::SearchPathUtils::getAiAPath2(sealedField().blocks, 1, 1, kSize, kSize));
  }
}
BENCHMARK(BM_GetAiAPath2NoPath);

}  // namespace
