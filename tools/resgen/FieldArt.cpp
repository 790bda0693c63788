/*
 * Paints the pictures of battle maps: it reads terrain names out of .tmx files, draws a full field
 * and a small map from them, and packs the result as PNG bytes with a sprite sheet list.
 * readFieldMaps fills a FieldMap; each drawing call turns that into a Grid of kinds, which works
 * out once what lies under buildings, what is paved and where streams are forded. drawFieldPicture
 * then paints in fixed passes: ground, stream banks, cells in three layers, cell lines. The cell
 * painters read the Grid and share one Canvas, so a later pass covers an earlier one. All chance
 * comes from hashes of the map's number and the position, so a map gives the same picture on every
 * run.
 */
#include "FieldArt.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/plist/SpriteSheet.h"
#include "engine/tmx/TmxMap.h"

namespace resgen {

namespace fs = std::filesystem;

namespace {

// ---- terrain kinds -------------------------------------------------------------

enum T : std::uint8_t {
  // The order is that of kNames, whose index is cast straight to a T, so a new kind goes into both
  // at the same place. tPlain is the fallback for unknown names, and tCount sizes the arrays that
  // count by kind.
  tPlain, tGrass, tWaste, tForest, tHill, tRock, tCliff, tRiver, tBrook, tMoat, tPool, tPond, tShoal, tSwamp,
  tSnow, tBridge, tWall, tGate, tStreet, tKeep, tPass, tBarrack, tVillage, tHouses, tTreasure, tCave, tFire,
  tFireTrap, tAltar, tBoat, tBurningBoat, tFence, tAbatis, tCount
};

// Too many names do not compile, but too few would leave null pointers at the end, from which
// kindOf cannot build its strings. The same list stands in for the terrain table when that cannot
// be read.
const std::array<const char*, tCount> kNames = {
    "平原", "草原", "荒地", "树林", "山地", "岩山", "山崖", "大河", "小河", "护城河", "水池",
    "池塘", "浅滩", "沼泽", "雪原", "桥梁", "城墙", "城门", "城内", "城池", "关隘", "兵营",
    "村庄", "民居", "宝物库", "地下", "火", "火陷阱", "祭坛", "船", "起火船", "栅栏", "鹿砦"};

// A string object and not a literal, because FieldMap::at returns a reference and needs something
// that outlives the call.
const std::string kPlainName = "平原";

// A name outside the table becomes plain land without a message, so a misspelt terrain shows up
// only in the picture.
T kindOf(const std::string& name) {
  static const std::map<std::string, T> index = [] {
    std::map<std::string, T> m;
    for (int i = 0; i < tCount; ++i) m[kNames[static_cast<std::size_t>(i)]] = static_cast<T>(i);
    return m;
  }();
  // The index is built once, on the first call, and only read after that.
  const auto it = index.find(name);
  return it == index.end() ? tPlain : it->second;
}

// Swamp, bridges and boats are left out; callers that want a bridge or boat to count as wet add it
// themselves.
bool isWater(T t) { return t == tRiver || t == tBrook || t == tMoat || t == tPool || t == tPond || t == tShoal; }
// Ground drawn pixel by pixel with ragged edges between kinds.
bool isSoft(T t) {
  // Brook, moat and pool are water but not soft: their painters draw banks at fixed places, and a
  // ragged border would run past them.
  return t == tPlain || t == tGrass || t == tWaste || t == tSnow || t == tSwamp || t == tCave || t == tShoal ||
         t == tRiver || t == tPond || t == tForest || t == tHill || t == tRock || t == tCliff;
}

// ---- noise --------------------------------------------------------------------------

std::uint32_t hash(std::uint32_t a, std::uint32_t b, std::uint32_t c = 0, std::uint32_t d = 0) {
  // Takes the place of a random generator: no state is kept, so the order of drawing has no effect
  // on the result. The unsigned arithmetic wraps by design. The omitted arguments are mixed in as
  // 0, so hash(a, b) equals hash(a, b, 0, 0).
  std::uint32_t h = 0x9E3779B9u ^ a;
  for (std::uint32_t v : {b, c, d}) {
    h ^= v + 0x7F4A7C15u + (h << 6) + (h >> 2);
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
  }
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

// The low 24 bits over 2^24 give 0 up to just under 1. A float holds each of these values exactly,
// so the cast in Noise cannot round one up to 1.
double unit(std::uint32_t h) { return (h & 0xFFFFFF) / 16777216.0; }

// Smooth value noise in [0, 1) over a picture, features about `scale`
// pixels big, its lattice worked out once.
class Noise {
 public:
  // The extra lattice points give the last pixel a right and lower neighbour to blend with. For w
  // = 96 and scale 40 there are 2 + 3 = 5 columns; pixel 95 falls in column 2 and reads columns 2
  // and 3.
  Noise(int w, int h, double scale, std::uint32_t salt)
      : scale_(scale), cols_(static_cast<int>(w / scale) + 3), rows_(static_cast<int>(h / scale) + 3) {
    v_.resize(static_cast<std::size_t>(cols_) * rows_);
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < cols_; ++x)
        v_[static_cast<std::size_t>(y) * cols_ + x] =
            static_cast<float>(unit(hash(salt, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))));
  }
  // Blends the four lattice values round the point. Any coordinate may be passed: below 0 it
  // counts as 0, and past the far end the last value is held.
  double operator()(double x, double y) const {
    const double fx = std::max(0.0, x / scale_), fy = std::max(0.0, y / scale_);
    // The index stops at the last but one column and row, because the blend also reads the next
    // one.
    const int ix = std::min(static_cast<int>(fx), cols_ - 2), iy = std::min(static_cast<int>(fy), rows_ - 2);
    double tx = std::min(1.0, fx - ix), ty = std::min(1.0, fy - iy);
    // This curve is flat at 0 and 1, so the slope does not jump at a lattice line and no creases
    // show in the picture.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float* row = &v_[static_cast<std::size_t>(iy) * cols_ + ix];
    const double a = row[0], b = row[1], c = row[cols_], d = row[cols_ + 1];
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
  }

