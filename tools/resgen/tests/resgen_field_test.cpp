// Field pictures from battle map files: the terrain a cell takes, files and
// minimap paths that are refused, the picture's look per terrain, and the
// sheet and minimap written into the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "Canvas.h"
#include "Catalog.h"
#include "FieldArt.h"
#include "Generator.h"
#include "engine/plist/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;

// A map of 4 x 3 cells: a river down the first column, hills and woods both
// on (row 1, col 2), a layer that is no terrain on (row 0, col 3).
const char* kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.9" orientation="orthogonal" renderorder="right-down" width="4" height="3" tilewidth="48" tileheight="48" infinite="0">
 <properties><property name="SmallMap" value="%SMALL%"/></properties>
 <tileset firstgid="1" source="terrain.tsx"/>
 <layer id="1" name="树林" width="4" height="3"><data encoding="csv">
0,0,0,0,
0,0,4,0,
0,0,0,0
</data></layer>
 <layer id="2" name="山地" width="4" height="3"><data encoding="csv">
0,0,0,0,
0,0,5,0,
0,0,0,0
</data></layer>
 <layer id="3" name="大河" width="4" height="3"><data encoding="csv">
8,0,0,0,
8,0,0,0,
8,0,0,0
</data></layer>
 <layer id="4" name="道路" width="4" height="3"><data encoding="csv">
0,0,0,1,
0,0,0,0,
0,0,0,0
</data></layer>
</map>
)";

class FieldArtTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("resgen_field_" + std::to_string(std::random_device{}()));
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "tmx");
    // Hills come after woods in the table, so a cell both cover is hills.
    write("data/map_tile.json", R"({"平原": {}, "树林": {}, "大河": {}, "山地": {}})");
    write("tmx/7.tmx", map("map/7_small.png"));
    write("tmx/8.tmx", map("../../escape.png"));
    write("tmx/9.tmx", "<map");
    write("tmx/10.tmx", R"(<map orientation="hexagonal" width="2" height="2" tilewidth="48" tileheight="48"/>)");
    write("tmx/notes.tmx", map("map/notes.png"));
  }
  void TearDown() override { fs::remove_all(root_); }

  static std::string map(const std::string& small) {
    std::string s = kMap;
    s.replace(s.find("%SMALL%"), 7, small);
    return s;
  }
  void write(const std::string& rel, const std::string& text) { std::ofstream(root_ / rel, std::ios::binary) << text; }
  std::vector<resgen::FieldMap> read(std::vector<std::string>& problems) {
    return resgen::readFieldMaps((root_ / "tmx").string(), (root_ / "data").string(), problems);
  }

  fs::path root_;
};

// The colour in the middle of a cell.
resgen::Rgba centre(const resgen::Canvas& c, int row, int col) { return c.at(col * 48 + 24, row * 48 + 24); }

TEST_F(FieldArtTest, ReadsTheMapsAsTheGameDoesAndReportsWhatItRefuses) {
  std::vector<std::string> problems;
  const auto maps = read(problems);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].number, 7);
  EXPECT_EQ(maps[1].number, 8);
  const resgen::FieldMap& m = maps[0];
  EXPECT_EQ(m.cols, 4);
  EXPECT_EQ(m.rows, 3);
  EXPECT_EQ(m.at(0, 0), "大河");
  EXPECT_EQ(m.at(2, 0), "大河");
  EXPECT_EQ(m.at(1, 2), "山地");  // the later row of the terrain table wins
  EXPECT_EQ(m.at(0, 3), "平原");  // a layer that is no terrain is ignored
  EXPECT_EQ(m.at(2, 3), "平原");
  EXPECT_EQ(m.smallMap, "map/7_small.png");
  // The minimap path that would leave the map folder is dropped, the map kept.
  EXPECT_EQ(maps[1].smallMap, "");
  ASSERT_EQ(problems.size(), 3u);
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  for (const char* file : {"8.tmx", "9.tmx", "10.tmx"}) EXPECT_NE(all.find(file), std::string::npos) << all;
}

