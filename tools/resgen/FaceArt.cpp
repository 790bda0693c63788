/*
 * Turns a person's seed and look into a small portrait built from ellipses, rectangles, polygons
 * and lines. faceOf first settles every choice in one Face record, drawing the random ones from a
 * generator seeded by the text; the draw functions then read that record and roll no dice
 * themselves. Painting runs from back to front, so the order of the calls decides what hides what.
 * faceColours reports the same record as flat colours. separateFaces tries several salts per seed,
 * so that a new person's bust stands apart from the earlier ones as faceDistance measures it.
 */
#include "FaceArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "Art.h"
#include "Hash.h"

namespace resgen {

namespace {

// Draws the parts' choices one after another from the person's seed.
struct Dice {
  // The state must start non-zero: shifting and xoring zero gives zero again, and every draw would
  // then be 0. faceOf sets the lowest bit for this reason.
  std::uint32_t s;
  // Advances the state by three xor-shifts and uses its last five decimal digits as a fraction, so
  // results run from 0 to 0.99999. A state of 4000073210 gives 0.7321.
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s % 100000u) / 100000.0;
  }
  // The upper bound is not reached, since next() stays below 1. A whole age cast from in(20, 58)
  // is therefore 57 at most.
  double in(double lo, double hi) { return lo + (hi - lo) * next(); }
  // Gives 0 to n - 1, and n must be above zero. With next() at 0.7321 and n = 5 the product is
  // 3.66, which truncates to 3.
  int pick(int n) { return static_cast<int>(next() * n) % n; }
  bool chance(double p) { return next() < p; }
};

// Compares whole names, not parts of them, which is why 骑兵 and 西凉骑兵 each need an entry of their
// own.
bool among(const std::string& army, std::initializer_list<const char*> list) {
  for (const char* a : list)
    if (army == a) return true;
  return false;
}

// The tests run from top to bottom and the first match wins, so an army outranks the sex: a woman
// among the riders gets the plumed helm, and Maiden is reached when no list holds her army. An
// unknown or empty army ends at Helmet for a man.
Dress dressOf(const PersonLook& look, const std::string& seed) {
  const std::string& a = look.army;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: a seed that begins with 猛虎 makes a tiger whatever the army says.
  if (a == "猛虎" || seed.rfind("猛虎", 0) == 0) return Dress::Tiger;
  if (among(a, {"骑兵", "先锋骑", "西凉骑", "西凉骑兵", "白马骑", "红马骑", "虎豹骑", "蒙古铁骑", "连环马", "飞将",
                "大锤骑"}))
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
  if (among(a, {"医士", "百姓", "商人", "富豪", "老者", "粮草队", "运粮车", "炮车"})) return Dress::ClothWrap;
  if (look.female) return Dress::Maiden;
  return Dress::Helmet;
}

// Splits the dresses into armour and robes. The answer picks the palette of the body, allows a
// cape or a scar, and decides which half of drawShoulders runs.
bool wearsArmour(Dress d) {
  return d == Dress::Helmet || d == Dress::PlumedHelm || d == Dress::ArcherCap || d == Dress::Headband ||
         d == Dress::FurHat;
}

constexpr Rgba kSkin{236, 200, 164, 255};
constexpr Rgba kLine{60, 38, 28, 255};
// Alpha 0 stands for "no such part": a missing cape, plume or headgear. faceColours tests that
// alpha, so a real part needs a visible colour.
constexpr Rgba kNone{0, 0, 0, 0};
constexpr Rgba kWhiteCloth{240, 236, 226, 255};

// Palettes of colours that always read as two: any two of one palette differ
// by more than 40 in a channel, so two persons dressed from them apart differ
// over the whole of their armour or robe.
constexpr Rgba kArmour[] = {
    {118, 120, 124, 255},  // steel
    {156, 112, 58, 255},   // bronze
    {52, 50, 56, 255},     // black lacquer
    {158, 46, 38, 255},    // red lacquer
    {48, 76, 140, 255},    // blue lacquer
    {58, 110, 72, 255},    // green lacquer
    {196, 160, 64, 255},   // gilt
    {206, 206, 200, 255},  // silvered
    {112, 74, 44, 255},    // leather
    {104, 58, 118, 255},   // purple lacquer
};
// faceOf counts on twelve entries here when it moves a clashing trim along the table, so a change
// of length must be made there too. Adding, removing or reordering colours also changes the
// clothes that existing seeds get.
constexpr Rgba kCloth[] = {
    {176, 52, 44, 255},    // vermilion
    {58, 88, 156, 255},    // indigo
    {60, 124, 96, 255},    // jade
    {120, 70, 140, 255},   // violet
    {204, 168, 80, 255},   // ochre
    {226, 222, 210, 255},  // undyed
    {60, 58, 62, 255},     // charcoal
    {150, 96, 60, 255},    // brown
    {86, 150, 170, 255},   // sky
    {190, 110, 140, 255},  // rose
    {120, 140, 50, 255},   // olive
    {28, 40, 120, 255},    // navy
};
constexpr Rgba kMetal[] = {
    {150, 150, 150, 255},  // iron
    {170, 126, 64, 255},   // bronze
    {214, 178, 72, 255},   // gold
    {56, 54, 60, 255},     // black
    {150, 50, 40, 255},    // red lacquer
    {222, 222, 216, 255},  // silver
};
// Serves for more than plumes: ornaments such as beads and flowers are drawn from it too, and a
// headband takes its colour from the plume.
constexpr Rgba kPlume[] = {
    {206, 40, 36, 255}, {240, 240, 236, 255}, {40, 38, 40, 255},   {236, 196, 48, 255},
    {50, 96, 210, 255}, {60, 150, 70, 255},   {236, 120, 36, 255},
};
// The array is taken by reference so that N comes from its type; a longer palette widens the pick
// without any other change here.
template <std::size_t N>
Rgba from(const Rgba (&palette)[N], Dice& d) {
  return palette[static_cast<std::size_t>(d.pick(static_cast<int>(N)))];
}

// Every choice of a face, drawn from the dice in one fixed order, so that a
// portrait change of the same person (another expression, a blindfold) keeps
// his face.
struct Face {
  Dress dress = Dress::Helmet;
  FaceVariant variant = FaceVariant::Normal;
  bool female = false, evil = false, emperor = false, old = false, oneEyed = false, shaved = false;
  bool playersLead = false, generic = false, hasCape = false, scar = false, armour = false;
  // In years. Below 24 no beard is kept, from 45 the hair may be greying, and from 55 the person
  // counts as old.
  int age = 30;
  // Build from -1 (slender) to 1 (brawny). When the look names neither, it is drawn between -0.6
  // and 0.6. It widens the shoulders and the face.
  double stout = 0;
  Rgba back, skin, hair, body, trim, cape, metal, plume, ornament;
  int backPattern = 0;
  int faceShape = 0;
  double faceRx = 14, faceRy = 19;
  // Offsets in pixels from the standard eye line and spacing, not positions: the eyes sit at y 45
  // + eyeY and 6 + eyeGap to each side of the middle.
  double eyeY = 0, eyeGap = 0, eyeSize = 0;
  int eyeKind = 0;
  // How far the inner end of a brow is lowered, in pixels; y grows downwards, so a positive slant
  // looks stern.
  double browSlant = 0, browWidth = 2;
  int noseKind = 0;
  double mouthY = 0, mouthW = 0, mouthTilt = 0;
  int beard = 0;  // 0 none, 1 moustache, 2 goatee, 3 full, 4 long, 5 sideburns, 6 forked
  // One number may serve several uses: bodyStyle means plates on armour but roundels or a hem on a
  // robe, and headStyle shapes both the hat and a woman's hair. A plumeStyle of 3 means no plume.
  int bodyStyle = 0, guardStyle = 0, headStyle = 0, plumeStyle = 0, collarStyle = 0;
};

