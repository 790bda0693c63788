#include "PlotArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Art.h"

namespace resgen {

namespace {

constexpr Rgba kNone{0, 0, 0, 0};
constexpr Rgba kOutline{28, 22, 20, 235};
constexpr Rgba kSteel{214, 220, 228, 255};
constexpr Rgba kHilt{200, 160, 60, 255};

bool isProp(const std::string& name) { return name == "刑架"; }

// A prop that stands on the stage as an actor: the same picture in every pose.
void drawProp(Canvas& c) {
  const Rgba wood{110, 72, 40, 255}, rope{200, 180, 130, 255};
  c.fillEllipse({24, 60}, 18, 3.5, Rgba{0, 0, 0, 70});
  // A whipping frame: two posts, a crossbar and the ropes hanging from it.
  c.fillRect(8, 8, 5, 52, wood);
  c.fillRect(35, 8, 5, 52, wood);
  c.fillRect(5, 8, 38, 5, darker(wood, 0.2));
  c.line({16, 13}, {16, 30}, 1.5, rope);
  c.line({32, 13}, {32, 30}, 1.5, rope);
}

// Where the parts of a figure are in one pose.
struct Stance {
  double drop = 0;  // how far the upper body sinks (kneeling, sitting)
  double lean = 0;  // the head and shoulders bow towards the facing
  bool seated = false, kneel = false, oneKnee = false, lying = false;
  int step = 0;  // walking: -1 or 1, the leading leg
};

struct Figure {
  Canvas& c;
  const FaceColours& k;
  bool up;    // seen from behind
  double fw;  // the side the figure turns to: -1 left (front view), 1 right (back view)
  Stance s;

  Rgba legs() const { return darker(k.body, 0.5); }
  bool longRobe() const { return k.female || (!k.armoured && k.dress != Dress::Headband); }
  double shoulderY() const { return 25 + s.drop; }
  double hemY() const {
    if (s.seated || s.kneel) return 58;
    if (s.oneKnee) return 56;
    return longRobe() ? (k.female ? 57 : 54) : 50;
  }
  Vec head() const { return {24 + s.lean * fw, 15 + s.drop + std::abs(s.lean) * 0.5}; }
  Vec shoulder(double side) const { return {24 + side * 9.5 + s.lean * fw * 0.5, shoulderY() + 2.5}; }

  void legsAndFeet() {
    const Rgba l = legs();
    if (s.seated) {
      c.fillEllipse({24, 57}, 15, 4.5, l);  // crossed legs
      c.fillEllipse({13, 58}, 3, 2, darker(l, 0.3));
      c.fillEllipse({35, 58}, 3, 2, darker(l, 0.3));
      return;
    }
    if (s.kneel) {
      c.fillRoundRect(13, 53, 22, 7, 3, l);  // shins on the ground
      return;
    }
    if (s.oneKnee) {
      // The forward knee up, the other on the ground behind.
      c.fillRoundRect(24 + fw * 2, 50, 7, 10, 2.5, l);
      c.fillRoundRect(24 - fw * 9 - 3, 55, 11, 5, 2.5, l);
      return;
    }
    const double a = s.step * 3.0;
    c.fillRoundRect(18 - a * 0.5, 48, 5, 11 + (s.step < 0 ? 1 : 0), 2, l);
    c.fillRoundRect(25 + a * 0.5, 48, 5, 11 + (s.step > 0 ? 1 : 0), 2, l);
    const Rgba boot{44, 34, 28, 255};
    c.fillEllipse({20.5 - a * 0.5 + fw * 1.2, 59.5}, 3.4, 1.8, boot);
    c.fillEllipse({27.5 + a * 0.5 + fw * 1.2, 59.5}, 3.4, 1.8, boot);
  }

  // The cape hangs behind the body seen from the front, over it seen from
  // behind: `over` says which of the two passes this is.
  void cape(bool over) {
    if (k.cape.a == 0 || over != up) return;
    const double sy = shoulderY();
    c.fillPolygon({{14, sy + 1}, {34, sy + 1}, {39, std::min(58.0, sy + 32)}, {9, std::min(58.0, sy + 32)}},
                  up ? k.cape : darker(k.cape, 0.2));
  }

