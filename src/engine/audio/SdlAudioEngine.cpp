/*
 * Plays one music track at a time and many overlapping effects through SDL_mixer. Music moves
 * through a small state machine: playMusic() either starts a track at once or parks it in next_
 * while the old one fades, and update() must then be called regularly, since it alone starts the
 * parked track. Effects are known to callers by handles; channelOwner_ and handleChannel_ tie
 * handles to mixer channels and have to change together. The engine owns each chunk and track it
 * loads and frees them before it closes the mixer.
 */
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
  // Each failure below undoes the steps already taken, in reverse order, and deviceHeld is set
  // only once the device is open, so a failed open() can be tried again.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logError("audio: no audio device (", SDL_GetError(), ")");
    return nullptr;
  }
  int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  int got = Mix_Init(wanted);
  // A missing decoder is not fatal: files in the other formats still play.
  if ((got & wanted) != wanted) logInfo("audio: some decoders are missing (", Mix_GetError(), ")");
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logError("audio: cannot open the audio device (", Mix_GetError(), ")");
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  deviceHeld = true;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<SdlAudioEngine> e(new SdlAudioEngine());
  e->channelOwner_.assign(kChannels, kNoAudio);
  return e;
}

SdlAudioEngine::~SdlAudioEngine() {
  // Channel -1 stands for all channels. They stop first so that no channel still reads a chunk
  // when it is freed.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  chunks_.clear();
  haltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  deviceHeld = false;
}

void SdlAudioEngine::reportOnce(const std::string& path, const std::string& what) {
  // The key is the path alone, shared by music and effects: a path that failed once is not logged
  // again, even for another reason.
  if (reported_.insert(path).second) logError("audio: ", what);
}

Mix_Music* SdlAudioEngine::loadMusic(const std::string& path) {
  std::string full = FileUtils::instance().fullPathForFilename(path);
  if (full.empty()) {
    reportOnce(path, "music not found: " + path);
    return nullptr;
  }
  // Read from a stream so the decoder is chosen by the file's contents.
  Mix_Music* m = Mix_LoadMUS_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
  if (!m) reportOnce(path, "cannot decode music " + path + " (" + Mix_GetError() + ")");
  return m;
}

std::uint32_t SdlAudioEngine::now() const { return clock_ ? clock_() : SDL_GetTicks(); }

void SdlAudioEngine::startMusic(Mix_Music* m, bool loop, int fadeInMs) {
  // Mix_PlayMusic counts total plays, so 1 means once. Mix_PlayChannel counts repeats, which is
  // why playEffect() passes 0 for the same wish.
  const int loops = loop ? -1 : 1;
  const int rc = fadeInMs > 0 ? Mix_FadeInMusic(m, loops, fadeInMs) : Mix_PlayMusic(m, loops);
  // Takes ownership of the track either way: on failure it is freed here and music_ stays null,
  // because the callers have already cleared it.
  if (rc != 0) {
    logError("audio: cannot play music (", Mix_GetError(), ")");
    Mix_FreeMusic(m);
    return;
  }
  music_ = m;
  startedAt_ = now();
}

// Stops at once whatever plays, fades or waits.
void SdlAudioEngine::haltMusic() {
  // The halt has to come before the free: Mix_FreeMusic waits for a running fade-out to end and
  // would block the game.
  if (music_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (next_) {
    Mix_FreeMusic(next_);
    next_ = nullptr;
  }
  musicPaused_ = false;
  fadingOut_ = false;
}

void SdlAudioEngine::playMusic(const std::string& path, bool loop, int fadeMs) {
  const std::uint32_t now = this->now();  // before the decoder opens the file
  Mix_Music* m = loadMusic(path);
  // An audible track fades out first; update() starts the new one. (The
  // mixer's own play call would wait for a running fade, freezing the game.)
  // One that has barely begun to fade in gives way at once: a battle starts
  // its music and its script names another a moment later.
  const bool audible = music_ && !musicPaused_ && Mix_PlayingMusic();
  // The unsigned difference stays right when the clock wraps. With fadeMs 1000 the limit is 250
  // ms: a track started at 1000 gives way at 1200 (200 < 250) but fades out at 1300. A shorter
  // fade lowers the limit to its own length.
  const bool barelyBegun = !fadingOut_ && now - startedAt_ < static_cast<std::uint32_t>(std::min(fadeMs, 250));
  if (fadeMs > 0 && audible && !barelyBegun && m) {
    // A third track asked for during a fade replaces the waiting one; the running fade goes on and
    // is not restarted.
    if (next_) Mix_FreeMusic(next_);
    next_ = m;
    nextLoop_ = loop;
    nextFadeMs_ = fadeMs;
    if (!fadingOut_) {
      Mix_FadeOutMusic(fadeMs);
      fadingOut_ = true;
    }
    return;
  }
  // Also reached when the new track failed to load: the old one then stops at once, without a
  // fade.
  haltMusic();
  if (m) startMusic(m, loop, fadeMs);
}

void SdlAudioEngine::stopMusic(int fadeMs) {
  // The waiting track is dropped first, or update() would start it after the stop.
  if (next_) {
    Mix_FreeMusic(next_);
    next_ = nullptr;
  }
  if (!music_) return;
  if (fadeMs > 0 && !musicPaused_ && Mix_PlayingMusic()) {
    // A fade already running keeps its own length; fadeMs counts only when no fade has begun.
    if (!fadingOut_) Mix_FadeOutMusic(fadeMs);
    fadingOut_ = true;
    return;
  }
  haltMusic();
}

void SdlAudioEngine::update() {
  // Mix_PlayingMusic still reports a paused track, so a fade paused midway is not taken for
  // finished.
  if (!fadingOut_ || Mix_PlayingMusic()) return;
  // The fade has run out and the mixer has let the track go.
  fadingOut_ = false;
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (Mix_Music* m = next_) {
    // Cleared before the start, since startMusic() takes over the track and may free it.
    next_ = nullptr;
    startMusic(m, nextLoop_, nextFadeMs_);
  }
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

bool SdlAudioEngine::willPlayMusic() const {
  if (next_) return true;
  // A track fading to silence does not count, while a paused one does.
  return music_ && !fadingOut_ && (Mix_PlayingMusic() || musicPaused_);
}

bool SdlAudioEngine::isMusicPlaying() const {
  // During a fade the answer is about the track to come: fading to silence reports false, fading
  // to another track reports true unless paused.
  if (fadingOut_) return next_ != nullptr && !musicPaused_;
  return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
  // Only successes are cached. A path that failed is looked up again at the next call, though its
  // fault is logged once.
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
  // Forgetting the channel's previous owner keeps handleChannel_ at no more than one entry per
  // channel, although ended effects are not removed when they end.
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

// Channels only: music has its own pause and is not touched by the three calls for all effects.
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
    // Mix_GetChunk still names the last chunk after a channel has ended, so the channel must be
    // playing as well. Every user of the chunk is halted and its handle dropped before the chunk
    // is freed.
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
  // open() has already logged the reason, so the line below tells only the outcome.
  if (auto sdl = SdlAudioEngine::open()) return sdl;
  logInfo("audio: playing without sound");
  return createSilentAudioEngine();
}

}  // namespace engine
