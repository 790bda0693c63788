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

// Takes the first character of a UTF-8 string, not its first byte, so a Chinese label gives one
// whole sign instead of a broken piece. An empty string gives an empty one, and drawIcon then has
// no sign to write.
std::string firstChar(const std::string& s) {
  if (s.empty()) return {};
  const auto c = static_cast<unsigned char>(s[0]);
  // The lead byte tells the length: below 0x80 is one byte, below 0xE0 two, below 0xF0 three,
  // anything higher four. 剑 starts with 0xE5 and so takes three bytes.
  const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  // The length is capped at what the string holds, so text cut off in the middle of a character
  // yields the bytes that are left.
  return s.substr(0, std::min(n, s.size()));
}

// Gives strategy and status icons their ground colour. The names are compared exactly, and any
// flavour not listed, the empty one included, falls through to the violet at the end.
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
  // Missing arguments count as 0. The shapes below then fail their a > 0 or b > a test and stay
  // empty, so a short list never reads past its end.
  const int a = args.size() > 0 ? args[0] : 0, b = args.size() > 1 ? args[1] : 0;
  std::vector<std::pair<int, int>> out;
  // Distance is counted in steps along rows and columns, so a circle is a diamond on the board:
  // with r = 1 it holds the centre and its four direct neighbours.
  auto circle = [](int r, int dr, int dc) { return std::abs(dr) + std::abs(dc) <= r; };
  // A line is a cross through the centre with len cells on each arm. The interval shapes subtract
  // the inner shape from the outer one: intervalLine with 1 and 3 keeps the cells 2 and 3 steps
  // away on each arm.
  auto line = [](int len, int dr, int dc) { return (dr == 0 && std::abs(dc) <= len) || (dc == 0 && std::abs(dr) <= len); };
  // The board ends 5 cells from the centre, so a longer reach is cut off there. The limit has to
  // agree with the offset of 5 and the 11 cells a side that drawIcon uses to place these cells.
  for (int dr = -5; dr <= 5; ++dr)
    for (int dc = -5; dc <= 5; ++dc) {
      // A type that matches no name below, "none" among them, leaves this false for every cell and
      // gives an empty list.
      bool in = false;
      if (type == "all") in = true;
      else if (type == "line") in = a > 0 && line(a, dr, dc);
      else if (type == "intervalLine") in = b > a && line(b, dr, dc) && !line(a, dr, dc);
      else if (type == "rect") in = a > 0 && std::abs(dr) <= a && std::abs(dc) <= a;
      else if (type == "circle") in = a > 0 && circle(a, dr, dc);
      else if (type == "intervalCircle") in = b > a && circle(b, dr, dc) && !circle(a, dr, dc);
      else if (type == "singleLine") in = a > 0 && dc == 0 && dr >= 1 && dr <= a - 1;
      else if (type == "threeLine") in = a > 0 && std::abs(dc) <= 1 && dr >= 1 && dr <= a - 1;
      // The centre is left out because drawIcon paints it itself in another colour. For singleLine
      // it still counts towards the length: a = 3 lists the rows 1 and 2, which make three cells
      // with the centre.
      if (in && !(dr == 0 && dc == 0)) out.emplace_back(dr, dc);
    }
  return out;
}

}  // namespace

