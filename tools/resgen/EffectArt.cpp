// Effect frames: strategy and status effects by element, the physical
// attack's diagonal slash and the special attacks' picture sequences (drawn
// heading right; the map turns them for the other facings).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Art.h"
#include "Hash.h"

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A fixed pseudo-random number in [0, 1) for (seed, i).
double rnd(std::uint32_t seed, int i) {
  // The result depends on the two arguments alone, with no state kept between calls. A drawing
  // that passes the same seed for each frame therefore gets the same throws, and its particles
  // keep their places while only t moves them. Callers add offsets to i (i + 50, i + 70) to get a
  // different throw for each property of one particle.
  std::uint32_t x = seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  // Keeps the low 24 bits and divides by 2^24, so the largest result is 16777215 / 16777216. It
  // stays below 1, as the phases fed to fmod expect.
  return (x & 0xffffff) / double(0x1000000);
}

// Rises, holds and fades over the run of the effect.
double envelope(double t) { return std::clamp(std::sin(kPi * std::clamp(t, 0.0, 1.0)) * 1.3, 0.0, 1.0); }

// Limits k before multiplying, so the result is never more opaque than the colour passed in.
// faded, below, limits the product instead and can raise a half-clear colour when k is above 1.
Rgba scaleAlpha(Rgba c, double k) { return withAlpha(c, static_cast<int>(c.a * std::clamp(k, 0.0, 1.0))); }

// A tongue of fire standing on `base`, 2w wide and h high. The outline runs from the right foot to
// the left one and then up to the tip. The foot is arched, not flat: at the middle it rises h / 4,
// which leaves a hollow under the flame.
void flame(Canvas& c, Vec base, double h, double w, Rgba col) {
  std::vector<Vec> pts;
  for (int i = 0; i <= 16; ++i) {
    const double a = kPi * i / 16.0;
    const double r = std::sin(a);
    pts.push_back({base.x + std::cos(a) * w, base.y - r * r * h * 0.25});
  }
  // The tip has to come after the whole foot: the outline then closes from the tip back to the
  // right foot without crossing itself.
  pts.push_back({base.x, base.y - h});
  c.fillPolygon(pts, col);
}

// Also serves as the lower layer of greatFire.
void fireFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  // envelope clips a sine scaled by 1.3, so e is 1 from about t = 0.28 to t = 0.72 and falls to
  // nothing at both ends. It never leaves 0 to 1, which keeps products such as 200 * e within a
  // byte when they are cast below.
  const double e = envelope(t);
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const double x = s * (0.2 + 0.6 * rnd(seed, i));
    // Runs between 0.5 and 1, with i shifting the phase so that neighbouring flames do not flicker
    // in step. With the other factors at their highest, a flame is 0.55 s tall and reaches up to
    // 0.27 s from the top.
    const double flick = 0.75 + 0.25 * std::sin(t * 20 + i * 1.7);
    const double h = s * 0.55 * e * flick * (0.6 + 0.4 * rnd(seed, i + 50));
    const Vec b{x, s * 0.82};
    // Three flames on one foot, the widest and darkest first, so that the smaller orange and
    // yellow ones lie on top of it as a hot core.
    flame(c, b, h, s * 0.09, Rgba{200, 40, 10, static_cast<std::uint8_t>(200 * e)});
    flame(c, b, h * 0.7, s * 0.06, Rgba{255, 150, 30, static_cast<std::uint8_t>(220 * e)});
    flame(c, b, h * 0.4, s * 0.035, Rgba{255, 240, 140, static_cast<std::uint8_t>(230 * e)});
  }
  for (int i = 0; i < 10; ++i) {  // embers
    // y grows downwards, so subtracting the phase makes an ember rise, from 0.8 s to 0.1 s. fmod
    // sends it back to the foot when it reaches the top, and the throw gives each ember its own
    // start.
    const double y = s * (0.8 - 0.7 * std::fmod(t + rnd(seed, i + 90), 1.0));
    c.fillCircle({s * rnd(seed, i + 70), y}, s * 0.015 + 0.6, Rgba{255, 200, 80, static_cast<std::uint8_t>(230 * e)});
  }
}

void waterFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.62};
  for (int k = 0; k < 3; ++k) {
    // The three rings are a third of a cycle apart, so one is small while another is wide. Each
    // grows from 0.08 s to 0.46 s and then starts again.
    const double r = s * (0.08 + 0.38 * std::fmod(t + k / 3.0, 1.0));
    // The last factor thins a ring as it widens, from 0.84 at the smallest radius to 0.08 at the
    // largest. The radius has to stay under s * 0.5: beyond it the alpha would turn negative, and
    // casting a negative double to a byte is undefined.
    c.strokeCircle(o, r, s * 0.035, Rgba{90, 170, 255, static_cast<std::uint8_t>(210 * e * (1 - r / (s * 0.5)))});
  }
  for (int i = 0; i < 9; ++i) {
    // Negative angles point up the picture; the range runs from 18 to 162 degrees above the
    // horizontal, so no drop starts downwards.
    const double a = -kPi * (0.1 + 0.8 * rnd(seed, i));
    const double d = s * 0.42 * t;
    // The t * t term is the pull of gravity. A drop thrown straight up is highest near t = 0.35,
    // about 0.07 s above the pool, and by t = 1 it is 0.18 s below it.
    const Vec p = o + Vec{std::cos(a) * d, std::sin(a) * d + s * 0.6 * t * t};
    c.fillCircle(p, s * 0.03 + 0.8, Rgba{170, 220, 255, static_cast<std::uint8_t>(230 * e)});
  }
  c.fillEllipse(o, s * 0.22 * e, s * 0.08 * e, Rgba{40, 110, 220, static_cast<std::uint8_t>(150 * e)});
}

void mountainFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  for (int i = 0; i < 6; ++i) {
    const double delay = rnd(seed, i) * 0.4;
    // Each rock waits for its delay and then falls for half the run. The delay is below 0.4, so
    // the last rock has landed by t = 0.9. The clamp holds a rock at its start before its turn and
    // on the ground afterwards.
    const double u = std::clamp((t - delay) / 0.5, 0.0, 1.0);
    const double x = s * (0.2 + 0.6 * rnd(seed, i + 10));
    // u * u makes the fall speed up. A rock starts above the picture at -0.1 s and comes to rest
    // at 0.7 s.
    const double y = s * (-0.1 + 0.8 * u * u);
    const double r = s * (0.06 + 0.05 * rnd(seed, i + 20));
    std::vector<Vec> rock;
    for (int k = 0; k < 6; ++k) {
      // The throw shifts a corner by less than 1 radian, while corners are kPi / 3 (about 1.047)
      // apart. They therefore keep their order round the rock and the outline cannot cross itself;
      // a larger shift would break that.
      const double a = k * kPi / 3 + rnd(seed, i * 7 + k);
      rock.push_back({x + std::cos(a) * r, y + std::sin(a) * r * 0.8});
    }
    c.fillPolygon(rock, Rgba{125, 95, 60, static_cast<std::uint8_t>(255 * e)});
    c.fillCircle({x - r * 0.3, y - r * 0.3}, r * 0.3, Rgba{180, 150, 110, static_cast<std::uint8_t>(200 * e)});
  }
  c.fillEllipse({s / 2, s * 0.82}, s * 0.4 * t, s * 0.08 * t, Rgba{170, 140, 100, static_cast<std::uint8_t>(140 * e)});
}

