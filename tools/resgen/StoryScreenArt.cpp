#include "StoryScreenArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "CampaignArt.h"
#include "Hash.h"

namespace resgen {

namespace {

// The stage pictures every story chapter can load, besides those the
// scripts name (read from the data by the catalogue).
const char* const kStageNames[] = {"china",   "MMap-46", "MMap-48", "MMap-49",  "MMap-50",  "MMap-53",
                                   "MMap-57", "MMap-59", "MMap-62", "MMap-64",  "MMap-69",  "MMap-72",
                                   "MMap-76", "MMap-85", "MMap-88", "MMap-90",  "MMap-94",  "MMap-95",
                                   "MMap-98", "MMap-100", "MMap-108", "MMap-113", "MMap-114"};

// What each stage shows; the story's scenes are set there.
enum class Place {
  Hall,             // a governor's hall: files of generals, the host at the back facing the door
  CouncilHall,      // the lord's council chamber, a map table between the ranks
  ThroneHall,       // a throne on a dais at the top, ranks below it
  Office,           // a prefecture's courtyard before its hall
  Village,          // a hill village: houses, a well, fences
  Camp,             // an army's camp on grass: rows of tents, banners
  WallCamp,         // an army's camp below a city's walls
  RiverWallCamp,    // a camp on a river bank below a city's walls
  PavilionCamp,     // a field camp of tents around a roadside pavilion
  Stockade,         // a camp's stockade square with a prisoner's post
  SnowCamp,         // the same in snow
  Road,             // a road across the plain
  DuskRoad,         // a road at dusk
  NightFord,        // a river crossing at night in the rain
  Riverside,        // a wide river's bank with willows
  Pass,             // a mountain road between cliffs
  MountainPath,     // a green mountain path climbing to a ridge
  FordCamp,         // tents at a ford on a sandy river
  CityGate,         // before a city wall and its gate
  Palace,           // a palace courtyard with red columns
  Shore,            // a beach under cliffs
  Harbour,          // wooden docks and moored ships
};

const std::map<std::string, Place>& placeOfStage() {
  static const std::map<std::string, Place> m{
      {"MMap-46", Place::Stockade},        {"MMap-48", Place::CityGate},    {"MMap-49", Place::PavilionCamp},
      {"MMap-50", Place::Office},          {"MMap-53", Place::FordCamp},  {"MMap-57", Place::Palace},
      {"MMap-59", Place::Village},         {"MMap-62", Place::Hall},        {"MMap-64", Place::DuskRoad},
      {"MMap-69", Place::SnowCamp},        {"MMap-72", Place::Road},        {"MMap-76", Place::NightFord},
      {"MMap-85", Place::ThroneHall},      {"MMap-88", Place::Camp},        {"MMap-90", Place::Riverside},
      {"MMap-94", Place::CouncilHall},     {"MMap-95", Place::WallCamp},  {"MMap-98", Place::Shore},
      {"MMap-100", Place::Pass},           {"MMap-108", Place::MountainPath}, {"MMap-113", Place::Harbour},
      {"MMap-114", Place::RiverWallCamp},
  };
  return m;
}

// A small deterministic noise source for scattering details.
struct Scatter {
  std::uint32_t s;
  double next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<double>(s >> 8) / static_cast<double>(1u << 24);
  }
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }
};

// The stage lattice in picture pixels (top-down): column c and row r of the
// 101 x 101 stage, as the story player places its actors.
Vec P(double c, double r) { return {340 + 8 * (c - r), kStageHeight - (620 - 4 * (c + r))}; }

class Stage {
 public:
  Stage(const std::string& name) : c(kStageWidth, kStageHeight, {0, 0, 0, 255}), rnd{hashOf(name)} {}