// Draws one piece of gear on its own 32 x 32 canvas without a ground, so that drawIcon can lay it
// over a frame. Steel, wood and gold are fixed colours and tint marks the single item; kinds drawn
// without tint, such as 锤 and 火, look the same whatever tint is passed.
Canvas drawGearShape(const std::string& kind, Rgba tint) {
  Canvas c(32, 32);
  const Rgba steel{220, 225, 235, 255};
  const Rgba dark{70, 74, 86, 255};
  const Rgba wood{125, 85, 45, 255};
  const Rgba gold{226, 186, 70, 255};
  const std::string& f = kind;
  // is wants the whole name, has accepts the sign anywhere in it. A has branch therefore serves a
  // family of kinds, while a longer name containing an is sign does not match that branch.
  auto is = [&](const char* k) { return f == k; };
  auto has = [&](const char* k) { return f.find(k) != std::string::npos; };
  // The first branch that matches wins, so the order matters once a name fits two of them: a kind
  // containing both 剑 and 弓 is drawn as a sword.
  if (is("刀")) {  // a broad curved blade
    c.fillPolygon({{7, 26}, {10, 22}, {22, 6}, {27, 4}, {25, 10}, {13, 25}}, steel);
    c.line({7, 27}, {4, 30}, 3, wood);
    c.line({5, 22}, {12, 28}, 2.5, tint);
  } else if (has("剑")) {  // a straight sword; a treasured one with a gold guard and a gem
    c.line({8, 25}, {25, 7}, 3.5, steel);
    c.line({7, 20}, {13, 26}, 2.5, is("宝剑") ? gold : tint);
    c.line({6, 27}, {9, 24}, 3, wood);
    if (is("宝剑")) c.fillCircle({10, 23}, 1.6, tint);
  } else if (is("戟")) {  // a halberd: a spear with a crescent blade at its side
    c.line({7, 27}, {24, 8}, 2.2, wood);
    c.fillPolygon({{28, 4}, {21, 8}, {25, 12}}, steel);
    c.fillPolygon({{18, 9}, {14, 4}, {12, 8}, {15, 12}}, steel);
    c.line({16, 11}, {19, 14}, 1.5, tint);
  } else if (is("矛")) {  // a snake spear: a wavy blade
    c.line({7, 27}, {21, 11}, 2.2, wood);
    c.fillPolygon({{21, 11}, {24, 6}, {23, 9}, {28, 3}, {25, 10}, {27, 9}, {22, 14}}, steel);
    c.line({18, 12}, {21, 15}, 1.8, tint);
  } else if (has("枪")) {
    c.line({7, 26}, {23, 10}, 2.2, wood);
    c.fillPolygon({{27, 5}, {20, 9}, {24, 13}}, steel);
    c.line({19, 10}, {21, 13}, 2, tint);  // the tassel
  } else if (is("弩")) {                  // a crossbow: a stock with the bow across it
    c.line({16, 28}, {16, 8}, 3, wood);
    std::vector<Vec> arc;
    for (int i = 0; i <= 10; ++i) {
      // t runs from -1 to 1, which bends the bow as a parabola: the tips lie at (5, 12) and (27,
      // 12), the middle at (16, 7). The two string halves then run from the tips back to (16, 16).
      const double t = -1 + i / 5.0;
      arc.push_back({16 + t * 11, 12 - 5 * (1 - t * t)});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 2.2, dark);
    c.line(arc.front(), {16, 16}, 0.8, Rgba{240, 240, 240, 255});
    c.line(arc.back(), {16, 16}, 0.8, Rgba{240, 240, 240, 255});
  } else if (has("弓")) {
    std::vector<Vec> arc;
    for (int i = 0; i <= 12; ++i) {
      const double t = -1 + i / 6.0;
      // The same parabola with a wider bend: y is 16 at both tips and 11.2 in the middle, so the
      // string drawn from tip to tip lies level at y = 16.
      arc.push_back({16 + t * 10, 12 + 8 * (1 - t * t) * -0.6 + 4});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 2.5, wood);
    c.line(arc.front(), arc.back(), 0.8, Rgba{255, 255, 255, 255});
    c.line({16, 26}, {16, 6}, 1.2, tint);  // the arrow
  } else if (has("扇")) {
    c.fillPolygon({{16, 26}, {5, 10}, {10, 6}, {16, 5}, {22, 6}, {27, 10}}, tint);
    // The five ribs end at x = 6, 11, 16, 21 and 26, and i % 2 lifts every second one by a pixel.
    for (int i = 0; i < 5; ++i) c.line({16, 26}, {6.0 + i * 5, 8.0 - (i % 2)}, 0.8, darker(tint, 0.4));
  } else if (is("杖")) {  // a monk's staff with rings at its head
    c.line({9, 28}, {22, 5}, 2.6, wood);
    c.strokeCircle({23, 6}, 4.5, 1.4, gold);
    c.strokeCircle({19, 8}, 2.5, 1.2, gold);
    c.strokeCircle({26, 10}, 2.5, 1.2, gold);
  } else if (has("棍")) {
    c.line({8, 26}, {24, 6}, 3, wood);
    c.line({21, 8}, {24, 11}, 2, tint);
    c.line({8, 26}, {11, 29}, 2, tint);
  } else if (has("锤")) {  // a hammer with a round head
    c.line({8, 28}, {19, 13}, 2.6, wood);
    // The head is painted after the haft and covers its upper end, so the haft need not stop
    // exactly at the rim.
    c.fillCircle({21, 10}, 7, steel);
    c.strokeCircle({21, 10}, 7, 1.2, dark);
    c.line({16, 7}, {26, 13}, 1.2, dark);
  } else if (has("斧")) {  // an axe: a broad blade on a haft
    c.line({9, 28}, {21, 5}, 2.6, wood);
    c.fillPolygon({{18, 8}, {28, 5}, {29, 15}, {21, 16}}, steel);
    c.line({28, 5}, {29, 15}, 1.5, dark);
  } else if (has("镗") || has("镋")) {  // a fork with three prongs
    c.line({16, 29}, {16, 12}, 2.4, wood);
    c.line({8, 12}, {24, 12}, 2.2, steel);
    for (double x : {8.0, 16.0, 24.0}) c.fillPolygon({{x - 2, 12}, {x, 3}, {x + 2, 12}}, steel);
  } else if (has("投石")) {  // a catapult: a frame, the arm and its stone
    c.fillRect(5, 24, 22, 3, wood);
    c.line({9, 24}, {14, 14}, 2, wood);
    c.line({22, 24}, {17, 14}, 2, wood);
    c.line({8, 18}, {26, 7}, 2, darker(wood, 0.2));
    c.fillCircle({25, 6}, 3, Rgba{150, 140, 130, 255});
    for (double x : {8.0, 24.0}) c.fillCircle({x, 27}, 2.6, dark);
  } else if (has("炮")) {  // a cannon on its wheels
    c.fillRoundRect(6, 12, 20, 8, 3, dark);
    c.fillRect(24, 11, 4, 10, darker(dark, 0.2));
    c.fillCircle({11, 22}, 5, wood);
    c.fillCircle({11, 22}, 1.5, dark);
    c.line({26, 8}, {29, 4}, 1.2, Rgba{255, 150, 40, 255});
  } else if (is("石")) {  // throwing stones
    // Only the exact name 石 comes here; names containing 投石 were already taken by the catapult
    // branch.
    c.fillEllipse({12, 18}, 6, 5, Rgba{150, 146, 138, 255});
    c.fillEllipse({21, 13}, 5, 4, Rgba{170, 164, 154, 255});
    c.fillEllipse({20, 23}, 4, 3.5, Rgba{130, 126, 120, 255});
  } else if (is("盔")) {  // a helmet: dome, brim, cheek guards and a plume
    c.fillEllipse({16, 16}, 10, 9, steel);
    c.fillRect(5, 16, 22, 4, darker(steel, 0.25));
    c.fillRect(6, 19, 4, 7, darker(steel, 0.15));
    c.fillRect(22, 19, 4, 7, darker(steel, 0.15));
    c.line({16, 7}, {16, 3}, 1.5, dark);
    c.fillEllipse({16, 4}, 3, 3, tint);
  } else if (is("盾")) {  // a shield: a kite with a boss
    c.fillPolygon({{6, 5}, {26, 5}, {26, 15}, {16, 29}, {6, 15}}, tint);
    // The smaller, darker kite goes over the first one and leaves a border in the plain tint.
    c.fillPolygon({{8, 7}, {24, 7}, {24, 15}, {16, 26}, {8, 15}}, darker(tint, 0.2));
    c.fillCircle({16, 14}, 3.5, steel);
    c.strokeCircle({16, 14}, 3.5, 1, dark);
  } else if (is("巾")) {  // a headband: a loop of cloth and its two tails
    c.strokeCircle({15, 13}, 8, 4, tint);
    c.line({22, 17}, {28, 27}, 3, tint);
    c.line({20, 19}, {23, 29}, 3, darker(tint, 0.15));
  } else if (is("手套")) {  // a glove
    c.fillRoundRect(9, 12, 14, 14, 4, tint);
    // The fingers start 3.6 apart and are 3 wide, which leaves a narrow gap between them. The
    // first and last begin at y = 6, the two in the middle at y = 4.
    for (int k = 0; k < 4; ++k) c.fillRoundRect(9 + k * 3.6, 4 + (k == 0 || k == 3 ? 2 : 0), 3, 10, 1.5, tint);
    c.fillRoundRect(4, 13, 7, 4, 2, tint);  // the thumb
    c.fillRect(9, 24, 14, 4, darker(tint, 0.3));
  } else if (is("马铠")) {  // a horse's head armour
    c.fillPolygon({{12, 4}, {20, 4}, {23, 14}, {19, 29}, {13, 29}, {9, 14}}, steel);
    c.fillPolygon({{12, 4}, {10, 0}, {14, 3}}, steel);
    c.fillPolygon({{20, 4}, {22, 0}, {18, 3}}, steel);
    c.fillCircle({12, 13}, 1.8, dark);
    c.fillCircle({20, 13}, 1.8, dark);
    c.line({16, 6}, {16, 24}, 1.5, tint);
  } else if (is("马")) {  // a horse's head
    c.fillPolygon({{9, 28}, {11, 14}, {16, 6}, {18, 3}, {20, 7}, {27, 17}, {25, 21}, {19, 17}, {17, 28}}, tint);
    c.fillCircle({19, 10}, 1.3, dark);
    c.line({12, 12}, {9, 24}, 2.5, darker(tint, 0.4));  // the mane
  } else if (is("书")) {                                // a bound book
    c.fillRect(7, 5, 18, 23, tint);
    c.fillRect(7, 5, 4, 23, darker(tint, 0.35));
    for (double y : {8.0, 14.0, 20.0, 25.0}) c.line({7, y}, {11, y}, 0.8, Rgba{240, 230, 200, 255});
    c.fillRect(15, 8, 7, 10, Rgba{240, 230, 200, 255});
  } else if (is("玺")) {  // a square seal with a beast on top
    c.fillRect(7, 17, 18, 11, tint);
    c.fillRect(7, 26, 18, 2, Rgba{200, 40, 40, 255});
    c.fillEllipse({16, 13}, 7, 5, darker(tint, 0.2));
    c.fillCircle({13, 9}, 3, darker(tint, 0.2));
  } else if (is("指环")) {  // a ring with its stone
    c.strokeCircle({16, 19}, 8, 3, gold);
    c.fillPolygon(std::vector<Vec>{{16, 4}, {21, 9}, {16, 13}, {11, 9}}, tint);
  } else if (is("宝玉")) {  // a cut jewel
    c.fillPolygon({{16, 4}, {26, 12}, {16, 28}, {6, 12}}, tint);
    c.fillPolygon({{16, 4}, {21, 12}, {16, 28}, {11, 12}}, lighter(tint, 0.3));
    c.line({6, 12}, {26, 12}, 1, darker(tint, 0.4));
  } else if (is("轮")) {  // a spoked wheel trailing flame
    c.strokeCircle({17, 17}, 9, 2.5, wood);
    // Each stroke crosses the whole wheel, so four of them, 45 degrees apart, make eight spokes.
    for (int k = 0; k < 4; ++k) {
      const double a = k * kPi / 4;
      c.line({17 - std::cos(a) * 9, 17 - std::sin(a) * 9}, {17 + std::cos(a) * 9, 17 + std::sin(a) * 9}, 1.2, wood);
    }
    c.fillPolygon({{7, 12}, {2, 17}, {8, 22}}, Rgba{255, 140, 40, 255});
  } else if (is("火")) {  // a flame that never goes out
    c.fillPolygon({{16, 3}, {24, 16}, {22, 26}, {10, 26}, {8, 16}}, Rgba{230, 80, 30, 255});
    c.fillPolygon({{16, 11}, {20, 19}, {19, 25}, {13, 25}, {12, 19}}, Rgba{255, 210, 80, 255});
  } else if (is("袍") || is("衣")) {  // a robe
    // Both kinds share one outline; 袍 keeps the full tint, while 衣 is blended half and half with a
    // pale cloth colour.
    c.fillPolygon({{10, 5}, {22, 5}, {30, 11}, {26, 15}, {23, 12}, {24, 28}, {8, 28}, {9, 12}, {6, 15}, {2, 11}},
                  is("袍") ? tint : mix(tint, Rgba{230, 220, 200, 255}, 0.5));
    c.fillPolygon({{13, 5}, {16, 12}, {19, 5}}, Rgba{240, 236, 226, 255});
    c.line({9, 20}, {23, 20}, 1.5, darker(tint, 0.4));  // the belt
  } else if (is("防具") || is("铠") || is("甲")) {      // a cuirass of plates
    // The three kinds share this cuirass. Only 甲 also gets the rows of plates, at y = 12, 16, 20
    // and 24.
    c.fillPolygon({{9, 7}, {23, 7}, {26, 14}, {23, 27}, {9, 27}, {6, 14}}, steel);
    c.line({16, 8}, {16, 26}, 1.2, darker(steel, 0.4));
    if (is("甲"))
      for (double y = 12; y < 26; y += 4) c.line({9, y}, {23, y}, 0.8, darker(steel, 0.3));
    c.fillEllipse({7, 9}, 4, 3, tint);
    c.fillEllipse({25, 9}, 4, 3, tint);
  } else if (is("消耗品")) {
    // drawIcon passes this kind for every consumable, whatever its flavour, so consumables differ
    // only in tint and in the sign of their label.
    c.fillCircle({16, 18}, 8.5, tint);
    c.fillRect(13, 6, 6, 5, darker(tint, 0.3));
    c.fillCircle({13, 16}, 2.2, lighter(tint, 0.6));
  } else {
    // A kind no branch knows, or an empty one, still gives a visible disc in its tint.
    c.fillCircle({16, 16}, 9, tint);
    c.strokeCircle({16, 16}, 9, 1.5, darker(tint, 0.5));
  }
  return c;
}

