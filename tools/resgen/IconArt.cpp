// Portraits, icons, map marks and the pictures of the UI kit.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "FaceArt.h"
#include "Hash.h"

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kInk{30, 24, 20, 255};
const Rgba kWhite{255, 255, 255, 255};

std::string firstChar(const std::string& s) {
  if (s.empty()) return {};
  const auto c = static_cast<unsigned char>(s[0]);
  const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return s.substr(0, std::min(n, s.size()));
}

Rgba elementColour(const std::string& flavour) {
  if (flavour == "fire") return {225, 85, 30, 255};
  if (flavour == "water") return {40, 110, 220, 255};
  if (flavour == "wind") return {40, 170, 150, 255};
  if (flavour == "mountain") return {150, 105, 55, 255};
  if (flavour == "good") return {220, 175, 40, 255};
  if (flavour == "bad") return {150, 50, 160, 255};
  if (flavour == "status") return {200, 150, 60, 255};
  return {130, 60, 170, 255};
}

// The cells of a range shape around the centre (0, 0) on a board of
// radius 5, directed shapes leading downwards as from a source above.
std::vector<std::pair<int, int>> rangeCells(const std::string& type, const std::vector<int>& args) {
  const int a = args.size() > 0 ? args[0] : 0, b = args.size() > 1 ? args[1] : 0;
  std::vector<std::pair<int, int>> out;
  auto circle = [](int r, int dr, int dc) { return std::abs(dr) + std::abs(dc) <= r; };
  auto line = [](int len, int dr, int dc) { return (dr == 0 && std::abs(dc) <= len) || (dc == 0 && std::abs(dr) <= len); };
  for (int dr = -5; dr <= 5; ++dr)
    for (int dc = -5; dc <= 5; ++dc) {
      bool in = false;
      if (type == "all") in = true;
      else if (type == "line") in = a > 0 && line(a, dr, dc);
      else if (type == "intervalLine") in = b > a && line(b, dr, dc) && !line(a, dr, dc);
      else if (type == "rect") in = a > 0 && std::abs(dr) <= a && std::abs(dc) <= a;
      else if (type == "circle") in = a > 0 && circle(a, dr, dc);
      else if (type == "intervalCircle") in = b > a && circle(b, dr, dc) && !circle(a, dr, dc);
      else if (type == "singleLine") in = a > 0 && dc == 0 && dr >= 1 && dr <= a - 1;
      else if (type == "threeLine") in = a > 0 && std::abs(dc) <= 1 && dr >= 1 && dr <= a - 1;
      if (in && !(dr == 0 && dc == 0)) out.emplace_back(dr, dc);
    }
  return out;
}

void drawItemShape(Canvas& c, const std::string& flavour, Rgba tint) {
  const Rgba steel{220, 225, 235, 255};
  const Rgba wood{125, 85, 45, 255};
  const std::string& f = flavour;
  auto has = [&](const char* s) { return f.find(s) != std::string::npos; };
  if (has("剑") || has("刀")) {
    c.line({8, 25}, {24, 7}, 3.5, steel);
    c.line({7, 20}, {13, 26}, 2.5, tint);
    c.line({6, 27}, {9, 24}, 3, wood);
  } else if (has("枪") || has("戟") || has("矛")) {
    c.line({7, 26}, {23, 10}, 2.2, wood);
    c.fillPolygon({{27, 5}, {20, 9}, {24, 13}}, steel);
  } else if (has("弓") || has("弩")) {
    std::vector<Vec> arc;
    for (int i = 0; i <= 12; ++i) {
      const double t = -1 + i / 6.0;
      arc.push_back({16 + t * 10, 12 + 8 * (1 - t * t) * -0.6 + 4});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 2.5, wood);
    c.line(arc.front(), arc.back(), 0.8, kWhite);
  } else if (has("扇")) {
    c.fillPolygon({{16, 26}, {5, 10}, {10, 6}, {16, 5}, {22, 6}, {27, 10}}, tint);
    for (int i = 0; i < 5; ++i) c.line({16, 26}, {6.0 + i * 5, 8.0 - (i % 2)}, 0.8, darker(tint, 0.4));
  } else if (has("棍") || has("杖") || has("投石")) {
    c.line({8, 26}, {24, 6}, 3, wood);
    c.fillCircle({24, 6}, 3, tint);
  } else if (has("防具") || has("铠") || has("衣") || has("甲")) {
    c.fillPolygon({{9, 7}, {23, 7}, {26, 14}, {23, 27}, {9, 27}, {6, 14}}, steel);
    c.line({16, 8}, {16, 26}, 1.2, darker(steel, 0.4));
  } else if (has("消耗品")) {
    c.fillCircle({16, 18}, 8.5, tint);
    c.fillRect(13, 6, 6, 5, darker(tint, 0.3));
    c.fillCircle({13, 16}, 2.2, lighter(tint, 0.6));
  } else {
    c.fillCircle({16, 16}, 9, tint);
    c.strokeCircle({16, 16}, 9, 1.5, darker(tint, 0.5));
  }
}

}  // namespace

