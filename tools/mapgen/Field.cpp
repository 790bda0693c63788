/*
 * Paints terrain kinds onto a rows-by-cols grid from a seed, then cuts routes through it and picks
 * start cells on it. Painters overwrite the grid in call order, so a later feature can bury an
 * earlier one unless it tests what is there. Randomness has two sources: rng_ is a sequence, so
 * adding or moving one draw changes what follows, while noise() hashes the position with salt_ and
 * draws nothing. connect() belongs after the last obstacle is painted, since later paint can cut
 * its routes. nearestFree() and drawUp() then read the finished terrain and share the used_ marks.
 */
#include "Field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <queue>
#include <stdexcept>

namespace mapgen {

namespace {

// One row per kind, looked up directly by the value of K. The table is shared by every Field, so a
// change through setWalkable reaches them all.
struct KindInfo {
  const char* name;
  bool walkable;
};

// The terrain names, in the order of the kinds. Walkability is overwritten
// from the terrain table when mapgen starts.
KindInfo kinds[kKinds] = {
    {"平原", true},  {"草原", true},  {"荒地", true},   {"树林", true},  {"山地", true},  {"岩山", false},
    {"山崖", false}, {"大河", true},  {"小河", false},  {"护城河", false}, {"水池", false}, {"池塘", false},
    {"浅滩", true},  {"沼泽", true},  {"雪原", true},   {"桥梁", true},  {"城墙", false}, {"城门", false},
    {"城内", true},  {"城池", true},  {"关隘", true},   {"兵营", true},  {"村庄", true},  {"民居", true},
    {"宝物库", true}, {"地下", true},  {"火", false},    {"火陷阱", true}, {"祭坛", false}, {"船", false},
    {"起火船", false}, {"栅栏", false}, {"鹿砦", true},
};

// The same scrambling as Rng::next, but without state: equal input gives equal output, which lets
// noise() be evaluated in any cell order.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// lies in [0, 1) and never reaches 1.
double unitOf(std::uint64_t h) { return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0); }

// Eases a fraction so that its slope is zero at 0 and 1, which hides the lattice lines in noise().
// For example 0.25 becomes 0.0625 * 2.5 = 0.156.
double smooth(double t) { return t * t * (3 - 2 * t); }

// The open kinds that slopes, shores and houses may replace. Forest is not among them, so callers
// that accept trees test for it separately.
bool isGround(K k) { return k == Plain || k == Grass || k == Waste || k == Snow || k == Cave; }

// What an obstacle on the way becomes when a route is cut through it.
K opened(K k, K rockGivesWay) {
  // A kind without a case of its own, such as Keep, becomes Plain, so a route led through a
  // building erases that part of it.
  switch (k) {
    case Brook:
    case Moat: return Bridge;
    case Pool:
    case Pond: return Shoal;
    case Rock:
    case Cliff: return rockGivesWay;
    case Wall:
    case Gate: return Pass;
    case Fence: return Abatis;
    case Boat:
    case BurningBoat: return River;
    default: return Plain;
  }
}

}  // namespace

const char* terrainName(K k) { return kinds[k].name; }
bool isWalkable(K k) { return kinds[k].walkable; }
void setWalkable(K k, bool walkable) { kinds[k].walkable = walkable; }

// The state advances by a fixed odd step and only the returned copy is scrambled, so the state
// runs through all 64-bit values before it repeats.
std::uint64_t Rng::next() {
  s_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = s_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
  // Both ends are inclusive. An empty or single-value range returns lo without drawing, so such a
  // call leaves the sequence where it was.
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(next() % span);
}

std::string faceTowards(Cell from, double r, double c) {
  const double dr = r - from.r, dc = c - from.c;
  // Ties go to the horizontal, and a target on the cell itself gives "right". From (5,5), the
  // point (3,6) has dr = -2 and dc = 1, hence "up", while (4,6) is a tie, hence "right".
  if (std::fabs(dc) >= std::fabs(dr)) return dc < 0 ? "left" : "right";
  return dr < 0 ? "up" : "down";
}

