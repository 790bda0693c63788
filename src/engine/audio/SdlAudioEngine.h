#pragma once
// The audio back end on SDL_mixer. Formats are told by the files' contents,
// not their names. Effects are decoded once and kept until unloaded.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioEngine : public AudioEngine {
 public:
  // Opens the audio device; nullptr (with a log line) when there is none or
  // when another SdlAudioEngine holds it already.
  static std::unique_ptr<SdlAudioEngine> open();
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  void playMusic(const std::string& path, bool loop, int fadeMs = 0) override;
  void stopMusic(int fadeMs = 0) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void rewindMusic() override;
  bool willPlayMusic() const override;
  bool isMusicPlaying() const override;

  AudioHandle playEffect(const std::string& path, bool loop) override;
  void pauseEffect(AudioHandle handle) override;
  void resumeEffect(AudioHandle handle) override;
  void stopEffect(AudioHandle handle) override;
  void pauseAll() override;
  void resumeAll() override;
  void stopAll() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;
  void update() override;

  const char* backendName() const override { return "sdl"; }

  // A track is fading out (to silence or to the next track).
  bool isMusicFading() const { return fadingOut_; }

  // The milliseconds clock that tells how long a track has played (SDL's
  // ticks by default); tests give a clock of their own.
  using Clock = std::function<std::uint32_t()>;
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // Whether the effect still sounds (a paused one counts).
  bool isEffectPlaying(AudioHandle handle) const;
  bool isEffectPaused(AudioHandle handle) const;
  std::size_t loadedEffectCount() const { return chunks_.size(); }

 private:
  SdlAudioEngine() = default;
  Mix_Chunk* chunkFor(const std::string& path);
  // The channel the handle still plays on, or -1.
  int channelOf(AudioHandle handle) const;
  void reportOnce(const std::string& path, const std::string& what);
  std::uint32_t now() const;
  // The decoded track, or nullptr (reported once).
  Mix_Music* loadMusic(const std::string& path);
  void startMusic(Mix_Music* m, bool loop, int fadeInMs);
  void haltMusic();

  std::map<std::string, Mix_Chunk*> chunks_;
  std::vector<AudioHandle> channelOwner_;  // per mixer channel: the handle that last started it
  std::map<AudioHandle, int> handleChannel_;
  AudioHandle nextHandle_ = 1;
  Mix_Music* music_ = nullptr;  // the track the mixer plays (or fades out)
  bool musicPaused_ = false;
  bool fadingOut_ = false;
  Clock clock_;
  std::uint32_t startedAt_ = 0;  // clock_ when music_ began
  // The track that starts when the fading one has gone.
  Mix_Music* next_ = nullptr;
  bool nextLoop_ = false;
  int nextFadeMs_ = 0;
  std::set<std::string> reported_;
};

// The SDL back end, or the silent null one with a log line when no audio
// device opens.
std::unique_ptr<AudioEngine> createAudioEngine();

}  // namespace engine
