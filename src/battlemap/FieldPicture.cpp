/*
 * Produces the sprite shown as a battle field, either cut from a stored sheet or painted pixel by
 * pixel. create turns the map id into sheet and frame names with sheetFor and tries that frame
 * first. Failing that, drawFromTerrain walks the grid held by battle::MapUtils, and drawCell
 * paints each cell into an in-memory Canvas with a base colour from terrainColor. The painted path
 * uses the loaded grid and not the map id, so the map must be loaded before create is called.
 */
#include "battlemap/FieldPicture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "battle/MapConst.h"
#include "battle/MapUtils.h"
#include "core/ResMgr.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "rules/MapTileInfo.h"

namespace battlemap::FieldPicture {

namespace {

// The marks in drawCell use fixed pixel offsets, such as 24 for the middle, that fit a 48 px cell;
// another block width would put them off centre.
constexpr int kCell = battle::MapConst::BLOCK_WIDTH;

// An RGBA picture being drawn, top-left origin.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 4, 0) {}

  // Pixels outside the picture are dropped, so a mark may run over its edge. Nothing is clipped at
  // a cell's own border.
  void set(int x, int y, engine::Color4B c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    std::uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
  }
  void fill(int x, int y, int w, int h, engine::Color4B c) {
    for (int yy = std::max(0, y); yy < std::min(h_, y + h); ++yy)
      for (int xx = std::max(0, x); xx < std::min(w_, x + w); ++xx) set(xx, yy, c);
  }
  const std::uint8_t* data() const { return px_.data(); }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// Scales each channel and rounds: 150 at 0.7 becomes 105. The result is opaque whatever alpha came
// in.
engine::Color4B shade(engine::Color4B c, double k) {
  auto ch = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(std::lround(v * k)), 0, 255));
  };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// Moves each channel the fraction t of the way to white: 100 at 0.35 becomes 154. Nothing is
// clamped, so t must lie in 0..1.
engine::Color4B lift(engine::Color4B c, double t) {
  auto ch = [t](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255 - v) * t)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// One cell: its colour, a one-pixel darker edge so the grid reads, and a mark
// that tells what the terrain does.
void drawCell(Canvas& c, int x0, int y0, const rules::MapTileRow& tile) {
  const engine::Color4B base = terrainColor(tile.name);
  const engine::Color4B dark = shade(base, 0.7);
  c.fill(x0, y0, kCell, kCell, base);
  // Only the bottom row and the right column are darkened, so two neighbours share one grid line
  // instead of showing two.
  c.fill(x0, y0 + kCell - 1, kCell, 1, shade(base, 0.78));
  c.fill(x0 + kCell - 1, y0, 1, kCell, shade(base, 0.78));

  // The first matching branch wins: an impassable water cell is hatched and gets no waves.
  if (tile.isCannotMove) {
    // Close diagonal hatching: no unit may enter.
    for (int i = -kCell; i < kCell; i += 8)
      for (int t = 0; t < kCell; ++t) {
        // Negative starts cover the lower left half: i = -40 enters the cell at its left edge in
        // row 40.
        const int x = i + t;
        if (x >= 0 && x < kCell) {
          c.set(x0 + x, y0 + t, dark);
          // Makes the stroke two pixels wide. At x = 47 this lands in the next cell, which is
          // drawn later and paints over it.
          c.set(x0 + x + 1, y0 + t, dark);
        }
      }
  } else if (tile.isRecoverTile) {
    // A small house: walls and a roof.
    const engine::Color4B wall = lift(base, 0.55);
    c.fill(x0 + 16, y0 + 22, 16, 14, wall);
    // The roof widens from 4 px at row 13 to 20 px at row 21, the last row above the walls.
    for (int r = 0; r < 9; ++r) c.fill(x0 + 24 - r - 2, y0 + 13 + r, 2 * r + 4, 1, dark);
    c.fill(x0 + 22, y0 + 28, 4, 8, dark);
  } else if (tile.waterSupport && !tile.fireSupport) {
    // Waves.
    const engine::Color4B wave = lift(base, 0.35);
    for (int row = 12; row < kCell; row += 14)
      for (int x = 4; x < kCell - 4; ++x) {
        const int y = row + static_cast<int>(std::lround(2 * std::sin(x * 0.5)));
        c.set(x0 + x, y0 + y, wave);
      }
  } else if (tile.mountainSupport) {
    // A peak.
    for (int r = 0; r < 20; ++r) c.fill(x0 + 24 - r, y0 + 14 + r, 2 * r + 1, 1, shade(base, 0.8 - r * 0.004));
  } else if (tile.name == "树林") {
    // Tree tops.
    const engine::Color4B leaf = shade(base, 0.65);
    for (auto [cx, cy] : {std::pair{14, 16}, std::pair{32, 14}, std::pair{22, 32}, std::pair{38, 34}})
      for (int dy = -5; dy <= 5; ++dy)
        for (int dx = -5; dx <= 5; ++dx)
          if (dx * dx + dy * dy <= 25) c.set(x0 + cx + dx, y0 + cy + dy, leaf);
  } else if (tile.name == "桥梁") {
    const engine::Color4B plank = shade(base, 0.75);
    for (int y = 6; y < kCell; y += 8) c.fill(x0, y0 + y, kCell, 2, plank);
  }
}

}  // namespace