// reserved_ and used_ take their size from t_, and members are initialised in declaration order,
// so t_ must stay declared before both. salt_ is a scrambled seed, which keeps noise() apart from
// the draws of rng_.
Field::Field(int rows, int cols, std::uint64_t seed, K ground)
    : rows_(rows),
      cols_(cols),
      rng_(seed),
      salt_(mix(seed)),
      t_(static_cast<std::size_t>(rows) * cols, ground),
      reserved_(t_.size(), false),
      used_(t_.size(), false) {}

// Blends random values at the corners of a coarse lattice, then adds a second layer at half the
// scale. The weights 0.7 and 0.3 sum to 1, so the result stays between 0 and 1. Calls with
// different salts give unrelated patterns for the same map.
double Field::noise(int r, int c, int scale, int salt) const {
  auto octave = [&](int s) {
    // scale / 2 is 0 for a scale of 1, which would divide by zero below.
    s = std::max(1, s);
    // With s = 3, row 7 falls in lattice row 2 at fraction 1/3, which smooth() turns into about
    // 0.26.
    const int iy = r / s, ix = c / s;
    const double ty = smooth(static_cast<double>(r % s) / s), tx = smooth(static_cast<double>(c % s) / s);
    auto corner = [&](int y, int x) {
      // Salt, row and column sit in separate bit ranges, so lattice points do not share a hash
      // input while coordinates stay below 2^24. Adjacent lattice squares hash the same shared
      // corners, which makes the pattern continuous across them.
      return unitOf(mix(salt_ ^ (static_cast<std::uint64_t>(salt) << 48) ^ (static_cast<std::uint64_t>(y) << 24) ^
                        static_cast<std::uint64_t>(x)));
    };
    const double top = corner(iy, ix) * (1 - tx) + corner(iy, ix + 1) * tx;
    const double bottom = corner(iy + 1, ix) * (1 - tx) + corner(iy + 1, ix + 1) * tx;
    return top * (1 - ty) + bottom * ty;
  };
  return octave(scale) * 0.7 + octave(scale / 2) * 0.3;
}

void Field::patches(K k, double threshold, int scale, int salt, const std::function<bool(K)>& over) {
  // A higher threshold paints fewer cells. The filter sees the grid as it is now, so the order of
  // several patches calls matters where they overlap.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c)
      if (noise(r, c, scale, salt) > threshold && over(at(r, c))) set(r, c, k);
}

// Grows a ragged patch by taking a random cell from the frontier each time. It ends up smaller
// than size when the filter or the grid edge hems it in, and paints nothing if the filter refuses
// the starting cell.
void Field::blob(K k, int r, int c, int size, const std::function<bool(K)>& over) {
  std::vector<bool> seen(t_.size(), false);
  std::vector<Cell> frontier{{r, c}};
  int placed = 0;
  while (placed < size && !frontier.empty()) {
    const std::size_t i = static_cast<std::size_t>(rng_.range(0, static_cast<int>(frontier.size()) - 1));
    const Cell p = frontier[i];
    // Moving the last entry into the gap removes the pick in constant time; order is irrelevant
    // because picks are random.
    frontier[i] = frontier.back();
    frontier.pop_back();
    // Neighbours are pushed unchecked, so off-grid cells and duplicates are dropped here and do
    // not count towards size.
    if (!in(p.r, p.c) || seen[idx(p.r, p.c)]) continue;
    seen[idx(p.r, p.c)] = true;
    // A refused cell is marked as seen but not expanded, so the patch cannot jump across terrain
    // the filter rejects.
    if (!over(at(p.r, p.c))) continue;
    set(p.r, p.c, k);
    ++placed;
    frontier.push_back({p.r - 1, p.c});
    frontier.push_back({p.r + 1, p.c});
    frontier.push_back({p.r, p.c - 1});
    frontier.push_back({p.r, p.c + 1});
  }
}

void Field::blobs(K k, int count, int minSize, int maxSize, int r0, int c0, int r1, int c1,
                  const std::function<bool(K)>& over) {
  // The corner bounds are inclusive and clipped to the grid, so a region may hang over the edge.
  for (int i = 0; i < count; ++i)
    blob(k, rng_.range(std::max(0, r0), std::min(rows_ - 1, r1)), rng_.range(std::max(0, c0), std::min(cols_ - 1, c1)),
         rng_.range(minSize, maxSize), over);
}