 private:
  double scale_;
  int cols_, rows_;
  std::vector<float> v_;
};

// ---- colours ------------------------------------------------------------------------

Rgba groundColour(T t) {
  // The default serves plain land and the kinds that lie on some other ground. The fire trap's
  // colour is reached only through smallColour, since a trap's cell is painted with the land under
  // it.
  switch (t) {
    case tGrass: return {104, 160, 68, 255};
    case tWaste: return {184, 162, 114, 255};
    case tSnow: return {228, 234, 240, 255};
    case tSwamp: return {98, 114, 76, 255};
    case tCave: return {86, 76, 66, 255};
    case tShoal: return {112, 160, 184, 255};
    case tRiver: return {52, 102, 168, 255};
    case tMoat: return {44, 82, 136, 255};
    case tPond: return {58, 112, 160, 255};
    case tPool: return {66, 130, 190, 255};
    case tForest: return {82, 128, 58, 255};
    case tHill: return {150, 144, 94, 255};
    case tRock: return {128, 120, 110, 255};
    case tCliff: return {112, 94, 76, 255};
    case tFireTrap: return {86, 70, 54, 255};
    default: return {130, 168, 82, 255};
  }
}

// On the small map one colour has to stand for the whole cell, so buildings and other features get
// a strong colour here, while bare land and open water keep that of the field.
Rgba smallColour(T t) {
  switch (t) {
    case tForest: return {50, 104, 48, 255};
    case tHill: return {160, 138, 88, 255};
    case tRock: return {118, 112, 106, 255};
    case tCliff: return {96, 80, 64, 255};
    case tBrook: return {82, 142, 206, 255};
    case tBridge: return {150, 108, 64, 255};
    case tWall: return {150, 146, 138, 255};
    case tGate: return {150, 70, 48, 255};
    case tStreet: return {198, 188, 168, 255};
    case tKeep: return {182, 52, 44, 255};
    case tPass: return {178, 150, 110, 255};
    case tBarrack: return {226, 214, 180, 255};
    case tVillage: return {204, 160, 96, 255};
    case tHouses: return {112, 116, 126, 255};
    case tTreasure: return {214, 174, 60, 255};
    case tFire: return {236, 110, 30, 255};
    case tAltar: return {176, 120, 160, 255};
    case tBoat: return {122, 80, 44, 255};
    case tBurningBoat: return {220, 90, 40, 255};
    case tFence: return {120, 84, 50, 255};
    case tAbatis: return {150, 116, 76, 255};
    default: return groundColour(t);
  }
}

// Factors above 1 lighten, and the clamp keeps bright colours from wrapping round to dark: 240 *
// 1.1 = 264 becomes 255. Alpha is left alone.
Rgba shade(Rgba c, double k) {
  auto ch = [k](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v * k, 0.0, 255.0)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// ---- the map as kinds -------------------------------------------------------------

struct Grid {
  // Both are at least 1 once gridOf has run; the clamps below need that, for an upper bound of -1
  // would be invalid.
  int rows = 0, cols = 0;
  std::vector<T> t;
  // For soft ground this is the cell's own kind, except at a ford, which has land here.
  std::vector<T> under;  // the ground under a building, bridge or boat
  std::vector<bool> paved;  // a building standing among streets
  std::vector<bool> ford;   // shallows across a stream
  // Turns rock cells into dark cave walls, in the ground colour as well as in drawRock.
  bool underground = false;
  bool snowy = false;
  // Made from the map's number, so two maps with the same terrain still differ in their grain and
  // scatter.
  std::uint32_t salt = 0;

  // Takes cells outside the map too and gives the nearest one on the rim, as at and groundAt do.
  std::size_t index(int r, int c) const {
    return static_cast<std::size_t>(std::clamp(r, 0, rows - 1)) * cols + std::clamp(c, 0, cols - 1);
  }
  // Past the rim the map seems to go on as it ends: at(-1, 3) gives the cell (0, 3). A pool on the
  // top row thus sees a pool above it and gets no bank there. Code that must know the real rim has
  // to test for it, as streamArms does.
  T at(int r, int c) const {
    r = std::clamp(r, 0, rows - 1);
    c = std::clamp(c, 0, cols - 1);
    return t[static_cast<std::size_t>(r) * cols + c];
  }
  // The clamps match those of at, so both answer for the same cell.
  T groundAt(int r, int c) const {
    r = std::clamp(r, 0, rows - 1);
    c = std::clamp(c, 0, cols - 1);
    return under[static_cast<std::size_t>(r) * cols + c];
  }
};

// Works from the kinds alone: first the commonest land, then for each cell its ford and paved
// flags and the ground under it. The flags come first within a cell, because the choice of ground
// asks for the ford.
Grid gridOf(const FieldMap& m) {
  Grid g;
  // An empty map becomes a single plain cell, so that the clamps and the canvas size hold.
  g.rows = std::max(1, m.rows);
  g.cols = std::max(1, m.cols);
  g.salt = hash(static_cast<std::uint32_t>(m.number), 0x51u);
  g.t.assign(static_cast<std::size_t>(g.rows) * g.cols, tPlain);
  // Runs over the map's own sizes, not the padded ones, so a cell added above stays plain.
  for (int r = 0; r < m.rows; ++r)
    for (int c = 0; c < m.cols; ++c) g.t[static_cast<std::size_t>(r) * g.cols + c] = kindOf(m.at(r, c));

  // The land most of the map stands on, for buildings with no land round them.
  std::array<int, tCount> count{};
  // Each kind is counted, but only the bare lands compete below. A land must have strictly more
  // cells to win, so plain keeps a tie: 40 plain and 40 snow gives plain.
  for (T k : g.t) ++count[k];
  T common = tPlain;
  for (T k : {tGrass, tWaste, tSnow, tCave, tSwamp})
    if (count[k] > count[common]) common = k;

  // Cave need not cover most of the map, only outnumber the other bare lands: 10 cave cells among
  // 90 of rock make it underground.
  g.underground = common == tCave;
  g.snowy = common == tSnow;
  // Starts as a copy, so the loop below has to write only the cells that are not their own ground.
  g.under = g.t;
  g.paved.assign(g.t.size(), false);
  g.ford.assign(g.t.size(), false);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const T k = g.at(r, c);
      if (k == tShoal) {
        // Only the four side neighbours count. A shoal beside a brook is a crossing, but one that
        // also touches a river or moat belongs to that deeper water and is painted as ground.
        bool brook = false, deep = false;
        for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
          const T n = g.at(r + dr, c + dc);
          brook = brook || n == tBrook;
          deep = deep || n == tRiver || n == tMoat;
        }
        if (brook && !deep) g.ford[g.index(r, c)] = true;
      }
      if (k == tHouses || k == tBarrack || k == tTreasure || k == tKeep || k == tWall || k == tGate) {
        // The block includes the cell itself, so a wall, gate or keep is paved even when it stands
        // alone. Houses, barracks and treasure houses need one of the listed kinds beside them,
        // corners included.
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            const T n = g.at(r + dr, c + dc);
            if (n == tStreet || n == tKeep || n == tPass || n == tWall || n == tGate) g.paved[g.index(r, c)] = true;
          }
      }
      // Soft cells keep their own kind as ground. A ford goes on, because its water is painted
      // later as a stream and needs land for its banks.
      if (isSoft(k) && !g.ford[g.index(r, c)]) continue;
      T u = common;
      if (k == tBridge || k == tBoat || k == tBurningBoat) {
        // When several sides have water the last one looked at decides, in the order up, down,
        // left, right. Shoals count as river here.
        for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
          const T n = g.at(r + dr, c + dc);
          if (n == tRiver || n == tShoal || n == tMoat) u = n == tMoat ? tMoat : tRiver;
        }
        // A boat floats on river ground whatever its neighbours are; only a bridge may end up over
        // land, which means it crosses a stream.
        if (k != tBridge) u = tRiver;
      }
      // Reached when no open water was found: the land that is commonest in the 3 x 3 block goes
      // under the cell.
      if (u == common && k != tMoat && k != tPool) {
        std::array<int, tCount> near{};
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc) {
            T n = g.at(r + dr, c + dc);
            // Trees, hills and rocks are not laid under a building; each counts as the bare land
            // that goes with it.
            if (n == tForest) n = tGrass;
            if (n == tHill) n = tPlain;
            if (n == tRock || n == tCliff) n = tWaste;
            if (n == tPlain || n == tGrass || n == tWaste || n == tSnow || n == tSwamp || n == tCave) ++near[n];
          }
        // If no land lies round the cell, u stays the commonest land of the map. On a tie the kind
        // that comes first in T wins: 3 cells of plain and 3 of grass give plain.
        int best = 0;
        for (int n = 0; n < tCount; ++n)
          if (near[static_cast<std::size_t>(n)] > best) best = near[static_cast<std::size_t>(n)], u = static_cast<T>(n);
      }
      // Moat and pool are their own ground, so the ground pass fills the cell with water and their
      // painters only add the edges.
      if (k == tMoat || k == tPool) u = k;
      g.under[static_cast<std::size_t>(r) * g.cols + c] = u;
    }
  return g;
}

// ---- ground pass ---------------------------------------------------------------------

// How shallow a river is at a pixel, 0 (deep) to 1: the shoals' cells and
// the deep water's blended smoothly over the cell centres round the pixel
// (the bank counts as a little shallow), so shallows run into deep water
// without a seam instead of standing in it as blocks.
constexpr Rgba kShallows{92, 150, 178, 255};

// A cell among both a river's deep water and its shallows.
bool riverShallows(const Grid& g, int r, int c) {
  // Looks at the 3 x 3 block with the cell itself. drawGround blends only where this holds, so a
  // shoal far from deep water keeps its own colour and a lone river its deep one.
  bool shoal = false, deep = false;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const T n = g.at(r + dr, c + dc);
      shoal = shoal || n == tShoal;
      deep = deep || n == tRiver;
    }
  return shoal && deep;
}

// Returns 0 for the middle of a river cell among its like and 1 for the middle of a shoal. Halfway
// between the centres of a river cell and a shoal, with the same pair in the row below, it gives
// 0.5.
double shallowness(const Grid& g, int x, int y) {
  // Measured in cells from the centre of the first cell, and at the middle of the 2 x 2 block,
  // hence the added 1. With cells of 48, x = 70 gives (71 - 24) / 48 = 0.98, almost the centre of
  // the second cell.
  const double fx = (x + 1.0 - kFieldCell / 2.0) / kFieldCell, fy = (y + 1.0 - kFieldCell / 2.0) / kFieldCell;
  // A cast would round towards 0 and make tx negative in the first half cell: x = 22 gives -1/48,
  // which must become column -1 with tx = 47/48. Grid::at then clamps that column.
  const int c0 = static_cast<int>(std::floor(fx)), r0 = static_cast<int>(std::floor(fy));
  const double tx = fx - c0, ty = fy - r0;
  auto v = [&](int r, int c) {
    const T k = g.at(r, c);
    return k == tShoal ? 1.0 : (k == tRiver || k == tMoat || k == tBridge) ? 0.0 : 0.3;
  };
  const double top = v(r0, c0) * (1 - tx) + v(r0, c0 + 1) * tx;
  const double bottom = v(r0 + 1, c0) * (1 - tx) + v(r0 + 1, c0 + 1) * tx;
  return top * (1 - ty) + bottom * ty;
}

// Every pixel's ground: the cell's own, or across a ragged border the
// neighbour's, with broad light and fine grain.
void drawGround(Canvas& cv, const Grid& g, std::vector<std::uint8_t>& water) {
  // Besides the colour it notes the water of each pixel: 0 none, 1 deep or blended river and moat,
  // 2 shoal, 3 pond. The second pass finds the shores from these marks.
  const int w = cv.width(), h = cv.height();
  water.assign(static_cast<std::size_t>(w) * h, 0);
  // Each noise has its own salt, or the shifts in x and y would go together and the borders would
  // slant. The ripple's lattice is three times as high because it is read at y * 2.5, which makes
  // the waves wider than they are tall.
  const Noise jitterX(w, h, 13, g.salt + 1), jitterY(w, h, 13, g.salt + 2), broad(w, h, 40, g.salt + 3),
      ripple(w, h * 3, 9, g.salt + 4);
  // The ground is worked out for blocks of 2 x 2 pixels (cells are 48 wide,
  // so no block straddles two): fine enough for ragged borders and grain.
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; x += 2) {
      const int r = y / kFieldCell, c = x / kFieldCell;
      T k = g.groundAt(r, c);
      const bool ownSoft = isSoft(g.at(r, c)) && !g.ford[g.index(r, c)];
      if (ownSoft) {
        // The pixel asks for its kind up to 11 pixels away. At x = 50 a shift of -5 looks at 45,
        // which is in the first cell, so that cell's ground reaches across the border at 48.
        const double jx = (jitterX(x, y) - 0.5) * 22, jy = (jitterY(x, y) - 0.5) * 22;
        const int qr = static_cast<int>(std::floor((y + jy) / kFieldCell)),
                  qc = static_cast<int>(std::floor((x + jx) / kFieldCell));
        const T q = g.at(qr, qc);
        // Both sides have to be soft. Next to a building, brook or moat the pixel keeps its own
        // kind, so nothing bleeds across a hard edge.
        if (isSoft(q) && !g.ford[g.index(qr, qc)]) k = q;
      }
      Rgba base = groundColour(k);
      if (g.underground && k == tRock) base = Rgba{58, 50, 44, 255};
      if (g.snowy && (k == tForest || k == tHill)) base = mix(base, groundColour(tSnow), 0.6);
      double light = 0.9 + 0.2 * broad(x, y);
      // Hashed from the position, not drawn in turn, so the grain of a spot does not depend on the
      // order of the loops.
      const double grain = unit(hash(g.salt, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y))) - 0.5;
      std::uint8_t kind = 0;
      if ((k == tRiver || k == tShoal) && riverShallows(g, r, c)) {
        // A river and its shallows: one body of water, its colour shading
        // from the deep channel to the shallows.
        const double shallow = shallowness(g, x, y);
        base = mix(groundColour(tRiver), kShallows, shallow);
        // The waves fade as the water gets shallower and are gone where shallow reaches 1.
        light += 0.08 * (1 - shallow) * (ripple(x, y * 2.5) - 0.5);
        kind = 1;
      } else if (k == tRiver || k == tMoat) {
        light += 0.08 * (ripple(x, y * 2.5) - 0.5);
        kind = 1;
      } else if (k == tShoal) {
        kind = 2;
      } else if (k == tPond) {
        kind = 3;
      }
      Rgba px = shade(base, light);
      // One step is added to all three channels, so the grain changes the brightness and not the
      // hue. It is at most 5 either way and 3 on snow, where specks would show more.
      const int d = static_cast<int>(grain * (k == tSnow ? 6 : 10));
      px.r = static_cast<std::uint8_t>(std::clamp(px.r + d, 0, 255));
      px.g = static_cast<std::uint8_t>(std::clamp(px.g + d, 0, 255));
      px.b = static_cast<std::uint8_t>(std::clamp(px.b + d, 0, 255));
      for (int yy = y; yy < std::min(h, y + 2); ++yy)
        for (int xx = x; xx < std::min(w, x + 2); ++xx) {
          cv.set(xx, yy, px);
          water[static_cast<std::size_t>(yy) * w + xx] = kind;
        }
    }
  // Foam where deep water meets anything else, a muddy rim round ponds.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A pass of its own, because it looks at pixels to the right and below, whose marks must
      // already be set.
      const std::uint8_t self = water[static_cast<std::size_t>(y) * w + x];
      if (self != 1 && self != 3) continue;
      bool edge = false;
      // Two pixels is the size of a ground block, so the rim comes out two pixels wide.
      for (const auto& [dx, dy] : {std::pair{2, 0}, std::pair{-2, 0}, std::pair{0, 2}, std::pair{0, -2}}) {
        const int nx = x + dx, ny = y + dy;
        // Nothing lies beyond the picture's edge, so water that runs off the map gets no foam
        // there.
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        if (water[static_cast<std::size_t>(ny) * w + nx] != self) edge = true;
      }
      if (edge && self == 1) cv.blend(x, y, Rgba{214, 226, 220, 255}, 0.55);
      if (edge && self == 3) cv.blend(x, y, Rgba{74, 88, 50, 255}, 0.85);
    }
}

