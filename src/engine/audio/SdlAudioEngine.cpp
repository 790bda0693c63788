#include "engine/audio/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
bool deviceHeld = false;  // SDL_mixer has one device per process

}  // namespace

std::unique_ptr<SdlAudioEngine> SdlAudioEngine::open() {
  if (deviceHeld) {
    logError("audio: the audio device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError("audio: no audio device (", SDL_GetError(), ")");
    return nullptr;
  }
  int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  int got = Mix_Init(wanted);
  if ((got & wanted) != wanted) logInfo("audio: some decoders are missing (", Mix_GetError(), ")");
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logError("audio: cannot open the audio device (", Mix_GetError(), ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  deviceHeld = true;
  std::unique_ptr<SdlAudioEngine> e(new SdlAudioEngine());
  e->channelOwner_.assign(kChannels, kNoAudio);
  return e;
}

SdlAudioEngine::~SdlAudioEngine() {
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceHeld = false;
}

void SdlAudioEngine::reportOnce(const std::string& path, const std::string& what) {
  if (reported_.insert(path).second) logError("audio: ", what);
}

void SdlAudioEngine::playMusic(const std::string& path, bool loop) {
  stopMusic();
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    reportOnce(path, "music not found: " + path);
    return;
  }
  // Read from a stream so the decoder is chosen by the file's contents.
  Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
  if (!m) {
    reportOnce(path, "cannot decode music " + path + " (" + Mix_GetError() + ")");
    return;
  }
  if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
    reportOnce(path, "cannot play music " + path + " (" + Mix_GetError() + ")");
    Mix_FreeMusic(m);
    return;
  }
  music_ = m;
}

void SdlAudioEngine::stopMusic() {
  if (!music_) return;
  Mix_HaltMusic();
  Mix_FreeMusic(music_);
  music_ = nullptr;
  musicPaused_ = false;
}

void SdlAudioEngine::pauseMusic() {
  if (!music_) return;
  Mix_PauseMusic();
  musicPaused_ = true;
}

void SdlAudioEngine::resumeMusic() {
  if (!music_) return;
  Mix_ResumeMusic();
  musicPaused_ = false;
}

void SdlAudioEngine::rewindMusic() {
  if (music_) Mix_RewindMusic();
}

bool SdlAudioEngine::willPlayMusic() const { return music_ && (Mix_PlayingMusic() || musicPaused_); }

bool SdlAudioEngine::isMusicPlaying() const { return music_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) return it->second;
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    reportOnce(path, "sound not found: " + path);
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
  if (!chunk) {
    reportOnce(path, "cannot decode sound " + path + " (" + Mix_GetError() + ")");
    return nullptr;
  }
  chunks_.emplace(path, chunk);
  return chunk;
}

int SdlAudioEngine::channelOf(AudioHandle handle) const {
  auto it = handleChannel_.find(handle);
  if (it == handleChannel_.end()) return -1;
  int ch = it->second;
  // The channel has since been given to another sound, or the sound has ended.
  if (channelOwner_[static_cast<std::size_t>(ch)] != handle || !Mix_Playing(ch)) return -1;
  return ch;
}

AudioHandle SdlAudioEngine::playEffect(const std::string& path, bool loop) {
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return kNoAudio;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0) {
    logInfo("audio: no free channel for ", path);
    return kNoAudio;
  }
  if (static_cast<std::size_t>(ch) >= channelOwner_.size()) channelOwner_.resize(static_cast<std::size_t>(ch) + 1);
  auto& owner = channelOwner_[static_cast<std::size_t>(ch)];
  if (owner != kNoAudio) handleChannel_.erase(owner);
  AudioHandle h = nextHandle_++;
  owner = h;
  handleChannel_[h] = ch;
  return h;
}

void SdlAudioEngine::pauseEffect(AudioHandle handle) {
  if (int ch = channelOf(handle); ch >= 0) Mix_Pause(ch);
}

void SdlAudioEngine::resumeEffect(AudioHandle handle) {
  if (int ch = channelOf(handle); ch >= 0) Mix_Resume(ch);
}

void SdlAudioEngine::stopEffect(AudioHandle handle) {
  if (int ch = channelOf(handle); ch >= 0) {
    Mix_HaltChannel(ch);
    channelOwner_[static_cast<std::size_t>(ch)] = kNoAudio;
  }
  handleChannel_.erase(handle);
}

void SdlAudioEngine::pauseAll() { Mix_Pause(-1); }

void SdlAudioEngine::resumeAll() { Mix_Resume(-1); }

void SdlAudioEngine::stopAll() {
  Mix_HaltChannel(-1);
  handleChannel_.clear();
  std::fill(channelOwner_.begin(), channelOwner_.end(), kNoAudio);
}

bool SdlAudioEngine::isEffectPlaying(AudioHandle handle) const { return channelOf(handle) >= 0; }

bool SdlAudioEngine::isEffectPaused(AudioHandle handle) const {
  int ch = channelOf(handle);
  return ch >= 0 && Mix_Paused(ch);
}

void SdlAudioEngine::preloadEffect(const std::string& path) { chunkFor(path); }

void SdlAudioEngine::unloadEffect(const std::string& path) {
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
    int c = static_cast<int>(ch);
    if (Mix_Playing(c) && Mix_GetChunk(c) == it->second) {
      Mix_HaltChannel(c);
      handleChannel_.erase(channelOwner_[ch]);
      channelOwner_[ch] = kNoAudio;
    }
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

std::unique_ptr<AudioEngine> createAudioEngine() {
  if (auto sdl = SdlAudioEngine::open()) return sdl;
  logInfo("audio: playing without sound");
  return createSilentAudioEngine();
}

}  // namespace engine