// A 4-connected winding line from a to b: it advances along the longer axis
// and drifts sideways in runs.
std::vector<Cell> Field::meander(Cell a, Cell b, int wiggle) {
  const bool alongRows = std::abs(b.r - a.r) >= std::abs(b.c - a.c);
  // At least 1, because len divides below. When a equals b the result is two cells: a and the one
  // beneath it.
  const int len = std::max(1, alongRows ? std::abs(b.r - a.r) : std::abs(b.c - a.c));
  const int step = (alongRows ? b.r - a.r : b.c - a.c) >= 0 ? 1 : -1;
  std::vector<Cell> out;
  int drift = 0, offset = 0;
  int prevSide = 0;
  for (int k = 0; k <= len; ++k) {
    if (k > 0 && k < len) {
      // drift is kept until the next one-in-three redraw, which gives runs instead of jitter; the
      // clamp holds the line within wiggle of the straight course.
      if (rng_.chance(1, 3)) drift = rng_.range(-1, 1);
      offset = std::clamp(offset + drift, -wiggle, wiggle);
    } else if (k == len) {
      // Dropping the offset on the last step makes the line end exactly on b.
      offset = 0;
    }
    const int along = (alongRows ? a.r : a.c) + step * k;
    // The straight course in integer steps: from (0,0) to (8,4), step 3 gives 4 * 3 / 8 = 1.
    const int ideal = (alongRows ? a.c : a.r) + ((alongRows ? b.c - a.c : b.r - a.r) * k) / len;
    const int side = ideal + offset;
    if (k > 0) {
      // Fill sideways so the line stays 4-connected.
      const int s = side > prevSide ? 1 : -1;
      // Moving from side 2 to side 4 on row 5 adds (5,2) and (5,3) here, and (5,4) follows below.
      // The wiggle can carry cells off the grid, so users of the line must check bounds.
      for (int x = prevSide; x != side; x += s) out.push_back(alongRows ? Cell{along, x} : Cell{x, along});
    }
    out.push_back(alongRows ? Cell{along, side} : Cell{side, along});
    prevSide = side;
  }
  return out;
}

void Field::ridge(Cell a, Cell b, int width, int passes, K core, K passKind) {
  const std::vector<Cell> line = meander(a, b, std::max(1, width));
  // A width of 2 or more makes the core a plus of five cells around each line cell; a narrower
  // ridge has a core one cell thick.
  const int coreR = width >= 2 ? 1 : 0;
  for (const Cell& p : line)
    for (int dr = -width; dr <= width; ++dr)
      for (int dc = -width; dc <= width; ++dc) {
        const int d = std::abs(dr) + std::abs(dc);
        const int r = p.r + dr, c = p.c + dc;
        if (!in(r, c)) continue;
        const K here = at(r, c);
        // The core runs over anything except town walls, gates and passes, including slopes laid
        // for an earlier line cell. Slopes replace only open ground and forest, so they leave
        // water and buildings alone.
        if (d <= coreR) {
          if (here != Wall && here != Gate && here != Pass) set(r, c, core);
        } else if (d <= width && (isGround(here) || here == Forest)) {
          set(r, c, (d == width && rng_.chance(1, 3)) ? Forest : Hill);
        }
      }
  // Passes: the crags near evenly spaced points of the line give way.
  for (int k = 0; k < passes; ++k) {
    // Splits the line into passes + 1 parts: with 30 cells and 2 passes the gaps sit at indices 10
    // and 20.
    const std::size_t at_ = line.size() * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(passes + 1);
    for (std::size_t j = at_ > 1 ? at_ - 1 : 0; j <= std::min(line.size() - 1, at_ + 1); ++j)
      for (int dr = -coreR - 1; dr <= coreR + 1; ++dr)
        for (int dc = -coreR - 1; dc <= coreR + 1; ++dc) {
          // The cleared square reaches one cell beyond the core so that no crag is left at its
          // rim. Only cells of the core kind change.
          const int r = line[j].r + dr, c = line[j].c + dc;
          if (in(r, c) && (at(r, c) == core)) set(r, c, j == at_ && dr == 0 && dc == 0 ? passKind : Hill);
        }
  }
}

