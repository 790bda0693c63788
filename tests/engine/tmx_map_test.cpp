/*
 * Loads maps through TmxMap and compares the parsed layers, objects, properties and tilesets with
 * known contents. The first tests read a fixture from disk, directly or through the FileUtils
 * search paths. The later ones build small maps as strings with mapWith and layerWith and hand
 * them to TmxMap::parse, whose second argument is the name that error messages start with. Broken
 * input must end in a TmxError that says where the problem is.
 */
#include "engine/tmx/TmxMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"

using engine::tmx::TmxError;
using engine::tmx::TmxLayer;
using engine::tmx::TmxMap;
using engine::tmx::TmxProperties;

namespace {

// The search path test reaches the same file by a relative name, so moving the fixture affects
// both ways of loading.
const std::string kFixture = std::string(QUELT_TEST_DATA_DIR) + "/engine/tmx/battle.tmx";

// The cells of a layer that hold a tile, as (x, y) pairs in reading order.
std::vector<std::pair<int, int>> tiledCells(const TmxLayer& layer) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < layer.height; ++y) {
    for (int x = 0; x < layer.width; ++x) {
      if (layer.hasTile(x, y)) out.emplace_back(x, y);
    }
  }
  return out;
}

TEST(TmxMap, ReadsTheFixtureMapExactly) {
  TmxMap map = TmxMap::load(kFixture);
  EXPECT_EQ(map.orientation, "orthogonal");
  EXPECT_EQ(map.width, 10);
  EXPECT_EQ(map.height, 8);
  EXPECT_EQ(map.tileWidth, 48);
  EXPECT_EQ(map.tileHeight, 48);

  // Layers in file order, the one inside a group included in place.
  std::vector<std::string> names;
  for (const auto& l : map.layers) names.push_back(l.name);
  EXPECT_EQ(names, (std::vector<std::string>{"平原", "大河", "树林", "山地", "城门"}));

  const TmxLayer* river = map.findLayer("大河");  // base64 + zlib, with flipped tiles
  ASSERT_NE(river, nullptr);
  EXPECT_EQ(river->width, 10);
  EXPECT_EQ(river->height, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The ids must come out without their flip flags. A flipped tile 3 is stored as 0x80000003,
      // and that value would fail this comparison.
      EXPECT_EQ(river->gidAt(x, y), x == 4 ? 3u : 0u) << x << "," << y;
    }
  }
  EXPECT_EQ(river->properties.getInt("depth"), 2);

  const TmxLayer* forest = map.findLayer("树林");  // base64 + gzip
  ASSERT_NE(forest, nullptr);
  EXPECT_EQ(tiledCells(*forest), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
  EXPECT_DOUBLE_EQ(forest->opacity, 0.5);

  const TmxLayer* hill = map.findLayer("山地");  // plain base64
  ASSERT_NE(hill, nullptr);
  EXPECT_EQ(tiledCells(*hill), (std::vector<std::pair<int, int>>{{0, 7}, {1, 7}, {2, 7}, {3, 7}}));
  EXPECT_FALSE(hill->visible);

  const TmxLayer* gate = map.findLayer("城门");  // <tile> elements
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(tiledCells(*gate), (std::vector<std::pair<int, int>>{{9, 0}}));

  // The CSV layer covers exactly the cells no other layer covers.
  const TmxLayer* plain = map.findLayer("平原");
  ASSERT_NE(plain, nullptr);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The other four layers do not overlap and hold 8, 4, 4 and 1 tiles, so the plain must fill
      // the remaining 63 of the 80 cells.
      bool other = river->hasTile(x, y) || forest->hasTile(x, y) || hill->hasTile(x, y) || gate->hasTile(x, y);
      EXPECT_EQ(plain->hasTile(x, y), !other) << x << "," << y;
    }
  }
  // Outside the layer there is no tile, whatever the indices.
  EXPECT_FALSE(plain->hasTile(-1, 0));
  // The column has to be checked by itself, not just the computed index: in a row-major array 10
  // wide, (10, 0) has the same index as (0, 1), which does hold a tile.
  EXPECT_FALSE(plain->hasTile(10, 0));
  // Row 8 would start at index 80, one past the last cell.
  EXPECT_FALSE(plain->hasTile(0, 8));
  EXPECT_EQ(map.findLayer("沙漠"), nullptr);
}

