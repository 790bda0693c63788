#include "Music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <span>

#include "Hash.h"
#include "MusicAnalysis.h"

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kMusicRate;

// A small deterministic random source.
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed * 2654435761u + 0x9e3779b9u) {
    if (s == 0) s = 1;
  }
  std::uint32_t bits() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double uni() { return (bits() & 0xffffff) / double(0x1000000); }  // 0 .. 1
  double noise() { return uni() * 2 - 1; }                          // -1 .. 1
  int pick(int n) { return static_cast<int>(bits() % static_cast<std::uint32_t>(n)); }
  bool chance(double p) { return uni() < p; }
};

// ---- the mix: a stereo circular buffer -------------------------------------------

struct Mix {
  std::vector<float> l, r;
  explicit Mix(std::size_t n) : l(n, 0.0f), r(n, 0.0f) {}
  std::size_t size() const { return l.size(); }
  // Adds at sample `i` (wrapping), panned -1 (left) .. 1 (right).
  void add(std::size_t i, double x, double gl, double gr) {
    while (i >= l.size()) i -= l.size();
    l[i] += static_cast<float>(x * gl);
    r[i] += static_cast<float>(x * gr);
  }
};

struct Pan {
  double l, r;
  explicit Pan(double p) : l(std::cos((p + 1) * kPi / 4)), r(std::sin((p + 1) * kPi / 4)) {}
};

// A sine of fixed frequency by rotation (a sine call per sample and partial
// would dominate the composing time).
struct Osc {
  double c = 1, s = 0, cr, sr;
  explicit Osc(double freq, double phase = 0)
      : c(std::cos(phase)),
        s(std::sin(phase)),
        cr(std::cos(2 * kPi * freq / kRate)),
        sr(std::sin(2 * kPi * freq / kRate)) {}
  // The sine at the current sample; advances by one.
  double next() {
    const double out = s;
    const double c2 = c * cr - s * sr;
    s = s * cr + c * sr;
    c = c2;
    return out;
  }
};

// The sine and cosine of a phase that advances by a step that may change
// from sample to sample (a vibrato, a slide), by rotation: the step's own
// sine and cosine from their series (the steps stay below a third of a
// radian, where the error is below a millionth), and the length kept at one.
struct Phasor {
  double c = 1, s = 0;
  void advance(double step) {
    const double d2 = step * step;
    const double cd = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30)), sd = step * (1 - d2 / 6 * (1 - d2 / 20));
    const double c2 = c * cd - s * sd;
    s = s * cd + c * sd;
    c = c2;
    const double fix = 1.5 - 0.5 * (c * c + s * s);
    c *= fix;
    s *= fix;
  }
};

std::size_t at(double seconds) { return static_cast<std::size_t>(std::max(0.0, seconds) * kRate); }

// ---- voices ---------------------------------------------------------------------

// A plucked string (Karplus-Strong): a noise burst circulating in a delay line
// one period long, through a loss filter. `ring` is how long it takes to fall
// by 60 dB; `tremolo` re-plucks the string that often (a pipa's rolled
// fingers) while the note lasts; `bend` is a guzheng's pressed vibrato.
struct PluckNote {
  double start, length, freq, amp, pan;
  double ring = 1.5;
  double bright = 0.6;  // 0 .. 1: a soft or a sharp attack
  double tremolo = 0;   // seconds between re-plucks; 0 = one pluck
  double bend = 0;      // vibrato depth, a fraction of the pitch
};

void pluck(Mix& m, Rng& rnd, const PluckNote& n) {
  const double period = kRate / n.freq;
  std::size_t size = 1;
  while (size < static_cast<std::size_t>(period) + 4) size <<= 1;
  std::vector<double> line(size, 0.0);
  const std::size_t mask = size - 1;
  const double g = std::pow(0.001, 1.0 / (n.freq * n.ring));
  const Pan pan(n.pan);
  auto excite = [&](std::size_t w, double amp) {
    // Low-passed noise, with the notch of a pluck a seventh along the string.
    const int len = static_cast<int>(period);
    std::vector<double> burst(static_cast<std::size_t>(len) + 1);
    double lp = 0;
    for (auto& b : burst) {
      lp += (0.15 + 0.85 * n.bright) * (rnd.noise() - lp);
      b = lp;
    }
    const int notch = std::max(1, len / 7);
    for (int k = 0; k < len; ++k) {
      const double v =
          burst[static_cast<std::size_t>(k)] - (k >= notch ? burst[static_cast<std::size_t>(k - notch)] : 0);
      // Into the stretch of the line the next period reads.
      line[(w + size - static_cast<std::size_t>(len) + static_cast<std::size_t>(k)) & mask] += v * amp;
    }
  };
  const std::size_t total = at(n.length + n.ring * 0.8);
  const std::size_t noteEnd = at(n.length);
  const std::size_t s0 = at(n.start);
  const std::size_t tremStep = n.tremolo > 0 ? std::max<std::size_t>(at(n.tremolo), 1) : 0;
  std::size_t w = 0;
  excite(w, 1.0);
  double prev = 0, dcIn = 0, dcOut = 0;
  Osc vib(5.2);
  for (std::size_t i = 0; i < total; ++i) {
    if (tremStep && i > 0 && i < noteEnd && i % tremStep == 0) excite(w, 0.55);
    double d = period - 0.5;
    if (n.bend > 0) {
      const double ramp = std::min(1.0, i / (0.3 * kRate));
      d /= 1 + n.bend * ramp * vib.next();
    }
    const double rp = static_cast<double>(w + size) - d;
    const auto ri = static_cast<std::size_t>(rp);
    const double fr = rp - static_cast<double>(ri);
    const double y = line[ri & mask] * (1 - fr) + line[(ri + 1) & mask] * fr;
    const double out = g * 0.5 * (y + prev);
    prev = y;
    line[w & mask] = out;
    ++w;
    // Damp the string after the note's time when it rolls (a pipa is stopped).
    double env = 1;
    if (tremStep && i > noteEnd) env = std::exp(-double(i - noteEnd) / (0.08 * kRate));
    // DC blocker.
    const double x = out * env;
    dcOut = x - dcIn + 0.995 * dcOut;
    dcIn = x;
    m.add(s0 + i, dcOut * n.amp, pan.l, pan.r);
  }
}

// The erhu: a bowed string's harmonics shaped by the snake-skin body, with a
// slow bow attack, a slide from the note before and a vibrato that grows in.
struct BowNote {
  double start, length, freq, amp, pan;
  double fromFreq = 0;  // the note slid from (0: none)
  double attack = 0.12;
};

double bodyResonance(double f) {
  const double a = (f - 750) / 320, b = (f - 2500) / 700;
  return 0.7 + 1.4 * std::exp(-a * a) + 0.6 * std::exp(-b * b);
}

void bow(Mix& m, Rng& rnd, const BowNote& n) {
  const double release = 0.18;
  const std::size_t total = at(n.length + release);
  const std::size_t s0 = at(n.start);
  int harmonics = std::clamp(static_cast<int>(6000 / n.freq), 1, 14);
  std::array<double, 15> weight{};
  double norm = 0;
  for (int k = 1; k <= harmonics; ++k) {
    weight[static_cast<std::size_t>(k)] = bodyResonance(n.freq * k) / std::pow(k, 0.9);
    norm += weight[static_cast<std::size_t>(k)];
  }
  const Pan pan(n.pan);
  const double vibRate = 5.3 + rnd.uni() * 0.8;
  Osc vib(vibRate, rnd.uni() * 6);
  // The swell: half a sine over the note's time (at least 0.2 s).
  const double swellTime = std::max(0.2, n.length);
  Osc swell(0.5 / swellTime);
  Phasor phase;
  double lp = 0;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = i / kRate;
    double f = n.freq;
    if (n.fromFreq > 0 && t < 0.07) f = n.fromFreq * std::pow(n.freq / n.fromFreq, t / 0.07);
    const double depth = 0.007 * std::clamp((t - 0.2) / 0.4, 0.0, 1.0);
    f *= 1 + depth * vib.next();
    phase.advance(2 * kPi * f / kRate);
    // sin(k x) by the recurrence sin((k+1)x) = 2 cos x sin(kx) - sin((k-1)x).
    const double s1 = phase.s, c2 = 2 * phase.c;
    double sPrev = 0, sK = s1, sum = 0;
    for (int k = 1; k <= harmonics; ++k) {
      sum += weight[static_cast<std::size_t>(k)] * sK;
      const double next = c2 * sK - sPrev;
      sPrev = sK;
      sK = next;
    }
    double env = std::min(1.0, t / n.attack);
    env = env * env * (3 - 2 * env);
    if (t > n.length) env *= std::exp(-(t - n.length) / (release / 4));
    // The bow's swell through a long note.
    const double sw = swell.next();
    env *= 0.85 + (t < swellTime ? 0.15 * sw : 0.0);
    lp += 0.3 * (rnd.noise() - lp);
    m.add(s0 + i, (sum / norm + lp * 0.05) * env * n.amp, pan.l, pan.r);
  }
}

