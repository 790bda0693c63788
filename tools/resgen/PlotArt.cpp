#include "PlotArt.h"

#include "Art.h"

#include <cstdint>
#include <cmath>
#include <functional>

namespace resgen {

namespace {

Rgba roleColour(const std::string& name) {
  const std::uint32_t h = static_cast<std::uint32_t>(std::hash<std::string>{}(name));
  return hsv((h % 360) / 360.0, 0.55, 0.8);
}

// One pose in its 48 x 64 cell at (0, oy): a robed figure seen from the front
// (down sheet) or the back (up sheet). Poses change the figure enough to read:
// kneeling and seated ones are lower, fallen ones lie, raised arms go up.
// A prop that stands on the stage as an actor: the same picture in every pose.
void drawProp(Canvas& c, double oy, const std::string& name) {
  const Rgba wood{110, 72, 40, 255}, rope{200, 180, 130, 255};
  c.fillEllipse({24, oy + 60}, 18, 3.5, Rgba{0, 0, 0, 70});
  if (name == "刑架") {
    // A whipping frame: two posts, a crossbar and the ropes hanging from it.
    c.fillRect(8, oy + 8, 5, 52, wood);
    c.fillRect(35, oy + 8, 5, 52, wood);
    c.fillRect(5, oy + 8, 38, 5, darker(wood, 0.2));
    c.line({16, oy + 13}, {16, oy + 30}, 1.5, rope);
    c.line({32, oy + 13}, {32, oy + 30}, 1.5, rope);
  }
}

bool isProp(const std::string& name) { return name == "刑架"; }

void drawPose(Canvas& c, double oy, const PlotRoleArt& role, bool up, int pose) {
  if (isProp(role.name)) return drawProp(c, oy, role.name);
  const Rgba robe = roleColour(role.name);
  const Rgba skin{238, 204, 170, 255};
  const Rgba hair{40, 30, 26, 255};
  const Rgba outline = darker(robe, 0.5);
  c.fillEllipse({24, oy + 60}, 14, 3.5, Rgba{0, 0, 0, 70});
  if (pose == 10) {  // fallen: lying across the cell
    c.fillRoundRect(6, oy + 46, 32, 12, 5, robe);
    c.fillCircle({40, oy + 51}, 6, skin);
    return;
  }
  const bool low = pose == 1 || pose == 11 || pose == 13 || (pose >= 7 && pose <= 9);
  const double top = low ? 18 : 6;
  // Walk frames 1 and 2 swing the legs.
  const double swing = pose == 1 ? -3 : pose == 2 ? 3 : 0;
  if (!low) {
    c.fillRect(17 + swing, oy + 48, 5, 10, outline);
    c.fillRect(26 - swing, oy + 48, 5, 10, outline);
  }
  c.fillRoundRect(12, oy + top + 16, 24, (low ? 38 : 34), 6, robe);
  c.strokeRect(12, oy + top + 16, 24, (low ? 38 : 34), 1, outline);
  c.fillCircle({24, oy + top + 9}, 8, up ? hair : skin);
  c.fillRect(16, oy + top, 16, 4, hair);
  if (!up) {
    c.fillCircle({21, oy + top + 9}, 1.2, Rgba{20, 20, 20, 255});
    c.fillCircle({27, oy + top + 9}, 1.2, Rgba{20, 20, 20, 255});
  }
  // Arms: raised for the raising poses, forward for bowing and reaching.
  const bool raised = pose == 3 || pose == 8 || pose == 15 || pose == 17;
  const bool forward = pose == 5 || pose == 6 || pose == 14;
  const double ay = oy + top + 20;
  if (raised) {
    c.line({14, ay}, {8, ay - 14}, 4, robe);
    c.line({34, ay}, {40, ay - 14}, 4, robe);
  } else if (forward) {
    c.line({14, ay}, {22, ay + 10}, 4, robe);
    c.line({34, ay}, {26, ay + 10}, 4, robe);
  } else {
    c.line({13, ay}, {10, ay + 16}, 4, robe);
    c.line({35, ay}, {38, ay + 16}, 4, robe);
  }
  if (pose == 2 && !up) c.fillCircle({24, oy + top + 12}, 3, Rgba{240, 120, 120, 160});  // blushing
  if (pose == 4 || pose == 9) c.line({21, oy + top + 10}, {21, oy + top + 15}, 1.5, Rgba{90, 150, 240, 255});
  if (pose == 12) c.strokeRect(12, ay, 24, 8, 2, Rgba{150, 110, 60, 255});  // bound
  c.text(plotGlyph(role.name), {24, oy + top + 32}, 11, Rgba{255, 255, 255, 255}, 1, outline);
}

}  // namespace

std::string plotGlyph(const std::string& s) {
  if (s.empty()) return "?";
  const auto c = static_cast<unsigned char>(s[0]);
  const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return s.substr(0, n);
}

const std::vector<PlotRoleArt>& plotChangedSets() {
  // Another robe colour comes from the other name: Pastrel in his travelling
  // cloak, a general and two extras in their second dress, and the salt
  // merchant in a gate officer's coat.
  static const std::vector<PlotRoleArt> sets{{"Pastrel·行装", "", 204},
                                             {"将领·戎装", "", 203},
                                             {"士兵·便装", "", 201},
                                             {"将领·素服", "", 199},
                                             {"商人·门吏服", "", 169}};
  return sets;
}

const std::vector<PlotChangedPortrait>& plotChangedPortraits() {
  static const std::vector<PlotChangedPortrait> list{
      {"quelt/head/1.jpg", "Kestrin", FaceVariant::Surprised}, {"quelt/head/2.jpg", "Kestrin", FaceVariant::Angry},
      {"quelt/head/3.jpg", "Kestrin", FaceVariant::Delighted}, {"quelt/head/224.jpg", "Pastrel", FaceVariant::Blindfold},
      {"quelt/head/214.jpg", "Osgarn", FaceVariant::Evil},     {"quelt/head/226.jpg", "Coswyn", FaceVariant::Emperor}};
  return list;
}

Canvas drawPlotPortrait(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks) {
  // A person of the general rows shows the face of his battle portrait; a
  // story extra ("官员01") the face of his kind.
  FaceSpec spec;
  spec.variant = variant;
  if (auto it = looks.find(name); it != looks.end() && it->second.army != name) {
    spec.seed = name;
    spec.look = it->second;
  } else {
    std::string kind = name;
    while (!kind.empty() && kind.back() >= '0' && kind.back() <= '9') kind.pop_back();
    spec.seed = kind;
    spec.look.army = kind;
    spec.look.female = kind == "侍女";
    spec.look.age = kind == "老者" ? 68 : 0;
    spec.generic = true;
  }
  return drawFace(spec);
}

Canvas drawPlotSheet(const PlotRoleArt& role, bool up) {
  Canvas c(48, 64 * kPlotPoses);
  for (int pose = 0; pose < kPlotPoses; ++pose) drawPose(c, 64.0 * pose, role, up, pose);
  return c;
}

const std::vector<std::string>& weatherStems() {
  static const std::vector<std::string> stems{"qing", "yu", "haoyu", "yin", "xue", "feng"};
  return stems;
}

Canvas drawWeatherFrame(const std::string& stem, int n) {
  Canvas c(48, 48);
  const double t = (n - 1) / 4.0;  // the loop's phase
  const Rgba cloud{236, 238, 244, 255}, dark{150, 156, 170, 255}, drop{90, 150, 235, 255};
  auto clouds = [&c](Rgba col, double dx) {
    c.fillCircle({18 + dx, 22}, 9, col);
    c.fillCircle({28 + dx, 19}, 11, col);
    c.fillCircle({36 + dx, 24}, 7, col);
    c.fillRect(12 + dx, 22, 30, 9, col);
  };
  if (stem == "qing") {
    c.fillCircle({24, 24}, 10, Rgba{255, 204, 64, 255});
    for (int i = 0; i < 8; ++i) {
      const double a = (i / 8.0 + t / 8.0) * 6.2831853;
      c.line({24 + 13 * std::cos(a), 24 + 13 * std::sin(a)}, {24 + 19 * std::cos(a), 24 + 19 * std::sin(a)}, 2.5,
             Rgba{255, 184, 40, 255});
    }
  } else if (stem == "yin") {
    clouds(dark, 2 * std::sin(t * 6.2831853));
  } else if (stem == "yu" || stem == "haoyu") {
    clouds(stem == "yu" ? cloud : dark, 0);
    const int drops = stem == "yu" ? 3 : 6;
    for (int i = 0; i < drops; ++i) {
      const double x = 12 + i * (26.0 / drops) + 3;
      const double y = 33 + std::fmod(t * 12 + i * 4, 12);
      c.line({x, y}, {x - 2, y + 5}, stem == "yu" ? 1.5 : 2, drop);
    }
  } else if (stem == "xue") {
    clouds(cloud, 0);
    for (int i = 0; i < 4; ++i) c.fillCircle({12 + i * 8.0, 35 + std::fmod(t * 10 + i * 3, 10)}, 1.8, cloud);
  } else {  // feng: wind lines sweeping across
    for (int i = 0; i < 3; ++i) {
      const double y = 14 + i * 10, x = 6 + std::fmod(t * 16 + i * 5, 12);
      c.line({x, y}, {x + 26, y}, 2.5, Rgba{200, 230, 240, 255});
      c.strokeCircle({x + 28, y - 3}, 3, 2, Rgba{200, 230, 240, 255});
    }
  }
  return c;
}

Canvas drawCheckBox(bool tick) {
  Canvas c(28, 28);
  if (tick) {
    c.line({6, 14}, {12, 21}, 3.5, Rgba{60, 150, 60, 255});
    c.line({12, 21}, {23, 6}, 3.5, Rgba{60, 150, 60, 255});
  } else {
    c.fillRoundRect(1, 1, 26, 26, 4, Rgba{250, 244, 228, 255});
    c.strokeRect(1.5, 1.5, 25, 25, 2, Rgba{92, 58, 30, 255});
  }
  return c;
}

Canvas drawSpeechMark(bool up) {
  Canvas c(20, 16);
  c.fillRoundRect(0.5, 0.5, 19, 12, 4, Rgba{255, 255, 255, 235});
  c.strokeRect(0.5, 0.5, 19, 12, 1, Rgba{60, 60, 60, 255});
  // The tail points at the speaker: down-left for the down sheet's mark
  // (beside the figure's top-right), down-right for the up sheet's.
  if (up) c.fillPolygon({{13, 12}, {19, 16}, {16, 12}}, Rgba{255, 255, 255, 235});
  else c.fillPolygon({{4, 12}, {1, 16}, {7, 12}}, Rgba{255, 255, 255, 235});
  for (int i = 0; i < 3; ++i) c.fillCircle({5.0 + 5 * i, 6.5}, 1.3, Rgba{60, 60, 60, 255});
  return c;
}

}  // namespace resgen