TEST(TmxMap, ReadsStartObjectGroupsAndProperties) {
  TmxMap map = TmxMap::load(kFixture);

  EXPECT_EQ(map.properties.getString("SmallMap"), "map/small_31.png");
  EXPECT_EQ(map.properties.getInt("level"), 3);
  EXPECT_DOUBLE_EQ(map.properties.getFloat("scale"), 0.5);
  EXPECT_TRUE(map.properties.getBool("night"));
  // The line break inside the value must survive parsing.
  EXPECT_EQ(map.properties.getString("note"), "第一行\n第二行");
  EXPECT_EQ(map.properties.find("level")->type, TmxProperties::Type::Int);
  // The second argument is returned when the name is absent, and, as the next check shows, also
  // when the value cannot be read as a number.
  EXPECT_EQ(map.properties.getInt("missing", 7), 7);
  EXPECT_EQ(map.properties.getInt("SmallMap", -1), -1);  // not a number

  ASSERT_EQ(map.objectGroups.size(), 3u);
  const auto* player = map.findObjectGroup("playerBegin");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->properties.getString("side"), "player");
  ASSERT_EQ(player->objects.size(), 2u);
  const auto* first = player->findObject("1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 1);
  EXPECT_DOUBLE_EQ(first->x, 96);
  EXPECT_DOUBLE_EQ(first->y, 144);
  EXPECT_DOUBLE_EQ(first->width, 48);
  EXPECT_DOUBLE_EQ(first->height, 48);
  // For a plain rectangle y is already the upper edge, so top() returns it unchanged. The tile
  // object further down is the other case.
  EXPECT_DOUBLE_EQ(first->top(), 144);
  EXPECT_EQ(first->properties.getString("orientation"), "left");
  EXPECT_EQ(player->findObject("2")->type, "start");
  EXPECT_EQ(player->findObject("2")->properties.getString("orientation"), "up");

  const auto* friends = map.findObjectGroup("friendAIBegin");
  ASSERT_NE(friends, nullptr);
  ASSERT_EQ(friends->objects.size(), 1u);
  EXPECT_EQ(friends->objects[0].properties.getString("orientation"), "down");

  const auto* enemy = map.findObjectGroup("enemyAIBegin");
  ASSERT_NE(enemy, nullptr);
  ASSERT_EQ(enemy->objects.size(), 2u);
  EXPECT_EQ(enemy->objects[0].type, "boss");  // written as "class" by newer editors
  // A tile object: its y is the bottom edge, and its gid loses the flip bit.
  const auto& tileObject = enemy->objects[1];
  EXPECT_EQ(tileObject.gid, 9u);
  EXPECT_DOUBLE_EQ(tileObject.y, 384);
  // The upper edge lies one tile height above the bottom edge: 384 - 48 = 336.
  EXPECT_DOUBLE_EQ(tileObject.top(), 336);

  ASSERT_EQ(map.tilesets.size(), 2u);
  EXPECT_EQ(map.tilesets[0].name, "地形");
  EXPECT_EQ(map.tilesets[0].firstGid, 1);
  EXPECT_EQ(map.tilesets[0].image, "terrain.png");
  EXPECT_EQ(map.tilesets[0].tileWidth, 48);
  // Ids 1 to 16 belong to the first tileset and 17 starts the second, so the tile object's id 9
  // comes from the first.
  EXPECT_EQ(map.tilesets[1].firstGid, 17);
  EXPECT_EQ(map.tilesets[1].source, "marks.tsx");  // external: recorded, not read
}

