#pragma once
// Short synthesised sound effects written as 16-bit PCM WAV, mono, 22050 Hz.
#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

inline constexpr int kSampleRate = 22050;

// What a sound is for; each kind has its own recipe.
enum class SoundKind {
  Footsteps,   // walking on foot
  Hooves,      // mounted units and carts
  Water,       // wading a river
  Block,       // a parried strike
  BlockCrit,   // a parried critical strike
  Hit,         // a strike that lands
  Critical,    // a critical strike
  Arrow,       // an archer looses
  Click,       // menu confirmation
  Fire,
  WaterMagic,
  Wind,
  Mountain,
  Good,        // heals, boosts
  Curse,       // statuses and other hostile strategies
  Chime,       // anything else
};

const char* soundKindName(SoundKind k);

// Samples in -1 .. 1 for a kind; `seed` varies the recipe so two sounds of the
// same kind do not sound identical. Always shorter than 0.5 s.
std::vector<float> synthesise(SoundKind kind, std::uint32_t seed);

// The bytes of a WAV file holding `samples` (clipped to -1 .. 1).
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

// Writes a WAV file atomically; false (logged) on failure.
bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace resgen
