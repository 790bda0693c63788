#include "Maps.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace mapgen {

namespace {

enum class Theme {
  Plains,      // open country: meadows, woods, hills, a stream, hamlets
  RiverCross,  // a broad river between the armies, with bridges and fords
  Valley,      // a valley between two ranges, closed by a ridge with passes
  PassFort,    // a fortified gate across a mountain range
  City,        // a walled city on the enemy's side
  RiverCity,   // a walled city behind a broad river
  MountainCity,  // a walled city among mountains
  DesertCity,  // a walled city in dry land
  CoastCity,   // a walled city by the sea
  LakeCity,    // a walled city beside a lake
  SnowCity,    // a walled city in the snow
  Stronghold,  // palisaded camps in wooded hills
  MarshLake,   // a lake with an island camp, marshes round it
  Snow,        // snowfields with pines and a frozen stream
  Steppe,      // grassland with camps of tents
  Naval,       // a wide river with ships, islands and two shores
  Landing,     // a coast: the sea on one side, a shore to fight up
  Islands,     // a sea of islands
  Desert,      // dry land with rocks, an oasis and ruins
  Altar,       // dry land round a walled altar ground
  Cavern,      // underground halls
};

struct Plan {
  int number;
  int cols, rows;
  char side;  // where the player's army starts: 'L', 'R', 'T', 'B'
  Theme theme;
  bool campaign;  // a campaign city's map
  int friendNeed, enemyNeed;  // what the story battle on it fields
};

// Map number, size, player's side, landscape, campaign city, story friends and enemies.
const std::vector<Plan>& plans() {
  static const std::vector<Plan> list = {
      {0, 24, 18, 'T', Theme::Plains, false, 3, 14},
      {1, 30, 20, 'B', Theme::PassFort, true, 5, 3},
      {3, 30, 20, 'L', Theme::City, true, 0, 27},
      {4, 28, 20, 'L', Theme::Plains, false, 0, 27},
      {5, 30, 22, 'L', Theme::City, true, 0, 35},
      {6, 34, 24, 'B', Theme::RiverCity, true, 0, 37},
      {7, 36, 26, 'L', Theme::City, true, 0, 34},
      {8, 28, 20, 'R', Theme::Valley, false, 0, 30},
      {9, 24, 18, 'B', Theme::Valley, false, 3, 15},
      {10, 30, 18, 'L', Theme::Stronghold, true, 2, 17},
      {11, 30, 22, 'L', Theme::MarshLake, false, 10, 29},
      {12, 30, 22, 'B', Theme::Valley, false, 0, 41},
      {13, 30, 22, 'L', Theme::RiverCity, true, 6, 24},
      {14, 30, 22, 'B', Theme::SnowCity, true, 4, 24},
      {15, 34, 22, 'L', Theme::City, true, 0, 28},
      {16, 30, 22, 'L', Theme::RiverCity, true, 3, 20},
      {17, 32, 24, 'L', Theme::City, true, 5, 27},
      {18, 32, 22, 'L', Theme::Stronghold, false, 0, 42},
      {19, 28, 20, 'L', Theme::City, true, 0, 24},
      {20, 30, 22, 'B', Theme::City, true, 0, 27},
      {21, 30, 22, 'L', Theme::Valley, false, 0, 36},
      {22, 38, 26, 'L', Theme::Plains, false, 40, 3},
      {23, 34, 24, 'L', Theme::Islands, true, 0, 37},
      {24, 30, 22, 'B', Theme::MarshLake, false, 0, 34},
      {25, 30, 22, 'L', Theme::MountainCity, true, 4, 22},
      {26, 30, 22, 'R', Theme::Plains, false, 3, 36},
      {27, 36, 24, 'L', Theme::Naval, true, 16, 28},
      {28, 36, 24, 'R', Theme::Naval, false, 16, 28},
      {29, 30, 22, 'L', Theme::Valley, false, 0, 36},
      {30, 28, 20, 'L', Theme::Plains, false, 0, 22},
      {31, 32, 22, 'L', Theme::Steppe, true, 1, 26},
      {32, 32, 22, 'L', Theme::Plains, true, 0, 38},
      {33, 32, 22, 'L', Theme::CoastCity, true, 0, 24},
      {34, 32, 22, 'L', Theme::Desert, false, 0, 44},
      {35, 30, 20, 'L', Theme::RiverCross, false, 20, 6},
      {36, 32, 24, 'L', Theme::City, true, 0, 38},
      {37, 32, 24, 'B', Theme::MountainCity, true, 4, 32},
      {38, 34, 24, 'R', Theme::Islands, true, 0, 41},
      {39, 32, 24, 'L', Theme::RiverCity, true, 0, 48},
      {40, 36, 26, 'L', Theme::RiverCity, true, 0, 66},
      {41, 36, 26, 'L', Theme::MountainCity, true, 0, 35},
      {42, 38, 28, 'L', Theme::City, true, 0, 46},
      {43, 34, 24, 'L', Theme::Stronghold, false, 0, 48},
      {44, 34, 24, 'L', Theme::Cavern, false, 0, 45},
      {45, 36, 26, 'L', Theme::DesertCity, true, 0, 34},
      {46, 30, 20, 'R', Theme::Valley, false, 20, 6},
      {47, 34, 24, 'L', Theme::LakeCity, true, 13, 32},
      {48, 34, 24, 'B', Theme::RiverCity, true, 0, 30},
      {49, 36, 26, 'L', Theme::MarshLake, true, 0, 67},
      {50, 36, 26, 'L', Theme::Landing, false, 0, 62},
      {51, 40, 30, 'L', Theme::RiverCity, true, 0, 74},
      {52, 32, 22, 'L', Theme::Valley, false, 1, 20},
      {53, 34, 24, 'L', Theme::Cavern, false, 0, 41},
      {54, 38, 26, 'L', Theme::Stronghold, false, 0, 60},
      {55, 38, 26, 'B', Theme::Valley, false, 0, 62},
      {56, 34, 24, 'L', Theme::RiverCross, false, 0, 36},
      {57, 36, 26, 'L', Theme::Altar, false, 0, 33},
  };
  return list;
}

// How many start objects each group holds: the story battle's needs, and
// room to spare for campaign battles, whose armies can be far larger.
constexpr int kPlayerStarts = 30;
constexpr int kFriendStarts = 20;
constexpr int kEnemyStarts = 60;
constexpr int kCampaignEnemyStarts = 80;

// Logical coordinates: u runs from the player's edge (0) towards the enemy's,
// v across; the geometry turns them into cells for the player's side.
struct Geo {
  int R, C;
  char side;
  bool lr() const { return side == 'L' || side == 'R'; }
  int U() const { return lr() ? C : R; }
  int V() const { return lr() ? R : C; }
  int realU(int u) const { return (side == 'R' || side == 'B') ? (lr() ? C : R) - 1 - u : u; }
  Cell at(int u, int v) const { return lr() ? Cell{v, realU(u)} : Cell{realU(u), v}; }
  // A logical rectangle as real corners (r0 <= r1, c0 <= c1).
  void rect(int u0, int v0, int u1, int v1, int& r0, int& c0, int& r1, int& c1) const {
    const Cell a = at(u0, v0), b = at(u1, v1);
    r0 = std::min(a.r, b.r), r1 = std::max(a.r, b.r), c0 = std::min(a.c, b.c), c1 = std::max(a.c, b.c);
  }
  // 'P' the player's edge, 'E' the enemy's, 'N' the edge at v = 0, 'S' the edge at v = V - 1.
  char edge(char logical) const {
    const char player = side;
    const char enemy = side == 'L' ? 'R' : side == 'R' ? 'L' : side == 'T' ? 'B' : 'T';
    switch (logical) {
      case 'P': return player;
      case 'E': return enemy;
      case 'N': return lr() ? 'T' : 'L';
      default: return lr() ? 'B' : 'R';
    }
  }
  std::string edges(const std::string& logical) const {
    std::string out;
    for (char ch : logical) out += edge(ch);
    return out;
  }
};

struct ZoneAnchor {
  Cell at;
  int weight = 1;
};

struct Zones {
  std::vector<ZoneAnchor> player, friends, enemy;
  std::vector<Cell> blockedLater;  // cells a script closes (gates, fires)
};

bool ground(K k) { return k == Plain || k == Grass || k == Waste || k == Snow; }
bool land(K k) { return ground(k) || k == Forest || k == Hill; }

// Meadows, waste patches, woods and hills over the whole field.
void countryside(Field& f, double woods, double hills, K base = Plain) {
  const int area = f.rows() * f.cols();
  if (base != Plain)
    for (int r = 0; r < f.rows(); ++r)
      for (int c = 0; c < f.cols(); ++c) f.set(r, c, base);
  if (base == Plain) {
    f.patches(Grass, 0.58, 6, 1, [](K k) { return k == Plain; });
    f.patches(Waste, 0.8, 8, 2, [](K k) { return k == Plain; });
  } else if (base == Snow) {
    f.patches(Plain, 0.8, 7, 1, [](K k) { return k == Snow; });
  } else if (base == Waste) {
    f.patches(Plain, 0.66, 7, 1, [](K k) { return k == Waste; });
    f.patches(Grass, 0.82, 5, 2, [](K k) { return k == Plain; });
  }
  f.blobs(Forest, static_cast<int>(area * woods / 90), 4, 13, 0, 0, f.rows() - 1, f.cols() - 1, ground);
  f.blobs(Hill, static_cast<int>(area * hills / 200), 3, 8, 0, 0, f.rows() - 1, f.cols() - 1, ground);
}

int pct(int n, int p) { return n * p / 100; }

Zones standardZones(const Geo& g) {
  Zones z;
  z.player = {{g.at(2, g.V() / 2), 2}, {g.at(3, pct(g.V(), 25)), 1}};
  z.friends = {{g.at(4, pct(g.V(), 80)), 1}};
  z.enemy = {{g.at(g.U() - 5, g.V() / 2), 2}, {g.at(pct(g.U(), 62), pct(g.V(), 25)), 1},
             {g.at(pct(g.U(), 70), pct(g.V(), 75)), 1}};
  return z;
}

// A walled city at the enemy's end, `gap` cells short of it: `depth` cells
// deep, `breadth` wide, centred across at `vc`; returns the zones round it.
Zones walledCity(Field& f, const Geo& g, int depth, int breadth, int vc, bool moat, const std::string& gates,
                 int gap = 0) {
  const int u1 = g.U() - 3 - gap, u0 = u1 - depth + 1;
  const int v0 = std::clamp(vc - breadth / 2, 2, g.V() - breadth - 2), v1 = v0 + breadth - 1;
  int r0, c0, r1, c1;
  g.rect(u0, v0, u1, v1, r0, c0, r1, c1);
  f.city(r0, c0, r1, c1, g.edges(gates), moat);
  Zones z = standardZones(g);
  const int um = (u0 + u1) / 2, vm = (v0 + v1) / 2;
  z.enemy = {{g.at(um, vm), 3}, {g.at(u0 - 3, vm), 2}, {g.at(u0 - 2, std::max(1, v0 - 2)), 1},
             {g.at(u0 - 2, std::min(g.V() - 2, v1 + 2)), 1}};
  return z;
}

Zones buildTheme(Field& f, const Geo& g, const Plan& p) {
  const int U = g.U(), V = g.V();
  Rng& rng = f.rng();
  switch (p.theme) {
    case Theme::Plains: {
      countryside(f, 1.3, 1.0);
      if (rng.chance(2, 3)) f.river(g.lr(), g.realU(pct(U, 45)), 1, 3, Brook, 3, true);
      f.village(g.at(pct(U, 30), pct(V, 70)).r, g.at(pct(U, 30), pct(V, 70)).c, 4);
      f.village(g.at(pct(U, 72), pct(V, 30)).r, g.at(pct(U, 72), pct(V, 30)).c, 5);
      if (rng.chance(1, 2)) f.lake(g.at(pct(U, 55), pct(V, 85)).r, g.at(pct(U, 55), pct(V, 85)).c, 1, 2, Pond, Grass);
      Zones z = standardZones(g);
      if (U >= 30) {
        int r0, c0, r1, c1;
        g.rect(U - 9, V / 2 - 3, U - 4, V / 2 + 3, r0, c0, r1, c1);
        f.camp(r0, c0, r1, c1, g.edges("PNS"));
      }
      return z;
    }
    case Theme::RiverCross: {
      countryside(f, 0.9, 0.6);
      f.river(g.lr(), g.realU(U / 2), 3, 2, River, 3, true);
      f.village(g.at(pct(U, 25), pct(V, 30)).r, g.at(pct(U, 25), pct(V, 30)).c, 4);
      f.village(g.at(pct(U, 78), pct(V, 70)).r, g.at(pct(U, 78), pct(V, 70)).c, 4);
      return standardZones(g);
    }
    case Theme::Valley: {
      countryside(f, 1.2, 0.6);
      f.ridge(g.at(pct(U, 12), pct(V, 12)), g.at(U - 1, pct(V, 18)), 2, 1);
      f.ridge(g.at(pct(U, 12), pct(V, 88)), g.at(U - 1, pct(V, 82)), 2, 1);
      f.ridge(g.at(pct(U, 55), 0), g.at(pct(U, 58), V - 1), 2, 2, Cliff, Pass);
      if (rng.chance(1, 2)) f.river(!g.lr(), V / 2, 1, 2, Brook, 2, true);
      f.village(g.at(pct(U, 25), V / 2 + 2).r, g.at(pct(U, 25), V / 2 + 2).c, 3);
      Zones z = standardZones(g);
      z.enemy = {{g.at(pct(U, 80), V / 2), 2}, {g.at(pct(U, 66), pct(V, 35)), 1}, {g.at(pct(U, 66), pct(V, 65)), 1},
                 {g.at(pct(U, 40), pct(V, 28)), 1}};
      return z;
    }
    case Theme::PassFort: {
      countryside(f, 0.8, 0.5);
      const int um = U / 2;
      f.ridge(g.at(um, 0), g.at(um, V - 1), 2, 0, Rock, Hill);
      // A goat track over the range near one end.
      for (int u = um - 4; u <= um + 4; ++u) {
        const Cell c = g.at(u, 3);
        if (!f.walk(c.r, c.c)) f.set(c.r, c.c, Hill);
      }
      // The fort closes the middle of the range.
      for (int v = V / 2 - 6; v <= V / 2 + 6; ++v)
        for (int u = um - 2; u <= um + 2; ++u) {
          const Cell c = g.at(u, v);
          f.set(c.r, c.c, Plain);
        }
      for (int v = V / 2 - 7; v <= V / 2 + 7; ++v) {
        const Cell c = g.at(um, v);
        f.set(c.r, c.c, Wall);
      }
      for (int dv : {-1, 1}) {
        const Cell t = g.at(um, V / 2 + dv);
        f.set(t.r, t.c, Gate);
      }
      const Cell gate = g.at(um, V / 2);
      f.set(gate.r, gate.c, Pass);
      for (int v = V / 2 - 5; v <= V / 2 + 5; v += 2) {
        const Cell c = g.at(um + 1, v);
        if (v != V / 2) f.set(c.r, c.c, Barrack);
      }
      Zones z = standardZones(g);
      z.enemy = {{g.at(um + 3, V / 2), 2}, {g.at(U - 3, V / 2), 1}, {g.at(um + 4, pct(V, 20)), 1}};
      return z;
    }
    case Theme::City:
    case Theme::SnowCity:
    case Theme::DesertCity: {
      const K base = p.theme == Theme::SnowCity ? Snow : p.theme == Theme::DesertCity ? Waste : Plain;
      countryside(f, base == Waste ? 0.3 : 0.8, 0.6, base);
      if (rng.chance(1, 2) && base != Waste) f.river(g.lr(), g.realU(pct(U, 35)), 1, 2, Brook, 3, true);
      f.village(g.at(pct(U, 22), pct(V, 78)).r, g.at(pct(U, 22), pct(V, 78)).c, 4);
      if (base == Waste) f.lake(g.at(pct(U, 30), pct(V, 20)).r, g.at(pct(U, 30), pct(V, 20)).c, 1, 1, Pond, Grass);
      const int depth = std::clamp(pct(U, 36), 9, 14), breadth = std::clamp(pct(V, 60), 9, 17);
      // Map 3 leaves open ground east of the city; map 15 keeps its city low, round the keep to take.
      const int vc = p.number == 15 ? V - 8 : V / 2;
      return walledCity(f, g, depth, breadth, vc, U >= 32 || rng.chance(1, 2), p.number == 3 ? "PNSE" : "PNS",
                        p.number == 3 ? 4 : 0);
    }
    case Theme::RiverCity: {
      countryside(f, 0.8, 0.5);
      const int depth = std::clamp(pct(U, 34), 9, 13), breadth = std::clamp(pct(V, 58), 9, 17);
      Zones z = walledCity(f, g, depth, breadth, V / 2, U >= 36, "PNS");
      const int uRiver = U - 3 - depth - 4;
      f.river(g.lr(), g.realU(uRiver), 3, 1, River, 4, true);
      f.village(g.at(pct(U, 20), pct(V, 25)).r, g.at(pct(U, 20), pct(V, 25)).c, 4);
      return z;
    }
    case Theme::MountainCity: {
      countryside(f, 1.0, 1.4);
      f.ridge(g.at(pct(U, 20), 0), g.at(pct(U, 45), pct(V, 30)), 2, 1);
      f.ridge(g.at(pct(U, 30), V - 1), g.at(pct(U, 50), pct(V, 72)), 2, 1);
      const int depth = std::clamp(pct(U, 32), 9, 12), breadth = std::clamp(pct(V, 52), 9, 15);
      return walledCity(f, g, depth, breadth, V / 2, U >= 34, "PN");
    }
    case Theme::CoastCity: {
      countryside(f, 0.6, 0.4);
      f.coast(g.edge('S'), 4, 3, 1);
      const int depth = std::clamp(pct(U, 36), 9, 13), breadth = std::clamp(pct(V, 50), 9, 13);
      return walledCity(f, g, depth, breadth, pct(V, 40), false, "PNS");
    }
    case Theme::LakeCity: {
      countryside(f, 0.8, 0.5);
      f.lake(g.at(pct(U, 45), pct(V, 78)).r, g.at(pct(U, 45), pct(V, 78)).c, g.lr() ? 3 : 4, g.lr() ? 5 : 3, River,
             Shoal);
      const int depth = std::clamp(pct(U, 34), 9, 13), breadth = std::clamp(pct(V, 52), 9, 15);
      Zones z = walledCity(f, g, depth, breadth, pct(V, 42), true, "PNS");
      f.village(g.at(pct(U, 20), pct(V, 30)).r, g.at(pct(U, 20), pct(V, 30)).c, 3);
      return z;
    }
    case Theme::Stronghold: {
      countryside(f, 1.6, 1.4);
      int r0, c0, r1, c1;
      g.rect(U - 10, V / 2 - 4, U - 3, V / 2 + 4, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PNS"));
      Zones z = standardZones(g);
      if (p.number == 10) {
        // The stronghold's woods burn in its story battle: no outposts in them.
        z.enemy = {{g.at(U - 6, V / 2), 3}, {g.at(pct(U, 60), V / 2), 1}};
        return z;
      }
      g.rect(pct(U, 50), 2, pct(U, 50) + 4, 6, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PE"));
      g.rect(pct(U, 56), V - 7, pct(U, 56) + 4, V - 3, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PE"));
      z.enemy = {{g.at(U - 6, V / 2), 3}, {g.at(pct(U, 50) + 2, 4), 1}, {g.at(pct(U, 56) + 2, V - 5), 1},
                 {g.at(pct(U, 40), V / 2), 1}};
      return z;
    }
    case Theme::MarshLake: {
      countryside(f, 1.0, 0.3);
      f.patches(Swamp, 0.6, 5, 3, ground);
      f.blobs(Pond, 3, 2, 5, 0, 0, f.rows() - 1, f.cols() - 1, [](K k) { return k == Swamp || ground(k); });
      const Cell mid = g.at(pct(U, 62), V / 2);
      const int ry = g.lr() ? pct(V, 32) : pct(U, 24), rx = g.lr() ? pct(U, 24) : pct(V, 32);
      f.lake(mid.r, mid.c, ry, rx, River, Swamp);
      int r0, c0, r1, c1;
      g.rect(pct(U, 62) - 3, V / 2 - 3, pct(U, 62) + 3, V / 2 + 3, r0, c0, r1, c1);
      // The island: a ragged shore round the palisade.
      for (int r = r0 - 1; r <= r1 + 1; ++r)
        for (int c = c0 - 1; c <= c1 + 1; ++c) f.set(r, c, Grass);
      for (int k = 0; k < 4; ++k)
        f.blob(Grass, k < 2 ? r0 - 1 : r1 + 1, k % 2 ? c0 - 1 : c1 + 1, 3, [](K k2) { return k2 == River; });
      f.camp(r0, c0, r1, c1, g.edges("PE"));
      // A causeway of planks from the player's shore to the island.
      for (int u = pct(U, 62) - 4; u >= 0; --u) {
        const Cell c = g.at(u, V / 2);
        if (f.at(c.r, c.c) != River && f.at(c.r, c.c) != Shoal) break;
        f.set(c.r, c.c, Bridge);
      }
      Zones z = standardZones(g);
      z.enemy = {{g.at(pct(U, 62), V / 2), 2}, {g.at(pct(U, 85), pct(V, 30)), 1}, {g.at(pct(U, 85), pct(V, 70)), 1},
                 {g.at(pct(U, 45), pct(V, 15)), 1}};
      return z;
    }
    case Theme::Snow: {
      countryside(f, 1.1, 0.8, Snow);
      f.river(g.lr(), g.realU(U / 2), 1, 2, Brook, 3, true);
      return standardZones(g);
    }
    case Theme::Steppe: {
      f.patches(Grass, 0.3, 6, 1, [](K k) { return k == Plain; });
      f.patches(Snow, 0.7, 6, 2, [](K) { return true; });
      f.blobs(Hill, 5, 3, 8, 0, 0, f.rows() - 1, f.cols() - 1, ground);
      f.blobs(Forest, 3, 3, 6, 0, 0, f.rows() - 1, f.cols() - 1, ground);
      f.lake(g.at(pct(U, 45), pct(V, 20)).r, g.at(pct(U, 45), pct(V, 20)).c, 2, 2, Pond, Grass);
      int r0, c0, r1, c1;
      g.rect(U - 9, V / 2 - 4, U - 3, V / 2 + 4, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PNS"));
      g.rect(pct(U, 55), V - 8, pct(U, 55) + 5, V - 3, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PN"));
      Zones z = standardZones(g);
      z.enemy = {{g.at(U - 6, V / 2), 3}, {g.at(pct(U, 55) + 2, V - 5), 1}, {g.at(pct(U, 60), pct(V, 25)), 1}};
      return z;
    }
    case Theme::Naval: {
      countryside(f, 0.8, 0.5);
      const int width = std::max(6, pct(U, 30));
      f.river(g.lr(), g.realU(U / 2), width, 1, River, 0, false);
      // Islands and moored ships in the stream.
      for (int k = 0; k < 3; ++k) {
        const Cell c = g.at(U / 2 + rng.range(-1, 1), pct(V, 20 + 30 * k) + rng.range(-1, 1));
        f.blob(Grass, c.r, c.c, rng.range(3, 7), [](K k2) { return k2 == River; });
      }
      // The enemy's fleet moored along its bank.
      for (int v = 1; v < V - 1; v += 2) {
        const Cell c = g.at(U / 2 + width / 2 - 1 - (v % 4 == 1), v);
        if (f.at(c.r, c.c) == River && rng.chance(3, 4)) f.set(c.r, c.c, Boat);
      }
      f.village(g.at(pct(U, 18), pct(V, 25)).r, g.at(pct(U, 18), pct(V, 25)).c, 3);
      Zones z = standardZones(g);
      z.enemy = {{g.at(U - 4, V / 2), 2}, {g.at(U / 2 + width / 2 - 2, pct(V, 30)), 1},
                 {g.at(U / 2 + width / 2 - 2, pct(V, 70)), 1}};
      return z;
    }
    case Theme::Landing: {
      countryside(f, 0.9, 0.7);
      f.coast(g.edge('E'), 6, 4, 2);
      f.village(g.at(pct(U, 55), pct(V, 30)).r, g.at(pct(U, 55), pct(V, 30)).c, 4);
      f.village(g.at(pct(U, 35), pct(V, 75)).r, g.at(pct(U, 35), pct(V, 75)).c, 3);
      Zones z = standardZones(g);
      z.enemy = {{g.at(U - 5, V / 2), 2}, {g.at(U - 8, pct(V, 20)), 1}, {g.at(U - 8, pct(V, 80)), 1},
                 {g.at(pct(U, 60), V / 2), 1}};
      return z;
    }
    case Theme::Islands: {
      f.patches(Grass, 0.5, 6, 1, [](K k) { return k == Plain; });
      if (p.number == 23) f.patches(Snow, 0.68, 6, 2, ground);
      f.coast(g.edge('P'), 5, 3, 1);
      f.blobs(Forest, 6, 4, 10, 0, 0, f.rows() - 1, f.cols() - 1, ground);
      f.ridge(g.at(pct(U, 60), pct(V, 15)), g.at(pct(U, 80), pct(V, 40)), 1, 1);
      f.lake(g.at(pct(U, 70), pct(V, 80)).r, g.at(pct(U, 70), pct(V, 80)).c, 2, 2, River, Shoal);
      f.village(g.at(pct(U, 45), pct(V, 60)).r, g.at(pct(U, 45), pct(V, 60)).c, 4);
      int r0, c0, r1, c1;
      g.rect(U - 8, V / 2 - 3, U - 3, V / 2 + 3, r0, c0, r1, c1);
      f.camp(r0, c0, r1, c1, g.edges("PN"));
      Zones z = standardZones(g);
      z.player = {{g.at(3, V / 2), 2}, {g.at(5, pct(V, 25)), 1}};
      z.friends = {{g.at(5, pct(V, 78)), 1}};
      z.enemy = {{g.at(U - 5, V / 2), 2}, {g.at(pct(U, 55), pct(V, 30)), 1}, {g.at(pct(U, 60), pct(V, 72)), 1}};
      return z;
    }
    case Theme::Desert:
    case Theme::Altar: {
      countryside(f, 0.2, 0.5, Waste);
      for (int k = 0; k < 3; ++k) {
        const Cell a = g.at(rng.range(pct(U, 25), pct(U, 80)), rng.range(1, V - 2));
        const Cell b = {std::clamp(a.r + rng.range(-4, 4), 0, f.rows() - 1),
                        std::clamp(a.c + rng.range(-4, 4), 0, f.cols() - 1)};
        f.ridge(a, b, 1, 0);
      }
      f.lake(g.at(pct(U, 40), pct(V, 70)).r, g.at(pct(U, 40), pct(V, 70)).c, 1, 2, Pond, Grass);
      // Ruins: stretches of old wall.
      for (int k = 0; k < 3; ++k) {
        const int u = rng.range(pct(U, 30), pct(U, 70)), v = rng.range(2, V - 6);
        for (int j = 0; j < 4; ++j) {
          const Cell c = g.at(u, v + j);
          if (land(f.at(c.r, c.c)) && j != 2) f.set(c.r, c.c, Wall);
        }
      }
      Zones z = standardZones(g);
      if (p.theme == Theme::Altar) {
        // The altar ground: a paved yard walled round, the altars in the middle.
        const int um = U - 9, vm = V / 2;
        int r0, c0, r1, c1;
        g.rect(um - 5, vm - 5, um + 5, vm + 5, r0, c0, r1, c1);
        f.city(r0, c0, r1, c1, g.edges("PNSE"), false);
        for (int r = r0 + 1; r < r1; ++r)
          for (int c = c0 + 1; c < c1; ++c) f.set(r, c, Street);
        const Cell m = g.at(um, vm);
        for (const Cell d : {Cell{-2, -2}, Cell{-2, 2}, Cell{2, -2}, Cell{2, 2}}) f.set(m.r + d.r, m.c + d.c, Altar);
        f.set(m.r, m.c, Keep);
        z.enemy = {{m, 3}, {g.at(um - 8, vm), 2}, {g.at(pct(U, 50), pct(V, 20)), 1}, {g.at(pct(U, 50), pct(V, 80)), 1}};
      }
      return z;
    }
    case Theme::Cavern: {
      f.cave(0.52, 3);
      // Halls where the armies stand, a shrine at the far end.
      auto hall = [&](int u, int v, int ru, int rv) {
        for (int du = -ru; du <= ru; ++du)
          for (int dv = -rv; dv <= rv; ++dv) {
            const Cell c = g.at(std::clamp(u + du, 0, U - 1), std::clamp(v + dv, 0, V - 1));
            f.set(c.r, c.c, Cave);
          }
      };
      hall(3, V / 2, 3, 5);
      hall(U - 6, V / 2, 4, 6);
      hall(U / 2, pct(V, 25), 3, 3);
      hall(U / 2, pct(V, 75), 3, 3);
      f.blobs(Pond, 2, 2, 4, 0, 0, f.rows() - 1, f.cols() - 1, [](K k) { return k == Cave; });
      const Cell shrine = g.at(U - 4, V / 2);
      f.set(shrine.r - 1, shrine.c, Altar);
      f.set(shrine.r + 1, shrine.c, Altar);
      f.set(shrine.r, shrine.c, Treasure);
      const Cell side1 = g.at(U / 2, pct(V, 25)), side2 = g.at(U / 2, pct(V, 75));
      f.set(side1.r, side1.c, Treasure);
      f.set(side2.r, side2.c, Barrack);
      Zones z = standardZones(g);
      z.enemy = {{g.at(U - 7, V / 2), 3}, {side1, 1}, {side2, 1}};
      return z;
    }
  }
  return standardZones(g);
}

// Cells given in the game's (col, row) order from 1.
Cell cr(int col, int row) { return {row - 1, col - 1}; }

// Fixed start objects: group, index, cell.
struct Fixed {
  int group;  // 0 player, 1 friend, 2 enemy
  int index;
  Cell cell;
};

// What the battle scripts ask of particular maps.
void scriptNeeds(int number, Field& f, Zones& z, std::vector<Fixed>& fixed, std::vector<Cell>& mustReach) {
  auto clearTo = [&](Cell c, K k) {
    f.set(c.r, c.c, k);
    f.reserve(c.r, c.c);
    mustReach.push_back(c);
  };
  switch (number) {
    case 0:
      // Three friends come in from the top edge and walk down to (10..12, 3).
      for (int col = 9; col <= 13; ++col)
        for (int row = 1; row <= 4; ++row) f.set(row - 1, col - 1, Plain);
      for (int col = 10; col <= 12; ++col) clearTo(cr(col, 3), Plain);
      for (int k = 0; k < 3; ++k) fixed.push_back({1, k, cr(12 - k, 1)});
      z.friends = {{cr(6, 2), 1}};
      z.player = {{cr(4, 3), 1}};
      z.enemy = {{cr(12, 12), 2}, {cr(6, 14), 1}, {cr(18, 14), 1}};
      break;
    case 3:
      // Enemies standing on column 28, rows 10 to 12 leave the field at the start.
      for (int row = 9; row <= 13; ++row)
        for (int col = 26; col <= 29; ++col) f.set(row - 1, col - 1, Plain);
      for (int k = 0; k < 3; ++k) fixed.push_back({2, 6 + k, cr(28, 10 + k)});
      break;
    case 9:
      // The friends' goal: row 1, columns 17 to 20.
      for (int col = 16; col <= 21; ++col)
        for (int row = 1; row <= 3; ++row) f.set(row - 1, col - 1, Plain);
      for (int col = 17; col <= 20; ++col) clearTo(cr(col, 1), Plain);
      z.friends = {{cr(8, 16), 1}};
      z.player = {{cr(10, 16), 1}};
      z.enemy = {{cr(12, 8), 2}, {cr(5, 6), 1}, {cr(20, 10), 1}};
      break;
    case 10: {
      // Four blazes the opening lights, in woods; no unit starts in them.
      const Cell fires[] = {cr(8, 6),   cr(9, 5),   cr(9, 6),   cr(10, 5),  cr(9, 7),   cr(10, 6),  cr(9, 8),
                            cr(10, 7),  cr(11, 6),  cr(12, 6),  cr(10, 13), cr(11, 14), cr(11, 13), cr(12, 14),
                            cr(12, 13), cr(12, 12), cr(13, 13), cr(21, 14), cr(21, 13), cr(20, 14), cr(21, 12),
                            cr(20, 13), cr(19, 14), cr(20, 12), cr(19, 13), cr(20, 11), cr(19, 12), cr(18, 13),
                            cr(19, 5),  cr(20, 6),  cr(18, 5),  cr(19, 6),  cr(20, 7),  cr(17, 6),  cr(18, 6),
                            cr(19, 7),  cr(20, 8)};
      for (const Cell& c : fires) {
        f.set(c.r, c.c, Forest);
        f.reserve(c.r, c.c);
        z.blockedLater.push_back(c);
      }
      z.player = {{cr(3, 9), 2}, {cr(5, 15), 1}};
      z.friends = {{cr(4, 3), 1}};
      break;
    }
    case 15:
      // The place to take: the keep at (30, 19).
      for (const Cell c : {cr(29, 18), cr(30, 18), cr(29, 19)}) f.set(c.r, c.c, Keep);
      clearTo(cr(30, 19), Keep);
      break;
    case 30: {
      // A fortress whose four gateways the opening closes: (8, 5) and (8, 6) in
      // the west wall, (15, 13) and (16, 13) in the south wall; a postern in the
      // east wall stays open.
      const int r0 = 1, r1 = 12, c0 = 7, c1 = 23;  // 0-based wall lines
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          const bool edge = r == r0 || r == r1 || c == c0 || c == c1;
          f.set(r, c, edge ? Wall : Street);
        }
      for (int r = r0 + 1; r < r1; ++r)
        for (int c = c0 + 1; c < c1; ++c)
          if ((r - r0) % 3 != 1 && (c - c0) % 4 != 1 && r != 7 && c != 15 && f.rng().chance(3, 4)) f.set(r, c, Houses);
      for (int r = 6; r <= 7; ++r)
        for (int c = 15; c <= 16; ++c) f.set(r, c, Keep);
      f.set(3, 9, Barrack);
      f.set(10, 21, Barrack);
      f.set(4, 19, Treasure);
      for (const Cell c : {cr(8, 4), cr(8, 7), cr(14, 13), cr(17, 13)}) f.set(c.r, c.c, Gate);
      for (const Cell c : {cr(8, 5), cr(8, 6), cr(15, 13), cr(16, 13)}) {
        f.set(c.r, c.c, Pass);
        f.reserve(c.r, c.c);
        z.blockedLater.push_back(c);
      }
      f.set(8, c1, Pass);
      f.set(7, c1, Gate);
      f.set(9, c1, Gate);
      // Approaches: open ground before the gateways.
      for (const Cell c : {cr(7, 5), cr(7, 6), cr(15, 14), cr(16, 14), cr(25, 9)}) f.set(c.r, c.c, Plain);
      z.enemy = {{cr(16, 8), 3}, {cr(11, 4), 1}, {cr(20, 11), 1}};
      z.player = {{cr(4, 17), 2}, {cr(10, 17), 1}};
      z.friends = {{cr(3, 12), 1}};
      break;
    }
    default: break;
  }
}

std::vector<Anchor> toAnchors(const std::vector<ZoneAnchor>& zone, int count) {
  int total = 0;
  for (const auto& a : zone) total += a.weight;
  std::vector<Anchor> out;
  for (const auto& a : zone) out.push_back({a.at, total > 0 ? count * a.weight / total : count});
  return out;
}

Cell clampInside(const Field& f, Cell c) {
  return {std::clamp(c.r, 0, f.rows() - 2), std::clamp(c.c, 0, f.cols() - 2)};
}

}  // namespace

std::vector<int> mapNumbers() {
  std::vector<int> out;
  for (const auto& p : plans()) out.push_back(p.number);
  return out;
}

BuiltMap buildMap(int number) {
  const auto& all = plans();
  const auto it = std::find_if(all.begin(), all.end(), [&](const Plan& p) { return p.number == number; });
  if (it == all.end()) throw std::runtime_error("no plan for map " + std::to_string(number));
  const Plan& p = *it;
  const std::uint64_t seed = 0x71756C74ull * 1000003ull + static_cast<std::uint64_t>(number) * 7919ull;
  BuiltMap out{number, Field(p.rows, p.cols, seed), {}, {}, {}};
  Field& f = out.field;
  const Geo g{p.rows, p.cols, p.side};

  Zones z = buildTheme(f, g, p);
  std::vector<Fixed> fixed;
  std::vector<Cell> mustReach;
  scriptNeeds(number, f, z, fixed, mustReach);

  for (auto* zone : {&z.player, &z.friends, &z.enemy})
    for (auto& a : *zone) a.at = clampInside(f, a.at);

  // Every group's ground joins the player's, and so does every cell a script sends units to.
  std::vector<Cell> joints;
  for (const auto* zone : {&z.player, &z.friends, &z.enemy})
    for (const auto& a : *zone) joints.push_back(a.at);
  for (const auto& x : fixed) joints.push_back(x.cell);
  for (const auto& c : mustReach) joints.push_back(c);
  for (auto& j : joints)
    if (!f.walk(j.r, j.c)) f.set(j.r, j.c, Plain);
  f.connect(joints);

  const int playerCount = kPlayerStarts;
  const int friendCount = std::max(kFriendStarts, p.friendNeed);
  const int enemyCount = std::max(p.campaign ? kCampaignEnemyStarts : kEnemyStarts, p.enemyNeed);
  const Cell home = joints.front();

  for (const auto& x : fixed) f.take(x.cell);
  auto group = [&](int id, const std::vector<ZoneAnchor>& zone, int count) {
    int fixedHere = 0;
    for (const auto& x : fixed) fixedHere += x.group == id;
    const std::vector<Cell> drawn = f.drawUp(toAnchors(zone, count - fixedHere), count - fixedHere, home);
    std::vector<Cell> cells(static_cast<std::size_t>(count), Cell{-1, -1});
    for (const auto& x : fixed)
      if (x.group == id) cells[static_cast<std::size_t>(x.index)] = x.cell;
    std::size_t k = 0;
    for (auto& c : cells)
      if (c.r < 0) c = drawn[k++];
    return cells;
  };
  const std::vector<Cell> player = group(0, z.player, playerCount);
  const std::vector<Cell> friends = group(1, z.friends, friendCount);
  const std::vector<Cell> enemy = group(2, z.enemy, enemyCount);

  auto centre = [](const std::vector<Cell>& cells, double& r, double& c) {
    r = c = 0;
    for (const auto& x : cells) r += x.r, c += x.c;
    r /= static_cast<double>(cells.size());
    c /= static_cast<double>(cells.size());
  };
  double pr, pc, er, ec;
  centre(player, pr, pc);
  centre(enemy, er, ec);
  for (const auto& c : player) out.player.push_back({c, faceTowards(c, er, ec)});
  for (const auto& c : friends) out.friends.push_back({c, faceTowards(c, er, ec)});
  for (const auto& c : enemy) out.enemy.push_back({c, faceTowards(c, pr, pc)});
  // The friends of the opening on map 0 arrive facing down.
  if (number == 0)
    for (int k = 0; k < 3; ++k) out.friends[static_cast<std::size_t>(k)].dir = "down";

  // Checks: distinct placeable cells, all reachable from the player's ground,
  // also once the script has closed its gates or lit its fires.
  const std::vector<bool> open = f.reach(home);
  const std::vector<bool> closed = f.reach(home, z.blockedLater);
  std::set<std::pair<int, int>> seen;
  for (const auto* list : {&out.player, &out.friends, &out.enemy})
    for (const auto& s : *list) {
      const std::size_t i = static_cast<std::size_t>(s.cell.r) * f.cols() + s.cell.c;
      if (!f.placeable(s.cell.r, s.cell.c) || !seen.insert({s.cell.r, s.cell.c}).second || !open[i] || !closed[i])
        throw std::runtime_error("map " + std::to_string(number) + ": bad start cell (" + std::to_string(s.cell.r + 1) +
                                 ", " + std::to_string(s.cell.c + 1) + ")");
    }
  for (const auto& c : mustReach)
    if (!open[static_cast<std::size_t>(c.r) * f.cols() + c.c])
      throw std::runtime_error("map " + std::to_string(number) + ": a script cell cannot be reached");
  return out;
}

}  // namespace mapgen
