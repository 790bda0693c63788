/*
 * Reduces a composed track to small fixed-size arrays, then paints one row per track on a single
 * canvas. The first step runs the shared loudness, band and rhythm measures and adds a waveform
 * and a spectrogram at one entry per pixel column, so drawing needs no samples. The second step
 * reads those arrays by the same column and bin layout, so the two must change together. It also
 * compares each track's rhythm with the others', which is why it takes the whole set at once.
 */
#include "MusicSheet.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numbers>

namespace resgen {

MusicSummary summariseTrack(const std::string& name, const MusicTrack& t) {
  MusicSummary s;
  s.name = name;
  s.mood = trackMood(name);
  s.meter = t.meter;
  s.measure = measureMusic(t.samples, kMusicRate, t.meter);
  const std::size_t frames = t.frames();
  constexpr std::size_t kWindow = 1024;
  const Fft fft(kWindow);
  for (int c = 0; c < MusicSummary::kColumns; ++c) {
    // Multiplying before dividing makes neighbouring columns share their bounds, so each frame
    // falls in exactly one column even when the length is no multiple of 360.
    const std::size_t a = frames * static_cast<std::size_t>(c) / MusicSummary::kColumns;
    const std::size_t b = frames * static_cast<std::size_t>(c + 1) / MusicSummary::kColumns;
    // Starting from 0 keeps the centre line inside the range, and a column with no frames gives a
    // flat (0, 0).
    float lo = 0, hi = 0;
    for (std::size_t i = a; i < b; ++i) {
      lo = std::min({lo, t.samples[2 * i], t.samples[2 * i + 1]});
      hi = std::max({hi, t.samples[2 * i], t.samples[2 * i + 1]});
    }
    s.wave.emplace_back(lo, hi);
    // The spectrum of a window at the column (frequencies up to 5.5 kHz, on
    // a square-root scale so the low tones get room).
    std::vector<std::complex<double>> buf(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) {
      // A window that passes the track's end reads on from its start, as the loop does in play.
      const std::size_t k = (a + i) % std::max<std::size_t>(frames, 1);
      const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kWindow);
      buf[i] = hann * 0.5 * (t.samples[2 * k] + t.samples[2 * k + 1]);
    }
    fft.run(buf);
    for (int bin = 0; bin < MusicSummary::kBins; ++bin) {
      const double frac = static_cast<double>(bin + 1) / MusicSummary::kBins;
      // The added 1 skips the constant term: bin 0 reads FFT bin 1, bin 31 reads 65 (about 1.4
      // kHz), and bin 63 would read 257 but is held at 256.
      const auto idx = std::min<std::size_t>(kWindow / 4, static_cast<std::size_t>(frac * frac * (kWindow / 4)) + 1);
      const double db = 20 * std::log10(std::abs(buf[idx]) + 1e-6);
      // Maps -40 dB to 0 and +30 dB to 1; silence, kept finite at -120 dB by the 1e-6, clamps to
      // 0.
      s.spectrum.push_back(static_cast<float>(std::clamp((db + 40) / 70, 0.0, 1.0)));
    }
  }
  return s;
}