  void torso() {
    const double sy = shoulderY(), hy = hemY();
    const double lx = s.lean * fw * 0.5;
    const Rgba body = k.body;
    if (k.armoured) {
      const double waist = sy + 15;
      // Skirt of plates below the breastplate.
      c.fillPolygon({{14 + lx * 0.3, waist}, {34 + lx * 0.3, waist}, {36, hy}, {12, hy}}, darker(body, 0.2));
      for (double x = 16; x < 34; x += 4) c.line({x, waist + 1}, {x - (x - 24) * 0.1, hy - 1}, 0.8, darker(body, 0.45));
      c.fillRoundRect(14 + lx, sy, 20, waist - sy + 1, 5, body);
      for (double y : {sy + 6, sy + 10}) c.fillRect(std::round(16 + lx), std::round(y), 16, 1, lighter(body, 0.3));
      c.fillRect(14 + lx, waist - 2, 20, 3, k.trim);  // the belt
      // Shoulder guards.
      c.fillEllipse({14.5 + lx, sy + 2.5}, 4.5, 3.5, darker(body, 0.15));
      c.fillEllipse({33.5 + lx, sy + 2.5}, 4.5, 3.5, darker(body, 0.15));
    } else {
      c.fillPolygon({{15 + lx, sy}, {33 + lx, sy}, {37, hy}, {11, hy}}, body);
      c.fillRect(15 + lx * 0.7, sy + 13, 18, 3, k.trim);  // the sash
      c.line({14 + lx * 0.2, hy - 1}, {34 + lx * 0.2, hy - 1}, 1.4, darker(body, 0.3));
    }
    if (!up) {
      // The collar crossing at the neck.
      const Vec n{24 + lx, sy};
      c.fillPolygon({n + Vec{-4, 0}, n + Vec{0, 6}, n + Vec{4, 0}}, k.armoured ? k.trim : Rgba{240, 236, 226, 255});
      if (!k.armoured) {
        c.line(n + Vec{-4, 0}, n + Vec{0.5, 7}, 1.4, k.trim);
        c.line(n + Vec{4, 0}, n + Vec{0.5, 7}, 1.4, k.trim);
      }
    } else if (k.female) {
      c.fillRoundRect(20 + lx, sy - 2, 8, 14, 3, k.hair);  // hair down the back
    }
  }

  void arm(double side, Vec hand) {
    const Vec sh = shoulder(side);
    c.line(sh, hand, 4.6, k.armoured ? darker(k.body, 0.1) : k.body);
    c.fillCircle(hand, 2.1, k.skin);
  }

  void sword(Vec hand, Vec dir) {
    const double n = std::hypot(dir.x, dir.y);
    dir = dir * (1 / n);
    const Vec side{-dir.y, dir.x};
    c.line(hand - dir * 2, hand + dir * 15, 1.8, kSteel);
    c.line(hand + side * 2.5, hand - side * 2.5, 1.6, kHilt);
  }