// The draws share one sequence, so inserting, removing or moving one changes every choice after it
// for every seed. Fixed rules that override a choice therefore come after its draw, near the end,
// instead of skipping it.
Face faceOf(const FaceSpec& spec) {
  Face f;
  std::string seed = spec.seed;
  // Salt 0 leaves the seed as it is, so an unsalted person and the first throw of separateFaces
  // are the same face. Any higher salt starts a different sequence, while what the look dictates,
  // such as the dress or a given age, stays.
  if (spec.salt > 0) seed += "#" + std::to_string(spec.salt);
  Dice d{hashOf(seed) | 1u};
  const PersonLook& look = spec.look;
  f.dress = dressOf(look, spec.seed);
  f.variant = spec.variant;
  f.generic = spec.generic;
  f.female = look.female || isWomenArmy(look.army);
  f.evil = spec.variant == FaceVariant::Evil;
  f.emperor = spec.variant == FaceVariant::Emperor;
  // A known age takes no draw, so giving an age to a person who had none also shifts the choices
  // that follow.
  f.age = look.age > 0 ? look.age : static_cast<int>(f.female ? d.in(17, 30) : d.in(20, 58));
  f.old = f.age >= 55;
  f.stout = look.build == "魁梧" ? 1 : look.build == "清瘦" ? -1 : d.in(-0.6, 0.6);
  f.oneEyed = look.mark == "独目";
  f.shaved = f.dress == Dress::Shaved;
  f.armour = wearsArmour(f.dress);
  f.playersLead = spec.seed == "Kestrin" || spec.seed.rfind("主角", 0) == 0;

  // The card behind the bust: a muted colour of the person's own.
  const double hue = d.in(0, 360);
  f.back = hsv(hue, f.evil ? 0.35 : d.in(0.2, 0.38), f.evil ? 0.38 : d.in(0.58, 0.78));
  f.backPattern = d.pick(4);
  f.skin = mix(kSkin, Rgba{190, 140, 100, 255}, d.in(0, 0.5));
  if (f.evil) f.skin = mix(kSkin, Rgba{150, 140, 150, 255}, 0.35);
  // Drawn even for the old, whose white hair ignores it, so that this step uses one draw whatever
  // the age.
  const int hairKind = d.pick(6);
  const Rgba hairs[] = {{28, 22, 20, 255}, {52, 36, 26, 255},  {84, 58, 38, 255},
                        {24, 24, 30, 255}, {110, 70, 40, 255}, {40, 30, 24, 255}};
  f.hair = f.old ? Rgba{214, 214, 210, 255} : hairs[hairKind];
  // The conditions short-circuit: the coin is tossed only for ages 45 to 54, and half of these get
  // hair mixed nearly halfway with grey.
  if (!f.old && f.age >= 45 && d.chance(0.5)) f.hair = mix(f.hair, Rgba{200, 200, 196, 255}, 0.45);

  f.faceShape = d.pick(5);
  f.faceRx = (f.female ? 12.5 : 14.0) + f.stout * 1.6 + d.in(-1.2, 1.2);
  f.faceRy = (f.female ? 17.0 : 18.5) + d.in(-1.0, 1.6);
  f.eyeY = d.in(-1.2, 1.2);
  f.eyeGap = d.in(-0.5, 1.4);
  f.eyeSize = d.in(-0.3, 0.5);
  f.eyeKind = d.pick(3);
  f.browSlant = d.in(-0.5, 1.6);
  f.browWidth = d.in(1.2, 2.8);
  f.noseKind = d.pick(3);
  f.mouthY = d.in(-0.5, 0.8);
  f.mouthW = d.in(-0.5, 0.9);
  f.mouthTilt = d.in(-0.4, 0.4);
  // The old get a full or a long beard, 3 or 4; the others get any of the seven kinds, including
  // none. The next line clears the result only after the draw, so the sequence does not depend on
  // it.
  f.beard = f.old ? 3 + d.pick(2) : d.pick(7);
  if (f.female || f.dress == Dress::Hood || f.age < 24) f.beard = 0;
  f.scar = !f.female && f.armour && d.chance(0.18);

  // Dress: armour from the lacquers, robes from the cloths, each with its
  // own cut; headgear of its kind in one of several shapes.
  f.body = f.armour ? from(kArmour, d) : from(kCloth, d);
  f.trim = from(kCloth, d);
  // Trim of the body's own colour would vanish on it, so it moves five places along the table and
  // wraps round. Ochre, entry 4, becomes rose, entry 9; navy, entry 11, becomes (11 + 5) % 12 = 4,
  // ochre.
  if (f.trim == f.body)
    f.trim = kCloth[(std::find(std::begin(kCloth), std::end(kCloth), f.body) - std::begin(kCloth) + 5) % 12];
  f.hasCape = f.armour && d.chance(0.45);
  f.cape = f.hasCape ? from(kCloth, d) : kNone;
  f.metal = from(kMetal, d);
  f.plume = from(kPlume, d);
  f.ornament = from(kPlume, d);
  f.bodyStyle = d.pick(4);
  f.guardStyle = d.pick(4);
  f.headStyle = d.pick(5);
  f.plumeStyle = d.pick(4);
  f.collarStyle = d.pick(4);

  // The player's own leader wears the player's blue; the soldier of no one
  // in particular plain iron without plume or cape.
  if (f.playersLead) f.trim = Rgba{60, 110, 210, 255};
  // Overwrites choices already drawn. Steel and iron are taken as entry 0 of their palettes, so
  // those two must stay first. The face itself keeps its drawn features; only the scar goes.
  if (f.generic) {
    f.body = kArmour[0];
    f.metal = kMetal[0];
    f.trim = Rgba{120, 120, 110, 255};
    f.hasCape = false;
    f.cape = kNone;
    f.plumeStyle = 3;
    f.headStyle = 0;
    f.bodyStyle = 0;
    f.guardStyle = 0;
    f.scar = false;
  }
  // Has to follow the block above, which sets style 3: a generic rider thus ends with the tassel
  // of style 0.
  if (f.dress == Dress::PlumedHelm && f.plumeStyle == 3) f.plumeStyle = 0;  // riders always wear one
  // Comes last so that the imperial gold replaces whatever the palettes or the generic rule chose.
  if (f.emperor) f.body = Rgba{214, 170, 50, 255};
  return f;
}

// ---- the card -----------------------------------------------------------------------

constexpr int kFrame = 3;  // the frame's width

// Derived from the card's colour, so a changed back, as for the tigers in drawFace, brings its
// frame along.
Rgba frameColour(const Face& f) { return darker(f.back, 0.55); }

