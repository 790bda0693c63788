#include "StoryScreenArt.h"

#include <cstdint>

namespace resgen {

namespace {

// The names of the stage pictures the story scripts load.
const char* const kStageNames[] = {"china",   "MMap-46", "MMap-48", "MMap-49", "MMap-50",  "MMap-53",
                                   "MMap-59", "MMap-62", "MMap-69", "MMap-72", "MMap-76",  "MMap-88",
                                   "MMap-90", "MMap-94", "MMap-95", "MMap-100", "MMap-108", "MMap-114"};

std::uint32_t hashName(const std::string& s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

Canvas drawStagePicture(const std::string& name) {
  const std::uint32_t h = hashName(name);
  const bool isMap = name == "china";
  const auto tone = [h](int shift, int base) { return static_cast<std::uint8_t>(base + static_cast<int>((h >> shift) % 40)); };
  Canvas c(kStageWidth, kStageHeight, {0, 0, 0, 255});
  if (isMap) {
    c.gradientRect(0, 0, kStageWidth, kStageHeight, {196, 178, 132, 255}, {150, 128, 88, 255});
  } else {
    c.gradientRect(0, 0, kStageWidth, kStageHeight, {tone(0, 96), tone(8, 128), tone(16, 72), 255},
                   {tone(4, 60), tone(12, 92), tone(20, 48), 255});
  }
  // The stage lattice: cell (a, b) at x = 340 + 8 (a - b), y = 620 - 4 (a + b)
  // from the bottom, drawn every ten cells.
  const auto at = [](double a, double b) { return Vec{340 + 8 * (a - b), kStageHeight - (620 - 4 * (a + b))}; };
  const Rgba lineColour = isMap ? Rgba{120, 96, 60, 120} : Rgba{255, 255, 255, 40};
  for (int i = 0; i <= 100; i += 10) {
    c.line(at(i, 0), at(i, 100), 1, lineColour);
    c.line(at(0, i), at(100, i), 1, lineColour);
  }
  if (isMap) {
    // A river across the map and a few city marks.
    for (int k = 0; k < 6; ++k)
      c.line({0, 380.0 + k * 2}, {static_cast<double>(kStageWidth), 300.0 + k * 2}, 3, {70, 110, 170, 200});
    for (int k = 0; k < 9; ++k)
      c.fillCircle({80.0 + k * 64, 160.0 + ((h >> k) % 5) * 60}, 7, {150, 40, 30, 255});
  } else {
    // A road and a few trees, placed by the name.
    c.line(at(0, 50), at(100, 50), 18, {tone(2, 150), tone(6, 130), 90, 200});
    for (int k = 0; k < 14; ++k) {
      const double a = static_cast<double>((h >> (k % 24)) % 90) + 5;
      const double b = static_cast<double>((h * (k + 3) >> 7) % 90) + 5;
      const Vec p = at(a, b);
      c.fillCircle({p.x, p.y - 10}, 12, {30, static_cast<std::uint8_t>(90 + k * 3), 40, 230});
      c.fillRect(p.x - 2, p.y, 4, 8, {90, 60, 30, 255});
    }
  }
  c.text(name, {kStageWidth / 2.0, 40}, 28, {255, 255, 255, 220}, 2, {0, 0, 0, 200});
  return c;
}

const std::vector<std::pair<std::string, std::function<Canvas()>>>& storyStagePictures() {
  static const auto list = [] {
    std::vector<std::pair<std::string, std::function<Canvas()>>> out;
    for (const char* n : kStageNames) {
      const std::string name = n;
      out.emplace_back("quelt/tmx/rmap/" + name + ".jpg", [name] { return drawStagePicture(name); });
    }
    return out;
  }();
  return list;
}

}  // namespace resgen
