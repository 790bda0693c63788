/*
 * Turns a Catalog into the game's picture, sheet, sound and music files under one output root,
 * then deletes what the last run listed and this one did not write. generate queues the work as
 * closures, and runAll hands them to a pool of threads. A second round makes the contact sheets
 * that need the first round's results. The workers share one Output, whose lock guards the list of
 * written paths and the failure count, while pictures kept for the second round go into slots made
 * before the threads start. Animated sets pass through writeSheet, which packs named frames into a
 * texture and its frame list.
 */
#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Art.h"
#include "CampaignArt.h"
#include "Hash.h"
#include "InfoViewArt.h"
#include "MenuArt.h"
#include "Music.h"
#include "MusicSheet.h"
#include "PanelArt.h"
#include "SortieArt.h"
#include "Sound.h"
#include "StoryArt.h"
#include "StoryScreenArt.h"
#include "TitleArt.h"
#include "engine/Log.h"
#include "engine/plist/SpriteSheet.h"

namespace resgen {

namespace fs = std::filesystem;

namespace {

// Holds one path a line, relative to the output root. generate reads the last run's copy to find
// stale files and then overwrites it, so under a new name the first run would find no list and
// prune nothing.
constexpr const char* kManifest = "resgen.manifest";

// Where the written files are collected, from any worker.
class Output {
 public:
  explicit Output(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }

  // `rel` is relative to the generated root.
  void png(const std::string& rel, const Canvas& c) { note(rel, c.savePng(full(rel))); }
  // A picture in the format its name says: JPEG for ".jpg" (over `matte`
  // where the canvas is clear), PNG for anything else.
  void picture(const std::string& rel, const Canvas& c, Rgba matte = {0, 0, 0, 255}) {
    // The match is on the exact lower-case ending and needs at least one character before it;
    // "a.JPG" or a bare ".jpg" is written as PNG.
    if (rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".jpg") == 0) {
      const std::string data = c.jpegBytes(92, matte);
      // No bytes means the encoder failed. Passing them on would write an empty file and list it
      // as a success, so the failure is counted here and no file is touched.
      if (data.empty()) {
        engine::logError("resgen: cannot encode ", full(rel));
        note(rel, false);
        return;
      }
      text(rel, data);
      return;
    }
    png(rel, c);
  }
  void wav(const std::string& rel, const std::vector<float>& samples) { note(rel, writeWav(full(rel), samples)); }
  void bytes(const std::string& rel, const std::vector<std::uint8_t>& data) {
    // The string only carries raw bytes, zeros included; text opens its file in binary mode, so
    // they arrive unchanged.
    text(rel, std::string(data.begin(), data.end()));
  }
  // Writes beside the target and renames over it, so a write that breaks off leaves the earlier
  // file as it was. Two tasks must not write the same rel at once, since they would share the one
  // ".tmp" name.
  void text(const std::string& rel, const std::string& content) {
    const std::string path = full(rel);
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, opening the temporary file fails
    // next and is reported as the failed write.
    fs::create_directories(fs::path(path).parent_path(), ec);
    const std::string tmp = path + ".tmp";
    bool ok = false;
    {
      // The stream lives in its own block so that it is closed before the rename; some platforms
      // refuse to rename a file that is still open.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << content;
      // A failed open or a short write leaves the stream in a failed state, so this one test after
      // the flush covers opening, writing and flushing.
      ok = static_cast<bool>(out.flush());
    }
    if (ok) {
      fs::rename(tmp, path, ec);
      ok = !ec;
    }
    // Reached for a failed write and for a failed rename alike. The temporary file goes in both
    // cases, and its own removal error is ignored because the failure is already being counted.
    if (!ok) {
      engine::logError("resgen: cannot write ", path);
      fs::remove(tmp, ec);
    }
    note(rel, ok);
  }

  // The set keeps the paths sorted and single, so the list, and the manifest made from it, has the
  // same order however the threads were scheduled.
  std::vector<std::string> written() const {
    std::lock_guard<std::mutex> lock(m_);
    std::vector<std::string> v(written_.begin(), written_.end());
    return v;
  }
  // Takes no lock, so call it only while no worker runs; generate does so after runAll has
  // returned.
  int failures() const { return failures_; }

 private:
  std::string full(const std::string& rel) const { return (fs::path(root_) / rel).string(); }
  // Each write reports here once, whatever its outcome. A path written twice is listed once, but
  // failures_ counts every failed attempt.
  void note(const std::string& rel, bool ok) {
    std::lock_guard<std::mutex> lock(m_);
    if (ok) written_.insert(rel);
    else ++failures_;
  }

  std::string root_;
  // Mutable so that the const written() can lock it.
  mutable std::mutex m_;
  std::set<std::string> written_;
  int failures_ = 0;
};

// A frame list and its texture: frames packed in rows, each kept whole.
void writeSheet(Output& out, const std::string& base, const std::vector<std::pair<std::string, Canvas>>& frames) {
  // Limits where a row breaks, not the texture: a single wider frame still gets a row to itself,
  // and the texture grows to hold it.
  constexpr int kMaxWidth = 1024;
  engine::plist::SpriteSheet sheet;
  sheet.format = 2;
  // Only the last part of base goes into the list, as the texture is written into the same folder:
  // "res/quelt/weather/weather" names "weather.png".
  sheet.textureFileName = fs::path(base).filename().string() + ".png";
  int x = 0, y = 0, rowH = 0, width = 0;
  std::vector<std::pair<int, int>> at;
  for (const auto& [name, c] : frames) {
    // Starts a new row when the frame would cross the limit. With frames 48 wide, 21 fill a row to
    // 1008; the 22nd would end at 1056, so it goes to x = 0, below the tallest frame of the row
    // just closed. The test on x keeps an over-wide first frame from opening an empty row.
    if (x > 0 && x + c.width() > kMaxWidth) {
      x = 0;
      y += rowH;
      rowH = 0;
    }
    // Positions are collected first because the texture can only be made once its final size is
    // known; at[i] belongs to frames[i].
    at.emplace_back(x, y);
    x += c.width();
    width = std::max(width, x);
    rowH = std::max(rowH, c.height());
  }
  const int height = y + rowH;
  // An empty frame list still gives a 1 x 1 texture instead of one without pixels.
  Canvas texture(std::max(width, 1), std::max(height, 1));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& [name, c] = frames[i];
    texture.draw(c, at[i].first, at[i].second);
    engine::plist::SheetFrame f;
    f.name = name;
    const auto w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    f.rect = {static_cast<float>(at[i].first), static_cast<float>(at[i].second), w, h};
    // Frames are packed untrimmed, so the source size equals the packed size and the colour rect
    // covers it from 0, 0. Trimming clear borders would mean setting all three fields differently.
    f.sourceSize = {w, h};
    f.sourceColorRect = {0, 0, w, h};
    sheet.frames.push_back(std::move(f));
  }
  sheet.textureSize = {static_cast<float>(texture.width()), static_cast<float>(texture.height())};
  out.png(base + ".png", texture);
  out.text(base + ".plist", engine::plist::writeSpriteSheet(sheet));
}

