#pragma once
// Writes a built map as a TMX file the Tiled editor opens: orthogonal,
// 48 x 48 tiles, one CSV tile layer per terrain the map uses (named as the
// terrain), the three start object groups and the "SmallMap" property. Every
// layer paints with the tile of its own terrain from the shared tileset
// "terrain.tsx", so the editor shows the field as the game reads it.
#include <string>

#include "Maps.h"

namespace mapgen {

inline constexpr int kTile = 48;
// The editor's tileset: one tile per terrain kind, in kind order.
inline constexpr const char* kTilesetFile = "terrain.tsx";
inline constexpr const char* kTilesetImage = "terrain.png";
inline constexpr int kTilesetColumns = 11;

// The minimap picture the map names, relative to the map folder.
std::string smallMapPath(int number);

std::string writeTmx(const BuiltMap& map);
std::string writeTileset();

}  // namespace mapgen