TEST_F(FieldArtTest, ThePictureShowsEachTerrainInItsOwnColours) {
  std::vector<std::string> problems;
  const auto maps = read(problems);
  ASSERT_FALSE(maps.empty());
  const resgen::Canvas pic = resgen::drawFieldPicture(maps[0]);
  ASSERT_EQ(pic.width(), 4 * 48);
  ASSERT_EQ(pic.height(), 3 * 48);
  const resgen::Rgba river = centre(pic, 1, 0), plain = centre(pic, 2, 2), hill = centre(pic, 1, 2);
  EXPECT_GT(river.b, river.g);
  EXPECT_GT(river.b, river.r + 60);
  EXPECT_GT(plain.g, plain.b + 40);
  EXPECT_GT(hill.r, hill.b + 30);  // brown, not green or blue
  const resgen::Canvas small = resgen::drawSmallMap(maps[0]);
  EXPECT_EQ(small.width(), 4 * 6);
  EXPECT_EQ(small.height(), 3 * 6);
  EXPECT_GT(small.at(3, 9).b, small.at(3, 9).r + 60);  // the river column
}

TEST_F(FieldArtTest, WritesTheOneFrameSheetAndTheMinimapInsideTheTree) {
  std::vector<std::string> problems;
  resgen::Catalog cat;
  cat.fieldMaps = read(problems);
  resgen::GenerateOptions opt;
  opt.outRoot = (root_ / "gen").string();
  opt.contactSheets = false;
  opt.jobs = 2;
  const resgen::GenerateResult result = resgen::generate(cat, opt);
  EXPECT_EQ(result.failures, 0);

  const fs::path res = root_ / "gen" / "res";
  std::ifstream in(res / "quelt/tmx/map/8-1.plist", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const auto sheet = engine::plist::parseSpriteSheet(ss.str(), "8-1.plist");
  ASSERT_EQ(sheet.frames.size(), 1u);
  EXPECT_EQ(sheet.frames[0].name, "8-1.png");
  EXPECT_EQ(sheet.frames[0].rect, (engine::plist::Rect{0, 0, 192, 144}));
  EXPECT_EQ(sheet.textureFileName, "8-1.png");
  // The picture reads back exactly as drawn.
  const resgen::Canvas drawn = resgen::drawFieldPicture(cat.fieldMaps[0]);
  const resgen::Canvas loaded = resgen::loadImage((res / "quelt/tmx/map/8-1.png").string());
  ASSERT_EQ(loaded.width(), drawn.width());
  ASSERT_EQ(loaded.height(), drawn.height());
  EXPECT_EQ(loaded.pixels(), drawn.pixels());

  EXPECT_EQ(resgen::loadImage((res / "quelt/tmx/map/7_small.png").string()).width(), 24);
  EXPECT_TRUE(fs::is_regular_file(res / "quelt/tmx/map/9-1.png"));  // map 8 is drawn without its minimap
  EXPECT_FALSE(fs::exists(res / "escape.png"));
  EXPECT_FALSE(fs::exists(root_ / "gen" / "escape.png"));
}

}  // namespace

namespace {

TEST(FieldShallowsTest, ARiversShallowsShadeIntoItsDeepWaterWithoutASeam) {
  // A river across the middle row with one cell of shallows in it.
  resgen::FieldMap m;
  m.number = 3;
  m.cols = 9;
  m.rows = 3;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 9; ++c) m.terrain.push_back(r != 1 ? "草原" : c == 4 ? "浅滩" : "大河");
  const resgen::Canvas pic = resgen::drawFieldPicture(m);
  // The green of the river row, averaged over blocks of 6 columns.
  std::vector<double> green;
  for (int x0 = 0; x0 + 6 <= pic.width(); x0 += 6) {
    double sum = 0;
    int n = 0;
    for (int y = 48 + 12; y < 96 - 12; ++y)
      for (int x = x0; x < x0 + 6; ++x) sum += pic.at(x, y).g, ++n;
    green.push_back(sum / n);
  }
  const double deep = green[2], shallow = green[green.size() / 2];
  EXPECT_GT(shallow, deep + 25) << "the shallows show";
  for (std::size_t i = 1; i < green.size(); ++i)
    EXPECT_LT(std::abs(green[i] - green[i - 1]), 10) << "a seam at x = " << i * 6;
}

}  // namespace
