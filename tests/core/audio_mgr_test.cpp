/*
 * Checks the music and sound layer through the call list of the null audio back end: what is asked
 * for, which path it resolves to, and what is remembered. The remembered track and the back end's
 * calls are checked apart, since a switched-off or refused request must change neither. Clearing
 * the call list before the step under test keeps earlier calls out of the comparison.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "engine/FileUtils.h"
#include "log_capture.h"

namespace {

namespace fs = std::filesystem;
using coretest::ShellTest;
using engine::NullAudioEngine;
namespace AudioMgr = core::AudioMgr;
namespace EventMgr = core::EventMgr;
namespace EventConst = core::EventConst;

class AudioMgrTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The hook reads the member when called, so a test flips the switch by assigning music.
    core::worldHooks().getMusic = [this] { return music; };
  }
  std::string music;  // GameData.music; empty counts as on
};

// The generated tree holds every track as ".ogg"; a ".mp3" of the same name
// would win.
TEST_F(AudioMgrTest, PlayMusicFadesToTheTrackAndRemembersIt) {
  AudioMgr::playMusic("Track21", true);
  AudioMgr::playMusic("Track3", false);
  AudioMgr::playMusic("无", true);
  // Starting and stopping use the same fade, so one constant fits the three expected calls.
  const int fade = AudioMgr::kMusicFadeMs;
  const std::vector<NullAudioEngine::Call> want = {{"playMusic", "quelt/music/Track21.ogg", true, 0, fade},
                                                   {"playMusic", "quelt/music/Track3.ogg", false, 0, fade},
                                                   {"stopMusic", "", false, 0, fade}};
  EXPECT_EQ(nullAudio().calls(), want);
  EXPECT_GT(fade, 0);
  // The name 无 stopped the music, which also empties the record; the following playMusic proves
  // that a new one is set.
  EXPECT_FALSE(AudioMgr::getCurMusic());
  AudioMgr::playMusic("Track3", false);
  ASSERT_TRUE(AudioMgr::getCurMusic());
  EXPECT_EQ(*AudioMgr::getCurMusic(), (core::MusicRecord{"Track3", false}));
  EXPECT_TRUE(AudioMgr::isMusicPlaying());
}

TEST_F(AudioMgrTest, TheOggFileStandsInForAMissingMp3) {
  const fs::path root = fs::path(writablePath()) / "tracks";
  fs::create_directories(root / "quelt/music");
  for (const char* f : {"Mp3.mp3", "Ogg.ogg", "Both.mp3", "Both.ogg"}) std::ofstream(root / "quelt/music" / f) << "x";
  // Resources are looked up under this temporary tree, so the files written above decide each
  // extension.
  engine::FileUtils::instance().setResourceRoots({root});
  const std::pair<const char*, const char*> cases[] = {
      {"Mp3", "quelt/music/Mp3.mp3"}, {"Ogg", "quelt/music/Ogg.ogg"},
      {"Both", "quelt/music/Both.mp3"}, {"None", "quelt/music/None.mp3"}};  // reported by the back end
  // With neither file present the path falls back to .mp3 and the request still goes out.
  for (const auto& [name, path] : cases) {
    AudioMgr::playMusic(name, true);
    EXPECT_EQ(nullAudio().currentMusic(), path);
  }
}

TEST_F(AudioMgrTest, TheMusicSwitch) {
  AudioMgr::playMusic("Track1", true);
  nullAudio().clearCalls();

  // Switched off: nothing plays and the remembered track stays, even for "无".
  music = "关闭";
  AudioMgr::playMusic("Track2", true);
  AudioMgr::playMusic("无", false);
  EXPECT_TRUE(nullAudio().calls().empty());
  EXPECT_EQ(AudioMgr::getCurMusic(), (core::MusicRecord{"Track1", true}));

  // On again: "无" stops the music and forgets the record.
  music = "打开";
  AudioMgr::playMusic("无", false);
  EXPECT_EQ(nullAudio().ops(), (std::vector<std::string>{"stopMusic"}));
  EXPECT_FALSE(AudioMgr::getCurMusic());
  EXPECT_FALSE(AudioMgr::willPlayMusic());
}

TEST_F(AudioMgrTest, TrackNamesThatLeaveTheMusicFolderAreRefused) {
  AudioMgr::playMusic("Track5", true);
  nullAudio().clearCalls();
  coretest::LogCapture log;
  // One log line per name: a parent path, a subfolder, a backslash and a bare .. each cost one
  // error, and Track5 stays the current record.
  for (const char* bad : {"../../secret", "sub/Track1", "a\\b", ".."}) AudioMgr::playMusic(bad, true);
  EXPECT_TRUE(nullAudio().calls().empty());
  EXPECT_EQ(AudioMgr::getCurMusic(), (core::MusicRecord{"Track5", true}));
  EXPECT_EQ(log.errors().size(), 4u);
  // Chinese track names of the scripts are fine.
  AudioMgr::playMusic("战斗", false);
  EXPECT_EQ(nullAudio().currentMusic(), "quelt/music/战斗.mp3");
}

TEST_F(AudioMgrTest, SoundsAndThePassThroughs) {
  const engine::AudioHandle h = AudioMgr::playSound("Se9.wav");
  // The handles are kept because the calls below must pass them on unchanged; h and loop return as
  // the last field of the expected entries.
  const engine::AudioHandle loop = AudioMgr::playSound("Se23.wav", true);
  EXPECT_NE(h, engine::kNoAudio);
  AudioMgr::pauseSound(h);
  AudioMgr::resumeSound(h);
  AudioMgr::stopSound(loop);
  AudioMgr::pauseAllSounds();
  AudioMgr::resumeAllSounds();
  AudioMgr::stopAllSounds();
  AudioMgr::pauseMusic();
  AudioMgr::resumeMusic();
  AudioMgr::rewindMusic();
  const std::vector<NullAudioEngine::Call> want = {
      {"playEffect", "quelt/sound/Se9.wav", false, h},
      {"playEffect", "quelt/sound/Se23.wav", true, loop},
      {"pauseEffect", "", false, h},
      {"resumeEffect", "", false, h},
      {"stopEffect", "", false, loop},
      {"pauseAll", "", false, engine::kNoAudio},
      {"resumeAll", "", false, engine::kNoAudio},
      {"stopAll", "", false, engine::kNoAudio},
      {"pauseMusic", "", false, engine::kNoAudio},
      {"resumeMusic", "", false, engine::kNoAudio},
      {"rewindMusic", "", false, engine::kNoAudio},
  };
  // Calls that act on all sounds, or on music, carry kNoAudio as their handle.
  EXPECT_EQ(nullAudio().calls(), want);
}

TEST_F(AudioMgrTest, PlotEndStopsTheMusicThenEverySound) {
  AudioMgr::install();
  AudioMgr::install();  // once only
  // A second install that registered again would give 2 here and stop the music twice.
  EXPECT_EQ(EventMgr::handlerCount(EventConst::PLOT_OVER), 1u);
  AudioMgr::playMusic("Track9", true);
  AudioMgr::playSound("Se5.wav");
  nullAudio().clearCalls();

  EventMgr::triggerEvent(EventConst::PLOT_OVER);
  EXPECT_EQ(nullAudio().ops(), (std::vector<std::string>{"stopMusic", "stopAll"}));
  EXPECT_FALSE(AudioMgr::getCurMusic());

  // The reset takes the handler off the bus as well, so a later install starts from none.
  AudioMgr::reset();
  EXPECT_EQ(EventMgr::handlerCount(EventConst::PLOT_OVER), 0u);
}

}  // namespace