// Puffs wheel round the centre on flattened circles, swelling and drifting up as t grows. This is
// the drawing of the last row of kFamilies, so it also stands in for a family that has no row.
void hostileFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  for (int i = 0; i < 8; ++i) {
    const double a = t * 5 + i * kPi / 4 + rnd(seed, i);
    const double r = s * (0.12 + 0.18 * rnd(seed, i + 40));
    const Vec p{s / 2 + std::cos(a) * r, s * 0.5 + std::sin(a) * r * 0.6 - s * 0.1 * t};
    c.fillCircle(p, s * (0.07 + 0.05 * t), Rgba{140, 60, 170, static_cast<std::uint8_t>(150 * e)});
  }
  c.fillCircle({s / 2, s / 2}, s * 0.08, Rgba{220, 170, 255, static_cast<std::uint8_t>(200 * e)});
}

// A byte of alpha from a share.
std::uint8_t alpha(double k) { return static_cast<std::uint8_t>(std::clamp(k, 0.0, 1.0) * 255); }
// Takes the colour's own alpha as a share and scales it by k, then limits the product to 0 to 1.
// Callers can therefore multiply several shares together without checking the range.
Rgba faded(Rgba c, double k) { return withAlpha(c, alpha(k * c.a / 255.0)); }

// An arrow with its point at `tip`, pointing along `dir` (length `len`).
void arrow(Canvas& c, Vec tip, Vec dir, double len, double width, Rgba col) {
  // `dir` must have length 1, because the head, the shaft and this sideways vector are all scaled
  // from it.
  const Vec side{-dir.y, dir.x};
  c.fillPolygon({tip, tip - dir * (len * 0.45) + side * (width * 1.3), tip - dir * (len * 0.45) - side * (width * 1.3)},
                col);
  // The shaft starts at 0.4 of the length, inside the head, which ends at 0.45. The small overlap
  // keeps a gap from showing between them.
  c.line(tip - dir * (len * 0.4), tip - dir * len, width, col);
}

// A polygon of n corners round a centre.
std::vector<Vec> ring(Vec o, double r, int n, double turn, double squash = 1) {
  // The squash is applied after the turn and to y only. A ring with squash 0.6 therefore looks
  // like a circle lying on the ground and turning there, not like a tilting oval.
  std::vector<Vec> pts;
  for (int i = 0; i < n; ++i) {
    const double a = turn + 2 * kPi * i / n;
    pts.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r * squash});
  }
  return pts;
}
void strokePolygon(Canvas& c, const std::vector<Vec>& pts, double width, Rgba col) {
  // The remainder joins the last corner to the first. An empty list never enters the loop, so
  // there is no division by zero.
  for (std::size_t i = 0; i < pts.size(); ++i) c.line(pts[i], pts[(i + 1) % pts.size()], width, col);
}

// ---- the elements -----------------------------------------------------------

// A whirlwind: a funnel of grey-white rings turning, leaves and dust in it.
void windFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Rgba air{228, 238, 232, 255}, dust{176, 164, 130, 255};
  for (int k = 0; k < 7; ++k) {
    const double u = k / 6.0;  // 0 at the foot, 1 at the top
    // Multiplying by u pins the foot of the funnel and lets the top swing the widest.
    const double sway = std::sin(t * 7 + u * 3) * s * 0.06 * u;
    const Vec o{s / 2 + sway, s * (0.86 - 0.7 * u)};
    // The rings widen with the square of the height, from 0.10 s at the foot to 0.40 s at the top,
    // which gives the funnel its flared shape.
    const double rx = s * (0.06 + 0.3 * u * u + 0.04), ry = rx * 0.28;
    std::vector<Vec> arc;
    const double spin = t * 16 + k * 0.9;
    for (int i = 0; i <= 16; ++i) {
      // Sixteen steps of 0.3 make 4.8 radians, about three quarters of a turn. The gap that is
      // left makes the turning visible; a closed ring would seem to stand still.
      const double a = spin + i * 0.3;
      arc.push_back(o + Vec{std::cos(a) * rx, std::sin(a) * ry});
    }
    // The strokes grow more opaque towards the end that leads the turn, from 0.35 to about 0.92,
    // so each arc seems to trail off behind itself. Testing i + 1 also avoids the unsigned wrap
    // that size() - 1 gives on an empty list.
    for (std::size_t i = 0; i + 1 < arc.size(); ++i)
      c.line(arc[i], arc[i + 1], s * 0.022 + 0.6, faded(air, e * (0.35 + 0.65 * i / arc.size())));
  }
  for (int i = 0; i < 6; ++i) {  // leaves and dust carried round
    const double a = t * 12 + i * 1.05, u = rnd(seed, i);
    const Vec p{s / 2 + std::cos(a) * s * (0.1 + 0.25 * u), s * (0.8 - 0.6 * u) + std::sin(a) * s * 0.05};
    c.fillEllipse(p, s * 0.025 + 0.6, s * 0.012 + 0.5, faded(i % 2 ? Rgba{90, 150, 60, 255} : dust, e));
  }
}

// Thunder: a dark cloud overhead and forked bolts striking down, a flash
// where they land.
void thunderFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Rgba cloud{52, 50, 70, 255}, bolt{255, 250, 170, 255}, glow{250, 230, 90, 255};
  for (int i = 0; i < 5; ++i)
    c.fillCircle({s * (0.18 + 0.16 * i), s * (0.14 + 0.04 * std::sin(i * 2.0))}, s * 0.12, faded(cloud, e * 0.9));
  // The flash changes bolt five times in a run: bolts 0, 1, 2, 0, 1 for t from 0 up to 1. At t =
  // 0.5 the product 2.5 is cut to 2, so the third bolt is lit. The others stay faintly visible at
  // a quarter strength.
  const int strike = static_cast<int>(t * 5) % 3;  // which bolt flashes now
  for (int b = 0; b < 3; ++b) {
    const double on = b == strike ? 1 : 0.25;
    Vec p{s * (0.3 + 0.2 * b + 0.06 * (rnd(seed, b) - 0.5)), s * 0.2};
    for (int k = 0; k < 6; ++k) {
      // Even steps go left and odd ones right, so a bolt zigzags but hardly strays from its
      // column. Six steps of 0.12 s take it from 0.2 s down to 0.92 s.
      const Vec q{p.x + (k % 2 ? 1 : -1) * s * (0.04 + 0.05 * rnd(seed, b * 10 + k)), p.y + s * 0.12};
      c.line(p, q, s * 0.05, faded(glow, e * on * 0.5));
      c.line(p, q, s * 0.022 + 0.5, faded(bolt, e * on));
      // Each stroke starts where the previous one ended. After the loop p is the point where the
      // bolt lands, and the flash below relies on that.
      p = q;
    }
    if (b == strike) c.fillCircle(p, s * 0.12 * e, faded(glow, 0.7 * e));
  }
}

