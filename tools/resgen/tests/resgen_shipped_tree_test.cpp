// The generated tree of the build holds every resource the shipped data and
// the game's fixed names can ask for. The expected list is built through the
// game's own rule loaders and path helpers, not through the generator's
// reading of the data, so the two readings are checked against each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "engine/plist/SpriteSheet.h"
#include "rules/BattleTables.h"
#include "rules/InfoTables.h"
#include "rules/InfoUtil.h"
#include "rules/MagicInfo.h"
#include "rules/RangeInfo.h"
#include "rules/RuleData.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int w = 0, h = 0;
};

// What the game can ask of the resource tree.
struct Wanted {
  std::map<std::string, std::optional<Size>> pictures;       // path -> fixed size, when the game fixes one
  std::map<std::string, std::set<std::string>> sheetFrames;  // "<base>.plist" -> frame names
  std::set<std::string> sounds;

  void picture(const std::optional<std::string>& path, std::optional<Size> size = std::nullopt) {
    ASSERT_TRUE(path.has_value());
    pictures[*path] = size;
  }
  void frames(const std::string& base, const std::string& prefix, int first, int count) {
    for (int n = first; n < first + count; ++n) sheetFrames[base + ".plist"].insert(prefix + "_" + std::to_string(n) + ".png");
  }
};

// The protagonist's sprite ids by army type, and the rest of the id ranges
// kept for the protagonist.
std::vector<std::string> protagonistIds() {
  std::vector<std::string> ids = {"160", "165", "166", "167", "168", "316", "322", "325", "327", "328",
                                  "329", "330", "331", "332", "333", "334", "335", "336", "337", "338",
                                  "339", "340", "341", "342", "343", "344", "345"};
  for (int n = 160; n <= 168; ++n) ids.push_back(std::to_string(n));
  for (int n = 316; n <= 345; ++n) ids.push_back(std::to_string(n));
  return ids;
}

