// The generator on small fixture data folders: rows the data gains are
// generated, side colours follow the rows, frame lists gather every count,
// unsafe names stay inside the tree, bad files are reported without stopping
// the rest, and files no row names any more are removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <sstream>
#include <string>

#include "Canvas.h"
#include "Catalog.h"
#include "Generator.h"
#include "PlotArt.h"
#include "Sound.h"
#include "engine/plist/SpriteSheet.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a folder of its own holding the input tables and, beside them, the output tree. A
// test writes tables, lets catalog() or run() read them from disk, and then looks at the files
// that were written, reading sheets and pictures back through sheet() and frame(). Nothing is
// cached between calls, so a table changed in mid-test counts from the next catalog() or run().
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders, which matters because TearDown deletes the whole of root_.
    root_ = fs::temp_directory_path() / ("resgen_test_" + std::to_string(std::random_device{}()));
    data_ = root_ / "data";
    out_ = root_ / "gen";
    // Just the input folder is made here; the output tree is left for the generator to create.
    fs::create_directories(data_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& file, const std::string& text) {
    // Names may hold a subfolder, as "campaign/script.json" does, so the parent is made first.
    fs::create_directories((data_ / file).parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a catalog is read. Opening it also truncates, so writing a name a second time
    // replaces the table instead of adding to it.
    std::ofstream(data_ / file, std::ios::binary) << text;
  }
  resgen::Catalog catalog() { return resgen::readCatalog(data_.string()); }
  resgen::GenerateResult run() {
    resgen::GenerateOptions opt;
    opt.outRoot = out_.string();
    opt.contactSheets = false;
    opt.music = false;  // composed and checked in the music tests
    opt.jobs = 2;
    return resgen::generate(catalog(), opt);
  }
  bool exists(const std::string& rel) const { return fs::is_regular_file(out_ / "res" / rel); }
  engine::plist::SpriteSheet sheet(const std::string& rel) const {
    std::ifstream in(out_ / "res" / rel, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return engine::plist::parseSpriteSheet(ss.str(), rel);
  }
  // The picture of one frame of a generated sheet.
  resgen::Canvas frame(const std::string& base, const std::string& name) const {
    const auto s = sheet(base + ".plist");
    const auto* f = s.find(name);
    // An ASSERT macro can't be used in a function that returns a value, so a missing frame is
    // recorded as a failure here and an empty canvas goes back to the caller.
    EXPECT_NE(f, nullptr) << name;
    if (!f) return {};
    const resgen::Canvas tex = resgen::loadImage((out_ / "res" / (base + ".png")).string());
    // The canvas takes the size of the frame's rectangle, and the loop below shifts each pixel by
    // the rectangle's corner: with a corner at (40, 8), pixel (0, 0) of the frame is texel (40, 8)
    // of the sheet.
    resgen::Canvas c(static_cast<int>(f->rect.width), static_cast<int>(f->rect.height));
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        c.set(x, y, tex.at(static_cast<int>(f->rect.x) + x, static_cast<int>(f->rect.y) + y));
    return c;
  }

  // The commonest colour of the solid pixels of unit sprite `id`'s first frame of `action`.
  resgen::Rgba commonestSolid(const std::string& id, const std::string& action) const {
    // The name ends in "_0", so this suits actions whose frames start at 0; "dead" in kActions
    // starts at 1 and would not be found.
    const resgen::Canvas c = frame("quelt/char/" + id, id + "_" + action + "_0.png");
    // Colours are counted under one packed key, red highest: (16, 32, 48) becomes 0x102030. Pixels
    // that are not fully opaque are left out, so soft edges do not add blended colours to the
    // count.
    std::map<std::uint32_t, int> count;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (const resgen::Rgba p = c.at(x, y); p.a == 255) ++count[p.r << 16 | p.g << 8 | p.b];
    // With no solid pixel the map is empty and max_element would return end(), which must not be
    // dereferenced below.
    if (count.empty()) return {};
    // On a tie max_element keeps the first entry, and the map is ordered by key, so the lowest
    // packed colour wins and the answer is the same on each run.
    auto best = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
    // The casts keep the low byte: shifting 0x102030 right by 8 gives 0x1020, and the cast drops
    // the red part to leave green, 0x20.
    return resgen::Rgba{static_cast<std::uint8_t>(best->first >> 16), static_cast<std::uint8_t>(best->first >> 8),
                        static_cast<std::uint8_t>(best->first), 255};
  }

  // The input and output folders both lie under root_, so removing root_ clears them together.
  fs::path root_, data_, out_;
};

// Two actions face left and so gain right-facing twins, and "dead" counts from 1 while the rest
// give no start and count from 0. The frame totals and names that the tests expect follow from
// this table, so a change here changes them too.
const char* kActions = R"([
  {"name": "dead", "frameLen": 2, "startIndex": 1},
  {"name": "move_left", "frameLen": 2},
  {"name": "attack_down", "frameLen": 4},
  {"name": "stand_down", "frameLen": 1},
  {"name": "stand_up", "frameLen": 1},
  {"name": "stand_left", "frameLen": 1},
  {"name": "hurt", "frameLen": 1}
])";