// The dizi: nearly a sine, with a little of the membrane's buzz, breath noise
// and a vibrato; `grace` starts the note with a flick from the tone above.
struct FluteNote {
  double start, length, freq, amp, pan;
  double graceFreq = 0;
};

void flute(Mix& m, Rng& rnd, const FluteNote& n) {
  const double release = 0.09;
  const std::size_t total = at(n.length + release);
  const std::size_t s0 = at(n.start);
  const Pan pan(n.pan);
  Osc vib(5.8, rnd.uni() * 6);
  Phasor phase;
  double n1 = 0, n2 = 0;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = i / kRate;
    double f = (n.graceFreq > 0 && t < 0.045) ? n.graceFreq : n.freq;
    f *= 1 + 0.005 * std::clamp((t - 0.15) / 0.3, 0.0, 1.0) * vib.next();
    phase.advance(2 * kPi * f / kRate);
    // sin 2x, 3x and 5x from sin x and cos x.
    const double s = phase.s, c = phase.c, s2 = s * s;
    const double tone = s + 0.22 * 2 * s * c + 0.09 * s * (3 - 4 * s2) + 0.04 * s * (16 * s2 * s2 - 20 * s2 + 5);
    // Breath: noise through a band around the tone's upper partials.
    n1 += 0.5 * (rnd.noise() - n1);
    n2 += 0.08 * (n1 - n2);
    const double breath = (n1 - n2);
    double env = std::min(1.0, t / 0.035);
    if (t > n.length) env *= std::exp(-(t - n.length) / (release / 4));
    const double chiff = t < 0.04 ? (1 - t / 0.04) * 0.5 : 0;
    m.add(s0 + i, (tone * 0.8 + breath * (0.18 + chiff)) * env * n.amp, pan.l, pan.r);
  }
}

// A reed: the suona's bright, nasal double reed (the brass bell's formants
// around 1.2 and 2.7 kHz, a scoop up into the note and a wide vibrato), or,
// `soft`, the sheng's mouth-organ pipes held under a tune.
struct ReedNote {
  double start, length, freq, amp, pan;
  bool soft = false;
};

double bellFormant(double f) {
  const double a = (f - 1200) / 450, b = (f - 2700) / 800;
  return 0.3 + 1.6 * std::exp(-a * a) + 0.8 * std::exp(-b * b);
}

void reed(Mix& m, Rng& rnd, const ReedNote& n) {
  const double release = n.soft ? 0.2 : 0.07, attack = n.soft ? 0.12 : 0.025;
  const std::size_t total = at(n.length + release);
  const std::size_t s0 = at(n.start);
  const int harmonics = std::clamp(static_cast<int>(5200 / n.freq), 1, 16);
  std::array<double, 17> weight{};
  double norm = 0;
  for (int k = 1; k <= harmonics; ++k) {
    const auto i = static_cast<std::size_t>(k);
    weight[i] = n.soft ? 1 / std::pow(k, 1.3) * (k % 2 ? 1.0 : 0.5) : bellFormant(n.freq * k) / std::pow(k, 0.5);
    norm += weight[i];
  }
  const Pan pan(n.pan);
  Osc vib(n.soft ? 0.7 : 6.2 + rnd.uni() * 0.6, rnd.uni() * 6);
  Phasor phase;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = i / kRate;
    double f = n.freq;
    if (!n.soft && t < 0.06) f *= std::pow(2.0, -(1 - t / 0.06) / 12);  // up from a semitone below
    f *= 1 + (n.soft ? 0.002 : 0.011 * std::clamp((t - 0.25) / 0.3, 0.0, 1.0)) * vib.next();
    phase.advance(2 * kPi * f / kRate);
    const double s1 = phase.s, c2 = 2 * phase.c;
    double sPrev = 0, sK = s1, sum = 0;
    for (int k = 1; k <= harmonics; ++k) {
      sum += weight[static_cast<std::size_t>(k)] * sK;
      const double next = c2 * sK - sPrev;
      sPrev = sK;
      sK = next;
    }
    double env = std::min(1.0, t / attack);
    if (t > n.length) env *= std::exp(-(t - n.length) / (release / 4));
    m.add(s0 + i, sum / norm * env * n.amp, pan.l, pan.r);
  }
}

// The yangqin: a hammered pair of strings, its partials a little stretched
// and dying fast, the upper ones faster, with the hammer's tick.
struct StruckNote {
  double start, freq, amp, pan;
  double ring = 0.8;  // seconds for the fundamental to fall by 1/e
};

void dulcimer(Mix& m, Rng& rnd, const StruckNote& n) {
  // Three times the ring (the fundamental 26 dB down, the upper partials
  // long gone), the last 40 ms faded out.
  const std::size_t total = at(3 * n.ring), fade = std::min(total, at(0.04));
  const std::size_t s0 = at(n.start);
  const Pan pan(n.pan);
  constexpr int kPartials = 5;
  std::vector<Osc> osc;
  double amp[kPartials + 1], decay[kPartials + 1];
  for (int k = 1; k <= kPartials; ++k) {
    osc.emplace_back(n.freq * k * (1 + 0.0007 * k * k));
    amp[k - 1] = (k % 2 ? 1.0 : 0.6) / std::pow(k, 0.8);
    decay[k - 1] = std::exp(-1 / (n.ring / (1 + 0.7 * (k - 1)) * kRate));
  }
  osc.emplace_back(n.freq * 1.0012);  // the second string of the course
  amp[kPartials] = 0.6;
  decay[kPartials] = decay[0];
  double tick = 0.5, lp = 0;
  const double tickStep = std::exp(-1 / (0.002 * kRate));
  const std::size_t tickEnd = at(0.02);  // the tick is 80 dB down by then
  for (std::size_t i = 0; i < total; ++i) {
    double x = 0;
    for (std::size_t k = 0; k < osc.size(); ++k) {
      x += osc[k].next() * amp[k];
      amp[k] *= decay[k];
    }
    if (i < tickEnd) {
      const double w = rnd.noise();
      x += (w - lp) * tick;
      lp = w;
      tick *= tickStep;
    }
    const double out = i + fade >= total ? static_cast<double>(total - i) / static_cast<double>(fade) : 1.0;
    m.add(s0 + i, x * n.amp * 0.5 * out, pan.l, pan.r);
  }
}

// The pitched part of a drum stroke, the same on every stroke (worked out once):
// `shape` of the time and the phase of a pitch falling from `base + drop` to
// `base` with the time constant `fall`.
template <class Shape>
std::vector<double> skinTone(double seconds, double base, double drop, double fall, Shape shape) {
  std::vector<double> out(at(seconds));
  double ph = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    ph += 2 * kPi * (base + drop * std::exp(-t / fall)) / kRate;
    out[i] = shape(t, ph);
  }
  return out;
}

// Drums, wood and metal.
enum class Hit { BigDrum, SmallDrum, HighDrum, Clapper, Woodblock, Cymbal, SmallGong, Gong };

