// Pictures of the list-select menu and the title screen. The menu's tiles
// repeat without seams (their grain wraps at the tile's edges); the buttons
// are drawn for nine-slice stretching (rim and corners in the outer 12 px).
#include "TitleArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace resgen {

namespace {

const Rgba kParchment{214, 190, 142, 255};
const Rgba kListPaper{240, 228, 198, 255};
const Rgba kRim{96, 62, 30, 255};

// A fixed grain that depends only on the pixel, wrapped at `period`.
double grain(int x, int y, int period) {
  unsigned h = static_cast<unsigned>(x % period) * 2654435761u ^ static_cast<unsigned>(y % period) * 40503u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return (h % 1000) / 1000.0;
}

Canvas paperTile(int w, int h, Rgba base, double depth) {
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double g = grain(x, y, std::max(w, h));
      c.set(x, y, g > 0.5 ? darker(base, (g - 0.5) * depth) : lighter(base, (0.5 - g) * depth * 0.6));
    }
  return c;
}

}  // namespace

Canvas drawMenuPanelTile() { return paperTile(48, 48, kParchment, 0.16); }

Canvas drawMenuListTile() {
  Canvas c = paperTile(48, 48, kListPaper, 0.08);
  return c;
}

Canvas drawMenuButton() {
  Canvas c(48, 32);
  c.fillRoundRect(0.5, 0.5, 47, 31, 6, kRim);
  c.fillRoundRect(2.5, 2.5, 43, 27, 4.5, Rgba{230, 200, 140, 255});
  c.gradientRect(5, 5, 38, 22, Rgba{246, 226, 176, 255}, Rgba{214, 178, 112, 255});
  return c;
}

Canvas drawTitleBackground() {
  const int w = 800, h = 533;
  Canvas c(w, h);
  // Sky: deep blue at the top to a warm dawn at the horizon (and below it,
  // where the hills dip).
  c.fillRect(0, 0, w, h, Rgba{232, 168, 108, 255});
  c.gradientRect(0, 0, w, h * 0.62, Rgba{38, 52, 96, 255}, Rgba{232, 168, 108, 255});
  c.fillCircle(Vec{560, h * 0.58}, 46, Rgba{252, 226, 164, 255});
  // Three ranges of hills, farther ones paler.
  const Rgba ranges[] = {{120, 104, 118, 255}, {82, 84, 78, 255}, {46, 58, 42, 255}};
  for (int r = 0; r < 3; ++r) {
    std::vector<Vec> poly;
    const double base = h * (0.58 + 0.1 * r);
    for (int x = 0; x <= w; x += 10) {
      const double y = base - 40 * std::sin(x * (0.006 + 0.003 * r) + r * 1.7) - 18 * std::sin(x * 0.021 + r);
      poly.push_back(Vec{static_cast<double>(x), y});
    }
    poly.push_back(Vec{static_cast<double>(w), static_cast<double>(h)});
    poly.push_back(Vec{0, static_cast<double>(h)});
    c.fillPolygon(poly, ranges[r]);
  }
  // A city wall on the middle range.
  c.fillRect(120, h * 0.66, 180, 26, Rgba{64, 56, 50, 255});
  for (int x = 120; x < 300; x += 20) c.fillRect(x, h * 0.66 - 8, 10, 8, Rgba{64, 56, 50, 255});
  c.fillRect(196, h * 0.66 - 34, 28, 34, Rgba{90, 40, 30, 255});
  return c;
}

Canvas drawTitleButton() {
  Canvas c(48, 48);
  c.fillRoundRect(0.5, 0.5, 47, 47, 9, Rgba{70, 36, 14, 255});
  c.fillRoundRect(3, 3, 42, 42, 7, Rgba{196, 150, 70, 255});
  c.gradientRect(6, 6, 36, 36, Rgba{250, 230, 170, 255}, Rgba{220, 176, 96, 255});
  return c;
}

}  // namespace resgen