TEST_F(GeneratorTest, RowsTheDataGainsAreGeneratedAtTheGamesPaths) {
  write("general_action.json", kActions);
  write("army.json", R"({"骑兵": {"armyCategory": "wu", "walkSound": "Se88.wav"}})");
  write("profession.json", R"({"轻骑兵": {"type": "骑兵", "animation": {"player": "501", "friend": "502", "enemy": "503"}}})");
  write("general.json", R"({"Talvek": {"armyType": "骑兵", "head": "77", "isFamous": 1, "animation": ["600", "600", "600"]}})");
  write("item.json", R"({"豆": {"type": "消耗品", "icon": "42"}})");
  write("equip.json", R"({"剑": {"type": "武器", "detailType": "剑", "icon": "901"}})");
  write("magic.json", R"({"火计": {"icon": "55", "sound": "Se_m_90", "type": "fire",
                          "animationConfig": {"res": "Meff_90", "frameLen": 3, "startIndex": 1}}})");
  write("status.json", R"({"中毒": {"icon": "du"}})");
  write("range.json", R"({"RANGE_X": {"rangeType": "circle", "args": [2], "icon": "range_x"}})");
  write("aa.json", R"({"骑兵攻击": {"id": "3", "length": "2"}})");
  write("big_attack.json", R"({"一击": {"id": "40", "length": "3", "type": "物理攻击"}})");
  write("map_tile.json", R"({"大河": {"extraRes": "boat"}})");
  // This sound is named by no table, just by a step nested in a script in a subfolder, so it shows
  // that scripts are searched as well.
  write("campaign/script.json", R"({"steps": [{"sound": "Se77.wav"}]})");

  const auto result = run();
  EXPECT_EQ(result.failures, 0);
  for (const char* id : {"501", "502", "503", "600"}) {
    const std::string base = std::string("quelt/char/") + id;
    // The lengths in kActions add up to 2 + 2 + 4 + 1 + 1 + 1 + 1 = 12 frames, and the
    // right-facing twins of move_left and stand_left add 2 + 1 = 3.
    const auto s = sheet(base + ".plist");
    // Every action's frames, and right-facing ones for the left-facing actions.
    EXPECT_EQ(s.frames.size(), 12u + 3u) << id;
    for (const char* f : {"_dead_1.png", "_dead_2.png", "_move_left_0.png", "_move_left_1.png", "_attack_down_3.png",
                          "_stand_down_0.png", "_hurt_0.png", "_move_right_1.png", "_stand_right_0.png"})
      EXPECT_NE(s.find(id + std::string(f)), nullptr) << id << f;
    // With a start of 1 and a length of 2 the frames are 1 and 2; a frame 0 would mean the start
    // index was ignored.
    EXPECT_EQ(s.find(id + std::string("_dead_0.png")), nullptr) << "dead starts at 1";
    EXPECT_TRUE(exists(base + ".png"));
  }
  // Strips only for ids of 160 and above.
  for (const char* id : {"501", "600"})
    for (const char* k : {"_1.png", "_2.png", "_3.png"}) EXPECT_TRUE(exists(std::string("quelt/char/") + id + k)) << id << k;
  for (const char* p : {"quelt/head/77.png", "quelt/item/consume/42.png", "quelt/item/901.png", "quelt/magic/icon/55.png",
                        "quelt/magic/status/du.png", "quelt/general/attack_type/range_x.png", "quelt/aa/3_1.png",
                        "quelt/aa/3_2.png", "quelt/big_attack/40_3.png", "quelt/map/tiles/boat.png",
                        "quelt/sound/Se88.wav", "quelt/sound/Se_m_90.wav", "quelt/sound/Se77.wav",
                        "quelt/dialog/tipbox-bg.png", "quelt/effect/1.png"})
    EXPECT_TRUE(exists(p)) << p;
  // The row asks for a length of 3, numbered from 1, so 40_3 is the last picture and a fourth
  // would be one too many.
  EXPECT_FALSE(exists("quelt/big_attack/40_4.png"));
  EXPECT_NE(sheet("quelt/magic/animation/Meff_90.plist").find("Meff_90_3.png"), nullptr);
  // No row written above names this sheet; it belongs to the files that are made without one.
  EXPECT_NE(sheet("quelt/effect/1.plist").find("bg002.png"), nullptr);
}