// "move_left" -> ("move", "left"); "hurt" -> ("hurt", "").
std::pair<std::string, std::string> splitAction(const std::string& action) {
  // Cuts at the first underscore only, so any later one stays in the second part: "a_b_c" gives
  // ("a", "b_c").
  const auto p = action.find('_');
  if (p == std::string::npos) return {action, ""};
  return {action.substr(0, p), action.substr(p + 1)};
}

// Draws pose i of n on a canvas of its own. Attack frames are 64 square with the figure moved in
// by 8, which keeps a 48 px body centred (8 + 48 + 8) and leaves a margin round it; the other
// kinds fill a 48 square.
Canvas unitFrame(const UnitLook& look, const std::string& kind, const std::string& facing, int i, int n) {
  const bool big = kind == "attack";
  Canvas c(big ? 64 : 48, big ? 64 : 48);
  drawUnitFrame(c, big ? 8 : 0, big ? 8 : 0, look, kind, facing, i, n);
  return c;
}

// The game mirrors a left-facing action for the right only when the set has
// no right-facing frames of its own; these sets have them, so the character
// on the chest reads the right way round in both facings.
void writeUnit(Output& out, const Catalog& cat, const UnitSprite& u) {
  const UnitLook look = lookFor(u);
  const std::string base = "res/quelt/char/" + u.id;
  std::vector<std::pair<std::string, Canvas>> frames;
  // Frame numbers in the names run from the action's startIndex, while the pose drawn counts from
  // 0.
  for (const auto& a : cat.actions) {
    const auto [kind, facing] = splitAction(a.name);
    for (int i = 0; i < a.frameLen; ++i)
      frames.emplace_back(u.id + "_" + a.name + "_" + std::to_string(a.startIndex + i) + ".png",
                          unitFrame(look, kind, facing, i, a.frameLen));
    // Each left-facing action also yields a right-facing one with the same numbers: "move_left"
    // with startIndex 1 and frameLen 2 adds <id>_move_left_1 and _2, then <id>_move_right_1 and
    // _2. The right frames are drawn as such, not mirrored.
    if (facing != "left") continue;
    for (int i = 0; i < a.frameLen; ++i)
      frames.emplace_back(u.id + "_" + kind + "_right_" + std::to_string(a.startIndex + i) + ".png",
                          unitFrame(look, kind, "right", i, a.frameLen));
  }
  writeSheet(out, base, frames);
  // Units without the strip flag have only the packed sheet; the three strips below repeat the
  // look as plain columns with no frame list, so their order is the only key to them.
  if (!u.strips) return;

  // Strip 1: attack down, up, left, then right, four 64 x 64 frames each.
  const char* dirs[] = {"down", "up", "left", "right"};
  // Cell d * 4 + k starts at that number times 64, and the figure sits 8 further in, as in
  // unitFrame. The second left frame (d = 2, k = 1) is cell 9 and is drawn at y = 584.
  Canvas s1(64, 64 * 16);
  for (int d = 0; d < 4; ++d)
    for (int k = 0; k < 4; ++k) drawUnitFrame(s1, 8, (d * 4 + k) * 64 + 8, look, "attack", dirs[d], k, 4);
  out.png(base + "_1.png", s1);

  // Strip 2: walking down, up, left (two each), standing down, up, left,
  // fallen (two), then walking right (two) and standing right.
  Canvas s2(48, 48 * 14);
  // Counts the cells down the strip, one for each draw. The draws below take 6 + 3 + 2 + 2 + 1 =
  // 14 cells, the height the canvas was made with, so a pose added here needs a taller canvas too.
  int k = 0;
  for (int d = 0; d < 3; ++d)
    for (int i = 0; i < 2; ++i) drawUnitFrame(s2, 0, 48 * k++, look, "move", dirs[d], i, 2);
  for (int d = 0; d < 3; ++d) drawUnitFrame(s2, 0, 48 * k++, look, "stand", dirs[d], 0, 1);
  for (int i = 0; i < 2; ++i) drawUnitFrame(s2, 0, 48 * k++, look, "dead", "", i, 2);
  for (int i = 0; i < 2; ++i) drawUnitFrame(s2, 0, 48 * k++, look, "move", "right", i, 2);
  drawUnitFrame(s2, 0, 48 * k++, look, "stand", "right", 0, 1);
  out.png(base + "_2.png", s2);

  // Strip 3: defending down, up, left, hurt, cheering, then defending right.
  Canvas s3(48, 48 * 6);
  // Starts again for the third strip, whose draws take 3 + 1 + 1 + 1 = 6 cells.
  k = 0;
  for (int d = 0; d < 3; ++d) drawUnitFrame(s3, 0, 48 * k++, look, "defense", dirs[d], 0, 1);
  drawUnitFrame(s3, 0, 48 * k++, look, "hurt", "", 0, 1);
  drawUnitFrame(s3, 0, 48 * k++, look, "excitation", "", 0, 1);
  drawUnitFrame(s3, 0, 48 * k++, look, "defense", "right", 0, 1);
  out.png(base + "_3.png", s3);
}

// The side of the square frame in pixels, shared by the game's sheets and the contact sheet so
// that both draw an effect at the same size.
int effectSize(const EffectSheet& e) { return e.large ? 144 : 80; }

void writeEffect(Output& out, const EffectSheet& e) {
  std::vector<std::pair<std::string, Canvas>> frames;
  for (const auto& [prefix, range] : e.frames) {
    // The range includes both ends, hence the + 1.
    const int count = range.second - range.first + 1;
    // Each frame is drawn at the middle of its share of the effect's run from 0 to 1. For the
    // range 3 to 6 the count is 4, and the frames fall at 0.125, 0.375, 0.625 and 0.875, so
    // neither the very start nor the very end is drawn.
    for (int n = range.first; n <= range.second; ++n)
      frames.emplace_back(prefix + "_" + std::to_string(n) + ".png",
                          drawEffectFrame(e, prefix, (n - range.first + 0.5) / count, effectSize(e)));
  }
  writeSheet(out, "res/quelt/magic/animation/" + e.res, frames);
}

struct FixedPicture {
  // Relative to "res/", which generate puts in front; the ending is always written out, as the
  // picture is saved under this name unchanged.
  const char* path;
  std::function<Canvas()> draw;
};

