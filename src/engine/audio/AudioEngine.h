#pragma once
// The game's audio: one music track at a time and any number of sound effects.
// The game talks to whichever back end is installed: the SDL_mixer one when a
// device opens, or the null one, which plays nothing and records every call
// (tests, headless runs, machines without sound).
//
// Paths are resource paths ("quelt/music/Track21.mp3", "quelt/sound/Se9.wav")
// found through the search paths. A missing or undecodable file is logged once
// per path and skipped; the game goes on without that sound.
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A playing effect. Handles are never reused: one kept after its sound has
// ended, or after it was stopped, is harmless to stop, pause or resume.
using AudioHandle = int;
inline constexpr AudioHandle kNoAudio = 0;  // what playing a sound that cannot play returns

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // The track replaces the one that plays. A track that cannot play leaves no
  // music playing. With `fadeMs` > 0 the old track fades out over that time
  // and the new one fades in; the call returns at once and update() starts
  // the new track when the old one has faded.
  virtual void playMusic(const std::string& path, bool loop, int fadeMs = 0) = 0;
  // With `fadeMs` > 0 the track fades out rather than stopping at once.
  virtual void stopMusic(int fadeMs = 0) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void rewindMusic() = 0;
  // A track is loaded and not finished (it may be paused).
  virtual bool willPlayMusic() const = 0;
  // A track is playing and not paused.
  virtual bool isMusicPlaying() const = 0;

  virtual AudioHandle playEffect(const std::string& path, bool loop) = 0;
  virtual void pauseEffect(AudioHandle handle) = 0;
  virtual void resumeEffect(AudioHandle handle) = 0;
  virtual void stopEffect(AudioHandle handle) = 0;
  // Every effect (the music is left alone).
  virtual void pauseAll() = 0;
  virtual void resumeAll() = 0;
  virtual void stopAll() = 0;
  // Decodes an effect ahead of its first play / frees it (stopping it where it plays).
  virtual void preloadEffect(const std::string& path) = 0;
  virtual void unloadEffect(const std::string& path) = 0;

  // Called once a frame from the application loop (never from the mixer's own
  // thread): finishes fades and starts the track waiting for one.
  virtual void update() {}

  virtual const char* backendName() const = 0;
};

// Plays nothing and records every call in order (tests read the record). The
// silent back end a game process plays with records nothing: nobody reads it
// there, and a process that plays battle after battle would keep every call.
class NullAudioEngine : public AudioEngine {
 public:
  explicit NullAudioEngine(bool recording = true) : recording_(recording) {}

  struct Call {
    std::string op;  // the method's name: "playMusic", "stopEffect", ...
    std::string path;
    bool loop = false;
    AudioHandle handle = kNoAudio;  // the handle given or returned
    int fadeMs = 0;                 // the music calls' fade
    bool operator==(const Call&) const = default;
  };

  void playMusic(const std::string& path, bool loop, int fadeMs = 0) override;
  void stopMusic(int fadeMs = 0) override;
  void pauseMusic() override;
  void resumeMusic() override;
  void rewindMusic() override;
  bool willPlayMusic() const override { return !music_.empty(); }
  bool isMusicPlaying() const override { return !music_.empty() && !musicPaused_; }

  AudioHandle playEffect(const std::string& path, bool loop) override;
  void pauseEffect(AudioHandle handle) override;
  void resumeEffect(AudioHandle handle) override;
  void stopEffect(AudioHandle handle) override;
  void pauseAll() override;
  void resumeAll() override;
  void stopAll() override;
  void preloadEffect(const std::string& path) override;
  void unloadEffect(const std::string& path) override;

  const char* backendName() const override { return "null"; }

  const std::vector<Call>& calls() const { return calls_; }
  // The names of the calls, in order (handy for comparing sequences).
  std::vector<std::string> ops() const;
  void clearCalls() { calls_.clear(); }
  // A long headless run can stop recording; the music state is still kept.
  void setRecording(bool on) { recording_ = on; }

  // The loaded track ("" when none) and whether it loops.
  const std::string& currentMusic() const { return music_; }
  bool musicLoops() const { return musicLoop_; }

 private:
  void record(const char* op, const std::string& path = {}, bool loop = false, AudioHandle handle = kNoAudio,
              int fadeMs = 0);

  std::vector<Call> calls_;
  bool recording_ = true;
  std::string music_;
  bool musicLoop_ = false;
  bool musicPaused_ = false;
  AudioHandle nextHandle_ = 1;
};

// A null back end that keeps no record: what a game process plays with when
// it has no sound (headless, or no audio device).
std::unique_ptr<AudioEngine> createSilentAudioEngine();

// The installed back end; a null one until something else is installed.
AudioEngine& audio();
// Installs `engine` (a fresh null back end when it is null) and hands back the
// one it replaces.
std::unique_ptr<AudioEngine> setAudioEngine(std::unique_ptr<AudioEngine> engine);

}  // namespace engine