// ---- cell pictures ------------------------------------------------------------------

struct CellCtx {
  // Canvas and grid are held by reference, so a CellCtx must not outlive them; drawFieldPicture
  // makes a new one for each cell it paints.
  Canvas& cv;
  const Grid& g;
  int r, c;
  double ox, oy;  // the cell's top-left pixel
  // The number k names one throw of this cell's dice: the same k gives the same value each time it
  // is asked. Features that should vary apart need different numbers, which is why the painters
  // use 20 + i for x and 30 + i for y.
  std::uint32_t h(int k) const { return hash(g.salt, static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c),
                                             static_cast<std::uint32_t>(k)); }
  double u(int k) const { return unit(h(k)); }
  // Painters think in cell coordinates from 0 to 48; small overshoots are allowed and land in the
  // neighbouring cell.
  Vec p(double x, double y) const { return {ox + x, oy + y}; }
  // On the rim this answers with the cell itself or another rim cell, by the clamp in Grid::at.
  T n(int dr, int dc) const { return g.at(r + dr, c + dc); }
};

// The point is the root and the blades rise 4 to 5 pixels above it, so callers leave room at the
// top of the cell.
void tuft(Canvas& cv, Vec at, Rgba colour) {
  cv.line(at, {at.x - 2, at.y - 4}, 1.2, colour);
  cv.line(at, {at.x + 2, at.y - 4}, 1.2, colour);
  cv.line(at, {at.x, at.y - 5}, 1.2, colour);
}

// The kind is passed in and not read from the grid, because a moat borrows the river's waves.
// Scattered marks keep a margin: 6 + u * 36 stays between 6 and 42, so few of them touch the next
// cell.
void drawSpeckles(const CellCtx& k, T t) {
  switch (t) {
    case tPlain:
      for (int i = 0; i < 3; ++i)
        if (k.u(10 + i) < 0.6) tuft(k.cv, k.p(6 + k.u(20 + i) * 36, 10 + k.u(30 + i) * 34), Rgba{86, 128, 56, 200});
      if (k.u(40) < 0.15) k.cv.fillCircle(k.p(8 + k.u(41) * 32, 8 + k.u(42) * 32), 2, Rgba{150, 146, 130, 230});
      break;
    case tGrass:
      for (int i = 0; i < 5; ++i) tuft(k.cv, k.p(5 + k.u(20 + i) * 38, 9 + k.u(30 + i) * 35), Rgba{62, 116, 44, 220});
      if (k.u(40) < 0.35) {
        // One throw for the whole cell, so its three flowers share a colour.
        const Rgba flower = k.u(41) < 0.5 ? Rgba{250, 236, 120, 255} : Rgba{244, 244, 236, 255};
        for (int i = 0; i < 3; ++i) k.cv.fillCircle(k.p(8 + k.u(42 + i) * 32, 8 + k.u(46 + i) * 32), 1.3, flower);
      }
      break;
    case tWaste:
      for (int i = 0; i < 4; ++i)
        k.cv.fillEllipse(k.p(6 + k.u(20 + i) * 36, 6 + k.u(30 + i) * 36), 1.5 + k.u(40 + i) * 2, 1.2 + k.u(50 + i),
                         Rgba{140, 120, 88, 220});
      if (k.u(60) < 0.4) {
        const Vec a = k.p(8 + k.u(61) * 14, 10 + k.u(62) * 28);
        const Vec b = {a.x + 8 + k.u(63) * 10, a.y + (k.u(64) - 0.5) * 10};
        k.cv.line(a, b, 1, Rgba{132, 110, 78, 200});
        k.cv.line(b, {b.x + 6, b.y + (k.u(65) - 0.5) * 8}, 1, Rgba{132, 110, 78, 200});
      }
      break;
    case tSnow:
      for (int i = 0; i < 4; ++i)
        k.cv.fillCircle(k.p(6 + k.u(20 + i) * 36, 6 + k.u(30 + i) * 36), 1.1, Rgba{178, 192, 210, 200});
      if (k.u(40) < 0.5)
        k.cv.fillEllipse(k.p(12 + k.u(41) * 24, 14 + k.u(42) * 22), 9, 4, Rgba{248, 250, 255, 160});
      break;
    case tCave:
      for (int i = 0; i < 4; ++i)
        k.cv.fillEllipse(k.p(6 + k.u(20 + i) * 36, 6 + k.u(30 + i) * 36), 2 + k.u(40 + i) * 2, 1.5 + k.u(50 + i),
                         Rgba{116, 104, 92, 230});
      if (k.u(60) < 0.5)
        k.cv.fillEllipse(k.p(10 + k.u(61) * 28, 10 + k.u(62) * 28), 8, 5, Rgba{60, 52, 46, 120});
      break;
    case tShoal:
      // Pebbles under the shallow water, and its ripples.
      for (int i = 0; i < 5; ++i)
        k.cv.fillCircle(k.p(5 + k.u(20 + i) * 38, 5 + k.u(30 + i) * 38), 1.4, Rgba{206, 200, 168, 150});
      for (int i = 0; i < 2; ++i) {
        const Vec a = k.p(6 + k.u(40 + i) * 26, 10 + k.u(50 + i) * 28);
        k.cv.line(a, {a.x + 10, a.y}, 1.2, Rgba{220, 236, 240, 130});
      }
      break;
    case tRiver:
      for (int i = 0; i < 3; ++i) {
        const Vec a = k.p(4 + k.u(20 + i) * 30, 8 + k.u(30 + i) * 32);
        k.cv.line(a, {a.x + 5, a.y - 2}, 1.4, Rgba{132, 178, 224, 190});
        k.cv.line({a.x + 5, a.y - 2}, {a.x + 10, a.y}, 1.4, Rgba{132, 178, 224, 190});
      }
      break;
    case tSwamp:
      for (int i = 0; i < 3; ++i)
        k.cv.fillEllipse(k.p(8 + k.u(20 + i) * 30, 8 + k.u(30 + i) * 30), 5 + k.u(40 + i) * 5, 3 + k.u(50 + i) * 2,
                         Rgba{58, 78, 72, 210});
      for (int i = 0; i < 3; ++i) {
        const Vec a = k.p(6 + k.u(60 + i) * 36, 16 + k.u(70 + i) * 26);
        // The middle reed is 11 pixels tall and the two at its sides 8, as only j == 0 adds the 3.
        for (int j = -1; j <= 1; ++j) k.cv.line(a, {a.x + j * 2.5, a.y - 8 - (j == 0) * 3}, 1.2, Rgba{54, 86, 40, 240});
      }
      break;
    default: break;
  }
}

// Crowns may reach over the border: the slot at x = 39 with a radius of up to 12 goes past 48.
// This joins forest cells into one wood and is why they belong to the last layer.
void drawTrees(const CellCtx& k) {
  static const Vec slots[] = {{12, 13}, {33, 11}, {22, 28}, {39, 33}, {9, 38}};
  const bool snowy = k.g.groundAt(k.r, k.c) == tSnow || k.n(0, 1) == tSnow || k.n(0, -1) == tSnow;
  for (int i = 0; i < 5; ++i) {
    // The first three trees stand in every forest cell; the last two are each left out in about 40
    // of 100.
    if (i >= 3 && k.u(90 + i) < 0.4) continue;
    const Vec at = k.p(slots[i].x + (k.u(100 + i) - 0.5) * 6, slots[i].y + (k.u(110 + i) - 0.5) * 6);
    const double rad = 8.5 + k.u(120 + i) * 3.5;
    // The light comes from the upper left: shadow to the lower right first, then ever smaller and
    // lighter discs shifted up and left. The other painters that cast shadows keep to the same
    // side.
    k.cv.fillEllipse({at.x + 3, at.y + 5}, rad, rad * 0.7, Rgba{20, 40, 16, 90});
    k.cv.fillCircle(at, rad, Rgba{34, 86, 38, 255});
    k.cv.fillCircle({at.x - 1.5, at.y - 1.5}, rad * 0.72, Rgba{56, 120, 52, 255});
    k.cv.fillCircle({at.x - 3, at.y - 3.5}, rad * 0.36, Rgba{96, 158, 78, 255});
    if (snowy) k.cv.fillCircle({at.x - 2, at.y - 3}, rad * 0.4, Rgba{236, 242, 246, 220});
  }
}

