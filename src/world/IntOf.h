#pragma once
// Numbers read or computed as int without ever casting a value that does not
// fit (which would be undefined, or wrap).
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "core/Value.h"

namespace world {

// The whole part of a number that fits an int; none for anything else.
inline std::optional<int> intOf(const core::Value& v) {
  auto n = v.number();
  if (!n || !std::isfinite(*n)) return std::nullopt;
  const double whole = std::trunc(*n);
  if (whole < INT_MIN || whole > INT_MAX) return std::nullopt;
  return static_cast<int>(whole);
}

// floor(v), kept inside int (NaN counts 0).
inline int floorToInt(double v) {
  if (std::isnan(v)) return 0;
  const double f = std::floor(v);
  if (f <= INT_MIN) return INT_MIN;
  if (f >= INT_MAX) return INT_MAX;
  return static_cast<int>(f);
}

// a + b kept inside int.
inline int addClamped(int a, std::int64_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  if (sum < INT_MIN) return INT_MIN;
  if (sum > INT_MAX) return INT_MAX;
  return static_cast<int>(sum);
}

}  // namespace world
