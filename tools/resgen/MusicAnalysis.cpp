#include "MusicAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace resgen {

namespace {

constexpr double kPi = std::numbers::pi;

std::vector<double> hann(std::size_t n) {
  std::vector<double> w(n);
  for (std::size_t i = 0; i < n; ++i)
    w[i] = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / static_cast<double>(n));
  return w;
}

// A biquad in direct form I.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The two stages of the K weighting (a high shelf of +4 dB for the head,
// a high pass for the ear's loss of the lowest tones), worked out for `rate`.
std::pair<Biquad, Biquad> kWeighting(int rate) {
  Biquad shelf{}, pass{};
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / rate), vh = std::pow(10.0, gainDb / 20), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    shelf = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
             2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / rate), a0 = 1 + k / q + k * k;
    pass = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  return {shelf, pass};
}

// The power at bin k of each of two real signals transformed together, the
// first as the real part and the second as the imaginary part, summed.
double twoRealPowers(const std::vector<std::complex<double>>& z, std::size_t k) {
  const std::complex<double> x = z[k], y = std::conj(z[z.size() - k]);
  return (std::norm(x + y) + std::norm(x - y)) / 4;
}

}  // namespace

bool MusicMeter::setSignature(const std::string& text) {
  // A whole number of one or two digits.
  auto number = [](const std::string& t) {
    if (t.empty() || t.size() > 2) return -1;
    int v = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const auto slash = text.find('/');
  if (slash == std::string::npos) return false;
  const int b = number(text.substr(0, slash)), u = number(text.substr(slash + 1));
  if (b < 1 || (u != 2 && u != 4 && u != 8 && u != 16)) return false;
  beats = b;
  unit = u;
  return true;
}

Fft::Fft(std::size_t size) : rev_(size), cos_(size / 2), sin_(size / 2) {
  std::size_t bits = 0;
  while ((std::size_t{1} << bits) < size) ++bits;
  for (std::size_t i = 0; i < size; ++i) {
    std::size_t r = 0;
    for (std::size_t b = 0; b < bits; ++b)
      if (i & (std::size_t{1} << b)) r |= std::size_t{1} << (bits - 1 - b);
    rev_[i] = r;
  }
  for (std::size_t k = 0; k < size / 2; ++k) {
    const double ang = -2 * kPi * static_cast<double>(k) / static_cast<double>(size);
    cos_[k] = std::cos(ang);
    sin_[k] = std::sin(ang);
  }
}

void Fft::run(std::vector<std::complex<double>>& a) const {
  const std::size_t n = rev_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (i < rev_[i]) std::swap(a[i], a[rev_[i]]);
  // On the doubles themselves (real, imaginary, ...): the compiler keeps
  // them in registers, where it would shuffle complex values through memory.
  double* d = reinterpret_cast<double*>(a.data());
  const double* cs = cos_.data();
  const double* sn = sin_.data();
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::size_t half = len / 2, stride = n / len;
    for (std::size_t i = 0; i < n; i += len)
      for (std::size_t k = 0; k < half; ++k) {
        const double wr = cs[k * stride], wi = sn[k * stride];
        double* p = d + 2 * (i + k);
        double* q = d + 2 * (i + k + half);
        const double vr = q[0] * wr - q[1] * wi, vi = q[0] * wi + q[1] * wr;
        const double ur = p[0], ui = p[1];
        p[0] = ur + vr;
        p[1] = ui + vi;
        q[0] = ur - vr;
        q[1] = ui - vi;
      }
  }
}

double integratedLoudness(const float* left, const float* right, std::size_t frames, std::size_t stride, int rate) {
  if (frames == 0 || rate <= 0) return -100;
  const std::size_t block = static_cast<std::size_t>(0.4 * rate), hop = block / 4;
  if (frames < block) return -100;
  // The weighted squares, each channel on its own filters; the filters
  // settle over the loop's last half second first, as they would in play.
  std::vector<double> sq(frames, 0.0);
  for (const float* ch : {left, right}) {
    auto [shelf, pass] = kWeighting(rate);
    const std::size_t warm = std::min(frames, static_cast<std::size_t>(rate / 2));
    for (std::size_t i = frames - warm; i < frames; ++i) pass.run(shelf.run(ch[i * stride]));
    for (std::size_t i = 0; i < frames; ++i) {
      const double y = pass.run(shelf.run(ch[i * stride]));
      sq[i] += y * y;
    }
  }
  std::vector<double> prefix(frames + 1, 0.0);
  for (std::size_t i = 0; i < frames; ++i) prefix[i + 1] = prefix[i] + sq[i];
  std::vector<double> power;
  for (std::size_t s = 0; s + block <= frames; s += hop)
    power.push_back((prefix[s + block] - prefix[s]) / static_cast<double>(block));
  auto lufs = [](double p) { return -0.691 + 10 * std::log10(std::max(p, 1e-20)); };
  auto gatedMean = [&](double gate) {
    double sum = 0;
    std::size_t n = 0;
    for (double p : power)
      if (lufs(p) > gate) {
        sum += p;
        ++n;
      }
    return n ? sum / static_cast<double>(n) : 0.0;
  };
  const double absolute = gatedMean(-70);
  if (absolute <= 0) return -100;
  return lufs(gatedMean(lufs(absolute) - 10));
}

