// The composed music: every track the game or a script names is in the
// build's generated tree and decodes; a second composition gives the same
// bytes; each track's end runs into its start without a click; and, measured
// from the shipped files, no two tracks share a rhythm, the melody leads the
// mix and every track sits at the same loudness. The measures themselves are
// checked first, on signals whose answers are known.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Catalog.h"
#include "Music.h"
#include "MusicAnalysis.h"

namespace {

namespace fs = std::filesystem;

const fs::path kMusicDir = fs::path(QUELT_RES_GEN_ROOT) / "res/quelt/music";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Decoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  std::vector<float> samples;               // interleaved
  std::map<std::string, std::string> tags;  // the Vorbis comments, by their names as written
  std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

Decoded decode(const fs::path& p) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(p.c_str(), &vf) != 0) return d;
  const vorbis_info* vi = ov_info(&vf, -1);
  d.channels = vi->channels;
  d.rate = vi->rate;
  if (const vorbis_comment* vc = ov_comment(&vf, -1))
    for (int i = 0; i < vc->comments; ++i) {
      const std::string c(vc->user_comments[i], static_cast<std::size_t>(vc->comment_lengths[i]));
      if (const auto eq = c.find('='); eq != std::string::npos) d.tags[c.substr(0, eq)] = c.substr(eq + 1);
    }
  d.samples.reserve(static_cast<std::size_t>(std::max<ogg_int64_t>(0, ov_pcm_total(&vf, -1)) * d.channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      return d;
    }
    if (n == 0) break;
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < d.channels; ++c) d.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  d.ok = true;
  return d;
}

resgen::Catalog shippedCatalog() { return resgen::readCatalog(std::string(QUELT_SOURCE_DIR) + "/res/quelt/data"); }

// Runs work(k) for k below n, a few at a time.
template <class Work>
void inParallel(std::size_t n, Work work) {
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned i = 0; i < std::clamp(std::thread::hardware_concurrency(), 1u, 6u); ++i)
    pool.emplace_back([&] {
      for (std::size_t k = next++; k < n; k = next++) work(k);
    });
  for (auto& th : pool) th.join();
}

// A shipped track as the build wrote it, and where its bars lie (from the
// file's own BPM, METER and DOWNBEAT comments).
struct Shipped {
  std::string name;
  Decoded file;
  resgen::MusicMeter meter;
  bool metered = false;
};

// Every track the catalog names, decoded once per test program.
const std::vector<Shipped>& shipped() {
  static const std::vector<Shipped> tracks = [] {
    std::vector<Shipped> v;
    for (const auto& name : shippedCatalog().music) v.push_back({name, {}, {}, false});
    inParallel(v.size(), [&](std::size_t k) {
      Shipped& t = v[k];
      t.file = decode(kMusicDir / (t.name + ".ogg"));
      const auto& tags = t.file.tags;
      if (tags.count("BPM") && tags.count("METER") && tags.count("DOWNBEAT")) {
        t.meter.bpm = std::strtod(tags.at("BPM").c_str(), nullptr);
        t.meter.downbeat = std::strtol(tags.at("DOWNBEAT").c_str(), nullptr, 10);
        t.metered = t.meter.setSignature(tags.at("METER")) && t.meter.bpm > 20 && t.meter.bpm < 300 &&
                    t.meter.downbeat >= 0 && static_cast<std::size_t>(t.meter.downbeat) < t.file.frames();
      }
    });
    return v;
  }();
  return tracks;
}

// The measures of every shipped track, in the order of shipped().
const std::vector<resgen::MusicMeasure>& measures() {
  static const std::vector<resgen::MusicMeasure> all = [] {
    const auto& tracks = shipped();
    std::vector<resgen::MusicMeasure> v(tracks.size());
    inParallel(v.size(), [&](std::size_t k) {
      const Shipped& t = tracks[k];
      if (t.file.ok && t.file.channels == 2)
        v[k] = resgen::measureMusic(t.file.samples, static_cast<int>(t.file.rate), t.meter);
    });
    return v;
  }();
  return all;
}

