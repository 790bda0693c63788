// Pictures of the battle map view: the cell highlight, the element icons of
// the terrain popup and the face of the End-turn and Retreat buttons.
#include <cmath>
#include <string>
#include <tuple>

#include "Art.h"

namespace resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

}  // namespace

Canvas drawSelectBox() {
  // A bright frame with heavier corners, open in the middle so the unit or
  // terrain of the cell shows through.
  Canvas c(48, 48);
  const Rgba edge{255, 236, 120, 235};
  const Rgba shadow{60, 40, 0, 150};
  c.strokeRect(2, 2, 44, 44, 3, shadow);
  c.strokeRect(1.5, 1.5, 45, 45, 2, edge);
  for (auto [x, y, dx, dy] : {std::tuple{1, 1, 1, 1}, std::tuple{47, 1, -1, 1}, std::tuple{1, 47, 1, -1},
                              std::tuple{47, 47, -1, -1}}) {
    c.line({double(x), double(y)}, {double(x + 12 * dx), double(y)}, 4, edge);
    c.line({double(x), double(y)}, {double(x), double(y + 12 * dy)}, 4, edge);
  }
  return c;
}

Canvas drawElementIcon(const std::string& element) {
  // 16 px: a disc in the element's colour with a white sign.
  Canvas c(16, 16);
  const Vec centre{8, 8};
  const Rgba white{255, 255, 255, 255};
  if (element == "fire") {
    c.fillCircle(centre, 7.5, Rgba{214, 62, 28, 255});
    c.fillPolygon({{8, 2.5}, {11.5, 9}, {10.5, 12.5}, {5.5, 12.5}, {4.5, 9}}, Rgba{255, 196, 60, 255});
    c.fillCircle({8, 10.5}, 1.8, white);
  } else if (element == "water") {
    c.fillCircle(centre, 7.5, Rgba{40, 110, 210, 255});
    c.fillPolygon({{8, 2.5}, {11, 8}, {5, 8}}, white);
    c.fillCircle({8, 9.5}, 3.1, white);
  } else if (element == "mountain") {
    c.fillCircle(centre, 7.5, Rgba{132, 96, 52, 255});
    c.fillPolygon({{2.5, 12.5}, {6.5, 4}, {9, 8.5}, {10.5, 6.5}, {13.5, 12.5}}, white);
  } else {
    c.fillCircle(centre, 7.5, Rgba{60, 160, 110, 255});
    for (int k = 0; k < 3; ++k) {
      const double y = 5 + 3 * k;
      for (double x = 3.5; x < 12.5; x += 0.5) {
        const double dy = std::sin((x - 3.5) / 9 * kPi) * 1.2;
        c.fillCircle({x, y - dy}, 0.75, white);
      }
    }
  }
  c.strokeCircle(centre, 7.5, 1, Rgba{0, 0, 0, 110});
  return c;
}

Canvas drawInfoButton() {
  // A pale lacquered face for black captions, stretched as nine slices: a
  // rounded border and a flat middle.
  Canvas c(48, 48);
  c.fillRoundRect(0.5, 0.5, 47, 47, 7, Rgba{92, 58, 30, 255});
  c.fillRoundRect(2.5, 2.5, 43, 43, 5.5, Rgba{238, 214, 160, 255});
  c.gradientRect(5, 5, 38, 38, Rgba{248, 232, 190, 255}, Rgba{226, 196, 136, 255});
  return c;
}

}  // namespace resgen
