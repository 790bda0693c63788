#pragma once
// Listen-free measures of a music track, from its samples: the rhythm pattern
// of its bars, the share of its energy in each band and its loudness. The
// composer levels its tracks with the loudness, the music contact sheet
// reports all three, and the music tests hold the shipped tracks to them.
#include <complex>
#include <cstddef>
#include <string>
#include <vector>

namespace resgen {

// Where a track's bars lie: the tempo in quarter notes a minute, the time
// signature ("4/4", "3/4", "6/8") and the sample frame of a downbeat.
struct MusicMeter {
  double bpm = 0;
  int beats = 4;  // the signature's upper figure
  int unit = 4;   // and its lower one
  long downbeat = 0;
  // Sixteenth notes in a bar (16 in 4/4, 12 in 3/4 and 6/8).
  int stepsPerBar() const { return beats * 16 / unit; }
  double stepSeconds() const { return 15.0 / bpm; }
  std::string signature() const { return std::to_string(beats) + "/" + std::to_string(unit); }
  // Reads "4/4" and the like; false (and the meter unchanged) when it is not one.
  bool setSignature(const std::string& text);
};

// Shares of a track's energy by frequency; they add up to 1.
struct BandShares {
  double low = 0;     // below 100 Hz: the big drum, the gong, the bass's fundamentals
  double lowMid = 0;  // 100 - 400 Hz
  double melody = 0;  // 400 - 2000 Hz, where the tunes sit
  double high = 0;    // above 2000 Hz: cymbals, breath, brightness
};

struct MusicMeasure {
  double seconds = 0;
  double lufs = -100;  // integrated loudness
  BandShares bands;
  // The rhythm pattern: the onset strength (a spectral flux: the rise, in
  // decibels, of the short-time spectrum from one 11.6 ms hop to the next,
  // averaged over frequency) summed over each sixteenth-note step of the
  // bar, the step reaching half a step either side of its grid point, and
  // averaged over every bar of the loop. One value per step of the bar.
  std::vector<double> pattern;
};

// Measures interleaved stereo samples at `rate`; the track is taken as a
// loop (the frames at its end run on into its start).
MusicMeasure measureMusic(const std::vector<float>& stereo, int rate, const MusicMeter& meter);

// The integrated loudness (LUFS: K-weighted, gated over 400 ms blocks) of
// two channels, given by the sample, `frames` long.
double integratedLoudness(const float* left, const float* right, std::size_t frames, std::size_t stride, int rate);

// How alike two rhythm patterns are: Pearson's correlation of the patterns.
// Patterns of different steps (12 against 16) are laid over the bar and
// compared on the cells both divide it into, each step covering the cells
// within half a step of its grid point. 1 for the same accents, 0 for
// unrelated ones and when either pattern is flat, -1 for opposite ones.
double patternCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// An in-place radix-2 FFT of one size (a power of two), its twiddles and
// bit reversal worked out once.
class Fft {
 public:
  explicit Fft(std::size_t size);
  std::size_t size() const { return rev_.size(); }
  // `a` holds size() values.
  void run(std::vector<std::complex<double>>& a) const;

 private:
  std::vector<std::size_t> rev_;
  std::vector<double> cos_, sin_;  // of -2 pi k / size, for k below size / 2
};

}  // namespace resgen