// The card behind the bust (the frame comes last, over it).
void drawCard(Canvas& c, const Face& f) {
  const int W = c.width(), H = c.height();
  c.gradientRect(0, 0, W, H, lighter(f.back, 0.22), darker(f.back, 0.25));
  const Rgba motif = withAlpha(lighter(f.back, 0.35), 90);
  switch (f.backPattern) {
    case 1:  // a pale sun behind the head
      c.fillCircle({W * 0.5, 36}, 30, motif);
      break;
    case 2:  // far hills
      c.fillEllipse({18, H - 10.0}, 30, 22, withAlpha(darker(f.back, 0.3), 110));
      c.fillEllipse({64, H - 6.0}, 28, 26, withAlpha(darker(f.back, 0.2), 110));
      break;
    case 3:  // bands of cloud
      for (int k = 0; k < 3; ++k) c.fillRoundRect(kFrame, 16.0 + k * 18, W - 2 * kFrame, 5, 2.5, motif);
      break;
    default:
      break;
  }
}

// ---- the bust ---------------------------------------------------------------------------

constexpr double cx = 40;

// Paints cape, body, then plates and guards, or collar and emblems, each over the last. Points are
// fixed and do not follow the canvas size; drawHead must come later, as its neck overlaps the
// collar.
void drawShoulders(Canvas& c, const Face& f) {
  // Half the width of the shoulders. A brawny man has 34 + 4 = 38, which puts the lower corners at
  // x -2 and 82, so the drawing relies on the canvas accepting points beyond its left edge.
  const double sw = 34 + f.stout * 4 - (f.female ? 4 : 0);
  const std::vector<Vec> outline{{cx - sw - 4, 96}, {cx - sw + 6, 76}, {cx - 12, 70},
                                 {cx + 12, 70},     {cx + sw - 6, 76}, {cx + sw + 4, 96}};
  // Painted before the body and six pixels wider at each lower corner, so only a rim of it remains
  // in sight.
  if (f.hasCape) c.fillPolygon({{cx - sw - 10, 96}, {cx - sw + 2, 73}, {cx + sw - 2, 73}, {cx + sw + 10, 96}}, f.cape);
  const Rgba body = f.body;
  c.fillPolygon(outline, body);
  // The emperor skips the armour even if his dress would call for it, and falls through to the
  // robe below.
  if (f.armour && !f.emperor) {
    const Rgba light = lighter(body, 0.18), dark = darker(body, 0.25);
    switch (f.bodyStyle) {
      case 0:  // scales
        // Rows lie at y 78, 83, 88 and 93. Even rows start at the edge and odd ones 3 pixels in,
        // half of the 6-pixel spacing, which staggers the scales like roof tiles.
        for (double y = 78; y < 96; y += 5)
          for (double x = cx - sw + (static_cast<int>(y) % 2) * 3; x < cx + sw; x += 6)
            c.fillRoundRect(x, y, 5, 4, 1.5, light);
        break;
      case 1:  // lamellae
        // Plates of 3 by 6 on a grid of 4 by 7 leave a one-pixel seam of the darker body colour
        // between them.
        for (double y = 77; y < 96; y += 7)
          for (double x = cx - sw; x < cx + sw; x += 4) c.fillRect(x, y, 3, 6, light);
        break;
      case 2:  // two breast plates and the mirror between them
        c.fillRoundRect(cx - 20, 76, 18, 16, 4, light);
        c.fillRoundRect(cx + 2, 76, 18, 16, 4, light);
        c.fillCircle({cx, 84}, 6, f.metal);
        c.strokeCircle({cx, 84}, 6, 1, dark);
        break;
      default:  // bands
        for (double y = 76; y < 96; y += 6) c.fillRect(cx - sw, y, 2 * sw, 3, dark);
        break;
    }
    // Shoulder guards.
    const Rgba guard = f.guardStyle == 3 ? f.metal : darker(body, 0.15);
    // Side is -1 for the left and 1 for the right. Multiplying the horizontal offsets by it
    // mirrors one description of the guard onto both shoulders.
    for (int side = -1; side <= 1; side += 2) {
      const double gx = cx + side * (sw - 6);
      switch (f.guardStyle) {
        case 0:
          c.fillEllipse({gx, 80}, 9, 6, guard);
          break;
        case 1:
          // Three overlapping leaves, at y 78, 82 and 86, shrink from 9 to 7 in half-width and
          // step outwards by 1.5 each; the middle one is light so that the edges show.
          for (int k = 0; k < 3; ++k)
            c.fillEllipse({gx + side * k * 1.5, 78.0 + k * 4}, 9 - k, 3.2, k % 2 ? light : guard);
          break;
        case 2:  // a round plate with a boss
          c.fillCircle({gx, 80}, 7, guard);
          c.strokeCircle({gx, 80}, 6.2, 1.4, f.metal);
          c.fillCircle({gx, 80}, 2, f.metal);
          break;
        default:
          c.fillPolygon({{gx - side * 6, 74}, {gx + side * 9, 76}, {gx + side * 12, 88}, {gx - side * 2, 84}}, guard);
          break;
      }
    }
    c.fillRect(28, 70, 24, 5, f.trim);  // the scarf at the neck
    // Armour is complete here. The collars and robe patterns below would paint over the plates.
    return;
  }
  // A robe: the collar and its cut.
  switch (f.collarStyle) {
    case 1:  // a high round collar
      c.fillRoundRect(cx - 12, 68, 24, 7, 3, f.trim);
      c.line({cx, 75}, {cx, 96}, 2, darker(body, 0.3));
      break;
    case 2:  // crossed, with broad bands
      // The white V is the inner garment; the two bands of trim are drawn after it and cover its
      // outer edge.
      c.fillPolygon({{30, 70}, {40, 86}, {50, 70}, {47, 70}, {40, 81}, {33, 70}}, kWhiteCloth);
      c.line({29, 70}, {40, 89}, 4.5, f.trim);
      c.line({51, 70}, {40, 89}, 4.5, f.trim);
      break;
    case 3:  // crossed, with a sash across the chest
      c.fillPolygon({{30, 70}, {40, 86}, {50, 70}, {47, 70}, {40, 81}, {33, 70}}, kWhiteCloth);
      c.line({30, 70}, {40, 88}, 2.5, f.trim);
      c.line({50, 70}, {40, 88}, 2.5, f.trim);
      c.line({cx - sw + 8, 80}, {cx + sw - 8, 94}, 5, f.ornament);
      break;
    default:
      c.fillPolygon({{30, 70}, {40, 86}, {50, 70}, {47, 70}, {40, 81}, {33, 70}}, kWhiteCloth);
      c.line({30, 70}, {40, 88}, 2.5, f.trim);
      c.line({50, 70}, {40, 88}, 2.5, f.trim);
      break;
  }
  // Styles 0 and 3 leave the robe plain below the collar.
  switch (f.bodyStyle) {
    case 1:  // roundels
      c.fillCircle({cx - 20, 86}, 4, lighter(body, 0.25));
      c.fillCircle({cx + 20, 86}, 4, lighter(body, 0.25));
      break;
    case 2:
      c.fillRect(cx - sw, 91, 2 * sw, 3, f.trim);
      break;  // a hem band
    default:
      break;
  }
  // The red discs have the places and size of the roundels above, so they cover them when
  // bodyStyle 1 was drawn.
  if (f.emperor) {
    c.fillCircle({cx, 90}, 3, Rgba{200, 40, 30, 255});
    c.fillCircle({cx - 20, 86}, 4, Rgba{200, 40, 30, 255});
    c.fillCircle({cx + 20, 86}, 4, Rgba{200, 40, 30, 255});
  }
}

