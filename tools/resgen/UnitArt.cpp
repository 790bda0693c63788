// Unit sprites: a small figure in its side's colour with the first character
// of its army type on the chest, read at 48 px:
//  - side: the colour of helmet and torso (blue, green, red; a grey violet
//    when the sprite serves several sides or none in particular);
//  - army type: the character, plus a horse under riders, wheels under carts,
//    a staff for strategists and a bow for archers; the helmet's plume
//    colour tells apart the classes of one army type;
//  - facing: the face (two eyes looking down, one eye and the nose looking
//    left, the back of the helmet looking up), the weapon held towards the
//    facing, and a white pointer on the ground ring.
// Beasts (the tigers' army type) are drawn as a striped tiger on four legs
// instead, with a collar and ground ring in the side's colour.
#include <cstdint>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "Hash.h"

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;
const Rgba kSkin{240, 200, 160, 255};
const Rgba kInk{30, 24, 20, 255};
const Rgba kSteel{215, 220, 230, 255};
const Rgba kWood{120, 80, 40, 255};
const Rgba kHorse{140, 90, 50, 255};

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

Vec dirOf(const std::string& facing) {
  if (facing == "up") return {0, -1};
  if (facing == "left") return {-1, 0};
  return {0, 1};
}

// A pose: where the figure stands and how it holds its weapon.
struct Pose {
  Vec shift;             // whole figure offset
  double crouch = 0;     // pixels the torso and head sink
  double weaponReach = 0;  // extra reach of the weapon along the facing
  double weaponLift = 0;   // weapon raised (-1 back .. 1 straight up)
  bool shield = false;
  bool flash = false;      // hit flash
  bool cheer = false;
  bool lying = false;
  int step = -1;           // walking: which foot leads (0, 1), -1 standing
  double fade = 0;         // colour washed out (fallen)
};

void drawWeapon(Canvas& c, Vec o, const UnitLook& look, Vec f, const Pose& p, double a) {
  // The hand: beside the torso on the facing side.
  Vec hand;
  Vec dir;
  if (f.x < 0) {  // left
    hand = o + Vec{16, 32};
    dir = Vec{-1, 0};
  } else if (f.y < 0) {  // up
    hand = o + Vec{35, 30};
    dir = Vec{0.1, -1};
  } else {  // down
    hand = o + Vec{35, 30};
    dir = Vec{0.25, 1};
  }
  if (p.cheer) {
    hand = o + Vec{35, 24};
    dir = Vec{0.05, -1};
  }
  // Lifting turns the weapon back towards vertical (wind-up).
  if (p.weaponLift != 0) {
    const double ang = std::atan2(dir.y, dir.x);
    const double up = -kPi / 2;
    double delta = up - ang;
    while (delta > kPi) delta -= 2 * kPi;
    while (delta < -kPi) delta += 2 * kPi;
    const double na = ang + delta * p.weaponLift;
    dir = {std::cos(na), std::sin(na)};
  }
  hand = hand + p.shift + Vec{0, p.crouch};
  const double len = 16 + p.weaponReach;
  const double n = std::hypot(dir.x, dir.y);
  dir = dir * (1 / n);
  const Vec tip = hand + dir * len;
  const Vec back = hand - dir * 4;
  auto col = [&](Rgba k) { return withAlpha(k, static_cast<int>(k.a * a)); };
  if (look.archer) {
    // A bow across the facing, an arrow along it.
    const Vec side{-dir.y, dir.x};
    const Vec mid = hand + dir * 6;
    std::vector<Vec> arc;
    for (int i = 0; i <= 10; ++i) {
      const double s = -1 + i / 5.0;
      arc.push_back(mid + side * (s * 9) + dir * (3 * (1 - s * s)));
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 2.4, col(kWood));
    c.line(arc.front(), arc.back(), 0.8, col(Rgba{240, 240, 240, 255}));
    c.line(back, tip, 1.6, col(kWood));
    c.fillPolygon({tip + dir * 4, tip + side * 2.5, tip - side * 2.5}, col(kSteel));
    return;
  }
  if (look.civil) {
    // A staff with an orb.
    c.line(back, tip, 2.6, col(kWood));
    c.fillCircle(tip, 3.6, col(Rgba{250, 220, 90, 255}));
    c.strokeCircle(tip, 3.6, 1, col(kInk));
    return;
  }
  // A spear: shaft and a bright blade.
  c.line(back, tip, 2.4, col(kWood));
  const Vec side{-dir.y, dir.x};
  c.fillPolygon({tip + dir * 7, tip + side * 3, tip - side * 3}, col(kSteel));
  c.line(tip + side * 3, tip + dir * 7, 0.8, col(kInk));
  c.line(tip - side * 3, tip + dir * 7, 0.8, col(kInk));
}