TEST(TmxMap, LoadsThroughTheSearchPaths) {
  auto& fu = engine::FileUtils::instance();
  // FileUtils is one shared instance, so its state is reset before the test, to start from known
  // paths, and again at the end, so that later tests do not inherit these roots.
  fu.reset();
  fu.setResourceRoots({QUELT_TEST_DATA_DIR});
  fu.addSearchPath("engine/");
  // Resolved as the root, then the search path "engine/", then this name, which leads to the
  // fixture.
  TmxMap map = TmxMap::load("tmx/battle.tmx");
  EXPECT_EQ(map.layers.size(), 5u);
  // A file that cannot be found is reported with the same exception type as a malformed one.
  EXPECT_THROW(TmxMap::load("tmx/none.tmx"), TmxError);
  fu.reset();
}

// Passing attrs replaces the whole default, not single attributes: with only width="2" the map
// loses its height and its orientation too. The tile size stays 48 by 48.
std::string mapWith(const std::string& body,
                    const std::string& attrs = R"(orientation="orthogonal" width="2" height="2")") {
  return R"(<?xml version="1.0"?><map )" + attrs + R"( tilewidth="48" tileheight="48">)" +
         body + "</map>";
}

// The argument is the complete data element, not just its contents. Layer and map are both 2 by 2,
// which is where the "expected 4" in the error cases comes from.
std::string layerWith(const std::string& data, const std::string& name = "大河") {
  return mapWith(R"(<layer name=")" + name + R"(" width="2" height="2">)" + data + "</layer>");
}

TEST(TmxMap, ReadsEveryEncodingOfTheSameLayer) {
  // gids 1, 0, 2, 0x80000003 (flipped) as little-endian words.
  const char* uncompressed = "AQAAAAAAAAACAAAAAwAAgA==";
  const char* zlib = "eJxjZIAAJiBmZmBoAAAAvACH";
  const char* gzip = "H4sIAAAAAAACA2NkgAAmIGZmYGgAAHfx+/8QAAAA";
  // The CSV form contains a line break, which must be skipped like other white space. Its
  // 2147483651 is 0x80000003 in decimal, that is 2147483648 + 3, and an empty tile element stands
  // for id 0.
  const std::vector<std::string> datas = {
      R"(<data encoding="csv">1,0,
2,2147483651</data>)",
      std::string(R"(<data encoding="base64">)") + uncompressed + "</data>",
      std::string(R"(<data encoding="base64" compression="zlib">)") + zlib + "</data>",
      std::string(R"(<data encoding="base64" compression="gzip">)") + gzip + "</data>",
      R"(<data><tile gid="1"/><tile/><tile gid="2"/><tile gid="2147483651"/></data>)",
  };
  for (const auto& data : datas) {
    TmxMap map = TmxMap::parse(layerWith(data), "t.tmx");
    ASSERT_EQ(map.layers.size(), 1u) << data;
    // The last id loses its top bit in all five forms, so 0x80000003 is stored as 3.
    EXPECT_EQ(map.layers[0].gids, (std::vector<std::uint32_t>{1, 0, 2, 3})) << data;
  }
}