void strike(Mix& m, Rng& rnd, Hit kind, double start, double amp, double pan = 0) {
  const std::size_t s0 = at(start);
  const Pan p(pan);
  switch (kind) {
    case Hit::BigDrum: {
      // A skin's fundamental dropping in pitch, its upper modes, and the
      // mallet's thump.
      static const std::vector<double> tone = skinTone(0.7, 68, 60, 0.04, [](double t, double ph) {
        return std::sin(ph) * std::exp(-t / 0.22) + 0.45 * std::sin(ph * 1.6) * std::exp(-t / 0.1) +
               0.2 * std::sin(ph * 2.9) * std::exp(-t / 0.05);
      });
      const double step = std::exp(-1 / (0.03 * kRate));
      double lp = 0, thump = 2;
      for (std::size_t i = 0; i < tone.size(); ++i) {
        lp += 0.06 * (rnd.noise() - lp);
        const double attack = std::min(1.0, static_cast<double>(i) / (0.002 * kRate));
        m.add(s0 + i, (tone[i] + lp * thump) * amp * attack, p.l, p.r);
        thump *= step;
      }
      break;
    }
    case Hit::SmallDrum: {
      static const std::vector<double> tone =
          skinTone(0.25, 210, 60, 0.02, [](double t, double ph) { return 0.6 * std::sin(ph) * std::exp(-t / 0.05); });
      const double step = std::exp(-1 / (0.05 * kRate));
      double lp = 0, snare = 0.5;
      for (std::size_t i = 0; i < tone.size(); ++i) {
        lp += 0.5 * (rnd.noise() - lp);
        m.add(s0 + i, (tone[i] + lp * snare) * amp, p.l, p.r);
        snare *= step;
      }
      break;
    }
    case Hit::Woodblock: {
      // The hollow wood's two modes and the stick's click.
      const std::size_t n = at(0.12);
      const double f = 980;
      Osc a(f), b(f * 2.63);
      const double da = std::exp(-1 / (0.022 * kRate)), db = std::exp(-1 / (0.01 * kRate));
      const double dc = std::exp(-1 / (0.0015 * kRate));
      double ea = 1, eb = 0.4, ec = 0.8, prev = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const double w = rnd.noise(), click = (w - prev) * ec;
        prev = w;
        m.add(s0 + i, (a.next() * ea + b.next() * eb + click) * amp, p.l, p.r);
        ea *= da;
        eb *= db;
        ec *= dc;
      }
      break;
    }
    case Hit::HighDrum: {
      // The bangu: a small, tight skin struck with a thin stick, a dry crack.
      const std::size_t n = at(0.07);
      Osc a(820), b(1370);
      const double da = std::exp(-1 / (0.014 * kRate)), dn = std::exp(-1 / (0.006 * kRate));
      double ea = 0.7, en = 0.9, lp = 0, prev = 0;
      for (std::size_t i = 0; i < n; ++i) {
        lp += 0.6 * (rnd.noise() - lp);
        const double band = lp - prev;
        prev = lp;
        m.add(s0 + i, (a.next() * ea + 0.4 * b.next() * ea + band * en) * amp, p.l, p.r);
        ea *= da;
        en *= dn;
      }
      break;
    }
    case Hit::Clapper: {
      // The paiban: hard wooden boards clapped, two clacks close together.
      const std::size_t n = at(0.06), second = at(0.011);
      Osc a(1850), b(2950);
      const double d = std::exp(-1 / (0.005 * kRate));
      double e1 = 1, e2 = 0, prev = 0;
      for (std::size_t i = 0; i < n; ++i) {
        if (i == second) e2 = 0.7;
        const double w = rnd.noise(), hp = w - prev;
        prev = w;
        m.add(s0 + i, (hp * 0.6 + a.next() * 0.5 + b.next() * 0.3) * (e1 + e2) * amp, p.l, p.r);
        e1 *= d;
        e2 *= d;
      }
      break;
    }
    case Hit::SmallGong: {
      // The opera's small gong: a bright "tang" whose pitch rises as it rings.
      const std::size_t n = at(0.7);
      const double ratios[] = {1.0, 1.61, 2.18};
      double ph[3] = {0, 0, 0}, env = 1, glide = 0, noiseEnv = 0.3;
      const double decay = std::exp(-1 / (0.22 * kRate)), noiseStep = std::exp(-1 / (0.004 * kRate));
      for (std::size_t i = 0; i < n; ++i) {
        glide += (0.045 - glide) * (1 / (0.08 * kRate));
        double x = 0;
        for (int k = 0; k < 3; ++k) {
          ph[k] += 2 * kPi * 640 * ratios[k] * (1 + glide) / kRate;
          x += std::sin(ph[k]) / (1 + k);
        }
        x += rnd.noise() * noiseEnv;
        noiseEnv *= noiseStep;
        m.add(s0 + i, x * env * amp * 0.6, p.l, p.r);
        env *= decay;
      }
      break;
    }
    case Hit::Cymbal: {
      // Small cymbals: bright noise and a few inharmonic partials.
      const std::size_t n = at(0.8);
      double prev = 0, env = 1;
      Osc f[] = {Osc(1730), Osc(2410), Osc(3170), Osc(4290)};
      const double decay = std::exp(-1 / (0.13 * kRate));
      for (std::size_t i = 0; i < n; ++i) {
        const double w = rnd.noise();
        const double hp = w - prev;
        prev = w;
        double metal = 0;
        for (Osc& o : f) metal += o.next();
        m.add(s0 + i, (hp * 0.4 + metal * 0.08) * env * amp, p.l, p.r);
        env *= decay;
      }
      break;
    }
    case Hit::Gong: {
      // A large gong: inharmonic partials swelling and dying slowly, the
      // lowest sinking a little in pitch.
      const std::size_t n = at(4.5);
      const double ratios[] = {1.0, 1.52, 2.03, 2.71, 3.39, 4.23, 5.1};
      const double base = 96;
      // Partial k: a sine (the lowest by its own phase, for the glide), a
      // swell 1 - e^(-t / (0.01 + 0.05 k)) and a decay e^(-t / (1.6 - 0.17 k)).
      std::vector<Osc> osc;
      double swell[7], swellStep[7], decay[7], decayStep[7];
      for (int k = 0; k < 7; ++k) {
        osc.emplace_back(base * ratios[k]);
        swell[k] = 1;
        swellStep[k] = std::exp(-1 / ((0.01 + 0.05 * k) * kRate));
        decay[k] = 1 / (1 + 0.35 * k);
        decayStep[k] = std::exp(-1 / ((1.6 - 0.17 * k) * kRate));
      }
      double ph0 = 0, glide = 0.03, noiseEnv = 0.15;
      const double glideStep = std::exp(-1 / (0.6 * kRate)), noiseStep = std::exp(-1 / (0.05 * kRate));
      for (std::size_t i = 0; i < n; ++i) {
        ph0 += 2 * kPi * base * (1 + glide) / kRate;
        glide *= glideStep;
        double x = std::sin(ph0) * (1 - swell[0]) * decay[0];
        for (int k = 0; k < 7; ++k) {
          if (k > 0) x += osc[static_cast<std::size_t>(k)].next() * (1 - swell[k]) * decay[k];
          swell[k] *= swellStep[k];
          decay[k] *= decayStep[k];
        }
        x += rnd.noise() * noiseEnv;
        noiseEnv *= noiseStep;
        m.add(s0 + i, x * amp * 0.5, p.l, p.r);
      }
      break;
    }
  }
}

// A reverb (parallel combs and series all-passes, per channel). It first runs
// over the end of the circular buffer, then over the whole of it, and keeps
// the second run, so the tail of the end sounds over the start and the loop
// has no seam. The combs die away within a second; two seconds of the end
// leave nothing of the silence before it.
void reverb(Mix& m, double wet) {
  const int combL[] = {1116, 1188, 1277, 1356}, allpass[] = {556, 441};
  const std::size_t n = m.size();
  for (int ch = 0; ch < 2; ++ch) {
    std::vector<float>& x = ch ? m.r : m.l;
    const int spread = ch ? 23 : 0;
    std::vector<std::vector<double>> comb;
    std::vector<std::size_t> cp(4, 0);
    std::vector<double> damp(4, 0);
    for (int c : combL) comb.emplace_back(static_cast<std::size_t>((c + spread) / 2), 0.0);
    std::vector<std::vector<double>> ap;
    std::vector<std::size_t> app(2, 0);
    for (int a : allpass) ap.emplace_back(static_cast<std::size_t>((a + spread) / 2), 0.0);
    std::vector<float> out(n);
    const std::size_t warm = std::min(n, at(2.0));
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = pass == 0 ? n - warm : 0; i < n; ++i) {
        const double in = x[i] * 0.2;
        double acc = 0;
        for (std::size_t c = 0; c < 4; ++c) {
          double& cell = comb[c][cp[c]];
          const double y = cell;
          damp[c] = y * 0.6 + damp[c] * 0.4;
          cell = in + damp[c] * 0.83;
          if (++cp[c] == comb[c].size()) cp[c] = 0;
          acc += y;
        }
        for (std::size_t a = 0; a < 2; ++a) {
          double& cell = ap[a][app[a]];
          const double y = cell;
          cell = acc + y * 0.5;
          acc = y - acc * 0.5;
          if (++app[a] == ap[a].size()) app[a] = 0;
        }
        if (pass == 1) out[i] = static_cast<float>(x[i] + wet * acc);
      }
    x = std::move(out);
  }
}

// The limit on the peaks: samples up to half the ceiling pass unchanged, the
// louder ones bend smoothly towards the ceiling of 0.85.
double softLimit(double x) {
  constexpr double kCeiling = 0.85, kKnee = kCeiling / 2;
  const double a = std::fabs(x);
  if (a <= kKnee) return x;
  const double y = kKnee + (kCeiling - kKnee) * std::tanh((a - kKnee) / (kCeiling - kKnee));
  return x < 0 ? -y : y;
}

// ---- composition ------------------------------------------------------------------

enum class Voice { Pluck, Bow, Flute, Reed, Dulcimer };

