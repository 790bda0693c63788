#pragma once
// Numbers of a record read as int.
#include <climits>
#include <cmath>
#include <optional>

#include "core/Value.h"

namespace world {

// The whole part of a number that fits an int; none for anything else (a
// number beyond int is never cast, so it cannot wrap).
inline std::optional<int> intOf(const core::Value& v) {
  auto n = v.number();
  if (!n || !std::isfinite(*n)) return std::nullopt;
  const double whole = std::trunc(*n);
  if (whole < INT_MIN || whole > INT_MAX) return std::nullopt;
  return static_cast<int>(whole);
}

}  // namespace world
