/*
 * Paints small pictures from flat shapes on a Canvas, with fixed coordinates and no randomness, so
 * each run draws the same shapes. Callers get them in two ways: drawFireFrames paints its frames
 * at once and returns them with their names, while storyPictures returns a list of paths and
 * functions that paint only when called. The burning boat reuses the fire drawing, and the speech
 * box pieces share their colours and, for ends and middle, their height. Shapes painted later
 * cover earlier ones, so the order of calls within a drawing matters.
 */
#include "StoryArt.h"

#include <cmath>

namespace resgen {

namespace {

constexpr Rgba kWood{130, 84, 44, 255};
constexpr Rgba kDarkWood{82, 50, 24, 255};
constexpr Rgba kIron{70, 70, 78, 255};

// A flame of three tongues that sway with the frame.
Canvas drawFireFrame(int frame) {
  Canvas c(48, 48);
  // 1.57 is about a quarter turn, so frames 1 to 4 sway by about 3, 0, -3 and 0 pixels and frame 4
  // leads back into frame 1.
  const double sway = std::sin(frame * 1.57) * 3;
  c.fillEllipse({24, 42}, 18, 4, Rgba{60, 30, 10, 120});
  const Rgba colours[] = {{200, 40, 20, 230}, {245, 130, 20, 235}, {255, 220, 80, 240}};
  // Widest layer first, so the narrower, brighter ones stay visible on top: k runs 1.0, 0.7, 0.4,
  // which makes the base 32, 22.4 and 12.8 pixels wide.
  for (int layer = 0; layer < 3; ++layer) {
    const double k = 1.0 - layer * 0.3;
    const double top = 6 + layer * 8 + (frame % 2) * 2;
    std::vector<Vec> flame = {{24 - 16 * k, 42},
                              {24 - 12 * k + sway, 24},
                              {24 - 6 * k - sway, top + 6},
                              {24 + sway, top},
                              {24 + 6 * k + sway, top + 8},
                              {24 + 12 * k - sway, 24},
                              {24 + 16 * k, 42}};
    c.fillPolygon(flame, colours[layer]);
  }
  return c;
}

// A city gate across its cell: two iron-bound wooden leaves and the number.
Canvas drawGate(int n) {
  Canvas c(48, 48);
  c.fillRect(2, 4, 44, 42, kDarkWood);
  c.fillRect(4, 6, 19, 38, kWood);
  c.fillRect(25, 6, 19, 38, kWood);
  for (double y : {12.0, 24.0, 36.0}) c.fillRect(4, y, 40, 3, kIron);
  c.fillCircle({21, 26}, 2, Rgba{200, 180, 90, 255});
  c.fillCircle({27, 26}, 2, Rgba{200, 180, 90, 255});
  c.strokeRect(2, 4, 44, 42, 2, Rgba{40, 25, 10, 255});
  c.text(std::to_string(n), {24, 18}, 11, Rgba{255, 255, 255, 255}, 1);
  return c;
}

Canvas drawBoat(bool burning) {
  Canvas c(48, 48);
  c.fillEllipse({24, 40}, 22, 5, Rgba{40, 80, 150, 140});
  c.fillPolygon({{3, 28}, {45, 28}, {38, 40}, {10, 40}}, kWood);
  c.line({3, 28}, {45, 28}, 2, kDarkWood);
  c.line({24, 28}, {24, 6}, 2, kDarkWood);
  c.fillPolygon({{25, 8}, {40, 22}, {25, 24}}, burning ? Rgba{90, 60, 40, 255} : Rgba{235, 228, 205, 255});
  if (burning) {
    // Frames 1 and 3 sway in opposite directions, so the two fires differ.
    c.draw(drawFireFrame(1).scaled(1), 0, -6, false, 0.9);
    c.draw(drawFireFrame(3), 12, -2, false, 0.8);
  }
  return c;
}

// The duel backdrop: a dusk sky over a trampled field, a distant wall line.
Canvas drawDuelBackdrop() {
  Canvas c(720, 480);
  c.gradientRect(0, 0, 720, 300, Rgba{60, 40, 70, 255}, Rgba{215, 140, 80, 255});
  c.gradientRect(0, 300, 720, 180, Rgba{120, 96, 60, 255}, Rgba{70, 52, 32, 255});
  c.fillRect(0, 262, 720, 38, Rgba{72, 60, 58, 255});
  // Battlements 14 wide every 24 pixels leave gaps of 10; they reach 2 pixels into the wall so no
  // seam shows.
  for (int x = 0; x < 720; x += 24) c.fillRect(x, 254, 14, 10, Rgba{72, 60, 58, 255});
  c.fillCircle({560, 120}, 36, Rgba{250, 210, 140, 200});
  for (int i = 0; i < 40; ++i) {
    // Remainders scatter the marks repeatably: i = 8 gives x = 776 % 720 = 56 and y = 320 + 424 %
    // 150 = 444. y stays within 320 to 469, below the horizon at 300.
    const double x = (i * 97) % 720;
    const double y = 320 + (i * 53) % 150;
    c.fillEllipse({x, y}, 10, 2, Rgba{50, 38, 22, 120});
  }
  return c;
}

// The introduction's foreground tile: dark cloth with a faint diagonal weave.
Canvas drawDuelForeground() {
  Canvas c(64, 64, Rgba{24, 18, 30, 255});
  // The spacing divides the tile's 64 pixels, so lines continue across neighbouring tiles: k = 16
  // leaves the right edge at y = 16, where k = -48 enters on the left.
  for (int k = -64; k < 64; k += 16) c.line({static_cast<double>(k), 64}, {k + 64.0, 0}, 2, Rgba{48, 34, 56, 255});
  return c;
}

constexpr Rgba kPaper{245, 236, 210, 235};
constexpr Rgba kInk{70, 50, 30, 255};

Canvas drawBoxEnd(bool left) {
  Canvas c(16, 60);
  // The shape is wider than the 16-pixel canvas, so the rounded corners on the inner side fall
  // outside and that side stays straight to meet the middle piece.
  c.fillRoundRect(left ? 2 : -14, 0, 28, 60, 10, kPaper);
  c.line({left ? 2.0 : 14.0, 8}, {left ? 2.0 : 14.0, 52}, 2, kInk);
  return c;
}

Canvas drawBoxMiddle() {
  Canvas c(30, 60, kPaper);
  c.fillRect(0, 0, 30, 2, kInk);
  c.fillRect(0, 58, 30, 2, kInk);
  return c;
}

Canvas drawBoxArrow(bool left) {
  Canvas c(14, 20);
  if (left) {
    c.fillPolygon({{14, 0}, {0, 10}, {14, 20}}, kPaper);
  } else {
    c.fillPolygon({{0, 0}, {14, 10}, {0, 20}}, kPaper);
  }
  return c;
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> drawFireFrames() {
  std::vector<std::pair<std::string, Canvas>> frames;
  for (int n = 1; n <= 4; ++n) frames.emplace_back("fire_" + std::to_string(n) + ".png", drawFireFrame(n));
  return frames;
}

const std::vector<std::pair<std::string, std::function<Canvas()>>>& storyPictures() {
  static const std::vector<std::pair<std::string, std::function<Canvas()>>> list = [] {
    std::vector<std::pair<std::string, std::function<Canvas()>>> v;
    // n is captured by value because the function runs after the loop has ended.
    for (int n = 1; n <= kGateCount; ++n)
      v.emplace_back("quelt/obstacle/gate/" + std::to_string(n) + ".png", [n] { return drawGate(n); });
    v.emplace_back("quelt/obstacle/boat/boat1.png", [] { return drawBoat(false); });
    v.emplace_back("quelt/obstacle/boat/fire_boat1.png", [] { return drawBoat(true); });
    v.emplace_back("quelt/pk/pk_bg.png", drawDuelBackdrop);
    v.emplace_back("quelt/pk/pk_fg.png", drawDuelForeground);
    v.emplace_back("quelt/pk/left_boundary.png", [] { return drawBoxEnd(true); });
    v.emplace_back("quelt/pk/right_boundary.png", [] { return drawBoxEnd(false); });
    v.emplace_back("quelt/pk/middle.png", drawBoxMiddle);
    v.emplace_back("quelt/pk/left_arrow.png", [] { return drawBoxArrow(true); });
    v.emplace_back("quelt/pk/right_arrow.png", [] { return drawBoxArrow(false); });
    return v;
  }();
  return list;
}

}  // namespace resgen