// ---- the martial arts ---------------------------------------------------------

// Flying swords: silver blades streaking in from every side to the target.
void swordsFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Vec o{s / 2, s / 2};
  const Rgba blade{226, 236, 250, 255}, edge{110, 150, 230, 255}, hilt{214, 170, 60, 255};
  for (int k = 0; k < 9; ++k) {
    const double a = -kPi / 2 + 2 * kPi * k / 9 + t * 1.5;
    // The distance shrinks from 0.46 s to 0.12 s and then starts again. The next line takes 0.12 s
    // off, so a tip flies from 0.34 s out to the centre itself. k / 9.0 spreads the blades over
    // the cycle, so they arrive one after another.
    const double d = s * (0.46 - 0.34 * std::fmod(t * 1.4 + k / 9.0, 1.0));
    const Vec dir{-std::cos(a), -std::sin(a)};  // towards the centre
    const Vec tip = o - dir * (d - s * 0.12);
    const Vec side{-dir.y, dir.x};
    const double len = s * 0.2, w = s * 0.025 + 0.4;
    // The fourth point lies slightly behind the two sides (1.05 of the length), which gives the
    // blade a blunt point at the hilt end.
    c.fillPolygon({tip, tip - dir * len + side * w, tip - dir * (len * 1.05), tip - dir * len - side * w},
                  faded(blade, e));
    c.line(tip, tip - dir * len, 0.8, faded(edge, e));
    c.line(tip - dir * len + side * w * 2, tip - dir * len - side * w * 2, 1.4, faded(hilt, e));
  }
  c.strokeCircle(o, s * 0.1 * e, 1.2, faded(edge, e));
}

// A palm's force: golden hand prints pressing out in waves.
void palmFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Rgba gold{250, 200, 60, 255}, core{255, 244, 190, 255};
  const Vec o{s / 2, s * 0.55};
  for (int k = 0; k < 3; ++k) {
    const double u = std::fmod(t * 1.5 + k / 3.0, 1.0);
    // Width and opacity both shrink with 1 - u, so a wave has faded out by the time it is widest
    // and its jump back to the centre is not seen.
    c.strokeCircle(o, s * (0.1 + 0.36 * u), s * 0.03 * (1 - u) + 0.5, faded(gold, e * (1 - u)));
  }
  const double r = s * (0.12 + 0.06 * e);
  c.fillEllipse(o, r, r * 1.1, faded(gold, e * 0.9));  // the palm
  // Subtracting 1.5 centres the four fingers over the palm, at -0.825 r, -0.275 r, 0.275 r and
  // 0.825 r. The thumb is the separate ellipse after the loop.
  for (int f = 0; f < 4; ++f)                          // four fingers and a thumb
    c.fillEllipse(o + Vec{(f - 1.5) * r * 0.55, -r * 1.45}, r * 0.22, r * 0.55, faded(gold, e * 0.9));
  c.fillEllipse(o + Vec{-r * 1.15, -r * 0.2}, r * 0.25, r * 0.5, faded(gold, e * 0.9));
  c.fillEllipse(o, r * 0.55, r * 0.6, faded(core, e));
}

// A sweeping blow: broad crescents of white and sky blue passing across.
void sweepFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Rgba white{250, 252, 255, 255}, sky{120, 200, 250, 255};
  for (int k = 0; k < 3; ++k) {
    // Runs from -0.2 s to 1.1 s. At both ends the whole crescent lies outside the picture, so its
    // jump back to the left is not seen.
    const double x = s * (-0.2 + 1.3 * std::fmod(t + k * 0.3, 1.0));
    const double y = s * (0.3 + 0.2 * k);
    std::vector<Vec> moon;
    for (int i = 0; i <= 12; ++i) {
      const double a = -kPi / 2 + kPi * i / 12.0;
      moon.push_back({x + std::cos(a) * s * 0.14, y + std::sin(a) * s * 0.2});
    }
    // The inner edge is walked backwards, from the lower end to the upper one, so that both arcs
    // form one outline. Walked the same way as the outer edge, the outline would cross itself.
    for (int i = 12; i >= 0; --i) {
      const double a = -kPi / 2 + kPi * i / 12.0;
      moon.push_back({x - s * 0.05 + std::cos(a) * s * 0.1, y + std::sin(a) * s * 0.16});
    }
    c.fillPolygon(moon, faded(k % 2 ? sky : white, e * 0.85));
    c.line({x - s * 0.3, y}, {x, y}, 1.2, faded(sky, e * 0.5));  // its wake
  }
}

// A staff's blows: green bamboo staves striking from side to side, a star
// where each lands.
void staffFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Rgba bamboo{110, 180, 70, 255}, node{60, 120, 40, 255}, star{255, 236, 120, 255};
  // The run is cut into six blows, and the staves drawn are numbers blow, blow + 1 and blow + 2.
  // At t = 0.5 these are 3, 4 and 5. A sixth of the run later number 4 moves up to k = 0, so a
  // staff appears faint, grows stronger, and strikes at full strength before it vanishes.
  const int blow = static_cast<int>(t * 6);
  for (int k = 0; k < 3; ++k) {
    const int b = blow + k;
    // The throws hang on the number of the staff and not on k, so a staff keeps its angle and its
    // place while it moves up through the three.
    const double a = kPi * (0.15 + 0.7 * rnd(seed, b));
    const Vec hit{s * (0.35 + 0.3 * rnd(seed, b + 40)), s * (0.4 + 0.3 * rnd(seed, b + 80))};
    const Vec dir{std::cos(a), -std::sin(a)};
    const double fade = e * (1 - k * 0.3);
    c.line(hit, hit + dir * (s * 0.5), s * 0.045 + 0.5, faded(bamboo, fade));
    for (int n = 1; n <= 3; ++n) {
      const Vec m = hit + dir * (s * 0.125 * n);
      c.line(m - Vec{-dir.y, dir.x} * (s * 0.03), m + Vec{-dir.y, dir.x} * (s * 0.03), 1.2, faded(node, fade));
    }
    if (k == 0) c.fillPolygon(ring(hit, s * 0.09, 10, t * 3, 1), faded(star, e));
  }
}

// ---- given back -------------------------------------------------------------------

// A heal: a soft green glow and pale crosses rising.
void healFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Rgba green{110, 230, 120, 255}, pale{230, 255, 230, 255};
  c.fillEllipse({s / 2, s * 0.6}, s * 0.3, s * 0.3, faded(green, e * 0.25));
  for (int i = 0; i < 8; ++i) {
    const double x = s * (0.2 + 0.6 * rnd(seed, i));
    // The crosses rise from 0.9 s to 0.1 s and then begin again at the bottom; 1.2 cycles in a run
    // keep some of them in view at every height.
    const double y = s * (0.9 - 0.8 * std::fmod(t * 1.2 + rnd(seed, i + 30), 1.0));
    const double r = s * 0.045;
    c.line({x - r, y}, {x + r, y}, s * 0.025 + 0.6, faded(i % 2 ? green : pale, e));
    c.line({x, y - r}, {x, y + r}, s * 0.025 + 0.6, faded(i % 2 ? green : pale, e));
  }
}