// Building the list draws nothing: each entry holds a function that a worker calls later. The list
// is static and is never changed after it is built, so tasks may keep references to its entries.
const std::vector<FixedPicture>& fixedPictures() {
  static const std::vector<FixedPicture> list = {
      {"quelt/general/tile_view/hurt_fg.png", [] { return drawHpBar(sideColour(kPlayer)); }},
      {"quelt/general/tile_view/heal_fg.png", [] { return drawHpBar(sideColour(kFriend)); }},
      {"quelt/general/tile_view/enemy_blood_bar.png", [] { return drawHpBar(sideColour(kEnemy)); }},
      // The battle map's status, result and list panels, and the detail dialogs.
      {"quelt/general/tile_view/hp.png", [] { return drawPanelIcon("hp"); }},
      {"quelt/general/tile_view/mp.png", [] { return drawPanelIcon("mp"); }},
      {"quelt/general/tile_view/exp.png", [] { return drawPanelIcon("exp"); }},
      {"quelt/general/tile_view/wuqi.png", [] { return drawPanelIcon("wuqi"); }},
      {"quelt/general/tile_view/fangju.png", [] { return drawPanelIcon("fangju"); }},
      {"quelt/general/tile_view/hp_fg.png", [] { return drawInfoBarFill(kPanelHpFill); }},
      {"quelt/general/tile_view/mp_fg.png", [] { return drawInfoBarFill(kPanelMpFill); }},
      {"quelt/general/tile_view/exp_fg.png", [] { return drawInfoBarFill(kPanelExpFill); }},
      {"quelt/magic/menu/mp_fg.png", [] { return drawInfoBarFill(kPanelMpFill); }},
      {"quelt/magic/info_view/main_bg.png", [] { return drawInfoPanelTile(); }},
      {"quelt/magic/info_view/button.png", [] { return drawInfoButton(); }},
      {"quelt/dialog/tipbox-bg.png", [] { return drawTipBackground(); }},
      {"quelt/dialog/tipbox2.png", [] { return drawTipBanner(); }},
      {"quelt/chat/chat_bg.png", [] { return drawChatBackground(); }},
      {"quelt/chat/left_boundary.png", [] { return drawBubbleEnd(true); }},
      {"quelt/chat/middle.png", [] { return drawBubbleMiddle(); }},
      {"quelt/chat/right_boundary.png", [] { return drawBubbleEnd(false); }},
      {"quelt/chat/left_arrow.png", [] { return drawBubbleArrow(true); }},
      {"quelt/chat/right_arrow.png", [] { return drawBubbleArrow(false); }},
      {"quelt/chat/richLabelBg.png", [] { return drawTransparent(8, 8); }},
      // The carousel's button is asked for by its bare name, found through
      // the layout folder of the search paths.
      {"quelt/ui/btn.png", [] { return drawCarouselButton(); }},
      // The battle map view.
      {"quelt/map/box/select_box.png", [] { return drawSelectBox(); }},
      {"quelt/magic/type/fire.png", [] { return drawElementIcon("fire"); }},
      {"quelt/magic/type/water.png", [] { return drawElementIcon("water"); }},
      {"quelt/magic/type/mountain.png", [] { return drawElementIcon("mountain"); }},
      {"quelt/magic/type/wind.png", [] { return drawElementIcon("wind"); }},
      {"quelt/general/info_view/button.png", [] { return drawInfoButton(); }},
      // The unit information view.
      {"quelt/general/info_view/main_bg.png", [] { return drawInfoPanelTile(); }},
      {"quelt/general/info_view/tile_bg.png", [] { return drawInfoTitleBar(); }},
      {"quelt/general/info_view/exp_fg.png", [] { return drawInfoBarFill(kInfoExpFill); }},
      {"quelt/general/info_view/hp_fg.png", [] { return drawInfoBarFill(kInfoHpFill); }},
      {"quelt/general/info_view/mp_fg.png", [] { return drawInfoBarFill(kInfoMpFill); }},
      {"quelt/general/info_view/prop.png", [] { return drawInfoBarFill(kInfoPropFill); }},
      {"quelt/general/info_view/prop_extra.png", [] { return drawInfoBarFill(kInfoPropExtraFill); }},
      {"quelt/general/info_view/general_bg.png", [] { return drawInfoArmySquare(); }},
      {"quelt/general/info_view/listview_bg.png", [] { return drawInfoListTile(); }},
      {"quelt/item/none.png", [] { return drawEmptySlotIcon(); }},
      // The battle map's command menu and range overlays.
      {"quelt/general/menu/menu_bg.png", [] { return drawMenuPaper(); }},
      {"quelt/general/menu/attack.png", [] { return drawMenuIcon("attack"); }},
      {"quelt/general/menu/xuli.png", [] { return drawMenuIcon("xuli"); }},
      {"quelt/general/menu/magic.png", [] { return drawMenuIcon("magic"); }},
      {"quelt/general/menu/item.png", [] { return drawMenuIcon("item"); }},
      {"quelt/general/menu/stop.png", [] { return drawMenuIcon("stop"); }},
      {"quelt/step.png", [] { return drawRangeBox("move"); }},
      {"quelt/att.png", [] { return drawRangeBox("attack"); }},
      {"quelt/mag.png", [] { return drawRangeBox("magic"); }},
      {"quelt/item.png", [] { return drawRangeBox("item"); }},
      {"quelt/map/box/green_box.png", [] { return drawAreaMark(true); }},
      {"quelt/map/box/red_box.png", [] { return drawAreaMark(false); }},
      // The sortie selection screen's slot frames.
      {"quelt/general/fight_prepare/must_frame.png", [] { return drawSortieSlotFrame(true); }},
      {"quelt/general/fight_prepare/optional_frame.png", [] { return drawSortieSlotFrame(false); }},
      // The story stage's speech marks.
      {"quelt/chat/down.png", [] { return drawSpeechMark(false); }},
      {"quelt/chat/up.png", [] { return drawSpeechMark(true); }},
      // The story battle bar's check box.
      {"quelt/ui/check_box.png", [] { return drawCheckBox(false); }},
      {"quelt/ui/check_mark.png", [] { return drawCheckBox(true); }},
      // The list-select menu and the title screen.
      {"quelt/magic/menu/menu_bg.png", [] { return drawMenuPanelTile(); }},
      {"quelt/magic/menu/listview_bg.png", [] { return drawMenuListTile(); }},
      {"quelt/magic/menu/button.png", [] { return drawMenuButton(); }},
      {"quelt/ui/title_bg.png", [] { return drawTitleBackground(); }},
      {"quelt/ui/title_button.png", [] { return drawTitleButton(); }},
  };
  return list;
}

// ---- contact sheets -----------------------------------------------------------------

const Rgba kSheetBg{62, 92, 58, 255};  // a grassy field, like the battle maps
const Rgba kLabel{255, 255, 255, 255};

// The sides are bits, so a unit can have several: kPlayer and kEnemy together give "我敌". Only 0
// gets the text for no fixed side.
std::string sidesText(unsigned s) {
  if (s == 0) return "无固定阵营";
  std::string t;
  if (s & kPlayer) t += "我";
  if (s & kFriend) t += "友";
  if (s & kEnemy) t += "敌";
  return t;
}