// Works from the neck forwards: ears, hair behind the skull, the face over both, then the hair
// over the forehead. Hooded heads get no hair, since drawHeadgear covers the skull later.
void drawHead(Canvas& c, const Face& f) {
  const double rx = f.faceRx, ry = f.faceRy;
  const Rgba skin = f.skin;
  c.fillRect(34, 58, 12, 14, darker(skin, 0.12));  // neck
  c.fillEllipse({cx - rx + 0.5, 47}, 3, 5, darker(skin, 0.05));
  c.fillEllipse({cx + rx - 0.5, 47}, 3, 5, darker(skin, 0.05));
  const bool bare = f.dress != Dress::Hood;
  if (!f.shaved && bare) c.fillEllipse({cx, 38}, rx + 1.5, ry - 1, f.hair);  // hair behind the face
  switch (f.faceShape) {
    case 1:  // round
      c.fillEllipse({cx, 47}, rx + 1, ry - 3.5, skin);
      break;
    case 2:  // a square jaw
      c.fillEllipse({cx, 46}, rx, ry - 2, skin);
      c.fillRoundRect(cx - rx + 1, 46, 2 * rx - 2, ry - 3, 6, skin);
      break;
    case 3:  // a pointed chin
      c.fillEllipse({cx, 45}, rx, ry - 3, skin);
      // The tip reaches below the oval and makes the chin: with ry 18.5 the oval ends at y 60.5
      // and the point at 64.5.
      c.fillPolygon({{cx - rx * 0.8, 50}, {cx + rx * 0.8, 50}, {cx, 46 + ry}}, skin);
      break;
    case 4:  // long
      c.fillEllipse({cx, 46}, rx - 1, ry - 0.5, skin);
      break;
    default:
      c.fillEllipse({cx, 46}, rx, ry - 2, skin);
      break;
  }
  // Covers the brawny, at 1, and the heavier part of those whose build was drawn, from 0.3 to 0.6.
  if (f.stout > 0.3) c.fillEllipse({cx, 53}, rx + 0.5, 10, skin);  // a broad jaw
  if (f.shaved) {
    c.fillEllipse({cx, 40}, rx, ry - 4, lighter(skin, 0.05));
    for (int k = 0; k < 3; ++k) c.fillCircle({36.0 + k * 4, 30}, 0.8, darker(skin, 0.3));
  } else if (!f.female && bare) {
    // Spans y 25 to 37 over the face just painted and so sets the hairline. Women get theirs from
    // drawHeadgear and the hair behind the head.
    c.fillEllipse({cx, 31}, rx - 1, 6, f.hair);  // the hair above the brow
  }
  // A shadow that is darkest at the top of the brow and fades to nothing at y 44, just above the
  // usual eye line.
  if (f.evil) c.gradientRect(cx - rx, 30, 2 * rx, 14, Rgba{40, 20, 40, 110}, Rgba{40, 20, 40, 0});
}

// Needs the face already painted, since eyes, nose and mouth lie on top of it, and runs before
// drawHeadgear, which may cover some of them again.
void drawFeatures(Canvas& c, const Face& f) {
  const double rx = f.faceRx;
  const Rgba skin = f.skin;
  const FaceVariant v = f.variant;
  const double ey = 45 + f.eyeY, ex = 6 + f.eyeGap + (f.female ? 0.3 : 0);
  double eyeW = (f.female ? 3.4 : 3.0) + f.eyeSize;
  double eyeH = f.evil ? 1.1 : v == FaceVariant::Surprised ? 2.4 : 1.8;
  // Narrowing applies to men: a height of 1.8 becomes 1.08. A woman with eye kind 1 keeps the
  // ordinary shape.
  if (f.eyeKind == 1 && !f.female) eyeH *= 0.6, eyeW += 0.6;  // narrow eyes
  if (f.eyeKind == 2) eyeH += 0.5;                            // round eyes
  for (int side = -1; side <= 1; side += 2) {
    const double x = cx + side * ex;
    // The lost eye is the one on the right of the picture. Under a blindfold both eyes are drawn
    // as usual, because the band hides them in the end.
    if (f.oneEyed && side == 1 && v != FaceVariant::Blindfold) {
      // The lost eye under a patch on a strap.
      c.line({cx - rx, ey - 6}, {cx + rx, ey - 2}, 1.2, Rgba{30, 24, 20, 255});
      c.fillEllipse({x, ey}, eyeW + 1, 3, Rgba{30, 24, 20, 255});
      // Also skips the brow and the wrinkle on this side.
      continue;
    }
    c.fillEllipse({x, ey}, eyeW, eyeH, Rgba{250, 248, 240, 255});
    // The iris shrinks with the lids so that it does not bulge out of a narrow eye: at a height of
    // 1.08 its radius is 1.28 instead of the full 1.5.
    c.fillCircle({x + side * 0.2, ey}, std::min(1.5, eyeH + 0.2),
                 f.evil ? Rgba{150, 30, 30, 255} : Rgba{50, 34, 26, 255});
    c.fillCircle({x + side * 0.2 - 0.5, ey - 0.6}, 0.5, Rgba{255, 255, 255, 230});
    if (f.female) c.line({x - eyeW, ey - eyeH}, {x + eyeW, ey - eyeH - 0.4}, 1, kLine);
    // Brows: a fierce slant for the angry and the evil, a gentle arch for women.
    const double slant = (v == FaceVariant::Angry || f.evil) ? 2.4 : f.female ? -0.6 : f.browSlant;
    const double by = ey - 5 - (v == FaceVariant::Surprised ? 1.5 : 0);
    // The first point is the inner end. At a slant of 2.4 it lies 2.4 pixels below the brow line
    // while the outer end lies 0.4 above it, which gives the scowl; the women's -0.6 lifts the
    // inner end instead.
    c.line({x - side * 3.5, by + slant}, {x + side * 3.5, by - 0.4}, f.female ? 1.0 : f.browWidth,
           f.old ? Rgba{200, 200, 196, 255} : darker(f.hair, 0.2));
    if (f.old) c.line({x + side * 4, ey + 1}, {x + side * 6, ey + 2.5}, 0.8, darker(skin, 0.3));
  }
  switch (f.noseKind) {
    case 1:  // broad
      c.fillPolygon({{cx, 47}, {cx - 2.8, 53}, {cx + 2.8, 53}}, darker(skin, 0.12));
      c.fillCircle({cx - 1.8, 52.8}, 0.7, darker(skin, 0.4));
      c.fillCircle({cx + 1.8, 52.8}, 0.7, darker(skin, 0.4));
      break;
    case 2:  // hooked
      c.line({cx - 0.5, 46}, {cx + 1.6, 51.5}, 1.2, darker(skin, 0.3));
      c.line({cx + 1.6, 51.5}, {cx - 0.6, 53}, 1.2, darker(skin, 0.3));
      break;
    default:
      c.line({cx, 47}, {cx + 0.8, 52}, 1, darker(skin, 0.3));
      c.fillCircle({38.8, 52.6}, 0.6, darker(skin, 0.4));
      c.fillCircle({41.6, 52.6}, 0.6, darker(skin, 0.4));
      break;
  }
  if (f.scar) c.line({cx + ex - 1, ey + 2}, {cx + ex + 4, ey + 9}, 1.2, darker(skin, 0.35));
  const double my = 57 + f.mouthY, mw = (f.female ? 3.2 : 4.0) + f.mouthW;
  const Rgba lips = f.female ? Rgba{196, 70, 70, 255} : darker(skin, 0.45);
  switch (v) {
    case FaceVariant::Surprised:
      c.fillEllipse({cx, my + 0.5}, 2.2, 2.6, Rgba{90, 40, 40, 255});
      break;
    case FaceVariant::Delighted:
      c.fillPolygon({{cx - mw - 0.5, my - 1}, {cx + mw + 0.5, my - 1}, {cx, my + 2.8}}, Rgba{120, 50, 50, 255});
      break;
    case FaceVariant::Angry:
    case FaceVariant::Evil:
      c.line({cx - mw, my + 1}, {cx, my - 0.3}, 1.4, lips);
      // Anger turns both corners down; the evil face lifts the right one above the middle, for a
      // crooked sneer.
      c.line({cx, my - 0.3}, {cx + mw, my + (f.evil ? -0.8 : 1)}, 1.4, lips);
      break;
    default:
      c.line({cx - mw, my}, {cx + mw, my + f.mouthTilt}, f.female ? 1.6 : 1.3, lips);
      break;
  }

  // Beards for grown men.
  const Rgba beard = f.hair;
  const int kind = f.beard;
  // What follows is for bearded faces alone, so a feature meant for everyone belongs above this
  // line.
  if (kind == 0) return;
  c.line({cx - 1, 54.5}, {cx - 6, 56.5}, 1.6, beard);  // every beard has its moustache
  c.line({cx + 1, 54.5}, {cx + 6, 56.5}, 1.6, beard);
  switch (kind) {
    case 2:
      c.fillPolygon({{37, 60}, {43, 60}, {40, 68}}, beard);
      break;
    case 3:
    case 4: {
      // The long beard ends at y 82 and hangs over the collar, which works because drawShoulders
      // has already run.
      const double len = kind == 4 ? 82 : 70;
      c.fillPolygon({{cx - rx + 2, 50},
                     {cx - rx + 5, 60},
                     {36, 61},
                     {44, 61},
                     {cx + rx - 5, 60},
                     {cx + rx - 2, 50},
                     {cx + rx - 4, 64},
                     {cx, len},
                     {cx - rx + 4, 64}},
                    beard);
      c.line({cx - mw, my}, {cx + mw, my}, 1.3, darker(beard, 0.3));
      break;
    }
    case 5:  // sideburns down to the jaw
      c.fillRoundRect(cx - rx - 0.5, 40, 4, 16, 2, beard);
      c.fillRoundRect(cx + rx - 3.5, 40, 4, 16, 2, beard);
      break;
    case 6:  // a forked beard
      c.fillPolygon({{cx - 6, 59}, {cx + 6, 59}, {cx + 5, 74}, {cx + 1, 66}, {cx - 1, 66}, {cx - 5, 74}}, beard);
      break;
    // Kind 1 ends here with the moustache alone.
    default:
      break;
  }
}