// Works in coordinates along (i) and across (j) the flow, so one body serves both directions.
// Returns the along position of each crossing, in order of k.
std::vector<int> Field::river(bool vertical, int pos, int width, int wander, K water, int crossings, bool fords,
                              int from, int to) {
  const int len = vertical ? rows_ : cols_;
  const int across = vertical ? cols_ : rows_;
  // A negative or too large end means the river runs to the map edge.
  if (to < 0 || to >= len) to = len - 1;
  auto put = [&](int i, int j, K k) {
    if (vertical) set(i, j, k);
    else set(j, i, k);
  };
  // Both lambdas must be written before the vector named at, which hides the method of that name
  // further down; past that point cells are read through get.
  auto get = [&](int i, int j) { return vertical ? at(i, j) : at(j, i); };
  // Each row starts with an empty band, lo above hi, and keeps it if it lies outside from..to.
  std::vector<std::pair<int, int>> runs(static_cast<std::size_t>(len), {0, -1});
  int offset = 0, drift = 0, prevCentre = pos, still = 0;
  for (int i = from; i <= to; ++i) {
    if (i > from) {
      if (rng_.chance(1, 3)) drift = rng_.range(-1, 1);
      // A shift only after a straight run, so a narrow stream never folds on itself.
      if (drift != 0 && still >= 2 && std::abs(offset + drift) <= wander) {
        offset += drift;
        still = 0;
      } else {
        ++still;
      }
    }
    // The centre stays one cell off either edge. This needs across to be at least 3, as clamp
    // requires ordered bounds.
    const int centre = std::clamp(pos + offset, 1, across - 2);
    // An even width puts its extra cell on the high side: 3 covers -1..+1 and 4 covers -1..+2.
    int lo = centre - (width - 1) / 2, hi = centre + width / 2;
    // With width 1 and a shift from 5 to 6, this row gets both 5 and 6, so the water meets the row
    // before along an edge and not just at a corner.
    if (i > from) {
      // Keep the band 4-connected where it shifts.
      lo = std::min(lo, prevCentre - (width - 1) / 2);
      hi = std::max(hi, prevCentre + width / 2);
    }
    lo = std::max(0, lo);
    hi = std::min(across - 1, hi);
    for (int j = lo; j <= hi; ++j) put(i, j, water);
    // Stored after clipping, so the shoals and crossings below can use these bounds without
    // further checks.
    runs[static_cast<std::size_t>(i)] = {lo, hi};
    prevCentre = centre;
  }
  // Shoals along the banks of a broad river.
  if (width >= 3)
    for (int i = from; i <= to; ++i) {
      const auto [lo, hi] = runs[static_cast<std::size_t>(i)];
      if (rng_.chance(1, 5)) put(i, lo, Shoal);
      if (rng_.chance(1, 5)) put(i, hi, Shoal);
    }
  std::vector<int> at;
  const int span = to - from + 1;
  for (int k = 0; k < crossings; ++k) {
    // Crossings are spread evenly with a jitter of one: a span of 20 with one crossing aims at
    // from + 10. The clamp after it keeps a neighbouring row on both sides.
    int i = from + span * (k + 1) / (crossings + 1) + rng_.range(-1, 1);
    i = std::clamp(i, from + 1, to - 1);
    // Cross where the band runs straight, so the crossing spans it in one line.
    auto straight = [&](int j) {
      return j > from && j < to && runs[static_cast<std::size_t>(j)] == runs[static_cast<std::size_t>(j - 1)] &&
             runs[static_cast<std::size_t>(j)] == runs[static_cast<std::size_t>(j + 1)];
    };
    // Looks up to three rows away, nearest first; if no row is straight, the crossing stays where
    // it was aimed.
    for (int d = 0; d <= 3; ++d) {
      if (straight(i + d)) { i += d; break; }
      if (straight(i - d)) { i -= d; break; }
    }
    const auto [lo, hi] = runs[static_cast<std::size_t>(i)];
    // With fords on, crossings alternate and begin with a bridge.
    const K kind = (fords && k % 2 == 1) ? Shoal : Bridge;
    // Bank shoals count as part of the band, or the crossing would stop short of the shore. If two
    // crossings land on the same row, an earlier bridge stays, and the row is returned twice.
    for (int j = lo; j <= hi; ++j)
      if (get(i, j) == water || get(i, j) == Shoal) put(i, j, kind);
    at.push_back(i);
  }
  return at;
}