Wanted wantedByTheGame() {
  using namespace rules;
  Wanted w;

  // Unit sprites: every id a profession (per side) or a general row names.
  std::set<std::string> ids;
  for (const auto& p : ProfessionInfo())
    for (const std::string* id : {&p.animation.player, &p.animation.friendSide, &p.animation.enemy}) ids.insert(*id);
  for (const auto& g : GeneralInfo())
    if (g.animation)
      for (const auto& id : *g.animation) ids.insert(id);
  for (const auto& id : protagonistIds()) ids.insert(id);
  for (const auto& id : ids) {
    const std::string base = "quelt/char/" + id;
    for (const auto& a : GeneralActionInfo()) w.frames(base, id + "_" + a.name, a.startIndex, a.frameLen);
    // The strips with their right-facing rows after the others.
    if (std::stoi(id) >= 160) {
      w.picture(base + "_1.png", Size{64, 1024});
      w.picture(base + "_2.png", Size{48, 672});
      w.picture(base + "_3.png", Size{48, 288});
    }
  }

  // Portraits of every general row, the protagonist's alternative and the generic one.
  for (const auto& g : GeneralInfo()) w.picture(InfoUtil::getPath(g.head, "head"));
  for (const char* fixed : {"302", "316", "0"}) w.picture(InfoUtil::getPath(std::string(fixed), "head"));

  // Item icons, by the folder of their type.
  for (const auto& i : ItemTypeInfo()) w.picture(InfoUtil::getItemPath(i.icon, i.type));
  for (const auto& i : EquipTypeInfo()) w.picture(InfoUtil::getItemPath(i.icon, i.type));

  // Strategies: icon, sound, per-target and special animations.
  for (const auto& m : MagicInfo()) {
    w.picture(InfoUtil::getMagicIcon(m.name));
    w.sounds.insert("quelt/sound/" + m.sound + ".wav");
    for (const auto* cfg : {&m.animationConfig, &m.specialAnimationConfig})
      if (*cfg) w.frames("quelt/magic/animation/" + (*cfg)->res, (*cfg)->framePrefix(), (*cfg)->startIndex, (*cfg)->frameLen);
  }
  // The story command's special animation.
  w.frames("quelt/magic/animation/Mcall05", "Mcall05", 1, 30);

  // Statuses: icon and animation.
  for (const auto& s : StatusInfo()) {
    w.picture(InfoUtil::getStatusIcon(s.name));
    if (s.animationConfig)
      w.frames("quelt/magic/animation/" + s.animationConfig->res, s.animationConfig->getAction(),
               s.animationConfig->getStartIndex(), s.animationConfig->frameLen);
  }

  for (const auto& r : RangeInfo()) w.picture(InfoUtil::getRangeIcon(r.id));
  for (const auto& t : MapTileInfo())
    if (t.extraRes) w.picture(InfoUtil::getPath(t.extraRes, "mapTile"));

  // Effect picture sequences, 48 x 48 each.
  for (const auto& a : AAInfo())
    for (int n = 1; n <= std::stoi(a.length); ++n) w.picture("quelt/aa/" + a.id + "_" + std::to_string(n) + ".png", Size{48, 48});
  for (const auto& b : BigAttackInfo())
    for (int n = 1; n <= b.length; ++n)
      w.picture("quelt/big_attack/" + b.id + "_" + std::to_string(n) + ".png", Size{48, 48});

  // Sounds: walking, strikes and blocks, the river, the battle preloads, menu clicks.
  for (const auto& a : ArmyInfo())
    if (a.walkSound) w.sounds.insert("quelt/sound/" + *a.walkSound);
  for (const char* s : {"Se23", "Se24", "Se25", "Se29", "Se30", "Se31", "Se35", "Se36", "Se37", "Se_m_01", "Se_m_02",
                        "Se_m_04", "Se_m_06", "Se_m_25", "Se_m_28", "Se0", "Se5", "Se9", "Se15"})
    w.sounds.insert(std::string("quelt/sound/") + s + ".wav");

  // The pictures of the unit node and the UI kit.
  for (const char* p : {"quelt/general/tile_view/hurt_fg.png", "quelt/general/tile_view/heal_fg.png",
                        "quelt/general/tile_view/enemy_blood_bar.png", "quelt/dialog/tipbox-bg.png",
                        "quelt/dialog/tipbox2.png", "quelt/chat/chat_bg.png", "quelt/chat/left_boundary.png",
                        "quelt/chat/middle.png", "quelt/chat/right_boundary.png", "quelt/chat/left_arrow.png",
                        "quelt/chat/right_arrow.png", "quelt/chat/richLabelBg.png", "quelt/ui/btn.png"})
    w.picture(std::string(p));
  // The battle map view's.
  w.picture("quelt/map/box/select_box.png", Size{48, 48});
  for (const char* e : {"fire", "water", "mountain", "wind"})
    w.picture(std::string("quelt/magic/type/") + e + ".png", Size{16, 16});
  w.picture("quelt/general/info_view/button.png");
  // The unit information view's, and its army-class pictures.
  for (const char* p : {"main_bg", "tile_bg", "exp_fg", "hp_fg", "mp_fg", "prop", "prop_extra", "general_bg",
                        "listview_bg"})
    w.picture(std::string("quelt/general/info_view/") + p + ".png");
  w.picture("quelt/item/none.png", Size{32, 32});
  // The battle map's command menu and range overlays.
  w.picture("quelt/general/menu/menu_bg.png", Size{48, 48});
  for (const char* p : {"attack", "xuli", "magic", "item", "stop"})
    w.picture(std::string("quelt/general/menu/") + p + ".png", Size{24, 24});
  for (const char* p : {"quelt/step.png", "quelt/att.png", "quelt/mag.png", "quelt/item.png",
                        "quelt/map/box/green_box.png", "quelt/map/box/red_box.png"})
    w.picture(std::string(p), Size{48, 48});
  for (const char* id : {"1", "10", "19", "138"})
    w.sheetFrames[std::string("quelt/char/") + id + ".plist"].insert(std::string(id) + "_stand_down_0.png");
  w.sheetFrames["quelt/effect/1.plist"].insert("bg002.png");
  // The sortie selection screen's: slot frames, the icon card, the
  // protagonist's icon strip and the portrait of a female protagonist.
  w.picture("quelt/general/fight_prepare/must_frame.png", Size{48, 64});
  w.picture("quelt/general/fight_prepare/optional_frame.png", Size{48, 64});
  w.sheetFrames["quelt/general/icon/general_icons.plist"].insert("general_icon_bg.png");
  w.picture("quelt/char/160_2.png");
  w.picture("quelt/head/316.png");
  // The campaign map's picture and its owner icons.
  w.sheetFrames["quelt/tmx/rmap/china.plist"].insert("china.png");
  for (const char* code : {"LS", "XC", "XH", "CW", "DW", "SH", "NS", "WG", "TC", "VK", "RB", "PD", "JD", "QC", "SC",
                           "ZJ", "MG", "KC"})
    w.picture(std::string("quelt/big_map/chengchi_") + code + ".png", Size{22, 10});
  return w;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
         static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

class ShippedTreeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rules::resetRuleData();
    rules::setDataDir(std::string(QUELT_SOURCE_DIR) + "/res/quelt/data");
    // The rows as the game reads them; their cross-references are the rule
    // tables' own tests.
    rules::loadInfoTables();
    rules::loadBattleTables();
  }
  static void TearDownTestSuite() {
    rules::resetRuleData();
    rules::setDataDir("");
  }
  const fs::path res_ = fs::path(QUELT_RES_GEN_ROOT) / "res";
};