  // A cell rectangle of the floor.
  void quad(double c0, double r0, double c1, double r1, Rgba col) {
    c.fillPolygon({P(c0, r0), P(c1, r0), P(c1, r1), P(c0, r1)}, col);
  }
  // A wall standing on the line of row r from column c0 to c1 (the far right side).
  void wallOnRow(double r, double c0, double c1, double h, Rgba col) {
    const Vec up{0, -h};
    c.fillPolygon({P(c0, r), P(c1, r), P(c1, r) + up, P(c0, r) + up}, col);
  }
  // A wall standing on the line of column k from row r0 to r1 (the far left side).
  void wallOnCol(double k, double r0, double r1, double h, Rgba col) {
    const Vec up{0, -h};
    c.fillPolygon({P(k, r0), P(k, r1), P(k, r1) + up, P(k, r0) + up}, col);
  }
  void floorLinesAlongRows(double c0, double c1, double r0, double r1, double step, Rgba col) {
    for (double k = c0; k <= c1; k += step) c.line(P(k, r0), P(k, r1), 1, col);
  }
  void floorLinesAlongCols(double r0, double r1, double c0, double c1, double step, Rgba col) {
    for (double r = r0; r <= r1; r += step) c.line(P(c0, r), P(c1, r), 1, col);
  }
  void sky(Rgba top, Rgba bottom) { c.gradientRect(0, 0, kStageWidth, kStageHeight, top, bottom); }
  // The ground of the whole stage; above its two far edges the sky shows.
  void ground(Rgba col) { quad(0, 0, 160, 160, col); }
  // Hills along the two far edges of the ground, drawn before it.
  void hills(Rgba col, double height) {
    for (int k = 0; k <= 14; ++k) {
      const double t = k * 10.0;
      for (const Vec p : {P(t, 0), P(0, t)}) {
        const double h = height * rnd.in(0.5, 1.1);
        c.fillEllipse({p.x + rnd.in(-10, 10), p.y}, rnd.in(50, 80), h, col);
        c.fillEllipse({p.x + rnd.in(-20, 20), p.y + 6}, rnd.in(30, 50), h * 0.6, darker(col, 0.12));
      }
    }
  }
  // Grass tufts, stones or snow specks over a floor rectangle.
  void speckle(double c0, double r0, double c1, double r1, int n, Rgba col, double size) {
    for (int i = 0; i < n; ++i) {
      const Vec p = P(rnd.in(c0, c1), rnd.in(r0, r1));
      c.fillEllipse(p, size, size * 0.5, col);
    }
  }
  void pillar(double k, double r, double h, Rgba col) {
    const Vec b = P(k, r);
    c.fillEllipse(b, 9, 4, darker(col, 0.4));
    c.fillRect(b.x - 6, b.y - h, 12, h, col);
    c.fillRect(b.x - 6, b.y - h, 4, h, lighter(col, 0.2));
    c.fillRect(b.x - 9, b.y - h - 6, 18, 7, darker(col, 0.3));
  }
  void tree(double k, double r, double size, Rgba leaf) {
    const Vec b = P(k, r);
    c.fillEllipse(b, size * 0.5, size * 0.2, Rgba{0, 0, 0, 60});
    c.fillRect(b.x - size * 0.08, b.y - size * 0.9, size * 0.16, size * 0.9, Rgba{92, 62, 34, 255});
    c.fillCircle({b.x, b.y - size * 1.1}, size * 0.55, leaf);
    c.fillCircle({b.x - size * 0.3, b.y - size * 0.9}, size * 0.4, darker(leaf, 0.15));
    c.fillCircle({b.x + size * 0.25, b.y - size * 1.35}, size * 0.35, lighter(leaf, 0.12));
  }
  void pine(double k, double r, double size, Rgba leaf, bool snow) {
    const Vec b = P(k, r);
    c.fillRect(b.x - 2, b.y - size * 0.3, 4, size * 0.3, Rgba{80, 56, 32, 255});
    for (int t = 0; t < 3; ++t) {
      const double w = size * (0.5 - t * 0.12), y = b.y - size * (0.25 + t * 0.3);
      c.fillPolygon({{b.x - w, y}, {b.x + w, y}, {b.x, y - size * 0.45}}, leaf);
      if (snow) c.fillPolygon({{b.x - w * 0.4, y - size * 0.28}, {b.x + w * 0.4, y - size * 0.28}, {b.x, y - size * 0.45}},
                              Rgba{245, 248, 255, 255});
    }
  }
  void rock(double k, double r, double size, Rgba col) {
    const Vec b = P(k, r);
    c.fillPolygon({{b.x - size, b.y}, {b.x - size * 0.6, b.y - size * 0.8}, {b.x + size * 0.2, b.y - size},
                   {b.x + size, b.y - size * 0.3}, {b.x + size * 0.8, b.y}},
                  col);
    c.line({b.x - size * 0.6, b.y - size * 0.8}, {b.x + size * 0.1, b.y - size * 0.2}, 1, lighter(col, 0.25));
  }
  void tent(double k, double r, double size, Rgba cloth) {
    const Vec b = P(k, r);
    c.fillEllipse(b, size, size * 0.3, Rgba{0, 0, 0, 60});
    c.fillPolygon({{b.x - size, b.y}, {b.x, b.y - size * 1.1}, {b.x + size, b.y}}, cloth);
    c.fillPolygon({{b.x, b.y - size * 1.1}, {b.x + size, b.y}, {b.x + size * 0.3, b.y}}, darker(cloth, 0.2));
    c.fillPolygon({{b.x - size * 0.2, b.y}, {b.x, b.y - size * 0.5}, {b.x + size * 0.2, b.y}}, Rgba{40, 28, 20, 255});
    c.line({b.x, b.y - size * 1.1}, {b.x, b.y - size * 1.5}, 2, Rgba{90, 60, 30, 255});
  }
  void banner(double k, double r, double h, Rgba cloth) {
    const Vec b = P(k, r);
    c.line(b, {b.x, b.y - h}, 2, Rgba{80, 54, 30, 255});
    c.fillPolygon({{b.x, b.y - h}, {b.x + h * 0.35, b.y - h * 0.9}, {b.x, b.y - h * 0.65}}, cloth);
  }
  void house(double k, double r, double size, Rgba wallCol, Rgba roof) {
    const Vec b = P(k, r);
    c.fillRect(b.x - size, b.y - size * 0.9, size * 2, size * 0.9, wallCol);
    c.fillRect(b.x - size * 0.2, b.y - size * 0.5, size * 0.4, size * 0.5, Rgba{60, 40, 26, 255});
    c.fillPolygon({{b.x - size * 1.25, b.y - size * 0.85}, {b.x - size * 0.7, b.y - size * 1.5},
                   {b.x + size * 0.7, b.y - size * 1.5}, {b.x + size * 1.25, b.y - size * 0.85}},
                  roof);
  }
  void water(double c0, double r0, double c1, double r1, Rgba col) {
    quad(c0, r0, c1, r1, col);
    for (int i = 0; i < 40; ++i) {
      const Vec p = P(rnd.in(c0, c1), rnd.in(r0, r1));
      c.line({p.x - 8, p.y}, {p.x + 8, p.y}, 1, lighter(col, 0.3));
    }
  }
  void rain(int n, Rgba col) {
    for (int i = 0; i < n; ++i) {
      const double x = rnd.in(0, kStageWidth), y = rnd.in(0, kStageHeight);
      c.line({x, y}, {x - 5, y + 14}, 1, col);
    }
  }
  void torch(double k, double r) {
    const Vec b = P(k, r);
    c.fillRect(b.x - 2, b.y - 30, 4, 30, Rgba{70, 46, 26, 255});
    c.fillEllipse({b.x, b.y - 36}, 5, 8, Rgba{250, 160, 40, 230});
    c.fillEllipse({b.x, b.y - 35}, 2.5, 4, Rgba{255, 235, 150, 255});
  }
  void table(double c0, double r0, double c1, double r1, Rgba top) {
    const Vec lift{0, -10};
    c.fillPolygon({P(c0, r1), P(c1, r1), P(c1, r1) + lift, P(c0, r1) + lift}, darker(top, 0.35));
    c.fillPolygon({P(c1, r0), P(c1, r1), P(c1, r1) + lift, P(c1, r0) + lift}, darker(top, 0.25));
    c.fillPolygon({P(c0, r0) + lift, P(c1, r0) + lift, P(c1, r1) + lift, P(c0, r1) + lift}, top);
  }
  // A raised platform: its top and its two front faces.
  void dais(double c0, double r0, double c1, double r1, double h, Rgba col) {
    const Vec lift{0, -h};
    c.fillPolygon({P(c0, r1), P(c1, r1), P(c1, r1) + lift, P(c0, r1) + lift}, darker(col, 0.3));
    c.fillPolygon({P(c1, r0), P(c1, r1), P(c1, r1) + lift, P(c1, r0) + lift}, darker(col, 0.2));
    c.fillPolygon({P(c0, r0) + lift, P(c1, r0) + lift, P(c1, r1) + lift, P(c0, r1) + lift}, col);
  }

  // An interior: the floor between columns c0 and c1, its two far walls
  // (the wall on row r0 holding the door) and a lattice of floor boards.
  void room(double c0, double r0, double c1, double r1, Rgba floorCol, Rgba wallCol, double wallH) {
    c.clear(darker(wallCol, 0.55));
    quad(c0, r0, c1, r1, floorCol);
    floorLinesAlongRows(c0, c1, r0, r1, 4, darker(floorCol, 0.12));
    wallOnCol(c0, r0, r1, wallH, wallCol);
    wallOnRow(r0, c0, c1, wallH, lighter(wallCol, 0.08));
    // Lattice windows on the left wall, a frieze along both walls.
    for (double r = r0 + 10; r < r1 - 8; r += 18) {
      const Vec a = P(c0, r), b = P(c0, r + 8);
      c.fillPolygon({a + Vec{0, -wallH * 0.75}, b + Vec{0, -wallH * 0.75}, b + Vec{0, -wallH * 0.35}, a + Vec{0, -wallH * 0.35}},
                    Rgba{232, 214, 170, 255});
      for (int k = 1; k < 4; ++k) {
        const Vec m = a + (b - a) * (k / 4.0);
        c.line(m + Vec{0, -wallH * 0.75}, m + Vec{0, -wallH * 0.35}, 1, darker(wallCol, 0.3));
      }
    }
    c.line(P(c0, r0) + Vec{0, -wallH}, P(c0, r1) + Vec{0, -wallH}, 4, darker(wallCol, 0.35));
    c.line(P(c0, r0) + Vec{0, -wallH}, P(c1, r0) + Vec{0, -wallH}, 4, darker(wallCol, 0.35));
  }
  void door(double r0, double k0, double k1, double h, Rgba col) {
    const Vec up{0, -h};
    c.fillPolygon({P(k0, r0), P(k1, r0), P(k1, r0) + up, P(k0, r0) + up}, col);
    const Vec mid = (P(k0, r0) + P(k1, r0)) * 0.5;
    c.line(mid, mid + up, 2, darker(col, 0.4));
  }

