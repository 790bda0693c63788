#pragma once
// The field pictures of the battle maps, drawn from the terrain of each map
// file in res/quelt/tmx/: the whole field at 48 px a cell, written as the
// one-frame sheet the battle map view loads, and the minimap at 6 px a cell.
#include <string>
#include <vector>

#include "Canvas.h"

namespace resgen {

inline constexpr int kFieldCell = 48;
inline constexpr int kSmallCell = 6;

// One battle map as its picture needs it.
struct FieldMap {
  int number = 0;  // from the file name "<number>.tmx"
  int cols = 0, rows = 0;
  // The terrain name of every cell, row by row from the top-left; "平原"
  // where no terrain layer has a tile.
  std::vector<std::string> terrain;
  std::string smallMap;  // the "SmallMap" property: the minimap's path below quelt/tmx/ ("" when none)

  const std::string& at(int row, int col) const;  // 0-based, clamped to the map
};

// Reads every "<number>.tmx" of `tmxDir`. A cell takes the terrain of the
// last layer covering it in the terrain table's order (map_tile.json of
// `dataDir`), as the game reads it. A file that does not read, is not
// orthogonal with 48 x 48 tiles, or names a minimap path that would leave the
// map folder, is reported in `problems` (and, for the path, drawn without
// its minimap).
std::vector<FieldMap> readFieldMaps(const std::string& tmxDir, const std::string& dataDir,
                                    std::vector<std::string>& problems);

// The sheet of map n ("quelt/tmx/map/<n+1>-1", without extension) and its one frame ("<n+1>-1.png").
std::string fieldSheetBase(int number);
std::string fieldFrameName(int number);

// cols x 48 by rows x 48: every cell in its terrain's colour and texture,
// faint grid lines over all.
Canvas drawFieldPicture(const FieldMap& map);
// cols x 6 by rows x 6.
Canvas drawSmallMap(const FieldMap& map);
// One 48 x 48 cell of a terrain surrounded by its own kind (the map editor's tileset).
Canvas drawTerrainSwatch(const std::string& terrain);

// The bytes of a PNG of the canvas, compressed for speed rather than size:
// the field pictures are large, and made again whenever a map changes.
std::string encodeFieldPng(const Canvas& canvas);
// The frame list of a field sheet: its one frame covering the whole texture.
std::string fieldSheetList(int number, int width, int height);

}  // namespace resgen
