// The composed music: every track the game or a script names is in the
// build's generated tree and decodes; a second composition gives the same
// bytes; and each track's end runs into its start without a click.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Catalog.h"
#include "Music.h"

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
  std::vector<float> samples;  // interleaved
  std::size_t frames() const { return channels ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

Decoded decode(const fs::path& p) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(p.c_str(), &vf) != 0) return d;
  const vorbis_info* vi = ov_info(&vf, -1);
  d.channels = vi->channels;
  d.rate = vi->rate;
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
  for (const auto& name : cat.music) {
    SCOPED_TRACE(name);
    const Decoded d = decode(kMusicDir / (name + ".ogg"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.rate, resgen::kMusicRate);
    const double seconds = static_cast<double>(d.frames()) / static_cast<double>(d.rate);
    EXPECT_GE(seconds, 59.9);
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
  for (const auto& name : shippedCatalog().music) {
    SCOPED_TRACE(name);
    const Decoded d = decode(kMusicDir / (name + ".ogg"));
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

}  // namespace