void Field::lake(int r, int c, int ry, int rx, K water, K shore) {
  // Two cells of margin leave room for the uneven outline and the shore ring.
  for (int y = r - ry - 2; y <= r + ry + 2; ++y)
    for (int x = c - rx - 2; x <= c + rx + 2; ++x) {
      if (!in(y, x)) continue;
      const double dy = static_cast<double>(y - r) / std::max(1, ry), dx = static_cast<double>(x - c) / std::max(1, rx);
      // Squared distance scaled so that 1 is the ellipse, shifted by up to 0.35 either way. A cell
      // right on the ellipse with noise 0.4 gets 1 - 0.07 = 0.93 and becomes water; the centre
      // stays below 1 and is always water.
      const double d = dy * dy + dx * dx + (noise(y, x, 3, 71) - 0.5) * 0.7;
      // Water replaces whatever is there, while the shore takes only open ground and forest.
      // Passing the same kind for both leaves out the ring.
      if (d < 1) set(y, x, water);
      else if (d < 1.6 && shore != water && (isGround(at(y, x)) || at(y, x) == Forest)) set(y, x, shore);
    }
}

void Field::coast(char side, int depth, int boats, int islands) {
  const bool rowsAlong = side == 'L' || side == 'R';  // the shore runs along the rows
  const int len = rowsAlong ? rows_ : cols_;
  const int across = rowsAlong ? cols_ : rows_;
  // A side other than 'L', 'R' or 'B' is handled as the top edge.
  const bool far = side == 'R' || side == 'B';
  auto cellOf = [&](int i, int d) -> Cell {
    // d = distance from the sea-side edge.
    const int j = far ? across - 1 - d : d;
    return rowsAlong ? Cell{i, j} : Cell{j, i};
  };
  int offset = 0, drift = 0;
  std::vector<int> shore(static_cast<std::size_t>(len));
  for (int i = 0; i < len; ++i) {
    if (rng_.chance(1, 3)) drift = rng_.range(-1, 1);
    offset = std::clamp(offset + drift, -2, 2);
    // Every row along the shore keeps at least one sea cell, so shore[i] - 1 below is a valid
    // distance.
    const int d = std::max(1, depth + offset);
    for (int k = 0; k < d; ++k) {
      const Cell p = cellOf(i, k);
      set(p.r, p.c, River);
    }
    const Cell beach = cellOf(i, d);
    if (in(beach.r, beach.c) && (isGround(at(beach.r, beach.c)) || at(beach.r, beach.c) == Forest))
      set(beach.r, beach.c, Shoal);
    shore[static_cast<std::size_t>(i)] = d;
  }
  for (int b = 0; b < boats; ++b) {
    const int i = len * (b + 1) / (boats + 1);
    // The last sea cell before the beach, so a boat lies against the shore. Boats come before
    // islands, whose filter accepts only River and so leaves boats in place.
    const Cell p = cellOf(i, shore[static_cast<std::size_t>(i)] - 1);
    if (in(p.r, p.c) && at(p.r, p.c) == River) set(p.r, p.c, Boat);
  }
  for (int k = 0; k < islands; ++k) {
    const int i = rng_.range(2, len - 3);
    // Halfway between the map edge and the shore, so the island starts in the water.
    const int d = std::max(1, shore[static_cast<std::size_t>(i)] / 2);
    const Cell p = cellOf(i, d);
    blob(Grass, p.r, p.c, rng_.range(4, 9), [](K k) { return k == River; });
    for (int y = p.r - 3; y <= p.r + 3; ++y)
      for (int x = p.c - 3; x <= p.c + 3; ++x)
        if (in(y, x) && at(y, x) == Grass && rng_.chance(1, 3)) set(y, x, Forest);
  }
}