Canvas drawPortrait(const Portrait& p) { return drawFace(battleFaceSpec(p)); }

// Each case builds its own canvas and returns it, and the size depends on the kind: 32 x 32 for
// equipment, consumables and strategies, 24 x 24 for status and 56 x 56 for ranges.
Canvas drawIcon(const Icon& icon) {
  switch (icon.kind) {
    case IconKind::Equipment:
    case IconKind::Consumable: {
      Canvas c(32, 32);
      const Rgba base = icon.kind == IconKind::Consumable ? Rgba{70, 140, 90, 255} : Rgba{90, 80, 120, 255};
      // The hash is unsigned, so the remainder is a hue from 0 to 359. It comes from the label,
      // not the flavour, so two swords can differ in colour. An empty label hashes to 2166136261
      // and gives hue 61.
      const Rgba tint = hsv(hashOf(icon.label) % 360, 0.6, 0.9);
      c.fillRoundRect(0, 0, 32, 32, 5, darker(base, 0.5));
      c.gradientRect(2, 2, 28, 28, lighter(base, 0.2), darker(base, 0.2));
      c.draw(drawGearShape(icon.kind == IconKind::Consumable ? "消耗品" : icon.flavour, tint), 0, 0);
      // The sign is written after the shape, in the lower right corner, so it stays readable on
      // top and leaves most of the shape visible.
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
      // The sign sits a little left of the middle to leave room for the arrows at the right edge.
      c.text(firstChar(icon.label), {11, 12.5}, 13, kWhite, 1, kInk);
      // The direction is read from the label, since the flavour only sets the colour. The two
      // tests are independent and the arrows use different corners, so a label with both words
      // shows both.
      const bool up = icon.label.find("上升") != std::string::npos;
      const bool down = icon.label.find("下降") != std::string::npos;
      if (up) c.fillPolygon({{20, 3}, {23.5, 9}, {16.5, 9}}, Rgba{255, 240, 120, 255});
      if (down) c.fillPolygon({{20, 21}, {23.5, 15}, {16.5, 15}}, Rgba{255, 140, 140, 255});
      return c;
    }
    case IconKind::Range: {
      // The shape on an 11 x 11 board: reach in blue, the centre in white.
      const int cell = 5, n = 11;
      // Eleven cells of 5 pixels need 55, and the extra pixel closes the grid at the right and
      // bottom, which gives 56 x 56.
      Canvas c(n * cell + 1, n * cell + 1, Rgba{25, 30, 40, 230});
      for (int i = 0; i <= n; ++i) {
        c.fillRect(i * cell, 0, 1, n * cell + 1, Rgba{70, 80, 95, 255});
        c.fillRect(0, i * cell, n * cell + 1, 1, Rgba{70, 80, 95, 255});
      }
      // A cell's fill starts one pixel after its grid line and is 4 wide, so the grid stays
      // visible. A dc of -5 starts at x = 1, a dc of 5 at x = 51 and ends before the last line at
      // 55.
      for (auto [dr, dc] : rangeCells(icon.rangeType, icon.args))
        c.fillRect((dc + 5) * cell + 1, (dr + 5) * cell + 1, cell - 1, cell - 1, Rgba{80, 160, 255, 255});
      const Rgba centre = icon.rangeType == "none" ? Rgba{130, 130, 130, 255} : kWhite;
      c.fillRect(5 * cell + 1, 5 * cell + 1, cell - 1, cell - 1, centre);
      // Row 4 is the cell just above the centre. Both directed shapes list only rows below the
      // centre, so this cell never hides a part of the reach.
      if (icon.rangeType == "singleLine" || icon.rangeType == "threeLine")
        c.fillRect(5 * cell + 1, 4 * cell + 1, cell - 1, cell - 1, Rgba{255, 200, 60, 255});  // where the blow comes from
      return c;
    }
  }
  // Reached only if kind holds a value none of the cases names; the caller then gets a plain
  // canvas instead of the function running off its end without a result.
  return Canvas(32, 32);
}