void drawHill(const CellCtx& k) {
  // About a third of the cells get two small mounds in place of a big one. The second lies lower
  // and is drawn later, so it stands in front.
  const int mounds = k.u(1) < 0.35 ? 2 : 1;
  for (int i = 0; i < mounds; ++i) {
    const double cx = mounds == 1 ? 24 + (k.u(2) - 0.5) * 6 : (i == 0 ? 15 : 33);
    const double cy = mounds == 1 ? 27 : (i == 0 ? 20 : 32);
    const double rx = mounds == 1 ? 21 : 14, ry = mounds == 1 ? 14 : 10;
    k.cv.fillEllipse(k.p(cx + 3, cy + 4), rx, ry, Rgba{60, 50, 30, 80});
    k.cv.fillEllipse(k.p(cx, cy), rx, ry, Rgba{146, 124, 78, 255});
    k.cv.fillEllipse(k.p(cx - 2, cy - 2), rx * 0.8, ry * 0.75, Rgba{170, 150, 98, 255});
    k.cv.fillEllipse(k.p(cx - rx * 0.3, cy - ry * 0.35), rx * 0.38, ry * 0.32, Rgba{196, 180, 128, 255});
    tuft(k.cv, k.p(cx + rx * 0.4, cy + ry * 0.3), Rgba{86, 110, 50, 230});
  }
}

// The base is the middle of the foot line. The lit left half and the dark right half share the
// edge from the apex to that point, which makes the ridge.
void peak(Canvas& cv, Vec base, double halfW, double height, Rgba light, Rgba dark, Rgba cap) {
  const Vec apex{base.x, base.y - height};
  cv.fillEllipse({base.x + 3, base.y + 2}, halfW * 1.05, 4, Rgba{30, 26, 22, 90});
  cv.fillPolygon({{base.x - halfW, base.y}, apex, {base.x, base.y}}, light);
  cv.fillPolygon({apex, {base.x + halfW, base.y}, {base.x, base.y}}, dark);
  // The cap's lower edge is notched, at 0.22 of the height in the middle against 0.3 at the ends,
  // so that it looks like an uneven snow line.
  cv.fillPolygon({apex, {apex.x - halfW * 0.3, apex.y + height * 0.3}, {apex.x + halfW * 0.12, apex.y + height * 0.22},
                  {apex.x + halfW * 0.3, apex.y + height * 0.3}},
                 cap);
}

void drawRock(const CellCtx& k) {
  if (k.g.underground) {
    // Cave walls: heaped boulders in the dark.
    for (int i = 0; i < 4; ++i) {
      // Two by two boulders: i % 2 picks the column and i / 2 the row, so i = 3 sits near (36,
      // 36), shifted by up to 3 pixels.
      const Vec at = k.p(10 + (i % 2) * 26 + (k.u(10 + i) - 0.5) * 6, 12 + (i / 2) * 24 + (k.u(20 + i) - 0.5) * 6);
      const double rad = 10 + k.u(30 + i) * 4;
      k.cv.fillEllipse({at.x + 2, at.y + 3}, rad, rad * 0.8, Rgba{20, 16, 14, 120});
      k.cv.fillEllipse(at, rad, rad * 0.8, Rgba{78, 70, 64, 255});
      k.cv.fillEllipse({at.x - 2, at.y - 2}, rad * 0.6, rad * 0.45, Rgba{104, 96, 88, 255});
    }
    return;
  }
  peak(k.cv, k.p(18, 40), 15, 30 + k.u(1) * 6, Rgba{172, 166, 158, 255}, Rgba{100, 94, 88, 255},
       Rgba{226, 224, 220, 255});
  // The lower peak in front is drawn second, so it covers the foot of the first.
  peak(k.cv, k.p(34, 44), 12, 24 + k.u(2) * 6, Rgba{158, 152, 144, 255}, Rgba{92, 86, 80, 255},
       Rgba{214, 212, 208, 255});
}

void drawCliff(const CellCtx& k) {
  const double top = 6 + k.u(1) * 4;
  // The face runs from -1 to 49, one pixel over each side, so that cliffs side by side show no
  // gap.
  std::vector<Vec> face = {k.p(-1, 49), k.p(-1, top + 4)};
  for (int i = 0; i <= 6; ++i) face.push_back(k.p(i * 8, top + (k.u(10 + i) - 0.5) * 6));
  face.push_back(k.p(49, top + 4));
  face.push_back(k.p(49, 49));
  k.cv.fillPolygon(face, Rgba{108, 90, 72, 255});
  for (int s = 0; s < 3; ++s) {
    const double y = top + 10 + s * 11 + (k.u(20 + s) - 0.5) * 4;
    k.cv.line(k.p(2, y), k.p(46, y + (k.u(30 + s) - 0.5) * 4), 2, Rgba{74, 60, 48, 230});
  }
  for (int i = 0; i < 3; ++i) {
    const double x = 8 + k.u(40 + i) * 32;
    k.cv.line(k.p(x, top + 6), k.p(x + (k.u(50 + i) - 0.5) * 6, top + 22), 1.4, Rgba{70, 56, 44, 220});
  }
  k.cv.line(k.p(0, top + 1), k.p(48, top + 1), 2, Rgba{150, 132, 108, 200});
}

// Water arms of a stream towards its neighbours.
bool joinsStream(T t) { return isWater(t) || t == tBridge || t == tBoat || t == tBurningBoat; }

// A stream cell: a bridge over a stream joins only streams, a stream joins any water.
std::vector<Vec> streamArms(const CellCtx& k) {
  // Returns the end points of the water's arms in picture coordinates. Banks and water both start
  // from this list, so they follow the same course.
  const bool onlyStreams = k.g.at(k.r, k.c) == tBridge;
  std::vector<Vec> arms;
  for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    const T n = k.n(dr, dc);
    // Grid::at clamps, so beyond the rim a brook would find itself and grow an arm off the map;
    // only real cells may count.
    const bool inside = k.r + dr >= 0 && k.c + dc >= 0 && k.r + dr < k.g.rows && k.c + dc < k.g.cols;
    if (!inside) continue;
    // An arm goes 26 pixels from the centre, 2 beyond the border: to the right it ends at x = 50.
    // The arms of two neighbours overlap there and leave no seam.
    if (onlyStreams ? (n == tBrook || n == tBridge) : joinsStream(n)) arms.push_back(k.p(24 + dc * 26, 24 + dr * 26));
  }
  return arms;
}

// Says which cells get banks. The test for a bridge has to agree with the one in drawBridge, or
// there would be banks without water or water without banks.
bool isStreamCell(const Grid& g, int r, int c) {
  const T t = g.at(r, c);
  if (t == tBrook) return true;
  if (t == tShoal) return g.ford[g.index(r, c)];
  return t == tBridge && g.groundAt(r, c) != tRiver && g.groundAt(r, c) != tMoat;
}

// The banks of every stream go down before any water, so that neighbouring
// cells' water runs on without a seam.
void drawStreamBanks(const CellCtx& k) {
  // The banks are 22 wide and the water 15, which leaves about 3.5 pixels of earth on each side.
  // The disc of half that width rounds the place where the arms meet.
  const Vec mid = k.p(24, 24);
  for (const Vec& a : streamArms(k)) k.cv.line(mid, a, 22, Rgba{92, 104, 58, 255});
  k.cv.fillCircle(mid, 11, Rgba{92, 104, 58, 255});
}

void drawStream(const CellCtx& k, bool ford = false) {
  const Vec mid = k.p(24, 24);
  const std::vector<Vec> arms = streamArms(k);
  const Rgba water = ford ? Rgba{120, 170, 206, 255} : Rgba{70, 128, 196, 255};
  for (const Vec& a : arms) k.cv.line(mid, a, 15, water);
  // With arms the disc has half the stream's width and only closes the joint; a stream with no
  // neighbour gets a larger one and reads as a small pool.
  k.cv.fillCircle(mid, arms.empty() ? 9 : 7.5, water);
  for (const Vec& a : arms)
    k.cv.line({mid.x - 2, mid.y - 2}, {a.x - 2, a.y - 2}, 2, Rgba{150, 196, 236, 200});
  if (ford) {
    // Stepping stones across the shallows.
    const bool acrossRows = k.n(-1, 0) == tBrook || k.n(1, 0) == tBrook;
    for (int i = -1; i <= 1; ++i) {
      // The row of stones lies across the current: with a brook above or below they stand side by
      // side, at x = 16, 24 and 32 of the cell.
      const Vec s = acrossRows ? Vec{mid.x + i * 8.0, mid.y} : Vec{mid.x, mid.y + i * 8.0};
      k.cv.fillEllipse({s.x + 1, s.y + 1.5}, 3.6, 2.8, Rgba{40, 50, 60, 110});
      k.cv.fillEllipse(s, 3.6, 2.8, Rgba{168, 162, 150, 255});
      k.cv.fillEllipse({s.x - 1, s.y - 1}, 1.6, 1.2, Rgba{206, 202, 194, 255});
    }
  }
}

// A pond's water is part of the ground; here its reeds and ripples.
void drawPond(const CellCtx& k) {
  for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}}) {
    // Reeds grow only on sides that meet something dry. On the map's rim the pond sees itself and
    // stays open.
    if (k.n(dr, dc) == tPond || isWater(k.n(dr, dc))) continue;
    for (int i = 0; i < 3; ++i) {
      // The side is mixed into the number so that the four shores differ: up uses throws 7 to 9,
      // down 13 to 15, left 3 to 5 and right 17 to 19.
      const double t = 8 + i * 14 + k.u(10 + i + dr * 3 + dc * 7) * 6;
      const Vec a = dr != 0 ? k.p(t, dr < 0 ? 8 : 44) : k.p(dc < 0 ? 6 : 42, t + 4);
      k.cv.line(a, {a.x - 1, a.y - 8}, 1.3, Rgba{44, 84, 36, 240});
      k.cv.line(a, {a.x + 2, a.y - 7}, 1.3, Rgba{44, 84, 36, 240});
      k.cv.line(a, {a.x + 4, a.y - 5}, 1.3, Rgba{60, 100, 44, 240});
    }
  }
  k.cv.line(k.p(14, 20), k.p(24, 20), 1.4, Rgba{130, 176, 220, 170});
  k.cv.line(k.p(22, 32), k.p(32, 32), 1.4, Rgba{130, 176, 220, 170});
}