  // A panel hung on a far wall between heights h0 and h1 (a painting, a
  // map, a shelf): on the wall of column k from row a0 to a1, or, `onRow`,
  // on the wall of row k from column a0 to a1.
  void wallPanel(bool onRow, double k, double a0, double a1, double h0, double h1, Rgba col) {
    const Vec p0 = onRow ? P(a0, k) : P(k, a0), p1 = onRow ? P(a1, k) : P(k, a1);
    c.fillPolygon({p0 + Vec{0, -h1}, p1 + Vec{0, -h1}, p1 + Vec{0, -h0}, p0 + Vec{0, -h0}}, col);
  }
  // A point on such a panel: u along it (0 to 1), at height h.
  Vec onWall(bool onRow, double k, double a0, double a1, double u, double h) const {
    const Vec p0 = onRow ? P(a0, k) : P(k, a0), p1 = onRow ? P(a1, k) : P(k, a1);
    return p0 + (p1 - p0) * u + Vec{0, -h};
  }
  // A soft round glow (fires, lamps, the moon).
  void glow(Vec at, double r, Rgba col) {
    for (int k = 5; k >= 1; --k) c.fillCircle(at, r * k / 5.0, withAlpha(col, col.a / 6));
  }
  // A weeping willow: a trunk and curtains of drooping strands.
  void willow(double k, double r, double size, Rgba leaf) {
    const Vec b = P(k, r);
    c.fillEllipse(b, size * 0.45, size * 0.14, Rgba{0, 0, 0, 60});
    c.line(b, b + Vec{-size * 0.05, -size * 0.9}, size * 0.1, Rgba{84, 62, 40, 255});
    const Vec crown = b + Vec{0, -size * 0.95};
    c.fillEllipse(crown, size * 0.42, size * 0.22, darker(leaf, 0.1));
    for (int i = 0; i < 11; ++i) {
      const double x = crown.x + (i - 5) * size * 0.075;
      const double len = size * (0.55 + 0.25 * rnd.next());
      c.line({x, crown.y}, {x + (i - 5) * 0.8, crown.y + len}, 2.2, i % 2 ? leaf : lighter(leaf, 0.12));
    }
  }
  // Reeds at a water's edge.
  void reeds(double k, double r, double size, Rgba col) {
    const Vec b = P(k, r);
    for (int i = -2; i <= 2; ++i) {
      const Vec top = b + Vec{i * size * 0.12 + size * 0.05 * rnd.in(-1, 1), -size * rnd.in(0.7, 1.0)};
      c.line(b + Vec{i * size * 0.06, 0}, top, 1.4, col);
      if (i % 2 == 0) c.fillEllipse(top, 1.6, 4, darker(col, 0.35));
    }
  }
  // A flat boat moored along the bank.
  void boat(double k, double r, double size, Rgba wood) {
    const Vec b = P(k, r);
    c.fillPolygon({b + Vec{-size, -size * 0.1}, b + Vec{size, -size * 0.3}, b + Vec{size * 0.8, size * 0.15},
                   b + Vec{-size * 0.8, size * 0.3}},
                  darker(wood, 0.25));
    c.fillPolygon({b + Vec{-size * 0.85, -size * 0.12}, b + Vec{size * 0.85, -size * 0.3},
                   b + Vec{size * 0.7, -size * 0.05}, b + Vec{-size * 0.7, size * 0.1}},
                  wood);
    c.line(b + Vec{size * 0.2, -size * 0.2}, b + Vec{size * 0.5, -size * 1.1}, 2, darker(wood, 0.4));  // the pole
  }
  // A low writing desk with its cushion, where an officer sits in the files.
  void desk(double k, double r, Rgba top) {
    table(k - 2, r - 3, k + 2, r + 3, top);
    quad(k + 2.5, r - 2, k + 5, r + 2, Rgba{150, 50, 44, 255});
  }

  Canvas c;
  Scatter rnd;
};

constexpr Rgba kRed{150, 36, 30, 255};
constexpr Rgba kGold{214, 176, 80, 255};
constexpr Rgba kTimber{118, 78, 44, 255};
constexpr Rgba kPlaster{196, 176, 140, 255};
constexpr Rgba kGrass{96, 132, 66, 255};
constexpr Rgba kLeaf{52, 110, 52, 255};
constexpr Rgba kStone{128, 124, 116, 255};