// Averages each block of 2 x 2 pixels into one; the last column or row of an odd size is dropped.
Canvas halved(const Canvas& c) {
  Canvas out(std::max(1, c.width() / 2), std::max(1, c.height() / 2));
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const Rgba p = c.at(x * 2 + dx, y * 2 + dy);
          // Colours are weighted by alpha so that clear pixels do not darken the edges. Two opaque
          // red pixels and two clear ones sum to r = 130050 and a = 510, which gives red 255 at
          // alpha 127.
          r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
        }
      // A block that is wholly clear is left as the new canvas has it, which also avoids dividing
      // by zero.
      if (a) out.set(x, y, Rgba{static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
                                static_cast<std::uint8_t>(b / a), static_cast<std::uint8_t>(a / 4)});
    }
  return out;
}

void unitContact(Output& out, const Catalog& cat) {
  struct Cell {
    std::string kind, facing;
    int i, n;
  };
  // The columns of the sheet, each a pose i out of n. The headings further down match these by
  // position, with "" where a pose continues the one before, so both lists must change together.
  std::vector<Cell> cells = {
      {"stand", "down", 0, 1},  {"stand", "up", 0, 1},     {"stand", "left", 0, 1},   {"stand", "right", 0, 1},
      {"move", "down", 0, 2},   {"move", "down", 1, 2},    {"move", "up", 0, 2},      {"move", "up", 1, 2},
      {"move", "left", 0, 2},   {"move", "left", 1, 2},    {"move", "right", 0, 2},   {"attack", "down", 0, 4},
      {"attack", "down", 1, 4}, {"attack", "down", 2, 4},  {"attack", "down", 3, 4},  {"attack", "up", 2, 4},
      {"attack", "left", 0, 4}, {"attack", "left", 2, 4},  {"attack", "right", 2, 4}, {"defense", "down", 0, 1},
      {"defense", "up", 0, 1},  {"defense", "left", 0, 1}, {"hurt", "", 0, 1},        {"excitation", "", 0, 1},
      {"dead", "", 0, 2},       {"dead", "", 1, 2},
  };
  const int labelW = 170, cellW = 66, rowH = 70, headerH = 24;
  Canvas sheet(labelW + cellW * static_cast<int>(cells.size()), headerH + rowH * static_cast<int>(cat.units.size()),
               kSheetBg);
  const char* heads[] = {"站下", "站上", "站左", "站右", "走下", "", "走上", "", "走左", "", "走右", "攻下", "", "",
                         "", "攻上", "攻左", "", "攻右", "防下", "防上", "防左", "受伤", "欢呼", "倒地", ""};
  for (std::size_t k = 0; k < cells.size(); ++k)
    sheet.text(heads[k], {labelW + cellW * (k + 0.5), headerH / 2.0}, 12, kLabel, 1);
  for (std::size_t r = 0; r < cat.units.size(); ++r) {
    const UnitSprite& u = cat.units[r];
    const UnitLook look = lookFor(u);
    const int y = headerH + static_cast<int>(r) * rowH;
    sheet.fillRect(0, y, sheet.width(), 1, Rgba{0, 0, 0, 60});
    // Shows the first user of the sprite set, and marks that there are more with 等.
    std::string who = u.usedBy.empty() ? "" : u.usedBy.front();
    if (u.usedBy.size() > 1) who += " 等";
    sheet.textAt(u.id + (u.strips ? " (条图)" : ""), 6, y + 6, 13, kLabel, 1);
    sheet.textAt((u.armyType.empty() ? "?" : u.armyType) + " · " + sidesText(u.sides), 6, y + 26, 12, kLabel, 1);
    sheet.textAt(who, 6, y + 45, 11, Rgba{220, 230, 200, 255}, 1);
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const Cell& c = cells[k];
      // Frames are redrawn here rather than read from the written files. They are centred in their
      // cell: a 64 px attack frame starts 1 px in, a 48 px one 9 px in.
      const Canvas f = unitFrame(look, c.kind, c.facing, c.i, c.n);
      const int x = labelW + static_cast<int>(k) * cellW + (cellW - f.width()) / 2;
      sheet.draw(f, x, y + (rowH - f.height()) / 2);
    }
  }
  out.png("contact/units.png", sheet);
}

// The story stages as the tree holds them: their paths and pictures.
struct StagePictures {
  // paths[i] and pictures[i] belong together. generate fills the paths while it queues the tasks;
  // the workers fill the pictures, and only when contact sheets are wanted.
  std::vector<std::string> paths;
  std::vector<Canvas> pictures;
};

// The story stages at half size, four to a row, each with its name.
void stageContact(Output& out, const StagePictures& stages) {
  const int perRow = 4, cw = kStageWidth / 2 + 10, ch = kStageHeight / 2 + 34;
  // Rounds up, so a part-filled last row counts: 9 stages at 4 a row give 3 rows.
  const int rows = (static_cast<int>(stages.paths.size()) + perRow - 1) / perRow;
  Canvas sheet(perRow * cw + 10, std::max(1, rows) * ch + 10, Rgba{40, 40, 45, 255});
  for (std::size_t i = 0; i < stages.paths.size(); ++i) {
    const int x = 10 + static_cast<int>(i % perRow) * cw, y = 10 + static_cast<int>(i / perRow) * ch;
    sheet.draw(halved(stages.pictures[i]), x, y);
    const std::string& path = stages.paths[i];
    // For a path without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path
    // becomes the name.
    const std::string name = path.substr(path.rfind('/') + 1);
    sheet.text(name, {x + kStageWidth / 4.0, y + kStageHeight / 2.0 + 12}, 14, kLabel);
  }
  out.png("contact/stages.png", sheet);
}

// The story's actors: above, three of them standing on every stage, so that
// the sheet shows they read on each floor; below, each sprite set's standing
// pose in the four facings (the stage mirrors the down sheet for the right
// and the up sheet for the left) and some of its other poses.
// Each sprite set's two sheets, the down one and the up one, by set.
using PlotSheets = std::map<int, std::pair<Canvas, Canvas>>;

