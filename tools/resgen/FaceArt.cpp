#include "FaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "Art.h"
#include "Hash.h"

namespace resgen {

namespace {

// Draws the parts' choices one after another from the person's seed.
struct Dice {
  std::uint32_t s;
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s % 100000u) / 100000.0;
  }
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }
  int pick(int n) { return static_cast<int>(next() * n) % n; }
};

bool among(const std::string& army, std::initializer_list<const char*> list) {
  for (const char* a : list)
    if (army == a) return true;
  return false;
}

// What a person wears on his head and shoulders, from his army type or role.
enum class Dress {
  Helmet,      // foot soldiers and heavy troops
  PlumedHelm,  // cavalry
  ArcherCap,   // bowmen
  ScholarCap,  // strategists and scholars
  OfficialHat, // officials and commanders of the civil kind
  DaoistCrown, // daoists and geomancers
  Shaved,      // monks and fist fighters
  Crown,       // lords and the protagonist
  Headband,    // bandits, pirates, messengers
  Hood,        // ninjas and the mysterious
  FurHat,      // beast tamers
  ClothWrap,   // commoners, merchants, doctors
  Maiden,      // women's hair with ornaments
  Tiger,       // the tigers themselves
};

Dress dressOf(const PersonLook& look, const std::string& seed) {
  const std::string& a = look.army;
  if (a == "猛虎" || seed.rfind("猛虎", 0) == 0) return Dress::Tiger;
  if (among(a, {"骑兵", "先锋骑", "西凉骑", "西凉骑兵", "白马骑", "红马骑", "虎豹骑", "蒙古铁骑", "连环马", "飞将"}))
    return Dress::PlumedHelm;
  if (among(a, {"弓兵", "弓骑兵", "蒙古弓骑", "弩兵", "弩车", "金枪手"})) return Dress::ArcherCap;
  if (among(a, {"策士", "骑马策士", "书生"})) return Dress::ScholarCap;
  if (among(a, {"都督", "官员", "文官"})) return Dress::OfficialHat;
  if (among(a, {"道士", "风水士"})) return Dress::DaoistCrown;
  if (among(a, {"武道家", "武术家", "僧人"})) return Dress::Shaved;
  if (among(a, {"君主", "皇帝", "主角兵种"})) return Dress::Crown;
  if (among(a, {"贼兵", "山贼", "海盗", "黄巾军", "信使"})) return Dress::Headband;
  if (among(a, {"忍者", "神秘人"})) return Dress::Hood;
  if (among(a, {"驯虎师", "驯熊师"})) return Dress::FurHat;
  if (among(a, {"医士", "百姓", "商人", "富豪", "老者", "粮草队", "运粮车"})) return Dress::ClothWrap;
  if (look.female) return Dress::Maiden;
  return Dress::Helmet;
}

bool wearsArmour(Dress d) {
  return d == Dress::Helmet || d == Dress::PlumedHelm || d == Dress::ArcherCap || d == Dress::Headband ||
         d == Dress::FurHat;
}

constexpr Rgba kSkin{236, 200, 164, 255};
constexpr Rgba kLine{60, 38, 28, 255};