// A stone-edged pool: banks wherever it meets land.
void drawPool(const CellCtx& k) {
  const Rgba stone{146, 140, 130, 255}, edge{98, 94, 88, 255};
  // Only another pool leaves a side open; a river or brook next to it still gets the stone bank.
  auto same = [&](int dr, int dc) { return k.n(dr, dc) == tPool; };
  // Five pixels of stone at the border and one dark line on the water's side; the other three
  // sides mirror this.
  if (!same(-1, 0)) { k.cv.fillRect(k.ox, k.oy, 48, 5, stone); k.cv.fillRect(k.ox, k.oy + 5, 48, 1, edge); }
  if (!same(1, 0)) { k.cv.fillRect(k.ox, k.oy + 43, 48, 5, stone); k.cv.fillRect(k.ox, k.oy + 42, 48, 1, edge); }
  if (!same(0, -1)) { k.cv.fillRect(k.ox, k.oy, 5, 48, stone); k.cv.fillRect(k.ox + 5, k.oy, 1, 48, edge); }
  if (!same(0, 1)) { k.cv.fillRect(k.ox + 43, k.oy, 5, 48, stone); k.cv.fillRect(k.ox + 42, k.oy, 1, 48, edge); }
  k.cv.fillEllipse(k.p(24, 26), 7, 3, Rgba{230, 120, 120, 200});  // a lotus leaf or two
  k.cv.fillEllipse(k.p(30, 18), 4, 2.5, Rgba{90, 150, 80, 230});
  k.cv.line(k.p(12, 34), k.p(22, 34), 1.4, Rgba{150, 196, 236, 180});
}

// Covers the whole cell with opaque slabs, hiding the ground pass, so it has to come before
// anything that stands on it.
void paving(const CellCtx& k, Rgba base) {
  for (int y = 0; y < kFieldCell; ++y)
    for (int x = 0; x < kFieldCell; ++x) {
      // Slabs are laid out in picture coordinates, not cell ones, so the pattern runs on from one
      // paved cell to the next.
      const int gx = static_cast<int>(k.ox) + x, gy = static_cast<int>(k.oy) + y;
      const int row = gy / 12;
      // Slabs are 16 wide and 12 high, with every other row shifted by half a slab. At gy = 13 the
      // row is 1, so a joint falls at gx = 8, since (8 + 8) % 16 is 0; at gy = 1 the joints are at
      // 0 and 16.
      const int col = (gx + (row % 2) * 8) / 16;
      Rgba c = shade(base, 0.92 + 0.14 * unit(hash(k.g.salt, static_cast<std::uint32_t>(col), static_cast<std::uint32_t>(row), 7)));
      if (gy % 12 == 0 || (gx + (row % 2) * 8) % 16 == 0) c = shade(base, 0.8);
      k.cv.set(gx, gy, c);
    }
}

bool wallLike(T t) { return t == tWall || t == tGate; }

// A band of masonry from the cell's middle towards its wall neighbours.
void drawWallBand(const CellCtx& k, double half) {
  // A gate joins walls like another wall, and a pass takes the end of a wall too, so the masonry
  // reaches up to both.
  const bool up = wallLike(k.n(-1, 0)) || k.n(-1, 0) == tPass, down = wallLike(k.n(1, 0)) || k.n(1, 0) == tPass,
             left = wallLike(k.n(0, -1)) || k.n(0, -1) == tPass, right = wallLike(k.n(0, 1)) || k.n(0, 1) == tPass;
  const bool any = up || down || left || right;
  // The wall's outline as a test on cell coordinates, shared by shadow, stones and rim. An arm has
  // no outer limit: with a wall above, y = -4 is still inside, so no battlements are drawn across
  // the joint of two cells.
  auto inside = [&](double x, double y) {
    const bool core = x >= 24 - half && x < 24 + half && y >= 24 - half && y < 24 + half;
    // A wall with no neighbour becomes a square block of 36 pixels in place of a band.
    if (!any) return x >= 6 && x < 42 && y >= 6 && y < 42;
    return core || (up && y < 24 && x >= 24 - half && x < 24 + half) || (down && y >= 24 && x >= 24 - half && x < 24 + half) ||
           (left && x < 24 && y >= 24 - half && y < 24 + half) || (right && x >= 24 && y >= 24 - half && y < 24 + half);
  };
  // Shadow to the lower right, then the stones with mortar lines and battlements on the rims.
  for (int y = 0; y < kFieldCell; ++y)
    for (int x = 0; x < kFieldCell; ++x)
      if (!inside(x, y) && inside(x - 3, y - 4)) k.cv.blend(static_cast<int>(k.ox) + x, static_cast<int>(k.oy) + y,
                                                            Rgba{20, 20, 24, 255}, 0.35);
  // Comes after the shadow and paints only inside the outline, so the shadow shows just outside
  // it.
  for (int y = 0; y < kFieldCell; ++y)
    for (int x = 0; x < kFieldCell; ++x) {
      if (!inside(x, y)) continue;
      const int gx = static_cast<int>(k.ox) + x, gy = static_cast<int>(k.oy) + y;
      int rim = 99;
      // Finds how many pixels away the nearest outside point is, in the four straight directions
      // and up to 4; 99 marks the inner part, which keeps plain stones.
      for (int d = 1; d <= 4 && rim == 99; ++d)
        if (!inside(x - d, y) || !inside(x + d, y) || !inside(x, y - d) || !inside(x, y + d)) rim = d;
      Rgba c{156, 150, 140, 255};
      const int row = gy / 7;
      const bool mortar = gy % 7 == 0 || (gx + (row % 2) * 6) % 12 == 0;
      if (mortar) c = Rgba{120, 114, 106, 255};
      c = shade(c, 0.94 + 0.12 * unit(hash(k.g.salt, static_cast<std::uint32_t>(gx / 6), static_cast<std::uint32_t>(row))));
      if (rim <= 4) {
        // Light and dark swap every 5 pixels of gx + gy, so one rule works along both upright and
        // level walls: a sum of 12 gives 2, a light tooth, and 17 gives 3, a gap. The outermost
        // pixel is darkened afterwards as an outline.
        const bool merlon = ((gx + gy) / 5) % 2 == 0;
        c = merlon ? Rgba{178, 172, 162, 255} : Rgba{104, 98, 92, 255};
        if (rim == 1) c = Rgba{84, 80, 76, 255};
      }
      k.cv.set(gx, gy, c);
    }
}

// The position and size are those of the roof without its overhang; the eaves go 3 pixels past
// each side and their tips 5, so callers leave that much room.
void roof(Canvas& cv, double x, double y, double w, double h, Rgba colour, Rgba ridge) {
  // A hipped roof seen from above and a little south: eaves that turn up at the corners.
  cv.fillPolygon({{x - 3, y + h}, {x + w + 3, y + h}, {x + w - w * 0.18, y}, {x + w * 0.18, y}}, colour);
  cv.fillPolygon({{x - 5, y + h + 1}, {x - 1, y + h - 3}, {x + 3, y + h}}, colour);
  cv.fillPolygon({{x + w + 5, y + h + 1}, {x + w + 1, y + h - 3}, {x + w - 3, y + h}}, colour);
  cv.line({x + w * 0.18, y + h * 0.5}, {x + w - w * 0.18, y + h * 0.5}, 1, darker(colour, 0.25));
  cv.line({x + w * 0.2, y + 0.5}, {x + w * 0.8, y + 0.5}, 2, ridge);
}

// Painted from the ground up: paving, the wall through the cell, the tower's body over its middle,
// the doors, and the roof last so that it overlaps the body.
void drawGateTower(const CellCtx& k) {
  if (k.g.paved[k.g.index(k.r, k.c)]) paving(k, Rgba{198, 188, 168, 255});
  drawWallBand(k, 17);
  k.cv.fillRect(k.ox + 6, k.oy + 8, 36, 34, Rgba{150, 144, 134, 255});
  k.cv.strokeRect(k.ox + 6, k.oy + 8, 36, 34, 1.5, Rgba{96, 90, 84, 255});
  k.cv.fillRect(k.ox + 10, k.oy + 22, 28, 14, Rgba{168, 52, 40, 255});
  for (int i = 0; i < 4; ++i) k.cv.fillRect(k.ox + 12 + i * 7, k.oy + 24, 2, 11, Rgba{112, 30, 24, 255});
  roof(k.cv, k.ox + 8, k.oy + 6, 32, 16, Rgba{64, 70, 88, 255}, Rgba{200, 160, 64, 255});
}

void drawPass(const CellCtx& k) {
  paving(k, Rgba{184, 170, 146, 255});
  // The walls beside the pass tell which way the road goes: between walls left and right it runs
  // up and down. With walls on both axes both gateways are drawn, and with none the upright one
  // plus a banner.
  const bool wallsLR = wallLike(k.n(0, -1)) || wallLike(k.n(0, 1));
  const bool wallsUD = wallLike(k.n(-1, 0)) || wallLike(k.n(1, 0));
  const Rgba door{128, 78, 40, 255}, doorDark{86, 50, 26, 255};
  if (wallsLR || (!wallsUD && !wallsLR)) {
    // A passage from top to bottom: the gateway's walls and its opened doors on either side.
    k.cv.fillRect(k.ox, k.oy + 4, 7, 40, Rgba{134, 128, 120, 255});
    k.cv.fillRect(k.ox + 41, k.oy + 4, 7, 40, Rgba{134, 128, 120, 255});
    k.cv.fillRect(k.ox + 7, k.oy + 8, 5, 18, door);
    k.cv.fillRect(k.ox + 36, k.oy + 8, 5, 18, door);
    k.cv.line(k.p(9.5, 9), k.p(9.5, 25), 1, doorDark);
    k.cv.line(k.p(38.5, 9), k.p(38.5, 25), 1, doorDark);
  }
  if (wallsUD) {
    k.cv.fillRect(k.ox + 4, k.oy, 40, 7, Rgba{134, 128, 120, 255});
    k.cv.fillRect(k.ox + 4, k.oy + 41, 40, 7, Rgba{134, 128, 120, 255});
    k.cv.fillRect(k.ox + 8, k.oy + 7, 18, 5, door);
    k.cv.fillRect(k.ox + 8, k.oy + 36, 18, 5, door);
  }
  if (!wallsLR && !wallsUD) {
    // A guard post on a mountain road: a banner by the way.
    k.cv.line(k.p(40, 8), k.p(40, 40), 1.6, Rgba{70, 50, 30, 255});
    k.cv.fillPolygon({k.p(40, 8), k.p(30, 12), k.p(40, 17)}, Rgba{196, 40, 36, 255});
  }
}

