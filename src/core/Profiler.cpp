/*
 * Keeps open timers as a stack in two parallel vectors, so names and starts must be pushed and
 * popped together. Both readings of a timer come from the one replaceable clock.
 */
#include "core/Profiler.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/Log.h"

namespace core::Profiler {
namespace {

double wallSeconds() {
  using namespace std::chrono;
  // The steady clock does not jump when the system time is set, so differences between readings
  // hold.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct State {
  std::vector<std::string> names;
  std::vector<double> starts;
  Clock clock = wallSeconds;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void checkStart(const std::string& name) {
  State& s = state();
  s.names.push_back(name);
  s.starts.push_back(s.clock());
  engine::logInfo(name, "接口性能检查开始");
}

void checkEnd() {
  State& s = state();
  if (s.names.empty()) return;
  const double elapsed = s.clock() - s.starts.back();
  // Cut toward zero, not rounded: 0.0129 seconds logs as 12 ms.
  const long long ms = static_cast<long long>(std::trunc(elapsed * 1000.0));
  engine::logInfo(s.names.back(), "接口耗时：", ms, " ms");
  s.names.pop_back();
  s.starts.pop_back();
}

std::size_t openCount() { return state().names.size(); }

void setClock(Clock clock) { state().clock = clock ? std::move(clock) : Clock(wallSeconds); }

void reset() {
  State& s = state();
  s.names.clear();
  s.starts.clear();
  s.clock = wallSeconds;
}

}  // namespace core::Profiler
