#pragma once
// The music's contact sheet: for every track a waveform, a spectrogram, the
// rhythm pattern of its bars and its measured figures (length, time and
// tempo, loudness, the shares of the bands, and the track whose rhythm
// comes nearest), for a person to look over the tracks together.
#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "Music.h"
#include "MusicAnalysis.h"

namespace resgen {

struct MusicSummary {
  static constexpr int kColumns = 360, kBins = 64;
  std::string name, mood;
  MusicMeter meter;
  MusicMeasure measure;
  std::vector<std::pair<float, float>> wave;  // per column: min, max (both channels)
  std::vector<float> spectrum;                // kColumns x kBins, 0 .. 1, low bins first
};

MusicSummary summariseTrack(const std::string& name, const MusicTrack& track);

Canvas drawMusicSheet(const std::vector<MusicSummary>& tracks);

}  // namespace resgen