TEST(Music, TheCatalogNamesTheFixedTracksAndEveryScriptTrack) {
  const fs::path dir = fs::temp_directory_path() / ("resgen_music_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "plots");
  std::ofstream(dir / "plots/a.json") << R"({"plot": [{"cmd": "PlayMusic", "args": ["Track40"]},
      [{"cmd": "PlayMusic", "args": ["无"]}, {"cmd": "PlayMusic", "args": ["../x"]}],
      {"cmd": "Dialog", "args": ["Track41", "PlayMusic"]}]})";
  const resgen::Catalog cat = resgen::readCatalog(dir.string());
  fs::remove_all(dir);
  std::vector<std::string> want = resgen::fixedTrackNames();
  want.push_back("Track40");  // "无" stops the music; a path is refused; a dialog's text is no track
  EXPECT_EQ(cat.music, want);
  EXPECT_EQ(want.front(), "Track1");
  EXPECT_EQ(want[21], "Track22");
}

TEST(Music, EveryNamedTrackIsGeneratedAndDecodes) {
  const resgen::Catalog cat = shippedCatalog();
  for (const char* scripted : {"Track15", "Track17", "Track18", "Track19", "Track20", "Track2", "Track8"})
    EXPECT_NE(std::find(cat.music.begin(), cat.music.end(), scripted), cat.music.end()) << scripted;
  for (const Shipped& t : shipped()) {
    SCOPED_TRACE(t.name);
    const Decoded& d = t.file;
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, resgen::kMusicRate);
    // Every track can play in a battle; near two minutes, the loop comes
    // round seldom.
    const double seconds = static_cast<double>(d.frames()) / static_cast<double>(d.rate);
    EXPECT_GE(seconds, 100.0);
    EXPECT_LE(seconds, 120.0);
    // Not silent, not clipped.
    double sum = 0;
    float peak = 0;
    for (float x : d.samples) {
      sum += double(x) * x;
      peak = std::max(peak, std::fabs(x));
    }
    EXPECT_GT(std::sqrt(sum / static_cast<double>(d.samples.size())), 0.03);
    EXPECT_LT(peak, 1.0f);
  }
}

TEST(Music, ASecondCompositionGivesTheSameBytes) {
  // The build's file was written by an earlier run of the generator.
  const std::string name = "Track17";
  const std::string file = readFile(kMusicDir / (name + ".ogg"));
  ASSERT_FALSE(file.empty());
  const auto again = resgen::encodeOgg(resgen::composeTrack(name), name);
  EXPECT_EQ(std::string(again.begin(), again.end()), file);
}

// The step across the loop point against the track's own steps: where the
// end is cut off from the start the seam is a click far above the rest.
TEST(Music, TheLoopPointJoinsWithoutAClick) {
  for (const Shipped& t : shipped()) {
    SCOPED_TRACE(t.name);
    const Decoded& d = t.file;
    ASSERT_TRUE(d.ok);
    const std::size_t n = d.frames();
    ASSERT_GT(n, 1000u);
    for (int c = 0; c < 2; ++c) {
      auto at = [&](std::size_t i) { return d.samples[i * 2 + static_cast<std::size_t>(c)]; };
      std::vector<float> steps;
      steps.reserve(n);
      for (std::size_t i = 1; i < n; ++i) steps.push_back(std::fabs(at(i) - at(i - 1)));
      std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10), steps.end());
      const float typical = steps[steps.size() * 9 / 10];
      EXPECT_LE(std::fabs(at(0) - at(n - 1)), typical) << "channel " << c;
    }
  }
}

// ---- the measures, on signals whose answers are known ----

constexpr int kRate = resgen::kMusicRate;

