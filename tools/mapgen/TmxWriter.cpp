/*
 * Builds two XML texts in memory, the map and the tileset its layers refer to, and leaves saving
 * them to the caller. Both rest on one numbering: the terrain with enum value k is tile k of the
 * tileset and appears as k + 1 in map data. The map text goes out front to back in a single pass,
 * so its header already announces counts that the later layers and object groups have to match.
 */
#include "TmxWriter.h"

#include <sstream>

namespace mapgen {

std::string smallMapPath(int number) { return "map/" + std::to_string(number) + "_small.png"; }

namespace {

// The two counters are references because ids run on across calls: layer ids continue from the
// tile layers, object ids from the previous group. An empty list still gives a group with its own
// layer id.
void objectGroup(std::ostringstream& out, int& layerId, int& objectId, const char* name,
                 const std::vector<Start>& starts) {
  out << " <objectgroup id=\"" << layerId++ << "\" name=\"" << name << "\">\n";
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The object's name is its start index, so list order matters. Cell column 3, row 2 becomes x
    // 144, y 96 with 48-pixel tiles.
    const Start& s = starts[i];
    out << "  <object id=\"" << objectId++ << "\" name=\"" << i << "\" x=\"" << s.cell.c * kTile << "\" y=\""
        << s.cell.r * kTile << "\" width=\"" << kTile << "\" height=\"" << kTile << "\">\n"
        << "   <properties>\n"
        << "    <property name=\"orientation\" value=\"" << s.dir << "\"/>\n"
        << "   </properties>\n"
        << "  </object>\n";
  }
  out << " </objectgroup>\n";
}

}  // namespace

std::string writeTmx(const BuiltMap& map) {
  const Field& f = map.field;
  bool used[kKinds] = {};
  for (K k : f.cells()) used[k] = true;
  int layers = 0;
  for (bool u : used) layers += u;
  const int objects =
      static_cast<int>(map.player.size() + map.friends.size() + map.enemy.size());

  std::ostringstream out;
  // Tile layers take ids 1 to `layers` and the three object groups the next three, hence + 4: with
  // 5 terrains in use the groups get 6 to 8 and the next free id is 9.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<map version=\"1.9\" tiledversion=\"1.9.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\""
      << f.cols() << "\" height=\"" << f.rows() << "\" tilewidth=\"" << kTile << "\" tileheight=\"" << kTile
      << "\" infinite=\"0\" nextlayerid=\"" << layers + 4 << "\" nextobjectid=\"" << objects + 1 << "\">\n"
      << " <properties>\n"
      << "  <property name=\"SmallMap\" value=\"" << smallMapPath(map.number) << "\"/>\n"
      << " </properties>\n"
      << " <tileset firstgid=\"1\" source=\"" << kTilesetFile << "\"/>\n";
  int layerId = 1;
  for (int k = 0; k < kKinds; ++k) {
    if (!used[k]) continue;
    out << " <layer id=\"" << layerId++ << "\" name=\"" << terrainName(static_cast<K>(k)) << "\" width=\"" << f.cols()
        << "\" height=\"" << f.rows() << "\">\n"
        << "  <data encoding=\"csv\">\n";
    for (int r = 0; r < f.rows(); ++r) {
      for (int c = 0; c < f.cols(); ++c) {
        // Tile ids start at 0 but firstgid is 1, so terrain k is written as k + 1, and 0 leaves
        // the cell empty in this layer.
        out << (f.at(r, c) == k ? k + 1 : 0);
        // Every cell but the very last is followed by a comma, row ends included.
        if (r + 1 < f.rows() || c + 1 < f.cols()) out << ',';
      }
      out << '\n';
    }
    out << "</data>\n"
        << " </layer>\n";
  }
  int objectId = 1;
  objectGroup(out, layerId, objectId, "playerBegin", map.player);
  objectGroup(out, layerId, objectId, "friendAIBegin", map.friends);
  objectGroup(out, layerId, objectId, "enemyAIBegin", map.enemy);
  out << "</map>\n";
  return out.str();
}

std::string writeTileset() {
  // Rounds up, so a partly filled last row counts: 12 kinds in 11 columns need 2 rows. The program
  // that draws the tileset image computes its rows the same way, and the two must agree.
  const int rows = (kKinds + kTilesetColumns - 1) / kTilesetColumns;
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<tileset version=\"1.9\" tiledversion=\"1.9.2\" name=\"terrain\" tilewidth=\"" << kTile
      << "\" tileheight=\"" << kTile << "\" tilecount=\"" << static_cast<int>(kKinds) << "\" columns=\""
      << kTilesetColumns << "\">\n"
      << " <image source=\"" << kTilesetImage << "\" width=\"" << kTilesetColumns * kTile << "\" height=\""
      << rows * kTile << "\"/>\n";
  for (int k = 0; k < kKinds; ++k)
    out << " <tile id=\"" << k << "\">\n"
        << "  <properties>\n"
        << "   <property name=\"terrain\" value=\"" << terrainName(static_cast<K>(k)) << "\"/>\n"
        << "  </properties>\n"
        << " </tile>\n";
  out << "</tileset>\n";
  return out.str();
}

}  // namespace mapgen
