#pragma once
// The game's music, composed from scratch at build time: pentatonic melodies
// on a plucked string, a bowed string, a bamboo flute, a reed and a hammered
// dulcimer over drums, wood, cymbals and gongs, with a bass and broken
// chords, and a reverb. Every track has a groove, a time signature and
// voices of its own, and a form of near two minutes (an opening, the theme,
// its return with a second voice, a contrast, a quiet part, round again,
// and a close that leads back to the opening). It is rendered into a
// circular buffer so that it loops without a seam, levelled to a loudness
// and written as Ogg Vorbis. Every track's mood follows where the game
// plays it.
#include <cstdint>
#include <string>
#include <vector>

#include "MusicAnalysis.h"

namespace resgen {

inline constexpr int kMusicRate = 22050;

// Interleaved stereo samples (left, right, ...) in -1 .. 1.
struct MusicTrack {
  std::vector<float> samples;
  MusicMeter meter;  // its tempo, time signature and the frame of its first downbeat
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
// Its comments give the title, and the tempo ("BPM", quarter notes), the
// time signature ("METER") and the first downbeat's frame ("DOWNBEAT"), so
// that its bars can be found again.
std::vector<std::uint8_t> encodeOgg(const MusicTrack& track, const std::string& name);

}  // namespace resgen