// The caller passes the highest point of the helmet, which differs with its shape, and everything
// is placed relative to it. Style 3 draws nothing.
void drawPlume(Canvas& c, const Face& f, Vec top) {
  switch (f.plumeStyle) {
    case 0:  // a tassel on a spike
      c.line(top, top + Vec{0, -5}, 1.6, lighter(f.metal, 0.3));
      c.fillEllipse(top + Vec{0, -8}, 4, 6, f.plume);
      c.line(top + Vec{0, -11}, top + Vec{6, -17}, 2, f.plume);
      break;
    case 1:  // one tall feather
      c.fillEllipse(top + Vec{3, -9}, 3, 10, f.plume);
      c.line(top + Vec{1, -1}, top + Vec{5, -18}, 0.8, darker(f.plume, 0.35));
      break;
    case 2: {  // two long pheasant tails sweeping out
      for (int side = -1; side <= 1; side += 2) {
        Vec p = top;
        for (int k = 0; k < 8; ++k) {
          // Each tail moves 4 pixels outwards per step while the sine lifts and then lowers it.
          // From a top of (40, 18), step 4 on the right is at about (60, 2) and the last, step 7,
          // at about (72, 5.6). The line thins from 2.2 to 1.15 on the way.
          const Vec q{top.x + side * (4 + k * 4.0), top.y - 6 - 10 * std::sin(k * 0.35)};
          c.line(p, q, 2.2 - k * 0.15, f.plume);
          p = q;
        }
      }
      break;
    }
    default:
      break;
  }
}

