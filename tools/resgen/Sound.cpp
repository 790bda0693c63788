/*
 * Builds short sound effects from arithmetic alone and stores them as 16-bit mono WAV files.
 * synthesise() picks a recipe by kind, and the recipe mixes tones and filtered noise into a Buffer
 * that finish() levels and hands back as plain samples. encodeWav() turns such samples into bytes
 * and writeWav() puts them on disk. The one Noise generator of a synthesise() call is shared by
 * its noise steps, so their order is part of the result.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/Log.h"

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A small deterministic noise source, so every build writes the same bytes.
struct Noise {
  std::uint32_t s;
  // The shifts in next() can never leave a state of 0, so the added constant lets seed 0 start at
  // 12345. The multiplication spreads neighbouring seeds far apart.
  explicit Noise(std::uint32_t seed) : s(seed * 2654435761u + 12345u) {}
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The low 24 bits map to about -1 to 1: 0 gives -1 and 0xffffff gives 1.
    return (s & 0xffffff) / double(0x7fffff) - 1.0;
  }
};

struct Buffer {
  std::vector<float> v;
  explicit Buffer(double seconds) : v(static_cast<std::size_t>(seconds * kSampleRate), 0.0f) {}
  std::size_t size() const { return v.size(); }
  // Sounds are summed, not overwritten, so layers may overlap. Whatever runs past the end is
  // dropped, which lets a recipe start a tone that outlasts its buffer.
  void add(std::size_t i, double x) {
    if (i < v.size()) v[i] += static_cast<float>(x);
  }
};

// A linear rise to 1 over `attack` seconds, then an exponential fall: `decay` seconds after the
// peak about 37% is left. An attack of 0 skips the rise and its division.
double envelope(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// A decaying tone starting at `start` seconds, its pitch gliding from f0 to f1.
void tone(Buffer& b, double start, double length, double f0, double f1, double amp, double decay, double attack = 0.003) {
  double phase = 0;
  const std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t n = static_cast<std::size_t>(length * kSampleRate);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    const double f = f0 + (f1 - f0) * (t / length);
    // The phase is summed sample by sample because the pitch moves. Taking sin(2 pi f t) with the
    // current f would glide twice as far: from 110 to 70 it would end at 30 Hz.
    phase += 2 * kPi * f / kSampleRate;
    b.add(s0 + i, std::sin(phase) * amp * envelope(t, attack, decay));
  }
}

// A burst of noise through a one-pole low-pass (cutoff 0..1 of the band).
void noiseBurst(Buffer& b, Noise& rnd, double start, double length, double amp, double decay, double cutoff,
                double attack = 0.002) {
  double lp = 0;
  const std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t n = static_cast<std::size_t>(length * kSampleRate);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    lp += cutoff * (rnd.next() - lp);
    // A lower cutoff also makes the noise quieter, so the level is raised again: cutoff 0.10
    // divides by 0.32. The floor of 0.15 caps that gain for cutoffs below 0.0225.
    b.add(s0 + i, lp * amp * envelope(t, attack, decay) / std::max(0.15, std::sqrt(cutoff)));
  }
}

// Inharmonic partials: a metallic clang.
void clang(Buffer& b, double start, double base, double amp, double decay) {
  const double ratios[] = {1.0, 2.76, 5.40, 8.93};
  // Higher partials are weaker and die sooner. With amp 1 and decay 0.10 the fourth one gets 0.25
  // and 0.04.
  for (int k = 0; k < 4; ++k) tone(b, start, 0.4, base * ratios[k], base * ratios[k], amp / (k + 1), decay / (1 + k * 0.5), 0.001);
}

// Scales the loudest sample to 0.8, so the amplitudes in a recipe only matter relative to each
// other. An all-zero buffer stays silent instead of dividing by 0. The samples are moved out, so
// the buffer is spent afterwards.
std::vector<float> finish(Buffer& b) {
  float peak = 0;
  for (float x : b.v) peak = std::max(peak, std::fabs(x));
  const float gain = peak > 0 ? 0.8f / peak : 0;
  // Short fades at both ends keep the start and stop free of clicks.
  const std::size_t fade = std::min<std::size_t>(64, b.v.size() / 4);
  for (std::size_t i = 0; i < b.v.size(); ++i) {
    float g = gain;
    if (i < fade) g *= float(i) / fade;
    if (b.v.size() - 1 - i < fade) g *= float(b.v.size() - 1 - i) / fade;
    b.v[i] *= g;
  }
  return std::move(b.v);
}

}  // namespace

const char* soundKindName(SoundKind k) {
  switch (k) {
    case SoundKind::Footsteps: return "footsteps";
    case SoundKind::Hooves: return "hooves";
    case SoundKind::Water: return "water";
    case SoundKind::Block: return "block";
    case SoundKind::BlockCrit: return "block-critical";
    case SoundKind::Hit: return "hit";
    case SoundKind::Critical: return "critical";
    case SoundKind::Arrow: return "arrow";
    case SoundKind::Click: return "click";
    case SoundKind::Fire: return "fire";
    case SoundKind::WaterMagic: return "water-strategy";
    case SoundKind::Wind: return "wind";
    case SoundKind::Mountain: return "mountain";
    case SoundKind::Good: return "support";
    case SoundKind::Curse: return "curse";
    case SoundKind::Chime: return "chime";
  }
  return "chime";
}

std::vector<float> synthesise(SoundKind kind, std::uint32_t seed) {
  Noise rnd(seed);
  const double vary = 1.0 + ((seed % 7) - 3) * 0.04;  // a few percent of pitch
  switch (kind) {
    case SoundKind::Footsteps: {
      Buffer b(0.36);
      noiseBurst(b, rnd, 0.00, 0.12, 1.0, 0.03, 0.10);
      tone(b, 0.00, 0.08, 110 * vary, 70, 0.5, 0.03);
      noiseBurst(b, rnd, 0.18, 0.12, 0.8, 0.03, 0.10);
      tone(b, 0.18, 0.08, 100 * vary, 65, 0.4, 0.03);
      return finish(b);
    }
    case SoundKind::Hooves: {
      Buffer b(0.40);
      const double at[] = {0.0, 0.09, 0.20, 0.29};
      for (double t : at) {
        tone(b, t, 0.06, 900 * vary, 500, 0.5, 0.012, 0.001);
        noiseBurst(b, rnd, t, 0.05, 0.5, 0.01, 0.5, 0.001);
      }
      return finish(b);
    }
    case SoundKind::Water: {
      Buffer b(0.45);
      // The long attack makes the noise swell like a wash instead of striking.
      noiseBurst(b, rnd, 0.0, 0.45, 1.0, 0.20, 0.06, 0.08);
      for (int k = 0; k < 4; ++k) tone(b, 0.05 + k * 0.08, 0.08, 500 * vary + k * 90, 900 + k * 120, 0.25, 0.03);
      return finish(b);
    }
    case SoundKind::Block: {
      Buffer b(0.35);
      clang(b, 0.0, 620 * vary, 1.0, 0.10);
      noiseBurst(b, rnd, 0.0, 0.03, 0.6, 0.01, 0.8, 0.0005);
      return finish(b);
    }
    case SoundKind::BlockCrit: {
      Buffer b(0.45);
      clang(b, 0.0, 560 * vary, 1.0, 0.12);
      clang(b, 0.08, 760 * vary, 0.8, 0.12);
      noiseBurst(b, rnd, 0.0, 0.04, 0.7, 0.01, 0.8, 0.0005);
      return finish(b);
    }
    case SoundKind::Hit: {
      Buffer b(0.25);
      noiseBurst(b, rnd, 0.0, 0.20, 1.0, 0.05, 0.25, 0.001);
      tone(b, 0.0, 0.15, 180 * vary, 60, 0.8, 0.05);
      return finish(b);
    }
    case SoundKind::Critical: {
      Buffer b(0.40);
      noiseBurst(b, rnd, 0.0, 0.05, 1.0, 0.01, 0.9, 0.0005);
      noiseBurst(b, rnd, 0.02, 0.30, 1.0, 0.08, 0.25, 0.001);
      tone(b, 0.02, 0.30, 220 * vary, 50, 1.0, 0.09);
      return finish(b);
    }
    case SoundKind::Arrow: {
      Buffer b(0.35);
      tone(b, 0.0, 0.05, 300 * vary, 200, 0.6, 0.02, 0.001);  // the string
      noiseBurst(b, rnd, 0.03, 0.30, 0.7, 0.12, 0.35, 0.05);   // the flight
      return finish(b);
    }
    case SoundKind::Click: {
      Buffer b(0.08);
      tone(b, 0.0, 0.07, 1500 * vary, 1300, 1.0, 0.015, 0.001);
      tone(b, 0.0, 0.07, 3000 * vary, 2600, 0.3, 0.008, 0.001);
      return finish(b);
    }
    case SoundKind::Fire: {
      Buffer b(0.48);
      noiseBurst(b, rnd, 0.0, 0.48, 1.0, 0.25, 0.15, 0.05);
      // Nine crackles over the roar, 50 ms apart, each delayed by a random 0 to 20 ms. The last
      // ends by 0.46 s, inside the buffer.
      for (int k = 0; k < 9; ++k)
        noiseBurst(b, rnd, 0.02 + 0.05 * k + (rnd.next() + 1) * 0.01, 0.02, 0.7, 0.004, 0.9, 0.0005);
      return finish(b);
    }
    case SoundKind::WaterMagic: {
      Buffer b(0.48);
      noiseBurst(b, rnd, 0.0, 0.48, 0.6, 0.25, 0.05, 0.1);
      for (int k = 0; k < 6; ++k) {
        // Each bubble draws its own pitch, adding 0 to 600 Hz, then glides up to 1.8 times its
        // start.
        const double f = 400 * vary + (rnd.next() + 1) * 300;
        tone(b, 0.03 + 0.07 * k, 0.07, f, f * 1.8, 0.4, 0.03);
      }
      return finish(b);
    }
    case SoundKind::Wind: {
      Buffer b(0.48);
      double lp = 0, bp = 0;
      for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The cutoff opens from 0.03 to 0.15 at the middle and closes again. The 0.48 here must
        // match the buffer's length: past it the sine turns negative, and so could the cutoff.
        const double cut = 0.03 + 0.12 * std::sin(kPi * t / 0.48);
        lp += cut * (rnd.next() - lp);
        bp += cut * (lp - bp);
        // Subtracting the twice-filtered signal takes out the low rumble and leaves a band of
        // noise.
        b.add(i, (lp - bp) * std::sin(kPi * t / 0.48) * 3.0);
      }
      return finish(b);
    }
    case SoundKind::Mountain: {
      Buffer b(0.48);
      noiseBurst(b, rnd, 0.0, 0.48, 1.0, 0.20, 0.03, 0.02);
      tone(b, 0.0, 0.45, 70 * vary, 40, 0.8, 0.18);
      for (int k = 0; k < 4; ++k) noiseBurst(b, rnd, 0.05 + 0.1 * k, 0.06, 0.6, 0.02, 0.3);
      return finish(b);
    }
    case SoundKind::Good: {
      Buffer b(0.48);
      const double notes[] = {523.25, 659.25, 783.99, 1046.5};
      // The notes overlap, each starting 70 ms after the one before. The last would end at 0.51 s
      // and is cut at 0.48, where the fade in finish() hides the edge.
      for (int k = 0; k < 4; ++k) tone(b, 0.07 * k, 0.30, notes[k] * vary, notes[k] * vary, 0.5, 0.12);
      return finish(b);
    }
    case SoundKind::Curse: {
      Buffer b(0.45);
      tone(b, 0.0, 0.45, 420 * vary, 150, 0.7, 0.25, 0.02);
      tone(b, 0.0, 0.45, 440 * vary, 160, 0.5, 0.25, 0.02);
      noiseBurst(b, rnd, 0.0, 0.45, 0.2, 0.2, 0.05, 0.05);
      return finish(b);
    }
    case SoundKind::Chime: break;
  }
  // Chime lands here, as would a value outside the enumerators.
  Buffer b(0.30);
  // Twelve pitches from 600 to 1150 Hz: seed 14 gives 700, the same as seed 2.
  const double f = 600 + (seed % 12) * 50;
  tone(b, 0.0, 0.30, f, f, 0.8, 0.10);
  // Slightly off the octave, so the overtone shimmers against the base.
  tone(b, 0.0, 0.30, f * 2.01, f * 2.01, 0.3, 0.06);
  return finish(b);
}

std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  // WAV numbers are little-endian; shifting bytes out gives that order on any host.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36. 100 samples give 236.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate * 2));
  u16(2);   // bytes per frame
  u16(16);  // bits per sample
  tag("data");
  u32(dataBytes);
  for (float s : samples) {
    // Clamping first keeps the value within 16 bits; 0.8 becomes 26214.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<std::uint16_t>(v));
  }
  return out;
}

// Writes to a temporary name and then renames, so a failed write does not leave a truncated file
// at `path`.
bool writeWav(const std::string& path, const std::vector<float>& samples) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error is not checked here: if the folder is missing, opening the file below fails and is
  // reported.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const auto bytes = encodeWav(samples);
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // This also catches a failed open or write, since the stream keeps its error state.
    if (!out.flush()) {
      engine::logError("resgen: cannot write ", path);
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The block above has closed the stream by now, so all the bytes are handed over before the file
  // takes its final name.
  fs::rename(tmp, path, ec);
  if (ec) {
    engine::logError("resgen: cannot write ", path, ": ", ec.message());
    return false;
  }
  return true;
}

}  // namespace resgen