// One bar of the rhythm section, a character a sixteenth step (the strings
// are a bar long): 'X' a full stroke, 'x' a strong one, 'o' a medium one,
// '-' a ghost, '.' none. The bass and the dulcimer name the degree above the
// bar's root they sound ('0' - '9'), '=' to hold the note before, '.' to rest.
struct Groove {
  const char* big = "";     // the big drum
  const char* small = "";   // the small drum
  const char* high = "";    // the bangu
  const char* clap = "";    // the clappers
  const char* block = "";   // the woodblock
  const char* cymbal = "";  // small cymbals
  const char* gong = "";    // the small gong
  const char* bass = "";
  const char* comp = "";  // the broken chords
  const char* fill = "";  // the small drum in the last bar of every four (none: as in the others)
};

double velocity(char c) {
  switch (c) {
    case 'X':
      return 1.0;
    case 'x':
      return 0.72;
    case 'o':
      return 0.5;
    case '-':
      return 0.28;
    default:
      return 0;
  }
}

// The character of step `k` of a groove line ('.' past its end).
char stepOf(const char* line, int k) {
  for (int i = 0; i <= k; ++i)
    if (line[i] == '\0') return '.';
  return line[k];
}

// The tunes' rhythms: cells of sixteenth steps (a negative length rests),
// calm and busy ones, and the length of the note a phrase comes to rest on.
struct CellSet {
  std::vector<std::vector<int>> slow, busy;
  int last;
};

enum class Cells { Even, Dotted, Syncopated, Compound, Running, Lilt, Furtive };

const CellSet& cellSet(Cells c) {
  static const CellSet even{{{8}, {4, 4}, {6, 2}, {4, 2, 2}, {2, 2, 4}}, {{2, 2}, {2, 1, 1}, {1, 1, 2}, {4}}, 8};
  static const CellSet dotted{{{6, 2}, {3, 1, 4}, {12, 4}, {6, 2, 8}}, {{3, 1}, {3, 1, 2, 2}, {1, 3}}, 8};
  static const CellSet syncopated{
      {{-2, 4, 2}, {3, 3, 2}, {-4, 4}, {6, 6, 4}}, {{1, 2, 1}, {3, 3, 2}, {2, 4, 2}, {-2, 2}}, 6};
  static const CellSet compound{{{6}, {4, 2}, {12}}, {{2, 2, 2}, {3, 1, 2}, {4, 2}}, 6};
  static const CellSet running{{{4}, {2, 2}, {8}}, {{1, 1, 1, 1}, {2, 1, 1}, {1, 1, 2}}, 4};
  static const CellSet furtive{{{-2, 1, 1, 4}, {-4, 3, 1}, {8}}, {{1, 1, -2}, {-1, 1, 1, 1}, {2, -2}}, 8};
  static const CellSet lilt{{{6, 2, 4}, {2, 4, 6}, {-2, 6, 4}}, {{2, 2, 2}, {1, 1, 2, 2}, {3, 3}}, 8};
  switch (c) {
    case Cells::Even:
      return even;
    case Cells::Dotted:
      return dotted;
    case Cells::Syncopated:
      return syncopated;
    case Cells::Compound:
      return compound;
    case Cells::Running:
      return running;
    case Cells::Lilt:
      return lilt;
    case Cells::Furtive:
      return furtive;
  }
  return even;
}

// Where the game plays a track.
enum class Place { Battle, Camp, Scene, Title };

// How a track sounds.
struct Style {
  const char* mood;
  Place place;
  double bpm;       // quarter notes a minute
  int beats, unit;  // the time signature
  int mode;         // 0 宫, 1 商, 2 角, 3 徵, 4 羽
  double tonic;     // Hz of the mode's first tone
  Voice leadA, leadB, counter;
  bool zheng;       // the broken chords on the guzheng rather than the yangqin
  bool bowedBass;   // a bowed bass under the tune rather than a plucked one
  const Groove* a;  // the theme's groove
  const Groove* b;  // the contrasting section's
  const Groove* c;  // the quiet section's
  Cells cells;
  double density;  // 0 .. 1: how busy the tune is
  double reverb;
  bool tremolo;  // long plucked notes are rolled
};

