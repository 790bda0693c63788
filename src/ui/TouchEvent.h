#pragma once
// What the touch classes hand to their hooks: the phase of the touch and
// where it is, in screen coordinates (bottom-left origin).
#include "engine/Types.h"

namespace ui {

struct TouchEvent {
  enum class Phase { Began, Moved, Ended, Cancelled };

  Phase phase = Phase::Began;
  float x = 0;
  float y = 0;

  engine::Vec2 location() const { return {x, y}; }
  // "began", "moved", "ended" or "cancelled".
  const char* name() const;
};

}  // namespace ui