// A picture several rows name is marked only with what they share, never
// with the first row's own character.
TEST_F(GeneratorTest, AnIconSharedByRowsCarriesOnlyWhatTheyShare) {
  // Icon 5 has three rows: 大补给 and 小补给 alone would share 补给, but 援军 has neither character, so
  // nothing is left. Icon 7 has a single row and keeps its whole name, and the two rows of icon 8
  // share 火.
  write("magic.json", R"({"大补给": {"icon": "5"}, "小补给": {"icon": "5"}, "援军": {"icon": "5"}, "火计": {"icon": "7"},
                          "小火": {"icon": "8"}, "大火": {"icon": "8"}})");
  std::map<std::string, std::string> labels;
  for (const auto& icon : catalog().icons) labels[icon.name] = icon.label;
  EXPECT_EQ(labels["5"], "");
  EXPECT_EQ(labels["7"], "火计");
  EXPECT_EQ(labels["8"], "火");
}

TEST_F(GeneratorTest, SideColoursFollowTheSidesThatNameASprite) {
  write("general_action.json", kActions);
  // Row "a" gives each side a sprite of its own, while row "b" gives 14 to all three, so no one
  // side's colour may be used for it.
  write("profession.json", R"({
    "a": {"type": "步兵", "animation": {"player": "11", "friend": "12", "enemy": "13"}},
    "b": {"type": "步兵", "animation": {"player": "14", "friend": "14", "enemy": "14"}}})");
  run();
  // The torso's colour: the commonest colour of the figure's solid pixels.
  auto torso = [&](const char* id) { return commonestSolid(id, "stand_down"); };
  // The channel that stands out: 0 red, 1 green, 2 blue, -1 none.
  auto dominant = [](resgen::Rgba c) {
    // A channel stands out when it is more than 1.6 times each of the others. For (40, 60, 150)
    // blue must beat 96 and 64 and does, giving 2; for (120, 110, 90) red would have to beat 176,
    // so the answer is -1.
    const int v[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i)
      if (v[i] > 1.6 * v[(i + 1) % 3] && v[i] > 1.6 * v[(i + 2) % 3]) return i;
    return -1;
  };
  EXPECT_EQ(dominant(torso("11")), 2) << "player blue";
  EXPECT_EQ(dominant(torso("12")), 1) << "friend green";
  EXPECT_EQ(dominant(torso("13")), 0) << "enemy red";
  EXPECT_EQ(dominant(torso("14")), -1) << "a sprite of every side is none of the three";
}

