#pragma once
// Bounds on what the widgets ask of the text layer, so that a mistyped layout
// (a font size or text box of millions of points) cannot make a label render
// a picture larger than memory. Nothing on an 800-point screen comes near them.
#include <algorithm>
#include <cmath>

#include "engine/Types.h"

namespace engine::widgets {

inline constexpr float kMaxFontSize = 512;
inline constexpr float kMaxTextBox = 4096;

inline float boundedFontSize(float size) {
  if (!std::isfinite(size) || size <= 0) return 20;
  return std::min(size, kMaxFontSize);
}

inline Size boundedTextBox(const Size& s) {
  auto side = [](float v) { return std::isfinite(v) && v > 0 ? std::min(v, kMaxTextBox) : 0.0f; };
  return Size(side(s.width), side(s.height));
}

}  // namespace engine::widgets