TEST(TmxMap, MalformedFilesGiveErrorsNamingFileAndElement) {
  struct Case {
    std::string xml;
    // Only has to occur somewhere in the error text. Entries that begin with "t.tmx:" therefore
    // also pin down the file and element, while shorter ones check just the reason.
    std::string message;
  };
  // Several entries sit right at a limit. 4294967296 is one more than a 32-bit id can hold, and
  // 100000 by 100000 gives 10,000,000,000 cells, which must be refused by the size check. CSV
  // items are counted from 1, so the gap in "1,,3,4" is item 2.
  const std::vector<Case> cases = {
      {"<map", "t.tmx: not valid XML"},
      {"<plist/>", "t.tmx: not a TMX map"},
      {mapWith("", R"(orientation="isometric" width="2" height="2")"), "t.tmx: map: orientation \"isometric\""},
      {mapWith("", R"(width="2")"), "t.tmx: map: attribute \"height\" is missing"},
      {mapWith("", R"(width="two" height="2")"), "t.tmx: map: attribute \"width\" is not a whole number"},
      {mapWith("", R"(width="0" height="2")"), "t.tmx: map: attribute \"width\" must be above 0"},
      {mapWith("", R"(width="100000" height="100000")"), "t.tmx: map: size 100000x100000 is too large"},
      {mapWith("", R"(width="2" height="2" infinite="1")"), "infinite maps are not supported"},
      {layerWith(R"(<data encoding="csv">1,2,3</data>)"), "t.tmx: layer \"大河\": data has 3 tiles, expected 4"},
      {layerWith(R"(<data encoding="csv">1,2,3,4,5</data>)"), "t.tmx: layer \"大河\": data has 5 tiles, expected 4"},
      {layerWith(R"(<data encoding="csv">1,,3,4</data>)"), "csv item 2 is empty"},
      {layerWith(R"(<data encoding="csv">1,x,3,4</data>)"), "csv item 2 (\"x\") is not a tile id"},
      {layerWith(R"(<data encoding="csv">1,-2,3,4</data>)"), "csv item 2 (\"-2\") is not a tile id"},
      {layerWith(R"(<data encoding="csv">1,4294967296,3,4</data>)"), "is not a tile id"},
      {layerWith(R"(<data encoding="base64">AQAAAA==</data>)"), "data has 1 tile, expected 4"},
      {layerWith(R"(<data encoding="base64">AQAA*AAA</data>)"), "base64 data is malformed"},
      {layerWith(R"(<data encoding="base64">AQA</data>)"), "base64 data is malformed"},
      {layerWith(R"(<data encoding="base64" compression="zlib">AQAAAAAAAAACAAAAAwAAgA==</data>)"),
       "zlib data is corrupt"},
      // A zlib stream of 4 tiles cut short, and one of 5 tiles for a 4-tile layer.
      {layerWith(R"(<data encoding="base64" compression="zlib">eJxjZIAAJiBmZmBo</data>)"), "zlib data ends early"},
      {layerWith(R"(<data encoding="base64" compression="zlib">eJxjZIAAJiBmZmBoYAXSAALsAIw=</data>)"),
       "zlib data holds more than 4 tiles"},
      {layerWith(R"(<data encoding="base64" compression="zstd">AAAA</data>)"), "compression \"zstd\" is not supported"},
      {layerWith(R"(<data compression="zlib">AAAA</data>)"), "needs base64 encoding"},
      {layerWith(R"(<data encoding="xml"/>)"), "encoding \"xml\" is not supported"},
      {layerWith(R"(<data encoding="csv"><chunk x="0" y="0" width="2" height="2">1,2,3,4</chunk></data>)"),
       "infinite map"},
      {layerWith(R"(<data><tile gid="1"/><tile gid="q"/><tile/><tile/></data>)"), "gid \"q\" is not a tile id"},
      {layerWith(R"(<data><tile/><tile/><tile/></data>)"), "data has 3 tiles, expected 4"},
      {mapWith(R"(<layer name="空" width="2" height="2"/>)"), "t.tmx: layer \"空\": no <data> element"},
      {mapWith(R"(<objectgroup name="playerBegin"><object name="1" x="a"/></objectgroup>)"),
       "t.tmx: objectgroup \"playerBegin\": object \"1\": attribute \"x\" is not a number"},
      {mapWith(R"(<properties><property name="n" type="int" value="1.5"/></properties>)"),
       "t.tmx: map: property \"n\": int value \"1.5\" is not a whole number"},
      {mapWith(R"(<properties><property name="b" type="bool" value="yes"/></properties>)"), "is not true or false"},
      {mapWith(R"(<properties><property name="c" type="vector" value="1"/></properties>)"), "unknown type"},
  };
  for (const auto& c : cases) {
    try {
      TmxMap::parse(c.xml, "t.tmx");
      // Reached only if parse accepted the input. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for: " << c.xml;
    } catch (const TmxError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

TEST(TmxMap, GroupsNestedWithoutEndAreRefused) {
  std::string body;
  // The tags are balanced and the map is otherwise valid, so the depth of 40 is the only ground
  // for refusal. A group nested once, as in the fixture, must keep loading.
  for (int i = 0; i < 40; ++i) body += "<group>";
  for (int i = 0; i < 40; ++i) body += "</group>";
  EXPECT_THROW(TmxMap::parse(mapWith(body), "t.tmx"), TmxError);
}

}  // namespace