void drawMount(Canvas& c, Vec o, const UnitLook& look, Vec f, const Pose& p) {
  const Vec s = p.shift;
  if (look.vehicle) {
    const Rgba box = darker(kWood, 0.1);
    c.fillRoundRect(o.x + 9 + s.x, o.y + 27 + s.y, 30, 14, 3, box);
    c.strokeRect(o.x + 9 + s.x, o.y + 27 + s.y, 30, 14, 1.2, kInk);
    if (f.x < 0) {
      for (double wx : {15.0, 33.0}) {
        c.fillCircle(o + s + Vec{wx, 42}, 5, Rgba{60, 50, 40, 255});
        c.fillCircle(o + s + Vec{wx, 42}, 1.8, Rgba{180, 160, 120, 255});
      }
      c.line(o + s + Vec{9, 33}, o + s + Vec{1, 33}, 2, kWood);  // the shaft leads
    } else {
      for (double wx : {7.0, 41.0}) {
        c.fillRoundRect(o.x + wx - 3 + s.x, o.y + 29 + s.y, 6, 13, 2, Rgba{60, 50, 40, 255});
      }
      if (f.y > 0) c.line(o + s + Vec{24, 41}, o + s + Vec{24, 47}, 2, kWood);
    }
    return;
  }
  // A horse under the rider.
  const bool stepA = p.step == 0, stepB = p.step == 1;
  if (f.x < 0) {
    const double lift = stepA ? -2 : 0, lift2 = stepB ? -2 : 0;
    for (double lx : {15.0, 19.0}) c.line(o + s + Vec{lx, 38}, o + s + Vec{lx - 1, 46 + lift}, 2.2, darker(kHorse, 0.3));
    for (double lx : {33.0, 37.0}) c.line(o + s + Vec{lx, 38}, o + s + Vec{lx + 1, 46 + lift2}, 2.2, darker(kHorse, 0.3));
    c.fillEllipse(o + s + Vec{26, 36}, 15, 6.5, kHorse);
    c.line(o + s + Vec{14, 34}, o + s + Vec{7, 26}, 5.5, kHorse);  // neck
    c.fillEllipse(o + s + Vec{5, 27}, 5, 3.5, kHorse);             // head
    c.fillCircle(o + s + Vec{3.5, 26}, 0.9, kInk);
    c.line(o + s + Vec{41, 34}, o + s + Vec{46, 41}, 2.2, darker(kHorse, 0.4));  // tail
  } else {
    const double lift = stepA ? -2 : 0, lift2 = stepB ? -2 : 0;
    c.line(o + s + Vec{17, 38}, o + s + Vec{17, 46 + lift}, 2.4, darker(kHorse, 0.3));
    c.line(o + s + Vec{31, 38}, o + s + Vec{31, 46 + lift2}, 2.4, darker(kHorse, 0.3));
    c.fillEllipse(o + s + Vec{24, 37}, 11, 7.5, kHorse);
    if (f.y > 0) {
      c.fillEllipse(o + s + Vec{24, 42}, 4.5, 5, lighter(kHorse, 0.15));  // muzzle towards us
      c.fillCircle(o + s + Vec{22, 41}, 0.9, kInk);
      c.fillCircle(o + s + Vec{26, 41}, 0.9, kInk);
    } else {
      c.line(o + s + Vec{24, 42}, o + s + Vec{25, 47}, 2.4, darker(kHorse, 0.4));  // tail towards us
    }
  }
}

