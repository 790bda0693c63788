// The field picture: the map's own sheet when it is there (taken through the
// counted sheets and let go at once), else a picture drawn from the terrain.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "battlemap/FieldPicture.h"
#include "map_support.h"

namespace map_test {
namespace {

namespace FP = battlemap::FieldPicture;

class FieldPictureTest : public MapViewTest {
 protected:
  // A one-frame sheet "quelt/tmx/map/<name>" of a plain red picture, in the
  // writable folder, which is searched first.
  void writeSheet(const std::string& name, int w, int h) {
    const std::string folder = writablePath() + "quelt/tmx/map/";
    // The frame is keyed "<name>.png", the same name as the texture file. Offset zero and a source
    // size equal to the frame mean nothing is trimmed, so a sprite made from it measures exactly w
    // by h.
    const std::string plist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict><key>)" + name + R"(.png</key><dict>
<key>frame</key><string>{{0,0},{)" + std::to_string(w) + "," + std::to_string(h) + R"(}}</string>
<key>offset</key><string>{0,0}</string><key>rotated</key><false/>
<key>sourceSize</key><string>{)" + std::to_string(w) + "," + std::to_string(h) + R"(}</string></dict></dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>)" + name +
                              R"(.png</string></dict></dict></plist>)";
    // A failed ASSERT_ returns from this helper only, which is why the helper has to return void.
    ASSERT_TRUE(engine::FileUtils::instance().writeStringToFile(plist, folder + name + ".plist"));
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
    ASSERT_EQ(IMG_SavePNG(s, (folder + name + ".png").c_str()), 0);
    SDL_FreeSurface(s);
    engine::FileUtils::instance().addSearchPath(writablePath(), true);
  }
};

TEST_F(FieldPictureTest, MapNumbersNameTheirSheets) {
  struct Case {
    const char* mapId;
    std::optional<std::string> sheet;
  };
  // The sheet number is the map number plus one, followed by "-1": "12.tmx" gives 13-1 and "0.tmx"
  // gives 1-1. The extension may be left out, as in "31", but a sign, a trailing letter or a plain
  // name yields no sheet.
  const std::vector<Case> cases = {
      {"12.tmx", "quelt/tmx/map/13-1"}, {"0.tmx", "quelt/tmx/map/1-1"},  {"31", "quelt/tmx/map/32-1"},
      {"battlemap_fixture.tmx", {}},    {"-1.tmx", {}},                  {"12a.tmx", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapId);
    auto name = FP::sheetFor(c.mapId);
    // Presence is compared first, so past the continue below both optionals hold a value and
    // c.sheet can be dereferenced.
    ASSERT_EQ(name.has_value(), c.sheet.has_value());
    if (!name) continue;
    EXPECT_EQ(name->sheet, *c.sheet);
    EXPECT_EQ(name->frame, c.sheet->substr(std::string("quelt/tmx/map/").size()) + ".png");
  }
}

TEST_F(FieldPictureTest, TheMapsOwnPictureWinsAndItsSheetIsLetGo) {
  // With the level loaded, the terrain could be drawn too; the 96 by 48 size tells the sheet's
  // picture from that one, which would be 960 by 672.
  battle::MapUtils::initLevel(kMap);
  writeSheet("13-1", 96, 48);
  auto sprite = FP::create("12.tmx");
  EXPECT_EQ(sprite->getContentSize(), engine::Size(96, 48));
  // The count is back at zero while the sprite is still alive, and the checks below show that its
  // frame and pixels outlast the sheet's release.
  EXPECT_EQ(core::ResMgr::spriteFramesCount("quelt/tmx/map/13-1"), 0);
  ASSERT_TRUE(sprite->getSpriteFrame());
  EXPECT_EQ(sprite->getTexture()->getPixel(10, 10), engine::Color4B(200, 30, 30, 255));
}

TEST_F(FieldPictureTest, WithoutItTheTerrainIsDrawnCellByCell) {
  battle::MapUtils::initLevel(kMap);
  // Map 77 would take sheet 78-1, which this test does not write, so the picture comes from the
  // level loaded above.
  auto sprite = FP::create("77.tmx");
  ASSERT_EQ(sprite->getContentSize(), engine::Size(20 * 48, 14 * 48));
  const auto& tex = sprite->getTexture();
  // Rows and columns count from 1 and cells are 48 pixels wide and high: at(3, 14, 2, 2) reads
  // pixel (626, 98).
  auto at = [&](int row, int col, int dx, int dy) { return tex->getPixel((col - 1) * 48 + dx, (row - 1) * 48 + dy); };
  EXPECT_EQ(at(5, 5, 5, 5), FP::terrainColor("平原"));
  EXPECT_EQ(at(3, 14, 2, 2), FP::terrainColor("大河"));
  EXPECT_EQ(at(2, 3, 2, 2), FP::terrainColor("山地"));
  // Each kind of terrain has a colour of its own.
  EXPECT_NE(FP::terrainColor("城门"), FP::terrainColor("平原"));
  EXPECT_NE(FP::terrainColor("树林"), FP::terrainColor("草原"));
}

}  // namespace
}  // namespace map_test
