#pragma once
// The one process-wide random generator and the game's chance rolls.
//
// Every draw in the game goes through rng(), so a seeded run repeats exactly
// and tests can script the draws (ScriptedRandom) and check which were made.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace core {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform fraction in [0, 1).
  virtual double fraction() = 0;
  // A uniform whole number in [lo, hi] (lo <= hi).
  virtual int integer(int lo, int hi) = 0;
};

// The default generator: a seeded Mersenne twister.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint32_t seed = 0) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  double fraction() override;
  int integer(int lo, int hi) override;

 private:
  std::mt19937 gen_;
};

// A source for tests: answers queued values in order, then falls back to a
// seeded generator. Every draw is recorded (kind, bounds, result), so a test
// can assert how many draws a rule made and in which order.
class ScriptedRandom : public RandomSource {
 public:
  struct Draw {
    bool isFraction;
    int lo, hi;     // bounds of a whole-number draw
    double value;   // the result
  };
  explicit ScriptedRandom(std::uint32_t fallbackSeed = 1) : fallback_(fallbackSeed) {}

  // Queues a result. A queued fraction answers a fraction draw; a queued whole
  // number answers a whole-number draw (clamped into its bounds). A draw whose
  // kind does not match the next queued value throws, so a test notices.
  void pushFraction(double f) { queue_.push_back({true, f}); }
  void pushInt(int v) { queue_.push_back({false, static_cast<double>(v)}); }
  void pushInts(std::initializer_list<int> vs) { for (int v : vs) pushInt(v); }

  // When strict, an empty queue throws instead of falling back.
  void setStrict(bool s) { strict_ = s; }
  std::size_t pending() const { return queue_.size(); }
  const std::vector<Draw>& draws() const { return draws_; }
  void clearDraws() { draws_.clear(); }

  double fraction() override;
  int integer(int lo, int hi) override;

 private:
  struct Queued {
    bool isFraction;
    double value;
  };
  std::deque<Queued> queue_;
  std::vector<Draw> draws_;
  SeededRandom fallback_;
  bool strict_ = false;
};

// The process-wide generator (a SeededRandom until replaced).
RandomSource& rng();
// Replaces the process-wide generator; null restores a fresh SeededRandom(0).
void setRandomSource(std::shared_ptr<RandomSource> source);
// Reseeds the default generator (replacing any installed source).
void seedRandom(std::uint32_t seed);

// The plain draws of the generator, as the rules use them directly:
// randomFraction() in [0, 1), randomInt(n) in [1, n], randomInt(a, b) in [a, b].
double randomFraction();
int randomInt(int n);
int randomInt(int lo, int hi);

// The chance rolls.
namespace Random {
// Below 0: logs an error and gives no result. Below 1: logs the warning and
// succeeds when a fraction is below the rate. 1 to 100: succeeds when a draw of
// 1..99 is strictly below the rate. Above 100: false without a draw.
std::optional<bool> isTrigger(double triggerRate);
// Draws and discards 3 * maxLimit numbers of 1..maxLimit, then returns one more.
int getNumber(int maxLimit);
}  // namespace Random

}  // namespace core