// Reads the sheets and stage pictures that the first round kept, so it must run after that round
// has finished.
void actorContact(Output& out, const Catalog& cat, const StagePictures& stages, const PlotSheets& plotSheets) {
  std::vector<const PlotRoleArt*> sets;
  // A set used by several roles gets one row, under the first role's name. The order, table first
  // and role changes after, is the one generate uses, so the name shown is the role the set was
  // drawn for.
  std::set<int> seen;
  for (const auto& r : cat.plotRoles)
    if (seen.insert(r.res).second) sets.push_back(&r);
  for (const auto& r : plotChangedSets())
    if (seen.insert(r.res).second) sets.push_back(&r);
  // Copies pose n out of a sheet, where the poses stand one below the other and pose n starts at n
  // * kPlotPoseHeight. Mirroring reads each row from the right end.
  auto pose = [](const Canvas& sheet, int n, bool mirror) {
    Canvas c(kPlotPoseWidth, kPlotPoseHeight);
    for (int y = 0; y < kPlotPoseHeight; ++y)
      for (int x = 0; x < kPlotPoseWidth; ++x)
        c.set(x, y, sheet.at(mirror ? kPlotPoseWidth - 1 - x : x, n * kPlotPoseHeight + y));
    return c;
  };
  const int stageW = 200, stageH = 130, perRow = 6, labelW = 150, cellW = 52, rowH = 70;
  // Indices into the down sheet, also printed as the column headings; pose 0 is missing because
  // the four facings before them show it.
  const int poses[] = {1, 2, 4, 5, 7, 8, 10, 11, 12, 13, 14, 19};
  const int stageRows = (static_cast<int>(stages.paths.size()) + perRow - 1) / perRow;
  const int top = stageRows * (stageH + 24) + 30;
  // The wider of the two halves decides: six stages take 6 * 210 + 10 = 1270, the rows of poses
  // 150 + 52 * 16 = 982.
  const int width = std::max(perRow * (stageW + 10) + 10, labelW + cellW * (4 + static_cast<int>(std::size(poses))));
  Canvas sheet(width, top + static_cast<int>(sets.size()) * rowH + 10, Rgba{40, 40, 45, 255});
  // Three actors on each stage, at the middle of its floor.
  const char* cast[] = {"Kestrin", "Pastrel", "士兵"};
  std::vector<Canvas> castSheets;
  // The cast is drawn afresh by name, so the sheet does not depend on these roles being in the
  // catalog.
  for (const char* name : cast) castSheets.push_back(drawPlotSheet({name, "", 0}, false, cat.looks, cat.faceSalts));
  for (std::size_t i = 0; i < stages.paths.size(); ++i) {
    const Canvas& pic = stages.pictures[i];
    const int x = 10 + static_cast<int>(i % perRow) * (stageW + 10),
              y = 10 + static_cast<int>(i / perRow) * (stageH + 24);
    const int sx = 240, sy = 360;  // the floor round lattice cell (50, 60)
    Canvas view(stageW, stageH);
    for (int yy = 0; yy < stageH; ++yy)
      for (int xx = 0; xx < stageW; ++xx) view.set(xx, yy, pic.at(sx + xx, sy + yy));
    // The actors stand 55 px apart, the middle one mirrored and 14 px lower, so both facings and
    // some depth show on each floor.
    for (std::size_t k = 0; k < castSheets.size(); ++k)
      view.draw(pose(castSheets[k], 0, k == 1), 30 + static_cast<int>(k) * 55, 40 + static_cast<int>(k % 2) * 14);
    sheet.draw(view, x, y);
    const std::string& path = stages.paths[i];
    sheet.text(path.substr(path.rfind('/') + 1), {x + stageW / 2.0, y + stageH + 10.0}, 12, kLabel);
  }
  const char* heads[] = {"下", "右", "上", "左"};
  for (int k = 0; k < 4; ++k) sheet.text(heads[k], {labelW + cellW * (k + 0.5), top - 12.0}, 12, kLabel, 1);
  for (std::size_t k = 0; k < std::size(poses); ++k)
    sheet.text(std::to_string(poses[k]), {labelW + cellW * (4 + k + 0.5), top - 12.0}, 12, kLabel, 1);
  for (std::size_t r = 0; r < sets.size(); ++r) {
    const PlotRoleArt& role = *sets[r];
    // at() throws for an unknown set. Each set gathered above comes from the two lists that
    // generate also passes to addPlotSet, so it has its entry here.
    const auto& [down, up] = plotSheets.at(role.res);
    const int y = top + static_cast<int>(r) * rowH;
    sheet.fillRect(0, y, sheet.width(), 1, Rgba{0, 0, 0, 80});
    sheet.textAt(role.name, 6, y + 10, 13, kLabel, 1);
    // The numbers of the set's two files, down and then up, as generate names them: set 3 shows "6
    // / 7".
    sheet.textAt(std::to_string(2 * role.res) + " / " + std::to_string(2 * role.res + 1), 6, y + 32, 11,
                 Rgba{200, 210, 170, 255}, 1);
    const Canvas facings[] = {pose(down, 0, false), pose(down, 0, true), pose(up, 0, false), pose(up, 0, true)};
    for (int k = 0; k < 4; ++k) {
      sheet.fillRect(labelW + cellW * k, y + 3, cellW - 4, rowH - 6, kSheetBg);
      sheet.draw(facings[k], labelW + cellW * k, y + 3);
    }
    for (std::size_t k = 0; k < std::size(poses); ++k) {
      const int x = labelW + cellW * (4 + static_cast<int>(k));
      sheet.fillRect(x, y + 3, cellW - 4, rowH - 6, kSheetBg);
      sheet.draw(pose(down, poses[k], false), x, y + 3);
    }
  }
  out.png("contact/actors.png", sheet);
}

void portraitContact(Output& out, const Catalog& cat) {
  // Every portrait file as the tree holds it: the battle portraits, then the
  // story's, each with its file name and whose face it is.
  std::vector<std::pair<std::string, Canvas>> cells;
  for (const auto& f : portraitFiles(cat))
    cells.emplace_back(f.path.substr(f.path.rfind('/') + 1) + " " + f.who, drawFace(f.face));
  const int perRow = 12, cw = kPortraitWidth + 10, ch = kPortraitHeight + 24;
  const int rows = (static_cast<int>(cells.size()) + perRow - 1) / perRow;
  Canvas sheet(perRow * cw + 10, std::max(1, rows) * ch + 10, Rgba{40, 40, 45, 255});
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = 10 + static_cast<int>(i % perRow) * cw, y = 10 + static_cast<int>(i / perRow) * ch;
    sheet.draw(cells[i].second, x, y);
    // Steps the label down from 10 until it fits its cell, but not below 7, so a very long name
    // can still run over.
    double size = 10;
    while (size > 7 && Canvas::textWidth(cells[i].first, size) > cw - 4) size -= 1;
    sheet.text(cells[i].first, {x + kPortraitWidth / 2.0, y + kPortraitHeight + 8.0}, size, kLabel);
  }
  out.png("contact/portraits.png", sheet);
}