Canvas drawMusicSheet(const std::vector<MusicSummary>& tracks) {
  constexpr int kRowH = 56, kLabelW = 170, kGap = 10, kPatternW = 144, kFiguresW = 250;
  const Rgba label{255, 255, 255, 255}, soft{200, 210, 170, 255}, panel{16, 18, 22, 255};
  const int wx = kLabelW, sx = wx + MusicSummary::kColumns + kGap, px = sx + MusicSummary::kColumns + kGap,
            fx = px + kPatternW + kGap;
  Canvas sheet(fx + kFiguresW, std::max(1, static_cast<int>(tracks.size()) * kRowH + 30), Rgba{30, 32, 36, 255});
  sheet.textAt("波形、频谱 (0 - 5.5 kHz)、每小节的节奏 (一格一个十六分音符) 与测量", 10, 6, 13, label, 1);
  for (std::size_t r = 0; r < tracks.size(); ++r) {
    const MusicSummary& s = tracks[r];
    const MusicMeasure& m = s.measure;
    const int y = 30 + static_cast<int>(r) * kRowH, h = kRowH - 8, mid = y + h / 2;
    char line[160];
    std::snprintf(line, sizeof line, "%s  %.0f s", s.name.c_str(), m.seconds);
    sheet.textAt(line, 10, y + 6, 13, label, 1);
    sheet.textAt(s.mood, 10, y + 26, 12, soft, 1);

    sheet.fillRect(wx, y, MusicSummary::kColumns, h, panel);
    for (int c = 0; c < static_cast<int>(s.wave.size()); ++c) {
      const auto [lo, hi] = s.wave[static_cast<std::size_t>(c)];
      // Canvas y grows downwards, so the maximum gives the top: with h = 48, a peak of 1 reaches
      // 24 pixels above mid.
      const int top = mid - static_cast<int>(hi * h / 2), bottom = mid - static_cast<int>(lo * h / 2);
      sheet.fillRect(wx + c, top, 1, std::max(1, bottom - top), Rgba{120, 200, 140, 255});
    }
    for (int c = 0; c < MusicSummary::kColumns; ++c)
      for (int yy = 0; yy < h; ++yy) {
        const int bin = (h - 1 - yy) * MusicSummary::kBins / h;
        // Expects all kColumns x kBins values, stored column by column as summariseTrack pushes
        // them.
        const float v = s.spectrum[static_cast<std::size_t>(c * MusicSummary::kBins + bin)];
        sheet.set(sx + c, y + yy, hsv(240 - 200 * v, 0.8, 0.15 + 0.85 * v));
      }

    // The rhythm pattern: a bar a step, the beats' steps lighter.
    sheet.fillRect(px, y, kPatternW, h, panel);
    if (!m.pattern.empty()) {
      // Bars are scaled to the track's own strongest step, so heights don't compare between rows.
      const double top = *std::max_element(m.pattern.begin(), m.pattern.end());
      const double w = static_cast<double>(kPatternW) / static_cast<double>(m.pattern.size());
      // In sixteenths: 4/4 gives 4, while 6/8 gives 2 * 3 = 6, its dotted-quarter beat.
      const int beatSteps = 16 / std::max(1, s.meter.unit) * (s.meter.unit == 8 && s.meter.beats % 3 == 0 ? 3 : 1);
      for (std::size_t k = 0; k < m.pattern.size(); ++k) {
        const double v = top > 0 ? m.pattern[k] / top : 0;
        const bool onBeat = static_cast<int>(k) % std::max(1, beatSteps) == 0;
        sheet.fillRect(px + w * static_cast<double>(k) + 1, y + h - v * (h - 4), std::max(1.0, w - 2), v * (h - 4),
                       onBeat ? Rgba{250, 200, 90, 255} : Rgba{170, 120, 60, 255});
      }
    }

    // The figures, and the track whose rhythm comes nearest.
    std::snprintf(line, sizeof line, "%s  ♩=%.0f   %.1f LUFS", s.meter.signature().c_str(), s.meter.bpm, m.lufs);
    sheet.textAt(line, fx, y + 2, 12, label, 1);
    std::snprintf(line, sizeof line, "<100 Hz %.0f%%  400-2000 Hz %.0f%%", 100 * m.bands.low, 100 * m.bands.melody);
    sheet.textAt(line, fx, y + 19, 12, label, 1);
    // Below the lowest correlation, -1, so even an opposite rhythm can become the partner; a lone
    // track has none and the line is left out.
    double nearest = -2;
    const MusicSummary* partner = nullptr;
    for (const MusicSummary& o : tracks) {
      if (&o == &s) continue;
      const double c = patternCorrelation(m.pattern, o.measure.pattern);
      if (c > nearest) {
        nearest = c;
        partner = &o;
      }
    }
    if (partner) {
      std::snprintf(line, sizeof line, "节奏最近: %s  %.2f", partner->name.c_str(), nearest);
      sheet.textAt(line, fx, y + 36, 12, nearest > 0.8 ? Rgba{255, 120, 100, 255} : soft, 1);
    }
  }
  return sheet;
}

}  // namespace resgen