// Spirit given back or drained: blue-violet orbs spiralling up.
void spiritFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Rgba blue{90, 120, 255, 255}, violet{190, 150, 255, 255};
  for (int i = 0; i < 8; ++i) {
    const double a = t * 9 + i * kPi / 4;
    const double u = std::fmod(t + i / 8.0, 1.0);
    // The spiral narrows as it climbs, from a radius of 0.22 s at the bottom to 0.11 s at the top.
    const Vec p{s / 2 + std::cos(a) * s * 0.22 * (1 - u * 0.5), s * (0.85 - 0.7 * u)};
    c.fillCircle(p, s * 0.04 + 0.8, faded(i % 2 ? blue : violet, e));
    c.fillCircle(p, s * 0.016 + 0.4, faded(Rgba{240, 240, 255, 255}, e));
  }
}

// ---- raised --------------------------------------------------------------------------

// Rising arrows over a glow of the ability's colour.
void risingArrows(Canvas& c, double s, double t, Rgba col, int n) {
  const double e = envelope(t);
  for (int i = 0; i < n; ++i) {
    // Places each arrow in the middle of one of n equal columns: with n = 3 they stand at 0.3 s,
    // 0.5 s and 0.7 s.
    const double x = s * (0.2 + 0.6 * (i + 0.5) / n);
    const double y = s * (0.95 - 0.75 * std::fmod(t * 1.3 + i * 0.37, 1.0));
    // The tip is put half a length above y, so the arrow is centred on y while it moves.
    arrow(c, {x, y - s * 0.1}, {0, -1}, s * 0.2, s * 0.03 + 0.6, faded(col, e));
  }
}

void mightFrame(Canvas& c, double s, double t, std::uint32_t) {  // a red aura like flames
  const double e = envelope(t);
  const Rgba red{240, 70, 50, 255};
  for (int i = 0; i < 7; ++i) {
    // The height swings between 0.10 s and 0.40 s. It stays above zero, so a tongue never turns
    // upside down.
    const double x = s * (0.2 + 0.1 * i), h = s * (0.25 + 0.15 * std::sin(t * 14 + i * 1.3));
    c.fillPolygon({{x - s * 0.05, s * 0.85}, {x, s * 0.85 - h}, {x + s * 0.05, s * 0.85}}, faded(red, e * 0.6));
  }
  // Takes the plain t and not e, since risingArrows works out its own envelope; a faded colour
  // here would be dimmed twice.
  risingArrows(c, s, t, Rgba{255, 140, 80, 255}, 3);
}

void cheerFrame(Canvas& c, double s, double t, std::uint32_t) {  // pennants waving, bursts of yellow
  const double e = envelope(t);
  const Rgba yellow{255, 220, 60, 255}, pole{150, 110, 60, 255};
  for (int k = 0; k < 3; ++k) {
    const double x = s * (0.22 + 0.28 * k), wave = std::sin(t * 12 + k) * s * 0.03;
    c.line({x, s * 0.85}, {x, s * 0.3}, 1.4, faded(pole, e));
    // The two corners on the pole stay fixed and only the outer point moves with `wave`, so the
    // cloth seems to flap from the pole.
    c.fillPolygon({{x, s * 0.3}, {x + s * 0.18, s * 0.36 + wave}, {x, s * 0.44}}, faded(yellow, e));
  }
  for (int i = 0; i < 3; ++i)
    c.fillPolygon(ring({s * (0.3 + 0.2 * i), s * (0.2 + 0.1 * std::sin(t * 9 + i))}, s * 0.05, 8, t * 4, 1),
                  faded(Rgba{255, 250, 200, 255}, e));
}

void guardFrame(Canvas& c, double s, double t, std::uint32_t) {  // a blue hexagonal shield closing round
  const double e = envelope(t);
  const Rgba blue{90, 170, 255, 255}, pale{200, 230, 255, 255};
  const Vec o{s / 2, s / 2};
  // The radius follows the envelope: 0.4 s while the effect fades in, 0.3 s at full strength, and
  // wide again as it fades out.
  const auto hex = ring(o, s * (0.3 + 0.1 * (1 - e)), 6, kPi / 6);
  c.fillPolygon(hex, faded(blue, e * 0.25));
  strokePolygon(c, hex, s * 0.03 + 0.6, faded(blue, e));
  strokePolygon(c, ring(o, s * 0.2, 6, kPi / 6 + t), 1, faded(pale, e));
}

void vigourFrame(Canvas& c, double s, double t, std::uint32_t) {  // an orange starburst pulsing
  const double e = envelope(t);
  const Vec o{s / 2, s / 2};
  const double pulse = 0.75 + 0.25 * std::sin(t * 18);
  std::vector<Vec> star;
  for (int i = 0; i < 24; ++i) {
    const double a = kPi * i / 12 + t;
    // Long and short corners alternate, which makes twelve spikes out of the 24 points. `pulse`
    // scales both between half and full size, so the star keeps its shape.
    const double r = s * (i % 2 ? 0.12 : 0.4) * pulse;
    star.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r});
  }
  c.fillPolygon(star, faded(Rgba{255, 150, 40, 255}, e * 0.85));
  c.fillCircle(o, s * 0.09, faded(Rgba{255, 240, 180, 255}, e));
}

void auraFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // a golden pillar of light
  const double e = envelope(t);
  const Rgba gold{255, 214, 90, 255};
  for (int k = 0; k < 4; ++k) {
    // The columns share one axis and get narrower by 0.07 s each, from 0.34 s to 0.13 s. Their
    // faint layers add up towards the middle, which makes the pillar brightest at its core.
    const double w = s * (0.34 - 0.07 * k);
    c.fillRoundRect(s / 2 - w / 2, 0, w, s * 0.9, w / 2, faded(gold, e * 0.18));
  }
  c.fillEllipse({s / 2, s * 0.88}, s * 0.3, s * 0.07, faded(gold, e * 0.6));
  for (int i = 0; i < 10; ++i) {
    const double x = s * (0.3 + 0.4 * rnd(seed, i));
    const double y = s * (0.9 - 0.85 * std::fmod(t * 1.6 + rnd(seed, i + 20), 1.0));
    c.fillCircle({x, y}, s * 0.018 + 0.6, faded(Rgba{255, 250, 210, 255}, e));
  }
}

void hasteFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // sky-blue speed streaks
  const double e = envelope(t);
  const Rgba sky{130, 220, 255, 255};
  for (int i = 0; i < 7; ++i) {
    const double y = s * (0.2 + 0.1 * i);
    const double x = s * (-0.3 + 1.4 * std::fmod(t * 2 + rnd(seed, i), 1.0));
    c.line({x - s * 0.35, y}, {x, y}, s * 0.02 + 0.6, faded(sky, e * 0.9));
    arrow(c, {x + s * 0.06, y}, {1, 0}, s * 0.1, s * 0.015 + 0.5, faded(Rgba{230, 250, 255, 255}, e));
  }
}

void cleanseFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // white sparkles falling, a clean ring
  const double e = envelope(t);
  const Rgba white{250, 250, 255, 255};
  c.strokeCircle({s / 2, s / 2}, s * (0.1 + 0.3 * t), s * 0.02 + 0.6, faded(white, e));
  for (int i = 0; i < 10; ++i) {
    const double x = s * (0.15 + 0.7 * rnd(seed, i));
    const double y = s * (0.1 + 0.8 * std::fmod(t * 1.4 + rnd(seed, i + 10), 1.0));
    const double r = s * 0.035;
    c.line({x - r, y - r}, {x + r, y + r}, 1, faded(white, e));
    c.line({x - r, y + r}, {x + r, y - r}, 1, faded(white, e));
  }
}

void renewFrame(Canvas& c, double s, double t, std::uint32_t) {  // a green circling arrow
  const double e = envelope(t);
  const Rgba green{70, 220, 170, 255};
  const Vec o{s / 2, s / 2};
  const double r = s * 0.3, start = t * 8;
  std::vector<Vec> arc;
  for (int i = 0; i <= 20; ++i) {
    // Twenty steps of 0.26 make 5.2 radians, about 298 degrees. The rest of the circle is left
    // open for the arrowhead.
    const double a = start + i * 0.26;
    arc.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r});
  }
  for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], s * 0.04 + 0.6, faded(green, e));
  const double a = start + 20 * 0.26;
  // The tip sits 0.3 radians past the end of the arc, and the direction is the circle's tangent
  // there, pointing the way the angle grows. It already has length 1, as arrow needs.
  arrow(c, o + Vec{std::cos(a + 0.3) * r, std::sin(a + 0.3) * r}, {-std::sin(a), std::cos(a)}, s * 0.14, s * 0.04,
        faded(green, e));
}

// ---- lowered ---------------------------------------------------------------------------

// Dark arrows pressing down.
void sinkingArrows(Canvas& c, double s, double t, Rgba col, int n) {
  const double e = envelope(t);
  for (int i = 0; i < n; ++i) {
    const double x = s * (0.2 + 0.6 * (i + 0.5) / n);
    // Adding the phase where risingArrows subtracts it turns the motion downwards. The tip below
    // is likewise put under y.
    const double y = s * (0.1 + 0.75 * std::fmod(t * 1.3 + i * 0.37, 1.0));
    arrow(c, {x, y + s * 0.1}, {0, 1}, s * 0.2, s * 0.03 + 0.6, faded(col, e));
  }
}

void weakenFrame(Canvas& c, double s, double t, std::uint32_t) {  // a dark red weight pressing down
  const double e = envelope(t);
  const double y = s * (0.1 + 0.25 * t);
  c.fillRoundRect(s * 0.3, y, s * 0.4, s * 0.22, s * 0.05, faded(Rgba{90, 30, 40, 255}, e));
  c.fillRect(s * 0.45, y - s * 0.08, s * 0.1, s * 0.09, faded(Rgba{90, 30, 40, 255}, e));
  sinkingArrows(c, s, t, Rgba{200, 60, 80, 255}, 3);
}

void dismayFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // a grey rain cloud drooping
  const double e = envelope(t);
  const Rgba cloud{120, 124, 136, 255}, rain{150, 170, 200, 255};
  for (int i = 0; i < 4; ++i)
    c.fillCircle({s * (0.28 + 0.15 * i), s * (0.24 + 0.03 * std::sin(i * 1.7)) + s * 0.05 * t}, s * 0.12,
                 faded(cloud, e));
  for (int i = 0; i < 8; ++i) {
    const double x = s * (0.22 + 0.56 * rnd(seed, i));
    const double y = s * (0.4 + 0.5 * std::fmod(t * 2 + rnd(seed, i + 9), 1.0));
    c.line({x, y}, {x - s * 0.01, y + s * 0.07}, 1.2, faded(rain, e));
  }
}

void breachFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // a shield cracking into falling shards
  const double e = envelope(t);
  const Rgba steel{150, 170, 190, 255}, crack{40, 30, 30, 255};
  const Vec o{s / 2, s * 0.45};
  // The shield is whole until t = 0.4. From then on `fall` grows evenly, reaching 0.36 s at t = 1.
  const double fall = std::max(0.0, t - 0.4) * s * 0.6;
  for (int k = 0; k < 6; ++k) {
    const double a0 = kPi / 3 * k - kPi / 2, a1 = a0 + kPi / 3;
    const Vec d{std::cos(a0 + kPi / 6), std::sin(a0 + kPi / 6)};
    // A shard slides out along the middle of its own sector and drops at its own rate, 0.5 to 1.5
    // times `fall`. While `fall` is 0 the six sectors fit together without gaps.
    const Vec shift = d * (fall * 0.3) + Vec{0, fall * (0.5 + rnd(seed, k))};
    c.fillPolygon({o + shift, o + shift + Vec{std::cos(a0), std::sin(a0)} * (s * 0.28),
                   o + shift + Vec{std::cos(a1), std::sin(a1)} * (s * 0.28)},
                  faded(steel, e));
    c.line(o + shift, o + shift + Vec{std::cos(a0), std::sin(a0)} * (s * 0.28), 1.2, faded(crack, e));
  }
}

void dullFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // sparks dimming as they fall
  const double e = envelope(t);
  for (int i = 0; i < 12; ++i) {
    // One phase drives both the height and the colour, so a spark is orange at the top and has
    // gone brown when it reaches the bottom.
    const double u = std::fmod(t * 1.2 + rnd(seed, i), 1.0);
    const Vec p{s * (0.2 + 0.6 * rnd(seed, i + 30)), s * (0.2 + 0.7 * u)};
    c.fillCircle(p, s * 0.025 + 0.5, faded(mix(Rgba{255, 170, 60, 255}, Rgba{90, 70, 60, 255}, u), e));
  }
  sinkingArrows(c, s, t, Rgba{170, 110, 60, 255}, 2);
}

void blightFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // dark fog swirling, motes sinking
  const double e = envelope(t);
  for (int i = 0; i < 7; ++i) {
    const double a = t * 4 + i * 0.9;
    c.fillEllipse({s / 2 + std::cos(a) * s * 0.2, s * 0.55 + std::sin(a) * s * 0.1}, s * 0.16, s * 0.09,
                  faded(Rgba{50, 30, 60, 255}, e * 0.5));
  }
  for (int i = 0; i < 8; ++i)
    c.fillCircle({s * (0.2 + 0.6 * rnd(seed, i)), s * (0.15 + 0.75 * std::fmod(t + rnd(seed, i + 5), 1.0))},
                 s * 0.02 + 0.5, faded(Rgba{170, 120, 200, 255}, e));
}

// ---- statuses laid on the foe ------------------------------------------------------------