// Stereo noise clicks, one at each of `steps` in every bar of `meter`, for
// `bars` bars; the first bar starts at the meter's downbeat and the last
// runs round into the start, as a loop does.
std::vector<float> clicks(const resgen::MusicMeter& meter, const std::vector<int>& steps, int bars) {
  const double step = meter.stepSeconds() * kRate;
  const auto n = static_cast<std::size_t>(bars * meter.stepsPerBar() * step);
  std::vector<float> out(2 * n, 0.0f);
  std::mt19937 rnd(7);
  std::uniform_real_distribution<float> noise(-0.3f, 0.3f);
  for (int b = 0; b < bars; ++b)
    for (int k : steps) {
      const auto start =
          static_cast<std::size_t>(static_cast<double>(meter.downbeat) + (b * meter.stepsPerBar() + k) * step);
      for (std::size_t i = 0; i < 1500; ++i) {
        const float x = noise(rnd) * static_cast<float>(std::exp(-static_cast<double>(i) / 250));
        out[2 * ((start + i) % n)] += x;
        out[2 * ((start + i) % n) + 1] += x;
      }
    }
  return out;
}

std::vector<float> sine(double freq, double amplitude, double seconds) {
  std::vector<float> out(2 * static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size() / 2; ++i)
    out[2 * i] = out[2 * i + 1] =
        static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * freq * static_cast<double>(i) / kRate));
  return out;
}

resgen::MusicMeter meterOf(const char* signature, double bpm, long downbeat) {
  resgen::MusicMeter m;
  EXPECT_TRUE(m.setSignature(signature)) << signature;
  m.bpm = bpm;
  m.downbeat = downbeat;
  return m;
}

TEST(MusicMeasure, TheRhythmPatternFindsTheStepsOfTheBar) {
  // A bar of three at 72, its downbeat a little way into the file.
  const resgen::MusicMeter three = meterOf("3/4", 72, 1234);
  ASSERT_EQ(three.stepsPerBar(), 12);
  const auto p = resgen::measureMusic(clicks(three, {0, 6, 8}, 8), kRate, three).pattern;
  ASSERT_EQ(p.size(), 12u);
  const double top = *std::max_element(p.begin(), p.end());
  for (int k = 0; k < 12; ++k)
    if (k == 0 || k == 6 || k == 8)
      EXPECT_GT(p[static_cast<std::size_t>(k)], 0.8 * top) << "step " << k;
    else
      EXPECT_LT(p[static_cast<std::size_t>(k)], 0.1 * top) << "step " << k;

  // Patterns compare over the bar: two strokes a bar, on one and halfway,
  // are near alike in six-eight and in four-four (the finer steps are
  // narrower) and unlike two strokes a quarter of the bar later; strokes on
  // the off-beats are the opposite of strokes on the beats; three beats
  // share only the downbeat with four.
  const resgen::MusicMeter four = meterOf("4/4", 120, 0), six = meterOf("6/8", 90, 500);
  auto pattern = [&](const resgen::MusicMeter& m, const std::vector<int>& steps) {
    return resgen::measureMusic(clicks(m, steps, 8), kRate, m).pattern;
  };
  const auto halves = pattern(four, {0, 8});
  EXPECT_NEAR(resgen::patternCorrelation(halves, halves), 1.0, 1e-9);
  EXPECT_GT(resgen::patternCorrelation(halves, pattern(six, {0, 6})), 0.8);
  EXPECT_LT(resgen::patternCorrelation(halves, pattern(six, {3, 9})), 0.0);
  EXPECT_LT(resgen::patternCorrelation(pattern(four, {0, 4, 8, 12}), pattern(four, {2, 6, 10, 14})), -0.3);
  EXPECT_LT(resgen::patternCorrelation(pattern(four, {0, 4, 8, 12}), pattern(three, {0, 4, 8})), 0.5);
  // Nothing to compare: no correlation.
  EXPECT_EQ(resgen::patternCorrelation(std::vector<double>(16, 1.0), halves), 0.0);
  EXPECT_EQ(resgen::patternCorrelation({}, halves), 0.0);
}