TEST_F(GeneratorTest, TheTigersKindIsDrawnAsABeastNotAFigure) {
  write("general_action.json", kActions);
  write("profession.json", R"({
    "a": {"type": "步兵", "animation": {"player": "11", "friend": "12", "enemy": "13"}},
    "t": {"type": "猛虎", "animation": {"player": "21", "friend": "22", "enemy": "23"}}})");
  run();
  // The band on green is what parts orange from a side's red: (220, 130, 40) passes, while (200,
  // 40, 40) fails because its green is too low.
  auto orange = [](resgen::Rgba c) { return c.r > 180 && c.g > 90 && c.g < 170 && c.b < 80; };
  for (const char* id : {"21", "23"})
    for (const char* action : {"stand_down", "stand_left", "stand_up", "move_left"})
      EXPECT_TRUE(orange(commonestSolid(id, action))) << id << " " << action << " is not the tiger's fur";
  // The counter-check: without it the test would also pass if each figure were drawn orange.
  EXPECT_FALSE(orange(commonestSolid("13", "stand_down"))) << "a soldier keeps his side's colour";
}

TEST_F(GeneratorTest, FacingsAndActionsDrawApart) {
  write("general_action.json", kActions);
  write("profession.json", R"({"a": {"type": "步兵", "animation": {"player": "11", "friend": "11", "enemy": "11"}}})");
  run();
  const std::string base = "quelt/char/11";
  // Mean x of the ink: a figure looking left leans left of one looking down.
  auto inkX = [](const resgen::Canvas& c) {
    // Averages the column of each pixel that is more than half opaque: ink at columns 10, 12 and
    // 20 gives 14.
    double sum = 0, n = 0;
    for (int y = 0; y < c.height(); ++y)
      for (int x = 0; x < c.width(); ++x)
        if (c.at(x, y).a > 128) sum += x, n += 1;
    return sum / n;
  };
  // The left-facing figure has to lean by more than 1.5 pixels, so a stray pixel of difference
  // does not pass for a facing.
  EXPECT_LT(inkX(frame(base, "11_stand_left_0.png")) + 1.5, inkX(frame(base, "11_stand_down_0.png")));
  // Every frame is its own picture.
  const auto s = sheet(base + ".plist");
  // Holds the raw pixels of the frames seen so far; an insert that finds an equal entry reports
  // false, which marks a repeat. The right-facing frames are in the sheet too, so they must differ
  // from the left-facing ones.
  std::set<std::string> seen;
  for (const auto& f : s.frames) {
    // Kept in a named variable so that the pixels referred to on the next line stay alive while
    // they are copied into the set.
    const auto picture = frame(base, f.name);
    const auto& px = picture.pixels();
    EXPECT_TRUE(seen.insert(std::string(px.begin(), px.end())).second) << f.name << " repeats";
  }
}

TEST_F(GeneratorTest, OneSheetHoldsEveryFrameCountItsRowsAskFor) {
  // Two strategies on one sheet with 12 and 11 frames, and a status that plays
  // another prefix on it.
  write("magic.json", R"({
    "强行": {"icon": "22", "sound": "Se_m_28", "type": "good", "animationConfig": {"res": "Meff_22", "frameLen": 12, "startIndex": 1}},
    "锐气爆发": {"icon": "19", "sound": "Se_m_28", "type": "good", "animationConfig": {"res": "Meff_22", "frameLen": 11, "startIndex": 1}},
    "风龙": {"icon": "3", "sound": "Se_m_04", "type": "wind", "specialAnimationConfig": {"res": "Mcall02", "frameLen": 25, "startIndex": 1}}})");
  // The raw string needs the delimiter "json" because the text holds Meff_22(state) followed by a
  // quote, and that pair of characters would end a plain raw string.
  write("status.json",
        R"json({"霸气": {"icon": "21", "animationConfig": {"res": "Meff_22", "action": "Meff_22(state)", "startIndex": 1, "frameLen": 20}}})json");
  run();
  const auto s = sheet("quelt/magic/animation/Meff_22.plist");
  // Frames 1 to 12 and 1 to 11 of the same prefix overlap, so together they need 12 and not 23;
  // the status adds 20 under its own prefix, which makes 32.
  EXPECT_EQ(s.frames.size(), 12u + 20u);
  EXPECT_NE(s.find("Meff_22_12.png"), nullptr);
  EXPECT_EQ(s.find("Meff_22_0.png"), nullptr);
  EXPECT_NE(s.find("Meff_22(state)_20.png"), nullptr);
  // Special animations cover an area of cells, larger than one unit's effect.
  const auto big = sheet("quelt/magic/animation/Mcall02.plist");
  // An ASSERT, because the next line dereferences the frame.
  ASSERT_NE(big.find("Mcall02_25.png"), nullptr);
  EXPECT_GT(big.find("Mcall02_25.png")->rect.width, s.find("Meff_22_1.png")->rect.width);
}