void confuseFrame(Canvas& c, double s, double t, std::uint32_t) {  // stars wheeling round a spiral
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.35};
  std::vector<Vec> spiral;
  for (int i = 0; i <= 30; ++i) {
    // Each step adds 0.4 radians and 0.012 s of radius, so the spiral makes nearly two turns and
    // ends 0.36 s from the middle.
    const double a = t * 10 + i * 0.4, r = s * 0.012 * i;
    spiral.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r * 0.6});
  }
  for (std::size_t i = 0; i + 1 < spiral.size(); ++i)
    c.line(spiral[i], spiral[i + 1], 1.6, faded(Rgba{200, 110, 230, 255}, e));
  for (int k = 0; k < 4; ++k) {
    // The minus sign makes these wheel against the spiral.
    const double a = -t * 8 + k * kPi / 2;
    c.fillPolygon(ring(o + Vec{std::cos(a) * s * 0.3, std::sin(a) * s * 0.12}, s * 0.06, 10, a, 1),
                  faded(Rgba{255, 230, 70, 255}, e));
  }
}

void paralyseFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // yellow lightning bands binding
  const double e = envelope(t);
  const Rgba zap{255, 240, 90, 255};
  for (int b = 0; b < 3; ++b) {
    const double y = s * (0.3 + 0.2 * b), rx = s * 0.3, ry = s * 0.08;
    Vec prev;
    for (int i = 0; i <= 18; ++i) {
      const double a = t * 12 + i * kPi / 9;
      // The whole part of t * 10 shifts the index, so the jags change ten times in a run and the
      // bands crackle instead of just turning. The factor 40 leaves room for i (up to 18) plus
      // that shift (up to 10), so the bands do not share throws.
      const double j = (rnd(seed, b * 40 + i + static_cast<int>(t * 10)) - 0.5) * s * 0.05;
      const Vec p{s / 2 + std::cos(a) * rx, y + std::sin(a) * ry + j};
      // The first point has no stroke to join; it only sets `prev`.
      if (i) c.line(prev, p, 1.4, faded(zap, e));
      prev = p;
    }
  }
}

void sealFrame(Canvas& c, double s, double t, std::uint32_t) {  // paper talismans closing in, red seals on them
  const double e = envelope(t);
  const Vec o{s / 2, s / 2};
  for (int k = 0; k < 4; ++k) {
    // The slips move in from 0.38 s to 0.18 s while circling. Only their centres turn: each slip
    // is an upright rectangle.
    const double a = t * 4 + k * kPi / 2, d = s * (0.38 - 0.2 * t);
    const Vec p = o + Vec{std::cos(a) * d, std::sin(a) * d};
    c.fillRect(p.x - s * 0.06, p.y - s * 0.1, s * 0.12, s * 0.2, faded(Rgba{246, 232, 190, 255}, e));
    c.strokeCircle(p, s * 0.035, 1.2, faded(Rgba{200, 30, 30, 255}, e));
    c.line(p + Vec{0, s * 0.05}, p + Vec{0, s * 0.09}, 1, faded(Rgba{200, 30, 30, 255}, e));
  }
}

void poisonFrame(Canvas& c, double s, double t, std::uint32_t seed) {  // a green cloud and bubbles rising
  const double e = envelope(t);
  const Rgba toxic{120, 200, 60, 255}, dark{60, 110, 40, 255};
  for (int i = 0; i < 5; ++i)
    c.fillCircle({s * (0.25 + 0.12 * i), s * (0.7 + 0.04 * std::sin(t * 6 + i))}, s * 0.12, faded(dark, e * 0.5));
  for (int i = 0; i < 9; ++i) {
    const double u = std::fmod(t * 1.3 + rnd(seed, i), 1.0);
    // u lifts the bubble and widens it together, from 0.8 s and small at the bottom to 0.2 s and
    // larger at the top.
    c.strokeCircle({s * (0.2 + 0.6 * rnd(seed, i + 20)), s * (0.8 - 0.6 * u)}, s * (0.02 + 0.03 * u) + 0.8, 1.2,
                   faded(toxic, e));
  }
}

void stunFrame(Canvas& c, double s, double t, std::uint32_t) {  // a blow's burst, stars circling overhead
  const double e = envelope(t);
  c.fillPolygon(ring({s / 2, s * 0.55}, s * 0.25 * (1 - t * 0.5), 12, 0, 1), faded(Rgba{255, 255, 255, 255}, e * 0.35));
  for (int k = 0; k < 3; ++k) {
    const double a = t * 12 + k * 2 * kPi / 3;
    c.fillPolygon(ring({s / 2 + std::cos(a) * s * 0.22, s * 0.2 + std::sin(a) * s * 0.06}, s * 0.05, 10, a, 1),
                  faded(Rgba{255, 250, 190, 255}, e));
  }
}

// ---- the arrays and the four beasts ---------------------------------------------------------

// The eight trigrams: rings of broken and whole bars turning round a
// glowing centre on the ground.
void arrayFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Vec o{s / 2, s / 2};
  const Rgba teal{80, 220, 200, 255}, gold{240, 200, 80, 255};
  strokePolygon(c, ring(o, s * 0.44, 8, t * 2, 0.6), s * 0.012 + 0.8, faded(teal, e));
  strokePolygon(c, ring(o, s * 0.3, 8, -t * 2, 0.6), s * 0.012 + 0.8, faded(gold, e));
  for (int k = 0; k < 8; ++k) {
    const double a = t * 2 + kPi / 4 * k;
    // The bars circle at 0.37 s, between the outer octagon at 0.44 s and the inner one at 0.3 s,
    // with the same 0.6 squash. All three must share that squash to seem to lie on one plane.
    const Vec p = o + Vec{std::cos(a) * s * 0.37, std::sin(a) * s * 0.37 * 0.6};
    for (int bar = 0; bar < 3; ++bar) {
      const double y = p.y + (bar - 1) * s * 0.022;
      // The three bits of k choose the broken bars, so the eight signs all differ. For k = 5
      // (binary 101) the upper and lower bars are broken and the middle one is whole; k = 0 has
      // three whole bars.
      const bool broken = ((k >> bar) & 1) != 0;
      if (broken) {
        c.line({p.x - s * 0.04, y}, {p.x - s * 0.01, y}, 1.3, faded(gold, e));
        c.line({p.x + s * 0.01, y}, {p.x + s * 0.04, y}, 1.3, faded(gold, e));
      } else {
        c.line({p.x - s * 0.04, y}, {p.x + s * 0.04, y}, 1.3, faded(gold, e));
      }
    }
  }
  c.fillEllipse(o, s * 0.1 * e, s * 0.06 * e, faded(Rgba{230, 255, 250, 255}, e));
}

// The black tortoise: a dark water whirl round shell plates.
void tortoiseFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.55};
  for (int k = 0; k < 4; ++k) {
    const double r = s * (0.15 + 0.08 * k);
    std::vector<Vec> arc;
    for (int i = 0; i <= 12; ++i) {
      const double a = t * 6 * (k % 2 ? 1 : -1) + i * 0.4 + k;
      arc.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r * 0.55});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 2, faded(Rgba{30, 90, 110, 255}, e));
  }
  for (int k = 0; k < 7; ++k) {
    // The first plate takes the centre and the other six stand round it, 60 degrees apart.
    const Vec p = k == 0 ? o : o + Vec{std::cos(k * kPi / 3) * s * 0.11, std::sin(k * kPi / 3) * s * 0.07};
    c.fillPolygon(ring(p, s * 0.06, 6, 0, 0.65), faded(Rgba{50, 70, 60, 255}, e));
    strokePolygon(c, ring(p, s * 0.06, 6, 0, 0.65), 1, faded(Rgba{120, 200, 170, 255}, e));
  }
}