void iconContact(Output& out, const Catalog& cat) {
  const int perRow = 12, cw = 90, ch = 84;
  const int rows = (static_cast<int>(cat.icons.size()) + perRow - 1) / perRow;
  Canvas sheet(perRow * cw + 10, std::max(1, rows) * ch + 10, Rgba{40, 40, 45, 255});
  for (std::size_t i = 0; i < cat.icons.size(); ++i) {
    const Icon& ic = cat.icons[i];
    const int x = 10 + static_cast<int>(i % perRow) * cw, y = 10 + static_cast<int>(i / perRow) * ch;
    Canvas pic = drawIcon(ic);
    // Centred in the 80 x 56 area above the two lines of text.
    sheet.draw(pic, x + (cw - 10 - pic.width()) / 2, y + (56 - pic.height()) / 2);
    // Indexed by the number of the icon's kind, so the five words must stay in the order of that
    // enum.
    const char* kind[] = {"装备", "消耗", "策略", "状态", "范围"};
    sheet.text(std::string(kind[static_cast<int>(ic.kind)]) + " " + ic.name, {x + (cw - 10) / 2.0, y + 62.0}, 8, kLabel);
    sheet.text(ic.label, {x + (cw - 10) / 2.0, y + 74.0}, 8, Rgba{200, 200, 200, 255});
  }
  out.png("contact/icons.png", sheet);
}

void effectContact(Output& out, const Catalog& cat) {
  // One row per sheet prefix and per picture strip, up to 12 frames each.
  struct Row {
    std::string label;
    std::vector<Canvas> frames;
  };
  std::vector<Row> rows;
  for (const auto& e : cat.effects)
    for (const auto& [prefix, range] : e.frames) {
      Row row{e.res + (prefix != e.res ? " / " + prefix : "") + " " + effectFamilyName(e.family), {}};
      const int count = range.second - range.first + 1;
      // Rounds count / 12 up, which keeps a row at 12 frames or fewer: 12 frames give step 1 and
      // all are shown, 30 give step 3 and 10 are shown.
      const int step = std::max(1, (count + 11) / 12);
      for (int n = range.first; n <= range.second; n += step) {
        Canvas f = drawEffectFrame(e, prefix, (n - range.first + 0.5) / count, effectSize(e));
        // Large effects come down from 144 to 72 px, so they fit the 84 px row just as the 80 px
        // ones do.
        row.frames.push_back(e.large ? halved(f) : f);
      }
      rows.push_back(std::move(row));
    }
  for (const auto& s : cat.strips) {
    // Drops the folder's first six characters, as many as "quelt/" has, to shorten the label. A
    // folder shorter than that would make substr throw.
    Row row{s.folder.substr(6) + "/" + s.id, {}};
    // Strip frames are numbered from 1, as in the written file names; the row stops at 20 to bound
    // the sheet's width.
    for (int n = 1; n <= s.length && n <= 20; ++n) row.frames.push_back(drawStripFrame(s, n));
    rows.push_back(std::move(row));
  }
  const int labelW = 190, rowH = 84;
  int width = labelW;
  // Measured before drawing, as the canvas cannot grow: the longest row, with 2 px after each
  // frame, sets the width.
  for (const auto& r : rows) {
    int w = labelW;
    for (const auto& f : r.frames) w += f.width() + 2;
    width = std::max(width, w);
  }
  Canvas sheet(width + 10, std::max<int>(1, static_cast<int>(rows.size())) * rowH, Rgba{30, 34, 40, 255});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int y = static_cast<int>(i) * rowH;
    sheet.textAt(rows[i].label, 6, y + 30, 11, kLabel);
    int x = labelW;
    for (const auto& f : rows[i].frames) {
      sheet.fillRect(x, y + 2, f.width(), rowH - 4, Rgba{62, 92, 58, 255});
      sheet.draw(f, x, y + (rowH - f.height()) / 2);
      x += f.width() + 2;
    }
  }
  out.png("contact/effects.png", sheet);
}

void uiContact(Output& out, const Catalog& cat) {
  Canvas sheet(900, 760, Rgba{50, 55, 60, 255});
  auto label = [&](const std::string& t, int x, int y) { sheet.textAt(t, x, y, 12, kLabel, 1); };

  // HP bars at four times their size, over a cell.
  const std::pair<const char*, unsigned> bars[] = {{"hurt_fg 我军", kPlayer}, {"heal_fg 友军", kFriend},
                                                   {"enemy_blood_bar 敌军", kEnemy}};
  for (int i = 0; i < 3; ++i) {
    label(bars[i].first, 10, 10 + i * 30);
    // Stretches the bar to the 44 x 5 it stands for, taking the nearest source pixel out of 8 each
    // way: the five rows read source rows 0, 1, 3, 4 and 6.
    Canvas bar(44, 5);
    const Canvas src = drawHpBar(sideColour(bars[i].second));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 44; ++x) bar.set(x, y, src.at(x * 8 / 44, y * 8 / 5));
    sheet.draw(bar.scaled(4), 190, 8 + i * 30);
  }

  // The tip box: the tile repeated one cell wider and taller than its text.
  label("tipbox-bg (平铺)", 10, 110);
  const Canvas tile = drawTipBackground();
  // Steps by the tile's own size, so the last tiles may reach past 70 and 260.
  for (int y = 0; y < 70; y += tile.height())
    for (int x = 0; x < 260; x += tile.width()) sheet.draw(tile, 190 + x, 105 + y);
  sheet.text("不能攻击己方部队。", {320, 140}, 18, Rgba{58, 95, 205, 255});

  // The banner: the half picture and its mirror.
  label("tipbox2 (左半 + 镜像)", 10, 205);
  const Canvas half = drawTipBanner();
  sheet.draw(half, 190, 200);
  sheet.draw(half, 190 + half.width(), 200, true);
  sheet.text("获得了\"七星剑\"", {190.0 + half.width(), 218}, 16, Rgba{255, 240, 160, 255}, 1);

  // A chat dialog put together from its pieces.
  label("chat 对话框", 10, 270);
  const int bx = 190, by = 260;
  const Canvas bg = drawChatBackground();
  for (int y = 0; y < 96; y += bg.height())
    for (int x = 0; x < 384; x += bg.width()) sheet.draw(bg, bx + x, by + y);
  if (!cat.portraits.empty()) sheet.draw(drawPortrait(cat.portraits.front()), bx + 10, by);
  const int areaX = bx + kPortraitWidth + 20, areaW = 384 - kPortraitWidth - 10;
  sheet.textAt("主角", areaX + 10, by + 3, 16, Rgba{40, 60, 200, 255});
  // The bubble is a left end, repeated middles and a right end. The middles may run past midW by
  // part of a piece, so the right end is drawn after them and lies on top.
  const Canvas lb = drawBubbleEnd(true), mid = drawBubbleMiddle(), rb = drawBubbleEnd(false);
  const int bubbleY = by + 22, midW = static_cast<int>(areaW * 0.8);
  sheet.draw(lb, areaX + 10, bubbleY);
  for (int x = 0; x < midW; x += mid.width()) sheet.draw(mid, areaX + 10 + lb.width() + x, bubbleY);
  sheet.draw(rb, areaX + 10 + lb.width() + midW, bubbleY);
  const Canvas arrow = drawBubbleArrow(true);
  // Set so that the arrow's right edge meets the bubble's left edge.
  sheet.draw(arrow, areaX + 10 - arrow.width(), by + 96 - 32 - arrow.height() / 2);
  sheet.textAt("敌军来袭，全军迎战！", areaX + 20, bubbleY + 8, 13, Rgba{0, 0, 0, 255});

  // The turn button, the boat mark over a unit, the cover picture.
  label("btn", 10, 380);
  sheet.draw(drawCarouselButton(), 190, 370);
  label("map/tiles 地形标记", 320, 380);
  int mx = 470;
  for (const auto& mark : cat.terrainMarks) {
    // With no units in the catalog the mark is drawn by itself on the sheet's background.
    if (!cat.units.empty()) {
      Canvas unit(48, 48);
      drawUnitFrame(unit, 0, 0, lookFor(cat.units.front()), "stand", "left", 0, 1);
      sheet.fillRect(mx, 370, 48, 48, Rgba{70, 120, 200, 255});
      sheet.draw(unit, mx, 370);
    }
    sheet.draw(drawTerrainMark(mark), mx, 370);
    sheet.text(mark, {mx + 24.0, 428}, 10, kLabel);
    mx += 60;
  }
  label("effect/1 bg002 (1/4)", 10, 470);
  sheet.draw(halved(halved(drawCoverPicture())), 190, 460);
  out.png("contact/ui.png", sheet);
}

