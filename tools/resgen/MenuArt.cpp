// The command menu and the range overlays: a light paper the black row texts
// read on, small icons that tell the commands apart, and translucent cell
// boxes, each overlay in its own colour so a glance tells which range shows.
#include "MenuArt.h"

#include <cmath>
#include <vector>

namespace resgen {

namespace {

const Rgba kPaper{226, 208, 168, 240};
const Rgba kInk{60, 40, 20, 255};

Rgba boxColour(const std::string& kind) {
  if (kind == "attack") return {220, 50, 40, 255};
  if (kind == "magic") return {150, 70, 220, 255};
  if (kind == "item") return {40, 170, 80, 255};
  return {60, 130, 235, 255};  // move
}

}  // namespace

Canvas drawMenuPaper() {
  Canvas c(48, 48, kPaper);
  // Faint fibres that repeat seamlessly.
  for (int y = 3; y < 48; y += 8) c.fillRect(0, y, 48, 1, withAlpha(darker(kPaper, 0.12), 240));
  return c;
}

Canvas drawMenuIcon(const std::string& kind) {
  Canvas c(24, 24);
  if (kind == "attack") {
    // A sword.
    c.line({5, 19}, {19, 5}, 3, Rgba{200, 200, 210, 255});
    c.line({4, 14}, {10, 20}, 2.5, Rgba{150, 100, 40, 255});
    c.fillCircle({4.5, 19.5}, 2, Rgba{150, 100, 40, 255});
  } else if (kind == "xuli") {
    // A burst.
    std::vector<Vec> star;
    for (int i = 0; i < 16; ++i) {
      const double a = i * 3.14159265358979 / 8;
      const double r = i % 2 ? 5 : 11;
      star.push_back({12 + r * std::cos(a), 12 + r * std::sin(a)});
    }
    c.fillPolygon(star, Rgba{240, 150, 30, 255});
    c.fillCircle({12, 12}, 4, Rgba{255, 230, 120, 255});
  } else if (kind == "magic") {
    // A flame.
    c.fillEllipse({12, 15}, 7, 7, Rgba{230, 80, 30, 255});
    c.fillPolygon({{5, 14}, {12, 2}, {19, 14}}, Rgba{230, 80, 30, 255});
    c.fillEllipse({12, 16}, 3.5, 4, Rgba{255, 210, 90, 255});
  } else if (kind == "item") {
    // A pouch.
    c.fillEllipse({12, 15}, 8, 7, Rgba{170, 110, 50, 255});
    c.fillRect(9, 4, 6, 5, Rgba{140, 90, 40, 255});
    c.line({8, 8}, {16, 8}, 2, kInk);
  } else {
    // Waiting: a flag.
    c.line({7, 3}, {7, 21}, 2, kInk);
    c.fillPolygon({{8, 4}, {19, 8}, {8, 12}}, Rgba{40, 120, 200, 255});
  }
  return c;
}

Canvas drawRangeBox(const std::string& kind) {
  const Rgba colour = boxColour(kind);
  Canvas c(48, 48);
  c.fillRect(2, 2, 44, 44, withAlpha(colour, 80));
  c.strokeRect(2, 2, 44, 44, 2, withAlpha(lighter(colour, 0.3), 220));
  return c;
}

Canvas drawAreaMark(bool green) {
  const Rgba colour = green ? Rgba{60, 220, 80, 255} : Rgba{230, 50, 40, 255};
  Canvas c(48, 48);
  c.fillRect(0, 0, 48, 48, withAlpha(colour, 50));
  c.strokeRect(1.5, 1.5, 45, 45, 3, colour);
  return c;
}

}  // namespace resgen