// Any mark with "boat" somewhere in its name gets the hull; all others share the labelled band.
// Both keep to the lower part of the 48 x 48 cell.
Canvas drawTerrainMark(const std::string& mark) {
  Canvas c(48, 48);
  if (mark.find("boat") != std::string::npos) {
    // A hull over the lower part of the cell, the unit standing in it.
    const Rgba wood{130, 85, 45, 255};
    c.fillPolygon({{1, 32}, {47, 32}, {41, 46}, {7, 46}}, darker(wood, 0.35));
    // This smaller hull goes over the darker one, whose edge remains as an outline.
    c.fillPolygon({{3, 33}, {45, 33}, {40, 44.5}, {8, 44.5}}, wood);
    c.line({5, 37}, {43, 37}, 1, darker(wood, 0.4));
    c.line({6, 41}, {42, 41}, 1, darker(wood, 0.4));
    // The dashes are 6 long and 10 apart, from x = 1 to x = 47, just below the hull's bottom at y
    // = 46.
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
  // The bright top row has to come after the gradient, which fills the whole canvas.
  c.fillRect(0, 0, 8, 1, lighter(colour, 0.6));
  return c;
}

Canvas drawTipBackground() {
  // A seamless parchment tile.
  Canvas c(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Across the 16 pixels the sine makes one whole wave and the cosine two, so opposite edges
      // meet without a seam; other periods must divide 16 as well. n stays within 6 of zero, so
      // the brightest channel reaches 246 at most and fits a byte.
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
    // The ramp reaches 1 at x = 132 and stays there. Squaring it keeps the outer part faint: at x
    // = 66, t is 0.5 and the alpha 47, against 190 from x = 132 on.
    const double t = std::min(1.0, x / (W * 0.6));
    const int a = static_cast<int>(190 * t * t);
    c.fillRect(x, 3, 1, H - 6, Rgba{20, 15, 10, static_cast<std::uint8_t>(a)});
    // The gold lines use the alpha of their column, so they fade out together with the dark band
    // between them.
    c.fillRect(x, 2, 1, 1, Rgba{230, 190, 90, static_cast<std::uint8_t>(a)});
    c.fillRect(x, H - 3, 1, 1, Rgba{230, 190, 90, static_cast<std::uint8_t>(a)});
  }
  return c;
}

Canvas drawChatBackground() {
  Canvas c(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Three whole waves fit into the 32 pixels of a row, so its two ends join. The share of y
      // shifts each row slightly and makes the bands lean. g stays within 5 of zero, which keeps
      // the channels inside a byte.
      const double g = std::sin((x + y * 0.3) * 2 * kPi / 32 * 3) * 5;
      c.set(x, y, Rgba{static_cast<std::uint8_t>(222 + g), static_cast<std::uint8_t>(204 + g),
                       static_cast<std::uint8_t>(168 + g), 240});
    }
  return c;
}

namespace {
// Shared by the end and middle pieces of the bubble, which must have the same height, colours and
// 1.5 pixel edge to join without a step.
constexpr int kBubbleH = 60;
const Rgba kBubble{252, 250, 240, 255};
const Rgba kBubbleEdge{60, 45, 30, 255};
}  // namespace

Canvas drawBubbleEnd(bool left) {
  Canvas c(10, kBubbleH);
  // The box is twice as wide as the canvas, so only its left half shows: rounded outside, cut
  // straight where the middle piece joins. The radius of 9 ends before the cut at x = 10.
  c.fillRoundRect(0, 0, 20, kBubbleH, 9, kBubbleEdge);
  c.fillRoundRect(1.5, 1.5, 17, kBubbleH - 3, 8, kBubble);
  return left ? c : c.mirrored();
}

Canvas drawBubbleMiddle() {
  // Every column is the same, so the piece can be repeated sideways to any bubble width.
  Canvas c(16, kBubbleH, kBubble);
  c.fillRect(0, 0, 16, 1.5, kBubbleEdge);
  c.fillRect(0, kBubbleH - 1.5, 16, 1.5, kBubbleEdge);
  return c;
}

Canvas drawBubbleArrow(bool left) {
  // Points away from the bubble towards the portrait.
  Canvas c(10, 14);
  // Both triangles reach past the canvas edge at x = 10, so the arrow's open side is filled right
  // up to the bubble. The lighter one leaves an outline on the two slanted sides only.
  c.fillPolygon({{0, 7}, {10.5, 0}, {10.5, 14}}, kBubbleEdge);
  c.fillPolygon({{2.5, 7}, {10.5, 2}, {10.5, 12}}, kBubble);
  return left ? c : c.mirrored();
}

Canvas drawTransparent(int w, int h) { return Canvas(w, h); }

Canvas drawCarouselButton() {
  Canvas c(96, 96);
  // The shadow lies 3 pixels lower than the button and goes first, so only a crescent shows below.
  // It ends at y = 94, still inside the canvas.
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
  // This fills the whole picture, so it must come before the folds, borders and emblem.
  c.gradientRect(0, 0, W, H, Rgba{90, 20, 20, 255}, Rgba{30, 8, 8, 255});
  for (int i = 0; i < 14; ++i) {
    // The half step centres each fold in its strip of about 57 pixels, so the first lies as far
    // from the left edge as the last from the right.
    const double x = (i + 0.5) * W / 14.0;
    c.line({x, 0}, {x, H}, 3, Rgba{0, 0, 0, 50});
  }
  c.strokeRect(12, 12, W - 24, H - 24, 4, Rgba{215, 170, 70, 255});
  c.strokeRect(24, 24, W - 48, H - 48, 1.5, Rgba{215, 170, 70, 200});
  c.fillCircle({W / 2.0, H / 2.0}, 70, Rgba{215, 170, 70, 255});
  // The dark disc covers all but an 8 pixel ring of the gold one.
  c.fillCircle({W / 2.0, H / 2.0}, 62, Rgba{120, 25, 20, 255});
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    // The rays run from radius 20 to 52, which leaves the middle open and stops short of the ring
    // at 62.
    c.line({W / 2.0 + std::cos(a) * 20, H / 2.0 + std::sin(a) * 20},
           {W / 2.0 + std::cos(a) * 52, H / 2.0 + std::sin(a) * 52}, 5, Rgba{215, 170, 70, 255});
  }
  return c;
}

}  // namespace resgen
