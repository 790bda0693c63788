#pragma once
// Small numeric helpers: clamping with chosen results, and range tests.
#include <optional>

namespace core::math {

// When `value` <= leftBoundry: leftReturnValue (or leftBoundry); else when
// `value` >= rightBoundry: rightReturnValue (or rightBoundry); else
// defaultReturnValue (or value). The left test comes first, so with crossed
// bounds a value at or below the left bound gives the left result.
double limitValue(double value, double leftBoundry, double rightBoundry,
                  std::optional<double> leftReturnValue = std::nullopt,
                  std::optional<double> rightReturnValue = std::nullopt,
                  std::optional<double> defaultReturnValue = std::nullopt);

// Whether `value` lies between the bounds, which are put in order first;
// bounds included unless isContainBoundry is false. Both bounds are required:
// a missing one throws AssertionError("左右区间必须同时存在").
bool isInRange(double value, std::optional<double> leftBoundry, std::optional<double> rightBoundry,
               std::optional<bool> isContainBoundry = std::nullopt);

}  // namespace core::math