// A serpent of beads along an S, its head leading: the azure dragon in
// teal, the fire dragon in flame.
void serpent(Canvas& c, double s, double t, Rgba body, Rgba belly) {
  const double e = envelope(t);
  Vec head;
  // Counts down from the tail to the head, so each bead covers the one behind it and the head lies
  // on top.
  for (int i = 14; i >= 0; --i) {
    // Each bead runs 0.05 behind the one before it, so the tail trails the head by 0.7.
    const double u = t * 1.2 - i * 0.05;
    // At the start the beads behind the head have a negative u, for which fmod would give a
    // negative rest and a place off the left edge. Adding 1 prevents that: u = -0.7 becomes 0.3.
    // The sine takes u without wrapping, so the wave itself runs on smoothly.
    const Vec p{s * (0.1 + 0.8 * std::fmod(u + 1, 1.0)), s * (0.5 + 0.25 * std::sin(u * 9))};
    const double r = s * (0.03 + 0.05 * (1 - i / 14.0));
    c.fillCircle(p, r, faded(body, e));
    c.fillCircle(p + Vec{0, r * 0.3}, r * 0.5, faded(belly, e));
    if (i == 0) head = p;
  }
  c.fillPolygon({head + Vec{s * 0.1, 0}, head + Vec{-s * 0.02, -s * 0.06}, head + Vec{-s * 0.02, s * 0.06}},
                faded(body, e));
  c.line(head + Vec{0, -s * 0.05}, head + Vec{-s * 0.08, -s * 0.12}, 1.2, faded(belly, e));  // horn
}
void dragonFrame(Canvas& c, double s, double t, std::uint32_t) {
  serpent(c, s, t, Rgba{40, 170, 150, 255}, Rgba{200, 240, 200, 255});
}

// The white tiger: three claw slashes of white and a golden glow.
void tigerFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  c.fillEllipse({s / 2, s / 2}, s * 0.35, s * 0.3, faded(Rgba{255, 220, 120, 255}, e * 0.3));
  // The slashes are drawn out to their full length by t = 0.5 and then stay until the envelope
  // fades them.
  const double reach = std::min(1.0, t * 2);
  for (int k = 0; k < 3; ++k) {
    const Vec a{s * (0.25 + 0.15 * k), s * 0.15}, b{s * (0.15 + 0.15 * k), s * 0.85};
    c.line(a, a + (b - a) * reach, s * 0.04 + 0.6, faded(Rgba{250, 250, 255, 255}, e));
  }
}

// The vermilion bird: two wings of flame opening round a bright body.
void firebirdFrame(Canvas& c, double s, double t, std::uint32_t) {
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.5};
  // The wings spread from 0.4 to fully open near t = 0.42 and are back at 0.4 from t = 0.83 on,
  // where the clamp holds them.
  const double open = 0.4 + 0.6 * std::sin(kPi * std::clamp(t * 1.2, 0.0, 1.0));
  for (int side = -1; side <= 1; side += 2)
    for (int f = 0; f < 4; ++f) {
      // Measured from straight up, with `side` mirroring the wing. At full spread the outermost
      // feather (f = 3) stands 1.55 radians from the vertical, almost level.
      const double a = -kPi / 2 + side * (0.5 + 0.35 * f) * open;
      const Vec tip = o + Vec{std::cos(a) * s * (0.42 - 0.05 * f), std::sin(a) * s * (0.35 - 0.04 * f)};
      c.fillPolygon({o, tip + Vec{0, s * 0.05}, tip, o + Vec{side * s * 0.05, s * 0.05}},
                    faded(f % 2 ? Rgba{255, 140, 30, 255} : Rgba{220, 40, 30, 255}, e));
    }
  c.fillEllipse(o, s * 0.07, s * 0.12, faded(Rgba{255, 230, 120, 255}, e));
  c.fillPolygon({o + Vec{0, s * 0.1}, o + Vec{-s * 0.06, s * 0.35}, o + Vec{s * 0.06, s * 0.35}},
                faded(Rgba{230, 80, 30, 255}, e));  // the tail
}

// The flames go first so that the serpent is seen in front of them.
void greatFire(Canvas& c, double s, double t, std::uint32_t seed) {
  fireFrame(c, s, t, seed);
  serpent(c, s, t, Rgba{240, 100, 30, 255}, Rgba{255, 220, 110, 255});
}

// Every family's name on the contact sheet and its drawing.
struct FamilyArt {
  EffectFamily family;
  const char* name;
  // One signature for all drawings: canvas, side length in pixels, time and seed. Those that use
  // no throws leave the seed unnamed, yet must still accept it to fit the table.
  void (*draw)(Canvas&, double, double, std::uint32_t);
};
// Rows are found by their family and not by position, so their order is free except for the last
// one, which artOf falls back on. A new family needs a row here, or it is named and drawn as that
// last row.
const FamilyArt kFamilies[] = {
    {EffectFamily::Fire, "火", fireFrame},           {EffectFamily::Water, "水", waterFrame},
    {EffectFamily::Wind, "风", windFrame},           {EffectFamily::Earth, "地", mountainFrame},
    {EffectFamily::Thunder, "雷", thunderFrame},     {EffectFamily::Swords, "飞剑", swordsFrame},
    {EffectFamily::Palm, "掌力", palmFrame},         {EffectFamily::Sweep, "横扫", sweepFrame},
    {EffectFamily::Staff, "棒法", staffFrame},       {EffectFamily::Heal, "治疗", healFrame},
    {EffectFamily::Spirit, "精神", spiritFrame},     {EffectFamily::Might, "增攻", mightFrame},
    {EffectFamily::Cheer, "士气", cheerFrame},       {EffectFamily::Guard, "增防", guardFrame},
    {EffectFamily::Vigour, "爆发", vigourFrame},     {EffectFamily::Aura, "全能", auraFrame},
    {EffectFamily::Haste, "疾行", hasteFrame},       {EffectFamily::Cleanse, "净化", cleanseFrame},
    {EffectFamily::Renew, "再动", renewFrame},       {EffectFamily::Weaken, "削弱", weakenFrame},
    {EffectFamily::Dismay, "沮丧", dismayFrame},     {EffectFamily::Breach, "破防", breachFrame},
    {EffectFamily::Dull, "迟钝", dullFrame},         {EffectFamily::Blight, "衰败", blightFrame},
    {EffectFamily::Confuse, "混乱", confuseFrame},   {EffectFamily::Paralyse, "麻痹", paralyseFrame},
    {EffectFamily::Seal, "封咒", sealFrame},         {EffectFamily::Poison, "中毒", poisonFrame},
    {EffectFamily::Stun, "晕眩", stunFrame},         {EffectFamily::Array, "阵法", arrayFrame},
    {EffectFamily::Tortoise, "玄武", tortoiseFrame}, {EffectFamily::Dragon, "青龙", dragonFrame},
    {EffectFamily::Tiger, "白虎", tigerFrame},       {EffectFamily::Firebird, "朱雀", firebirdFrame},
    {EffectFamily::Curse, "诅咒", hostileFrame},
};
const FamilyArt& artOf(EffectFamily f) {
  for (const FamilyArt& a : kFamilies)
    if (a.family == f) return a;
  // Returning a row in every case lets the callers use the reference without a check.
  return kFamilies[std::size(kFamilies) - 1];
}

}  // namespace