// What figures and beasts share: sparkles over the head when cheering, a red
// burst where a blow landed when hurt.
void drawCheerAndHit(Canvas& c, Vec o, const Pose& p) {
  if (p.cheer) {
    const Rgba gold{255, 225, 60, 255};
    for (const Vec& v : {Vec{8, 6}, Vec{40, 9}, Vec{13, 1.5}}) {
      const Vec q = o + v;
      c.line(q + Vec{-3, 0}, q + Vec{3, 0}, 1.4, gold);
      c.line(q + Vec{0, -3}, q + Vec{0, 3}, 1.4, gold);
    }
  }
  if (p.flash) {
    const Vec q = o + Vec{38, 11};
    std::vector<Vec> star;
    for (int i = 0; i < 16; ++i) {
      const double ang = kPi * i / 8.0;
      const double r = i % 2 ? 3 : 8;
      star.push_back(q + Vec{std::cos(ang) * r, std::sin(ang) * r});
    }
    c.fillPolygon(star, Rgba{230, 40, 30, 235});
    c.fillCircle(q, 2.4, Rgba{255, 230, 120, 255});
  }
}

// Where the army-type character goes on a figure.
struct MarkPlace {
  Vec centre;
  double size = 15;
  bool lying = false;
  Rgba plate;  // the dark plate behind the character, of the figure's colour
};

// The character in white on a dark plate of the figure's own colour: the
// plate keeps the strokes apart at this size, where an outline round each
// stroke would run them together (君 would read as 昔).
void drawMark(Canvas& c, const UnitLook& look, const MarkPlace& m) {
  if (m.size <= 0) return;  // no character to draw
  const double half = m.lying ? 6.5 : look.glyphIsId ? 6.5 : 8.5;
  c.fillRoundRect(m.centre.x - half, m.centre.y - half, 2 * half, 2 * half, 3, m.plate);
  c.text(look.glyph, m.centre, m.size, m.lying ? Rgba{235, 235, 235, 255} : Rgba{255, 255, 255, 255});
}

