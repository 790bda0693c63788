#pragma once
// The battlefield being generated: a grid of terrain kinds, the features that
// shape it (ground patches, forests, ridges, streams, rivers, lakes, coasts,
// villages, walled cities, camps, caves) and the three start groups.
//
// Cells here are 0-based (r, c) with r = 0 the top row; the game counts from 1.
// Everything random comes from the field's own seeded generator, with integer
// arithmetic only, so a run repeats byte for byte on every machine.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mapgen {

// The terrain kinds, one per row of the terrain table.
enum K : std::uint8_t {
  Plain, Grass, Waste, Forest, Hill, Rock, Cliff, River, Brook, Moat, Pool, Pond, Shoal, Swamp, Snow, Bridge,
  Wall, Gate, Street, Keep, Pass, Barrack, Village, Houses, Treasure, Cave, Fire, FireTrap, Altar, Boat,
  BurningBoat, Fence, Abatis, kKinds
};

// The terrain name as the tile layer is called ("平原", "大河" ...).
const char* terrainName(K k);
// Whether units may enter a cell of that terrain; set from the terrain table.
bool isWalkable(K k);
void setWalkable(K k, bool walkable);

// A small deterministic generator (SplitMix64).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next();
  // Whole number in [lo, hi].
  int range(int lo, int hi);
  // A chance of num in den.
  bool chance(int num, int den) { return range(1, den) <= num; }

 private:
  std::uint64_t s_;
};

struct Cell {
  int r = 0, c = 0;
  bool operator==(const Cell&) const = default;
};

// One start object: its cell and the facing the unit starts with.
struct Start {
  Cell cell;
  std::string dir;
};

// Where a start group is drawn up: cells are taken nearest first from each
// anchor in turn, `quota` from each (the last anchor takes the rest).
struct Anchor {
  Cell at;
  int quota = 0;
};

class Field {
 public:
  Field(int rows, int cols, std::uint64_t seed, K ground = Plain);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Rng& rng() { return rng_; }

  bool in(int r, int c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }
  K at(int r, int c) const { return t_[idx(r, c)]; }
  void set(int r, int c, K k) {
    if (in(r, c)) t_[idx(r, c)] = k;
  }
  bool walk(int r, int c) const { return in(r, c) && isWalkable(at(r, c)); }
  // Cells a unit may start on: walkable, never the last row or column.
  bool placeable(int r, int c) const { return walk(r, c) && r < rows_ - 1 && c < cols_ - 1; }

  // A smooth noise in [0, 1) over the grid; `scale` is the size of its features in cells.
  double noise(int r, int c, int scale, int salt) const;

  // ---- features --------------------------------------------------------------

  // Cells whose noise is above `threshold` and whose terrain passes `over` become `k`.
  void patches(K k, double threshold, int scale, int salt, const std::function<bool(K)>& over);
  // A blob of about `size` cells grown from (r, c) over cells that pass `over`.
  void blob(K k, int r, int c, int size, const std::function<bool(K)>& over);
  // `count` blobs of `minSize`..`maxSize` cells, centred inside the rectangle.
  void blobs(K k, int count, int minSize, int maxSize, int r0, int c0, int r1, int c1,
             const std::function<bool(K)>& over);
  // A mountain chain from a to b: impassable crags in the middle, hills on its
  // flanks, with `passes` gaps of hills (or of `passKind`) across it.
  void ridge(Cell a, Cell b, int width, int passes, K core = Rock, K passKind = Hill);
  // A winding band of `width` cells of water `water` across the map, vertical
  // (top to bottom) or horizontal, centred near `pos`; `crossings` bridges and
  // fords cross it at even spacing. Returns the rows (or columns) of the crossings.
  std::vector<int> river(bool vertical, int pos, int width, int wander, K water, int crossings, bool fords,
                         int from = 0, int to = -1);
  // A lake with a ragged shore of `shore` around it.
  void lake(int r, int c, int ry, int rx, K water, K shore);
  // Sea along one side ('L', 'R', 'T', 'B'), about `depth` cells deep, with a
  // beach of shoals, boats moored off it and small islands.
  void coast(char side, int depth, int boats, int islands);
  // A hamlet: a village square with houses and fields around it.
  void village(int r, int c, int houses);
  // A walled city on the rectangle (outer wall cells), gates on the sides
  // named in `gates` ("LRTB"), each a passage flanked by two gate towers; a
  // moat one cell outside the wall with bridges before the gates when `moat`.
  // Inside: streets, blocks of houses, the keep in the middle, barracks and a
  // storehouse. Returns the passage cells.
  std::vector<Cell> city(int r0, int c0, int r1, int c1, const std::string& gates, bool moat);
  // A field camp: a palisade on the rectangle with abatis openings on the
  // sides named in `gates`, tents inside.
  void camp(int r0, int c0, int r1, int c1, const std::string& gates);
  // Cave ground: rock where the noise is high, the rest floor.
  void cave(double threshold, int scale);

  // ---- start groups ------------------------------------------------------------

  // Cells that must stay free of start objects (script targets, fire cells, gates).
  void reserve(int r, int c) {
    if (in(r, c)) reserved_[idx(r, c)] = true;
  }
  bool reserved(int r, int c) const { return in(r, c) && reserved_[idx(r, c)]; }

  // Makes every anchor reachable from the first over walkable ground, cutting
  // bridges, fords, passes and breaches through what stands between.
  void connect(const std::vector<Cell>& anchors);
  // The nearest placeable, free cell to (r, c) in the ground reachable from `from`.
  Cell nearestFree(Cell want, Cell from) const;

  // Draws up a group: `count` cells nearest first around the anchors.
  std::vector<Cell> drawUp(const std::vector<Anchor>& anchors, int count, Cell reachableFrom);
  void take(Cell c) { used_[idx(c.r, c.c)] = true; }
  bool used(int r, int c) const { return in(r, c) && used_[idx(r, c)]; }

  // Cells reachable from `from` over walkable ground.
  std::vector<bool> reach(Cell from, const std::vector<Cell>& extraBlocked = {}) const;

  const std::vector<K>& cells() const { return t_; }

 private:
  std::size_t idx(int r, int c) const { return static_cast<std::size_t>(r) * cols_ + c; }
  std::vector<Cell> meander(Cell a, Cell b, int wiggle);

  int rows_, cols_;
  Rng rng_;
  std::uint64_t salt_;
  std::vector<K> t_;
  std::vector<bool> reserved_, used_;
  K openRock_ = Hill;  // what crags become where a route is cut (cave floor underground)
};

// Facing from a cell towards a point: the larger of the two distances decides.
std::string faceTowards(Cell from, double r, double c);

}  // namespace mapgen