void Field::village(int r, int c, int houses) {
  if (!in(r, c)) return;
  set(r, c, Village);
  int placed = 0;
  // Bounded at eight tries per house, so a cramped site ends with fewer houses instead of looping
  // on. Neither the centre nor a finished house passes the ground test, so they are not built
  // over.
  for (int tries = 0; tries < houses * 8 && placed < houses; ++tries) {
    const int y = r + rng_.range(-2, 2), x = c + rng_.range(-2, 2);
    if (!in(y, x) || !(isGround(at(y, x)) || at(y, x) == Forest)) continue;
    set(y, x, Houses);
    ++placed;
  }
  for (int k = 0; k < houses; ++k) {
    // Turns some plain around the houses into grass; misses are not retried.
    const int y = r + rng_.range(-3, 3), x = c + rng_.range(-3, 3);
    if (in(y, x) && at(y, x) == Plain) set(y, x, Grass);
  }
}

// Lays the town in layers, each overwriting the last: walls and streets, houses, keep, barracks,
// storehouse, moat, gates. Returns the passage cells in the order of the letters in gates.
std::vector<Cell> Field::city(int r0, int c0, int r1, int c1, const std::string& gates, bool moat) {
  std::vector<Cell> passages;
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      if (!in(r, c)) continue;
      const bool edge = r == r0 || r == r1 || c == c0 || c == c1;
      set(r, c, edge ? Wall : Street);
    }
  // Houses, keep and gates share these middles, so each gate opens onto a street that leads to the
  // centre.
  const int midR = (r0 + r1) / 2, midC = (c0 + c1) / 2;
  // Blocks of houses between the streets; the streets through the middle stay open.
  for (int r = r0 + 1; r < r1; ++r)
    for (int c = c0 + 1; c < c1; ++c) {
      if (r == midR || c == midC) continue;
      // Keeps a street grid at row offsets 1, 4, 7 and column offsets 1, 5, 9 from the wall, which
      // includes a lane just inside the top and left walls.
      if ((r - r0) % 3 == 1 || (c - c0) % 4 == 1) continue;
      if (rng_.chance(3, 4)) set(r, c, Houses);
    }
  // The keep in the middle, barracks in the corners, a storehouse beside the keep.
  set(midR, midC, Keep);
  // From 9 rows by 11 columns the keep grows to two by two. It extends down and right, which
  // leaves the cell up and left of it for the storehouse.
  if (r1 - r0 >= 8 && c1 - c0 >= 10) {
    set(midR, midC + 1, Keep);
    set(midR + 1, midC, Keep);
    set(midR + 1, midC + 1, Keep);
  }
  for (const Cell& k : {Cell{r0 + 1, c0 + 1}, Cell{r0 + 1, c1 - 1}, Cell{r1 - 1, c0 + 1}, Cell{r1 - 1, c1 - 1}})
    if (rng_.chance(2, 3)) set(k.r, k.c, Barrack);
  set(midR - 1, midC - 1, Treasure);
  // The opening itself becomes Pass, and the Gate kind goes to the two towers beside it.
  auto gate = [&](Cell passage, Cell towerA, Cell towerB, Cell outside) {
    set(towerA.r, towerA.c, Gate);
    set(towerB.r, towerB.c, Gate);
    set(passage.r, passage.c, Pass);
    passages.push_back(passage);
    if (moat) set(outside.r, outside.c, Bridge);
  };
  // The moat must be dug before the gates are set, or it would overwrite their bridges. Parts
  // beyond the map edge are left out.
  if (moat) {
    for (int r = r0 - 1; r <= r1 + 1; ++r)
      for (int c = c0 - 1; c <= c1 + 1; ++c)
        if ((r == r0 - 1 || r == r1 + 1 || c == c0 - 1 || c == c1 + 1) && in(r, c)) set(r, c, Moat);
  }
  for (char g : gates) {
    switch (g) {
      case 'T': gate({r0, midC}, {r0, midC - 1}, {r0, midC + 1}, {r0 - 1, midC}); break;
      case 'B': gate({r1, midC}, {r1, midC - 1}, {r1, midC + 1}, {r1 + 1, midC}); break;
      case 'L': gate({midR, c0}, {midR - 1, c0}, {midR + 1, c0}, {midR, c0 - 1}); break;
      case 'R': gate({midR, c1}, {midR - 1, c1}, {midR + 1, c1}, {midR, c1 + 1}); break;
      default: break;
    }
  }
  return passages;
}