TEST_F(GeneratorTest, NamesThatWouldLeaveTheirFolderAreSkippedAndReported) {
  // From res/quelt/head four steps up lead out of the output tree to root_, so if this name were
  // followed the picture would land at root_/escape.png, where the test looks for it.
  write("general.json", R"({"x": {"head": "../../../../escape", "isFamous": 1}})");
  write("item.json", R"({"y": {"type": "消耗品", "icon": "../up"}})");
  write("army.json", R"({"z": {"walkSound": "../../boom.wav"}})");
  write("magic.json", R"({"w": {"icon": "ok", "sound": "../x", "animationConfig": {"res": "a/b", "frameLen": 2}}})");
  const auto cat = catalog();
  int refused = 0;
  for (const auto& p : cat.problems) refused += p.find("not a plain file name") != std::string::npos;
  // One refusal each for the head, the item icon and the walking sound, and two for the magic row,
  // its sound and its "a/b" sheet. The icon "ok" in that same row is accepted.
  EXPECT_EQ(refused, 5);
  run();
  EXPECT_FALSE(fs::exists(root_ / "escape.png"));
  EXPECT_FALSE(fs::exists(out_ / "res" / "quelt" / "item" / "up.png"));
  EXPECT_FALSE(fs::exists(out_ / "res" / "boom.wav"));
  EXPECT_FALSE(fs::exists(out_ / "res" / "quelt" / "magic" / "animation" / "a"));
  // A refused field does not cost the row its other files.
  EXPECT_TRUE(exists("quelt/magic/icon/ok.png"));
  // Every written file lies inside the tree.
  for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
    // Calling rfind with position 0 asks whether the path starts with the given text. The input
    // tables also lie under root_, so they are passed over; whatever else is found must be under
    // out_.
    if (!it->is_regular_file() || it->path().string().rfind(data_.string(), 0) == 0) continue;
    EXPECT_EQ(it->path().string().rfind(out_.string(), 0), 0u) << it->path();
  }
}

TEST_F(GeneratorTest, ABrokenFileIsReportedAndTheRestStillGenerated) {
  write("general_action.json", kActions);
  write("magic.json", R"({"火计": {"icon": "55", )");  // cut short while being edited
  write("profession.json", R"({"a": {"type": "步兵", "animation": {"player": "11", "friend": "11", "enemy": "11"}}})");
  const auto cat = catalog();
  bool reported = false;
  // The message has to name the file, so that whoever edits the data knows where to look.
  for (const auto& p : cat.problems) reported = reported || p.find("magic.json") != std::string::npos;
  EXPECT_TRUE(reported);
  const auto result = run();
  // A table that can't be read is listed among the catalog's problems and is not counted as a
  // failure of the generation.
  EXPECT_EQ(result.failures, 0);
  EXPECT_TRUE(exists("quelt/char/11.plist"));
  EXPECT_TRUE(exists("quelt/sound/Se35.wav"));
}

TEST_F(GeneratorTest, FilesNoRowNamesAnyMoreAreRemovedOnTheNextRun) {
  write("item.json", R"({"a": {"type": "消耗品", "icon": "1"}, "b": {"type": "消耗品", "icon": "2"}})");
  run();
  // Shows that the file was there after the first run; without this its absence later would prove
  // nothing.
  ASSERT_TRUE(exists("quelt/item/consume/2.png"));
  // Something else in the tree that the generator did not write stays.
  std::ofstream(out_ / "res" / "quelt" / "item" / "hand_made.png") << "x";
  // Replaces the table, so row "b" and its icon 2 are gone while row "a" stays as it was.
  write("item.json", R"({"a": {"type": "消耗品", "icon": "1"}})");
  const auto second = run();
  EXPECT_TRUE(exists("quelt/item/consume/1.png"));
  EXPECT_FALSE(exists("quelt/item/consume/2.png"));
  EXPECT_TRUE(exists("quelt/item/hand_made.png"));
  // The whole list is compared, so it also shows that nothing else was removed. The paths in it
  // are relative to the output root and therefore start with "res/".
  EXPECT_EQ(second.removed, std::vector<std::string>{"res/quelt/item/consume/2.png"});
}