  void headAndHat() {
    const Vec h = head();
    const double r = 7.2;
    const bool hooded = k.dress == Dress::Hood;
    // Long hair behind, for women.
    if (k.female && !hooded) c.fillRoundRect(h.x - 7.5, h.y - 3, 15, up ? 18 : 14, 5, k.hair);
    c.fillCircle(h, r, up && !k.bald ? k.hair : k.skin);
    if (!up) {
      // Hair over the brow and at the back of the turned head.
      if (!k.bald && !hooded) {
        std::vector<Vec> cap;
        for (int i = 0; i <= 12; ++i) {
          const double a = std::numbers::pi + std::numbers::pi * i / 12.0;
          cap.push_back(h + Vec{std::cos(a) * (r + 0.4), std::sin(a) * (r + 0.4) * 0.8 - 1.2});
        }
        c.fillPolygon(cap, k.hair);
        c.fillEllipse(h + Vec{-fw * 5.2, 1}, 2.6, 5, k.hair);
      }
      // Eyes, turned to the facing.
      const Rgba ink{30, 24, 20, 255};
      c.fillCircle(h + Vec{fw * 1.4 - 2.6, 1.5}, 1.05, ink);
      c.fillCircle(h + Vec{fw * 1.4 + 2.4, 1.5}, 1.05, ink);
      if (k.beard >= 3) {
        c.fillPolygon(
            {h + Vec{fw * 1 - 4.5, 3.5}, h + Vec{fw * 1 + 4.5, 3.5}, h + Vec{fw * 1, k.beard == 4 ? 14.0 : 10.0}},
            k.hair);
      } else if (k.beard >= 1) {
        c.line(h + Vec{fw * 1 - 3, 4.6}, h + Vec{fw * 1 + 3, 4.6}, 1.2, k.hair);
      }
    }
    const Rgba g = k.headgear;
    switch (k.dress) {
      case Dress::Helmet:
      case Dress::PlumedHelm: {
        if (k.headStyle == 1) {
          c.fillPolygon({h + Vec{-8.5, 0}, h + Vec{0, -12}, h + Vec{8.5, 0}}, g);
        } else {
          std::vector<Vec> dome;
          for (int i = 0; i <= 12; ++i) {
            const double a = std::numbers::pi + std::numbers::pi * i / 12.0;
            dome.push_back(h + Vec{std::cos(a) * 8.4, std::sin(a) * 8.0});
          }
          c.fillPolygon(dome, g);
        }
        c.fillRect(h.x - 8.6, h.y - 0.5, 17.2, 2.4, darker(g, 0.25));
        if (up) c.fillRect(h.x - 7.5, h.y, 15, 6, darker(g, 0.1));  // the neck guard
        if (k.plume.a) {
          const Vec top = h + Vec{0, k.headStyle == 1 ? -12.0 : -8.0};
          c.fillEllipse(top + Vec{0, -2.5}, 2.6, 3.6, k.plume);
          c.line(top + Vec{0, -4}, top + Vec{-fw * 5, -7}, 1.6, k.plume);
        }
        break;
      }
      case Dress::ArcherCap:
        c.fillEllipse(h + Vec{0, -4}, 7.8, 4.5, g);
        c.fillRect(h.x - 7.8, h.y - 3, 15.6, 2.4, darker(g, 0.3));
        if (k.plume.a) c.line(h + Vec{2, -6}, h + Vec{-fw * 3 + 7, -15}, 1.4, k.plume);
        break;
      case Dress::ScholarCap:
        c.fillRoundRect(h.x - 4.5, h.y - 13, 9, 9, 2, g);
        c.line(h + Vec{3.5, -7}, h + Vec{9, 1}, 1.4, g);
        c.line(h + Vec{-3.5, -7}, h + Vec{-9, 1}, 1.4, g);
        break;
      case Dress::OfficialHat:
        c.fillRoundRect(h.x - 6, h.y - 11, 12, 7, 3, g);
        c.fillRect(h.x - 13, h.y - 7, 26, 1.8, g);
        break;
      case Dress::DaoistCrown:
      case Dress::Crown:
        c.fillCircle(h + Vec{0, -7}, 3.6, k.hair);  // the topknot under it
        c.fillPolygon({h + Vec{-5, -6}, h + Vec{-4.5, -11}, h + Vec{-1.5, -8}, h + Vec{0, -12}, h + Vec{1.5, -8},
                       h + Vec{4.5, -11}, h + Vec{5, -6}},
                      g);
        break;
      case Dress::Headband:
        c.fillRect(h.x - 7.4, h.y - 3.5, 14.8, 2.6, g);
        c.line(h + Vec{-fw * 6, -2.5}, h + Vec{-fw * 11, 4}, 1.5, g);  // the tails behind
        break;
      case Dress::Hood:
        c.fillCircle(h + Vec{0, -0.5}, r + 1.4, g);
        if (!up) {
          c.fillEllipse(h + Vec{fw * 1.2, 1.2}, 4.6, 3.2, k.skin);
          const Rgba ink{30, 24, 20, 255};
          c.fillCircle(h + Vec{fw * 1.4 - 2.2, 1.3}, 0.9, ink);
          c.fillCircle(h + Vec{fw * 1.4 + 2.0, 1.3}, 0.9, ink);
        }
        break;
      case Dress::FurHat:
        c.fillEllipse(h + Vec{0, -4.5}, 8.6, 5, g);
        break;
      case Dress::ClothWrap:
        if (k.headStyle % 3 == 2) {  // the broad straw hat
          c.fillPolygon({h + Vec{-12, -2}, h + Vec{0, -11}, h + Vec{12, -2}}, Rgba{206, 176, 110, 255});
        } else {
          c.fillEllipse(h + Vec{0, -4.5}, 7.6, 4.2, g);
          c.fillCircle(h + Vec{0, -8}, 2.4, g);
        }
        break;
      case Dress::Maiden:
      case Dress::Shaved:
      case Dress::Tiger:
        break;
    }
    if (k.female && !hooded) {
      // Buns with a pin and its bead.
      c.fillCircle(h + Vec{-5, -6}, 3.4, k.hair);
      c.fillCircle(h + Vec{5, -6}, 3.4, k.hair);
      if (k.plume.a) c.fillCircle(h + Vec{5 * -fw, -8}, 1.4, k.plume);
    }
  }
};

// The figure of one pose on a clear 48 x 64 cell.
Canvas drawFigure(const FaceColours& k, bool up, int pose) {
  Canvas c(kPlotPoseWidth, kPlotPoseHeight);
  Figure f{c, k, up, up ? 1.0 : -1.0, {}};
  Stance& s = f.s;
  switch (pose) {
    case 1:
      s.step = -1;
      break;
    case 2:
      s.step = 1;
      break;
    case 6:
      s.lean = 1.5;
      break;
    case 7:
    case 8:
    case 9:
      s.seated = true, s.drop = 12;
      break;
    case 11:
      s.kneel = true, s.drop = 9;
      break;
    case 13:
      s.oneKnee = true, s.drop = 7;
      break;
    case 16:
      s.drop = 5, s.lean = 1;
      break;
    default:
      break;
  }
  if (k.old && pose != 10) s.lean += 1, s.drop += 1;
  if (pose == 10) {
    // Fallen: lying across the cell, head to the facing side.
    const double hx = 24 + f.fw * 15;
    c.fillRoundRect(8, 46, 32, 11, 5, k.body);
    c.fillRect(17, 47, 3, 9, k.trim);
    c.fillCircle({hx, 51}, 6, k.skin);
    c.fillEllipse({hx - f.fw * 2, 48}, 5, 3.2, k.headgear.a ? k.headgear : k.hair);
    return c;
  }
  f.cape(false);
  f.legsAndFeet();
  f.torso();
  const double fw = f.fw;
  const double sy = f.shoulderY();
  const Vec lead = f.shoulder(fw), rear = f.shoulder(-fw);
  const Vec headAt = f.head();
  auto down = [&](const Vec& sh, double side) { return Vec{sh.x + side * 2.5, sh.y + 15}; };
  switch (pose) {
    case 3:  // both arms raised
      f.arm(fw, lead + Vec{fw * 4, -14});
      f.arm(-fw, rear + Vec{-fw * 4, -14});
      break;
    case 4:  // weeping: hands at the face
    case 9:
      f.arm(fw, headAt + Vec{fw * 3, 4});
      f.arm(-fw, headAt + Vec{-fw * 2, 5});
      break;
    case 5:  // a hand held out as he speaks
      f.arm(fw, lead + Vec{fw * 11, 5});
      f.arm(-fw, down(rear, -fw));
      break;
    case 6:  // a bow with hands clasped before the chest
      f.arm(fw, Vec{24 + fw * 4, sy + 9});
      f.arm(-fw, Vec{24 + fw * 2, sy + 10});
      break;
    case 8:   // seated, one hand raised
    case 17:  // one hand raised high
      f.arm(fw, lead + Vec{fw * 3, -15});
      f.arm(-fw, down(rear, -fw));
      break;
    case 12:  // bound: arms at the sides under ropes
      f.arm(fw, down(lead, fw * 0.2));
      f.arm(-fw, down(rear, -fw * 0.2));
      for (double y : {sy + 6, sy + 13}) c.fillRect(12, y, 24, 2.2, Rgba{186, 150, 90, 255});
      break;
    case 14: {  // a sword brought down
      const Vec hand = lead + Vec{fw * 9, 9};
      f.arm(fw, hand);
      f.sword(hand, {fw * 0.6, 1});
      f.arm(-fw, down(rear, -fw));
      break;
    }
    case 15: {  // a sword raised
      const Vec hand = lead + Vec{fw * 2, -13};
      f.arm(fw, hand);
      f.sword(hand, {fw * 0.3, -1});
      f.arm(-fw, down(rear, -fw));
      break;
    }
    case 16:  // rising: hands on the knees
      f.arm(fw, Vec{24 + fw * 6, 50});
      f.arm(-fw, Vec{24 - fw * 6, 50});
      break;
    case 19:  // pointing as he makes his point
      f.arm(fw, lead + Vec{fw * 12, -3});
      f.arm(-fw, down(rear, -fw));
      c.line(lead + Vec{fw * 12, -3}, lead + Vec{fw * 15.5, -4}, 1.2, k.skin);
      break;
    case 1:
    case 2:  // walking: the arms swing against the legs
      f.arm(fw, down(lead, fw) + Vec{fw * s.step * 2.5, -1});
      f.arm(-fw, down(rear, -fw) + Vec{-fw * s.step * 2.5, -1});
      break;
    default:
      f.arm(fw, down(lead, fw));
      f.arm(-fw, down(rear, -fw));
      break;
  }
  f.headAndHat();
  f.cape(true);
  if (!up) {
    const Vec h = f.head();
    if (pose == 7) {  // blushing
      c.fillCircle(h + Vec{fw * 1.4 - 3.5, 4}, 1.6, Rgba{240, 120, 120, 200});
      c.fillCircle(h + Vec{fw * 1.4 + 3.5, 4}, 1.6, Rgba{240, 120, 120, 200});
    }
    if (pose == 4 || pose == 9) {
      c.line(h + Vec{fw * 1.4 - 2.6, 3}, h + Vec{fw * 1.4 - 2.6, 8}, 1.3, Rgba{90, 150, 240, 255});
      c.line(h + Vec{fw * 1.4 + 2.4, 3}, h + Vec{fw * 1.4 + 2.4, 8}, 1.3, Rgba{90, 150, 240, 255});
    }
  }
  return c;
}

// A dark line round the figure, so it reads on any floor.
Canvas outlined(const Canvas& fig) {
  const int w = fig.width(), h = fig.height();
  Canvas out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (fig.at(x, y).a >= 100) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < w && ny < h && fig.at(nx, ny).a >= 160;
        }
      if (near) out.set(x, y, kOutline);
    }
  out.draw(fig, 0, 0);
  return out;
}

