/*
 * Checks the property list reader and writer, and the sprite sheet reader built on the same
 * format. Sheets are loaded from the test data and compared frame by frame, then written and
 * parsed again to show that nothing is lost beyond what a format cannot hold. Faulty input is
 * given as text in tables, each entry paired with a fragment its error message must contain. Both
 * layers report through PlistError, and a message leads from the file name to the place inside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/plist/Plist.h"
#include "engine/plist/SpriteSheet.h"

using namespace engine::plist;

namespace {

// Joined with a file name into a full path, so these tests do not depend on search paths set up in
// FileUtils.
const std::string kDir = std::string(QUELT_TEST_DATA_DIR) + "/engine/plist/";

// Keeps the order of the sheet's frame list, so comparing the result also checks that the order in
// the file survives.
std::vector<std::string> frameNames(const SpriteSheet& s) {
  std::vector<std::string> out;
  for (const auto& f : s.frames) out.push_back(f.name);
  return out;
}

TEST(SpriteSheet, ReadsFormatTwoWithRotatedAndTrimmedFrames) {
  SpriteSheet s = loadSpriteSheet(kDir + "units.plist");
  EXPECT_EQ(s.format, 2);
  EXPECT_EQ(s.textureFileName, "101.png");
  EXPECT_EQ(s.textureSize, (Size{128, 128}));
  EXPECT_EQ(frameNames(s),
            (std::vector<std::string>{"101_stand_down_0.png", "101_attack_left_1.png", "101_hurt_0.png"}));

  const SheetFrame* stand = s.find("101_stand_down_0.png");
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->rect, (Rect{2, 2, 48, 48}));
  EXPECT_FALSE(stand->rotated);
  EXPECT_EQ(stand->sourceSize, (Size{48, 48}));

  const SheetFrame* attack = s.find("101_attack_left_1.png");
  ASSERT_NE(attack, nullptr);
  EXPECT_TRUE(attack->rotated);
  EXPECT_EQ(attack->rect, (Rect{52, 2, 60, 40}));
  // rect gives the frame's upright size, 60 by 40. In the texture a rotated frame lies on its
  // side, so textureRegion keeps the corner and swaps width and height.
  EXPECT_EQ(attack->textureRegion(), (Rect{52, 2, 40, 60}));  // stored turned
  EXPECT_EQ(attack->offset, (Point{-2, 3}));
  EXPECT_EQ(attack->sourceSize, (Size{64, 64}));
  // The colour rect counts y downwards while the offset counts it upwards. Centring 60x40 in 64x64
  // leaves margins of 2 and 12; applying the offset (-2,3) gives 2 - 2 = 0 and 12 - 3 = 9.
  EXPECT_EQ(attack->sourceColorRect, (Rect{0, 9, 60, 40}));

  // Blanks inside the brace texts, fractions, and a colour rect derived from the offset.
  const SheetFrame* hurt = s.find("101_hurt_0.png");
  ASSERT_NE(hurt, nullptr);
  EXPECT_EQ(hurt->rect, (Rect{2, 52, 33.5f, 20}));
  EXPECT_EQ(hurt->offset, (Point{0.5f, -1}));
  // Worked back from a 48x48 source: (48 - 33.5) / 2 + 0.5 = 7.75, and (48 - 20) / 2 - (-1) = 15.
  EXPECT_EQ(hurt->sourceColorRect, (Rect{7.75f, 15, 33.5f, 20}));

  EXPECT_EQ(s.find("101_walk_up_0.png"), nullptr);
}

TEST(SpriteSheet, ReadsFormatThree) {
  SpriteSheet s = loadSpriteSheet(kDir + "effects.plist");
  EXPECT_EQ(s.format, 3);
  EXPECT_EQ(s.textureFileName, "fire.png");
  EXPECT_EQ(frameNames(s), (std::vector<std::string>{"fire_1.png", "fire_2.png"}));
  const SheetFrame* one = s.find("fire_1.png");
  EXPECT_EQ(one->rect, (Rect{0, 0, 30, 44}));
  EXPECT_EQ(one->offset, (Point{1, -1}));
  EXPECT_EQ(one->sourceSize, (Size{48, 48}));
  // The same derivation as in format 2: (48 - 30) / 2 + 1 = 10 and (48 - 44) / 2 + 1 = 3.
  EXPECT_EQ(one->sourceColorRect, (Rect{10, 3, 30, 44}));
  const SheetFrame* two = s.find("fire_2.png");
  EXPECT_TRUE(two->rotated);
  EXPECT_EQ(two->textureRegion(), (Rect{30, 0, 30, 44}));
}

TEST(SpriteSheet, WrittenSheetsReadBackEqualInBothFormats) {
  for (const char* file : {"units.plist", "effects.plist"}) {
    SpriteSheet s = loadSpriteSheet(kDir + file);
    for (int format : {2, 3}) {
      // Only the output format changes; the frames stay as loaded, so both rounds are compared
      // with the same data. Each file is thus also written in the format it did not come in.
      s.format = format;
      SpriteSheet back = parseSpriteSheet(writeSpriteSheet(s), "written");
      EXPECT_EQ(back.format, format);
      EXPECT_EQ(back.textureFileName, s.textureFileName);
      EXPECT_EQ(back.textureSize, s.textureSize);
      // An ASSERT, because the loop below indexes both frame lists with the same number and needs
      // them equally long.
      ASSERT_EQ(frameNames(back), frameNames(s)) << file;
      for (std::size_t i = 0; i < s.frames.size(); ++i) {
        const auto& a = s.frames[i];
        const auto& b = back.frames[i];
        EXPECT_EQ(b.rect, a.rect) << a.name;
        EXPECT_EQ(b.rotated, a.rotated) << a.name;
        EXPECT_EQ(b.offset, a.offset) << a.name;
        EXPECT_EQ(b.sourceSize, a.sourceSize) << a.name;
        // Format 3 carries no colour rect: it comes back derived from the offset.
        if (format == 2) {
          EXPECT_EQ(b.sourceColorRect, a.sourceColorRect) << a.name;
        }
      }
    }
  }
  // Frame names are keys of a dict in the written file, and the reader refuses a key given twice,
  // so the writer has to refuse such a sheet as well.
  SpriteSheet dup;
  dup.frames.resize(2);
  dup.frames[0].name = dup.frames[1].name = "a.png";
  EXPECT_THROW(writeSpriteSheet(dup), PlistError);
}

TEST(SpriteSheet, FaultyListsNameTheFileAndTheFrame) {
  // Builds a sheet with the single frame "a.png" around the given entries. Metadata defaults to a
  // valid format 2, so a case replaces only the part it wants to break.
  auto sheet = [](const std::string& frame, const std::string& meta = "<key>format</key><integer>2</integer>") {
    return "<plist><dict><key>frames</key><dict><key>a.png</key><dict>" + frame +
           "</dict></dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
  };
  // The smallest frame entry that is accepted. Cases that add to it can fail only through what
  // they add.
  const std::string good = "<key>frame</key><string>{{0,0},{8,8}}</string>";
  struct Case {
    std::string text;
    std::string message;
  };
  // Values are not converted to fit: a format given as the text "2" is refused, and so is "yes"
  // for a boolean. The brace texts must match to the end, so a trailing " x" is a fault. The
  // bounds case puts an 8x8 frame into a 4x4 texture.
  const std::vector<Case> cases = {
      {"<plist><array/></plist>", "s.plist: root: must be a dict"},
      {"<plist><dict><key>frames</key><dict/></dict></plist>", "s.plist: root: key \"metadata\" is missing"},
      {sheet(good, "<key>format</key><integer>1</integer>"), "s.plist: metadata: format 1 is not supported"},
      {sheet(good, "<key>format</key><string>2</string>"), "key \"format\" must be a integer, not a string"},
      {sheet(""), "s.plist: frame \"a.png\": key \"frame\" is missing"},
      {sheet("<key>frame</key><string>{{0,0},{8}}</string>"), "frame \"a.png\": key \"frame\": \"{{0,0},{8}}\""},
      {sheet("<key>frame</key><string>{{0,0},{8,8}} x</string>"), "is not {{x,y},{w,h}}"},
      {sheet("<key>frame</key><string>{{0,0},{-8,8}}</string>"), "negative size"},
      {sheet("<key>frame</key><string>{{0,0},{nan,8}}</string>"), "is not {{x,y},{w,h}}"},
      {sheet(good + "<key>rotated</key><string>yes</string>"), "key \"rotated\" must be a boolean"},
      {sheet(good + "<key>offset</key><string>{1}</string>"), "key \"offset\": \"{1}\" is not {x,y}"},
      {sheet(good, "<key>format</key><integer>2</integer><key>size</key><string>{4,4}</string>"),
       "frame \"a.png\": {{0,0},{8,8}} lies outside the texture {4,4}"},
      {"<plist><dict><key>frames</key><dict><key>a.png</key><string/></dict><key>metadata</key><dict><key>format</key>"
       "<integer>2</integer></dict></dict></plist>",
       "frame \"a.png\": must be a dict, not a string"},
  };
  for (const auto& c : cases) {
    try {
      parseSpriteSheet(c.text, "s.plist");
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const PlistError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nwanted: " << c.message;
    }
  }
  // A missing file raises the same exception type as faulty content.
  EXPECT_THROW(loadSpriteSheet(kDir + "none.plist"), PlistError);
}

// The values are chosen for what a careless reader loses: a string of a single blank, an empty
// element, escaped characters, keys outside ASCII and empty containers.
TEST(Plist, ReadsEveryValueType) {
  PlistValue v = parsePlist(R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
  <key>zeta</key><string>a &amp; b &lt;c&gt;</string>
  <key>blank</key><string> </string>
  <key>empty</key><string/>
  <key>中文</key><string>平原</string>
  <key>count</key><integer>-42</integer>
  <key>big</key><integer>9007199254740993</integer>
  <key>ratio</key><real>0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>list</key><array><integer>1</integer><array/><dict/></array>
</dict></plist>)");
  ASSERT_TRUE(v.isDict());
  std::vector<std::string> keys;
  for (const auto& [k, item] : v.asDict()) keys.push_back(k);
  // The dict keeps the order of the document. In a sorted one "zeta" would not come first.
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "blank", "empty", "中文", "count", "big", "ratio", "on", "off",
                                            "list"}));
  EXPECT_EQ(v.find("zeta")->asString(), "a & b <c>");
  EXPECT_EQ(v.find("blank")->asString(), " ");
  EXPECT_EQ(v.find("empty")->asString(), "");
  EXPECT_EQ(v.find("中文")->asString(), "平原");
  EXPECT_EQ(v.find("count")->asInteger(), -42);
  // This is 2^53 + 1, the first whole number a double cannot hold. A detour through floating point
  // would give ...992 instead.
  EXPECT_EQ(v.find("big")->asInteger(), 9007199254740993LL);
  EXPECT_DOUBLE_EQ(v.find("ratio")->asReal(), 0.25);
  // An integer may be read as a real, but nothing turns it into a string, as the throw further
  // down shows.
  EXPECT_DOUBLE_EQ(v.find("count")->asReal(), -42.0);
  EXPECT_TRUE(v.find("on")->asBool());
  EXPECT_FALSE(v.find("off")->asBool());
  const auto& list = v.find("list")->asArray();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[1].isArray());
  EXPECT_TRUE(list[2].isDict());
  // An absent key gives a null pointer, while reading a present value as the wrong type throws.
  EXPECT_EQ(v.find("nothing"), nullptr);
  EXPECT_THROW(v.find("count")->asString(), PlistError);

  // What is written reads back as the same value.
  PlistValue withBreaks = v;
  // XML parsers turn a raw carriage return and line feed into a line feed alone, so the writer has
  // to escape the carriage return for this text to survive.
  withBreaks.set("lines", "一\r\n二\t三");
  // In fixed notation with a few decimals this would be written as zero, so it checks that reals
  // keep their exponent.
  withBreaks.set("tiny", 1e-300);
  EXPECT_EQ(parsePlist(writePlist(withBreaks)), withBreaks);
  PlistValue bad = PlistValue::dict();
  // XML 1.0 has no way to write this control character, not even as a reference, so the writer
  // must refuse it and not produce a file that cannot be read.
  bad.set("x", std::string("a\x01"));
  EXPECT_THROW(writePlist(bad), PlistError);
}

TEST(Plist, MalformedTextIsRefusedWithItsPlace) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Opens and closes the same number of arrays, so the text is well-formed and only the limit on
  // depth can refuse it.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<array>";
  for (int i = 0; i < 200; ++i) deep += "</array>";
  // Places are given as a path: dict keys in quotes, array positions as an index from zero in
  // brackets, joined by a slash, as in "a"/"b". Numbers too large for their type are refused, not
  // clamped: twenty nines exceed 64 bits, and 1e999 exceeds the range of a double.
  const std::vector<Case> cases = {
      {"<plist><dict>", "p.plist: not valid XML"},
      {"<dict/>", "not a property list"},
      {"<plist/>", "must hold exactly one value"},
      {"<plist><true/><false/></plist>", "must hold exactly one value"},
      {"<plist><dict><key>a</key></dict></plist>", "p.plist: \"a\": key without a value"},
      {"<plist><dict><string>a</string><true/></dict></plist>", "expected <key>, found <string>"},
      {"<plist><dict><key>a</key><true/><key>a</key><false/></dict></plist>", "\"a\": key given twice"},
      {"<plist><dict><key>n</key><integer>12x</integer></dict></plist>", "p.plist: \"n\": integer \"12x\""},
      {"<plist><dict><key>n</key><integer>99999999999999999999</integer></dict></plist>", "does not read"},
      {"<plist><array><real>1e999</real></array></plist>", "p.plist: [0]: real \"1e999\" does not read"},
      {"<plist><array><date>2020</date></array></plist>", "unsupported element <date>"},
      {"<plist><array>stray<true/></array></plist>", "text \"stray\" inside <array>"},
      {"<plist><array><string>a<b/></string></array></plist>", "holds an element <b>"},
      {"<plist><dict><key>a</key><dict><key>b</key><true>x</true></dict></dict></plist>",
       "p.plist: \"a\"/\"b\": <true> must be empty"},
      {"<plist>" + deep + "</plist>", "nested too deep"},
  };
  for (const auto& c : cases) {
    try {
      parsePlist(c.text, "p.plist");
      // Cut to 200 characters because the deeply nested case is more than 3000 characters long.
      ADD_FAILURE() << "no error for: " << c.text.substr(0, 200);
    } catch (const PlistError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << "message: " << e.what() << "\nwanted: " << c.message;
    }
  }
}

}  // namespace