// Comes after the features, so hats, hoods and bands may cover the brow or the eyes. The dress
// picks the kind of headgear and headStyle, 0 to 4, its shape; women's hair, the emperor's board
// and the blindfold follow as separate layers.
void drawHeadgear(Canvas& c, const Face& f) {
  const double rx = f.faceRx;
  const int style = f.headStyle;
  switch (f.dress) {
    case Dress::Helmet:
    case Dress::PlumedHelm: {
      const Rgba m = f.metal, dark = darker(m, 0.22), light = lighter(m, 0.3);
      // Every shape below sets this to its own tip, so that the plume neither floats above the
      // helmet nor sinks into it.
      Vec top{cx, 19};
      switch (style) {
        case 1:  // conical, with a long neck guard
          c.fillRect(cx - rx - 4, 32, 2 * rx + 8, 18, dark);
          c.fillPolygon({{cx - rx - 3, 33}, {cx, 11}, {cx + rx + 3, 33}}, m);
          c.fillRect(cx - rx - 3, 31, 2 * rx + 6, 4, dark);
          top = {cx, 12};
          break;
        case 2:  // a bowl with wings
          c.fillEllipse({cx, 31}, rx + 3, 13, m);
          c.fillRect(cx - rx - 3, 31, 2 * rx + 6, 5, dark);
          for (int side = -1; side <= 1; side += 2)
            c.fillPolygon({{cx + side * (rx + 1), 30}, {cx + side * (rx + 12), 14}, {cx + side * (rx + 4), 34}}, light);
          top = {cx, 18};
          break;
        case 3:  // a bowl with a crescent crest
          c.fillEllipse({cx, 31}, rx + 3, 13, m);
          c.fillRect(cx - rx - 3, 31, 2 * rx + 6, 5, dark);
          c.fillRect(cx - rx - 3, 34, 5, 14, darker(m, 0.1));
          c.fillRect(cx + rx - 2, 34, 5, 14, darker(m, 0.1));
          c.fillPolygon({{cx - 12, 14}, {cx - 3, 27}, {cx + 3, 27}, {cx + 12, 14}, {cx + 4, 23}, {cx - 4, 23}},
                        Rgba{226, 190, 80, 255});
          top = {cx, 18};
          break;
        case 4:  // flat-topped, with cheek guards
          c.fillRoundRect(cx - rx - 3, 17, 2 * rx + 6, 17, 4, m);
          c.fillRect(cx - rx - 3, 30, 2 * rx + 6, 4, dark);
          c.fillRoundRect(cx - rx - 3, 32, 6, 22, 2, dark);
          c.fillRoundRect(cx + rx - 3, 32, 6, 22, 2, dark);
          top = {cx, 17};
          break;
        default:  // a round bowl with a brim and ear flaps
          c.fillEllipse({cx, 31}, rx + 3, 13, m);
          c.fillRect(cx - rx - 3, 31, 2 * rx + 6, 5, dark);
          c.fillRect(cx - rx - 3, 34, 5, 14, darker(m, 0.1));
          c.fillRect(cx + rx - 2, 34, 5, 14, darker(m, 0.1));
          c.line({cx, 19}, {cx, 30}, 2, light);
          top = {cx, 18};
          break;
      }
      drawPlume(c, f, top);
      break;
    }
    case Dress::ArcherCap: {
      const Rgba cap = f.trim;
      // Five styles fold into three shapes: 0 and 3 give the round cap, 1 and 4 the pointed one,
      // and 2 the band.
      if (style % 3 == 1) {  // a pointed hunter's cap
        c.fillPolygon({{cx - rx - 2, 33}, {cx - 4, 14}, {cx + 8, 10}, {cx + rx + 2, 33}}, cap);
      } else if (style % 3 == 2) {  // a band with a feather
        c.fillRect(cx - rx - 1, 29, 2 * rx + 2, 5, cap);
      } else {
        c.fillEllipse({cx, 30}, rx + 1, 9, cap);
      }
      c.fillRect(cx - rx - 1, 30, 2 * rx + 2, 4, darker(cap, 0.3));
      c.line({46, 24}, {58, 10}, 1.8, f.plume);  // a feather
      c.line({47, 25}, {54, 8}, 1.2, lighter(f.plume, 0.3));
      break;
    }
    case Dress::ScholarCap: {
      const Rgba cols[] = {{40, 52, 70, 255}, {30, 30, 34, 255}, {90, 62, 40, 255}, {40, 80, 60, 255}};
      // Colour goes by style % 4 and shape by style % 3, so all five styles differ: 0 and 4 share
      // a colour but not a shape, while 0 and 3 share a shape but not a colour.
      const Rgba cap = cols[style % 4];
      if (style % 3 == 1) {  // a scarf cap with ribbons
        c.line({cx + rx - 1, 28}, {cx + rx + 7, 50}, 2.5, cap);
        c.line({cx + rx - 3, 28}, {cx + rx + 3, 52}, 2.5, cap);
        c.fillEllipse({cx, 27}, rx + 2, 10, cap);
      } else if (style % 3 == 2) {  // a small cap with a pin
        c.fillCircle({cx, 24}, 6, f.hair);
        c.fillRoundRect(cx - 7, 16, 14, 9, 3, cap);
        c.line({cx - 12, 20}, {cx + 12, 20}, 1.5, Rgba{214, 180, 80, 255});
      } else {
        c.fillRoundRect(cx - 9, 16, 18, 16, 4, cap);
        c.line({cx + 8, 26}, {cx + 18, 40}, 2, cap);
        c.line({cx - 8, 26}, {cx - 18, 40}, 2, cap);
      }
      break;
    }
    case Dress::OfficialHat: {
      const Rgba hat = style % 2 ? Rgba{110, 30, 30, 255} : Rgba{30, 30, 34, 255};
      if (style % 3 == 2) {  // a tall hat
        c.fillRoundRect(cx - 10, 10, 20, 22, 4, hat);
        c.fillRect(cx - 12, 28, 24, 4, darker(hat, 0.3));
      } else {
        // Styles 0, 1, 3 and 4 arrive here, with wings of 12, 14, 18 and 20 pixels; style 2 is the
        // tall hat.
        const double wing = 12 + style * 2;
        c.fillRoundRect(cx - 12, 18, 24, 14, 5, hat);
        c.fillRect(cx - 12 - wing, 26, wing, 3, hat);
        c.fillRect(cx + 12, 26, wing, 3, hat);
      }
      break;
    }
    case Dress::DaoistCrown: {
      const Rgba gold = style % 2 ? Rgba{214, 180, 80, 255} : Rgba{110, 170, 130, 255};
      c.fillCircle({cx, 24}, 6, f.hair);
      if (style % 3 == 1) {  // a lotus crown
        c.fillPolygon({{cx - 8, 24}, {cx - 6, 13}, {cx - 2, 20}, {cx, 11}, {cx + 2, 20}, {cx + 6, 13}, {cx + 8, 24}},
                      gold);
      } else {
        c.fillRoundRect(cx - 6, 15, 12, 7, 2, gold);
      }
      c.line({30, 22}, {50, 22}, 1.5, gold);
      break;
    }
    case Dress::Crown: {
      // The emperor's beaded board, drawn further down, takes the place of this crown.
      if (f.emperor) break;
      const Rgba gold{220, 180, 60, 255};
      c.fillCircle({cx, 24}, 6, f.hair);
      if (style % 3 == 1) {
        c.fillRoundRect(cx - 10, 15, 20, 9, 3, gold);
        c.fillRect(cx - 14, 19, 28, 3, gold);
      } else if (style % 3 == 2) {
        c.fillPolygon({{cx - 9, 25}, {cx - 9, 15}, {cx, 10}, {cx + 9, 15}, {cx + 9, 25}}, gold);
      } else {
        c.fillPolygon({{32, 24}, {48, 24}, {46, 14}, {43, 19}, {40, 12}, {37, 19}, {34, 14}}, gold);
      }
      c.fillCircle({cx, 19}, 1.8, f.ornament);
      break;
    }
    case Dress::Headband: {
      const Rgba band = f.plume;
      c.fillRect(cx - rx - 1, 30, 2 * rx + 2, 5, band);
      c.line({cx + rx, 33}, {cx + rx + 8, 42.0 + style}, 2, band);
      c.line({cx + rx, 33}, {cx + rx + 4, 45.0 + style}, 2, band);
      if (style % 2) c.fillCircle({cx, 24}, 5.5, f.hair);  // a topknot above the band
      break;
    }
    // The hood covers the whole face, so the strip of skin and the eyes are painted anew on top of
    // it. Their height and spacing repeat the base values of drawFeatures and should move together
    // with them.
    case Dress::Hood: {
      const Rgba hood = style % 2 ? Rgba{40, 40, 48, 255} : darker(f.trim, 0.45);
      const double ex = 6 + f.eyeGap, ey = 45 + f.eyeY;
      c.fillEllipse({cx, 34}, rx + 4, 17, hood);
      c.fillEllipse({cx, 46}, rx - 2, 8, f.skin);
      // The mask cuts the oval of skin off at y 50 and leaves a slit for the eyes.
      c.fillRect(cx - rx, 50, 2 * rx, 12, hood);
      for (int side = -1; side <= 1; side += 2) {
        c.fillEllipse({cx + side * ex, ey}, 3.0 + f.eyeSize, 1.8, Rgba{250, 248, 240, 255});
        c.fillCircle({cx + side * ex, ey}, 1.4, Rgba{40, 30, 26, 255});
      }
      break;
    }
    case Dress::FurHat: {
      const Rgba furs[] = {{150, 110, 70, 255}, {120, 116, 110, 255}, {226, 220, 206, 255}};
      const Rgba fur = furs[style % 3];
      c.fillEllipse({cx, 28}, rx + 4, 11, fur);
      for (int k = 0; k < 8; ++k) c.line({26.0 + k * 4, 20}, {27.0 + k * 4, 36}, 1, darker(fur, 0.25));
      break;
    }
    case Dress::ClothWrap: {
      const Rgba cloth = mix(f.trim, Rgba{220, 210, 190, 255}, 0.4);
      if (style % 3 == 2) {  // a broad straw hat
        c.fillPolygon({{cx - rx - 12, 30}, {cx, 12}, {cx + rx + 12, 30}}, Rgba{206, 176, 110, 255});
        c.line({cx - rx - 12, 30}, {cx + rx + 12, 30}, 1.5, Rgba{150, 120, 70, 255});
      } else {
        c.fillEllipse({cx, 29}, rx + 1, 9, cloth);
        c.fillCircle({cx, 20}, 4, cloth);
      }
      break;
    }
    // No hat: a maiden has only the hair below, and a tiger does not get here because drawBustOn
    // returns before.
    case Dress::Maiden:
    case Dress::Shaved:
    case Dress::Tiger:
      break;
  }
  // Runs for women of every dress but the hood, so buns and ribbons also appear over a helmet or
  // cap.
  if (f.female && f.dress != Dress::Hood) {
    const Rgba hair = f.hair;
    switch (f.headStyle) {
      case 1:  // one high bun with a long pin
        c.fillCircle({cx, 20}, 7, hair);
        c.line({cx - 12, 18}, {cx + 12, 22}, 1.5, Rgba{220, 186, 80, 255});
        c.fillCircle({cx + 12, 22}, 2, f.ornament);
        break;
      case 2:  // a side bun with a flower
        c.fillCircle({cx + 10, 23}, 7, hair);
        c.fillCircle({cx + 14, 19}, 3, f.ornament);
        c.fillCircle({cx + 14, 19}, 1.2, Rgba{250, 240, 160, 255});
        break;
      case 3:  // hair loose with a ribbon
        c.fillRect(cx - 10, 22, 20, 4, f.ornament);
        c.line({cx + 10, 24}, {cx + 18, 34}, 2, f.ornament);
        break;
      default:  // twin buns and a pin with a bead
        c.fillCircle({cx - 8, 24}, 5.5, hair);
        c.fillCircle({cx + 8, 24}, 5.5, hair);
        c.line({30, 22}, {50, 26}, 1.5, Rgba{220, 186, 80, 255});
        c.fillCircle({50, 26}, 1.8, f.ornament);
        break;
    }
    if (f.armour || f.dress == Dress::Maiden) c.fillRect(cx - rx, 31, 2 * rx, 3, f.trim);
  }
  if (f.emperor) {
    // The crowned emperor: a flat board over the head with strings of beads.
    c.fillRoundRect(cx - 12, 22, 24, 10, 3, Rgba{30, 30, 34, 255});
    c.fillRect(cx - 20, 16, 40, 4, Rgba{30, 30, 34, 255});
    // Ten strings, at x 22 to 58, of four beads each, at y 21, 24, 27 and 30.
    for (double x = 22; x <= 58; x += 4)
      for (double y = 21; y < 33; y += 3) c.fillCircle({x, y}, 1.0, Rgba{230, 200, 90, 255});
  }
  // The band is centred on the eye line, from y 41.5 to 48.5 when eyeY is 0. It comes last so that
  // no hair or hat lies over it.
  if (f.variant == FaceVariant::Blindfold)
    c.fillRect(cx - rx - 1, 45 + f.eyeY - 3.5, 2 * rx + 2, 7, Rgba{50, 44, 40, 255});
}

