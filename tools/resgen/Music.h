#pragma once
// The game's music, composed from scratch at build time: pentatonic melodies
// on a plucked string, a bowed string and a bamboo flute over drums, a gong
// and a reverb, in phrases, a second section and a cadence, rendered into a
// circular buffer so that the track loops without a seam, and written as
// Ogg Vorbis. Every track's mood follows where the game plays it.
#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

inline constexpr int kMusicRate = 22050;

// Interleaved stereo samples (left, right, ...) in -1 .. 1.
struct MusicTrack {
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / 2; }
};

// The tracks the code plays by fixed name: the title's and the battles'
// ("Track1" .. "Track22").
std::vector<std::string> fixedTrackNames();

// A few words on the track's mood, for the contact sheet.
std::string trackMood(const std::string& name);

// Composes the track. The same name gives the same samples on every run.
MusicTrack composeTrack(const std::string& name);

// The bytes of an Ogg Vorbis file holding the track `name`; the stream's
// serial number follows the name, so the same track gives the same bytes.
std::vector<std::uint8_t> encodeOgg(const MusicTrack& track, const std::string& name);

}  // namespace resgen
