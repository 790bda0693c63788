#include "Music.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "Hash.h"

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
  double noise() { return uni() * 2 - 1; }                            // -1 .. 1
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
      : c(std::cos(phase)), s(std::sin(phase)), cr(std::cos(2 * kPi * freq / kRate)), sr(std::sin(2 * kPi * freq / kRate)) {}
  // The sine at the current sample; advances by one.
  double next() {
    const double out = s;
    const double c2 = c * cr - s * sr;
    s = s * cr + c * sr;
    c = c2;
    return out;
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
  double bright = 0.6;   // 0 .. 1: a soft or a sharp attack
  double tremolo = 0;    // seconds between re-plucks; 0 = one pluck
  double bend = 0;       // vibrato depth, a fraction of the pitch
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
      const double v = burst[static_cast<std::size_t>(k)] - (k >= notch ? burst[static_cast<std::size_t>(k - notch)] : 0);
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
  double phase = 0, lp = 0;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = i / kRate;
    double f = n.freq;
    if (n.fromFreq > 0 && t < 0.07) f = n.fromFreq * std::pow(n.freq / n.fromFreq, t / 0.07);
    const double depth = 0.007 * std::clamp((t - 0.2) / 0.4, 0.0, 1.0);
    f *= 1 + depth * vib.next();
    phase += 2 * kPi * f / kRate;
    if (phase > 2 * kPi) phase -= 2 * kPi;
    // sin(k x) by the recurrence sin((k+1)x) = 2 cos x sin(kx) - sin((k-1)x).
    const double s1 = std::sin(phase), c2 = 2 * std::cos(phase);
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
  double phase = 0, n1 = 0, n2 = 0;
  for (std::size_t i = 0; i < total; ++i) {
    const double t = i / kRate;
    double f = (n.graceFreq > 0 && t < 0.045) ? n.graceFreq : n.freq;
    f *= 1 + 0.005 * std::clamp((t - 0.15) / 0.3, 0.0, 1.0) * vib.next();
    phase += 2 * kPi * f / kRate;
    if (phase > 2 * kPi) phase -= 2 * kPi;
    // sin 2x, 3x and 5x from sin x and cos x.
    const double s = std::sin(phase), c = std::cos(phase), s2 = s * s;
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

// Drums and metal.
enum class Hit { BigDrum, SmallDrum, Woodblock, Cymbal, Gong };

void strike(Mix& m, Rng& rnd, Hit kind, double start, double amp, double pan = 0) {
  const std::size_t s0 = at(start);
  const Pan p(pan);
  switch (kind) {
    case Hit::BigDrum: {
      // A skin's fundamental dropping in pitch, and the mallet's thump.
      static const std::vector<double> tone = skinTone(0.9, 52, 70, 0.05, [](double t, double ph) {
        return std::sin(ph) * std::exp(-t / 0.32) + 0.5 * std::sin(ph * 1.6) * std::exp(-t / 0.12);
      });
      const double step = std::exp(-1 / (0.03 * kRate));
      double lp = 0, thump = 3;
      for (std::size_t i = 0; i < tone.size(); ++i) {
        lp += 0.06 * (rnd.noise() - lp);
        const double attack = std::min(1.0, static_cast<double>(i) / (0.002 * kRate));
        m.add(s0 + i, (tone[i] + lp * thump) * amp * attack, p.l, p.r);
        thump *= step;
      }
      break;
    }
    case Hit::SmallDrum: {
      static const std::vector<double> tone = skinTone(0.25, 210, 60, 0.02, [](double t, double ph) {
        return 0.6 * std::sin(ph) * std::exp(-t / 0.05);
      });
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
      const std::size_t n = at(0.12);
      const double f = 980;
      Osc a(f), b(f * 2.63);
      const double da = std::exp(-1 / (0.022 * kRate)), db = std::exp(-1 / (0.01 * kRate));
      double ea = 1, eb = 0.4;
      for (std::size_t i = 0; i < n; ++i) {
        m.add(s0 + i, (a.next() * ea + b.next() * eb) * amp, p.l, p.r);
        ea *= da;
        eb *= db;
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

// A reverb (parallel combs and series all-passes, per channel). It runs over
// the circular buffer twice and keeps the second pass, so the tail of the end
// sounds over the start and the loop has no seam.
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
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < n; ++i) {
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

// ---- composition ------------------------------------------------------------------

enum class Voice { Pluck, Bow, Flute };

// How a track sounds.
struct Style {
  const char* mood;
  double bpm;
  int mode;          // 0 宫, 1 商, 2 角, 3 徵, 4 羽
  double tonic;      // Hz of the mode's first tone
  Voice leadA, leadB;
  int drums;         // 0 none, 1 light, 2 march, 3 battle, 4 ceremony, 5 stealth
  double density;    // 0 .. 1: how busy the melody is
  bool arpeggio;     // a guzheng's broken chords under the tune
  bool tremolo;      // long plucked notes are rolled
  double reverb;
};

Style styleFor(const std::string& name, Rng& rnd) {
  static const std::map<std::string, Style> known = {
      {"Track21", {"标题 · 恢宏", 70, 0, 262, Voice::Bow, Voice::Flute, 4, 0.35, true, false, 0.35}},
      {"Track2", {"战前营中 · 坚毅", 84, 1, 247, Voice::Bow, Voice::Pluck, 2, 0.45, false, true, 0.25}},
      {"Track3", {"战斗 · 雄武", 124, 3, 262, Voice::Pluck, Voice::Flute, 3, 0.7, false, true, 0.18}},
      {"Track5", {"夜袭 · 潜行", 128, 4, 220, Voice::Pluck, Voice::Bow, 5, 0.55, false, false, 0.2}},
      {"Track6", {"雨中之战", 112, 1, 233, Voice::Bow, Voice::Pluck, 3, 0.55, true, true, 0.3}},
      {"Track7", {"护送 · 英武", 108, 0, 247, Voice::Flute, Voice::Bow, 2, 0.6, true, true, 0.22}},
      {"Track8", {"序章 · 烽烟", 92, 4, 220, Voice::Bow, Voice::Pluck, 3, 0.5, false, true, 0.28}},
      {"Track15", {"哀思 · 肃穆", 54, 4, 233, Voice::Bow, Voice::Flute, 0, 0.3, true, false, 0.42}},
      {"Track17", {"厅堂营帐 · 从容", 66, 0, 262, Voice::Pluck, Voice::Flute, 1, 0.4, true, false, 0.32}},
      {"Track18", {"行军路上 · 流畅", 92, 3, 294, Voice::Flute, Voice::Pluck, 1, 0.55, true, false, 0.3}},
      {"Track19", {"仪仗行列 · 庄重", 76, 0, 262, Voice::Flute, Voice::Bow, 4, 0.4, false, false, 0.35}},
      {"Track20", {"军议 · 紧张", 96, 2, 208, Voice::Bow, Voice::Pluck, 5, 0.45, false, false, 0.25}},
  };
  if (auto it = known.find(name); it != known.end()) return it->second;
  // The other battle tracks: martial or tense, each a little different.
  const int modes[] = {3, 1, 4, 0, 1, 4};
  const double tonics[] = {220, 233, 247, 262, 277};
  const Voice leads[] = {Voice::Pluck, Voice::Bow, Voice::Flute};
  Style s{"战斗", 100 + rnd.uni() * 40, modes[rnd.pick(6)], tonics[rnd.pick(5)], leads[rnd.pick(3)],
          leads[rnd.pick(3)], rnd.chance(0.75) ? 3 : 5, 0.5 + rnd.uni() * 0.3, rnd.chance(0.4), rnd.chance(0.6),
          0.2};
  if (s.leadB == s.leadA) s.leadB = s.leadA == Voice::Pluck ? Voice::Bow : Voice::Pluck;
  s.mood = s.mode == 4 || s.drums == 5 ? "战斗 · 紧张" : "战斗 · 雄武";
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
  double beat;    // start, in beats from the section's start
  double beats;   // length
  int degree;
};

using Phrase = std::vector<Note>;

// A phrase of two bars: a rhythm of eighth-note cells and a walk over the
// mode's degrees that ends on `target`.
Phrase makePhrase(Rng& rnd, double density, int from, int target, int low, int high) {
  static const std::vector<std::vector<int>> slow = {{4, 2, 2}, {3, 1, 4}, {2, 2, 4}, {6, 2}, {4, 4}, {2, 6}};
  static const std::vector<std::vector<int>> busy = {{1, 1, 2}, {2, 1, 1}, {1, 1, 1, 1}, {2, 2}, {3, 1}, {1, 3}};
  std::vector<int> rhythm;
  int used = 0;
  while (used < 12) {
    const auto& cells = rnd.chance(density) ? busy : slow;
    for (int len : cells[static_cast<std::size_t>(rnd.pick(static_cast<int>(cells.size())))]) {
      if (used + len > 12) break;
      rhythm.push_back(len);
      used += len;
    }
    if (used >= 10 && used < 12) {
      rhythm.push_back(12 - used);
      used = 12;
    }
  }
  rhythm.push_back(4);  // the phrase rests on its last note
  Phrase p;
  int deg = from, pos = 0;
  const int n = static_cast<int>(rhythm.size());
  for (int i = 0; i < n; ++i) {
    const int left = n - 1 - i;
    if (left == 0) {
      deg = target;
    } else if (left <= 2 && std::abs(target - deg) > left) {
      deg += target > deg ? std::max(1, (target - deg) / (left + 1)) : std::min(-1, (target - deg) / (left + 1));
    } else {
      static const int steps[] = {-1, 1, -1, 1, -2, 2, 0, -3, 3, 1, -1};
      deg += steps[rnd.pick(11)];
    }
    deg = std::clamp(deg, low, high);
    p.push_back(Note{pos / 2.0, rhythm[static_cast<std::size_t>(i)] / 2.0, deg});
    pos += rhythm[static_cast<std::size_t>(i)];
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

struct Section {
  std::vector<Phrase> phrases;  // two bars each
  Voice lead;
  int shift = 0;                // degrees added to every note
  std::vector<int> roots;       // the bass's degree, one per bar
  bool cadence = false;
};

class Composer {
 public:
  Composer(const std::string& name, std::uint32_t seed) : rnd_(seed), style_(styleFor(name, rnd_)) {}

  MusicTrack render() {
    buildForm();
    const double beat = 60.0 / style_.bpm;
    double bars = 0;
    for (const auto& s : form_) bars += static_cast<double>(s.phrases.size()) * 2;
    const double length = bars * 4 * beat;
    Mix mix(at(length));
    double t = 0;
    for (const auto& s : form_) {
      playSection(mix, s, t, beat);
      t += static_cast<double>(s.phrases.size()) * 8 * beat;
    }
    reverb(mix, style_.reverb);
    // One gain for the whole loop (so the seam keeps its level) to the
    // track's loudness, and a soft limit on the peaks. Battles, marches and
    // ceremonies sound out; the quiet scenes and the stealthy ones stay softer.
    double energy = 0;
    for (std::size_t i = 0; i < mix.size(); ++i) energy += double(mix.l[i]) * mix.l[i] + double(mix.r[i]) * mix.r[i];
    const double rms = std::sqrt(energy / (2.0 * static_cast<double>(std::max<std::size_t>(mix.size(), 1))));
    const bool soft = style_.drums == 0 || style_.drums == 1 || style_.drums == 5;
    const double target = std::pow(10.0, (soft ? -22.0 : -19.5) / 20);
    const double gain = rms > 0 ? target / (0.85 * rms) : 0;
    // The file starts a moment before the first downbeat, where the end's
    // tail is smoothest, so the loop point falls in quiet sound rather than
    // on a stroke (the encoder's error is smallest there, too).
    const std::size_t n = mix.size(), first = loopStart(mix);
    MusicTrack out;
    out.samples.resize(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (first + k) % n;
      out.samples[2 * k] = static_cast<float>(0.85 * std::tanh(mix.l[i] * gain));
      out.samples[2 * k + 1] = static_cast<float>(0.85 * std::tanh(mix.r[i] * gain));
    }
    return out;
  }

 private:
  static constexpr int kLow = -2, kHigh = 8;

  // Of the sample positions in the last 0.3 s of the loop, the one whose
  // neighbourhood (about 3 ms each way) changes least from sample to sample.
  static std::size_t loopStart(const Mix& m) {
    const std::size_t n = m.size(), half = 64, span = std::min(at(0.3), n / 4);
    if (n < 4 * half) return 0;
    auto step = [&](std::size_t i) {  // the squared step into sample i (circular)
      const std::size_t p = (i + n - 1) % n;
      const double dl = m.l[i % n] - m.l[p], dr = m.r[i % n] - m.r[p];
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

  void buildForm() {
    const double d = style_.density;
    // Section A: a question and an answer, then both again, varied.
    Section a;
    a.lead = style_.leadA;
    const Phrase p1 = makePhrase(rnd_, d, 2, 3, kLow, kHigh - 2);
    const Phrase p2 = makePhrase(rnd_, d, 3, 0, kLow, kHigh - 2);
    a.phrases = {p1, p2, vary(rnd_, p1, kLow, kHigh - 2), makePhrase(rnd_, d, 3, 0, kLow, kHigh - 2)};
    a.roots = {0, 3, 0, 3, 0, 4, 3, 0};
    // Section B: higher, on the other voice, moving to other roots.
    Section b;
    b.lead = style_.leadB;
    b.shift = 2;
    const Phrase q1 = makePhrase(rnd_, d, 1, 2, kLow, kHigh - 3);
    b.phrases = {q1, makePhrase(rnd_, d, 2, -1, kLow, kHigh - 3), vary(rnd_, q1, kLow, kHigh - 3),
                 makePhrase(rnd_, d, 2, 1, kLow, kHigh - 3)};
    b.roots = {3, 1, 3, 4, 3, 1, 4, 3};
    // The return of A, varied, and a cadence that comes home to the tonic.
    Section a2 = a;
    a2.phrases[0] = vary(rnd_, a.phrases[0], kLow, kHigh - 2);
    a2.phrases[2] = vary(rnd_, a.phrases[2], kLow, kHigh - 2);
    Section c;
    c.lead = style_.leadA;
    c.cadence = true;
    Phrase last = makePhrase(rnd_, d * 0.5, 3, 5, kLow, kHigh);
    c.phrases = {last, Phrase{{0, 4, 4}, {4, 4, 5}}};
    c.roots = {3, 4, 3, 0};

    const double bar = 4 * 60.0 / style_.bpm;
    // Slow tracks play A B A' C; faster ones say A twice and B twice.
    if (bar * 28 >= 60) {
      form_ = {a, b, a2, c};
    } else {
      Section b2 = b;
      b2.phrases[0] = vary(rnd_, b.phrases[0], kLow, kHigh - 3);
      form_ = {a, a2, b, b2, a2, c};
    }
    // Too long for the limit: drop the repeat of A.
    if (bar * 28 > 118 && form_.size() == 4) form_ = {a, b, c};
  }

  double freqOf(int degree) const { return style_.tonic * std::pow(2.0, semitones(style_.mode, degree) / 12.0); }

  void playSection(Mix& mix, const Section& s, double t0, double beat) {
    const double bar = 4 * beat;
    int prevDeg = 999;
    double leadPan = s.lead == Voice::Pluck ? -0.25 : s.lead == Voice::Bow ? 0.2 : 0.1;
    for (std::size_t pi = 0; pi < s.phrases.size(); ++pi) {
      const double pt = t0 + static_cast<double>(pi) * 2 * bar;
      const Phrase& ph = s.phrases[pi];
      for (std::size_t ni = 0; ni < ph.size(); ++ni) {
        const Note& n = ph[ni];
        const int deg = n.degree + s.shift;
        const double start = pt + n.beat * beat, len = n.beats * beat;
        const double f = freqOf(deg);
        playLead(mix, s.lead, start, len, f, prevDeg != 999 ? freqOf(prevDeg) : 0, leadPan, ni);
        prevDeg = deg;
      }
      // A second voice doubles the end of the B phrases an octave up or down.
      if (!s.cadence && s.shift != 0 && pi % 2 == 1) {
        const Note& n = ph.back();
        playLead(mix, s.lead == Voice::Flute ? Voice::Bow : Voice::Flute, pt + n.beat * beat, n.beats * beat,
                 freqOf(n.degree + s.shift) * (s.lead == Voice::Flute ? 0.5 : 2.0), 0, -leadPan, 1);
      }
    }
    // Bass and harmony, bar by bar.
    for (std::size_t b = 0; b < s.roots.size(); ++b) {
      const double bt = t0 + static_cast<double>(b) * bar;
      const int root = s.roots[b];
      const bool last = s.cadence && b + 1 == s.roots.size();
      const double bassF = freqOf(root - 5) * (freqOf(root - 5) > 160 ? 0.5 : 1.0);
      if (style_.drums == 3 || style_.drums == 5) {
        // Driving low plucks on the beats.
        for (int k = 0; k < 4; ++k)
          if (k != 3 || rnd_.chance(0.5))
            pluck(mix, rnd_, {bt + k * beat, beat * 0.9, k == 2 ? bassF * 1.5 : bassF, 0.32, -0.1, 0.6, 0.35, 0, 0});
      } else {
        bow(mix, rnd_, {bt, bar * (last ? 2.0 : 0.98), bassF, 0.22, 0.0, 0, 0.2});
      }
      if (style_.arpeggio) {
        const int pattern[] = {0, 2, 3, 5, 7, 5, 3, 2};
        const int steps = style_.bpm > 100 ? 4 : 8;
        for (int k = 0; k < steps; ++k) {
          const double f = freqOf(root + pattern[k * (8 / steps)] - 5);
          pluck(mix, rnd_, {bt + k * bar / steps, bar / steps, f, 0.16, 0.45, 3.0, 0.45, 0, 0.003});
        }
      }
      playDrums(mix, bt, beat, b, s.roots.size(), s.cadence);
    }
    // A gong opens every section; the cadence ends on one.
    if (style_.drums != 0 || s.cadence) strike(mix, rnd_, Hit::Gong, t0, style_.drums == 5 ? 0.25 : 0.45, 0.1);
    if (s.cadence) {
      const double end = t0 + static_cast<double>(s.roots.size() - 1) * bar;
      strike(mix, rnd_, Hit::Gong, end, 0.7, 0.1);
      if (style_.drums >= 2) strike(mix, rnd_, Hit::BigDrum, end, 1.0);
    }
  }

  void playLead(Mix& mix, Voice v, double start, double len, double f, double fromF, double pan, std::size_t index) {
    switch (v) {
      case Voice::Pluck:
        pluck(mix, rnd_, {start, len, f, 0.5, pan, style_.arpeggio ? 2.5 : 1.4, 0.75,
                          style_.tremolo && len > 0.55 ? 0.065 : 0, style_.arpeggio && len > 0.5 ? 0.006 : 0});
        break;
      case Voice::Bow:
        bow(mix, rnd_, {start, len * 0.97, f, 0.42, pan,
                        fromF > 0 && index > 0 && rnd_.chance(0.45) ? fromF : 0, style_.bpm > 100 ? 0.06 : 0.13});
        break;
      case Voice::Flute: {
        const double grace = len > 0.4 && rnd_.chance(0.3) ? f * std::pow(2.0, 2 / 12.0) : 0;
        flute(mix, rnd_, {start, len * 0.95, f * 2, 0.3, pan, grace * 2});
        break;
      }
    }
  }

  void playDrums(Mix& mix, double bt, double beat, std::size_t barIndex, std::size_t bars, bool cadence) {
    const double e = beat / 2;  // an eighth
    const bool phraseEnd = barIndex % 2 == 1;
    switch (style_.drums) {
      case 0: break;
      case 1:  // light: the woodblock keeps time
        strike(mix, rnd_, Hit::Woodblock, bt, 0.22, 0.4);
        strike(mix, rnd_, Hit::Woodblock, bt + 4 * e, 0.15, 0.4);
        if (phraseEnd) strike(mix, rnd_, Hit::SmallDrum, bt + 6 * e, 0.25, -0.3);
        break;
      case 2:  // a march
        strike(mix, rnd_, Hit::BigDrum, bt, 0.9);
        strike(mix, rnd_, Hit::BigDrum, bt + 4 * e, 0.7);
        strike(mix, rnd_, Hit::Woodblock, bt + 2 * e, 0.2, 0.4);
        strike(mix, rnd_, Hit::Woodblock, bt + 6 * e, 0.2, 0.4);
        if (phraseEnd) strike(mix, rnd_, Hit::Cymbal, bt + 4 * e, 0.25, -0.35);
        break;
      case 3: {  // battle: drums and cymbals drive on, with a roll at a phrase's end
        const int big[] = {0, 3, 4, 6};
        for (int k : big) strike(mix, rnd_, Hit::BigDrum, bt + k * e, k == 0 ? 1.0 : 0.7);
        for (int k = 0; k < 8; ++k)
          if (k % 2 == 1 || rnd_.chance(0.25)) strike(mix, rnd_, Hit::SmallDrum, bt + k * e, 0.3, -0.3);
        if (barIndex % 4 == 0) strike(mix, rnd_, Hit::Cymbal, bt, 0.35, 0.35);
        if (phraseEnd && !cadence)
          for (int k = 0; k < 4; ++k) strike(mix, rnd_, Hit::SmallDrum, bt + 6 * e + k * e / 2, 0.2 + k * 0.06, -0.3);
        break;
      }
      case 4:  // ceremony: slow strokes, the gong every other bar
        strike(mix, rnd_, Hit::BigDrum, bt, 1.0);
        strike(mix, rnd_, Hit::BigDrum, bt + 5 * e, 0.5);
        if (barIndex % 2 == 0) strike(mix, rnd_, Hit::Cymbal, bt + 4 * e, 0.12, -0.3);
        if (barIndex % 2 == 1 && barIndex + 1 < bars) strike(mix, rnd_, Hit::Gong, bt + 4 * e, 0.3, 0.1);
        break;
      case 5:  // stealth and tension: a ticking woodblock, a distant drum
        for (int k = 0; k < 8; ++k) strike(mix, rnd_, Hit::Woodblock, bt + k * e, k % 2 ? 0.09 : 0.15, 0.45);
        strike(mix, rnd_, Hit::BigDrum, bt, 0.45);
        if (phraseEnd) strike(mix, rnd_, Hit::BigDrum, bt + 7 * e, 0.35);
        break;
    }
  }

  Rng rnd_;
  Style style_;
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