// Every track's grooves, by the track: the theme's, the contrast's and the
// quiet section's. Laid out by hand, so the lines of a groove read together.
// clang-format off
namespace grooves {
// Track1: the 3-3-2 of the big drum and the bangu drives on.
const Groove t1a{.big = "X..o..o.x..o..o.", .high = "X..x..x.X..x..x.", .cymbal = "X.......x.......",
                 .bass = "0..0..3.0..0..2.", .fill = "x.x.x.xxXxXxXXXX"};
const Groove t1b{.big = "X..o..o.x.o.o.o.", .clap = "..o...o...o...o.", .cymbal = "x...x...x...x...",
                 .bass = "0..3..5.3..0..3.", .comp = "2..3..5.3..2..0."};
const Groove t1c{.big = "X.......X..x....", .high = "..o..o....o..o..", .bass = "0=======3=======",
                 .comp = "0..2..3.5..3..2."};
// Track3: the small drum's running sixteenths; the drum and the cymbals
// crash in on the fourth beat.
const Groove t3a{.big = "X...........X.x.", .small = "oxoxoxoxoxoxoxox", .cymbal = "X...........X...",
                 .bass = "0...........3.3.", .fill = "XxXxXxXxXXXXXXXX"};
const Groove t3b{.big = "X..x........X...", .small = "-x-o-x-o-x-o-x-o", .high = "..........X.X...",
                 .gong = "X...............", .bass = "0..0........3...", .comp = "5.3.2.0.5.3.2.3."};
const Groove t3c{.big = "X...............", .block = "x.x.x.x.x.x.x.x.", .bass = "0=======5=======",
                 .comp = "0...2...3...5..."};
// Track4, in three: a quick martial three, the drums in double strokes.
const Groove t4a{.big = "X...x...x...", .small = ".x...x...x.x", .cymbal = "X...........", .bass = "0...3...3...",
                 .fill = "x.x.x.xxXXXX"};
const Groove t4b{.big = "X.....X.....", .high = "Xx..Xx..Xx..", .bass = "0.....3.....", .comp = "0.2.3.0.2.3."};
const Groove t4c{.block = "x...o...o...", .bass = "0===========", .comp = "0...3...5..."};
// Track5, stealth: the woodblock ticks off the beat, a drum far off.
const Groove t5a{.big = "o.........x.....", .block = "..X..x.....X.x..", .bass = "0.....0.3......."};
const Groove t5b{.big = "o.....x...x.....", .high = "...........x....", .block = ".x.o.x.o.x.o.X.o",
                 .bass = "0..0..0.3..3..3."};
const Groove t5c{.big = "X...............", .block = "o...............", .bass = "0===============",
                 .comp = "......5.......3."};
// Track6, in the rain: the dulcimer's sixteenths fall like rain.
const Groove t6a{.big = "X.........X.....", .small = ".......x.......X", .bass = "0.........3.....",
                 .comp = "0235320235320235"};
const Groove t6b{.big = "X..X......X.....", .small = ".......x...x...X", .bass = "0...0...3...3...",
                 .comp = "5.3.2.3.5.3.2.0."};
const Groove t6c{.bass = "0=======4=======", .comp = "0.2.3.5........."};
// Track7, the escort: a march, the small drum on two and four.
const Groove t7a{.big = "X.......X.......", .small = "....X.......X...", .bass = "0...3...0...3...",
                 .fill = "....X...X.X.XXXX"};
const Groove t7b{.big = "X.....x.X.......", .small = "....X.......X.x.", .clap = "..x...x...x...x.",
                 .bass = "0.3.5.3.0.3.5.3."};
const Groove t7c{.small = "X.xxX.xxX.xxX.xx", .bass = "0..............."};
// Track8, the prologue: heavy and slow, the drum's strokes far apart.
const Groove t8a{.big = "X.....................x.", .small = "............X...........",
                 .cymbal = "X.......................", .bass = "0===========3==========="};
const Groove t8b{.big = "X..........X......x.....", .small = "............X.........xx",
                 .bass = "0=====0=====3===========", .comp = "0...2...3...5...3...2..."};
const Groove t8c{.big = "X.......................", .gong = "............X...........",
                 .bass = "0=======================", .comp = "0...........3..........."};
// Track9, in six: the cavalry's gallop.
const Groove t9a{.big = "X.....X.....", .high = "X.xX.xX.xX.x", .bass = "0.....3.....", .fill = "xxxxxxXXXXXX"};
const Groove t9b{.big = "X..X..X..X..", .small = "..x..x..x..x", .bass = "0..0..3..3..", .comp = "0.2.3.5.3.2."};
const Groove t9c{.block = "x.....o.....", .bass = "0===========", .comp = "5.3.2.0.2.3."};
// Track10: the big drum on every beat, the cymbals between.
const Groove t10a{.big = "X...o...x...o...", .cymbal = "..x...x...x...x.", .bass = "..0...0...3...3."};
const Groove t10b{.big = "X...o...x...o...", .high = "..X...X...X...X.", .clap = "....x.......x...",
                  .bass = "..0...3...0...5."};
const Groove t10c{.cymbal = "..o...o...o...o.", .bass = "0=======3=======", .comp = "0.2.3.5.3.2.0.2."};
// Track11: threes across the bar, 3-3-3-3-4.
const Groove t11a{.big = "X..x..x..x..x...", .small = "............x.x.", .cymbal = "X...............",
                  .bass = "0..0..3..3..5...", .fill = "x..x..x..x..XXXX"};
const Groove t11b{.big = "X.......X.......", .high = "X..x..x..x..x...", .bass = "0..3..5..3..0...",
                  .comp = "0..2..3..5..3..."};
const Groove t11c{.block = "x..x..x..x..x...", .bass = "0==============="};
// Track12: heavy paired strokes and a clap.
const Groove t12a{.big = "X....X....X.....", .clap = "..............X.", .bass = "0....0....3....."};
const Groove t12b{.big = "X....X....X..X..", .small = "..o....o....o..x", .bass = "0....3....5..3.."};
const Groove t12c{.big = "X.........X.....", .bass = "0=========3=====", .comp = "0....2....3....."};
// Track13: off the beat, the strokes pushed ahead.
const Groove t13a{.big = "X......x..x.....", .small = "....x........x..", .high = ".......X..X..X..",
                  .bass = "0......0..3..3.."};
const Groove t13b{.big = "X......x..x..x..", .clap = "...x...x...x...x", .cymbal = "X...............",
                  .bass = "0..0...3..3..5.."};
const Groove t13c{.high = ".......x.....x..", .bass = "0=======", .comp = "0......3..5....."};
// Track14, in six: a whirling dance.
const Groove t14a{.big = "X.....X.....", .small = "....x.....x.", .high = ".x.....x....", .bass = "0...3.0...3."};
const Groove t14b{.big = "X.....x.....", .high = "....X.....X.", .clap = ".x.....x....", .bass = "0.3.5.0.3.5."};
const Groove t14c{.block = "X...x.....x.", .comp = "0...3.....5."};
// Track16: strokes in pairs, three, three and two eighths apart.
const Groove t16a{.big = "X.......X.......", .high = "Xx....Xx..Xx....", .bass = "0.....3...0....."};
const Groove t16b{.big = "Xx....x...x.....", .clap = "Xx....Xx..Xx....", .bass = "00....33..55...."};
const Groove t16c{.block = "Xx......Xx......", .bass = "0=======", .comp = "0...2...3...2..."};
// Track22: the last sixteenth of each beat leans into the next.
const Groove t22a{.big = "X.......X.......", .small = "...x...x...x...X", .cymbal = "X...............",
                  .bass = "0..0...0..3...3."};
const Groove t22b{.big = "X......xX.......", .high = "...X...X...X...X", .clap = "........X.......",
                  .bass = "0......03......3"};
const Groove t22c{.small = "...o...o...o...o", .bass = "0=======", .comp = "0..2...3..5....."};
// Track2, the camp before battle: steady, the drum and the clappers.
const Groove t2a{.big = "X.....x.X.....x.", .clap = "......x.......x.", .bass = "0.....0.3.....3.",
                 .comp = "0...2...3...2..."};
const Groove t2b{.big = "X.....x.X..x..x.", .block = "x...x...x...x...", .bass = "0.....3.0..3..5."};
const Groove t2c{.block = "x.....x.x.....x.", .bass = "0=======3======="};
// Track15, mourning: the temple woodblock keeps a slow time under the
// dulcimer's broken chords.
const Groove t15a{.block = "o...-...-...-...", .bass = "0===============", .comp = "0.....3.....5..."};
const Groove t15b{.block = "o...-...o...-...", .bass = "3=======1=======", .comp = "..2...3...5....."};
const Groove t15c{.block = "o...............", .bass = "0==============="};
// Track17, the hall in three: unhurried, the woodblock on the bar.
const Groove t17a{.block = "x...........", .bass = "0===========", .comp = "0..3...5...2"};
const Groove t17b{.block = "x.....x.....", .bass = "0.....3.....", .comp = "5..3...2...3"};
const Groove t17c{.bass = "0===========", .comp = "0......3...5"};
// Track18, on the road, in two: walking on, a skip before the bar.
const Groove t18a{.block = "X...x..o", .bass = "0...3...", .comp = "0.3.2.3."};
const Groove t18b{.block = "x..ox..o", .bass = "0..3..5.", .comp = "5...3..2"};
const Groove t18c{.bass = "0=======", .comp = "0.....3."};
// Track19, a procession: stately strokes and the gongs.
const Groove t19a{.big = "X.......X.......", .cymbal = "........X.......", .gong = "X...............",
                  .bass = "0=======3======="};
const Groove t19b{.big = "X...X...X...X...", .small = "..............xx", .bass = "0===3===5===3==="};
const Groove t19c{.gong = "X.......X.......", .bass = "0==============="};
// Track20, a council of war: a tense, uneven ticking.
const Groove t20a{.big = "X...................", .block = "X.....x.....x...x...", .bass = "0.....0.....3...3..."};
const Groove t20b{.high = "......x.....x.......", .block = "x.x.x.x.x.x.x.x.x.x.", .bass = "0...........3......."};
const Groove t20c{.block = "x...................", .bass = "0==================="};
// Track21, the title: grand, broad strokes under a wide tune.
const Groove t21a{.big = "X.........x.X...", .cymbal = "..........x.....", .gong = "X...............",
                  .bass = "0=========3=5===", .comp = "0.2.3.5.3.2.0.2."};
const Groove t21b{.big = "X.....x...x.X...", .bass = "0=====3===5=3===", .comp = "5...3...2...0..."};
const Groove t21c{.bass = "0===============", .comp = "0.......3......."};
}  // namespace grooves
// clang-format on