// Runs the tasks on `jobs` threads.
void runAll(std::vector<std::function<void()>>& tasks, int jobs) {
  // With one job, or fewer than two tasks, everything runs here in queue order and no thread is
  // started.
  if (jobs <= 1 || tasks.size() < 2) {
    for (auto& t : tasks) t();
    return;
  }
  // The shared index of the next task. Each increment hands out a different number, so no task
  // runs twice, and a thread ends when its number is past the end. Tasks start in queue order but
  // may finish in any order, so none may wait for or read from another of the same round.
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (int i = 0; i < jobs; ++i)
    pool.emplace_back([&] {
      for (std::size_t k = next++; k < tasks.size(); k = next++) tasks[k]();
    });
  // The threads use next and tasks by reference, so they must all have ended before this function
  // returns. Callers also rely on it: after runAll the results can be read without a lock.
  for (auto& t : pool) t.join();
}

// A missing manifest, as on a first run, gives an empty set, and so nothing to remove.
std::set<std::string> readManifest(const std::string& root) {
  std::set<std::string> out;
  std::ifstream in(fs::path(root) / kManifest);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.insert(line);
  return out;
}

}  // namespace

// Lists each portrait file once, in the order in which its path is first named. generate and the
// contact sheet both use this list, so they agree on whose face a file shows.
std::vector<PortraitFile> portraitFiles(const Catalog& cat) {
  std::vector<PortraitFile> files;
  std::map<std::string, std::size_t> at;  // path -> index
  const auto add = [&](const std::string& path, const FaceSpec& face, const std::string& who) {
    // Keeping one entry a path also keeps two tasks from writing the same file at once. If A and
    // then B name one path, the file has A's face and its label reads "A/B".
    if (auto it = at.find(path); it != at.end()) {
      // A file several roles name shows the first one's face; the sheet says
      // who else it stands for.
      files[it->second].who += "/" + who;
      return;
    }
    at[path] = files.size();
    files.push_back({path, face, who});
  };
  for (const auto& p : cat.portraits)
    add("quelt/head/" + p.id + ".png", battleFaceSpec(p), p.name.empty() ? "士兵" : p.name);
  for (const auto& r : cat.plotRoles)
    add(r.head, plotFaceSpec(r.name, FaceVariant::Normal, cat.looks, cat.faceSalts), r.name);
  // These belong to story roles, so a catalog without any gets none of them. They come last, so a
  // path that a role already named keeps that role's normal face.
  if (!cat.plotRoles.empty())
    for (const auto& ch : plotChangedPortraits())
      add(ch.path, plotFaceSpec(ch.role, ch.variant, cat.looks, cat.faceSalts), ch.role);
  return files;
}

// Built once on first use. The paths are relative to "res/", as in the table, and not to the
// output root.
const std::vector<std::string>& fixedPicturePaths() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> v;
    for (const auto& p : fixedPictures()) v.push_back(p.path);
    return v;
  }();
  return paths;
}

