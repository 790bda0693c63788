/*
 * Turns short track and sound names into paths for the engine's audio back end and keeps one piece
 * of state, the record of the current track. playMusic passes the music switch, the stop word and
 * the name check before it replaces that record and starts the file. The pause, resume and query
 * calls go straight to the back end and leave the record alone.
 */
#include "core/AudioMgr.h"

#include "core/AppHooks.h"
#include "core/EventMgr.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace core::AudioMgr {
namespace {

std::optional<MusicRecord>& curMusic() {
  static std::optional<MusicRecord> m;
  return m;
}

// One handler object is kept for the whole process, so install and reset ask the event bus about
// the same handler that was registered.
const EventHandler& plotOverHandler() {
  static const EventHandler h = EventMgr::makeHandler([](const EventArgs&) { plotOver(); });
  return h;
}

// An empty hook counts as music on, and testing it first avoids calling an empty std::function,
// which would throw.
bool musicSwitchedOff() {
  const auto& get = worldHooks().getMusic;
  return get && get() == "关闭";
}

// Track names come from the data, the scripts and the save files; a name must
// stay a file name inside the music folder.
bool isPlainName(const std::string& name) {
  // The length 3 is needed: without it the string would end at the zero byte and only the two
  // slashes would be looked for.
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}

// The track's file: the ".mp3" name, or the same name with ".ogg" when only
// that one is there (the back end tells the format by the contents).
std::string trackPath(const std::string& filename) {
  const std::string base = "quelt/music/" + filename;
  const auto& files = engine::FileUtils::instance();
  if (!files.isFileExist(base + ".mp3") && files.isFileExist(base + ".ogg")) return base + ".ogg";
  return base + ".mp3";
}

}  // namespace

void install() {
  if (!EventMgr::hasRegisterEvent(EventConst::PLOT_OVER, plotOverHandler())) {
    EventMgr::registerEvent(EventConst::PLOT_OVER, plotOverHandler());
  }
}

void reset() {
  if (EventMgr::hasRegisterEvent(EventConst::PLOT_OVER, plotOverHandler())) {
    EventMgr::unregisterEvent(EventConst::PLOT_OVER, plotOverHandler());
  }
  curMusic().reset();
}

void playMusic(const std::string& filename, bool isLoop) {
  // This comes before the stop word, so with the switch off even "无" changes nothing and the
  // current record stays as it was.
  if (musicSwitchedOff()) return;
  if (filename == "无") {
    stopMusic();
    return;
  }
  if (!isPlainName(filename)) {
    engine::logError("music name refused: ", filename);
    return;
  }
  // Set only after the name has passed the check, so a refused name leaves the previous record in
  // place.
  curMusic() = MusicRecord{filename, isLoop};
  engine::audio().playMusic(trackPath(filename), isLoop, kMusicFadeMs);
}

const std::optional<MusicRecord>& getCurMusic() { return curMusic(); }

void stopMusic(int fadeMs) {
  curMusic().reset();
  engine::audio().stopMusic(fadeMs);
}

void pauseMusic() { engine::audio().pauseMusic(); }
void resumeMusic() { engine::audio().resumeMusic(); }
void rewindMusic() { engine::audio().rewindMusic(); }
bool willPlayMusic() { return engine::audio().willPlayMusic(); }
bool isMusicPlaying() { return engine::audio().isMusicPlaying(); }

engine::AudioHandle playSound(const std::string& filename, bool isLoop) {
  return engine::audio().playEffect("quelt/sound/" + filename, isLoop);
}

void pauseSound(engine::AudioHandle handle) { engine::audio().pauseEffect(handle); }
void pauseAllSounds() { engine::audio().pauseAll(); }
void resumeSound(engine::AudioHandle handle) { engine::audio().resumeEffect(handle); }
void resumeAllSounds() { engine::audio().resumeAll(); }
void stopSound(engine::AudioHandle handle) { engine::audio().stopEffect(handle); }
void stopAllSounds() { engine::audio().stopAll(); }

void plotOver() {
  stopMusic();
  stopAllSounds();
}

}  // namespace core::AudioMgr