Canvas drawPortrait(const Portrait& p) { return drawFace(battleFaceSpec(p)); }

Canvas drawIcon(const Icon& icon) {
  switch (icon.kind) {
    case IconKind::Equipment:
    case IconKind::Consumable: {
      Canvas c(32, 32);
      const Rgba base = icon.kind == IconKind::Consumable ? Rgba{70, 140, 90, 255} : Rgba{90, 80, 120, 255};
      const Rgba tint = hsv(hashOf(icon.label) % 360, 0.6, 0.9);
      c.fillRoundRect(0, 0, 32, 32, 5, darker(base, 0.5));
      c.gradientRect(2, 2, 28, 28, lighter(base, 0.2), darker(base, 0.2));
      drawItemShape(c, icon.kind == IconKind::Consumable ? "消耗品" : icon.flavour, tint);
      c.text(firstChar(icon.label), {24, 24}, 11, kWhite, 1, kInk);
      return c;
    }
    case IconKind::Strategy: {
      Canvas c(32, 32);
      const Rgba base = elementColour(icon.flavour);
      c.fillCircle({16, 16}, 15.5, darker(base, 0.55));
      c.fillCircle({16, 16}, 13.5, base);
      c.fillCircle({12, 11}, 5, withAlpha(lighter(base, 0.6), 140));
      c.text(firstChar(icon.label), {16, 16.5}, 17, kWhite, 1, kInk);
      return c;
    }
    case IconKind::Status: {
      Canvas c(24, 24);
      const Rgba base = elementColour(icon.flavour);
      c.fillRoundRect(0, 0, 24, 24, 5, darker(base, 0.5));
      c.fillRoundRect(1.5, 1.5, 21, 21, 4, base);
      c.text(firstChar(icon.label), {11, 12.5}, 13, kWhite, 1, kInk);
      const bool up = icon.label.find("上升") != std::string::npos;
      const bool down = icon.label.find("下降") != std::string::npos;
      if (up) c.fillPolygon({{20, 3}, {23.5, 9}, {16.5, 9}}, Rgba{255, 240, 120, 255});
      if (down) c.fillPolygon({{20, 21}, {23.5, 15}, {16.5, 15}}, Rgba{255, 140, 140, 255});
      return c;
    }
    case IconKind::Range: {
      // The shape on an 11 x 11 board: reach in blue, the centre in white.
      const int cell = 5, n = 11;
      Canvas c(n * cell + 1, n * cell + 1, Rgba{25, 30, 40, 230});
      for (int i = 0; i <= n; ++i) {
        c.fillRect(i * cell, 0, 1, n * cell + 1, Rgba{70, 80, 95, 255});
        c.fillRect(0, i * cell, n * cell + 1, 1, Rgba{70, 80, 95, 255});
      }
      for (auto [dr, dc] : rangeCells(icon.rangeType, icon.args))
        c.fillRect((dc + 5) * cell + 1, (dr + 5) * cell + 1, cell - 1, cell - 1, Rgba{80, 160, 255, 255});
      const Rgba centre = icon.rangeType == "none" ? Rgba{130, 130, 130, 255} : kWhite;
      c.fillRect(5 * cell + 1, 5 * cell + 1, cell - 1, cell - 1, centre);
      if (icon.rangeType == "singleLine" || icon.rangeType == "threeLine")
        c.fillRect(5 * cell + 1, 4 * cell + 1, cell - 1, cell - 1, Rgba{255, 200, 60, 255});  // where the blow comes from
      return c;
    }
  }
  return Canvas(32, 32);
}

Canvas drawTerrainMark(const std::string& mark) {
  Canvas c(48, 48);
  if (mark.find("boat") != std::string::npos) {
    // A hull over the lower part of the cell, the unit standing in it.
    const Rgba wood{130, 85, 45, 255};
    c.fillPolygon({{1, 32}, {47, 32}, {41, 46}, {7, 46}}, darker(wood, 0.35));
    c.fillPolygon({{3, 33}, {45, 33}, {40, 44.5}, {8, 44.5}}, wood);
    c.line({5, 37}, {43, 37}, 1, darker(wood, 0.4));
    c.line({6, 41}, {42, 41}, 1, darker(wood, 0.4));
    for (double x : {4.0, 14.0, 24.0, 34.0, 44.0}) c.line({x - 3, 47}, {x + 3, 47}, 1.2, Rgba{170, 210, 255, 200});
    return c;
  }
  // Any other mark: a translucent band with its name.
  c.fillRoundRect(2, 34, 44, 12, 3, Rgba{20, 20, 20, 150});
  c.text(mark, {24, 40}, 8, kWhite);
  return c;
}