std::optional<SheetName> sheetFor(std::string_view mapId) {
  std::string_view number = mapId;
  if (number.size() > 4 && number.substr(number.size() - 4) == ".tmx") number.remove_suffix(4);
  int n = 0;
  // The whole text must be a number that is not negative, so "12a" and an empty id give none.
  // "0.tmx" gives the frame "1-1.png".
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
  if (ec != std::errc() || end != number.data() + number.size() || n < 0) return std::nullopt;
  const std::string m = std::to_string(n + 1) + "-1";
  return SheetName{"quelt/tmx/map/" + m, m + ".png"};
}

engine::Color4B terrainColor(std::string_view tileName) {
  static const std::map<std::string, engine::Color4B, std::less<>> colors = {
      {"平原", {128, 172, 84}},  {"草原", {150, 190, 92}},  {"荒地", {176, 156, 104}}, {"树林", {58, 118, 56}},
      {"山地", {146, 116, 76}},  {"岩山", {116, 106, 100}}, {"山崖", {96, 84, 74}},   {"大河", {58, 108, 188}},
      {"小河", {92, 150, 212}},  {"护城河", {52, 92, 164}}, {"水池", {74, 132, 204}},  {"池塘", {70, 126, 196}},
      {"浅滩", {126, 176, 204}}, {"沼泽", {94, 114, 82}},   {"雪原", {228, 234, 240}}, {"桥梁", {164, 124, 74}},
      {"城墙", {124, 124, 128}}, {"城门", {150, 92, 52}},   {"城内", {192, 182, 162}}, {"城池", {202, 172, 122}},
      {"关隘", {172, 142, 112}}, {"兵营", {182, 132, 92}},  {"村庄", {204, 164, 104}}, {"民居", {192, 152, 122}},
      {"宝物库", {212, 182, 64}}, {"地下", {84, 74, 64}},   {"火", {232, 92, 32}},     {"火陷阱", {204, 112, 62}},
      {"祭坛", {172, 122, 172}}, {"船", {142, 102, 62}},    {"起火船", {202, 82, 42}}, {"栅栏", {132, 102, 72}},
      {"鹿砦", {152, 122, 82}},
  };
  auto it = colors.find(tileName);
  return it != colors.end() ? it->second : engine::Color4B{150, 150, 150};
}

engine::TexturePtr drawFromTerrain() {
  const int rows = battle::MapUtils::getRows();
  const int cols = battle::MapUtils::getCols();
  // At least 1 x 1, so an empty grid still has a pixel to make a texture from.
  Canvas canvas(std::max(1, cols * kCell), std::max(1, rows * kCell));
  for (int row = 1; row <= rows; ++row)
    for (int col = 1; col <= cols; ++col)
      drawCell(canvas, (col - 1) * kCell, (row - 1) * kCell, battle::MapUtils::getTileInfo(row, col));
  return engine::Texture2D::createWithPixels(canvas.data(), canvas.width(), canvas.height());
}

engine::SpritePtr create(std::string_view mapId) {
  if (auto name = sheetFor(mapId)) {
    if (engine::FileUtils::instance().isFileExist(name->sheet + ".plist")) {
      core::ResMgr::addSpriteFrames(name->sheet);
      engine::SpritePtr sprite;
      // The sprite is made before the sheet is released below, while the frame can still be found
      // by name.
      if (engine::SpriteFrameCache::instance().getSpriteFrameByName(name->frame))
        sprite = engine::Sprite::createWithSpriteFrameName(name->frame);
      core::ResMgr::removeSpriteFramesWithFile(name->sheet);
      if (sprite && sprite->getContentSize().width > 0) return sprite;
      engine::logError("field picture ", name->sheet, " has no frame ", name->frame, "; drawing the terrain");
    }
  }
  return engine::Sprite::createWithTexture(drawFromTerrain());
}

}  // namespace battlemap::FieldPicture
