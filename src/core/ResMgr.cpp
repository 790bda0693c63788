#include "core/ResMgr.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <map>
#include <vector>

#include "core/EventMgr.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/sheets/SpriteFrameCache.h"

namespace core::ResMgr {
namespace {

// A weak pointer that was never given an owner (as opposed to one whose owner
// has gone).
bool isUnnamed(const Holder& h) {
  const Holder none;
  return !h.owner_before(none) && !none.owner_before(h);
}

bool sameHolder(const Holder& a, const Holder& b) { return !a.owner_before(b) && !b.owner_before(a); }

// Who holds one sheet or animation: named holders one entry per add, the
// unnamed ones as a number.
struct Holds {
  std::vector<Holder> named;
  int unnamed = 0;

  int count() const { return unnamed + static_cast<int>(named.size()); }
  void add(const Holder& h) {
    if (isUnnamed(h)) {
      ++unnamed;
    } else {
      named.push_back(h);
    }
  }
  // False when `h` holds nothing here.
  bool release(const Holder& h) {
    if (isUnnamed(h)) {
      if (unnamed == 0) return false;
      --unnamed;
      return true;
    }
    for (auto it = named.begin(); it != named.end(); ++it) {
      if (sameHolder(*it, h)) {
        named.erase(it);
        return true;
      }
    }
    return false;
  }
  // What clearAll lets go: the unnamed holds and those of holders that are gone.
  void releaseBattleHolds() {
    unnamed = 0;
    std::erase_if(named, [](const Holder& h) { return h.expired(); });
  }
};

struct SheetRecord {
  std::string res;        // the base path, as the engine's cache knows the sheet
  std::string plistFile;  // res + ".plist"
  std::string imageFile;  // res + postfix
  Holds holds;
};

struct State {
  // Keyed by "<plist>-<image>"; the key is never split again, since base
  // paths may hold "-" themselves.
  std::map<std::string, SheetRecord> spriteFrames;
  std::map<std::string, Holds> animationCaches;
};

State& state() {
  static State s;
  return s;
}

std::string sheetKey(const std::string& res, const std::string& postfix) {
  return res + ".plist-" + res + postfix;
}

const EventHandler& plotOverHandler() {
  static const EventHandler h = EventMgr::makeHandler([](const EventArgs&) { clearAll(); });
  return h;
}

// Called once the record is gone: the frames leave the cache unless another
// record (the same frame list with another picture) still holds them.
void unloadSheet(const std::string& res) {
  for (const auto& [key, other] : state().spriteFrames) {
    if (other.res == res) return;
  }
  engine::SpriteFrameCache::instance().removeSpriteFrames(res);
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
  state() = State{};
}

void addSpriteFrames(const std::string& res, const std::string& postfix, const Holder& holder) {
  auto& sheets = state().spriteFrames;
  const std::string key = sheetKey(res, postfix);
  auto it = sheets.find(key);
  if (it == sheets.end()) {
    engine::SpriteFrameCache::instance().addSpriteFrames(res, postfix);
    it = sheets.emplace(key, SheetRecord{res, res + ".plist", res + postfix, {}}).first;
  }
  it->second.holds.add(holder);
}

void removeSpriteFramesWithFile(const std::string& res, const std::string& postfix, const Holder& holder) {
  auto& sheets = state().spriteFrames;
  auto it = sheets.find(sheetKey(res, postfix));
  if (it == sheets.end() || !it->second.holds.release(holder)) return;
  if (it->second.holds.count() > 0) return;
  const std::string base = it->second.res;
  sheets.erase(it);
  unloadSheet(base);
}

void addAnimationCache(const std::string& animationName, const engine::AnimationPtr& animation,
                       const Holder& holder) {
  auto& animations = state().animationCaches;
  auto it = animations.find(animationName);
  if (it == animations.end()) {
    if (!animation) {
      engine::logError("no animation to keep under ", animationName);
      return;
    }
    engine::AnimationCache::instance().addAnimation(animation, animationName);
    it = animations.emplace(animationName, Holds{}).first;
  }
  it->second.add(holder);
}

void removeAnimationCache(const std::string& animationName, const Holder& holder) {
  auto& animations = state().animationCaches;
  auto it = animations.find(animationName);
  if (it == animations.end() || !it->second.release(holder)) return;
  if (it->second.count() > 0) return;
  animations.erase(it);
  engine::AnimationCache::instance().removeAnimation(animationName);
}

void clearAll() {
  State& s = state();
  for (auto it = s.spriteFrames.begin(); it != s.spriteFrames.end();) {
    it->second.holds.releaseBattleHolds();
    if (it->second.holds.count() > 0) {
      ++it;
      continue;
    }
    const std::string base = it->second.res;
    it = s.spriteFrames.erase(it);
    unloadSheet(base);
  }
  for (auto it = s.animationCaches.begin(); it != s.animationCaches.end();) {
    it->second.releaseBattleHolds();
    if (it->second.count() > 0) {
      ++it;
      continue;
    }
    engine::AnimationCache::instance().removeAnimation(it->first);
    it = s.animationCaches.erase(it);
  }
  // Frames that no sprite shows are dropped, except those of the sheets still
  // held: a screen that kept its sheet may build a sprite from it later.
  auto& cache = engine::SpriteFrameCache::instance();
  std::vector<engine::SpriteFramePtr> kept;
  for (const auto& [key, record] : s.spriteFrames) {
    for (const std::string& name : cache.sheetFrameNames(record.plistFile)) {
      if (auto frame = cache.findSpriteFrame(name)) kept.push_back(std::move(frame));
    }
  }
  cache.removeUnusedSpriteFrames();
  // The pictures of the frames let go, and every other picture that no
  // sprite, frame or screen shows any more, leave memory too: without this,
  // each battle's map picture, unit sheets and effects stayed loaded for the
  // rest of the process.
  engine::TextureCache::instance().removeUnusedTextures();
#if defined(__GLIBC__)
  // What the battle freed goes back to the system: the allocator would keep
  // the pages, and a process that plays battle after battle would grow.
  malloc_trim(0);
#endif
}

void init() { clearAll(); }

void dumpAll() {
  const State& s = state();
  engine::logInfo("\n\nSpriteFrames Info:");
  for (const auto& [key, record] : s.spriteFrames) {
    engine::logInfo("\t", record.plistFile, " ", record.imageFile, " ", record.holds.count());
  }
  engine::logInfo("\n\nAnimationCaches Info:");
  for (const auto& [name, holds] : s.animationCaches) engine::logInfo("\t", name, " ", holds.count());
  engine::logInfo("\n\n");
}

int spriteFramesCount(const std::string& res, const std::string& postfix) {
  const auto& sheets = state().spriteFrames;
  auto it = sheets.find(sheetKey(res, postfix));
  return it == sheets.end() ? 0 : it->second.holds.count();
}

int animationCount(const std::string& animationName) {
  const auto& animations = state().animationCaches;
  auto it = animations.find(animationName);
  return it == animations.end() ? 0 : it->second.count();
}

}  // namespace core::ResMgr
