/*
 * Limits a number to two bounds or tests whether it lies between them, with optional arguments
 * replacing the usual results; neither function keeps any state.
 */
#include "core/MathUtils.h"

#include <utility>

#include "core/Assert.h"

namespace core::math {

double limitValue(double value, double leftBoundry, double rightBoundry, std::optional<double> leftReturnValue,
                  std::optional<double> rightReturnValue, std::optional<double> defaultReturnValue) {
  if (value <= leftBoundry) return leftReturnValue.value_or(leftBoundry);
  if (value >= rightBoundry) return rightReturnValue.value_or(rightBoundry);
  // A NaN fails both comparisons above and arrives here, so it is returned unless a default was
  // given.
  return defaultReturnValue.value_or(value);
}

bool isInRange(double value, std::optional<double> leftBoundry, std::optional<double> rightBoundry,
               std::optional<bool> isContainBoundry) {
  gameAssert(leftBoundry.has_value() && rightBoundry.has_value(), "左右区间必须同时存在");
  double left = *leftBoundry;
  double right = *rightBoundry;
  if (right < left) std::swap(left, right);
  if (isContainBoundry.value_or(true)) return left <= value && value <= right;
  return left < value && value < right;
}

}  // namespace core::math