// Draws the figure; the character on its chest only when `withMark`.
MarkPlace drawFigure(Canvas& c, Vec o, const UnitLook& look, Vec f, const Pose& p, const std::string& note,
                     bool withMark) {
  Rgba body = look.body;
  if (p.fade > 0) body = mix(body, Rgba{120, 120, 120, 255}, p.fade);
  if (p.flash) body = lighter(body, 0.55);
  const Rgba edge = darker(body, 0.55);
  const Rgba helmet = darker(body, 0.25);
  const Vec s = p.shift;
  const double cr = p.crouch;
  const bool riding = look.mounted || look.vehicle;
  const double torsoTop = (riding ? 18 : 21) + cr, torsoH = riding ? 15 - cr * 0.3 : 19 - cr * 0.5;

  // Ground ring with the facing pointer.
  c.fillEllipse(o + Vec{24 + s.x * 0.5, 43.5}, 15, 4, Rgba{0, 0, 0, 70});
  {
    const Vec g = o + Vec{24 + s.x * 0.5, 43.5};
    Vec tip, l, r;
    if (f.x < 0) tip = g + Vec{-17, 0}, l = g + Vec{-12, -2.5}, r = g + Vec{-12, 2.5};
    else if (f.y < 0) tip = g + Vec{0, -5.5}, l = g + Vec{-4, -2}, r = g + Vec{4, -2};
    else tip = g + Vec{0, 4.5}, l = g + Vec{-4.5, 1}, r = g + Vec{4.5, 1};
    c.fillPolygon({tip, l, r}, Rgba{255, 255, 255, 230});
  }

  if (riding) drawMount(c, o, look, f, p);

  // Legs for those on foot.
  if (!riding && !p.lying) {
    const double a = p.step == 0 ? -2.5 : 0, b = p.step == 1 ? -2.5 : 0;
    c.fillRoundRect(o.x + 17 + s.x, o.y + 37 + s.y + a, 6, 7, 2, edge);
    c.fillRoundRect(o.x + 25 + s.x, o.y + 37 + s.y + b, 6, 7, 2, edge);
  }

  const bool weaponBehind = f.y < 0 || f.x < 0;
  if (weaponBehind && !p.shield && !p.lying) drawWeapon(c, o, look, f, p, 1.0);

  // Torso.
  const double tx = o.x + 13 + s.x, ty = o.y + torsoTop + s.y;
  if (p.lying) {
    c.fillRoundRect(o.x + 8 + s.x, o.y + 29 + s.y, 33, 14, 7, edge);
    c.fillRoundRect(o.x + 9.5 + s.x, o.y + 30.5 + s.y, 30, 11, 5.5, body);
  } else {
    c.fillRoundRect(tx, ty, 22, torsoH, 7, edge);
    c.fillRoundRect(tx + 1.5, ty + 1.5, 19, torsoH - 3, 6, body);
    c.fillRoundRect(tx + 3, ty + 2.5, 7, 3, 1.5, lighter(body, 0.35));  // shine
  }

  // Head.
  Vec head = o + s + Vec{24, 13 + cr};
  if (f.x < 0) head = head + Vec{-2, 0};
  if (p.lying) head = o + s + Vec{11, 31};
  c.fillCircle(head, 8.6, edge);
  c.fillCircle(head, 7.4, f.y < 0 && !p.lying ? helmet : kSkin);
  if (!(f.y < 0) || p.lying) {
    // Helmet over the upper half, face below.
    std::vector<Vec> cap;
    for (int i = 0; i <= 12; ++i) {
      const double ang = kPi + kPi * i / 12.0;
      cap.push_back(head + Vec{std::cos(ang) * 7.6, std::sin(ang) * 7.6 - 0.5});
    }
    c.fillPolygon(cap, helmet);
    if (p.flash) {
      // Eyes shut tight.
      c.line(head + Vec{-4, 1}, head + Vec{-1.5, 3}, 1.1, kInk);
      c.line(head + Vec{-4, 3}, head + Vec{-1.5, 1}, 1.1, kInk);
      c.line(head + Vec{1.5, 1}, head + Vec{4, 3}, 1.1, kInk);
      c.line(head + Vec{1.5, 3}, head + Vec{4, 1}, 1.1, kInk);
    } else if (p.lying) {
      c.line(head + Vec{-3.5, 2}, head + Vec{-1, 2}, 1, kInk);
      c.line(head + Vec{1, 2}, head + Vec{3.5, 2}, 1, kInk);
    } else if (f.x < 0) {
      c.fillCircle(head + Vec{-3.5, 2}, 1.3, kInk);
      c.fillPolygon({head + Vec{-7.2, 2}, head + Vec{-10, 4.5}, head + Vec{-6.8, 5}}, kSkin);  // nose
    } else {
      c.fillCircle(head + Vec{-3, 2}, 1.3, kInk);
      c.fillCircle(head + Vec{3, 2}, 1.3, kInk);
      if (p.cheer) c.fillEllipse(head + Vec{0, 5}, 2, 1.4, Rgba{150, 40, 40, 255});
    }
  } else {
    // Seen from behind: a crest on the helmet.
    c.line(head + Vec{0, -7}, head + Vec{0, 4}, 2.2, darker(helmet, 0.35));
  }
  if (!p.lying) {
    c.fillCircle(head + Vec{0, -8.2}, 2.6, darker(look.plume, 0.5));
    c.fillCircle(head + Vec{0, -8.2}, 1.8, look.plume);
  }

  // The army-type character on the chest.
  MarkPlace mark;
  mark.plate = darker(body, 0.5);
  if (!p.lying) {
    mark.centre = o + s + Vec{24, torsoTop + torsoH / 2 + 0.5};
    mark.size = look.glyphIsId ? 9 : 15;
  } else {
    mark.centre = o + s + Vec{27, 36};
    mark.size = look.glyphIsId ? 8 : 11;
    mark.lying = true;
  }

  if (!weaponBehind && !p.shield && !p.lying) drawWeapon(c, o, look, f, p, 1.0);

  if (p.shield) {
    const Rgba rim = darker(kSteel, 0.35);
    if (f.x < 0) {
      c.fillRoundRect(o.x + 4 + s.x, o.y + 18 + s.y, 11, 24, 4, rim);
      c.fillRoundRect(o.x + 5.2 + s.x, o.y + 19.2 + s.y, 8.6, 21.6, 3, kSteel);
      c.fillCircle(o + s + Vec{9.5, 30}, 2.6, body);
    } else if (f.y < 0) {
      c.fillRoundRect(o.x + 11 + s.x, o.y + 2 + s.y, 26, 8, 3, rim);
      c.fillRoundRect(o.x + 12.2 + s.x, o.y + 3.2 + s.y, 23.6, 5.6, 2, kSteel);
    } else {
      // Held out at the side, so the chest character stays in sight.
      c.fillRoundRect(o.x + 31 + s.x, o.y + 22 + s.y, 13, 22, 5, rim);
      c.fillRoundRect(o.x + 32.2 + s.x, o.y + 23.2 + s.y, 10.6, 19.6, 4, kSteel);
      c.fillCircle(o + s + Vec{37.5, 33}, 2.6, body);
    }
  }

  // The character last, over the weapon and shield held in front, so that
  // nothing hides part of it.
  if (withMark) drawMark(c, look, mark);

  drawCheerAndHit(c, o, p);
  if (p.lying && p.step == 1) {
    // A drop of sweat.
    c.fillCircle(o + Vec{15, 22}, 2, Rgba{120, 190, 255, 255});
    c.fillPolygon({o + Vec{13.3, 21.3}, o + Vec{15, 17.5}, o + Vec{16.7, 21.3}}, Rgba{120, 190, 255, 255});
  }
  if (!note.empty()) c.text(note, o + Vec{24, 5}, 8, Rgba{255, 255, 255, 255}, 1, kInk);
  return mark;
}