Canvas drawTiger(bool leader) {
  const int W = kPortraitWidth, H = kPortraitHeight;
  Canvas c(W, H);
  c.fillRoundRect(0, 0, W, H, 6, Rgba{40, 60, 36, 255});
  c.gradientRect(3, 3, W - 6, H - 6, Rgba{96, 130, 70, 255}, Rgba{40, 62, 34, 255});
  const Rgba fur = leader ? Rgba{226, 150, 50, 255} : Rgba{214, 136, 48, 255};
  c.fillEllipse({40, 86}, 36, 18, darker(fur, 0.1));
  c.fillCircle({20, 26}, 8, fur);
  c.fillCircle({60, 26}, 8, fur);
  c.fillCircle({20, 26}, 4, Rgba{40, 30, 26, 255});
  c.fillCircle({60, 26}, 4, Rgba{40, 30, 26, 255});
  c.fillEllipse({40, 50}, 27, 26, fur);
  c.fillEllipse({40, 62}, 16, 12, Rgba{246, 236, 216, 255});
  for (int k = 0; k < 3; ++k) {
    const double y = 34 + k * 7;
    c.line({14, y}, {22, y + 3}, 2.5, Rgba{40, 28, 20, 255});
    c.line({66, y}, {58, y + 3}, 2.5, Rgba{40, 28, 20, 255});
  }
  c.line({34, 28}, {40, 34}, 2.5, Rgba{40, 28, 20, 255});
  c.line({46, 28}, {40, 34}, 2.5, Rgba{40, 28, 20, 255});
  if (leader) c.text("王", {40, 32}, 10, Rgba{40, 28, 20, 255});
  for (const double x : {31.0, 49.0}) {
    c.fillEllipse({x, 46}, 5, 3.5, Rgba{250, 220, 90, 255});
    c.fillEllipse({x, 46}, 1.5, 3, Rgba{20, 20, 20, 255});
  }
  c.fillPolygon({{36, 56}, {44, 56}, {40, 61}}, Rgba{60, 36, 36, 255});
  c.line({40, 61}, {34, 66}, 1.5, kLine);
  c.line({40, 61}, {46, 66}, 1.5, kLine);
  for (int k = 0; k < 3; ++k) {
    c.line({30, 62.0 + k * 2}, {14, 60.0 + k * 4}, 1, Rgba{250, 250, 250, 200});
    c.line({50, 62.0 + k * 2}, {66, 60.0 + k * 4}, 1, Rgba{250, 250, 250, 200});
  }
  return c;
}

}  // namespace

bool isWomenArmy(const std::string& army) { return army == "女兵" || army == "舞娘" || army == "侍女"; }