// Failed writes do not stop the run; they are logged and counted in the result. The order of the
// steps matters: both rounds must end before the written list is taken, and the old manifest must
// be read before the new one replaces it.
GenerateResult generate(const Catalog& cat, const GenerateOptions& opt) {
  Output out(opt.outRoot);
  // The tasks hold references to out, cat and locals of this function, so whatever they capture
  // must be declared here and stay in place until runAll returns.
  std::vector<std::function<void()>> tasks;

  // The music: the longest tasks, queued first.
  std::vector<MusicSummary> summaries(opt.music ? cat.music.size() : 0);
  for (std::size_t k = 0; k < summaries.size(); ++k)
    tasks.push_back([&out, &cat, &summaries, k, contact = opt.contactSheets] {
      const std::string& name = cat.music[k];
      const MusicTrack track = composeTrack(name);
      out.bytes("res/quelt/music/" + name + ".ogg", encodeOgg(track, name));
      if (contact) summaries[k] = summariseTrack(name, track);
    });

  // Each battle map's field picture, a sheet of one frame, and its minimap;
  // queued first, being the largest pictures, so they do not finish last.
  for (const auto& m : cat.fieldMaps)
    tasks.push_back([&out, &m] {
      const Canvas field = drawFieldPicture(m);
      // Has no extension, so the picture and its frame list get the same name: map 0 gives
      // "res/quelt/tmx/map/1-1.png" and ".plist".
      const std::string base = "res/" + fieldSheetBase(m.number);
      out.text(base + ".png", encodeFieldPng(field));
      out.text(base + ".plist", fieldSheetList(m.number, field.width(), field.height()));
      if (!m.smallMap.empty()) out.png("res/quelt/tmx/" + m.smallMap, drawSmallMap(m));
    });
  for (const auto& u : cat.units) tasks.push_back([&out, &cat, &u] { writeUnit(out, cat, u); });
  // Every portrait file, battle and story ones alike (the story's ".jpg"
  // files are JPEG, over the frame's colour at the rounded corners).
  const std::vector<PortraitFile> portraits = portraitFiles(cat);
  for (const auto& f : portraits)
    tasks.push_back([&out, &f] {
      const Canvas face = drawFace(f.face);
      out.picture("res/" + f.path, face, face.at(1, face.height() / 2));
    });
  // The story stage: the two actor sheets of each sprite set, drawn for the
  // first role that uses it.
  PlotSheets plotSheets;
  const auto addPlotSet = [&](const PlotRoleArt& r) {
    // The first role naming a set wins; later ones add neither a task nor a second writer for the
    // same files.
    if (plotSheets.count(r.res)) return;
    // The entry is made here, on the calling thread, so the workers never change the map itself. A
    // std::map leaves its elements in place when others are added, so slot stays valid while more
    // sets follow.
    auto& slot = plotSheets[r.res];
    tasks.push_back([&out, &cat, &r, &slot] {
      slot = {drawPlotSheet(r, false, cat.looks, cat.faceSalts), drawPlotSheet(r, true, cat.looks, cat.faceSalts)};
      out.png("res/quelt/plotchar/" + std::to_string(2 * r.res) + ".png", slot.first);
      out.png("res/quelt/plotchar/" + std::to_string(2 * r.res + 1) + ".png", slot.second);
    });
  };
  for (const auto& r : cat.plotRoles) addPlotSet(r);
  // The sets the role changes select, unless a role of the table has one.
  for (const auto& r : plotChangedSets()) addPlotSet(r);
  tasks.push_back([&out] {
    // The story battle bar's weather pictures, four frames a weather.
    std::vector<std::pair<std::string, Canvas>> frames;
    for (const auto& stem : weatherStems())
      for (int n = 1; n <= 4; ++n) frames.emplace_back(stem + "_" + std::to_string(n) + ".png", drawWeatherFrame(stem, n));
    writeSheet(out, "res/quelt/weather/weather", frames);
  });
  for (const auto& ic : cat.icons) tasks.push_back([&out, &ic] { out.png("res/" + ic.path(), drawIcon(ic)); });
  for (const auto& e : cat.effects) tasks.push_back([&out, &e] { writeEffect(out, e); });
  for (const auto& s : cat.strips)
    tasks.push_back([&out, &s] {
      for (int n = 1; n <= s.length; ++n)
        out.png("res/" + s.folder + "/" + s.id + "_" + std::to_string(n) + ".png", drawStripFrame(s, n));
    });
  for (const auto& m : cat.terrainMarks)
    tasks.push_back([&out, &m] { out.png("res/quelt/map/tiles/" + m + ".png", drawTerrainMark(m)); });
  for (const auto& p : fixedPictures()) tasks.push_back([&out, &p] { out.png(std::string("res/") + p.path, p.draw()); });
  tasks.push_back([&out] {
    // The cover transition's picture, one frame on its own sheet.
    writeSheet(out, "res/quelt/effect/1", {{"bg002.png", drawCoverPicture()}});
  });
  // The story stage's background pictures, each drawn once: for the tree
  // and, kept, for the contact sheets that show them.
  const auto stageDrawings = storyStagePictures(cat.stageNames, cat.campaignCities);
  StagePictures stages;
  // Sized in full beforehand: growing the vector later would move elements that workers are
  // writing to.
  stages.pictures.resize(stageDrawings.size());
  for (std::size_t i = 0; i < stageDrawings.size(); ++i) {
    stages.paths.push_back(stageDrawings[i].first);
    tasks.push_back([&out, &stages, &stageDrawings, i, keep = opt.contactSheets] {
      Canvas pic = stageDrawings[i].second();
      out.picture("res/" + stageDrawings[i].first, pic);
      // Moved only after the file is written, since the canvas is empty or unspecified afterwards.
      // Without contact sheets the picture is freed with the task, which keeps the memory in use
      // low.
      if (keep) stages.pictures[i] = std::move(pic);
    });
  }
  tasks.push_back([&out] {
    // The battle map's story pieces: the fire sheet, obstacles and the duel view.
    writeSheet(out, std::string("res/") + kFireSheet, drawFireFrames());
    for (const auto& [path, draw] : storyPictures()) out.png("res/" + path, draw());
  });
  tasks.push_back([&out] {
    // The sheet the sortie screen's icons hold: the candidate's card.
    writeSheet(out, "res/quelt/general/icon/general_icons", {{"general_icon_bg.png", drawSortieIconCard()}});
  });
  tasks.push_back([&out, &cat] {
    // The campaign map: its picture, a sheet of one frame, and the owner icons.
    writeSheet(out, std::string("res/") + kCampaignMapSheet, {{kCampaignMapFrame, drawCampaignMap(cat.campaignCities)}});
    for (const auto& code : campaignIconCodes()) out.png("res/" + campaignIconPath(code), drawCampaignIcon(code));
  });
  for (const auto& s : cat.sounds)
    tasks.push_back([&out, &s] { out.wav("res/quelt/sound/" + s.file, synthesise(s.kind, hashOf(s.file))); });
  // These sheets draw what they show from the catalog, so they can run beside the other tasks; the
  // ones that reuse kept results wait for the second round.
  if (opt.contactSheets) {
    tasks.push_back([&out, &cat] { unitContact(out, cat); });
    tasks.push_back([&out, &cat] { portraitContact(out, cat); });

    tasks.push_back([&out, &cat] { iconContact(out, cat); });
    tasks.push_back([&out, &cat] { effectContact(out, cat); });
    tasks.push_back([&out, &cat] { uiContact(out, cat); });
  }

  // hardware_concurrency may return 0 when the number is unknown; at least one job is used then.
  const int jobs = opt.jobs > 0 ? opt.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  runAll(tasks, jobs);
  // The sheets of what the first round drew.
  std::vector<std::function<void()>> after;
  if (opt.contactSheets) {
    after.push_back([&out, &stages] { stageContact(out, stages); });
    after.push_back([&out, &cat, &stages, &plotSheets] { actorContact(out, cat, stages, plotSheets); });
    if (!summaries.empty())
      after.push_back([&out, &summaries] { out.png("contact/music.png", drawMusicSheet(summaries)); });
  }
  runAll(after, jobs);

  GenerateResult result;
  // Taken before the manifest is written, so the manifest does not list itself and a later run
  // will not treat it as a stale file.
  result.written = out.written();
  result.failures = out.failures();

  // Files of the previous run that nothing names any more.
  const std::set<std::string> now(result.written.begin(), result.written.end());
  // Only files named by the last manifest are considered, so others in the folder are left alone.
  // Kinds switched off for this run count as unnamed: a run without contact sheets or music
  // removes those of the run before.
  for (const auto& old : readManifest(opt.outRoot)) {
    // An entry with ".." anywhere in it is passed over and stays on disk.
    if (now.count(old) || old.find("..") != std::string::npos) continue;
    std::error_code ec;
    // remove returns false for a file that is already gone or cannot be deleted, so only files
    // deleted here are reported.
    if (fs::remove(fs::path(opt.outRoot) / old, ec)) result.removed.push_back(old);
  }
  std::string manifest;
  for (const auto& w : result.written) manifest += w + "\n";
  out.text(kManifest, manifest);
  // Read again, because writing the manifest can fail as well and would otherwise not be counted.
  result.failures = out.failures();
  return result;
}

}  // namespace resgen
