#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/audio/SdlAudioEngine.h"

namespace fs = std::filesystem;
using engine::AudioHandle;
using engine::kNoAudio;
using engine::NullAudioEngine;

namespace {

TEST(NullAudio, RecordsEveryCallInOrder) {
  NullAudioEngine a;
  a.preloadEffect("quelt/sound/Se29.wav");
  a.playMusic("quelt/music/Track21.mp3", true);
  AudioHandle walk = a.playEffect("quelt/sound/Se29.wav", true);
  AudioHandle hit = a.playEffect("quelt/sound/Se36.wav", false);
  a.stopEffect(walk);
  a.pauseEffect(hit);
  a.resumeEffect(hit);
  a.pauseAll();
  a.resumeAll();
  a.stopAll();
  a.rewindMusic();
  a.unloadEffect("quelt/sound/Se29.wav");
  a.stopMusic();

  EXPECT_NE(walk, kNoAudio);
  EXPECT_NE(hit, walk);
  using Call = NullAudioEngine::Call;
  const std::vector<Call> want = {
      {"preloadEffect", "quelt/sound/Se29.wav", false, kNoAudio},
      {"playMusic", "quelt/music/Track21.mp3", true, kNoAudio},
      {"playEffect", "quelt/sound/Se29.wav", true, walk},
      {"playEffect", "quelt/sound/Se36.wav", false, hit},
      {"stopEffect", "", false, walk},
      {"pauseEffect", "", false, hit},
      {"resumeEffect", "", false, hit},
      {"pauseAll", "", false, kNoAudio},
      {"resumeAll", "", false, kNoAudio},
      {"stopAll", "", false, kNoAudio},
      {"rewindMusic", "", false, kNoAudio},
      {"unloadEffect", "quelt/sound/Se29.wav", false, kNoAudio},
      {"stopMusic", "", false, kNoAudio},
  };
  EXPECT_EQ(a.calls(), want);

  a.clearCalls();
  a.setRecording(false);
  a.playEffect("quelt/sound/Se9.wav", false);
  EXPECT_TRUE(a.calls().empty());
}

TEST(NullAudio, KeepsTheMusicState) {
  NullAudioEngine a;
  EXPECT_FALSE(a.willPlayMusic());
  EXPECT_FALSE(a.isMusicPlaying());
  a.playMusic("quelt/music/Track3.mp3", false);
  EXPECT_TRUE(a.isMusicPlaying());
  EXPECT_EQ(a.currentMusic(), "quelt/music/Track3.mp3");
  EXPECT_FALSE(a.musicLoops());
  a.pauseMusic();
  EXPECT_FALSE(a.isMusicPlaying());
  EXPECT_TRUE(a.willPlayMusic());
  a.playMusic("quelt/music/Track5.mp3", true);  // a new track replaces the paused one and plays
  EXPECT_TRUE(a.isMusicPlaying());
  EXPECT_TRUE(a.musicLoops());
  a.stopMusic();
  EXPECT_FALSE(a.willPlayMusic());
  EXPECT_EQ(a.currentMusic(), "");
}

TEST(NullAudio, InstalledBackEndCanBeSwapped) {
  auto* mine = new NullAudioEngine();
  auto previous = engine::setAudioEngine(std::unique_ptr<engine::AudioEngine>(mine));
  EXPECT_EQ(&engine::audio(), mine);
  engine::audio().playEffect("quelt/sound/Se0.wav", false);
  EXPECT_EQ(mine->ops(), std::vector<std::string>{"playEffect"});
  // Installing nothing puts a fresh null back end in place.
  auto back = engine::setAudioEngine(nullptr);
  EXPECT_EQ(back.get(), mine);
  EXPECT_STREQ(engine::audio().backendName(), "null");
  EXPECT_NE(&engine::audio(), mine);
  engine::setAudioEngine(std::move(previous));
}

// --- the SDL back end, on SDL's dummy audio driver ---------------------------

// A mono 16-bit PCM WAV of `ms` milliseconds of a square wave.
std::string wavBytes(int ms) {
  const std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(ms) / 1000;
  std::string out;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  u32(36 + samples * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) u16((i / 25) % 2 ? 0x2000 : 0xE000);
  return out;
}

class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    dir_ = fs::temp_directory_path() / ("quelt_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "quelt/sound");
    fs::create_directories(dir_ / "quelt/music");
    write("quelt/sound/short.ogg", wavBytes(30));  // named .ogg, holds a WAV: told by content
    write("quelt/sound/long.wav", wavBytes(3000));
    write("quelt/sound/broken.wav", "this is not a sound at all, only text");
    write("quelt/music/theme.mp3", wavBytes(2000));
    auto& fu = engine::FileUtils::instance();
    fu.reset();
    fu.setResourceRoots({dir_});
    previousSink_ = engine::setLogSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    sdl_ = engine::SdlAudioEngine::open();
    ASSERT_NE(sdl_, nullptr) << "the dummy audio driver should open";
    sdl_->setClock([this] { return ms_; });
  }
  void TearDown() override {
    sdl_.reset();
    engine::setLogSink(previousSink_);
    engine::FileUtils::instance().reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void write(const std::string& rel, const std::string& bytes) {
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }
  // Waits (at most a few seconds) until the effect has finished.
  bool waitUntilEnded(AudioHandle h) {
    for (int i = 0; i < 300 && sdl_->isEffectPlaying(h); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !sdl_->isEffectPlaying(h);
  }
  std::size_t linesContaining(const std::string& s) const {
    std::size_t n = 0;
    for (const auto& l : log_) n += l.find(s) != std::string::npos;
    return n;
  }

  fs::path dir_;
  std::uint32_t ms_ = 1000;  // the engine's clock, moved by hand
  std::vector<std::string> log_;
  engine::LogSink previousSink_;
  std::unique_ptr<engine::SdlAudioEngine> sdl_;
};

TEST_F(SdlAudio, HandlesStayHarmlessAfterTheirSoundEnds) {
  EXPECT_STREQ(sdl_->backendName(), "sdl");
  AudioHandle shortOne = sdl_->playEffect("quelt/sound/short.ogg", false);
  ASSERT_NE(shortOne, kNoAudio);
  ASSERT_TRUE(waitUntilEnded(shortOne));

  // The next sound likely takes the channel the ended one had; the old handle
  // must not reach it.
  AudioHandle loop = sdl_->playEffect("quelt/sound/long.wav", true);
  ASSERT_NE(loop, kNoAudio);
  EXPECT_NE(loop, shortOne);
  sdl_->pauseEffect(shortOne);
  EXPECT_FALSE(sdl_->isEffectPaused(loop));
  sdl_->stopEffect(shortOne);
  EXPECT_TRUE(sdl_->isEffectPlaying(loop));

  sdl_->pauseEffect(loop);
  EXPECT_TRUE(sdl_->isEffectPaused(loop));
  sdl_->resumeEffect(loop);
  EXPECT_FALSE(sdl_->isEffectPaused(loop));
  sdl_->stopEffect(loop);
  EXPECT_FALSE(sdl_->isEffectPlaying(loop));
  sdl_->stopEffect(loop);  // twice is harmless

  AudioHandle a = sdl_->playEffect("quelt/sound/long.wav", false);
  AudioHandle b = sdl_->playEffect("quelt/sound/long.wav", false);
  sdl_->pauseAll();
  EXPECT_TRUE(sdl_->isEffectPaused(a));
  EXPECT_TRUE(sdl_->isEffectPaused(b));
  sdl_->resumeAll();
  EXPECT_FALSE(sdl_->isEffectPaused(a));
  sdl_->stopAll();
  EXPECT_FALSE(sdl_->isEffectPlaying(a));
  EXPECT_FALSE(sdl_->isEffectPlaying(b));
}

TEST_F(SdlAudio, MissingAndUndecodableFilesAreLoggedOncePerPath) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sdl_->playEffect("quelt/sound/none.wav", false), kNoAudio);
    EXPECT_EQ(sdl_->playEffect("quelt/sound/broken.wav", false), kNoAudio);
    sdl_->preloadEffect("quelt/sound/none.wav");
    sdl_->playMusic("quelt/music/none.mp3", true);
  }
  EXPECT_EQ(linesContaining("quelt/sound/none.wav"), 1u);
  EXPECT_EQ(linesContaining("quelt/sound/broken.wav"), 1u);
  EXPECT_EQ(linesContaining("quelt/music/none.mp3"), 1u);
  EXPECT_EQ(sdl_->loadedEffectCount(), 0u);
  // Good sounds still play.
  EXPECT_NE(sdl_->playEffect("quelt/sound/long.wav", false), kNoAudio);
}