// How far a picture read back from a file is from the drawing it was made
// of: the mean difference per channel over the opaque pixels of the drawing.
double meanDifference(const resgen::Canvas& file, const resgen::Canvas& drawn) {
  // A wrong size counts as 255, the largest difference a channel can have, so it fails the checks
  // that ask for a close match.
  if (file.width() != drawn.width() || file.height() != drawn.height()) return 255;
  double sum = 0;
  long n = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const resgen::Rgba a = file.at(x, y), b = drawn.at(x, y);
      // JPEG stores no transparency, so a see-through pixel of the drawing has no fair counterpart
      // in the file.
      if (b.a < 255) continue;
      sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
      // Counts channels, not pixels: one pixel that is off by 3, 0 and 6 gives 9 / 3 = 3.
      n += 3;
    }
  // A drawing without opaque pixels gives 255 instead of a division by zero.
  return n ? sum / n : 255;
}

TEST_F(GeneratorTest, PortraitsAreFacesOfTheirOwnAndOnePersonKeepsHisFace) {
  write("general.json", R"({
    "Talvek": {"armyType": "骑兵", "head": "77", "isFamous": 1, "age": 30},
    "Ulvast": {"armyType": "骑兵", "head": "78", "isFamous": 1, "age": 30},
    "Nirelle": {"armyType": "女兵", "head": "79", "isFamous": 1, "gender": "女"},
    "Kestrin": {"armyType": "君主", "head": "7", "isFamous": 1},
    "步兵": {"armyType": "步兵", "head": "0", "isFamous": 0},
    "弓兵": {"armyType": "弓兵", "head": "0", "isFamous": 0}})");
  write("plot/roles.json", R"({"Kestrin": {"head": "quelt/head/7.jpg", "res": 0},
                               "士兵": {"head": "quelt/head/148.jpg", "res": 1}})");
  ASSERT_EQ(run().failures, 0);
  // The same tables the run has just read; their looks and face salts are needed below to draw the
  // expected portraits again in memory.
  const resgen::Catalog cat = catalog();
  auto picture = [&](const std::string& rel) {
    EXPECT_TRUE(exists(rel)) << rel;
    return resgen::loadImage((out_ / "res" / rel).string());
  };
  auto pixels = [&](const std::string& rel) {
    // Taken by value, since the canvas it comes from is a temporary that ends with this statement.
    const auto px = picture(rel).pixels();
    return std::string(px.begin(), px.end());
  };
  auto bytes = [&](const std::string& rel) {
    std::ifstream in(out_ / "res" / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Two men of the same army and age still get two faces; so does a woman.
  std::set<std::string> faces;
  for (const char* p : {"quelt/head/77.png", "quelt/head/78.png", "quelt/head/79.png", "quelt/head/7.png",
                        "quelt/head/0.png"})
    EXPECT_TRUE(faces.insert(pixels(p)).second) << p << " repeats another face";
  // The story's cards are JPEG files, as their names say, and the lead's is
  // his battle portrait.
  for (const char* p : {"quelt/head/7.jpg", "quelt/head/148.jpg", "quelt/head/1.jpg"})
    EXPECT_EQ(bytes(p).substr(0, 3), "\xFF\xD8\xFF") << p;
  const resgen::Canvas lead = picture("quelt/head/7.png");
  // JPEG is lossy, so the card can't equal the PNG exactly; a mean of under 3 steps per channel
  // counts as the same picture.
  EXPECT_LT(meanDifference(picture("quelt/head/7.jpg"), lead), 3.0);
  // His portrait changes differ from it but keep the face (the same card
  // colour at the corner).
  for (const char* p : {"quelt/head/1.jpg", "quelt/head/2.jpg", "quelt/head/3.jpg"}) {
    const resgen::Canvas changed = picture(p);
    EXPECT_GT(meanDifference(changed, lead), 0.3) << p;
    // Both are sampled at one point near the corner, where the card's colour shows, and the
    // largest of the three channel differences decides.
    const resgen::Rgba a = changed.at(8, 8), b = lead.at(8, 8);
    EXPECT_LE(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 6) << p;
  }
  // A story extra's card is the face of its kind, no soldier's of the battles.
  const resgen::Canvas extra = picture("quelt/head/148.jpg");
  EXPECT_LT(
      meanDifference(extra, resgen::drawPlotPortrait("士兵", resgen::FaceVariant::Normal, cat.looks, cat.faceSalts)),
      3.0);
  EXPECT_GT(meanDifference(extra, picture("quelt/head/0.png")), 5.0);

  // A portrait file two roles name is the first one's face, drawn once.
  write("plot/roles.json", R"({"Kestrin": {"head": "quelt/head/7.jpg", "res": 0},
                               "士兵": {"head": "quelt/head/27.jpg", "res": 1},
                               "山贼": {"head": "quelt/head/27.jpg", "res": 2}})");
  // Clearing the output first means that the pictures checked next can come from no earlier run.
  fs::remove_all(out_);
  // Read again because the roles have changed, and the expected face must be drawn from the looks
  // and salts that belong to the new tables.
  const resgen::Catalog shared = catalog();
  ASSERT_EQ(run().failures, 0);
  // 士兵 comes before 山贼 in the table, so the shared file must show the face of 士兵.
  EXPECT_LT(meanDifference(picture("quelt/head/27.jpg"), resgen::drawPlotPortrait("士兵", resgen::FaceVariant::Normal,
                                                                                  shared.looks, shared.faceSalts)),
            3.0);

  // A second run writes the same bytes.
  const std::string before = bytes("quelt/head/79.png"), card = bytes("quelt/head/27.jpg");
  // The bytes to compare with are already in memory, so the tree can be deleted and the second run
  // has to write both files anew.
  fs::remove_all(out_);
  ASSERT_EQ(run().failures, 0);
  EXPECT_EQ(bytes("quelt/head/79.png"), before);
  EXPECT_EQ(bytes("quelt/head/27.jpg"), card);
}