// The long hair of women falls behind the shoulders.
void drawHairBehind(Canvas& c, const Face& f) {
  if (f.female && f.dress != Dress::Hood && f.headStyle != 1)
    c.fillRoundRect(cx - f.faceRx - 5, 30, 2 * f.faceRx + 10, f.headStyle == 3 ? 56 : 50, 10, f.hair);
}

// ---- the tigers -------------------------------------------------------------------------

void drawTigerBust(Canvas& c, bool leader) {
  // The leader is a great white tiger with a scarred brow; the others the
  // common orange.
  const Rgba fur = leader ? Rgba{236, 232, 220, 255} : Rgba{214, 136, 48, 255};
  const Rgba stripe = leader ? Rgba{34, 34, 44, 255} : Rgba{40, 28, 20, 255};
  // Pushes the ears, head and outer stripe ends outwards by 3 pixels, which makes the leader
  // larger without a second set of shapes.
  const double big = leader ? 3 : 0;
  c.fillEllipse({40, 86}, 36 + big, 18, darker(fur, 0.12));
  c.fillCircle({20 - big, 26 - big}, 8, fur);
  c.fillCircle({60 + big, 26 - big}, 8, fur);
  c.fillCircle({20 - big, 26 - big}, 4, Rgba{40, 30, 26, 255});
  c.fillCircle({60 + big, 26 - big}, 4, Rgba{40, 30, 26, 255});
  c.fillEllipse({40, 50}, 27 + big, 26 + big, fur);
  c.fillEllipse({40, 62}, 16, 12, Rgba{246, 236, 216, 255});
  for (int k = 0; k < 3; ++k) {
    const double y = 34 + k * 7;
    c.line({14 - big, y}, {22, y + 3}, 2.5, stripe);
    c.line({66 + big, y}, {58, y + 3}, 2.5, stripe);
  }
  if (leader) {
    // The three bars and the stroke of the king's mark across the brow, and
    // a scar over the left eye.
    for (int k = 0; k < 3; ++k) c.line({33, 25.0 + k * 4.5}, {47, 25.0 + k * 4.5}, 2.2, stripe);
    c.line({40, 25}, {40, 34}, 2.2, stripe);
    c.line({25, 38}, {35, 53}, 1.6, Rgba{170, 60, 60, 255});
    c.fillEllipse({40, 88}, 30, 10, Rgba{150, 40, 36, 255});  // a red saddle-cloth
  } else {
    c.line({34, 28}, {40, 34}, 2.5, stripe);
    c.line({46, 28}, {40, 34}, 2.5, stripe);
  }
  const Rgba iris = leader ? Rgba{120, 190, 240, 255} : Rgba{250, 220, 90, 255};
  for (const double x : {31.0, 49.0}) {
    c.fillEllipse({x, 46}, 5, 3.5, iris);
    c.fillEllipse({x, 46}, 1.5, 3, Rgba{20, 20, 20, 255});
  }
  c.fillPolygon({{36, 56}, {44, 56}, {40, 61}}, Rgba{60, 36, 36, 255});
  c.line({40, 61}, {34, 66}, 1.5, kLine);
  c.line({40, 61}, {46, 66}, 1.5, kLine);
  for (int k = 0; k < 3; ++k) {
    // The whiskers fan out: their roots are 2 pixels apart and their tips 4.
    c.line({30, 62.0 + k * 2}, {14, 60.0 + k * 4}, 1, Rgba{250, 250, 250, 200});
    c.line({50, 62.0 + k * 2}, {66, 60.0 + k * 4}, 1, Rgba{250, 250, 250, 200});
  }
}

// Looks for the word anywhere in the seed. It is asked only once the dress is known to be Tiger,
// so the word has no effect on people.
bool isTigerLeader(const FaceSpec& spec) { return spec.seed.find("首领") != std::string::npos; }

// The one place that sets the order of the layers, shared by the bare bust and the full card so
// that both show the same person.
void drawBustOn(Canvas& c, const Face& f, const FaceSpec& spec) {
  if (f.dress == Dress::Tiger) return drawTigerBust(c, isTigerLeader(spec));
  drawHairBehind(c, f);
  drawShoulders(c, f);
  drawHead(c, f);
  drawFeatures(c, f);
  drawHeadgear(c, f);
}

}  // namespace

// Marks the person as a woman in faceOf even when the look does not say so.
bool isWomenArmy(const std::string& army) { return army == "女兵" || army == "舞娘" || army == "侍女"; }