const std::map<std::string, Style>& styles() {
  using namespace grooves;
  using V = Voice;
  using P = Place;
  using C = Cells;
  static const std::map<std::string, Style> table = {
      {"Track1",
       {"战斗 · 雄武", P::Battle, 132, 4, 4, 3, 220, V::Reed, V::Pluck, V::Flute, false, false, &t1a, &t1b, &t1c,
        C::Syncopated, 0.6, 0.18, true}},
      {"Track2",
       {"战前营中 · 坚毅", P::Camp, 84, 4, 4, 1, 247, V::Bow, V::Pluck, V::Flute, false, true, &t2a, &t2b, &t2c,
        C::Dotted, 0.45, 0.25, true}},
      {"Track3",
       {"战斗 · 雄武", P::Battle, 124, 4, 4, 3, 262, V::Pluck, V::Flute, V::Bow, false, false, &t3a, &t3b, &t3c,
        C::Running, 0.55, 0.18, true}},
      {"Track4",
       {"战斗 · 雄武", P::Battle, 150, 3, 4, 0, 233, V::Flute, V::Reed, V::Pluck, false, false, &t4a, &t4b, &t4c,
        C::Running, 0.55, 0.2, false}},
      {"Track5",
       {"夜袭 · 潜行", P::Battle, 128, 4, 4, 4, 220, V::Pluck, V::Bow, V::Flute, false, false, &t5a, &t5b, &t5c,
        C::Furtive, 0.5, 0.22, false}},
      {"Track6",
       {"雨中之战", P::Battle, 112, 4, 4, 1, 233, V::Bow, V::Pluck, V::Flute, false, true, &t6a, &t6b, &t6c, C::Even,
        0.5, 0.3, true}},
      {"Track7",
       {"护送 · 英武", P::Battle, 108, 4, 4, 0, 247, V::Flute, V::Bow, V::Pluck, false, false, &t7a, &t7b, &t7c,
        C::Dotted, 0.6, 0.22, true}},
      {"Track8",
       {"序章 · 烽烟", P::Battle, 69, 12, 8, 4, 220, V::Bow, V::Reed, V::Flute, false, true, &t8a, &t8b, &t8c,
        C::Compound, 0.45, 0.28, true}},
      {"Track9",
       {"战斗 · 驰骋", P::Battle, 150, 6, 8, 1, 262, V::Reed, V::Pluck, V::Flute, false, false, &t9a, &t9b, &t9c,
        C::Compound, 0.55, 0.18, false}},
      {"Track10",
       {"战斗 · 激昂", P::Battle, 140, 4, 4, 0, 233, V::Pluck, V::Reed, V::Bow, false, false, &t10a, &t10b, &t10c,
        C::Even, 0.65, 0.18, true}},
      {"Track11",
       {"战斗 · 紧张", P::Battle, 116, 4, 4, 4, 247, V::Reed, V::Flute, V::Pluck, false, false, &t11a, &t11b, &t11c,
        C::Syncopated, 0.55, 0.2, false}},
      {"Track12",
       {"战斗 · 沉雄", P::Battle, 104, 4, 4, 1, 220, V::Bow, V::Reed, V::Dulcimer, false, true, &t12a, &t12b, &t12c,
        C::Dotted, 0.5, 0.24, false}},
      {"Track13",
       {"战斗 · 奇袭", P::Battle, 136, 4, 4, 3, 247, V::Pluck, V::Flute, V::Reed, false, false, &t13a, &t13b, &t13c,
        C::Syncopated, 0.6, 0.18, true}},
      {"Track14",
       {"战斗 · 飞旋", P::Battle, 132, 6, 8, 4, 262, V::Flute, V::Reed, V::Pluck, false, false, &t14a, &t14b, &t14c,
        C::Compound, 0.6, 0.2, false}},
      {"Track15",
       {"哀思 · 肃穆", P::Scene, 54, 4, 4, 4, 233, V::Bow, V::Flute, V::Dulcimer, true, true, &t15a, &t15b, &t15c,
        C::Dotted, 0.3, 0.42, false}},
      {"Track16",
       {"战斗 · 坚守", P::Battle, 120, 4, 4, 2, 262, V::Bow, V::Pluck, V::Flute, false, true, &t16a, &t16b, &t16c,
        C::Even, 0.5, 0.22, true}},
      {"Track17",
       {"厅堂营帐 · 从容", P::Camp, 72, 3, 4, 0, 262, V::Pluck, V::Flute, V::Bow, true, false, &t17a, &t17b, &t17c,
        C::Lilt, 0.4, 0.32, false}},
      {"Track18",
       {"行军路上 · 流畅", P::Scene, 112, 2, 4, 3, 294, V::Flute, V::Pluck, V::Dulcimer, false, false, &t18a, &t18b,
        &t18c, C::Even, 0.5, 0.3, false}},
      {"Track19",
       {"仪仗行列 · 庄重", P::Scene, 76, 4, 4, 0, 262, V::Flute, V::Bow, V::Reed, false, true, &t19a, &t19b, &t19c,
        C::Even, 0.4, 0.35, false}},
      {"Track20",
       {"军议 · 紧张", P::Scene, 104, 5, 4, 2, 208, V::Bow, V::Pluck, V::Dulcimer, false, true, &t20a, &t20b, &t20c,
        C::Syncopated, 0.45, 0.25, false}},
      {"Track21",
       {"标题 · 恢宏", P::Title, 70, 4, 4, 0, 262, V::Bow, V::Flute, V::Reed, true, true, &t21a, &t21b, &t21c, C::Even,
        0.35, 0.35, false}},
      {"Track22",
       {"战斗 · 逼近", P::Battle, 128, 4, 4, 0, 208, V::Reed, V::Bow, V::Dulcimer, false, false, &t22a, &t22b, &t22c,
        C::Dotted, 0.55, 0.2, true}},
  };
  return table;
}

// A track the table does not name (a script's own): the battle track its
// name picks, in a key of its own.
Style styleFor(const std::string& name, Rng& rnd) {
  const auto& table = styles();
  if (auto it = table.find(name); it != table.end()) return it->second;
  static const char* battles[] = {"Track1", "Track3", "Track4", "Track9", "Track10", "Track11", "Track13", "Track14"};
  Style s = table.at(battles[rnd.pick(8)]);
  const double tonics[] = {208, 220, 233, 247, 262};
  s.tonic = tonics[rnd.pick(5)];
  s.mode = rnd.pick(5);
  return s;
}

// Semitones of a pentatonic mode's degree (any integer; 5 is the octave).
double semitones(int mode, int degree) {
  static const int gong[] = {0, 2, 4, 7, 9};
  const int oct = (degree >= 0 ? degree / 5 : -((-degree + 4) / 5));
  const int d = degree - oct * 5;
  const int idx = (mode + d) % 5;
  const int up = (mode + d) >= 5 ? 12 : 0;
  return oct * 12 + gong[idx] + up - gong[mode];
}

struct Note {
  int step;   // start, in sixteenth steps from the phrase's start
  int steps;  // length
  int degree;
};

using Phrase = std::vector<Note>;

// A phrase `steps` long: a rhythm of the track's cells and a walk over the
// mode's degrees that ends on `target`, held.
Phrase makePhrase(Rng& rnd, const CellSet& cells, int steps, double density, int from, int target, int low, int high) {
  std::vector<std::pair<int, int>> rhythm;  // start, length
  const int body = steps - cells.last;
  int pos = 0;
  while (pos < body) {
    const auto& set = rnd.chance(density) ? cells.busy : cells.slow;
    for (int len : set[static_cast<std::size_t>(rnd.pick(static_cast<int>(set.size())))]) {
      if (pos >= body) break;
      const int l = std::min(std::abs(len), body - pos);
      if (len > 0) rhythm.emplace_back(pos, l);
      pos += l;
    }
  }
  rhythm.emplace_back(body, cells.last);
  Phrase p;
  int deg = from;
  const int n = static_cast<int>(rhythm.size());
  for (int i = 0; i < n; ++i) {
    const int left = n - 1 - i;
    if (left == 0) {
      deg = target;
    } else if (left <= 2 && std::abs(target - deg) > left) {
      deg += target > deg ? std::max(1, (target - deg) / (left + 1)) : std::min(-1, (target - deg) / (left + 1));
    } else if (i > 0) {
      static const int walk[] = {-1, 1, -1, 1, -2, 2, 0, -3, 3, 1, -1};
      deg += walk[rnd.pick(11)];
    }
    deg = std::clamp(deg, low, high);
    p.push_back(Note{rhythm[static_cast<std::size_t>(i)].first, rhythm[static_cast<std::size_t>(i)].second, deg});
  }
  return p;
}

// The same rhythm with the inner notes moved a step here and there.
Phrase vary(Rng& rnd, const Phrase& p, int low, int high) {
  Phrase v = p;
  for (std::size_t i = 1; i + 1 < v.size(); ++i)
    if (rnd.chance(0.35)) v[i].degree = std::clamp(v[i].degree + (rnd.chance(0.5) ? 1 : -1), low, high);
  return v;
}

// The tune as a second voice plays along with it: the short notes in pairs
// run into one.
Phrase broadened(const Phrase& p) {
  Phrase out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    Note n = p[i];
    if (i + 2 < p.size() && n.steps < 4) {
      n.steps = p[i + 1].step + p[i + 1].steps - n.step;
      ++i;
    }
    out.push_back(n);
  }
  return out;
}

class Composer {
 public:
  Composer(const std::string& name, std::uint32_t seed) : rnd_(seed), style_(styleFor(name, rnd_)) {
    meter_.bpm = style_.bpm;
    meter_.beats = style_.beats;
    meter_.unit = style_.unit;
    steps_ = meter_.stepsPerBar();
    step_ = meter_.stepSeconds();
    bar_ = steps_ * step_;
    // Quick bars make four-bar phrases, long ones phrases of a bar.
    phraseBars_ = bar_ < 1.3 ? 4 : bar_ > 3.5 ? 1 : 2;
  }

  MusicTrack render() {
    buildForm();
    double length = 0;
    for (const auto& s : form_) length += s.bars * bar_;
    Mix mix(at(length));
    double t = 0;
    for (const auto& s : form_) {
      playSection(mix, s, t);
      t += s.bars * bar_;
    }
    reverb(mix, style_.reverb);
    // One gain for the whole loop (so the seam keeps its level) to the
    // track's loudness, and a soft limit on the peaks; the limit takes a
    // little off, which the second round makes up. Battles, camps and the
    // title sound out; the scenes stay a little softer.
    const double target = style_.place == Place::Scene ? -19.8 : -19.0;
    const std::size_t n = mix.size();
    auto limited = [&](double gain) {
      std::vector<float> l(n), r(n);
      for (std::size_t i = 0; i < n; ++i) {
        l[i] = static_cast<float>(softLimit(mix.l[i] * gain));
        r[i] = static_cast<float>(softLimit(mix.r[i] * gain));
      }
      return std::pair{std::move(l), std::move(r)};
    };
    const double raw = integratedLoudness(mix.l.data(), mix.r.data(), n, 1, kMusicRate);
    double gain = raw > -90 ? std::pow(10.0, (target - raw) / 20) : 0;
    auto [l, r] = limited(gain);
    const double got = integratedLoudness(l.data(), r.data(), n, 1, kMusicRate);
    if (got > -90 && std::fabs(got - target) > 0.05) {
      gain *= std::pow(10.0, (target - got) / 20);
      std::tie(l, r) = limited(gain);
    }
    // The file starts a moment before the first downbeat, where the end's
    // tail is smoothest, so the loop point falls in quiet sound rather than
    // on a stroke (the encoder's error is smallest there, too).
    const std::size_t first = loopStart(l, r);
    MusicTrack out;
    out.samples.resize(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (first + k) % n;
      out.samples[2 * k] = l[i];
      out.samples[2 * k + 1] = r[i];
    }
    out.meter = meter_;
    out.meter.downbeat = static_cast<long>((n - first) % n);
    return out;
  }