// A governor's hall: a warm wooden floor, a red carpet from the door to the
// raised seat, files of officers' desks on both sides of it, pillars, a
// painted screen behind the seat, weapon racks and lanterns.
void paintHall(Stage& s) {
  s.room(26, 8, 76, 110, Rgba{150, 104, 62, 255}, kPlaster, 150);
  s.door(8, 44, 56, 96, Rgba{96, 52, 30, 255});
  // A plaque over the door, and lattice panels on the right-hand wall.
  s.wallPanel(true, 8, 45, 55, 104, 120, Rgba{60, 36, 24, 255});
  s.wallPanel(true, 8, 46, 54, 107, 117, kGold);
  for (double k : {32.0, 62.0}) s.wallPanel(true, 8, k, k + 8, 40, 110, Rgba{226, 206, 160, 255});
  s.quad(46, 14, 54, 78, kRed);
  s.quad(47, 15, 53, 77, Rgba{176, 56, 44, 255});
  for (double r = 20; r < 70; r += 4) s.c.line(P(47, r), P(53, r), 1, Rgba{200, 150, 60, 255});  // its woven band
  // The files: desks on both sides of the carpet.
  for (double r = 24; r <= 60; r += 12) {
    s.desk(40, r, Rgba{96, 60, 34, 255});
    s.desk(60, r, Rgba{96, 60, 34, 255});
  }
  for (double r : {22.0, 44.0, 66.0, 88.0}) s.pillar(30, r, 140, kRed);
  for (double k : {36.0, 64.0}) s.pillar(k, 12, 140, kRed);
  // The seat on its dais, and the painted screen behind it.
  s.dais(42, 72, 58, 84, 8, Rgba{120, 80, 50, 255});
  const Vec seat = P(50, 80) + Vec{0, -8};
  s.c.fillRect(seat.x - 44, seat.y - 110, 88, 100, Rgba{70, 40, 26, 255});
  s.c.fillRect(seat.x - 40, seat.y - 106, 80, 92, Rgba{226, 214, 180, 255});
  for (int i = 0; i < 3; ++i)  // mountains in ink on it
    s.c.fillPolygon({{seat.x - 36 + i * 24.0, seat.y - 30},
                     {seat.x - 22 + i * 24.0, seat.y - 84 + (i % 2) * 16.0},
                     {seat.x - 6 + i * 24.0, seat.y - 30}},
                    Rgba{100, 112, 100, 255});
  s.c.fillCircle({seat.x + 22, seat.y - 90}, 7, Rgba{200, 60, 40, 255});   // the sun over them
  s.c.fillRect(seat.x - 14, seat.y - 30, 28, 22, Rgba{150, 40, 30, 255});  // the seat
  s.c.fillRect(seat.x - 17, seat.y - 10, 34, 6, kGold);
  // A rack of spears against the left wall, an incense burner, lanterns.
  for (int i = 0; i < 4; ++i) s.c.line(P(28, 96 + i * 2), P(28, 96 + i * 2) + Vec{2, -90}, 2, Rgba{90, 60, 34, 255});
  s.c.line(P(28, 95) + Vec{0, -60}, P(28, 104) + Vec{0, -60}, 3, Rgba{70, 46, 26, 255});
  const Vec burner = P(50, 68);
  s.c.fillEllipse(burner, 9, 5, Rgba{120, 100, 60, 255});
  s.c.fillRect(burner.x - 6, burner.y - 10, 12, 10, Rgba{150, 120, 70, 255});
  s.c.line(burner + Vec{0, -12}, burner + Vec{3, -30}, 1.2, Rgba{220, 220, 220, 120});
  for (double k : {40.0, 60.0}) {
    const Vec lamp = P(k, 40) + Vec{0, -120};
    s.c.line(lamp + Vec{0, -30}, lamp, 1, Rgba{60, 40, 26, 255});
    s.c.fillEllipse(lamp + Vec{0, 8}, 7, 10, Rgba{220, 70, 50, 255});
    s.glow(lamp + Vec{0, 8}, 18, Rgba{255, 200, 120, 200});
  }
  s.torch(28, 12);
  s.banner(28, 100, 120, kRed);
}

// A lord's council chamber: a cool stone floor, a great map table in the
// middle with seats round it, a wall map of the realm, shelves of scrolls,
// bronze lamp stands; no carpet, no throne.
void paintCouncilHall(Stage& s) {
  const Rgba wall{70, 96, 104, 255}, floor{122, 130, 128, 255};
  s.room(26, 8, 76, 110, floor, wall, 150);
  s.floorLinesAlongCols(8, 110, 26, 76, 6, darker(floor, 0.12));
  s.door(8, 46, 54, 96, Rgba{60, 40, 30, 255});
  // The wall map of the realm on the left wall.
  s.wallPanel(false, 26, 18, 56, 30, 130, Rgba{90, 64, 40, 255});
  s.wallPanel(false, 26, 20, 54, 34, 126, Rgba{214, 196, 150, 255});
  for (int i = 0; i < 5; ++i) {  // mountains and a river on it
    const Vec m = s.onWall(false, 26, 20, 54, 0.15 + 0.17 * i, 90 - 12 * (i % 2));
    s.c.fillPolygon({m + Vec{-8, 6}, m + Vec{0, -10}, m + Vec{8, 6}}, Rgba{120, 110, 80, 255});
  }
  for (int i = 0; i < 8; ++i)
    s.c.line(s.onWall(false, 26, 20, 54, i / 8.0, 60 + 10 * std::sin(i)),
             s.onWall(false, 26, 20, 54, (i + 1) / 8.0, 60 + 10 * std::sin(i + 1)), 2, Rgba{70, 110, 170, 255});
  // Shelves of scroll boxes on the right-hand wall.
  for (double k : {30.0, 62.0}) {
    s.wallPanel(true, 8, k, k + 10, 10, 120, Rgba{80, 52, 32, 255});
    for (double h = 20; h < 120; h += 20) {
      s.wallPanel(true, 8, k + 0.5, k + 9.5, h, h + 2, Rgba{60, 38, 24, 255});
      for (int b = 0; b < 4; ++b)
        s.c.fillCircle(s.onWall(true, 8, k, k + 10, 0.15 + 0.22 * b, h + 8), 4.5,
                       b % 2 ? Rgba{210, 190, 140, 255} : Rgba{160, 60, 50, 255});
    }
  }
  // The blue rug, the map table, the seats round it.
  s.quad(38, 28, 66, 62, Rgba{44, 60, 100, 255});
  s.quad(39, 29, 65, 61, Rgba{54, 74, 120, 255});
  for (double r : {33.0, 56.0})
    for (double k = 44; k <= 60; k += 8) s.quad(k - 1.5, r - 1.5, k + 1.5, r + 1.5, Rgba{110, 40, 36, 255});
  s.table(42, 38, 62, 52, Rgba{130, 96, 56, 255});
  const Vec lift{0, -10};
  s.c.fillPolygon({P(43.5, 39.5) + lift, P(60.5, 39.5) + lift, P(60.5, 50.5) + lift, P(43.5, 50.5) + lift},
                  Rgba{150, 170, 110, 255});
  for (int i = 0; i < 7; ++i)  // the river across the map and the armies' flags on it
    s.c.line(P(44 + i * 2.4, 42 + 3 * std::sin(i)) + lift, P(46.4 + i * 2.4, 42 + 3 * std::sin(i + 1)) + lift, 1.5,
             Rgba{60, 100, 170, 255});
  for (int i = 0; i < 5; ++i) {
    const Vec f = P(46 + i * 3, 46 - (i % 2) * 3) + lift;
    s.c.line(f, f + Vec{0, -9}, 1, Rgba{60, 40, 30, 255});
    s.c.fillPolygon({f + Vec{0, -9}, f + Vec{6, -7}, f + Vec{0, -5}},
                    i % 2 ? Rgba{200, 40, 40, 255} : Rgba{40, 80, 200, 255});
  }
  // Bronze lamp stands at the table's corners.
  for (const Vec lamp : {P(40, 34), P(64, 34), P(40, 58), P(64, 58)}) {
    s.c.fillRect(lamp.x - 1.5, lamp.y - 44, 3, 44, Rgba{150, 116, 60, 255});
    s.c.fillEllipse(lamp + Vec{0, -46}, 6, 3, Rgba{180, 140, 70, 255});
    s.c.fillEllipse(lamp + Vec{0, -50}, 2.5, 4, Rgba{255, 200, 90, 255});
    s.glow(lamp + Vec{0, -50}, 14, Rgba{255, 220, 140, 200});
  }
}