// A plain robe and a cloth cap instead of what the person wears.
void robe(FaceColours& k, Rgba body, Rgba trim, Rgba cap) {
  k.armoured = false;
  k.body = body;
  k.trim = trim;
  k.cape = kNone;
  k.dress = Dress::ClothWrap;
  k.headgear = cap;
  k.headStyle = 0;
  k.plume = kNone;
}

// The second dresses of the changed sets, over the person's own parts.
void redress(FaceColours& k, const std::string& dress) {
  if (dress == "行装") {  // a travelling cloak and a straw hat
    k.cape = Rgba{112, 84, 54, 255};
    k.dress = Dress::ClothWrap;
    k.headStyle = 2;
    k.plume = kNone;
  } else if (dress == "戎装") {  // armour
    k.armoured = true;
    k.body = Rgba{118, 120, 124, 255};
    k.dress = Dress::Helmet;
    k.headgear = Rgba{150, 150, 150, 255};
    k.plume = Rgba{206, 40, 36, 255};
    k.headStyle = 0;
  } else if (dress == "便装") {  // plain clothes
    robe(k, Rgba{150, 96, 60, 255}, Rgba{226, 222, 210, 255}, Rgba{200, 190, 170, 255});
  } else if (dress == "素服") {  // mourning white
    robe(k, Rgba{232, 230, 222, 255}, Rgba{200, 198, 190, 255}, Rgba{240, 238, 232, 255});
  } else if (dress == "门吏服") {  // a gate officer's coat and hat
    k.armoured = false;
    k.body = Rgba{28, 40, 120, 255};
    k.trim = Rgba{204, 168, 80, 255};
    k.dress = Dress::OfficialHat;
    k.headgear = Rgba{30, 30, 34, 255};
    k.plume = kNone;
  }
}

}  // namespace

