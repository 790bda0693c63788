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
  std::uint32_t x = seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return (x & 0xffffff) / double(0x1000000);
}

// Rises, holds and fades over the run of the effect.
double envelope(double t) { return std::clamp(std::sin(kPi * std::clamp(t, 0.0, 1.0)) * 1.3, 0.0, 1.0); }

Rgba scaleAlpha(Rgba c, double k) { return withAlpha(c, static_cast<int>(c.a * std::clamp(k, 0.0, 1.0))); }

void flame(Canvas& c, Vec base, double h, double w, Rgba col) {
  std::vector<Vec> pts;
  for (int i = 0; i <= 16; ++i) {
    const double a = kPi * i / 16.0;
    const double r = std::sin(a);
    pts.push_back({base.x + std::cos(a) * w, base.y - r * r * h * 0.25});
  }
  pts.push_back({base.x, base.y - h});
  c.fillPolygon(pts, col);
}

void fireFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const double x = s * (0.2 + 0.6 * rnd(seed, i));
    const double flick = 0.75 + 0.25 * std::sin(t * 20 + i * 1.7);
    const double h = s * 0.55 * e * flick * (0.6 + 0.4 * rnd(seed, i + 50));
    const Vec b{x, s * 0.82};
    flame(c, b, h, s * 0.09, Rgba{200, 40, 10, static_cast<std::uint8_t>(200 * e)});
    flame(c, b, h * 0.7, s * 0.06, Rgba{255, 150, 30, static_cast<std::uint8_t>(220 * e)});
    flame(c, b, h * 0.4, s * 0.035, Rgba{255, 240, 140, static_cast<std::uint8_t>(230 * e)});
  }
  for (int i = 0; i < 10; ++i) {  // embers
    const double y = s * (0.8 - 0.7 * std::fmod(t + rnd(seed, i + 90), 1.0));
    c.fillCircle({s * rnd(seed, i + 70), y}, s * 0.015 + 0.6, Rgba{255, 200, 80, static_cast<std::uint8_t>(230 * e)});
  }
}

void waterFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.62};
  for (int k = 0; k < 3; ++k) {
    const double r = s * (0.08 + 0.38 * std::fmod(t + k / 3.0, 1.0));
    c.strokeCircle(o, r, s * 0.035, Rgba{90, 170, 255, static_cast<std::uint8_t>(210 * e * (1 - r / (s * 0.5)))});
  }
  for (int i = 0; i < 9; ++i) {
    const double a = -kPi * (0.1 + 0.8 * rnd(seed, i));
    const double d = s * 0.42 * t;
    const Vec p = o + Vec{std::cos(a) * d, std::sin(a) * d + s * 0.6 * t * t};
    c.fillCircle(p, s * 0.03 + 0.8, Rgba{170, 220, 255, static_cast<std::uint8_t>(230 * e)});
  }
  c.fillEllipse(o, s * 0.22 * e, s * 0.08 * e, Rgba{40, 110, 220, static_cast<std::uint8_t>(150 * e)});
}

void windFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Vec o{s / 2, s / 2};
  for (int k = 0; k < 4; ++k) {
    const double r0 = s * (0.12 + 0.09 * k);
    const double start = t * 9 + k * 1.4 + rnd(seed, k) * 2;
    std::vector<Vec> arc;
    for (int i = 0; i <= 14; ++i) {
      const double a = start + i * 0.2;
      const double r = r0 + i * s * 0.006;
      arc.push_back(o + Vec{std::cos(a) * r, std::sin(a) * r * 0.7});
    }
    for (std::size_t i = 0; i + 1 < arc.size(); ++i)
      c.line(arc[i], arc[i + 1], s * 0.03 + 0.5,
             Rgba{150, 240, 210, static_cast<std::uint8_t>(230 * e * (0.4 + 0.6 * i / arc.size()))});
  }
}

void mountainFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  for (int i = 0; i < 6; ++i) {
    const double delay = rnd(seed, i) * 0.4;
    const double u = std::clamp((t - delay) / 0.5, 0.0, 1.0);
    const double x = s * (0.2 + 0.6 * rnd(seed, i + 10));
    const double y = s * (-0.1 + 0.8 * u * u);
    const double r = s * (0.06 + 0.05 * rnd(seed, i + 20));
    std::vector<Vec> rock;
    for (int k = 0; k < 6; ++k) {
      const double a = k * kPi / 3 + rnd(seed, i * 7 + k);
      rock.push_back({x + std::cos(a) * r, y + std::sin(a) * r * 0.8});
    }
    c.fillPolygon(rock, Rgba{125, 95, 60, static_cast<std::uint8_t>(255 * e)});
    c.fillCircle({x - r * 0.3, y - r * 0.3}, r * 0.3, Rgba{180, 150, 110, static_cast<std::uint8_t>(200 * e)});
  }
  c.fillEllipse({s / 2, s * 0.82}, s * 0.4 * t, s * 0.08 * t, Rgba{170, 140, 100, static_cast<std::uint8_t>(140 * e)});
}

void goodFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  const Vec o{s / 2, s * 0.55};
  c.fillEllipse(o, s * 0.32, s * 0.32, Rgba{255, 230, 120, static_cast<std::uint8_t>(70 * e)});
  c.strokeCircle(o, s * (0.15 + 0.25 * t), s * 0.02 + 0.5, Rgba{255, 240, 170, static_cast<std::uint8_t>(200 * e)});
  for (int i = 0; i < 10; ++i) {
    const double x = s * (0.15 + 0.7 * rnd(seed, i));
    const double y = s * (0.9 - 0.8 * std::fmod(t * 1.3 + rnd(seed, i + 30), 1.0));
    const double r = s * 0.04;
    const Rgba gold{255, 235, 110, static_cast<std::uint8_t>(240 * e)};
    c.line({x - r, y}, {x + r, y}, 1.3, gold);
    c.line({x, y - r}, {x, y + r}, 1.3, gold);
  }
}

void statusFrame(Canvas& c, double s, double t, std::uint32_t seed) {
  const double e = envelope(t);
  for (int i = 0; i < 3; ++i) {
    const double x = s * (0.25 + 0.25 * i);
    const double y = s * (0.8 - 0.5 * std::fmod(t + rnd(seed, i) * 0.3 + i * 0.2, 1.0));
    const Rgba col{255, 200, 70, static_cast<std::uint8_t>(230 * e)};
    c.fillPolygon({{x, y - s * 0.12}, {x - s * 0.08, y}, {x + s * 0.08, y}}, col);
    c.fillRect(x - s * 0.03, y, s * 0.06, s * 0.1, col);
  }
}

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

}  // namespace

Canvas drawEffectFrame(const EffectSheet& sheet, const std::string& prefix, double t, int size) {
  Canvas c(size, size);
  const std::uint32_t seed = hashOf(sheet.res + "/" + prefix);
  const double s = size;
  const std::string& f = sheet.flavour;
  if (f == "fire") fireFrame(c, s, t, seed);
  else if (f == "water") waterFrame(c, s, t, seed);
  else if (f == "wind") windFrame(c, s, t, seed);
  else if (f == "mountain") mountainFrame(c, s, t, seed);
  else if (f == "good") goodFrame(c, s, t, seed);
  else if (f == "status") statusFrame(c, s, t, seed);
  else hostileFrame(c, s, t, seed);
  // A prefix other than the sheet's own name (a status variant) gets a ring,
  // so the two sets of frames on one sheet look apart.
  if (prefix != sheet.res)
    c.strokeCircle({s / 2, s / 2}, s * 0.44, 1.5, Rgba{255, 255, 255, static_cast<std::uint8_t>(120 * envelope(t))});
  return c;
}

Canvas drawStripFrame(const FrameStrip& strip, int n) {
  Canvas c(48, 48);
  const double t = (n - 0.5) / std::max(1, strip.length);
  const double e = envelope(t);
  if (strip.folder == "quelt/aa") {
    // A diagonal slash sweeping from the upper right to the lower left.
    const double reach = 0.25 + 0.75 * std::min(1.0, t * 1.6);
    const Vec a{42, 6}, b{6, 42};
    const Vec end = a + (b - a) * reach;
    c.line(a, end, 7, Rgba{255, 255, 255, static_cast<std::uint8_t>(120 * e)});
    c.line(a, end, 3, Rgba{255, 250, 200, static_cast<std::uint8_t>(255 * e)});
    c.fillCircle(end, 4 * e + 1, Rgba{255, 230, 120, static_cast<std::uint8_t>(230 * e)});
    return c;
  }
  // Special attacks: one look per picture set, coloured by its number.
  const std::uint32_t h = hashOf(strip.id);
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
      for (int k = 3; k >= 1; --k) c.fillCircle({x - k * 5.0, 24}, 5.0 - k, scaleAlpha(col, e * 0.4));
      c.fillCircle({x, 24}, 9 * (0.6 + 0.4 * e), scaleAlpha(col, e));
      c.fillCircle({x, 24}, 4, scaleAlpha(core, e));
      break;
    }
    case 2: {  // a lightning bolt striking right
      std::vector<Vec> bolt;
      for (int i = 0; i <= 6; ++i) bolt.push_back({2 + i * 7.5, 24 + ((i % 2) ? -8.0 : 8.0) * (i ? 1 : 0)});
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