// The hall is painted before its roof so that the eaves cover the top of the red front; the step
// at the door comes last.
void drawKeep(const CellCtx& k) {
  paving(k, Rgba{196, 186, 164, 255});
  k.cv.fillRect(k.ox + 3, k.oy + 14, 42, 30, Rgba{214, 206, 190, 255});
  k.cv.strokeRect(k.ox + 3, k.oy + 14, 42, 30, 1, Rgba{150, 142, 128, 255});
  k.cv.fillRect(k.ox + 8, k.oy + 26, 32, 14, Rgba{178, 46, 38, 255});
  for (int i = 0; i < 5; ++i) k.cv.fillRect(k.ox + 9 + i * 7, k.oy + 27, 1.6, 12, Rgba{110, 24, 20, 255});
  k.cv.fillRect(k.ox + 21, k.oy + 31, 6, 9, Rgba{70, 26, 20, 255});
  roof(k.cv, k.ox + 6, k.oy + 6, 36, 20, Rgba{52, 84, 96, 255}, Rgba{222, 180, 60, 255});
  k.cv.fillRect(k.ox + 21, k.oy + 42, 6, 5, Rgba{200, 190, 170, 255});
}

// The base is the middle of the front edge and s scales the tent about it, while the centre line
// keeps its width.
void tent(Canvas& cv, Vec base, double s) {
  cv.fillEllipse({base.x + 2, base.y + 1}, 12 * s, 3.5 * s, Rgba{40, 36, 26, 90});
  const Vec apex{base.x, base.y - 16 * s};
  cv.fillPolygon({{base.x - 12 * s, base.y}, apex, {base.x, base.y}}, Rgba{232, 222, 190, 255});
  cv.fillPolygon({apex, {base.x + 12 * s, base.y}, {base.x, base.y}}, Rgba{190, 176, 140, 255});
  cv.line(apex, {base.x, base.y}, 1.2, Rgba{120, 104, 76, 255});
  cv.fillPolygon({{base.x - 2 * s, base.y}, {base.x, base.y - 7 * s}, {base.x + 2 * s, base.y}}, Rgba{70, 54, 36, 255});
}

void drawBarrack(const CellCtx& k) {
  tent(k.cv, k.p(15, 40), 1.0);
  tent(k.cv, k.p(33, 24), 0.9);
  k.cv.line(k.p(40, 6), k.p(40, 42), 1.5, Rgba{80, 56, 32, 255});
  // The banner's colour is a throw of the cell's dice and tells nothing of whose camp it is.
  k.cv.fillPolygon({k.p(40, 6), k.p(30, 9), k.p(40, 13)}, k.u(1) < 0.5 ? Rgba{200, 44, 36, 255} : Rgba{40, 80, 170, 255});
}

// Wall and roof overlap a little so that no ground shows between them: with h = 20 the wall starts
// at 9 and the roof ends at 10.
void house(Canvas& cv, double x, double y, double w, double h, Rgba wall, Rgba roofColour) {
  cv.fillRect(x + 2, y + 3, w, h, Rgba{30, 28, 24, 80});
  cv.fillRect(x, y + h * 0.45, w, h * 0.55, wall);
  cv.fillPolygon({{x - 2, y + h * 0.5}, {x + w + 2, y + h * 0.5}, {x + w - 3, y}, {x + 3, y}}, roofColour);
  cv.line({x + 3, y + 0.5}, {x + w - 3, y + 0.5}, 1.6, darker(roofColour, 0.3));
  cv.fillRect(x + w * 0.42, y + h * 0.68, w * 0.16, h * 0.32, Rgba{70, 50, 34, 255});
}

void drawVillage(const CellCtx& k) {
  // A yard with a field, a well and two thatched cottages.
  k.cv.fillRect(k.ox + 26, k.oy + 30, 18, 14, Rgba{150, 170, 70, 255});
  for (int i = 0; i < 4; ++i) k.cv.line(k.p(27, 32 + i * 3.5), k.p(43, 32 + i * 3.5), 1, Rgba{118, 140, 52, 255});
  house(k.cv, k.ox + 5, k.oy + 6, 18, 16, Rgba{206, 184, 140, 255}, Rgba{184, 146, 74, 255});
  house(k.cv, k.ox + 25, k.oy + 9, 16, 14, Rgba{206, 184, 140, 255}, Rgba{172, 136, 66, 255});
  k.cv.fillCircle(k.p(13, 36), 4.5, Rgba{120, 116, 110, 255});
  k.cv.fillCircle(k.p(13, 36), 2.6, Rgba{50, 80, 120, 255});
  k.cv.strokeRect(k.ox + 2, k.oy + 2, 44, 44, 1.2, Rgba{120, 90, 54, 200});
}

void drawHouses(const CellCtx& k) {
  const Rgba wall{226, 220, 206, 255}, tiles{92, 98, 110, 255};
  house(k.cv, k.ox + 3, k.oy + 4, 19, 17, wall, tiles);
  house(k.cv, k.ox + 25, k.oy + 6, 19, 16, wall, shade(tiles, 0.9));
  // The third house is missing in about 30 of 100 cells, which keeps a town from looking stamped.
  if (k.u(1) < 0.7) house(k.cv, k.ox + 12, k.oy + 26, 22, 18, wall, shade(tiles, 1.08));
}

void drawTreasure(const CellCtx& k) {
  house(k.cv, k.ox + 6, k.oy + 8, 36, 32, Rgba{176, 166, 146, 255}, Rgba{150, 48, 40, 255});
  k.cv.fillEllipse(k.p(24, 33), 6, 3.5, Rgba{240, 200, 60, 255});
  k.cv.fillEllipse(k.p(24, 31.5), 3, 2, Rgba{255, 232, 120, 255});
}

void drawAltar(const CellCtx& k) {
  k.cv.fillRect(k.ox + 5, k.oy + 8, 38, 38, Rgba{40, 30, 30, 70});
  // The terraces are squares laid one on another, each smaller and lighter, over a shadow shifted
  // down.
  k.cv.fillRect(k.ox + 4, k.oy + 5, 38, 38, Rgba{170, 160, 150, 255});
  k.cv.fillRect(k.ox + 9, k.oy + 10, 28, 28, Rgba{192, 184, 174, 255});
  k.cv.fillRect(k.ox + 14, k.oy + 15, 18, 18, Rgba{212, 206, 198, 255});
  k.cv.fillRect(k.ox + 18, k.oy + 19, 10, 10, Rgba{150, 40, 50, 255});
  k.cv.fillPolygon({k.p(19, 24), k.p(23, 12), k.p(27, 24)}, Rgba{250, 150, 40, 255});
  k.cv.fillPolygon({k.p(21, 24), k.p(23, 16), k.p(25, 24)}, Rgba{255, 230, 110, 255});
}

// The base is the middle of the foot. An orange outline up to 18 * s high is painted first and a
// smaller yellow heart over it.
void flames(Canvas& cv, Vec base, double s) {
  cv.fillPolygon({{base.x - 8 * s, base.y}, {base.x - 5 * s, base.y - 12 * s}, {base.x - 1 * s, base.y - 6 * s},
                  {base.x + 1 * s, base.y - 18 * s}, {base.x + 5 * s, base.y - 7 * s}, {base.x + 8 * s, base.y}},
                 Rgba{232, 102, 28, 240});
  cv.fillPolygon({{base.x - 4 * s, base.y}, {base.x - 1 * s, base.y - 9 * s}, {base.x + 1 * s, base.y - 5 * s},
                  {base.x + 3 * s, base.y - 10 * s}, {base.x + 5 * s, base.y}},
                 Rgba{252, 208, 72, 250});
}

void drawBoat(const CellCtx& k, bool burning) {
  // Only a river to the left or right turns the boat that way; in any other place it points up and
  // down.
  const bool alongCols = k.n(0, -1) == tRiver || k.n(0, 1) == tRiver;  // lies along the stream
  std::vector<Vec> hull;
  if (alongCols) hull = {k.p(3, 24), k.p(10, 15), k.p(40, 15), k.p(46, 24), k.p(40, 33), k.p(10, 33)};
  else hull = {k.p(24, 3), k.p(33, 10), k.p(33, 40), k.p(24, 46), k.p(15, 40), k.p(15, 10)};
  std::vector<Vec> shadow;
  for (const Vec& v : hull) shadow.push_back({v.x + 3, v.y + 3});
  k.cv.fillPolygon(shadow, Rgba{10, 20, 40, 90});
  k.cv.fillPolygon(hull, Rgba{120, 78, 42, 255});
  if (alongCols) {
    k.cv.fillRect(k.ox + 11, k.oy + 18, 28, 12, Rgba{170, 124, 74, 255});
    k.cv.fillRect(k.ox + 19, k.oy + 14, 12, 20, Rgba{236, 230, 212, 230});
  } else {
    k.cv.fillRect(k.ox + 18, k.oy + 11, 12, 28, Rgba{170, 124, 74, 255});
    k.cv.fillRect(k.ox + 14, k.oy + 19, 20, 12, Rgba{236, 230, 212, 230});
  }
  k.cv.fillCircle(k.p(24, 24), 2, Rgba{70, 44, 24, 255});
  // A burning boat is the same boat with flames on top, so both kinds keep one hull.
  if (burning) {
    flames(k.cv, k.p(18, 30), 1.0);
    flames(k.cv, k.p(31, 26), 0.8);
  }
}

void drawFire(const CellCtx& k) {
  k.cv.fillEllipse(k.p(24, 30), 20, 14, Rgba{50, 36, 28, 170});
  flames(k.cv, k.p(14, 38), 1.0);
  flames(k.cv, k.p(32, 36), 1.15);
  flames(k.cv, k.p(24, 24), 0.9);
}