const std::vector<PlotRoleArt>& plotChangedSets() {
  // Pastrel in his travelling cloak, a general and two extras in their
  // second dress, and the salt merchant in a gate officer's coat.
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

FaceSpec plotFaceSpec(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks,
                      const std::map<std::string, int>& salts) {
  FaceSpec spec;
  spec.variant = variant;
  if (auto it = looks.find(name); it != looks.end() && it->second.army != name) {
    spec.seed = name;
    spec.look = it->second;
  } else {
    std::string kind = name;
    while (!kind.empty() && kind.back() >= '0' && kind.back() <= '9') kind.pop_back();
    // The seed is the kind's and no general's, so the kind has a face of its
    // own, apart from every named person's and from the battle soldier's.
    spec.seed = "剧情·" + kind;
    spec.look.army = kind;
    spec.look.female = kind == "侍女";
    spec.look.age = kind == "老者" ? 68 : kind == "书生" ? 24 : 0;
  }
  if (auto it = salts.find(spec.seed); it != salts.end()) spec.salt = it->second;
  return spec;
}

Canvas drawPlotPortrait(const std::string& name, FaceVariant variant, const std::map<std::string, PersonLook>& looks,
                        const std::map<std::string, int>& salts) {
  return drawFace(plotFaceSpec(name, variant, looks, salts));
}

ActorLook actorLook(const std::string& roleName, const std::map<std::string, PersonLook>& looks,
                    const std::map<std::string, int>& salts) {
  ActorLook a;
  if (isProp(roleName)) {
    a.prop = true;
    return a;
  }
  const std::string dot = "·";
  const auto cut = roleName.find(dot);
  const std::string person = roleName.substr(0, cut);
  a.colours = faceColours(plotFaceSpec(person, FaceVariant::Normal, looks, salts));
  if (cut != std::string::npos) redress(a.colours, roleName.substr(cut + dot.size()));
  return a;
}

Canvas drawActorSheet(const ActorLook& look, bool up) {
  Canvas sheet(kPlotPoseWidth, kPlotPoseHeight * kPlotPoses);
  for (int pose = 0; pose < kPlotPoses; ++pose) {
    Canvas cell(kPlotPoseWidth, kPlotPoseHeight);
    if (look.prop) {
      drawProp(cell);
    } else {
      cell.fillEllipse({24, pose == 10 ? 56.0 : 60.0}, pose == 10 ? 18 : 13, 3.5, Rgba{0, 0, 0, 80});
      cell.draw(outlined(drawFigure(look.colours, up, pose)), 0, 0);
    }
    sheet.draw(cell, 0, kPlotPoseHeight * pose);
  }
  return sheet;
}

Canvas drawPlotSheet(const PlotRoleArt& role, bool up, const std::map<std::string, PersonLook>& looks,
                     const std::map<std::string, int>& salts) {
  return drawActorSheet(actorLook(role.name, looks, salts), up);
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
