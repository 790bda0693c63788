// mapgen: writes the battle maps the game names into res/quelt/tmx/, with
// the editor's terrain tileset beside them. It is run by hand, once, and its
// output is committed; after that the maps are edited in the Tiled editor
// (or regenerated, which overwrites hand edits).
//
//   mapgen --data <res/quelt/data> --out <res/quelt/tmx> [map numbers ...]
//
// Without map numbers every map is written. The output repeats exactly from
// run to run: every map has its own fixed seed.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FieldArt.h"
#include "Maps.h"
#include "TmxWriter.h"

namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text) {
  const fs::path tmp = path.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  return !ec;
}

// Takes walkability from the terrain table and checks that it names exactly
// the terrains mapgen knows.
bool readTerrainTable(const fs::path& file) {
  std::ifstream in(file);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mapgen: %s: %s\n", file.string().c_str(), e.what());
    return false;
  }
  std::set<std::string> known;
  bool ok = true;
  for (int k = 0; k < mapgen::kKinds; ++k) {
    const std::string name = mapgen::terrainName(static_cast<mapgen::K>(k));
    known.insert(name);
    if (!j.contains(name) || !j[name].is_object()) {
      std::fprintf(stderr, "mapgen: the terrain table has no row \"%s\"\n", name.c_str());
      ok = false;
      continue;
    }
    const auto& row = j[name];
    const bool blocked = row.contains("isCannotMove") && row["isCannotMove"].is_number() && row["isCannotMove"] != 0;
    mapgen::setWalkable(static_cast<mapgen::K>(k), !blocked);
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!known.count(it.key())) {
      std::fprintf(stderr, "mapgen: terrain \"%s\" is unknown to mapgen\n", it.key().c_str());
      ok = false;
    }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, out;
  std::vector<int> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--data" || a == "--out") && i + 1 < argc) {
      (a == "--data" ? data : out) = argv[++i];
    } else if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos) {
      only.push_back(std::atoi(a.c_str()));
    } else {
      std::fprintf(stderr, "usage: mapgen --data <res/quelt/data> --out <res/quelt/tmx> [map numbers ...]\n");
      return 2;
    }
  }
  if (data.empty() || out.empty()) {
    std::fprintf(stderr, "usage: mapgen --data <res/quelt/data> --out <res/quelt/tmx> [map numbers ...]\n");
    return 2;
  }
  if (!readTerrainTable(fs::path(data) / "map_tile.json")) return 1;
  std::error_code ec;
  fs::create_directories(out, ec);

  int failures = 0;
  const std::vector<int> numbers = only.empty() ? mapgen::mapNumbers() : only;
  for (int n : numbers) {
    try {
      const mapgen::BuiltMap map = mapgen::buildMap(n);
      const fs::path file = fs::path(out) / (std::to_string(n) + ".tmx");
      if (!writeText(file, mapgen::writeTmx(map))) {
        std::fprintf(stderr, "mapgen: cannot write %s\n", file.string().c_str());
        ++failures;
        continue;
      }
      std::printf("%s: %d x %d, %zu / %zu / %zu start objects\n", file.string().c_str(), map.field.cols(),
                  map.field.rows(), map.player.size(), map.friends.size(), map.enemy.size());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mapgen: map %d: %s\n", n, e.what());
      ++failures;
    }
  }

  // The editor's tileset: each terrain drawn as on the field pictures.
  if (!writeText(fs::path(out) / mapgen::kTilesetFile, mapgen::writeTileset())) ++failures;
  const int cols = mapgen::kTilesetColumns, rows = (mapgen::kKinds + cols - 1) / cols;
  resgen::Canvas sheet(cols * mapgen::kTile, rows * mapgen::kTile);
  for (int k = 0; k < mapgen::kKinds; ++k)
    sheet.draw(resgen::drawTerrainSwatch(mapgen::terrainName(static_cast<mapgen::K>(k))), (k % cols) * mapgen::kTile,
               (k / cols) * mapgen::kTile);
  if (!sheet.savePng((fs::path(out) / mapgen::kTilesetImage).string())) ++failures;
  return failures == 0 ? 0 : 1;
}