 private:
  static constexpr int kLow = -2, kHigh = 8;
  // The length aimed at, and the longest a track may be.
  static constexpr double kSeconds = 114, kMostSeconds = 118;

  enum class Part { Intro, A, A2, B, C, End };
  struct Section {
    Part part;
    int bars;
    std::vector<int> roots;  // the bass's degree, one a bar
  };

  // Of the sample positions in the last 0.3 s of the loop, the one whose
  // neighbourhood (about 3 ms each way) changes least from sample to sample.
  static std::size_t loopStart(const std::vector<float>& l, const std::vector<float>& r) {
    const std::size_t n = l.size(), half = 64, span = std::min(at(0.3), n / 4);
    if (n < 4 * half) return 0;
    auto step = [&](std::size_t i) {  // the squared step into sample i (circular)
      const std::size_t p = (i + n - 1) % n;
      const double dl = l[i % n] - l[p], dr = r[i % n] - r[p];
      return dl * dl + dr * dr;
    };
    double cost = 0;
    const std::size_t from = n - span;
    for (std::size_t i = from - half; i < from + half; ++i) cost += step(i);
    double best = cost;
    std::size_t bestAt = from;
    for (std::size_t c = from + 1; c <= n; ++c) {
      cost += step(c + half - 1) - step(c - half - 1);
      if (cost < best) {
        best = cost;
        bestAt = c;
      }
    }
    return bestAt % n;
  }

  // The roots of a section, one a bar, from a progression of eight.
  std::vector<int> roots(const std::vector<std::vector<int>>& choices, int bars) {
    const auto& prog = choices[static_cast<std::size_t>(rnd_.pick(static_cast<int>(choices.size())))];
    std::vector<int> out;
    for (int b = 0; b < bars; ++b) out.push_back(prog[static_cast<std::size_t>(b * 8 / bars) % prog.size()]);
    return out;
  }

  void buildForm() {
    const CellSet& cells = cellSet(style_.cells);
    const int ps = steps_ * phraseBars_;
    const double d = style_.density;
    themeA_ = {makePhrase(rnd_, cells, ps, d, 2, 3, kLow, kHigh - 2),
               makePhrase(rnd_, cells, ps, d, 3, 0, kLow, kHigh - 2)};
    themeA_.push_back(vary(rnd_, themeA_[0], kLow, kHigh - 2));
    themeA_.push_back(makePhrase(rnd_, cells, ps, d, 3, 0, kLow, kHigh - 2));
    themeB_ = {makePhrase(rnd_, cells, ps, d, 1, 2, kLow, kHigh - 3),
               makePhrase(rnd_, cells, ps, d, 2, -1, kLow, kHigh - 3)};
    themeB_.push_back(vary(rnd_, themeB_[0], kLow, kHigh - 3));
    themeB_.push_back(makePhrase(rnd_, cells, ps, d, 2, 1, kLow, kHigh - 3));
    themeC_ = {makePhrase(rnd_, cells, ps, d * 0.4, 0, 3, kLow, kHigh - 2),
               makePhrase(rnd_, cells, ps, d * 0.4, 3, 1, kLow, kHigh - 2)};
    themeC_.push_back(vary(rnd_, themeC_[0], kLow, kHigh - 2));
    themeC_.push_back(makePhrase(rnd_, cells, ps, d * 0.4, 1, 3, kLow, kHigh - 2));
    ending_ = {vary(rnd_, themeA_[0], kLow, kHigh - 2), makePhrase(rnd_, cells, ps, d * 0.5, 3, 5, kLow, kHigh)};

    const int sectionBars = 4 * phraseBars_, endBars = 2 * phraseBars_;
    const auto progA =
        std::vector<std::vector<int>>{{0, 0, 3, 0, 0, 4, 3, 0}, {0, 3, 4, 0, 0, 3, 1, 0}, {0, 4, 0, 3, 0, 4, 3, 0}};
    const auto progB =
        std::vector<std::vector<int>>{{3, 4, 3, 1, 3, 4, 1, 3}, {4, 3, 4, 1, 4, 3, 1, 3}, {3, 1, 4, 3, 3, 1, 4, 3}};
    const auto progC = std::vector<std::vector<int>>{{4, 4, 3, 3, 1, 1, 3, 3}, {1, 4, 1, 3, 1, 4, 3, 3}};
    const std::vector<int> rootsA = roots(progA, sectionBars), rootsA2 = roots(progA, sectionBars),
                           rootsB = roots(progB, sectionBars), rootsC = roots(progC, sectionBars);
    // The form: an opening, then the theme (A), its return with a second
    // voice (A'), the contrast (B) and the quiet part (C) in the order the
    // place asks for, as far as the track's length allows (near two
    // minutes, not over); then the close, which leads back to the opening.
    // A battle drives on from the theme to the contrast; a camp sets its
    // contrast first; a scene returns to its theme and rests more often; the
    // title states both themes before it turns quiet.
    const int want = static_cast<int>(std::lround(kSeconds / bar_)), most = static_cast<int>(kMostSeconds / bar_);
    using enum Part;
    static const Part battle[] = {A, A2, B, C, A2, B, A, C, B, A2}, camp[] = {A, B, A2, C, B, A2, A, C, B, A2},
                      scene[] = {A, A2, C, B, A2, C, A, B, A2, C}, title[] = {A, B, A2, C, A, B, A2, C, B, A2};
    const Part* core = style_.place == Place::Battle  ? battle
                       : style_.place == Place::Camp  ? camp
                       : style_.place == Place::Scene ? scene
                                                      : title;
    std::vector<Section> body;
    int bars = endBars + phraseBars_;
    for (Part p : std::span(core, std::size(battle))) {
      if (bars + sectionBars > std::min(want + 2, most) && !body.empty()) break;
      const auto& r = p == Part::A ? rootsA : p == Part::A2 ? rootsA2 : p == Part::B ? rootsB : rootsC;
      body.push_back({p, sectionBars, r});
      bars += sectionBars;
    }
    // The opening one phrase or two, whichever comes nearer the length.
    const bool longer = bars + phraseBars_ <= most && std::abs(bars + phraseBars_ - want) < std::abs(bars - want);
    const int intro = longer ? 2 * phraseBars_ : phraseBars_;
    form_.clear();
    form_.push_back({Part::Intro, intro, std::vector<int>(static_cast<std::size_t>(intro), 0)});
    form_.insert(form_.end(), body.begin(), body.end());
    std::vector<int> endRoots;
    for (int b = 0; b < endBars; ++b)
      endRoots.push_back(b + 1 == endBars ? 0 : b * 4 / endBars == 0 ? 3 : b * 4 / endBars == 1 ? 4 : 3);
    form_.push_back({Part::End, endBars, endRoots});
  }

  double freqOf(int degree) const { return style_.tonic * std::pow(2.0, semitones(style_.mode, degree) / 12.0); }

