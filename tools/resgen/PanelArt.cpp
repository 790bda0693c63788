// The row icons of the battle map's small panels: a heart-red "HP" tag, a
// blue "MP" tag, a gold "EXP" star, a blade and a shield, each readable at
// 16 px on the panels' dark backdrop.
#include "PanelArt.h"

#include <cmath>
#include <vector>

namespace resgen {

namespace {

const Rgba kRim{20, 20, 20, 255};
const Rgba kWhite{255, 255, 255, 255};

Canvas tag(const char* text, Rgba colour, double size) {
  Canvas c(16, 16);
  c.fillRoundRect(0.5, 2.5, 15, 11, 3, kRim);
  c.fillRoundRect(1.5, 3.5, 13, 9, 2.5, colour);
  c.text(text, Vec{8, 8}, size, kWhite);
  return c;
}

Canvas star() {
  Canvas c(16, 16);
  const Rgba gold{236, 196, 52, 255};
  std::vector<Vec> points;
  for (int i = 0; i < 10; ++i) {
    const double a = -1.5707963 + i * 3.14159265 / 5;
    const double r = i % 2 == 0 ? 7.5 : 3.2;
    points.push_back(Vec{8 + r * std::cos(a), 8.5 + r * std::sin(a)});
  }
  c.fillPolygon(points, kRim);
  for (Vec& p : points) p = Vec{8 + (p.x - 8) * 0.75, 8.5 + (p.y - 8.5) * 0.75};
  c.fillPolygon(points, gold);
  return c;
}

Canvas blade() {
  Canvas c(16, 16);
  const Rgba steel{214, 222, 230, 255};
  c.line(Vec{3, 13}, Vec{13, 3}, 3.5, kRim);
  c.line(Vec{3.5, 12.5}, Vec{13, 3}, 2, steel);
  c.line(Vec{2.5, 9}, Vec{7, 13.5}, 2.5, Rgba{150, 96, 40, 255});
  return c;
}

Canvas shield() {
  Canvas c(16, 16);
  const std::vector<Vec> outline{{2, 2}, {14, 2}, {14, 8}, {8, 15}, {2, 8}};
  c.fillPolygon(outline, kRim);
  const std::vector<Vec> face{{3.5, 3.5}, {12.5, 3.5}, {12.5, 7.8}, {8, 13.2}, {3.5, 7.8}};
  c.fillPolygon(face, Rgba{176, 120, 60, 255});
  c.line(Vec{8, 4}, Vec{8, 12.5}, 1.2, Rgba{236, 210, 150, 255});
  return c;
}

}  // namespace

Canvas drawPanelIcon(const std::string& kind) {
  if (kind == "hp") return tag("HP", Rgba{204, 58, 44, 255}, 8);
  if (kind == "mp") return tag("MP", Rgba{52, 104, 214, 255}, 8);
  if (kind == "exp") return star();
  if (kind == "wuqi") return blade();
  return shield();
}

}  // namespace resgen