Canvas drawHpBar(Rgba colour) {
  Canvas c(8, 8);
  c.gradientRect(0, 0, 8, 8, lighter(colour, 0.35), darker(colour, 0.2));
  c.fillRect(0, 0, 8, 1, lighter(colour, 0.6));
  return c;
}

Canvas drawTipBackground() {
  // A seamless parchment tile.
  Canvas c(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double n = std::sin(x * 2 * kPi / 16) * std::cos(y * 2 * kPi / 8) * 6;
      c.set(x, y, Rgba{static_cast<std::uint8_t>(240 + n), static_cast<std::uint8_t>(228 + n),
                       static_cast<std::uint8_t>(196 + n), 235});
    }
  return c;
}

Canvas drawTipBanner() {
  // The left half of the announcement banner: clear at the outer edge,
  // dark towards the centre (the game mirrors it for the right half).
  const int W = 220, H = 36;
  Canvas c(W, H);
  for (int x = 0; x < W; ++x) {
    const double t = std::min(1.0, x / (W * 0.6));
    const int a = static_cast<int>(190 * t * t);
    c.fillRect(x, 3, 1, H - 6, Rgba{20, 15, 10, static_cast<std::uint8_t>(a)});
    c.fillRect(x, 2, 1, 1, Rgba{230, 190, 90, static_cast<std::uint8_t>(a)});
    c.fillRect(x, H - 3, 1, 1, Rgba{230, 190, 90, static_cast<std::uint8_t>(a)});
  }
  return c;
}

Canvas drawChatBackground() {
  Canvas c(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double g = std::sin((x + y * 0.3) * 2 * kPi / 32 * 3) * 5;
      c.set(x, y, Rgba{static_cast<std::uint8_t>(222 + g), static_cast<std::uint8_t>(204 + g),
                       static_cast<std::uint8_t>(168 + g), 240});
    }
  return c;
}

namespace {
constexpr int kBubbleH = 60;
const Rgba kBubble{252, 250, 240, 255};
const Rgba kBubbleEdge{60, 45, 30, 255};
}  // namespace

Canvas drawBubbleEnd(bool left) {
  Canvas c(10, kBubbleH);
  c.fillRoundRect(0, 0, 20, kBubbleH, 9, kBubbleEdge);
  c.fillRoundRect(1.5, 1.5, 17, kBubbleH - 3, 8, kBubble);
  return left ? c : c.mirrored();
}

Canvas drawBubbleMiddle() {
  Canvas c(16, kBubbleH, kBubble);
  c.fillRect(0, 0, 16, 1.5, kBubbleEdge);
  c.fillRect(0, kBubbleH - 1.5, 16, 1.5, kBubbleEdge);
  return c;
}

Canvas drawBubbleArrow(bool left) {
  // Points away from the bubble towards the portrait.
  Canvas c(10, 14);
  c.fillPolygon({{0, 7}, {10.5, 0}, {10.5, 14}}, kBubbleEdge);
  c.fillPolygon({{2.5, 7}, {10.5, 2}, {10.5, 12}}, kBubble);
  return left ? c : c.mirrored();
}

Canvas drawTransparent(int w, int h) { return Canvas(w, h); }

Canvas drawCarouselButton() {
  Canvas c(96, 96);
  c.fillCircle({48, 50}, 44, Rgba{0, 0, 0, 90});
  c.fillCircle({48, 47}, 44, Rgba{120, 40, 30, 255});
  c.fillCircle({48, 47}, 39, Rgba{190, 70, 45, 255});
  c.fillCircle({40, 37}, 18, Rgba{255, 200, 160, 70});
  c.strokeCircle({48, 47}, 39, 2, Rgba{240, 200, 100, 255});
  return c;
}

Canvas drawCoverPicture() {
  // A lacquered curtain with gold borders, large enough for the 800-wide screen.
  const int W = 800, H = 600;
  Canvas c(W, H);
  c.gradientRect(0, 0, W, H, Rgba{90, 20, 20, 255}, Rgba{30, 8, 8, 255});
  for (int i = 0; i < 14; ++i) {
    const double x = (i + 0.5) * W / 14.0;
    c.line({x, 0}, {x, H}, 3, Rgba{0, 0, 0, 50});
  }
  c.strokeRect(12, 12, W - 24, H - 24, 4, Rgba{215, 170, 70, 255});
  c.strokeRect(24, 24, W - 48, H - 48, 1.5, Rgba{215, 170, 70, 200});
  c.fillCircle({W / 2.0, H / 2.0}, 70, Rgba{215, 170, 70, 255});
  c.fillCircle({W / 2.0, H / 2.0}, 62, Rgba{120, 25, 20, 255});
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    c.line({W / 2.0 + std::cos(a) * 20, H / 2.0 + std::sin(a) * 20},
           {W / 2.0 + std::cos(a) * 52, H / 2.0 + std::sin(a) * 52}, 5, Rgba{215, 170, 70, 255});
  }
  return c;
}

}  // namespace resgen