void paintThroneHall(Stage& s) {
  s.room(26, 8, 80, 110, Rgba{120, 110, 100, 255}, Rgba{150, 40, 34, 255}, 170);
  s.floorLinesAlongCols(8, 110, 26, 80, 6, Rgba{100, 92, 84, 255});
  s.dais(42, 22, 64, 36, 16, Rgba{170, 130, 70, 255});
  const Vec seat = P(53, 29) + Vec{0, -16};
  s.c.fillRect(seat.x - 18, seat.y - 44, 36, 44, kGold);
  s.c.fillRect(seat.x - 12, seat.y - 38, 24, 20, kRed);
  s.quad(49, 36, 57, 100, kRed);
  for (double r : {20.0, 45.0, 70.0, 95.0}) s.pillar(30, r, 160, kGold);
  s.torch(38, 24);
  s.torch(68, 24);
}

void paintOffice(Stage& s) {
  s.sky(Rgba{150, 180, 210, 255}, Rgba{210, 220, 225, 255});
  s.ground(Rgba{150, 146, 134, 255});
  s.floorLinesAlongRows(20, 90, 20, 110, 6, Rgba{130, 126, 116, 255});
  s.floorLinesAlongCols(20, 110, 20, 90, 6, Rgba{130, 126, 116, 255});
  s.wallOnRow(20, 20, 90, 110, kPlaster);
  s.wallOnCol(20, 20, 110, 90, darker(kPlaster, 0.1));
  s.door(20, 46, 56, 80, Rgba{110, 40, 30, 255});
  for (double k : {30.0, 42.0, 60.0, 72.0}) s.pillar(k, 22, 104, kRed);
  s.table(47, 30, 57, 34, Rgba{110, 70, 40, 255});
  s.tree(24, 60, 50, kLeaf);
  s.tree(24, 86, 44, kLeaf);
}

void paintOutdoors(Stage& s, Rgba skyTop, Rgba skyBottom, Rgba hillCol, Rgba groundCol) {
  s.sky(skyTop, skyBottom);
  s.hills(hillCol, 70);
  s.ground(groundCol);
}

void paintVillage(Stage& s) {
  paintOutdoors(s, {140, 180, 220, 255}, {220, 230, 220, 255}, {110, 140, 100, 255}, {150, 128, 88, 255});
  s.speckle(0, 0, 110, 110, 160, kGrass, 4);
  for (double k : {24.0, 40.0, 58.0, 76.0}) s.house(k, 16, 44, kPlaster, Rgba{90, 80, 74, 255});
  for (double r : {40.0, 66.0}) s.house(16, r, 40, kPlaster, Rgba{100, 86, 70, 255});
  s.c.fillEllipse(P(60, 60), 14, 7, kStone);
  s.c.fillEllipse(P(60, 60), 9, 4, Rgba{40, 60, 90, 255});
  for (double r = 30; r < 96; r += 4) s.c.line(P(88, r), P(88, r) + Vec{0, -16}, 2, kTimber);
  s.tree(24, 80, 50, kLeaf);
  s.tree(84, 24, 46, kLeaf);
}

void paintCamp(Stage& s, bool snow) {
  const Rgba groundCol = snow ? Rgba{226, 230, 238, 255} : Rgba{112, 142, 72, 255};
  paintOutdoors(s, snow ? Rgba{150, 160, 180, 255} : Rgba{130, 170, 215, 255},
                snow ? Rgba{210, 214, 222, 255} : Rgba{210, 225, 225, 255},
                snow ? Rgba{200, 206, 220, 255} : Rgba{90, 120, 80, 255}, groundCol);
  s.speckle(0, 0, 110, 110, 200, snow ? Rgba{255, 255, 255, 255} : darker(kGrass, 0.1), snow ? 2 : 4);
  const Rgba cloth = snow ? Rgba{180, 176, 168, 255} : Rgba{220, 206, 170, 255};
  for (double k = 20; k <= 80; k += 15) s.tent(k, 14, 30, cloth);
  for (double r = 34; r <= 94; r += 20) s.tent(18, r, 28, cloth);
  s.banner(34, 28, 110, kRed);
  s.banner(66, 28, 110, kRed);
  if (snow)
    for (double r = 40; r < 100; r += 15) s.pine(90, r, 60, Rgba{40, 80, 60, 255}, true);
}

// A city wall with battlements along the far right edge (row r).
void cityWall(Stage& s, double r, double h, Rgba col) {
  s.wallOnRow(r, -40, 140, h, col);
  for (double k = -40; k < 140; k += 6) {
    const Vec a = P(k, r) + Vec{0, -h};
    s.c.fillRect(a.x - 6, a.y - 10, 12, 10, col);
  }
}

void paintWallCamp(Stage& s, bool river) {
  paintCamp(s, false);
  cityWall(s, 12, 190, Rgba{130, 120, 106, 255});
  if (river) {
    s.water(84, 10, 160, 160, Rgba{70, 120, 170, 255});
    for (double r = 30; r < 100; r += 10) s.c.line(P(82, r), P(82, r) + Vec{0, -16}, 2, Rgba{120, 140, 70, 255});
  }
}

void paintPavilionCamp(Stage& s) {
  paintCamp(s, false);
  // The pavilion: four red posts under a tiled roof, on a stone floor.
  s.dais(38, 44, 50, 56, 6, kStone);
  const Vec corners[] = {P(39, 45), P(49, 45), P(39, 55), P(49, 55)};
  for (const Vec& v : corners) s.c.fillRect(v.x - 2, v.y - 70, 4, 64, kRed);
  const Vec top = P(44, 50) + Vec{0, -96};
  s.c.fillPolygon({P(36, 42) + Vec{0, -70}, P(52, 42) + Vec{0, -70}, P(52, 58) + Vec{0, -70}, P(36, 58) + Vec{0, -70}},
                  Rgba{70, 70, 80, 255});
  s.c.fillPolygon({P(36, 42) + Vec{0, -70}, P(52, 42) + Vec{0, -70}, top}, Rgba{90, 90, 100, 255});
  s.c.fillPolygon({P(36, 58) + Vec{0, -70}, P(36, 42) + Vec{0, -70}, top}, Rgba{60, 60, 70, 255});
  s.quad(-60, 50, 160, 60, Rgba{176, 150, 104, 200});
}

void paintStockade(Stage& s) {
  paintCamp(s, false);
  s.quad(24, 24, 78, 90, Rgba{140, 120, 84, 255});
  for (double k = 24; k <= 78; k += 3) s.c.line(P(k, 24), P(k, 24) + Vec{0, -40}, 3, kTimber);
  for (double r = 24; r <= 90; r += 3) s.c.line(P(24, r), P(24, r) + Vec{0, -40}, 3, kTimber);
  const Vec post = P(45, 38);
  s.c.fillRect(post.x - 3, post.y - 60, 6, 60, Rgba{70, 46, 28, 255});
  s.banner(30, 30, 110, Rgba{40, 40, 40, 255});
}

