/*
 * Holds the one installed audio back end and implements the null one. audio() and setAudioEngine
 * share a single owning slot, filled with a null engine on first use. The null engine logs each
 * call through record and tracks only the music's state and the next effect handle.
 */
#include "engine/audio/AudioEngine.h"

namespace engine {
namespace {
// A local static is built on first use, so it is ready even for code that runs during static
// initialisation.
std::unique_ptr<AudioEngine>& installed() {
  static std::unique_ptr<AudioEngine> e;
  return e;
}
}  // namespace

// The slot keeps ownership; do not hold the reference across setAudioEngine, whose caller may
// destroy the replaced engine.
AudioEngine& audio() {
  auto& e = installed();
  if (!e) e = std::make_unique<NullAudioEngine>();
  return *e;
}

std::unique_ptr<AudioEngine> setAudioEngine(std::unique_ptr<AudioEngine> engine) {
  // Moved out first, or the assignment below would destroy it. The result is null if no engine was
  // installed or asked for before.
  auto previous = std::move(installed());
  installed() = engine ? std::move(engine) : std::make_unique<NullAudioEngine>();
  return previous;
}

std::unique_ptr<AudioEngine> createSilentAudioEngine() { return std::make_unique<NullAudioEngine>(false); }

void NullAudioEngine::record(const char* op, const std::string& path, bool loop, AudioHandle handle, int fadeMs) {
  if (recording_) calls_.push_back({op, path, loop, handle, fadeMs});
}

std::vector<std::string> NullAudioEngine::ops() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& c : calls_) out.push_back(c.op);
  return out;
}

void NullAudioEngine::playMusic(const std::string& path, bool loop, int fadeMs) {
  record("playMusic", path, loop, kNoAudio, fadeMs);
  music_ = path;
  musicLoop_ = loop;
  musicPaused_ = false;
}

void NullAudioEngine::stopMusic(int fadeMs) {
  record("stopMusic", {}, false, kNoAudio, fadeMs);
  music_.clear();
  musicLoop_ = false;
  musicPaused_ = false;
}

void NullAudioEngine::pauseMusic() {
  record("pauseMusic");
  // With no track loaded there is nothing to pause, so the flag stays as it was.
  if (!music_.empty()) musicPaused_ = true;
}

void NullAudioEngine::resumeMusic() {
  record("resumeMusic");
  musicPaused_ = false;
}

void NullAudioEngine::rewindMusic() { record("rewindMusic"); }

AudioHandle NullAudioEngine::playEffect(const std::string& path, bool loop) {
  // Starts at 1, clear of kNoAudio, and advances even when recording is off.
  AudioHandle h = nextHandle_++;
  record("playEffect", path, loop, h);
  return h;
}

void NullAudioEngine::pauseEffect(AudioHandle handle) { record("pauseEffect", {}, false, handle); }
void NullAudioEngine::resumeEffect(AudioHandle handle) { record("resumeEffect", {}, false, handle); }
void NullAudioEngine::stopEffect(AudioHandle handle) { record("stopEffect", {}, false, handle); }
void NullAudioEngine::pauseAll() { record("pauseAll"); }
void NullAudioEngine::resumeAll() { record("resumeAll"); }
void NullAudioEngine::stopAll() { record("stopAll"); }
void NullAudioEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }
void NullAudioEngine::unloadEffect(const std::string& path) { record("unloadEffect", path); }

}  // namespace engine
