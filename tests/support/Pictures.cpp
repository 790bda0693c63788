/*
 * Builds the paths of test pictures, turns nodes into whole-number rectangles in world
 * coordinates, and counts colours inside such rectangles. The checks read through a Pixels
 * callback, so they work alike on a rendered frame and on an SDL surface. The colour counts share
 * the sampling loop of countWhere and differ in the test they hand to it.
 */
#include "Pictures.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

namespace pictures {

// A program at /build/tests/run with the group "ui" gets /build/tests/shots/ui. When the link
// cannot be read, the current folder takes the program's place. A failure to create the folder is
// not reported, and the path is returned all the same.
std::filesystem::path shotsFolder(std::string_view group) {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  const auto folder = (ec ? std::filesystem::current_path() : exe.parent_path()) / "shots" / std::string(group);
  std::filesystem::create_directories(folder, ec);
  return folder;
}

std::string shotPath(std::string_view group, std::string_view name) {
  return (shotsFolder(group) / std::string(name)).string();
}

// The bounding box is in the parent's space, so the parent's transform is applied; a node without
// a parent keeps its box as it is. Fractions are cut off.
Region regionOf(const engine::Node& node) {
  const engine::Rect box = node.getParent() ? node.getParent()->nodeToWorldTransform().applyRect(node.getBoundingBox())
                                            : node.getBoundingBox();
  return {static_cast<int>(box.getMinX()), static_cast<int>(box.getMinY()), static_cast<int>(box.size.width),
          static_cast<int>(box.size.height)};
}

namespace {
// An invisible node ends the walk for its whole subtree, while a node without a size is skipped
// but its children are still visited. The flag `any` makes the first box replace the zeros:
// otherwise a box from 100 to 150 would be united with 0 and come out as 0 to 150.
void unite(const engine::Node& node, bool& any, float& x0, float& y0, float& x1, float& y1) {
  if (!node.isVisible()) return;
  const engine::Size size = node.getContentSize();
  if (size.width > 0 && size.height > 0) {
    const engine::Rect box = node.nodeToWorldTransform().applyRect(engine::Rect(0, 0, size.width, size.height));
    if (!any) {
      x0 = box.getMinX(), y0 = box.getMinY(), x1 = box.getMaxX(), y1 = box.getMaxY();
      any = true;
    } else {
      x0 = std::min(x0, box.getMinX()), y0 = std::min(y0, box.getMinY());
      x1 = std::max(x1, box.getMaxX()), y1 = std::max(y1, box.getMaxY());
    }
  }
  for (const auto& child : node.getChildren()) unite(*child, any, x0, y0, x1, y1);
}
}  // namespace

// Gives an all-zero region when nothing visible has a size. The width is cut after subtracting:
// edges 10.6 and 20.5 give x 10 and width 9.
Region regionOfAll(const engine::Node& node) {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  unite(node, any, x0, y0, x1, y1);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

// With the origin at x 100 and w 50, the region starts at 75.
Region regionAround(const engine::Node& node, int w, int h) {
  const engine::Vec2 p = node.convertToWorldSpace(engine::Vec2(0, 0));
  return {static_cast<int>(p.x) - w / 2, static_cast<int>(p.y) - h / 2, w, h};
}

// The callback keeps the bare pointer, so the surface must outlive it. A null surface or a place
// outside it reads as transparent.
Pixels surfacePixels(const SDL_Surface* surface) {
  return [surface](int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return engine::Color4B::transparent();
    // Rows are pitch bytes apart, which can be more than the width times the bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    const int bpp = surface->format->BytesPerPixel;
    std::uint32_t value = 0;
    SDL_memcpy(&value, row + x * bpp, static_cast<std::size_t>(bpp));
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return engine::Color4B(r, g, b, a);
  };
}

// `step` must be positive, or the loops do not advance. A width of 10 with step 4 samples offsets
// 0, 4 and 8; an empty region gives 0.
int countWhere(const Pixels& pixels, Region r, const std::function<bool(engine::Color4B)>& test, int step) {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; y += step)
    for (int x = r.x; x < r.x + r.w; x += step)
      if (test(pixels(x, y))) ++n;
  return n;
}

int distinctColours(const Pixels& pixels, Region r, int step) {
  std::set<std::uint32_t> seen;
  // countWhere serves here as a plain walk: the test records the colour and its count is dropped.
  countWhere(
      pixels, r,
      [&seen](engine::Color4B c) {
        // Packs the four channels into one key, so (1, 2, 3, 255) becomes 0x010203FF; colours that
        // differ just in alpha count as two.
        seen.insert(std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a);
        return false;
      },
      step);
  return static_cast<int>(seen.size());
}

// Alpha is ignored and the limits are inclusive: tolerance 40 around red 200 accepts 160 to 240.
int countNear(const Pixels& pixels, Region r, engine::Color4B colour, int tolerance, int step) {
  return countWhere(
      pixels, r,
      [&](engine::Color4B c) {
        return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
               std::abs(c.b - colour.b) <= tolerance;
      },
      step);
}

}  // namespace pictures