void paintRoad(Stage& s, bool dusk) {
  paintOutdoors(s, dusk ? Rgba{90, 60, 90, 255} : Rgba{130, 175, 220, 255},
                dusk ? Rgba{240, 150, 80, 255} : Rgba{215, 228, 225, 255},
                dusk ? Rgba{110, 80, 90, 255} : Rgba{100, 130, 96, 255},
                dusk ? Rgba{140, 110, 70, 255} : Rgba{118, 148, 76, 255});
  const double row = dusk ? 53 : 51;
  s.quad(-60, row - 5, 160, row + 5, dusk ? Rgba{170, 130, 80, 255} : Rgba{176, 150, 104, 255});
  s.speckle(0, 0, 110, row - 7, 120, dusk ? Rgba{120, 90, 60, 255} : darker(kGrass, 0.1), 4);
  s.speckle(0, row + 7, 110, 110, 120, dusk ? Rgba{120, 90, 60, 255} : darker(kGrass, 0.1), 4);
  for (double k = 10; k < 100; k += 22) s.tree(k, row - 14, 40, dusk ? Rgba{70, 80, 50, 255} : kLeaf);
  s.rock(60, row + 18, 14, kStone);
  if (dusk) s.c.fillCircle({520, 120}, 40, Rgba{255, 200, 120, 200});
}

// A sandy river bank: the water along the far edge, a ferry landing, reeds.
void paintSandyFord(Stage& s) {
  paintOutdoors(s, Rgba{140, 180, 220, 255}, Rgba{220, 228, 220, 255}, Rgba{190, 160, 110, 255},
                Rgba{206, 178, 120, 255});
  s.water(-60, -60, 160, 30, Rgba{104, 128, 140, 255});
  s.speckle(0, 32, 110, 110, 150, Rgba{180, 150, 100, 255}, 3);
  // A ferry landing of planks.
  s.quad(44, 22, 56, 34, kTimber);
  s.floorLinesAlongCols(22, 34, 44, 56, 2, darker(kTimber, 0.3));
  for (double k = 20; k < 100; k += 16) s.c.line(P(k, 32), P(k, 32) + Vec{0, -18}, 2, Rgba{120, 130, 70, 255});
}

// A river crossing at night in the rain, an army camped on its near bank:
// the dark water with the moon's light on it, the ferry landing and its
// boat, tents with lamplight in their doors, a camp fire, torches along the
// bank, reeds and willows, the rain over all.
void paintNightFord(Stage& s) {
  const Rgba bank{52, 64, 52, 255}, water{26, 40, 66, 255};
  paintOutdoors(s, Rgba{14, 18, 34, 255}, Rgba{44, 50, 72, 255}, Rgba{30, 34, 46, 255}, bank);
  s.glow({130, 60}, 60, Rgba{210, 220, 255, 160});  // the moon behind the rain clouds
  s.c.fillCircle({130, 60}, 16, Rgba{220, 226, 240, 220});
  for (int i = 0; i < 6; ++i)
    s.c.fillEllipse({s.rnd.in(40, 300), s.rnd.in(20, 110)}, s.rnd.in(40, 70), s.rnd.in(10, 16), Rgba{60, 64, 84, 170});
  s.water(0, -60, 160, 34, water);
  for (int i = 0; i < 60; ++i) {  // the moonlight's trail and the rain's rings on the water
    const Vec p = P(s.rnd.in(4, 100), s.rnd.in(-10, 32));
    if (i % 2)
      s.c.line({p.x - 10, p.y}, {p.x + 10, p.y}, 1.5, Rgba{150, 160, 200, 160});
    else
      s.c.strokeCircle(p, 3, 1, Rgba{120, 140, 180, 160});
  }
  s.speckle(0, 36, 110, 110, 160, Rgba{64, 80, 60, 255}, 4);
  // The landing, the ferry boat moored at it, torches along the bank.
  s.quad(44, 24, 56, 38, Rgba{92, 66, 42, 255});
  s.floorLinesAlongCols(24, 38, 44, 56, 2, Rgba{60, 42, 28, 255});
  s.boat(50, 18, 40, Rgba{110, 78, 48, 255});
  for (double k : {40.0, 60.0}) {
    s.torch(k, 38);
    s.glow(P(k, 38) + Vec{0, -36}, 34, Rgba{255, 170, 80, 170});
  }
  for (double k = 8; k < 100; k += 9) s.reeds(k, 36 + (static_cast<int>(k) % 3), 20, Rgba{80, 100, 60, 255});
  s.willow(18, 44, 70, Rgba{46, 70, 50, 255});
  s.willow(86, 40, 64, Rgba{46, 70, 50, 255});
  // The camp: tents with lamplight in their doors, and the camp fire.
  for (const auto& [k, r] :
       {std::pair{30.0, 50.0}, std::pair{44.0, 62.0}, std::pair{70.0, 44.0}, std::pair{80.0, 58.0}}) {
    s.tent(k, r, 30, Rgba{120, 112, 96, 255});
    s.glow(P(k, r) + Vec{0, -8}, 14, Rgba{255, 190, 100, 200});
  }
  const Vec fire = P(52, 74);
  s.glow(fire, 60, Rgba{255, 150, 60, 150});
  for (int i = 0; i < 5; ++i)
    s.c.line(fire + Vec{-10.0 + i * 5, 4}, fire + Vec{8.0 - i * 4, -2}, 2.5, Rgba{70, 46, 28, 255});
  s.c.fillPolygon({fire + Vec{-9, 0}, fire + Vec{-4, -20}, fire + Vec{0, -8}, fire + Vec{4, -26}, fire + Vec{9, 0}},
                  Rgba{240, 110, 40, 255});
  s.c.fillPolygon({fire + Vec{-5, 0}, fire + Vec{0, -14}, fire + Vec{5, 0}}, Rgba{255, 220, 110, 255});
  s.banner(50, 58, 110, Rgba{150, 40, 34, 255});
  // Puddles catching the light, a supply cart under a cover, crates, and a
  // line of stakes round the camp.
  for (int i = 0; i < 9; ++i) {
    const double sum = s.rnd.in(70, 150), diff = s.rnd.in(-36, 36);
    const Vec p = P((sum + diff) / 2, (sum - diff) / 2);
    s.c.fillEllipse(p, s.rnd.in(12, 22), s.rnd.in(4, 7), Rgba{70, 84, 110, 200});
    s.c.line(p + Vec{-6, 0}, p + Vec{6, 0}, 1, Rgba{200, 170, 120, 160});
  }
  const Vec cart = P(62, 66);
  s.c.fillRect(cart.x - 22, cart.y - 20, 44, 14, Rgba{90, 64, 40, 255});
  s.c.fillPolygon({cart + Vec{-24, -20}, cart + Vec{0, -36}, cart + Vec{24, -20}}, Rgba{110, 104, 86, 255});
  for (double dx : {-14.0, 14.0}) {
    s.c.fillCircle(cart + Vec{dx, -4}, 7, Rgba{50, 36, 26, 255});
    s.c.fillCircle(cart + Vec{dx, -4}, 2, Rgba{120, 96, 60, 255});
  }
  for (int i = 0; i < 3; ++i) {
    const Vec b = P(36 + i * 3.0, 80 - i * 1.0);
    s.c.fillRect(b.x - 8, b.y - 12 - (i == 1 ? 10 : 0), 16, 12, Rgba{100, 72, 44, 255});
    s.c.strokeRect(b.x - 8, b.y - 12 - (i == 1 ? 10 : 0), 16, 12, 1, Rgba{60, 40, 26, 255});
  }
  for (double k = 56; k < 96; k += 3) s.c.line(P(k, 150 - k), P(k, 150 - k) + Vec{1, -16}, 2, Rgba{86, 62, 40, 255});
  s.rain(300, Rgba{170, 180, 210, 150});
}

