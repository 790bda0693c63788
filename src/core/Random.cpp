/*
 * Draws random numbers from one shared source that can be reseeded, replaced or scripted. The free
 * functions forward to that source, and the chance rolls are built on them. Each draw moves the
 * sequence on, so changing how many a roll makes changes the results after it.
 */
#include "core/Random.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "engine/Log.h"

namespace core {

double SeededRandom::fraction() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(gen_);
}

int SeededRandom::integer(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(gen_);
}

double ScriptedRandom::fraction() {
  double v;
  if (!queue_.empty()) {
    Queued q = queue_.front();
    // Thrown before the pop, so the mismatched value stays queued and no draw is recorded.
    if (!q.isFraction) throw std::logic_error("scripted random: a fraction was drawn where a whole number was queued");
    queue_.pop_front();
    v = q.value;
  } else {
    if (strict_) throw std::logic_error("scripted random: no scripted fraction left");
    v = fallback_.fraction();
  }
  draws_.push_back({true, 0, 0, v});
  return v;
}

int ScriptedRandom::integer(int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  int v;
  if (!queue_.empty()) {
    Queued q = queue_.front();
    if (q.isFraction) throw std::logic_error("scripted random: a whole number was drawn where a fraction was queued");
    queue_.pop_front();
    // A queued 9 drawn for 1..6 comes out as 6. The bounds were ordered above because std::clamp
    // requires lo <= hi.
    v = std::clamp(static_cast<int>(q.value), lo, hi);
  } else {
    if (strict_) throw std::logic_error("scripted random: no scripted whole number left");
    v = fallback_.integer(lo, hi);
  }
  draws_.push_back({false, lo, hi, static_cast<double>(v)});
  return v;
}

namespace {
std::shared_ptr<RandomSource>& source() {
  static std::shared_ptr<RandomSource> s = std::make_shared<SeededRandom>(0);
  return s;
}
}  // namespace

// Replacing the source can destroy the object behind this reference, so fetch it anew rather than
// keeping it.
RandomSource& rng() { return *source(); }

void setRandomSource(std::shared_ptr<RandomSource> s) {
  source() = s ? std::move(s) : std::make_shared<SeededRandom>(0);
}

void seedRandom(std::uint32_t seed) { source() = std::make_shared<SeededRandom>(seed); }

double randomFraction() { return rng().fraction(); }
int randomInt(int n) { return rng().integer(1, n); }
int randomInt(int lo, int hi) { return rng().integer(lo, hi); }

namespace Random {

std::optional<bool> isTrigger(double triggerRate) {
  if (triggerRate < 0) {
    engine::logError("触发几率不可能为负数");
    return std::nullopt;
  }
  if (triggerRate < 1) {
    // Rates are percents; a fraction here is a leftover that should go.
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.14g", triggerRate);
    engine::logInfo("!!!!!!!!!!!!!!!!移除所有小于1的百分比\t", rate);
    return randomFraction() < triggerRate;
  }
  if (triggerRate <= 100) {
    // The draw stops at 99, so a rate of 100 always succeeds, a rate of 1 never does, and 50
    // succeeds on 1..49.
    return randomInt(1, 99) < triggerRate;
  }
  return false;
}

int getNumber(int maxLimit) {
  // The discarded draws still advance the shared source: getNumber(6) uses 18 here and a 19th for
  // the result.
  for (int i = 0; i < 3 * maxLimit; ++i) randomInt(1, maxLimit);
  return randomInt(1, maxLimit);
}

}  // namespace Random
}  // namespace core