Canvas drawFace(const FaceSpec& spec) {
  const int W = kPortraitWidth, H = kPortraitHeight;
  Dice d{hashOf(spec.seed) | 1u};
  const PersonLook& look = spec.look;
  const Dress dress = dressOf(look, spec.seed);
  if (dress == Dress::Tiger) return drawTiger(spec.seed.find("首领") != std::string::npos);

  const bool female = look.female || isWomenArmy(look.army);
  const bool evil = spec.variant == FaceVariant::Evil;
  const int age = look.age > 0 ? look.age : static_cast<int>(female ? d.in(17, 30) : d.in(20, 58));
  const bool old = age >= 55;
  const double stout = look.build == "魁梧" ? 1 : look.build == "清瘦" ? -1 : d.in(-0.6, 0.6);

  // Every choice is drawn here, in one order, so that a portrait change of
  // the same person (another expression, a blindfold) keeps his face.
  const double hue = d.in(0, 360), skinTone = d.in(0, 0.45), hairTone = d.in(0, 0.5);
  const double faceW = d.in(-0.8, 0.8), faceL = d.in(-0.8, 1.0), robeHue = d.in(0, 360);
  const double eyeY = d.in(-1, 1), eyeGap = d.in(-0.5, 1.2), eyeSize = d.in(-0.3, 0.4);
  const double browSlant = d.in(-0.5, 1.4), browWidth = d.in(1.4, 2.4);
  const double mouthY = d.in(-0.5, 0.8), mouthW = d.in(-0.5, 0.8), mouthTilt = d.in(-0.4, 0.4);
  const int beardKind = old ? 3 + d.pick(2) : d.pick(5);  // 0: clean-shaven
  const double gearHue = d.in(0, 360);
  // The card behind the bust: a muted colour of the person's own.
  const Rgba back = hsv(hue, evil ? 0.35 : 0.28, evil ? 0.38 : 0.72);
  Canvas c(W, H);
  c.fillRoundRect(0, 0, W, H, 6, darker(back, 0.55));
  c.gradientRect(3, 3, W - 6, H - 6, lighter(back, 0.22), darker(back, 0.25));

  const Rgba skin = evil ? mix(kSkin, Rgba{150, 140, 150, 255}, 0.35) : mix(kSkin, Rgba{190, 140, 100, 255}, skinTone);
  const Rgba hairCol = old ? Rgba{214, 214, 210, 255} : mix(Rgba{28, 22, 20, 255}, Rgba{80, 56, 36, 255}, hairTone);
  // The player's own leader wears the player's blue on his trim.
  const bool playersLead = spec.seed == "Kestrin" || spec.seed.rfind("主角", 0) == 0;
  const Rgba trim = spec.generic      ? Rgba{120, 120, 110, 255}
                    : playersLead ? Rgba{60, 110, 210, 255}
                                  : hsv(std::fmod(hue + 180, 360), 0.7, 0.75);
  const bool emperor = spec.variant == FaceVariant::Emperor;

  // Long hair falls behind the shoulders.
  const double faceRx = (female ? 13.0 : 14.5) + stout * 1.6 + faceW;
  const double faceRy = (female ? 17.5 : 19.0) + faceL;
  if (female && dress != Dress::Hood) c.fillRoundRect(40 - faceRx - 5, 30, 2 * faceRx + 10, 50, 10, hairCol);

  // Shoulders: armour of plates, or a robe with a crossed collar.
  const double sw = 34 + stout * 4 - (female ? 4 : 0);
  const Rgba robe = emperor ? Rgba{214, 170, 50, 255}
                            : wearsArmour(dress) ? mix(Rgba{110, 104, 96, 255}, trim, 0.15)
                                                 : hsv(robeHue, female ? 0.45 : 0.35, female ? 0.8 : 0.6);
  c.fillPolygon({{40 - sw - 4, 96}, {40 - sw + 6, 76}, {40 - 12, 70}, {40 + 12, 70}, {40 + sw - 6, 76}, {40 + sw + 4, 96}},
                robe);
  if (wearsArmour(dress) && !emperor) {
    for (double y = 78; y < 96; y += 5)
      for (double x = 40 - sw; x < 40 + sw; x += 6) c.fillRoundRect(x, y, 5, 4, 1, lighter(robe, 0.12));
    c.fillEllipse({40 - sw + 6, 80}, 9, 6, darker(robe, 0.15));  // shoulder guards
    c.fillEllipse({40 + sw - 6, 80}, 9, 6, darker(robe, 0.15));
    c.fillRect(28, 70, 24, 5, trim);  // the scarf at the neck in the trim colour
  } else {
    c.fillPolygon({{30, 70}, {40, 86}, {50, 70}, {47, 70}, {40, 81}, {33, 70}}, Rgba{240, 236, 226, 255});
    c.line({30, 70}, {40, 88}, 2.5, trim);
    c.line({50, 70}, {40, 88}, 2.5, trim);
    if (emperor) c.fillCircle({40, 90}, 3, Rgba{200, 40, 30, 255});
  }

  // Neck, ears, face.
  c.fillRect(34, 58, 12, 14, darker(skin, 0.12));
  c.fillEllipse({40 - faceRx + 0.5, 47}, 3, 5, darker(skin, 0.05));
  c.fillEllipse({40 + faceRx - 0.5, 47}, 3, 5, darker(skin, 0.05));
  // Hair behind the face: a hairline above the forehead.
  const bool shaved = dress == Dress::Shaved;
  if (!shaved) c.fillEllipse({40, 38}, faceRx + 1.5, faceRy - 1, hairCol);
  c.fillEllipse({40, 46}, faceRx, faceRy - 2, skin);
  if (stout > 0.3) c.fillEllipse({40, 53}, faceRx + 0.5, 10, skin);  // a broad jaw
  if (shaved) {
    c.fillEllipse({40, 40}, faceRx, faceRy - 4, lighter(skin, 0.05));
    for (int k = 0; k < 3; ++k) c.fillCircle({36.0 + k * 4, 30}, 0.8, darker(skin, 0.3));
  } else if (!female && dress != Dress::Hood) {
    c.fillEllipse({40, 31}, faceRx - 1, 6, hairCol);  // the hair above the brow
  }
  if (evil) c.gradientRect(40 - faceRx, 30, 2 * faceRx, 14, Rgba{40, 20, 40, 110}, Rgba{40, 20, 40, 0});

  // Eyes, brows, nose, mouth.
  const double ey = 45 + eyeY, ex = 6 + eyeGap + (female ? 0.3 : 0);
  const double eyeW = (female ? 3.4 : 3.0) + eyeSize, eyeH = evil ? 1.1 : spec.variant == FaceVariant::Surprised ? 2.4 : 1.8;
  const bool oneEyed = look.mark == "独目";
  for (int side = -1; side <= 1; side += 2) {
    const double x = 40 + side * ex;
    if (oneEyed && side == 1 && spec.variant != FaceVariant::Blindfold) {
      // The lost eye under a patch on a strap.
      c.line({40 - faceRx, ey - 6}, {40 + faceRx, ey - 2}, 1.2, Rgba{30, 24, 20, 255});
      c.fillEllipse({x, ey}, eyeW + 1, 3, Rgba{30, 24, 20, 255});
      continue;
    }
    c.fillEllipse({x, ey}, eyeW, eyeH, Rgba{250, 248, 240, 255});
    c.fillCircle({x + side * 0.2, ey}, 1.5, evil ? Rgba{150, 30, 30, 255} : Rgba{50, 34, 26, 255});
    c.fillCircle({x + side * 0.2 - 0.5, ey - 0.6}, 0.5, Rgba{255, 255, 255, 230});
    if (female) c.line({x - eyeW, ey - eyeH}, {x + eyeW, ey - eyeH - 0.4}, 1, kLine);
    // Brows: a fierce slant for the angry and the evil, a gentle arch for women.
    const double slant = (spec.variant == FaceVariant::Angry || evil) ? 2.4 : female ? -0.6 : browSlant;
    const double by = ey - 5 - (spec.variant == FaceVariant::Surprised ? 1.5 : 0);
    c.line({x - side * 3.5, by + slant}, {x + side * 3.5, by - 0.4}, female ? 1.0 : browWidth, old ? Rgba{200, 200, 196, 255} : kLine);
    if (old) c.line({x + side * 4, ey + 1}, {x + side * 6, ey + 2.5}, 0.8, darker(skin, 0.3));
  }
  c.line({40, 47}, {40.8, 52}, 1, darker(skin, 0.3));
  c.fillCircle({38.8, 52.6}, 0.6, darker(skin, 0.4));
  c.fillCircle({41.6, 52.6}, 0.6, darker(skin, 0.4));
  const double my = 57 + mouthY, mw = (female ? 3.2 : 4.0) + mouthW;
  const Rgba lips = female ? Rgba{196, 70, 70, 255} : darker(skin, 0.45);
  switch (spec.variant) {
    case FaceVariant::Surprised: c.fillEllipse({40, my + 0.5}, 2.2, 2.6, Rgba{90, 40, 40, 255}); break;
    case FaceVariant::Delighted:
      c.fillPolygon({{40 - mw - 0.5, my - 1}, {40 + mw + 0.5, my - 1}, {40, my + 2.8}}, Rgba{120, 50, 50, 255});
      break;
    case FaceVariant::Angry:
    case FaceVariant::Evil:
      c.line({40 - mw, my + 1}, {40, my - 0.3}, 1.4, lips);
      c.line({40, my - 0.3}, {40 + mw, my + (evil ? -0.8 : 1)}, 1.4, lips);
      break;
    default: c.line({40 - mw, my}, {40 + mw, my + mouthTilt}, female ? 1.6 : 1.3, lips); break;
  }

  // Beards for grown men: a moustache, a goatee, a full or a long beard.
  if (!female && dress != Dress::Hood && age >= 24) {
    const int kind = beardKind;
    const Rgba beard = hairCol;
    if (kind >= 1) {
      c.line({40 - 1, 54.5}, {40 - 6, 56.5}, 1.6, beard);
      c.line({40 + 1, 54.5}, {40 + 6, 56.5}, 1.6, beard);
    }
    if (kind == 2) c.fillPolygon({{37, 60}, {43, 60}, {40, 68}}, beard);
    if (kind >= 3) {
      const double len = kind == 4 ? 82 : 70;
      c.fillPolygon({{40 - faceRx + 2, 50}, {40 - faceRx + 5, 60}, {36, 61}, {44, 61}, {40 + faceRx - 5, 60},
                     {40 + faceRx - 2, 50}, {40 + faceRx - 4, 64}, {40, len}, {40 - faceRx + 4, 64}},
                    beard);
      c.line({40 - mw, my}, {40 + mw, my}, 1.3, darker(beard, 0.3));
    }
  }

  // Headgear.
  const Rgba gear = hsv(gearHue, 0.35, 0.55);
  switch (dress) {
    case Dress::Helmet:
    case Dress::PlumedHelm: {
      const Rgba metal = mix(Rgba{150, 146, 140, 255}, gear, 0.25);
      c.fillEllipse({40, 31}, faceRx + 3, 13, metal);
      c.fillRect(40 - faceRx - 3, 31, 2 * faceRx + 6, 5, darker(metal, 0.2));
      c.fillRect(40 - faceRx - 3, 34, 5, 14, darker(metal, 0.1));
      c.fillRect(40 + faceRx - 2, 34, 5, 14, darker(metal, 0.1));
      c.line({40, 19}, {40, 30}, 2, lighter(metal, 0.3));
      if (dress == Dress::PlumedHelm) {
        c.fillEllipse({40, 13}, 4, 7, Rgba{200, 40, 36, 255});
        c.line({40, 10}, {46, 4}, 2, Rgba{200, 40, 36, 255});
      } else {
        c.fillPolygon({{38, 19}, {42, 19}, {40, 10}}, lighter(metal, 0.2));
      }
      break;
    }
    case Dress::ArcherCap:
      c.fillEllipse({40, 30}, faceRx + 1, 9, gear);
      c.fillRect(40 - faceRx - 1, 30, 2 * faceRx + 2, 4, darker(gear, 0.3));
      c.line({46, 24}, {58, 12}, 1.5, Rgba{240, 236, 220, 255});  // a feather
      break;
    case Dress::ScholarCap:
      c.fillRoundRect(40 - 9, 16, 18, 16, 4, Rgba{40, 52, 70, 255});
      c.line({40 + 8, 26}, {40 + 18, 40}, 2, Rgba{40, 52, 70, 255});
      c.line({40 - 8, 26}, {40 - 18, 40}, 2, Rgba{40, 52, 70, 255});
      break;
    case Dress::OfficialHat:
      c.fillRoundRect(40 - 12, 18, 24, 14, 5, Rgba{30, 30, 34, 255});
      c.fillRect(40 - 26, 26, 14, 3, Rgba{30, 30, 34, 255});
      c.fillRect(40 + 12, 26, 14, 3, Rgba{30, 30, 34, 255});
      break;
    case Dress::DaoistCrown:
      c.fillCircle({40, 24}, 6, hairCol);
      c.fillRoundRect(40 - 6, 15, 12, 7, 2, Rgba{214, 180, 80, 255});
      c.line({30, 22}, {50, 22}, 1.5, Rgba{214, 180, 80, 255});
      break;
    case Dress::Crown:
      if (emperor) break;
      c.fillCircle({40, 24}, 6, hairCol);
      c.fillPolygon({{32, 24}, {48, 24}, {46, 14}, {43, 19}, {40, 12}, {37, 19}, {34, 14}}, Rgba{220, 180, 60, 255});
      c.fillCircle({40, 19}, 1.6, Rgba{200, 40, 40, 255});
      break;
    case Dress::Headband:
      c.fillRect(40 - faceRx - 1, 30, 2 * faceRx + 2, 5, Rgba{190, 40, 36, 255});
      c.line({40 + faceRx, 33}, {40 + faceRx + 8, 42}, 2, Rgba{190, 40, 36, 255});
      c.line({40 + faceRx, 33}, {40 + faceRx + 4, 45}, 2, Rgba{190, 40, 36, 255});
      break;
    case Dress::Hood:
      c.fillEllipse({40, 34}, faceRx + 4, 17, Rgba{40, 40, 48, 255});
      c.fillEllipse({40, 46}, faceRx - 2, 8, skin);
      c.fillRect(40 - faceRx, 50, 2 * faceRx, 12, Rgba{40, 40, 48, 255});
      for (int side = -1; side <= 1; side += 2) {
        c.fillEllipse({40 + side * ex, ey}, eyeW, eyeH, Rgba{250, 248, 240, 255});
        c.fillCircle({40 + side * ex, ey}, 1.4, Rgba{40, 30, 26, 255});
      }
      break;
    case Dress::FurHat:
      c.fillEllipse({40, 28}, faceRx + 4, 11, Rgba{150, 110, 70, 255});
      for (int k = 0; k < 8; ++k) c.line({26.0 + k * 4, 20}, {27.0 + k * 4, 36}, 1, Rgba{110, 80, 50, 255});
      break;
    case Dress::ClothWrap:
      c.fillEllipse({40, 29}, faceRx + 1, 9, mix(gear, Rgba{220, 210, 190, 255}, 0.5));
      c.fillCircle({40, 20}, 4, mix(gear, Rgba{220, 210, 190, 255}, 0.5));
      break;
    case Dress::Maiden: break;
    case Dress::Shaved:
    case Dress::Tiger: break;
  }
  if (female && dress != Dress::Hood) {
    // Buns and a pin with a bead; soldier women also wear a light band.
    c.fillCircle({40 - 8, 24}, 5.5, hairCol);
    c.fillCircle({40 + 8, 24}, 5.5, hairCol);
    c.line({30, 22}, {50, 26}, 1.5, Rgba{220, 186, 80, 255});
    c.fillCircle({50, 26}, 1.8, Rgba{200, 50, 60, 255});
    if (wearsArmour(dress) || look.army == "女兵") c.fillRect(40 - faceRx, 31, 2 * faceRx, 3, trim);
  } else if (!shaved && dress != Dress::Hood && dress != Dress::Crown && dress != Dress::DaoistCrown &&
             dress != Dress::ScholarCap && dress != Dress::OfficialHat && !wearsArmour(dress) && dress != Dress::ClothWrap &&
             dress != Dress::FurHat) {
    c.fillCircle({40, 24}, 5.5, hairCol);  // the topknot
  }
  if (emperor) {
    // The crowned emperor: a flat board over the head with strings of beads.
    c.fillRoundRect(40 - 12, 22, 24, 10, 3, Rgba{30, 30, 34, 255});
    c.fillRect(40 - 20, 16, 40, 4, Rgba{30, 30, 34, 255});
    for (double x = 22; x <= 58; x += 4)
      for (double y = 21; y < 33; y += 3) c.fillCircle({x, y}, 1.0, Rgba{230, 200, 90, 255});
  }
  if (spec.variant == FaceVariant::Blindfold)
    c.fillRect(40 - faceRx - 1, ey - 3.5, 2 * faceRx + 2, 7, Rgba{50, 44, 40, 255});
  c.strokeRect(1, 1, W - 2, H - 2, 1, darker(back, 0.6));
  return c;
}

}  // namespace resgen