TEST(SoundTest, EveryRecipeIsShortAudibleAndWithinRange) {
  // Walks the enum's values from 0 up to Chime, so a kind placed after Chime would not be tested.
  for (int k = 0; k <= static_cast<int>(resgen::SoundKind::Chime); ++k) {
    const auto kind = static_cast<resgen::SoundKind>(k);
    const auto s = resgen::synthesise(kind, 7);
    EXPECT_GT(s.size(), 0u) << resgen::soundKindName(kind);
    EXPECT_LT(s.size(), resgen::kSampleRate / 2u) << resgen::soundKindName(kind);
    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    EXPECT_GT(peak, 0.3f) << resgen::soundKindName(kind);
    // encodeWav clips what lies beyond 1, so a higher peak would be distorted in the file.
    EXPECT_LE(peak, 1.0f) << resgen::soundKindName(kind);
  }
}

TEST(SoundTest, WavBytesCarryTheHeaderAndTheClippedSamples) {
  const auto b = resgen::encodeWav({0.0f, 1.0f, -2.0f});
  // A header of 44 bytes, then three samples of two bytes each.
  ASSERT_EQ(b.size(), 44u + 6u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  // The RIFF size leaves out the first 8 bytes of the file, so it is 50 - 8 = 42. It is stored low
  // byte first, and two bytes are enough for so small a number.
  EXPECT_EQ(b[4] | b[5] << 8, 36 + 6);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(b[40], 6);
  // Joins two bytes, low one first: 0xFF and 0x7F give 32767. The cast to 16 bits brings back the
  // sign, so 0x01 and 0x80 give 32769, which reads as -32767.
  const auto sample = [&](int i) { return static_cast<std::int16_t>(b[44 + 2 * i] | b[45 + 2 * i] << 8); };
  EXPECT_EQ(sample(0), 0);
  EXPECT_EQ(sample(1), 32767);
  // The input -2 is clipped to -1 and scaled by 32767, the same factor as for positive samples, so
  // -32768 is not the answer here.
  EXPECT_EQ(sample(2), -32767);
}

}  // namespace