void Field::camp(int r0, int c0, int r1, int c1, const std::string& gates) {
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) {
      if (!in(r, c)) continue;
      const bool edge = r == r0 || r == r1 || c == c0 || c == c1;
      if (edge) set(r, c, Fence);
      else set(r, c, ((r - r0) % 2 == 1 && (c - c0) % 2 == 1 && rng_.chance(2, 3)) ? Barrack : Plain);
    }
  const int midR = (r0 + r1) / 2, midC = (c0 + c1) / 2;
  for (char g : gates) {
    switch (g) {
      case 'T': set(r0, midC, Abatis); break;
      case 'B': set(r1, midC, Abatis); break;
      case 'L': set(midR, c0, Abatis); break;
      case 'R': set(midR, c1, Abatis); break;
      default: break;
    }
  }
  // Needs at least five cells each way, and replaces a tent if one stands in the middle.
  if (r1 - r0 >= 4 && c1 - c0 >= 4) set(midR, midC, Treasure);
}

void Field::cave(double threshold, int scale) {
  // Later routes cut through rock by connect() then leave cave floor behind. The loop below
  // repaints the whole grid, so call this before any other painter.
  openRock_ = Cave;
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) set(r, c, noise(r, c, scale, 5) > threshold ? Rock : Cave);
}

// Floods outwards in four directions and returns a mask indexed like the grid. The mask is all
// false when the start is not walkable or is itself blocked; blocked cells off the grid are
// ignored.
std::vector<bool> Field::reach(Cell from, const std::vector<Cell>& extraBlocked) const {
  std::vector<bool> seen(t_.size(), false);
  std::vector<bool> blocked(t_.size(), false);
  for (const Cell& b : extraBlocked)
    if (in(b.r, b.c)) blocked[idx(b.r, b.c)] = true;
  if (!walk(from.r, from.c) || blocked[idx(from.r, from.c)]) return seen;
  std::queue<Cell> q;
  q.push(from);
  seen[idx(from.r, from.c)] = true;
  while (!q.empty()) {
    const Cell p = q.front();
    q.pop();
    for (const Cell d : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
      const int r = p.r + d.r, c = p.c + d.c;
      // walk() is asked first because neighbours can lie off the grid, where idx must not be used.
      if (!walk(r, c) || seen[idx(r, c)] || blocked[idx(r, c)]) continue;
      seen[idx(r, c)] = true;
      q.push({r, c});
    }
  }
  return seen;
}

// Joins every anchor on the grid to the ground around the first one, changing only cells that
// cannot be walked.
void Field::connect(const std::vector<Cell>& anchors) {
  if (anchors.empty()) return;
  // Anchors are opened first, so the flood from the first one has a walkable cell to start on.
  for (const Cell& a : anchors)
    if (in(a.r, a.c) && !walk(a.r, a.c)) set(a.r, a.c, opened(at(a.r, a.c), openRock_));
  for (std::size_t k = 1; k < anchors.size(); ++k) {
    // Recomputed for each anchor because the route cut before it may have joined more ground.
    const std::vector<bool> main = reach(anchors[0]);
    const Cell a = anchors[k];
    if (!in(a.r, a.c) || main[idx(a.r, a.c)]) continue;
    // Cheapest way from the anchor to the main ground, where stepping over an
    // obstacle costs much more than walking round it.
    const int inf = std::numeric_limits<int>::max();
    std::vector<int> dist(t_.size(), inf);
    std::vector<int> prev(t_.size(), -1);
    using Item = std::pair<int, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> pq;
    dist[idx(a.r, a.c)] = 0;
    pq.push({0, static_cast<int>(idx(a.r, a.c))});
    int goal = -1;
    while (!pq.empty()) {
      const auto [d, i] = pq.top();
      pq.pop();
      // Improved cells are queued again rather than updated, so entries with an outdated distance
      // are skipped.
      if (d != dist[static_cast<std::size_t>(i)]) continue;
      // Cells leave the queue in order of cost, so the first one on the main ground ends the
      // cheapest route.
      if (main[static_cast<std::size_t>(i)]) {
        goal = i;
        break;
      }
      const int r = i / cols_, c = i % cols_;
      for (const Cell s : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
        const int y = r + s.r, x = c + s.c;
        if (!in(y, x)) continue;
        const int j = static_cast<int>(idx(y, x));
        // Crossing a wall one cell thick costs 12 + 1 = 13, so a detour of 12 steps is preferred
        // and one of 14 is not.
        const int nd = d + (walk(y, x) ? 1 : 12);
        if (nd < dist[static_cast<std::size_t>(j)]) {
          dist[static_cast<std::size_t>(j)] = nd;
          prev[static_cast<std::size_t>(j)] = i;
          pq.push({nd, j});
        }
      }
    }
    // Follows prev from the main ground back to the anchor, whose -1 ends the loop. If no route
    // was found, goal is still -1 and nothing changes.
    for (int i = goal; i >= 0; i = prev[static_cast<std::size_t>(i)]) {
      const int r = i / cols_, c = i % cols_;
      if (!walk(r, c)) set(r, c, opened(at(r, c), openRock_));
    }
  }
}