// A tiger: striped orange fur, a white muzzle and belly; seen from the front
// (down), from behind (up) or in profile (left). The collar and the ground
// ring carry the side's colour.
void drawBeast(Canvas& c, Vec o, const UnitLook& look, Vec f, const Pose& p) {
  Rgba fur{228, 134, 38, 255};
  if (p.fade > 0) fur = mix(fur, Rgba{130, 120, 110, 255}, p.fade);
  if (p.flash) fur = lighter(fur, 0.5);
  const Rgba edge = darker(fur, 0.55);
  const Rgba stripe{40, 26, 18, 255};
  const Rgba pale = p.fade > 0 ? Rgba{200, 200, 200, 255} : Rgba{250, 244, 230, 255};
  const Rgba collar = look.body;
  const Vec s = o + p.shift;
  const double cr = p.crouch;
  auto leg = [&](Vec top, Vec foot) {
    c.line(top, foot, 4.6, edge);
    c.line(top, foot, 3.2, fur);
    c.fillEllipse(foot + Vec{0, 0.5}, 2.6, 1.6, pale);
  };
  // Open jaws while striking or roaring.
  const bool jaws = p.weaponReach > 6 || p.cheer;

  // Ground ring with the facing pointer.
  c.fillEllipse(o + Vec{24 + p.shift.x * 0.5, 43.5}, 17, 4.5, withAlpha(collar, 110));
  {
    const Vec g = o + Vec{24 + p.shift.x * 0.5, 43.5};
    Vec tip, l, r;
    if (f.x < 0)
      tip = g + Vec{-19, 0}, l = g + Vec{-14, -2.5}, r = g + Vec{-14, 2.5};
    else if (f.y < 0)
      tip = g + Vec{0, -5.5}, l = g + Vec{-4, -2}, r = g + Vec{4, -2};
    else
      tip = g + Vec{0, 5}, l = g + Vec{-4.5, 1}, r = g + Vec{4.5, 1};
    if (!p.lying) c.fillPolygon({tip, l, r}, Rgba{255, 255, 255, 230});
  }

  if (p.lying) {
    // Stretched out on its side, eyes shut.
    c.line(s + Vec{36, 36}, s + Vec{45, 31}, 3, edge);  // tail
    for (double lx : {14.0, 19.0, 30.0, 35.0}) leg(s + Vec{lx, 38}, s + Vec{lx - 4, 43});
    c.fillEllipse(s + Vec{25, 36}, 14, 6, edge);
    c.fillEllipse(s + Vec{25, 36}, 12.8, 4.9, fur);
    c.fillEllipse(s + Vec{25, 39}, 9, 1.8, pale);
    for (double x : {20.0, 25.0, 30.0}) c.line(s + Vec{x, 31.5}, s + Vec{x + 1.5, 36}, 1.4, stripe);
    c.fillCircle(s + Vec{10, 34}, 6.4, edge);
    c.fillCircle(s + Vec{10, 34}, 5.4, fur);
    c.fillEllipse(s + Vec{7, 37}, 3, 2, pale);
    c.line(s + Vec{8, 32.5}, s + Vec{11, 32.5}, 1, stripe);
    return;
  }

  if (f.x < 0) {
    // Profile, head to the left.
    const bool stepA = p.step == 0, stepB = p.step == 1;
    const double by = 29 + cr;
    // Tail curling up behind.
    c.line(s + Vec{39, by - 2}, s + Vec{44, by - 8}, 3.4, edge);
    c.line(s + Vec{44, by - 8}, s + Vec{46, by - 14}, 3.4, edge);
    c.line(s + Vec{39, by - 2}, s + Vec{44, by - 8}, 2.2, fur);
    c.line(s + Vec{44, by - 8}, s + Vec{46, by - 14}, 2.2, stripe);
    // Far legs, body, near legs.
    leg(s + Vec{19, by + 3}, s + Vec{stepA ? 15.0 : 18.0, 43});
    leg(s + Vec{35, by + 3}, s + Vec{stepB ? 38.0 : 35.0, 43});
    c.fillEllipse(s + Vec{28, by}, 14, 7.4, edge);
    c.fillEllipse(s + Vec{28, by}, 12.8, 6.3, fur);
    c.fillEllipse(s + Vec{28, by + 4.2}, 10, 2.2, pale);
    for (double x : {22.0, 27.0, 32.0, 37.0}) c.line(s + Vec{x, by - 6}, s + Vec{x - 1.5, by + 1}, 1.6, stripe);
    leg(s + Vec{16, by + 3}, s + Vec{stepB ? 12.0 : 15.0, 43.5});
    leg(s + Vec{32, by + 3}, s + Vec{stepA ? 35.0 : 32.0, 43.5});
    // Collar, head, ears, muzzle.
    c.line(s + Vec{17, by - 6}, s + Vec{17, by + 4}, 3, collar);
    const Vec h = s + Vec{11, by - 4};
    c.fillPolygon({h + Vec{-2, -5}, h + Vec{0, -9}, h + Vec{3, -5.5}}, edge);
    c.fillPolygon({h + Vec{2.5, -5.5}, h + Vec{5, -9}, h + Vec{6.5, -4}}, edge);
    c.fillCircle(h, 7.4, edge);
    c.fillCircle(h, 6.3, fur);
    c.fillEllipse(h + Vec{-4.5, 3}, 4, jaws ? 3.6 : 2.8, pale);
    if (jaws) c.fillEllipse(h + Vec{-6, 4.5}, 2.6, 1.8, Rgba{150, 30, 30, 255});
    c.fillCircle(h + Vec{-8, 1.5}, 1.2, stripe);  // nose
    c.fillCircle(h + Vec{-2.5, -1.5}, 1.2, p.flash ? stripe : Rgba{250, 215, 60, 255});
    c.fillCircle(h + Vec{-2.5, -1.5}, 0.6, stripe);
    c.line(h + Vec{1, -4}, h + Vec{3, -1}, 1.2, stripe);
    c.line(h + Vec{3.5, -3}, h + Vec{5, 0}, 1.2, stripe);
  } else if (f.y < 0) {
    // From behind: the striped back, the tail towards us.
    const double by = 29 + cr;
    leg(s + Vec{16, by}, s + Vec{15, 42});
    leg(s + Vec{32, by}, s + Vec{33, 42});
    c.fillEllipse(s + Vec{24, by}, 10, 12, edge);
    c.fillEllipse(s + Vec{24, by}, 8.8, 10.8, fur);
    for (double y : {-6.0, -1.0, 4.0}) {
      c.line(s + Vec{16.5, by + y}, s + Vec{21, by + y + 1.5}, 1.6, stripe);
      c.line(s + Vec{31.5, by + y}, s + Vec{27, by + y + 1.5}, 1.6, stripe);
    }
    c.line(s + Vec{24, by + 10}, s + Vec{27, by + 15}, 3.2, edge);
    c.line(s + Vec{24, by + 10}, s + Vec{27, by + 15}, 2.0, fur);
    const Vec h = s + Vec{24, 15 + cr};
    c.line(h + Vec{-6, 6}, h + Vec{6, 6}, 3, collar);
    c.fillPolygon({h + Vec{-7, -3}, h + Vec{-5, -9}, h + Vec{-2, -5}}, edge);
    c.fillPolygon({h + Vec{7, -3}, h + Vec{5, -9}, h + Vec{2, -5}}, edge);
    c.fillCircle(h, 7.6, edge);
    c.fillCircle(h, 6.5, fur);
    for (double x : {-2.5, 0.0, 2.5}) c.line(h + Vec{x, -5}, h + Vec{x, 1}, 1.2, stripe);
  } else {
    // From the front: the big head over the forepaws.
    const double by = 25 + cr;
    c.fillEllipse(s + Vec{24, by}, 10, 9, edge);  // shoulders behind the head
    c.fillEllipse(s + Vec{24, by}, 8.8, 7.8, fur);
    leg(s + Vec{18, by + 6}, s + Vec{p.step == 0 ? 17.0 : 18.0, p.step == 0 ? 41.5 : 43.0});
    leg(s + Vec{30, by + 6}, s + Vec{p.step == 1 ? 31.0 : 30.0, p.step == 1 ? 41.5 : 43.0});
    c.fillEllipse(s + Vec{24, by + 9}, 3.4, 4, pale);  // chest
    const Vec h = s + Vec{24, by - 2};
    c.line(h + Vec{-7, 8}, h + Vec{7, 8}, 3, collar);
    c.fillPolygon({h + Vec{-8.5, -3}, h + Vec{-7, -10}, h + Vec{-2.5, -6.5}}, edge);
    c.fillPolygon({h + Vec{8.5, -3}, h + Vec{7, -10}, h + Vec{2.5, -6.5}}, edge);
    c.fillCircle(h, 9, edge);
    c.fillCircle(h, 7.9, fur);
    // Forehead stripes, cheek stripes.
    c.line(h + Vec{-3, -6}, h + Vec{3, -6}, 1.2, stripe);
    c.line(h + Vec{-2.5, -4}, h + Vec{2.5, -4}, 1.2, stripe);
    c.line(h + Vec{0, -7}, h + Vec{0, -3}, 1.2, stripe);
    c.line(h + Vec{-8, 0}, h + Vec{-5, 1}, 1.2, stripe);
    c.line(h + Vec{8, 0}, h + Vec{5, 1}, 1.2, stripe);
    c.fillEllipse(h + Vec{0, 4}, 4.2, jaws ? 4 : 3, pale);
    if (jaws) c.fillEllipse(h + Vec{0, 6}, 2.8, 2, Rgba{150, 30, 30, 255});
    c.fillPolygon({h + Vec{-1.6, 1.2}, h + Vec{1.6, 1.2}, h + Vec{0, 3}}, Rgba{110, 50, 50, 255});  // nose
    if (p.flash) {
      c.line(h + Vec{-4.5, -1.5}, h + Vec{-2, 0}, 1.1, stripe);
      c.line(h + Vec{2, 0}, h + Vec{4.5, -1.5}, 1.1, stripe);
    } else {
      for (double x : {-3.2, 3.2}) {
        c.fillCircle(h + Vec{x, -1}, 1.4, Rgba{250, 215, 60, 255});
        c.fillCircle(h + Vec{x, -1}, 0.7, stripe);
      }
    }
  }

  if (p.weaponReach > 6) {
    // Three claw marks where the blow lands.
    const Vec at = o + Vec{24, 28} + f * 17;
    const Vec side{-f.y, f.x};
    for (int k = -1; k <= 1; ++k)
      c.line(at + side * (k * 3.5) - f * 3 + side * 2, at + side * (k * 3.5) + f * 3 - side * 2, 1.8,
             Rgba{255, 255, 255, 210});
  }
  drawCheerAndHit(c, o, p);
}

}  // namespace

