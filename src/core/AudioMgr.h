#pragma once
// Music and sound effects by short names, over the engine's audio back end.
//
//   AudioMgr::playMusic("Track21", true);   // quelt/music/Track21.mp3, looping
//   AudioMgr::playSound("Se9.wav");         // quelt/sound/Se9.wav, once
//
// The service remembers the track it last started (the current music record),
// which a save keeps and a load plays again, and it honours the player's
// music switch: while the world state's music setting is "关闭" no track is
// started. A plot end stops the music and every sound.
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace core {

struct MusicRecord {
  std::string filename;  // the track's short name ("Track21")
  bool isLoop = false;
  bool operator==(const MusicRecord&) const = default;
};

namespace AudioMgr {

// Registers the plot-end handler for the rest of the process (once; calling
// it again registers nothing twice).
void install();
// Unregisters it and forgets the current record (tests).
void reset();

// How long the old track fades out, and the new one fades in, when the music
// changes or stops.
inline constexpr int kMusicFadeMs = 700;

// Nothing at all while the music setting is "关闭". "无" stops the music as
// stopMusic() does. Any other name becomes the current record and plays
// "quelt/music/<filename>.mp3" (or "<filename>.ogg" when there is no ".mp3"
// file), fading from the track that plays. A name that would leave the music
// folder (a path separator, "..") is refused and logged.
void playMusic(const std::string& filename, bool isLoop);
const std::optional<MusicRecord>& getCurMusic();
// Forgets the current record and fades the music out over `fadeMs` (0: the
// music stops at once, as the music switch wants).
void stopMusic(int fadeMs = kMusicFadeMs);
void pauseMusic();
void resumeMusic();
void rewindMusic();
bool willPlayMusic();
bool isMusicPlaying();

// Plays "quelt/sound/<filename>" (the name with its extension).
engine::AudioHandle playSound(const std::string& filename, bool isLoop = false);
void pauseSound(engine::AudioHandle handle);
void pauseAllSounds();
void resumeSound(engine::AudioHandle handle);
void resumeAllSounds();
void stopSound(engine::AudioHandle handle);
void stopAllSounds();

// The plot-end handler: stopMusic(), then stopAllSounds().
void plotOver();

}  // namespace AudioMgr
}  // namespace core