void drawFireTrap(const CellCtx& k) {
  k.cv.fillEllipse(k.p(24, 26), 19, 15, Rgba{54, 40, 32, 200});
  for (int i = 0; i < 7; ++i)
    k.cv.fillCircle(k.p(10 + k.u(10 + i) * 28, 12 + k.u(20 + i) * 26), 1.5 + k.u(30 + i),
                    i % 2 ? Rgba{240, 120, 40, 230} : Rgba{200, 50, 30, 230});
}

// Fences and abatis join each other, so a line may change from one to the other without a gap.
bool fenceLike(T t) { return t == tFence || t == tAbatis; }

void drawFence(const CellCtx& k) {
  std::vector<Vec> arms;
  for (const auto& [dr, dc] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    if (fenceLike(k.n(dr, dc))) arms.push_back({static_cast<double>(dc), static_cast<double>(dr)});
  // A fence with no neighbours still gets a short level row in place of a single post.
  if (arms.empty()) arms = {{-1, 0}, {1, 0}};
  for (const Vec& a : arms)
    for (int s = 0; s <= 5; ++s) {
      // Posts stand 5 pixels apart from the centre outwards; the last, at 24 + 25 = 49, is just
      // over the border and meets the neighbour's row.
      const Vec at = k.p(24 + a.x * s * 5, 24 + a.y * s * 5);
      k.cv.fillCircle({at.x + 1.5, at.y + 2}, 3.2, Rgba{30, 24, 16, 100});
      k.cv.fillCircle(at, 3.2, Rgba{118, 82, 48, 255});
      k.cv.fillCircle({at.x - 1, at.y - 1}, 1.4, Rgba{176, 136, 90, 255});
    }
}

void drawAbatis(const CellCtx& k) {
  // Lies level unless the only fence neighbours are above or below; at a corner or a crossing
  // level wins.
  const bool horizontal = fenceLike(k.n(0, -1)) || fenceLike(k.n(0, 1)) || !(fenceLike(k.n(-1, 0)) || fenceLike(k.n(1, 0)));
  for (int i = 0; i < 3; ++i) {
    const double t = 8 + i * 16;
    const Vec m = horizontal ? k.p(t, 24) : k.p(24, t);
    const Rgba wood{132, 96, 58, 255}, tip{196, 170, 120, 255};
    const Vec a1{m.x - 7, m.y - 9}, a2{m.x + 7, m.y + 9}, b1{m.x + 7, m.y - 9}, b2{m.x - 7, m.y + 9};
    k.cv.line({a1.x + 2, a1.y + 2}, {a2.x + 2, a2.y + 2}, 3, Rgba{30, 24, 16, 90});
    k.cv.line(a1, a2, 3, wood);
    k.cv.line(b1, b2, 3, wood);
    for (const Vec& p : {a1, b1, a2, b2}) k.cv.fillCircle(p, 1.6, tip);
  }
  if (horizontal) k.cv.line(k.p(0, 24), k.p(48, 24), 2.5, Rgba{110, 78, 44, 255});
  else k.cv.line(k.p(24, 0), k.p(24, 48), 2.5, Rgba{110, 78, 44, 255});
}

void drawBridge(const CellCtx& k) {
  const bool riverBelow = k.g.groundAt(k.r, k.c) == tRiver || k.g.groundAt(k.r, k.c) == tMoat;
  // Over a stream the water is painted here, under the deck. Over a river or moat the ground pass
  // has already laid it.
  if (!riverBelow) drawStream(k);
  auto water = [&](T t) { return isWater(t) || t == tBoat; };
  const bool ud = water(k.n(-1, 0)) || water(k.n(1, 0));
  const bool lr = water(k.n(0, -1)) || water(k.n(0, 1));
  // The deck crosses the water: with water only above or below the road goes left and right, with
  // water only at the sides it goes up and down. With water on both axes, a bridge to the left or
  // right makes it level; with none at all it is level too.
  const bool horizontal = ud && !lr ? true : (lr && !ud ? false : (k.n(0, -1) == tBridge || k.n(0, 1) == tBridge || !ud));
  const Rgba deck{156, 112, 66, 255}, plank{112, 78, 44, 255}, rail{92, 62, 36, 255};
  if (horizontal) {
    k.cv.fillRect(k.ox, k.oy + 38, 48, 4, Rgba{10, 20, 40, 90});
    k.cv.fillRect(k.ox, k.oy + 9, 48, 30, deck);
    for (int x = 0; x < 48; x += 6) k.cv.fillRect(k.ox + x, k.oy + 9, 1, 30, plank);
    k.cv.fillRect(k.ox, k.oy + 7, 48, 3.5, rail);
    k.cv.fillRect(k.ox, k.oy + 37.5, 48, 3.5, rail);
  } else {
    k.cv.fillRect(k.ox + 38, k.oy, 4, 48, Rgba{10, 20, 40, 90});
    k.cv.fillRect(k.ox + 9, k.oy, 30, 48, deck);
    for (int y = 0; y < 48; y += 6) k.cv.fillRect(k.ox + 9, k.oy + y, 30, 1, plank);
    k.cv.fillRect(k.ox + 7, k.oy, 3.5, 48, rail);
    k.cv.fillRect(k.ox + 37.5, k.oy, 3.5, 48, rail);
  }
}

void drawMoatBanks(const CellCtx& k) {
  // Bridges and boats count as wet, so no stone edge is drawn between them and the moat.
  auto wet = [](T t) { return isWater(t) || t == tBridge || t == tBoat; };
  const Rgba stone{142, 138, 130, 255}, edge{100, 96, 90, 255};
  if (!wet(k.n(-1, 0))) { k.cv.fillRect(k.ox, k.oy, 48, 4, stone); k.cv.fillRect(k.ox, k.oy + 4, 48, 1, edge); }
  if (!wet(k.n(1, 0))) { k.cv.fillRect(k.ox, k.oy + 44, 48, 4, stone); k.cv.fillRect(k.ox, k.oy + 43, 48, 1, edge); }
  if (!wet(k.n(0, -1))) { k.cv.fillRect(k.ox, k.oy, 4, 48, stone); k.cv.fillRect(k.ox + 4, k.oy, 1, 48, edge); }
  if (!wet(k.n(0, 1))) { k.cv.fillRect(k.ox + 44, k.oy, 4, 48, stone); k.cv.fillRect(k.ox + 43, k.oy, 1, 48, edge); }
}

// Paints what belongs to the cell on top of the ground pass. Painters look at neighbours only
// through the grid, never at pixels, so the order of the cells matters only for what overlaps.
void drawCell(const CellCtx& k) {
  const T t = k.g.at(k.r, k.c);
  switch (t) {
    case tPlain:
    case tGrass:
    case tWaste:
    case tSnow:
    case tCave:
    case tShoal:
      // Only shoals can be fords, so the other kinds in this group go on to their speckles.
      if (k.g.ford[k.g.index(k.r, k.c)]) drawStream(k, true);
      else drawSpeckles(k, t);
      break;
    case tRiver:
    case tSwamp: drawSpeckles(k, t); break;
    case tForest: drawTrees(k); break;
    case tHill: drawHill(k); break;
    case tRock: drawRock(k); break;
    case tCliff: drawCliff(k); break;
    case tBrook: drawStream(k); break;
    case tMoat: drawMoatBanks(k); drawSpeckles(k, tRiver); break;
    case tPool: drawPool(k); break;
    case tPond: drawPond(k); break;
    case tBridge: drawBridge(k); break;
    case tWall:
      if (k.g.paved[k.g.index(k.r, k.c)]) paving(k, Rgba{198, 188, 168, 255});
      drawWallBand(k, 17);
      break;
    case tGate: drawGateTower(k); break;
    case tStreet: paving(k, Rgba{198, 188, 168, 255}); break;
    case tKeep: drawKeep(k); break;
    case tPass: drawPass(k); break;
    case tBarrack:
      if (k.g.paved[k.g.index(k.r, k.c)]) paving(k, Rgba{198, 188, 168, 255});
      drawBarrack(k);
      break;
    case tVillage: drawVillage(k); break;
    case tHouses:
      if (k.g.paved[k.g.index(k.r, k.c)]) paving(k, Rgba{198, 188, 168, 255});
      drawHouses(k);
      break;
    case tTreasure:
      if (k.g.paved[k.g.index(k.r, k.c)]) paving(k, Rgba{198, 188, 168, 255});
      drawTreasure(k);
      break;
    case tFire: drawFire(k); break;
    case tFireTrap: drawFireTrap(k); break;
    case tAltar: drawAltar(k); break;
    case tBoat: drawBoat(k, false); break;
    case tBurningBoat: drawBoat(k, true); break;
    case tFence: drawFence(k); break;
    case tAbatis: drawAbatis(k); break;
    // Not a real kind; it is listed in place of a default so that a compiler can warn when a new
    // kind has no case.
    case tCount: break;
  }
}

// Which cells are drawn before the others: flat things first, then what
// stands up from the ground, so trees and roofs overlap what lies behind them.
int layerOf(T t) {
  // Walls and passes lie in the middle, above the flat kinds and below gates, towers and trees.
  // Within a layer the rows go from top to bottom, so the nearer thing covers the one behind it. A
  // kind not named here is drawn first.
  switch (t) {
    case tForest:
    case tHill:
    case tRock:
    case tCliff:
    case tBarrack:
    case tVillage:
    case tHouses:
    case tTreasure:
    case tKeep:
    case tGate:
    case tAltar:
    case tFire:
    case tBoat:
    case tBurningBoat:
    case tFence:
    case tAbatis: return 2;
    case tWall:
    case tPass: return 1;
    default: return 0;
  }
}

// Accepts only relative paths with forward slashes whose parts are real names. Any \"..\" is
// refused, even in \"a/../b\", which would end up in the same folder.
bool safeRelative(const std::string& p) {
  if (p.empty() || p.front() == '/' || p.find('\\') != std::string::npos || p.find('\0') != std::string::npos)
    return false;
  std::stringstream ss(p);
  std::string part;
  while (std::getline(ss, part, '/'))
    if (part.empty() || part == "." || part == "..") return false;
  return true;
}

// Six digits at most, so the sum stays below 1000000 and cannot overflow. n may be changed even
// when the answer is false, as with \"12a\", so it counts only after true.
bool numericStem(const std::string& s, int& n) {
  if (s.empty() || s.size() > 6) return false;
  n = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  return true;
}

}  // namespace