Rgba sideColour(unsigned sides) {
  switch (sides) {
    case kPlayer: return {45, 105, 225, 255};
    case kFriend: return {40, 160, 70, 255};
    case kEnemy: return {215, 50, 45, 255};
    default: return {128, 108, 160, 255};
  }
}

UnitLook lookFor(const UnitSprite& unit) {
  UnitLook look;
  look.body = sideColour(unit.sides);
  const std::uint32_t h = hashOf(unit.usedBy.empty() ? unit.id : unit.usedBy.front());
  look.plume = hsv(h % 360, 0.85, 1.0);
  const std::string& a = unit.armyType;
  if (a.empty()) {
    look.glyph = unit.id;
    look.glyphIsId = true;
  } else {
    const auto c = static_cast<unsigned char>(a[0]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    look.glyph = a.substr(0, n);
  }
  look.vehicle = contains(a, "车");
  look.mounted = !look.vehicle && (contains(a, "骑") || contains(a, "马"));
  look.archer = contains(a, "弓") || contains(a, "弩");
  look.civil = !look.archer && unit.armyCategory == "wen";
  look.beast = a == "猛虎";
  if (look.beast) look.mounted = look.vehicle = look.archer = look.civil = false;
  return look;
}

namespace {

MarkPlace drawPose(Canvas& c, double ox, double oy, const UnitLook& look, const std::string& kind,
                   const std::string& facing, int frame, int frames, bool withMark) {
  const Vec f = dirOf(facing);
  const Vec o{ox, oy};
  Pose p;
  std::string note;
  if (kind == "stand") {
  } else if (kind == "move") {
    p.step = frame % 2;
    p.shift = Vec{0, frame % 2 ? 0.0 : -1.0};
  } else if (kind == "attack") {
    // Wind-up, thrust, strike, recover (more frames repeat the cycle).
    const int phase = frames >= 4 ? frame * 4 / frames : frame % 4;
    switch (phase) {
      case 0: p.shift = f * -2; p.weaponLift = 0.7; break;
      case 1: p.shift = f * 2; p.weaponReach = 4; break;
      case 2: p.shift = f * 4; p.weaponReach = 11; break;
      default: p.shift = f * 1; p.weaponReach = 2; break;
    }
    if (phase == 2) {
      // A white arc of the blow in front of the figure.
      const Vec centre = o + Vec{24, 28} + f * 14;
      const Vec side{-f.y, f.x};
      for (int i = 0; i < 9; ++i) {
        const double s = -1 + i / 4.0;
        const Vec a = centre + side * (s * 14) + f * (6 * (1 - s * s));
        const Vec b = centre + side * ((s + 0.25) * 14) + f * (6 * (1 - (s + 0.25) * (s + 0.25)));
        if (i < 8) c.line(a, b, 3, Rgba{255, 255, 255, 150});
      }
    }
  } else if (kind == "defense") {
    p.shield = true;
    p.shift = f * -2;
  } else if (kind == "hurt") {
    p.flash = true;
    p.shift = Vec{3, 0};
  } else if (kind == "excitation") {
    p.cheer = true;
    p.shift = Vec{0, -2};
  } else if (kind == "dead") {
    p.lying = true;
    p.fade = 0.35;
    p.step = frame % 2;
    p.shift = Vec{0, frame % 2 ? 1.0 : 0.0};
  } else {
    note = kind;
  }
  if (look.beast) {
    // A beast carries no army character.
    drawBeast(c, o, look, f, p);
    if (!note.empty()) c.text(note, o + Vec{24, 5}, 8, Rgba{255, 255, 255, 255}, 1, kInk);
    MarkPlace none;
    none.size = 0;
    return none;
  }
  return drawFigure(c, o, look, f, p, note, withMark);
}

}  // namespace

void drawUnitFrame(Canvas& c, double ox, double oy, const UnitLook& look, const std::string& kind,
                   const std::string& facing, int frame, int frames) {
  if (facing != "right") {
    drawPose(c, ox, oy, look, kind, facing, frame, frames, true);
    return;
  }
  // Facing right: the left-facing figure mirrored, and the character over it
  // upright where the mirror puts the chest.
  const bool big = kind == "attack";
  const int size = big ? 64 : 48;
  const double margin = big ? 8 : 0;
  Canvas t(size, size);
  MarkPlace mark = drawPose(t, margin, margin, look, kind, "left", frame, frames, false);
  const int x0 = static_cast<int>(std::lround(ox - margin)), y0 = static_cast<int>(std::lround(oy - margin));
  c.draw(t, x0, y0, true);
  mark.centre = Vec{x0 + size - mark.centre.x, y0 + mark.centre.y};
  drawMark(c, look, mark);
}

}  // namespace resgen