TEST_F(ShippedTreeTest, EveryPictureTheGameCanAskForIsThere) {
  const Wanted w = wantedByTheGame();
  ASSERT_GT(w.pictures.size(), 100u);
  for (const auto& [path, size] : w.pictures) {
    const fs::path full = res_ / path;
    ASSERT_TRUE(fs::is_regular_file(full)) << "missing " << path;
    if (!size) continue;
    const resgen::Canvas c = resgen::loadImage(full.string());
    EXPECT_EQ(c.width(), size->w) << path;
    EXPECT_EQ(c.height(), size->h) << path;
  }
}

TEST_F(ShippedTreeTest, NoTwoNamedPersonsShareAFace) {
  std::map<std::string, std::string> faceOf;  // pixels -> whose face
  std::set<std::string> seen;
  for (const auto& g : rules::GeneralInfo()) {
    if (g.isFamous.value_or(0) != 1 || g.head == "0" || !seen.insert(g.head).second) continue;
    const auto path = rules::InfoUtil::getPath(g.head, "head");
    ASSERT_TRUE(path);
    const auto px = resgen::loadImage((res_ / *path).string()).pixels();
    const auto [it, fresh] = faceOf.emplace(std::string(px.begin(), px.end()), g.name);
    EXPECT_TRUE(fresh) << g.name << " has the face of " << it->second;
  }
  EXPECT_GT(faceOf.size(), 100u);
}

TEST_F(ShippedTreeTest, EverySheetHoldsEveryFrameTheGameNames) {
  const Wanted w = wantedByTheGame();
  for (const auto& [plist, names] : w.sheetFrames) {
    const fs::path full = res_ / plist;
    ASSERT_TRUE(fs::is_regular_file(full)) << "missing " << plist;
    // Parsing checks every frame against the texture size the list states.
    const auto sheet = engine::plist::parseSpriteSheet(readFile(full), plist);
    for (const auto& name : names) EXPECT_NE(sheet.find(name), nullptr) << plist << " lacks " << name;
    // The picture beside the list has the size the list states.
    const fs::path png = full.parent_path() / sheet.textureFileName;
    ASSERT_EQ(png.filename().string(), full.stem().string() + ".png") << plist;
    const resgen::Canvas tex = resgen::loadImage(png.string());
    EXPECT_EQ(tex.width(), static_cast<int>(sheet.textureSize.width)) << plist;
    EXPECT_EQ(tex.height(), static_cast<int>(sheet.textureSize.height)) << plist;
  }
}

TEST_F(ShippedTreeTest, UnitSheetFramesHaveTheCellSizesTheSpriteDrawsWith) {
  // Attack frames are drawn shifted by (-8, -8): 64 x 64 around the 48 x 48 cell.
  const auto sheet = engine::plist::parseSpriteSheet(readFile(res_ / "quelt/char/160.plist"), "160");
  for (const auto& f : sheet.frames) {
    const bool attack = f.name.find("_attack_") != std::string::npos;
    EXPECT_EQ(f.rect.width, attack ? 64 : 48) << f.name;
    EXPECT_EQ(f.rect.height, attack ? 64 : 48) << f.name;
  }
}

TEST_F(ShippedTreeTest, EverySoundIsShortMonoPcm) {
  const Wanted w = wantedByTheGame();
  for (const auto& path : w.sounds) {
    const fs::path full = res_ / path;
    ASSERT_TRUE(fs::is_regular_file(full)) << "missing " << path;
    const std::string b = readFile(full);
    ASSERT_GE(b.size(), 44u) << path;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << path;
    EXPECT_EQ(b.substr(8, 4), "WAVE") << path;
    EXPECT_EQ(le16(b, 20), 1) << path;      // PCM
    EXPECT_EQ(le16(b, 22), 1) << path;      // mono
    EXPECT_EQ(le32(b, 24), 22050u) << path;
    EXPECT_EQ(le16(b, 34), 16) << path;
    const double seconds = le32(b, 40) / 2.0 / 22050.0;
    EXPECT_GT(seconds, 0.0) << path;
    EXPECT_LT(seconds, 0.5) << path;
  }
}

}  // namespace