// Picks by row and column distance among free cells reachable from the given cell. If none
// qualifies it returns want unchanged, so callers cannot tell failure from the result. The cell is
// not marked as used.
Cell Field::nearestFree(Cell want, Cell from) const {
  const std::vector<bool> ok = reach(from);
  Cell best = want;
  int bestD = std::numeric_limits<int>::max();
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < cols_; ++c) {
      if (!placeable(r, c) || !ok[idx(r, c)] || reserved(r, c) || used(r, c)) continue;
      const int d = std::abs(r - want.r) + std::abs(c - want.c);
      // The strict comparison lets the first cell in row order win a tie: around (5,5), (4,5) is
      // chosen over (5,4).
      if (d < bestD) {
        bestD = d;
        best = {r, c};
      }
    }
  return best;
}

std::vector<Cell> Field::drawUp(const std::vector<Anchor>& anchors, int count, Cell reachableFrom) {
  // One flood serves all anchors, since nothing below changes terrain.
  const std::vector<bool> ok = reach(reachableFrom);
  std::vector<Cell> out;
  auto good = [&](int r, int c) { return placeable(r, c) && ok[idx(r, c)] && !reserved(r, c) && !used(r, c); };
  for (std::size_t a = 0; a < anchors.size() && static_cast<int>(out.size()) < count; ++a) {
    // The last anchor ignores its quota and takes the remainder, including what earlier groups
    // failed to place. With a count of 10 and quotas 4 and 3 before it, it gets 3.
    const int want = a + 1 == anchors.size() ? count - static_cast<int>(out.size())
                                             : std::min(anchors[a].quota, count - static_cast<int>(out.size()));
    const Cell start = nearestFree(anchors[a].at, reachableFrom);
    // Nearest first over walkable ground, so a group stays on its side of a river or wall.
    std::vector<bool> seen(t_.size(), false);
    std::queue<Cell> q;
    q.push(start);
    seen[idx(start.r, start.c)] = true;
    int got = 0;
    while (!q.empty() && got < want) {
      const Cell p = q.front();
      q.pop();
      // Marked at once, so later anchors and later calls skip this cell. A cell that is not good
      // is still expanded below, so the search passes through occupied ground.
      if (good(p.r, p.c)) {
        used_[idx(p.r, p.c)] = true;
        out.push_back(p);
        ++got;
      }
      for (const Cell d : {Cell{-1, 0}, Cell{0, 1}, Cell{1, 0}, Cell{0, -1}}) {
        const int r = p.r + d.r, c = p.c + d.c;
        if (!walk(r, c) || seen[idx(r, c)]) continue;
        seen[idx(r, c)] = true;
        q.push({r, c});
      }
    }
  }
  // Also reached when there are no anchors but count is positive. Cells taken before the exception
  // stay marked in used_.
  if (static_cast<int>(out.size()) < count)
    throw std::runtime_error("no room for " + std::to_string(count) + " start cells (found " +
                             std::to_string(out.size()) + ")");
  return out;
}

}  // namespace mapgen