// Never fails: an empty map gives plain, and a cell outside gives the nearest one on the rim. A
// map that has terrain must hold rows * cols names, row by row. The reference lasts only as long
// as the map's list is left alone.
const std::string& FieldMap::at(int row, int col) const {
  if (rows <= 0 || cols <= 0 || terrain.empty()) return kPlainName;
  row = std::clamp(row, 0, rows - 1);
  col = std::clamp(col, 0, cols - 1);
  return terrain[static_cast<std::size_t>(row) * cols + col];
}

// Names count from 1 while maps count from 0, so map 4 gives a path ending in \"5-1\". The frame
// name and the texture name in fieldSheetList follow the same rule and have to change with it.
std::string fieldSheetBase(int number) { return "quelt/tmx/map/" + std::to_string(number + 1) + "-1"; }
std::string fieldFrameName(int number) { return std::to_string(number + 1) + "-1.png"; }

// A bad file costs only its own picture: the reason goes into problems and the reading goes on.
// The maps come back in the order of their numbers.
std::vector<FieldMap> readFieldMaps(const std::string& tmxDir, const std::string& dataDir,
                                    std::vector<std::string>& problems) {
  std::vector<FieldMap> out;
  std::error_code ec;
  // A folder that is not there gives an empty list without a message.
  if (tmxDir.empty() || !fs::is_directory(tmxDir, ec)) return out;

  // The terrain table's order decides a cell two layers cover, as in the game.
  std::vector<std::string> order;
  {
    std::ifstream in(fs::path(dataDir) / "map_tile.json");
    try {
      // The ordered kind of JSON is needed, because the usual one sorts its keys and the file's
      // order would be lost. A missing file lands in the catch as well, since parsing empty input
      // throws.
      const auto j = nlohmann::ordered_json::parse(in);
      for (auto it = j.begin(); it != j.end(); ++it) order.push_back(it.key());
    } catch (const std::exception& e) {
      problems.push_back(std::string("map_tile.json: ") + e.what() + "; field pictures use the built-in terrain order");
      order.assign(kNames.begin(), kNames.end());
    }
  }

  std::vector<std::pair<int, fs::path>> files;
  for (const auto& entry : fs::directory_iterator(tmxDir, ec)) {
    int n = 0;
    // Files whose name is not a plain number are passed over without a message.
    if (entry.path().extension() == ".tmx" && numericStem(entry.path().stem().string(), n)) files.emplace_back(n, entry.path());
  }
  // A folder is listed in no set order. Sorting by number puts 9 before 10, which sorting by name
  // would not.
  std::sort(files.begin(), files.end());
  for (const auto& [n, path] : files) {
    const std::string label = path.filename().string();
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      const engine::tmx::TmxMap map = engine::tmx::TmxMap::parse(ss.str(), label);
      // The painters count on square cells of this size, so other maps are reported and left out.
      if (map.orientation != "orthogonal" || map.tileWidth != kFieldCell || map.tileHeight != kFieldCell ||
          map.width <= 0 || map.height <= 0) {
        problems.push_back(label + ": not an orthogonal map of 48 x 48 tiles; no field picture");
        continue;
      }
      FieldMap m;
      m.number = n;
      m.cols = map.width;
      m.rows = map.height;
      // Cells that no known layer covers stay plain.
      m.terrain.assign(static_cast<std::size_t>(m.cols) * m.rows, kPlainName);
      // Later names write over earlier ones, so where two layers cover a cell, the one further
      // down the table wins. A layer whose name is not in the table is never looked at.
      for (const std::string& name : order) {
        const engine::tmx::TmxLayer* layer = map.findLayer(name);
        if (!layer) continue;
        // A layer may be smaller or larger than the map; only the part they share is read.
        for (int y = 0; y < std::min(layer->height, m.rows); ++y)
          for (int x = 0; x < std::min(layer->width, m.cols); ++x)
            if (layer->hasTile(x, y)) m.terrain[static_cast<std::size_t>(y) * m.cols + x] = name;
      }
      const std::string small = map.properties.getString("SmallMap");
      // A path that is refused costs the map only its minimap; the map itself is kept.
      if (safeRelative(small)) m.smallMap = small;
      else if (!small.empty()) problems.push_back(label + ": SmallMap \"" + small + "\" leaves the map folder; no minimap");
      out.push_back(std::move(m));
    } catch (const std::exception& e) {
      problems.push_back(e.what());
    }
  }
  return out;
}

Canvas drawFieldPicture(const FieldMap& map) {
  const Grid g = gridOf(map);
  Canvas cv(g.cols * kFieldCell, g.rows * kFieldCell, Rgba{0, 0, 0, 255});
  std::vector<std::uint8_t> water;
  // Has to come first, because it sets every pixel of the canvas.
  drawGround(cv, g, water);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c)
      if (isStreamCell(g, r, c))
        drawStreamBanks(CellCtx{cv, g, r, c, static_cast<double>(c * kFieldCell), static_cast<double>(r * kFieldCell)});
  // All of one layer is finished over the whole map before the next begins, so a tree or roof that
  // leans into a neighbouring cell is not painted over by that cell's flat ground.
  for (int layer = 0; layer <= 2; ++layer)
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.cols; ++c)
        if (layerOf(g.at(r, c)) == layer)
          drawCell(CellCtx{cv, g, r, c, static_cast<double>(c * kFieldCell), static_cast<double>(r * kFieldCell)});
  // Faint cell lines, so a cell can be told at a glance.
  for (int y = 0; y < cv.height(); ++y)
    for (int x = 0; x < cv.width(); ++x)
      if (x % kFieldCell == 0 || y % kFieldCell == 0) cv.blend(x, y, Rgba{0, 0, 0, 255}, 0.13);
  return cv;
}

// Uses the same grid of kinds as the big picture but none of its painters: each cell is a square
// of one colour with slight grain.
Canvas drawSmallMap(const FieldMap& map) {
  const Grid g = gridOf(map);
  Canvas cv(g.cols * kSmallCell, g.rows * kSmallCell);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const T t = g.at(r, c);
      const Rgba base = smallColour(t);
      for (int y = 0; y < kSmallCell; ++y)
        for (int x = 0; x < kSmallCell; ++x) {
          Rgba px = base;
          // A darker dot of 2 x 2 pixels tells forest, hills, rock and houses from flat ground of
          // a similar colour.
          const bool dot = (t == tForest || t == tHill || t == tRock || t == tHouses) && (x == 2 || x == 3) && (y == 2 || y == 3);
          if (dot) px = shade(base, 0.7);
          else px = shade(base, 0.94 + 0.1 * unit(hash(g.salt, static_cast<std::uint32_t>(c * 8 + x),
                                                       static_cast<std::uint32_t>(r * 8 + y))));
          cv.set(c * kSmallCell + x, r * kSmallCell + y, px);
        }
    }
  return cv;
}

// Paints a 3 x 3 field of the one terrain and cuts out the middle cell, so the sample is seen
// among its own kind: walls join up and water has no banks.
Canvas drawTerrainSwatch(const std::string& terrain) {
  FieldMap m;
  m.cols = m.rows = 3;
  m.terrain.assign(9, terrain);
  const Canvas big = drawFieldPicture(m);
  Canvas out(kFieldCell, kFieldCell);
  for (int y = 0; y < kFieldCell; ++y)
    for (int x = 0; x < kFieldCell; ++x) out.set(x, y, big.at(x + kFieldCell, y + kFieldCell));
  return out;
}

namespace {

// The highest byte goes first, as PNG wants it: 48 becomes 00 00 00 30 in hex.
void put32(std::string& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xFF));
}

// The length counts the data alone, but the checksum covers the type and the data, hence the
// joined body. The type must have four letters, for exactly four are read.
void chunk(std::string& out, const char* type, const std::string& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  put32(out, static_cast<std::uint32_t>(
                 crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// Expects four bytes a pixel in rows without gaps. When zlib fails the result is an empty string,
// which callers have to check for.
std::string encodeFieldPng(const Canvas& canvas) {
  const int w = canvas.width(), h = canvas.height();
  const std::vector<std::uint8_t>& px = canvas.pixels();
  // Every row with the "up" filter, which suits pictures whose rows change slowly.
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(h) * (static_cast<std::size_t>(w) * 4 + 1));
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    // Each row starts with the number of its filter; 2 is \"up\", and it makes raw rows one byte
    // longer than the stride.
    row[0] = 2;
    const std::uint8_t* cur = &px[static_cast<std::size_t>(y) * stride];
    const std::uint8_t* prev = y > 0 ? cur - stride : nullptr;
    // The first row has nothing above it and is stored as it is. The differences wrap at 256,
    // which the reader undoes: 10 under 12 is stored as 254, and 254 + 12 = 266 gives 10 again.
    for (std::size_t i = 0; i < stride; ++i) row[1 + i] = static_cast<std::uint8_t>(cur[i] - (prev ? prev[i] : 0));
  }
  // size goes in as the room there is and comes out as the bytes used, so the buffer is cut to it
  // afterwards.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, raw.data(), static_cast<uLong>(raw.size()), 3) != Z_OK)
    return {};
  packed.resize(size);

  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, static_cast<std::uint32_t>(w));
  put32(header, static_cast<std::uint32_t>(h));
  // The length has to be given, because a string made from the bare literal would stop at the
  // first zero byte.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filtered, not interlaced
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", "");
  return out;
}

// Describes a sheet with a single frame that fills the whole texture, so nothing is trimmed and
// source size, frame and texture are all width x height. Both must be those of the picture that
// goes with it.
std::string fieldSheetList(int number, int width, int height) {
  engine::plist::SpriteSheet sheet;
  sheet.format = 2;
  sheet.textureFileName = std::to_string(number + 1) + "-1.png";
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  sheet.textureSize = {w, h};
  engine::plist::SheetFrame f;
  f.name = fieldFrameName(number);
  f.rect = {0, 0, w, h};
  f.sourceSize = {w, h};
  f.sourceColorRect = {0, 0, w, h};
  sheet.frames.push_back(std::move(f));
  return engine::plist::writeSpriteSheet(sheet);
}

}  // namespace resgen