// Points to a string literal in the table, so it stays valid for the whole run and must not be
// freed.
const char* effectFamilyName(EffectFamily family) { return artOf(family).name; }

Canvas drawEffectFrame(const EffectSheet& sheet, const std::string& prefix, double t, int size) {
  Canvas c(size, size);
  // t is left out of the seed, so all frames of one sequence share their throws and the particles
  // move smoothly from frame to frame. The prefix is part of it, so two sequences on one sheet are
  // seeded from different text.
  const std::uint32_t seed = hashOf(sheet.res + "/" + prefix);
  const double s = size;
  // The area effect of a fire strategy is a dragon of flame over the flames.
  if (sheet.family == EffectFamily::Fire && sheet.large)
    greatFire(c, s, t, seed);
  else
    artOf(sheet.family).draw(c, s, t, seed);
  // A prefix other than the sheet's own name (a status variant) gets a ring,
  // so the two sets of frames on one sheet look apart.
  if (prefix != sheet.res)
    c.strokeCircle({s / 2, s / 2}, s * 0.44, 1.5, Rgba{255, 255, 255, static_cast<std::uint8_t>(120 * envelope(t))});
  return c;
}

Canvas drawStripFrame(const FrameStrip& strip, int n) {
  Canvas c(48, 48);
  // Takes the middle of the frame's share of the run, with n counted from 1. For a length of 4 the
  // frames fall at 0.125, 0.375, 0.625 and 0.875, so none lands on 0 or 1, where the envelope
  // would leave it blank. max avoids dividing by zero when the length is 0.
  const double t = (n - 0.5) / std::max(1, strip.length);
  const double e = envelope(t);
  if (strip.folder == "quelt/aa") {
    // A diagonal slash sweeping from the upper right to the lower left.
    const double reach = 0.25 + 0.75 * std::min(1.0, t * 1.6);
    // Fixed points on the 48 by 48 canvas made above; they have to change along with its size.
    const Vec a{42, 6}, b{6, 42};
    // The slash is a quarter drawn at the start and reaches the far corner at t = 0.625; the rest
    // of the run only fades it.
    const Vec end = a + (b - a) * reach;
    c.line(a, end, 7, Rgba{255, 255, 255, static_cast<std::uint8_t>(120 * e)});
    c.line(a, end, 3, Rgba{255, 250, 200, static_cast<std::uint8_t>(255 * e)});
    c.fillCircle(end, 4 * e + 1, Rgba{255, 230, 120, static_cast<std::uint8_t>(230 * e)});
    return c;
  }
  // Special attacks: one look per picture set, coloured by its number.
  const std::uint32_t h = hashOf(strip.id);
  // Hue and shape come from the same hash. As 360 is a multiple of 4, the shape follows from the
  // hue: a hash of 1000 gives hue 280 and shape 0, and 280 % 4 is 0 too. Two ids with the same hue
  // therefore also share a shape.
  const Rgba col = hsv(h % 360, 0.75, 1.0);
  const Rgba core{255, 255, 240, 255};
  switch (h % 4) {
    case 0: {  // a crescent sweeping rightwards
      const double x = 8 + 30 * t;
      std::vector<Vec> moon;
      for (int i = 0; i <= 16; ++i) {
        const double a = -kPi / 2 + kPi * i / 16.0;
        moon.push_back({x + std::cos(a) * 14, 24 + std::sin(a) * 18});
      }
      // Back along a smaller arc set 5 pixels to the left, which closes the crescent in one
      // outline.
      for (int i = 16; i >= 0; --i) {
        const double a = -kPi / 2 + kPi * i / 16.0;
        moon.push_back({x - 5 + std::cos(a) * 10, 24 + std::sin(a) * 15});
      }
      c.fillPolygon(moon, scaleAlpha(col, e));
      c.line({x + 8, 12}, {x + 8, 36}, 1.5, scaleAlpha(core, e));
      break;
    }
    case 1: {  // an energy ball flying right
      const double x = 6 + 36 * t;
      // Three fainter balls trail behind, the farthest first: radius 2 at 15 pixels, 3 at 10 and 4
      // at 5. The ball itself is drawn afterwards and covers their near ends.
      for (int k = 3; k >= 1; --k) c.fillCircle({x - k * 5.0, 24}, 5.0 - k, scaleAlpha(col, e * 0.4));
      c.fillCircle({x, 24}, 9 * (0.6 + 0.4 * e), scaleAlpha(col, e));
      c.fillCircle({x, 24}, 4, scaleAlpha(core, e));
      break;
    }
    case 2: {  // a lightning bolt striking right
      std::vector<Vec> bolt;
      // The first point sits on the middle line at y = 24; after it the points alternate between
      // 16 and 32, 7.5 pixels apart, up to x = 47.
      for (int i = 0; i <= 6; ++i) bolt.push_back({2 + i * 7.5, 24 + ((i % 2) ? -8.0 : 8.0) * (i ? 1 : 0)});
      // The bolt grows one stroke at a time: one at the start, four at t = 0.5, all six from t =
      // 5/6. The second test in the loop keeps i + 1 within the list when `shown` reaches 7 at t =
      // 1.
      const int shown = 1 + static_cast<int>(t * 6);
      for (int i = 0; i < shown && i + 1 < static_cast<int>(bolt.size()); ++i) {
        c.line(bolt[i], bolt[i + 1], 5, scaleAlpha(col, e));
        c.line(bolt[i], bolt[i + 1], 2, scaleAlpha(core, e));
      }
      break;
    }
    default: {  // a whirl
      const double spin = t * 2 * kPi * 1.5;
      for (int k = 0; k < 3; ++k) {
        std::vector<Vec> arc;
        for (int i = 0; i <= 10; ++i) {
          const double a = spin + k * 2 * kPi / 3 + i * 0.22;
          // The radius grows from 6 to 20 pixels along the arm, so each of the three arms curls
          // outwards and stays within the 24 pixels from the centre to the edge.
          arc.push_back({24 + std::cos(a) * (6 + i * 1.4), 24 + std::sin(a) * (6 + i * 1.4)});
        }
        for (std::size_t i = 0; i + 1 < arc.size(); ++i) c.line(arc[i], arc[i + 1], 3, scaleAlpha(col, e));
      }
      c.fillCircle({24, 24}, 4, scaleAlpha(core, e));
      break;
    }
  }
  return c;
}

}  // namespace resgen