TEST(MusicMeasure, TheBandsAndTheLoudnessOfPureTones) {
  const resgen::MusicMeter none;  // no tempo: no rhythm pattern
  struct Case {
    double freq;
    double resgen::BandShares::*band;
  };
  for (const Case& c : {Case{60, &resgen::BandShares::low}, Case{250, &resgen::BandShares::lowMid},
                        Case{1000, &resgen::BandShares::melody}, Case{3500, &resgen::BandShares::high}}) {
    const auto m = resgen::measureMusic(sine(c.freq, 0.1, 4), kRate, none);
    EXPECT_GT(m.bands.*c.band, 0.98) << c.freq << " Hz";
    EXPECT_TRUE(m.pattern.empty());
  }
  // A tone of 1 kHz in both channels reads its level in decibels as LUFS;
  // 12 dB quieter reads 12 lower; silence does not draw the level down (the
  // gate leaves it out), and nothing at all reads as the floor.
  const auto tone = sine(1000, 0.1, 6);
  const double level = resgen::measureMusic(tone, kRate, none).lufs;
  EXPECT_NEAR(level, -20.0, 0.3);
  EXPECT_NEAR(resgen::measureMusic(sine(1000, 0.1 / std::pow(10.0, 12 / 20.0), 6), kRate, none).lufs, level - 12, 0.05);
  std::vector<float> half = tone;
  half.resize(tone.size() * 2, 0.0f);
  EXPECT_NEAR(resgen::measureMusic(half, kRate, none).lufs, level, 0.2);
  EXPECT_LE(resgen::measureMusic(std::vector<float>(2 * kRate, 0.0f), kRate, none).lufs, -90);
  EXPECT_LE(resgen::measureMusic({}, kRate, none).lufs, -90);
}

TEST(MusicMeasure, TimeSignaturesAreReadStrictly) {
  struct Case {
    const char* text;
    bool ok;
    int steps;
  };
  for (const Case& c : {Case{"4/4", true, 16}, Case{"3/4", true, 12}, Case{"6/8", true, 12}, Case{"12/8", true, 24},
                        Case{"5/4", true, 20}, Case{"2/4", true, 8}, Case{"4/3", false, 0}, Case{"0/4", false, 0},
                        Case{"4", false, 0}, Case{"/4", false, 0}, Case{"x/4", false, 0}, Case{"4/-4", false, 0},
                        Case{"123/4", false, 0}, Case{"", false, 0}}) {
    resgen::MusicMeter m;
    EXPECT_EQ(m.setSignature(c.text), c.ok) << c.text;
    if (c.ok)
      EXPECT_EQ(m.stepsPerBar(), c.steps) << c.text;
    else
      EXPECT_EQ(m.signature(), "4/4") << c.text;  // unchanged
  }
}

// ---- the shipped tracks, measured ----

// The rhythm pattern of each track's bars (the onset strength of every
// sixteenth step, averaged over the bars, at the track's own tempo), set
// against every other track's: two tracks whose patterns correlate above 0.8
// share a groove, whatever their keys and tunes.
TEST(Music, NoTwoTracksShareARhythm) {
  const auto& tracks = shipped();
  const auto& m = measures();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    ASSERT_TRUE(tracks[i].metered) << tracks[i].name << ": no BPM, METER and DOWNBEAT comments";
    ASSERT_EQ(m[i].pattern.size(), static_cast<std::size_t>(tracks[i].meter.stepsPerBar())) << tracks[i].name;
  }
  double worst = -1;
  std::string worstPair;
  for (std::size_t i = 0; i < tracks.size(); ++i)
    for (std::size_t j = i + 1; j < tracks.size(); ++j) {
      const double c = resgen::patternCorrelation(m[i].pattern, m[j].pattern);
      EXPECT_LE(c, 0.8) << tracks[i].name << " and " << tracks[j].name;
      if (c > worst) {
        worst = c;
        worstPair = tracks[i].name + " and " + tracks[j].name;
      }
    }
  RecordProperty("nearest_rhythms", worstPair + " " + std::to_string(worst));
}

// On small speakers the tune is what carries: at least a quarter of every
// track's energy lies in 400 - 2000 Hz, and every track is levelled to the
// same loudness, so that no track jumps out when the next one starts.
TEST(Music, TheMelodyLeadsAtOneLoudness) {
  const auto& tracks = shipped();
  const auto& m = measures();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    SCOPED_TRACE(tracks[i].name);
    ASSERT_TRUE(tracks[i].file.ok);
    EXPECT_GE(m[i].bands.melody, 0.25);
    EXPECT_GE(m[i].lufs, -20.5);
    EXPECT_LE(m[i].lufs, -18.0);
  }
}

}  // namespace