// Draws no card behind the bust, so that faceDistance can tell the figure from its surroundings by
// alpha and compare persons instead of backgrounds.
Canvas drawBust(const FaceSpec& spec) {
  Canvas c(kPortraitWidth, kPortraitHeight);
  drawBustOn(c, faceOf(spec), spec);
  return c;
}

Canvas drawFace(const FaceSpec& spec) {
  const int W = kPortraitWidth, H = kPortraitHeight;
  Face f = faceOf(spec);
  if (f.dress == Dress::Tiger) {
    const bool leader = isTigerLeader(spec);
    // Replaces the drawn colour before the card and frame are painted, so both follow it: the
    // leader gets a reddish card with the sun, the others a green one with hills.
    f.back = leader ? Rgba{150, 70, 60, 255} : Rgba{96, 130, 70, 255};
    f.backPattern = leader ? 1 : 2;
  }
  Canvas c(W, H);
  drawCard(c, f);
  drawBustOn(c, f, spec);
  // The frame last, over whatever reaches the card's edge.
  Canvas frame(W, H);
  frame.fillRoundRect(0, 0, W, H, 6, frameColour(f));
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (x < kFrame || y < kFrame || x >= W - kFrame || y >= H - kFrame) c.set(x, y, frame.at(x, y));
  return c;
}

// Computes the face anew from the same seed, so the colours agree with the portrait as long as the
// caller passes the same spec, salt included.
FaceColours faceColours(const FaceSpec& spec) {
  const Face f = faceOf(spec);
  FaceColours out;
  out.skin = f.skin;
  out.hair = f.hair;
  out.body = f.body;
  out.trim = f.trim;
  out.cape = f.cape;
  out.armoured = f.armour;
  out.female = f.female;
  out.old = f.old;
  out.bald = f.shaved;
  out.tiger = f.dress == Dress::Tiger;
  out.dress = f.dress;
  out.headStyle = f.headStyle;
  // Reduces the kinds to 0 to 4: sideburns count as a moustache, and the forked beard as a long
  // one.
  out.beard = f.beard == 5 ? 1 : f.beard == 6 ? 4 : f.beard;
  out.plume = kNone;
  switch (f.dress) {
    case Dress::Helmet:
    case Dress::PlumedHelm:
      out.headgear = f.metal;
      if (f.plumeStyle != 3) out.plume = f.plume;
      break;
    case Dress::ArcherCap:
      out.headgear = f.trim;
      out.plume = f.plume;
      break;
    case Dress::ScholarCap:
      // One colour whatever the style, while drawHeadgear chooses among four; the fur hat below is
      // treated the same way.
      out.headgear = Rgba{40, 52, 70, 255};
      break;
    case Dress::OfficialHat:
      out.headgear = f.headStyle % 2 ? Rgba{110, 30, 30, 255} : Rgba{30, 30, 34, 255};
      break;
    case Dress::DaoistCrown:
    case Dress::Crown:
      out.headgear = Rgba{220, 180, 60, 255};
      break;
    case Dress::Headband:
      out.headgear = f.plume;
      break;
    case Dress::Hood:
      // Repeats the rule in drawHeadgear, so a new hood colour has to be entered in both places.
      out.headgear = f.headStyle % 2 ? Rgba{40, 40, 48, 255} : darker(f.trim, 0.45);
      break;
    case Dress::FurHat:
      out.headgear = Rgba{150, 110, 70, 255};
      break;
    case Dress::ClothWrap:
      out.headgear = mix(f.trim, Rgba{220, 210, 190, 255}, 0.4);
      break;
    default:
      out.headgear = kNone;
      break;
  }
  // A woman without headgear passes on her hair ornament in the plume's place. This has to follow
  // the switch, which sets the alpha tested here.
  if (f.female && out.headgear.a == 0) out.plume = f.ornament;
  // Replaces the human colours drawn by faceOf. The values repeat the fur and stripe of
  // drawTigerBust and must be kept equal to them; the stripes are reported as hair.
  if (out.tiger) {
    const bool leader = isTigerLeader(spec);
    out.body = leader ? Rgba{236, 232, 220, 255} : Rgba{214, 136, 48, 255};
    out.skin = out.body;
    out.hair = leader ? Rgba{34, 34, 44, 255} : Rgba{40, 28, 20, 255};
  }
  return out;
}

// Gives the share of differing pixels among those that at least one bust covers, from 0 for equal
// to 1 for wholly different. With 1000 covered, 200 in one bust only and 100 of another colour,
// the result is 0.3. Two empty canvases give 0.
double faceDistance(const Canvas& a, const Canvas& b) {
  const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
  long covered = 0, differing = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba p = a.at(x, y), q = b.at(x, y);
      const bool inA = p.a >= 128, inB = q.a >= 128;
      if (!inA && !inB) continue;
      ++covered;
      if (inA != inB) {
        ++differing;
        continue;
      }
      const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      // The largest gap of a single channel decides, and exactly 40 still counts as equal. The
      // palettes above are spaced for this limit, so the two belong together.
      if (d > 40) ++differing;
    }
  return covered ? static_cast<double>(differing) / static_cast<double>(covered) : 0.0;
}

// Returns one salt per entry, in the order given; a caller must put it into the spec to get the
// chosen face. Persons are settled one by one and not revisited, so the result depends on the
// order of the list. Any salt already in the input is ignored.
std::vector<int> separateFaces(const std::vector<FaceSpec>& faces) {
  constexpr int kThrows = 48;
  std::vector<int> salts(faces.size(), 0);
  std::vector<Canvas> busts;
  std::vector<std::string> seeds;
  std::map<std::string, int> bySeed;
  busts.reserve(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) {
    FaceSpec spec = faces[i];
    // A seed met before keeps the salt of its first appearance, so that other portraits of one
    // person share it. The bust is still drawn and stored, since its variant may differ and later
    // persons must keep clear of it too.
    if (auto it = bySeed.find(spec.seed); it != bySeed.end()) {
      spec.salt = salts[i] = it->second;
      busts.push_back(drawBust(spec));
      seeds.push_back(spec.seed);
      continue;
    }
    int best = 0;
    // Below any real distance, so the first throw is accepted as a start and bestBust is filled in
    // every case.
    double bestNearest = -1;
    Canvas bestBust;
    for (int salt = 0; salt < kThrows; ++salt) {
      spec.salt = salt;
      Canvas b = drawBust(spec);
      double nearest = 1;
      // Stops at the first bust that is too near, as this throw has failed by then; nearest then
      // holds that shortfall and not necessarily the smallest distance.
      for (std::size_t j = 0; j < busts.size() && nearest >= kMinFaceDistance; ++j)
        if (seeds[j] != spec.seed) nearest = std::min(nearest, faceDistance(b, busts[j]));
      // The strict comparison keeps the lowest salt on a tie. Two tigers of one rank, at distance
      // 0 for every salt, thus go through all 48 throws and stay at salt 0. The canvas may be
      // moved because it is not read again in this round.
      if (nearest > bestNearest) best = salt, bestNearest = nearest, bestBust = std::move(b);
      if (nearest >= kMinFaceDistance) break;
    }
    salts[i] = best;
    bySeed[spec.seed] = best;
    busts.push_back(std::move(bestBust));
    seeds.push_back(spec.seed);
  }
  return salts;
}

}  // namespace resgen