// A wide river's bank in daylight: the water along the right, a sandy
// strip at its edge, weeping willows along the bank, reeds, a small pier
// with a boat, stepping stones, a footpath through the grass and the hills
// across the river.
void paintRiverside(Stage& s) {
  const Rgba grass{110, 142, 74, 255}, water{70, 124, 176, 255}, sand{200, 184, 140, 255};
  paintOutdoors(s, Rgba{140, 180, 220, 255}, Rgba{220, 228, 220, 255}, Rgba{100, 130, 96, 255}, grass);
  s.quad(70, -60, 80, 160, sand);
  s.water(78, -60, 160, 160, water);
  for (int i = 0; i < 40; ++i) {  // light on the water
    const Vec p = P(s.rnd.in(82, 130), s.rnd.in(-20, 120));
    s.c.line({p.x - 6, p.y}, {p.x + 6, p.y}, 1.2, Rgba{200, 226, 246, 200});
  }
  // The footpath winding to the pier.
  for (int i = 0; i < 12; ++i) {
    const double r = 100 - i * 7.0, k = 30 + i * 3.2 + 4 * std::sin(i * 0.8);
    s.quad(k - 2.5, r - 3.5, k + 2.5, r + 3.5, Rgba{176, 150, 104, 255});
  }
  s.speckle(0, 0, 68, 110, 200, darker(kGrass, 0.1), 4);
  for (int i = 0; i < 40; ++i) {  // flowers in the grass
    const Vec p = P(s.rnd.in(4, 66), s.rnd.in(4, 106));
    s.c.fillCircle(p, 1.8, i % 3 ? Rgba{250, 236, 120, 255} : Rgba{240, 240, 250, 255});
  }
  // The pier, its boat, stepping stones.
  s.quad(72, 40, 92, 46, kTimber);
  s.floorLinesAlongRows(72, 92, 40, 46, 2, darker(kTimber, 0.3));
  for (double k : {76.0, 84.0, 91.0}) s.c.line(P(k, 46), P(k, 46) + Vec{0, 10}, 2, darker(kTimber, 0.4));
  s.boat(92, 52, 34, Rgba{140, 96, 56, 255});
  for (int i = 0; i < 4; ++i) s.c.fillEllipse(P(80 + i * 5.0, 80 + (i % 2) * 2.0), 7, 3.5, Rgba{150, 146, 136, 255});
  for (double r = 10; r < 110; r += 7) s.reeds(76, r + 2 * std::sin(r), 18, Rgba{90, 130, 60, 255});
  // A fisherman's hut of thatch with nets drying on poles, and a fence.
  s.house(44, 14, 34, Rgba{176, 150, 110, 255}, Rgba{170, 140, 80, 255});
  for (double k : {56.0, 62.0}) s.c.line(P(k, 16), P(k, 16) + Vec{0, -40}, 2, kTimber);
  s.c.fillPolygon({P(56, 16) + Vec{0, -38}, P(62, 16) + Vec{0, -38}, P(62, 16) + Vec{0, -12}, P(56, 16) + Vec{0, -12}},
                  Rgba{120, 110, 90, 170});
  for (int i = 0; i < 5; ++i)
    s.c.line(P(56, 16) + Vec{0, -38.0 + i * 6}, P(62, 16) + Vec{0, -38.0 + i * 6}, 1, Rgba{80, 70, 56, 200});
  for (double k = 6; k < 40; k += 3) s.c.line(P(k, 24), P(k, 24) + Vec{0, -14}, 2, kTimber);
  s.c.line(P(6, 24) + Vec{0, -10}, P(39, 24) + Vec{0, -10}, 1.5, kTimber);
  for (double r : {16.0, 36.0, 60.0, 84.0, 104.0}) s.willow(70, r, 64, Rgba{90, 150, 70, 255});
  s.willow(22, 52, 58, Rgba{96, 150, 72, 255});
  for (int i = 0; i < 6; ++i) {  // bushes
    const Vec b = P(s.rnd.in(6, 60), s.rnd.in(30, 104));
    s.c.fillEllipse(b + Vec{0, -6}, 12, 8, Rgba{70, 120, 56, 255});
    s.c.fillEllipse(b + Vec{4, -9}, 7, 5, Rgba{92, 146, 68, 255});
  }
  for (int i = 0; i < 5; ++i) s.rock(s.rnd.in(8, 60), s.rnd.in(20, 100), s.rnd.in(6, 10), kStone);
}

void paintFordCamp(Stage& s) {
  paintSandyFord(s);
  for (double k = 14; k <= 86; k += 18) s.tent(k, 40, 28, Rgba{214, 196, 150, 255});
  s.banner(50, 38, 110, kRed);
}

void paintMountains(Stage& s, bool green) {
  paintOutdoors(s, Rgba{120, 160, 205, 255}, Rgba{205, 215, 220, 255}, Rgba{90, 100, 110, 255},
                green ? Rgba{104, 130, 76, 255} : Rgba{134, 122, 104, 255});
  const Rgba cliff = green ? Rgba{86, 96, 80, 255} : Rgba{104, 94, 84, 255};
  s.quad(-60, -60, 38, 160, cliff);
  s.quad(62, -60, 160, 160, cliff);
  for (int i = 0; i < 26; ++i) {
    s.rock(s.rnd.in(5, 36), s.rnd.in(0, 100), s.rnd.in(10, 22), lighter(cliff, 0.1));
    s.rock(s.rnd.in(64, 95), s.rnd.in(0, 100), s.rnd.in(10, 22), lighter(cliff, 0.1));
  }
  s.quad(44, -60, 56, 160, green ? Rgba{150, 130, 96, 255} : Rgba{168, 150, 118, 255});
  if (!green) {
    // A gate with a watch-tower across the road at its far end.
    s.wallOnRow(6, 34, 66, 90, Rgba{120, 110, 96, 255});
    s.door(6, 45, 55, 70, Rgba{80, 50, 30, 255});
    s.dais(40, 0, 60, 6, 110, Rgba{110, 100, 88, 255});
    s.banner(50, 2, 170, kRed);
  }
  if (green)
    for (double r = 10; r < 100; r += 12) s.pine(36, r, 50, Rgba{40, 96, 56, 255}, false);
}

