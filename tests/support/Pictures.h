#pragma once
// What the picture tests share: the one folder they write their pictures
// into (inside the build folder, beside the test programs, never in the
// source tree), and the checks of what a picture must show: a region that is
// not blank, a colour present where a unit, a label or a bar must be.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/Types.h"

struct SDL_Surface;

namespace pictures {

// <folder of the test program>/shots/<group>/, made when missing.
std::filesystem::path shotsFolder(std::string_view group);
// The file `name` in shotsFolder(group).
std::string shotPath(std::string_view group, std::string_view name);

// A rectangle of a picture: its lower-left corner and its size.
struct Region {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};
// Where a node is drawn on the screen: its bounding box in scene coordinates.
Region regionOf(const engine::Node& node);
// Where a node and everything it shows are drawn: the union of the boxes of
// the node and its visible descendants that have a size (for containers,
// whose own box is empty).
Region regionOfAll(const engine::Node& node);
// The region of `w` x `h` centred on the point where the node's own origin is
// drawn.
Region regionAround(const engine::Node& node, int w, int h);
// The region shrunk by `by` on every side.
inline Region inset(Region r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

// A pixel of a picture by its place.
using Pixels = std::function<engine::Color4B(int x, int y)>;
// The pixels of a surface, its first row at y = 0 (as it is stored).
Pixels surfacePixels(const SDL_Surface* surface);

// How many distinct colours the region holds, sampled every `step` units; a
// blank region holds one.
int distinctColours(const Pixels& pixels, Region r, int step = 2);
// How many samples of the region satisfy `test`.
int countWhere(const Pixels& pixels, Region r, const std::function<bool(engine::Color4B)>& test, int step = 2);
// How many samples lie within `tolerance` of `colour` in each of red, green
// and blue.
int countNear(const Pixels& pixels, Region r, engine::Color4B colour, int tolerance = 40, int step = 2);

// Colour tests for countWhere.
inline int brightness(engine::Color4B c) { return (c.r + c.g + c.b) / 3; }
inline bool isBright(engine::Color4B c) { return brightness(c) > 170; }
inline bool isDark(engine::Color4B c) { return brightness(c) < 70; }
// Red, green or blue standing clearly above the other two.
inline bool isReddish(engine::Color4B c) { return c.r > c.g + 40 && c.r > c.b + 40; }
inline bool isGreenish(engine::Color4B c) { return c.g > c.r + 30 && c.g > c.b + 30; }
inline bool isBluish(engine::Color4B c) { return c.b > c.r + 30 && c.b > c.g + 10; }

}  // namespace pictures