  void playSection(Mix& mix, const Section& s, double t0) {
    const Groove& g = s.part == Part::B ? *style_.b : s.part == Part::C ? *style_.c : *style_.a;
    // The tune.
    const std::vector<Phrase>* tune = nullptr;
    Voice voice = style_.leadA;
    int shift = 0;
    switch (s.part) {
      case Part::Intro:
        break;
      case Part::A:
      case Part::A2:
        tune = &themeA_;
        break;
      case Part::B:
        tune = &themeB_;
        voice = style_.leadB;
        shift = 2;
        break;
      case Part::C:
        tune = &themeC_;
        voice = style_.counter;
        break;
      case Part::End:
        tune = &ending_;
        break;
    }
    const double phraseLen = phraseBars_ * bar_;
    if (tune) {
      const double pan = voice == Voice::Pluck ? -0.25 : voice == Voice::Bow ? 0.2 : 0.1;
      for (std::size_t pi = 0; pi < tune->size(); ++pi) {
        Phrase ph = (*tune)[pi];
        // The theme's return moves a note here and there.
        if (s.part == Part::A2 && pi % 2 == 0) ph = vary(rnd_, ph, kLow, kHigh - 2);
        const double pt = t0 + static_cast<double>(pi) * phraseLen;
        playPhrase(mix, voice, ph, pt, shift, pan, 1.0, 1.0);
        // Its return brings a second voice along, an octave away.
        if (s.part == Part::A2 && style_.counter != voice)
          playPhrase(mix, style_.counter, broadened(ph), pt, shift, -pan, counterOctave(voice), 0.45);
      }
    }
    // Bass, chords and drums, bar by bar.
    const bool comp = s.part != Part::A;
    for (int b = 0; b < s.bars; ++b) {
      const double bt = t0 + b * bar_;
      const int root = s.roots[static_cast<std::size_t>(b)];
      const bool last = s.part == Part::End && b + 1 == s.bars;
      playBass(mix, g, bt, root, last);
      if (comp) playComp(mix, g, bt, root);
      if (s.part != Part::Intro || b >= s.bars / 2 || style_.place != Place::Scene)
        playDrums(mix, g, bt, (b % 4 == 3) && s.part != Part::C && s.part != Part::Intro && !last);
    }
    // A gong opens the theme and the contrast; the close ends on one.
    if (s.part == Part::A || s.part == Part::B || s.part == Part::Intro) strike(mix, rnd_, Hit::Gong, t0, 0.4, 0.1);
    if (s.part == Part::End) {
      const double end = t0 + (s.bars - 1) * bar_;
      strike(mix, rnd_, Hit::Gong, end, 0.6, 0.1);
      if (*style_.a->big) strike(mix, rnd_, Hit::BigDrum, end, 0.8);
    }
  }

  // The flute and the dulcimer sound an octave above the written note. The
  // second voice goes an octave from the lead: as written when its own
  // register does that, else the erhu and the high voices an octave down,
  // the others up.
  double counterOctave(Voice lead) const {
    auto high = [](Voice v) { return v == Voice::Flute || v == Voice::Dulcimer; };
    if (high(style_.counter) != high(lead)) return 1.0;
    return style_.counter == Voice::Bow || high(style_.counter) ? 0.5 : 2.0;
  }

  void playPhrase(Mix& mix, Voice v, const Phrase& ph, double pt, int shift, double pan, double octave, double level) {
    double prevF = 0;
    for (std::size_t ni = 0; ni < ph.size(); ++ni) {
      const Note& n = ph[ni];
      const double f = freqOf(n.degree + shift) * octave;
      playNote(mix, v, pt + n.step * step_, n.steps * step_, f, prevF, pan, ni, level);
      prevF = f;
    }
  }

  void playNote(Mix& mix, Voice v, double start, double len, double f, double fromF, double pan, std::size_t index,
                double level) {
    switch (v) {
      case Voice::Pluck:
        pluck(mix, rnd_, {start, len, f, 0.62 * level, pan, 1.4, 0.8, style_.tremolo && len > 0.55 ? 0.065 : 0, 0});
        break;
      case Voice::Bow:
        bow(mix, rnd_,
            {start, len * 0.97, f, 0.5 * level, pan, fromF > 0 && index > 0 && rnd_.chance(0.45) ? fromF : 0,
             style_.bpm > 100 ? 0.06 : 0.13});
        break;
      case Voice::Flute: {
        const double grace = len > 0.4 && rnd_.chance(0.3) ? f * std::pow(2.0, 2 / 12.0) : 0;
        flute(mix, rnd_, {start, len * 0.95, f * 2, 0.36 * level, pan, grace * 2});
        break;
      }
      case Voice::Reed:
        reed(mix, rnd_, {start, len * 0.92, f, 0.4 * level, pan, false});
        break;
      case Voice::Dulcimer: {
        dulcimer(mix, rnd_, {start, f * 2, 0.55 * level, pan, 0.6});
        // Long notes are rolled.
        for (double t = 0.12; t < len - 0.06; t += 0.12) dulcimer(mix, rnd_, {start + t, f * 2, 0.3 * level, pan, 0.3});
        break;
      }
    }
  }

  // The length, in steps, of the note at step k of a line: to the next step
  // that is not '='.
  int heldSteps(const char* line, int k) const {
    int len = 1;
    while (k + len < steps_ && stepOf(line, k + len) == '=') ++len;
    return len;
  }

  void playBass(Mix& mix, const Groove& g, double bt, int root, bool last) {
    for (int k = 0; k < steps_; ++k) {
      const char c = stepOf(g.bass, k);
      if (c < '0' || c > '9') continue;
      double f = freqOf(root + (c - '0') - 5);
      while (f > 170) f *= 0.5;
      while (f < 70) f *= 2;
      const double len = (last ? steps_ - k : heldSteps(g.bass, k)) * step_;
      if (style_.bowedBass)
        bow(mix, rnd_, {bt + k * step_, len * 0.96, f, 0.2, 0.0, 0, 0.15});
      else
        pluck(mix, rnd_, {bt + k * step_, len * 0.9, f, 0.36, -0.1, 0.9, 0.2, 0, 0});
    }
  }

  void playComp(Mix& mix, const Groove& g, double bt, int root) {
    for (int k = 0; k < steps_; ++k) {
      const char c = stepOf(g.comp, k);
      if (c < '0' || c > '9') continue;
      double f = freqOf(root + (c - '0'));
      if (f < 300) f *= 2;
      const double len = heldSteps(g.comp, k) * step_;
      if (style_.zheng)
        pluck(mix, rnd_, {bt + k * step_, len, f, 0.26, 0.45, 2.2, 0.55, 0, 0.004});
      else
        dulcimer(mix, rnd_, {bt + k * step_, f, 0.24, 0.45, 0.35 + 0.1 * len});
    }
  }

  void playDrums(Mix& mix, const Groove& g, double bt, bool fill) {
    struct Line {
      const char* line;
      Hit hit;
      double level, pan;
    };
    const Line lines[] = {
        {g.big, Hit::BigDrum, 0.5, 0.0},      {fill && *g.fill ? g.fill : g.small, Hit::SmallDrum, 0.3, -0.3},
        {g.high, Hit::HighDrum, 0.32, 0.25},  {g.clap, Hit::Clapper, 0.3, 0.35},
        {g.block, Hit::Woodblock, 0.22, 0.4}, {g.cymbal, Hit::Cymbal, 0.28, -0.35},
        {g.gong, Hit::SmallGong, 0.3, 0.15}};
    for (const Line& l : lines)
      for (int k = 0; k < steps_; ++k) {
        const double v = velocity(stepOf(l.line, k));
        if (v > 0) strike(mix, rnd_, l.hit, bt + k * step_, l.level * v * (0.92 + 0.16 * rnd_.uni()), l.pan);
      }
  }

  Rng rnd_;
  Style style_;
  MusicMeter meter_;
  int steps_ = 16, phraseBars_ = 2;
  double step_ = 0.125, bar_ = 2;
  std::vector<Phrase> themeA_, themeB_, themeC_, ending_;
  std::vector<Section> form_;
};

}  // namespace

std::vector<std::string> fixedTrackNames() {
  std::vector<std::string> v;
  for (int n = 1; n <= 22; ++n) v.push_back("Track" + std::to_string(n));
  return v;
}

std::string trackMood(const std::string& name) {
  Rng rnd(hashOf(name));
  return styleFor(name, rnd).mood;
}

MusicTrack composeTrack(const std::string& name) { return Composer(name, hashOf(name)).render(); }

std::vector<std::uint8_t> encodeOgg(const MusicTrack& track, const std::string& name) {
  const std::uint32_t serial = hashOf(name);
  std::vector<std::uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kMusicRate, 0.3f) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", name.c_str());
  // Where the bars lie, for the tools that measure the tracks' rhythm.
  char bpm[32];
  std::snprintf(bpm, sizeof bpm, "%g", track.meter.bpm);
  vorbis_comment_add_tag(&vc, "BPM", bpm);
  vorbis_comment_add_tag(&vc, "METER", track.meter.signature().c_str());
  vorbis_comment_add_tag(&vc, "DOWNBEAT", std::to_string(track.meter.downbeat).c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
  auto writePage = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) writePage(og);

  const std::size_t frames = track.frames();
  constexpr std::size_t kChunk = 4096;
  bool eos = false;
  for (std::size_t pos = 0; !eos;) {
    const std::size_t n = std::min(kChunk, frames - pos);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (std::size_t i = 0; i < n; ++i) {
        buf[0][i] = track.samples[2 * (pos + i)];
        buf[1][i] = track.samples[2 * (pos + i) + 1];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) writePage(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace resgen