void paintCityGate(Stage& s) {
  paintOutdoors(s, Rgba{130, 170, 210, 255}, Rgba{210, 220, 220, 255}, Rgba{100, 120, 100, 255}, Rgba{150, 132, 96, 255});
  s.speckle(0, 30, 110, 110, 140, darker(kGrass, 0.05), 4);
  s.wallOnRow(22, -40, 140, 150, Rgba{130, 120, 106, 255});
  for (double k = -40; k < 140; k += 6) {
    const Vec a = P(k, 22) + Vec{0, -150};
    s.c.fillRect(a.x - 6, a.y - 10, 12, 10, Rgba{130, 120, 106, 255});
  }
  s.door(22, 44, 58, 110, Rgba{80, 50, 30, 255});
  s.wallOnRow(21.5, 46, 56, 24, Rgba{60, 40, 26, 255});
  s.quad(44, 22, 58, 110, Rgba{168, 150, 112, 255});
  s.banner(38, 23, 190, kRed);
  s.banner(64, 23, 190, kRed);
}

void paintPalace(Stage& s) {
  paintOutdoors(s, Rgba{140, 170, 215, 255}, Rgba{220, 226, 232, 255}, Rgba{120, 130, 140, 255}, Rgba{210, 204, 190, 255});
  s.floorLinesAlongRows(0, 110, 0, 110, 6, Rgba{190, 184, 172, 255});
  s.floorLinesAlongCols(0, 110, 0, 110, 6, Rgba{190, 184, 172, 255});
  s.dais(20, 8, 90, 22, 26, Rgba{200, 194, 180, 255});
  s.wallOnRow(8, 20, 90, 180, Rgba{160, 40, 34, 255});
  s.door(8, 46, 58, 120, Rgba{120, 80, 30, 255});
  for (double k : {26.0, 38.0, 66.0, 78.0}) s.pillar(k, 12, 150, kRed);
  s.quad(48, 22, 56, 110, Rgba{186, 170, 140, 255});
  const Vec t = P(36, 60);
  s.c.fillEllipse(t, 16, 7, Rgba{90, 80, 60, 255});
  s.c.fillRect(t.x - 12, t.y - 26, 24, 22, Rgba{120, 110, 70, 255});
}

void paintShore(Stage& s, bool harbour) {
  paintOutdoors(s, Rgba{120, 170, 220, 255}, Rgba{210, 226, 236, 255}, Rgba{110, 120, 120, 255}, Rgba{214, 196, 150, 255});
  s.water(-60, -60, 160, 26, Rgba{50, 110, 170, 255});
  s.water(84, 26, 160, 160, Rgba{50, 110, 170, 255});
  if (harbour) {
    for (double k : {36.0, 62.0}) {
      s.quad(k - 4, -10, k + 4, 40, kTimber);
      s.floorLinesAlongCols(-10, 40, k - 4, k + 4, 2, darker(kTimber, 0.3));
    }
    for (double k : {24.0, 50.0, 76.0}) {
      const Vec b = P(k, 8);
      s.c.fillPolygon({{b.x - 34, b.y - 4}, {b.x + 34, b.y - 4}, {b.x + 24, b.y + 10}, {b.x - 24, b.y + 10}}, kTimber);
      s.c.line(b, {b.x, b.y - 110}, 3, Rgba{70, 46, 28, 255});
      s.c.fillPolygon({{b.x + 2, b.y - 104}, {b.x + 40, b.y - 70}, {b.x + 2, b.y - 30}}, Rgba{230, 220, 196, 255});
    }
  } else {
    for (int i = 0; i < 12; ++i) s.rock(s.rnd.in(10, 80), s.rnd.in(30, 100), s.rnd.in(8, 18), kStone);
  }
}

Canvas drawCampaignPicture(const std::vector<CampaignCity>& cities) {
  // The campaign map, framed as a scroll on the stage's dark ground.
  Canvas c(kStageWidth, kStageHeight, {40, 30, 22, 255});
  const Canvas map = drawCampaignMap(cities);
  const double k = std::min((kStageWidth - 40.0) / map.width(), (kStageHeight - 40.0) / map.height());
  const int w = static_cast<int>(map.width() * k), h = static_cast<int>(map.height() * k);
  const int x0 = (kStageWidth - w) / 2, y0 = (kStageHeight - h) / 2;
  c.fillRect(x0 - 10, y0 - 10, w + 20, h + 20, {150, 110, 60, 255});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba p = map.at(std::min(map.width() - 1, static_cast<int>(x / k)), std::min(map.height() - 1, static_cast<int>(y / k)));
      c.set(x0 + x, y0 + y, Rgba{p.r, p.g, p.b, 255});
    }
  return c;
}

}  // namespace

Canvas drawStagePicture(const std::string& name, const std::vector<CampaignCity>& cities) {
  if (name == "china") return drawCampaignPicture(cities);
  Stage s(name);
  const auto it = placeOfStage().find(name);
  // A stage no table row names is a road, so a new script shows a place at once.
  const Place place = it == placeOfStage().end() ? Place::Road : it->second;
  switch (place) {
    case Place::Hall:
      paintHall(s);
      break;
    case Place::CouncilHall:
      paintCouncilHall(s);
      break;
    case Place::ThroneHall: paintThroneHall(s); break;
    case Place::Office: paintOffice(s); break;
    case Place::Village: paintVillage(s); break;
    case Place::Camp: paintCamp(s, false); break;
    case Place::WallCamp: paintWallCamp(s, false); break;
    case Place::RiverWallCamp: paintWallCamp(s, true); break;
    case Place::PavilionCamp: paintPavilionCamp(s); break;
    case Place::Stockade: paintStockade(s); break;
    case Place::FordCamp: paintFordCamp(s); break;
    case Place::SnowCamp: paintCamp(s, true); break;
    case Place::Road: paintRoad(s, false); break;
    case Place::DuskRoad: paintRoad(s, true); break;
    case Place::NightFord:
      paintNightFord(s);
      break;
    case Place::Riverside:
      paintRiverside(s);
      break;
    case Place::Pass: paintMountains(s, false); break;
    case Place::MountainPath: paintMountains(s, true); break;
    case Place::CityGate: paintCityGate(s); break;
    case Place::Palace: paintPalace(s); break;
    case Place::Shore: paintShore(s, false); break;
    case Place::Harbour: paintShore(s, true); break;
  }
  return std::move(s.c);
}

std::vector<std::pair<std::string, std::function<Canvas()>>> storyStagePictures(
    const std::vector<std::string>& scriptStages, const std::vector<CampaignCity>& cities) {
  std::vector<std::string> names(std::begin(kStageNames), std::end(kStageNames));
  for (const auto& n : scriptStages)
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  std::vector<std::pair<std::string, std::function<Canvas()>>> out;
  for (const auto& name : names)
    out.emplace_back("quelt/tmx/rmap/" + name + ".jpg", [name, &cities] { return drawStagePicture(name, cities); });
  return out;
}

}  // namespace resgen
