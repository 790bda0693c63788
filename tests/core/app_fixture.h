#pragma once
// A headless engine with the app shell's process-wide state at its start
// values: an empty event bus, no installed hooks or start-up steps, the
// shipped switches, the null audio back end and an empty sprite-sheet count.
#include <memory>

#include "core/AppHooks.h"
#include "core/AudioMgr.h"
#include "core/Config.h"
#include "core/DebugLog.h"
#include "core/ErrorHook.h"
#include "core/EventMgr.h"
#include "core/Profiler.h"
#include "core/ResMgr.h"
#include "core/Startup.h"
#include "engine/audio/AudioEngine.h"
#include "support/HeadlessTest.h"

namespace coretest {

inline void resetShellState() {
  core::EventMgr::reset();
  core::resetAppHooks();
  core::resetConfig();
  core::AudioMgr::reset();
  core::ResMgr::reset();
  core::Profiler::reset();
  core::clearStartupSteps();
  core::setErrorPanel(nullptr);
  core::uninstallDebugLog();
}

class ShellTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    resetShellState();
    auto null = std::make_unique<engine::NullAudioEngine>();
    audio_ = null.get();
    engine::setAudioEngine(std::move(null));
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    resetShellState();
    engine::setAudioEngine(nullptr);
  }
  engine::NullAudioEngine& nullAudio() { return *audio_; }

 private:
  engine::NullAudioEngine* audio_ = nullptr;
};

}  // namespace coretest