TEST_F(SdlAudio, MusicPlaysPausesAndIsReplaced) {
  sdl_->playMusic("quelt/music/theme.mp3", true);
  EXPECT_TRUE(sdl_->isMusicPlaying());
  EXPECT_TRUE(sdl_->willPlayMusic());
  sdl_->pauseMusic();
  EXPECT_FALSE(sdl_->isMusicPlaying());
  EXPECT_TRUE(sdl_->willPlayMusic());
  sdl_->resumeMusic();
  sdl_->rewindMusic();
  EXPECT_TRUE(sdl_->isMusicPlaying());
  // A track that cannot play leaves no music playing rather than the old track.
  sdl_->playMusic("quelt/music/none.mp3", true);
  EXPECT_FALSE(sdl_->isMusicPlaying());
  EXPECT_FALSE(sdl_->willPlayMusic());
  sdl_->playMusic("quelt/music/theme.mp3", false);
  sdl_->stopMusic();
  EXPECT_FALSE(sdl_->willPlayMusic());
}

// A fade returns at once; the frame's update starts the next track once the
// old one has faded, and a fade to silence leaves nothing playing. A track
// just started is replaced without a fade.
TEST_F(SdlAudio, MusicFadesWithoutBlocking) {
  auto settle = [&] {
    for (int i = 0; i < 300 && sdl_->isMusicFading(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sdl_->update();
    }
    return !sdl_->isMusicFading();
  };
  // Nothing plays yet: it fades in. A track that has barely begun (under a
  // quarter of a second with a long fade) gives way at once.
  sdl_->playMusic("quelt/music/theme.mp3", true, 2000);
  EXPECT_FALSE(sdl_->isMusicFading());
  EXPECT_TRUE(sdl_->isMusicPlaying());
  sdl_->playMusic("quelt/music/theme.mp3", true, 2000);
  EXPECT_FALSE(sdl_->isMusicFading());
  EXPECT_TRUE(sdl_->isMusicPlaying());
  // Later on the track's own clock it is well under way: a change fades it
  // out and returns at once, the next track waiting for update().
  ms_ += 300;
  sdl_->playMusic("quelt/music/theme.mp3", false, 80);
  sdl_->playMusic("quelt/music/theme.mp3", true, 80);  // a second change while fading replaces the waiting track
  EXPECT_TRUE(sdl_->isMusicFading());
  EXPECT_TRUE(sdl_->willPlayMusic());
  ASSERT_TRUE(settle());
  EXPECT_TRUE(sdl_->isMusicPlaying());

  sdl_->stopMusic(80);
  EXPECT_FALSE(sdl_->willPlayMusic());
  ASSERT_TRUE(settle());
  EXPECT_FALSE(sdl_->isMusicPlaying());

  // A track that cannot play stops the old one at once.
  sdl_->playMusic("quelt/music/theme.mp3", true);
  sdl_->playMusic("quelt/music/none.mp3", true, 80);
  EXPECT_FALSE(sdl_->willPlayMusic());
  EXPECT_FALSE(sdl_->isMusicFading());
}

TEST_F(SdlAudio, UnloadingStopsTheSoundAndAPlayLoadsItAgain) {
  sdl_->preloadEffect("quelt/sound/long.wav");
  EXPECT_EQ(sdl_->loadedEffectCount(), 1u);
  AudioHandle h = sdl_->playEffect("quelt/sound/long.wav", true);
  EXPECT_TRUE(sdl_->isEffectPlaying(h));
  sdl_->unloadEffect("quelt/sound/long.wav");
  EXPECT_FALSE(sdl_->isEffectPlaying(h));
  EXPECT_EQ(sdl_->loadedEffectCount(), 0u);
  sdl_->stopEffect(h);
  sdl_->unloadEffect("quelt/sound/long.wav");  // not loaded: nothing happens
  EXPECT_NE(sdl_->playEffect("quelt/sound/long.wav", false), kNoAudio);
  EXPECT_EQ(sdl_->loadedEffectCount(), 1u);
}

TEST(SdlAudioDevice, NoDeviceFallsBackToTheNullBackEnd) {
  const char* was = std::getenv("SDL_AUDIODRIVER");
  std::string saved = was ? was : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> log;
  auto previous = engine::setLogSink([&](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  auto e = engine::createAudioEngine();
  engine::setLogSink(previous);
  if (was) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->backendName(), "null");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.front().find("no audio device"), std::string::npos) << log.front();
  EXPECT_EQ(e->playEffect("quelt/sound/Se9.wav", false), 1);  // and it goes on working
}

}  // namespace