MusicMeasure measureMusic(const std::vector<float>& stereo, int rate, const MusicMeter& meter) {
  MusicMeasure m;
  const std::size_t n = stereo.size() / 2;
  if (n == 0 || rate <= 0) return m;
  m.seconds = static_cast<double>(n) / rate;
  m.lufs = integratedLoudness(stereo.data(), stereo.data() + 1, n, 2, rate);
  std::vector<float> mono(n);
  for (std::size_t i = 0; i < n; ++i) mono[i] = 0.5f * (stereo[2 * i] + stereo[2 * i + 1]);

  // The bands, from the power spectrum of windows of 2048 (10.8 Hz a bin at
  // the game's rate), two windows a transform: one as the real part, the
  // next as the imaginary part.
  {
    constexpr std::size_t kSize = 2048;
    const std::vector<double> w = hann(kSize);
    const Fft fft(kSize);
    std::vector<std::complex<double>> buf(kSize);
    double bands[4] = {0, 0, 0, 0};
    for (std::size_t s = 0; s < n; s += 2 * kSize) {
      for (std::size_t i = 0; i < kSize; ++i) buf[i] = {w[i] * mono[(s + i) % n], w[i] * mono[(s + kSize + i) % n]};
      fft.run(buf);
      for (std::size_t k = 1; k < kSize / 2; ++k) {
        const double f = static_cast<double>(k) * rate / kSize;
        bands[f < 100 ? 0 : f < 400 ? 1 : f < 2000 ? 2 : 3] += twoRealPowers(buf, k);
      }
    }
    const double total = bands[0] + bands[1] + bands[2] + bands[3];
    if (total > 0) m.bands = {bands[0] / total, bands[1] / total, bands[2] / total, bands[3] / total};
  }

  // The rhythm pattern.
  const int steps = meter.stepsPerBar();
  if (meter.bpm <= 0 || steps <= 0) return m;
  constexpr std::size_t kSize = 512, kHop = 256, kBins = kSize / 2;
  const std::vector<double> w = hann(kSize);
  const Fft fft(kSize);
  std::vector<std::complex<double>> buf(kSize);
  std::vector<double> sum(static_cast<std::size_t>(steps), 0.0), count(static_cast<std::size_t>(steps), 0.0);
  const double stepFrames = meter.stepSeconds() * rate;
  const std::size_t hops = n / kHop;
  // The compressed magnitudes of a frame starting at hop h (circular), two
  // frames a transform.
  std::vector<double> even(kBins), odd(kBins), prev(kBins, 0.0);
  auto spectra = [&](std::size_t h) {
    const std::size_t a = h % hops * kHop, b = (h + 1) % hops * kHop;
    for (std::size_t i = 0; i < kSize; ++i) buf[i] = {w[i] * mono[(a + i) % n], w[i] * mono[(b + i) % n]};
    fft.run(buf);
    // Magnitudes compressed as the ear does loudness, so that a stroke or a
    // note's attack counts for much and the flicker of quiet noise for little.
    for (std::size_t k = 1; k < kBins; ++k) {
      const std::complex<double> x = buf[k], y = std::conj(buf[kSize - k]);
      even[k] = std::log1p(100 * std::sqrt(std::norm(x + y)) / 2 / (kSize / 4));
      odd[k] = std::log1p(100 * std::sqrt(std::norm(x - y)) / 2 / (kSize / 4));
    }
  };
  auto onset = [&](const std::vector<double>& cur, std::size_t h) {
    double flux = 0;
    for (std::size_t k = 1; k < kBins; ++k) flux += std::max(0.0, cur[k] - prev[k]);
    flux /= kBins - 1;
    // The frame's new samples are its last hop: the onset lies there.
    const double t = static_cast<double>(h * kHop + kSize - kHop / 2) - static_cast<double>(meter.downbeat);
    const double pos = std::floor(t / stepFrames + 0.5);
    const auto bin = static_cast<std::size_t>(((static_cast<long long>(pos) % steps) + steps) % steps);
    sum[bin] += flux;
    count[bin] += 1;
    prev = cur;
  };
  // The frame before the loop's start first, so the first difference has a
  // frame before it.
  spectra(hops - 1);
  prev = even;
  for (std::size_t h = 0; h < hops; h += 2) {
    spectra(h);
    onset(even, h);
    if (h + 1 < hops) onset(odd, h + 1);
  }
  m.pattern.resize(static_cast<std::size_t>(steps));
  for (int b = 0; b < steps; ++b) {
    const auto i = static_cast<std::size_t>(b);
    m.pattern[i] = count[i] > 0 ? sum[i] / count[i] * stepFrames / kHop : 0;
  }
  return m;
}

double patternCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.empty() || b.empty()) return 0;
  // The bar in cells that both patterns' steps cover whole: a step reaches
  // half a step either side of its grid point, so the cells are half as wide
  // as the finer pattern's common divisions.
  const std::size_t cells = 2 * std::lcm(a.size(), b.size());
  auto value = [cells](const std::vector<double>& p, std::size_t cell) {
    const std::size_t per = cells / p.size();  // cells a step
    return p[(cell + per / 2) / per % p.size()];
  };
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    ma += value(a, i);
    mb += value(b, i);
  }
  ma /= static_cast<double>(cells);
  mb /= static_cast<double>(cells);
  double sab = 0, saa = 0, sbb = 0;
  for (std::size_t i = 0; i < cells; ++i) {
    const double x = value(a, i) - ma, y = value(b, i) - mb;
    sab += x * y;
    saa += x * x;
    sbb += y * y;
  }
  if (saa <= 1e-18 || sbb <= 1e-18) return 0;
  return sab / std::sqrt(saa * sbb);
}

}  // namespace resgen
