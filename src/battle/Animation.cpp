/*
 * Turns the action names of a set into engine animations and runs them on the sprite, one tagged
 * frame animation at a time. loadAnimation picks the sprite id, builds the actions from sheet
 * frames or strip pictures and hands them to registerAction, which fills both the shared cache and
 * the sprite's own map. playAction looks only in that map, so a set has to be loaded before
 * anything plays. release gives the cache entries and the sheet back, before a new load and on
 * exit. The effect sprites follow the same path in small: build and start in init, play once,
 * return the cache entry on exit.
 */
#include "battle/Animation.h"

#include <charconv>
#include <utility>

#include "core/Config.h"
#include "core/ResMgr.h"
#include "engine/Actions.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/AnimationCache.h"
#include "engine/sheets/SpriteFrameCache.h"
#include "engine/sheets/StripFrames.h"
#include "rules/ProtagonistSprites.h"
#include "world/GeneralWorld.h"

namespace battle {

namespace {

// The frame animation of the sprite, so that replacing it leaves the sprite's
// other actions (tints, fades, blinks) running.
constexpr int kActionTag = 0x5A17;

// A run of frames from first to first + count - 1 in the picture numbered strip, which also
// decides frame size and time per frame in buildStripAction. {"move", "left", 2, 4, 2} is frames 4
// and 5 of strip 2.
struct StripEntry {
  std::string_view kind;
  std::string_view facing;  // "" for the facing-less actions
  int strip;
  int first;
  int count;
};

// Where each action lies in the three strips. The right-facing rows follow
// the others; strips without them play the left-facing rows mirrored.
constexpr StripEntry kStrips[] = {
    {"attack", "down", 1, 0, 4},   {"attack", "up", 1, 4, 4},    {"attack", "left", 1, 8, 4},
    {"attack", "right", 1, 12, 4}, {"move", "down", 2, 0, 2},    {"move", "up", 2, 2, 2},
    {"move", "left", 2, 4, 2},     {"stand", "down", 2, 6, 1},   {"stand", "up", 2, 7, 1},
    {"stand", "left", 2, 8, 1},    {"dead", "", 2, 9, 2},        {"move", "right", 2, 11, 2},
    {"stand", "right", 2, 13, 1},  {"defense", "down", 3, 0, 1}, {"defense", "up", 3, 1, 1},
    {"defense", "left", 3, 2, 1},  {"hurt", "", 3, 3, 1},        {"excitation", "", 3, 4, 1},
    {"defense", "right", 3, 5, 1},
};

// An attack frame re-centred so that its 64 px picture overhangs the cell by
// 8 px on each side (flipping keeps the overhang symmetric).
engine::SpriteFramePtr shifted(const engine::SpriteFramePtr& frame) {
  if (!frame) return frame;
  engine::Size orig = frame->getOriginalSize();
  const float s = 2 * Animation::ATTACK_FRAME_SHIFT;
  // s is 16, so a 64 x 64 picture reports 48 x 48 while its rect and offset stay as they were. An
  // axis of 16 or less keeps its size, since subtracting would leave nothing or a negative length.
  engine::Size inner(orig.width > s ? orig.width - s : orig.width, orig.height > s ? orig.height - s : orig.height);
  return engine::SpriteFrame::create(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                                     inner);
}

// The kind and facing of an action name ("attack_left" -> attack, left).
std::pair<std::string, std::string> splitAction(const std::string& action) {
  auto parts = stringSplit(action, "_");
  // stringSplit gives nothing for an empty action, so the name itself comes back without a facing.
  // Pieces after the second are dropped.
  if (!parts || parts->empty()) return {action, ""};
  if (parts->size() == 1) return {(*parts)[0], ""};
  return {(*parts)[0], (*parts)[1]};
}

}  // namespace

AnimationPtr Animation::create() { return engine::make<Animation>(); }

Animation::Animation() { setAnchorPoint(engine::Vec2(0, 0)); }

// True only when the id is a number from its first character to its last: "160" passes, "159" is
// too small, "160a" stops before its end, and an empty or overflowing id sets an error code.
bool Animation::usesStrips(const std::string& spriteId) {
  int n = 0;
  auto r = std::from_chars(spriteId.data(), spriteId.data() + spriteId.size(), n);
  return r.ec == std::errc() && r.ptr == spriteId.data() + spriteId.size() && n >= FIRST_STRIP_ID;
}

std::optional<std::string> Animation::protagonistSpriteId(std::string_view armyType) {
  for (const auto& [type, id] : rules::kProtagonistSprites)
    if (type == armyType) return std::string(id);
  return std::nullopt;
}

engine::AnimationPtr Animation::buildSheetAction(const rules::GeneralAction& action, bool whole) const {
  const bool isAttack = splitAction(action.name).first == "attack";
  std::vector<engine::SpriteFramePtr> frames;
  auto& cache = engine::SpriteFrameCache::instance();
  for (int i = action.startIndex; i < action.startIndex + action.frameLen; ++i) {
    // A frame the sheet lacks is left out, silently (or, asked for a whole
    // action, the action is).
    engine::SpriteFramePtr f = cache.findSpriteFrame(name_ + "_" + action.name + "_" + std::to_string(i) + ".png");
    if (!f) {
      if (whole) return nullptr;
      continue;
    }
    frames.push_back(isAttack ? shifted(f) : f);
  }
  // With whole set this is reached without frames only when frameLen is not positive. An empty
  // right-facing animation registered here would stop playAction from mirroring the left-facing
  // one.
  if (frames.empty() && whole) return nullptr;
  // The configured length sets the time per frame, not the number of frames found: frameLen 4
  // gives 0.1 s each, and if one frame is missing the other three still get 0.1 s.
  const float delay = action.frameLen > 0 ? SHEET_ACTION_TIME / static_cast<float>(action.frameLen) : 0;
  return engine::Animation::create(std::move(frames), delay);
}

// For "attack_left" the matching entry is strip 1, first 8, count 4: frames 8 to 11 of the 64 px
// picture at 0.12 s each, 0.48 s in all.
engine::AnimationPtr Animation::buildStripAction(const std::string& action, bool whole) const {
  auto [kind, facing] = splitAction(action);
  for (const StripEntry& e : kStrips) {
    if (e.kind != kind || e.facing != facing) continue;
    const std::string file = "quelt/char/" + name_ + "_" + std::to_string(e.strip) + ".png";
    const float size = e.strip == 1 ? 64.f : 48.f;
    const float delay = e.strip == 1 ? STRIP_ATTACK_DELAY : (e.strip == 2 ? STRIP_MOVE_DELAY : STRIP_DEFENSE_DELAY);
    std::vector<engine::SpriteFramePtr> frames;
    for (int k = e.first; k < e.first + e.count; ++k) {
      engine::SpriteFramePtr f = engine::stripFrame(file, k, size);
      if (!f) {
        if (whole) return nullptr;
        continue;
      }
      frames.push_back(e.strip == 1 ? shifted(f) : f);
    }
    return engine::Animation::create(std::move(frames), delay);
  }
  return nullptr;  // kinds the strips do not have register nothing
}

// The cache name is noted once for each add, so that release makes one matching remove call for
// each. The freshly built animation is kept only when the cache lookup finds nothing.
void Animation::registerAction(const std::string& action, engine::AnimationPtr built) {
  const core::ResMgr::Holder holder = weak_from_this();
  const std::string cacheName = name_ + "_" + action;
  core::ResMgr::addAnimationCache(cacheName, built, holder);
  animationCaches_.push_back(cacheName);
  // The first animation registered under the name is the one every unit plays.
  engine::AnimationPtr shared = engine::AnimationCache::instance().getAnimation(cacheName);
  animations_[action] = shared ? shared : built;
}

void Animation::loadAnimation(const rules::GeneralAnimation& animationConfig, const UnitView* general) {
  // A class change loads a new set: the old one is let go first.
  release();
  // These two change only after release has run, because release names the old sheet through res_.
  name_ = animationConfig.res;
  res_ = animationConfig.prefix + animationConfig.res;
  const world::ProtagonistRecord& zhujiao = world::zhujiao();
  // The test for an empty name keeps a unit with an empty gid from matching a protagonist that has
  // no name yet. An army type outside the table leaves name_ at the config's own res.
  if (general && !zhujiao.name.empty() && general->getGid() == zhujiao.name) {
    if (auto id = protagonistSpriteId(zhujiao.bingzhong)) name_ = *id;
  }
  const core::ResMgr::Holder holder = weak_from_this();
  const bool strips = usesStrips(name_);
  if (!strips) {
    // Only ids below 160 have a sheet, and the protagonist's ids are all
    // strips, so a sheet sprite always uses the config's own sheet.
    core::ResMgr::addSpriteFrames(res_, ".png", holder);
    sheetHeld_ = true;
  }
  if (animationConfig.actions) {
    for (const rules::GeneralAction& action : *animationConfig.actions) {
      // A null result is not registered, so playAction later treats the action as one the set
      // lacks.
      if (engine::AnimationPtr built = strips ? buildStripAction(action.name) : buildSheetAction(action))
        registerAction(action.name, std::move(built));
      // A set that draws its right-facing frames (so that nothing on the
      // figure reads mirror-wise) plays them; one without them plays the
      // left-facing frames mirrored.
      auto [kind, facing] = splitAction(action.name);
      if (facing != "left") continue;
      rules::GeneralAction right = action;
      right.name = kind + "_right";
      // Asked for whole: a partly drawn right-facing action would count as present in playAction
      // and be played with gaps instead of the mirrored left one. "move_left" asks for
      // "move_right" here, frames 11 and 12 of strip 2 when the set uses strips.
      if (engine::AnimationPtr built = strips ? buildStripAction(right.name, true) : buildSheetAction(right, true))
        registerAction(right.name, std::move(built));
    }
  }
  // The name lookup keeps a second loadAnimation on the same sprite from adding another outline.
  if (core::config().DEBUG == 2 && !getChildByName("debugFrame")) {
    auto frame = engine::DrawNode::create();
    frame->drawRect(engine::Vec2(1, 1), engine::Vec2(47, 47), engine::Color4F(1, 1, 1, 1));
    addChild(frame, 100, "debugFrame");
  }
}

engine::AnimationPtr Animation::getActionAnimation(const std::string& action) const {
  auto it = animations_.find(action);
  return it == animations_.end() ? nullptr : it->second;
}

void Animation::playAction(const std::string& action, PlayParams params) {
  // The run in progress keeps its own callback and timing; the new delay, loop and removal
  // settings are ignored.
  if (action == curAction_ && isActionPlaying()) {
    if (params.callback) params.callback();
    return;
  }
  stopAllActionsByTag(kActionTag);
  looping_ = false;
  oneShotRunning_ = false;
  // A right-facing action the set lacks is its left-facing one mirrored.
  std::string played = action;
  const auto right = played.find("right");
  // "attack_right" without an animation of its own becomes "attack_left" with the flip on. The
  // flip is set on every new action, so a mirrored one does not leave the next one reversed.
  const bool mirrored = right != std::string::npos && !getActionAnimation(action);
  if (mirrored) played.replace(right, 5, "left");
  setFlippedX(mirrored);
  curAction_ = action;
  // The number belongs to this run alone; the finishing code compares it with playCount_ to see
  // whether a newer action has taken over.
  const unsigned run = ++playCount_;

  engine::AnimationPtr anim = getActionAnimation(played);
  // Both playing flags are already false here, so asking for the same missing action again comes
  // back to this point instead of stopping at the early return.
  if (!anim) {
    engine::logError("sprite ", name_, " has no action ", played);
    if (params.callback) params.callback();
    return;
  }
  engine::FiniteTimeActionPtr once;
  if (params.isLoop) {
    looping_ = true;
    auto forever = engine::RepeatForever::create(engine::Animate::create(anim));
    forever->setTag(kActionTag);
    if (params.delay <= 0) {
      runAction(forever);
      return;
    }
    // The loop starts after the delay.
    std::weak_ptr<Node> weak = weak_from_this();
    // The lambda holds the sprite weakly, since an action owned by the sprite must not keep it
    // alive. The loop carries the tag itself, because by then it runs apart from the delayed
    // action that started it.
    once = engine::CallFunc::create([weak, forever] {
      if (auto node = weak.lock()) node->runAction(forever);
    });
  } else {
    oneShotRunning_ = true;
    // Has to be read before the callback is moved into the lambda below; a moved-from function no
    // longer tells whether there was one.
    oneShotAwaited_ = static_cast<bool>(params.callback);
    std::weak_ptr<Node> weak = weak_from_this();
    auto done = [weak, run, cb = std::move(params.callback), remove = params.removeWhenFinished] {
      auto node = weak.lock();
      if (!node) return;
      auto self = std::static_pointer_cast<Animation>(node);
      // Cleared before the callback runs, so the callback may start another action, even the same
      // one, and that action's flag is not wiped afterwards. The locked pointer keeps the sprite
      // alive through the callback and the removal.
      if (self->playCount_ == run) self->oneShotRunning_ = false;
      if (cb) cb();
      if (remove) self->removeFromParent();
    };
    once = engine::Animate::create(anim, std::move(done));
  }
  engine::ActionPtr act = once;
  if (params.delay > 0) act = engine::Sequence::create(engine::DelayTime::create(params.delay), once);
  // The tag goes on the outer action, so a replacement also stops one still waiting out its delay.
  // The playing flags are set from the request on, so the delay counts as playing.
  act->setTag(kActionTag);
  runAction(act);
}

void Animation::displayFrame(const std::string& action, const std::string& dir, int index) {
  auto frameName = [&](const std::string& facing) {
    return name_ + "_" + action + (facing.empty() ? "" : "_" + facing) + "_" + std::to_string(index) + ".png";
  };
  auto& cache = engine::SpriteFrameCache::instance();
  // Facing right: the sheet's own right-facing frame, or the left one mirrored.
  std::string facing = dir;
  bool mirrored = false;
  // The lookup goes to the sprite frame cache and not to animations_, so a frame can be shown even
  // if its action was never registered.
  if (facing == "right" && !cache.findSpriteFrame(frameName(facing))) {
    facing = "left";
    mirrored = true;
  }
  setFlippedX(mirrored);
  // When the frame is not found, the running animation and the playing flags are left alone.
  if (engine::SpriteFramePtr f = cache.findSpriteFrame(frameName(facing))) {
    stopAllActionsByTag(kActionTag);
    looping_ = oneShotRunning_ = false;
    curAction_.clear();
    setSpriteFrame(f);
  }
}

// Calling it again does nothing, as the list is empty and the sheet flag is down; a sprite can
// thus load, reload and exit in turn.
void Animation::release() {
  const core::ResMgr::Holder holder = weak_from_this();
  for (const std::string& n : animationCaches_) core::ResMgr::removeAnimationCache(n, holder);
  animationCaches_.clear();
  if (sheetHeld_) core::ResMgr::removeSpriteFramesWithFile(res_, ".png", holder);
  sheetHeld_ = false;
}

void Animation::onExit() { release(); }

// --- effect sprites ---------------------------------------------------------------

EffectSprite::EffectSprite(std::string folder, EffectInfo info, float delay, std::function<void()> callback)
    : folder_(std::move(folder)), info_(std::move(info)), delay_(delay), callback_(std::move(callback)) {}

// Must run after construction, when a shared pointer owns the sprite: before that weak_from_this
// is empty, and neither the cache holder nor the finishing lambda could reach it.
bool EffectSprite::init() {
  std::vector<engine::SpriteFramePtr> frames;
  // Pictures count from 1, so length 3 tries _1, _2 and _3; one that does not load is skipped and
  // shortens the effect by its delay.
  for (int i = 1; i <= info_.length; ++i) {
    engine::SpriteFramePtr f = engine::wholeImageFrame(folder_ + "/" + info_.id + "_" + std::to_string(i) + ".png");
    if (f) frames.push_back(f);
  }
  auto anim = engine::Animation::create(std::move(frames), delay_);
  core::ResMgr::addAnimationCache(info_.name, anim, weak_from_this());
  held_ = true;
  engine::AnimationPtr shared = engine::AnimationCache::instance().getAnimation(info_.name);
  std::weak_ptr<Node> weak = weak_from_this();
  auto done = [weak] {
    auto node = weak.lock();
    if (!node) return;
    auto self = std::static_pointer_cast<EffectSprite>(node);
    // Moved out and cleared first, so the callback can run once at most and what it captured is
    // let go when this function ends.
    auto cb = std::move(self->callback_);
    self->callback_ = nullptr;
    if (cb) cb();
    self->removeFromParent();
  };
  runAction(engine::Animate::create(shared ? shared : anim, std::move(done)));
  return true;
}

void EffectSprite::onExit() {
  // The flag limits the removal to one for the one add made in init.
  if (held_) core::ResMgr::removeAnimationCache(info_.name, weak_from_this());
  held_ = false;
}

namespace {
// Reads the leading digits: "12" gives 12 and "4x" gives 4. Text without leading digits, or too
// large for an int, leaves n at 0, which makes an effect without frames.
int wholeNumber(const std::string& text) {
  int n = 0;
  std::from_chars(text.data(), text.data() + text.size(), n);
  return n;
}
}  // namespace

AA::AA(const rules::AARow& info, std::function<void()> callback)
    : EffectSprite("quelt/aa", EffectInfo{info.id, wholeNumber(info.length), info.name}, FRAME_DELAY,
                   std::move(callback)) {}

std::shared_ptr<AA> AA::create(const rules::AARow& info, std::function<void()> callback) {
  return engine::make<AA>(info, std::move(callback));
}

BigA::BigA(const rules::BigAttackRow& info, std::function<void()> callback)
    : EffectSprite("quelt/big_attack", EffectInfo{info.id, info.length, info.name}, FRAME_DELAY,
                   std::move(callback)) {}

std::shared_ptr<BigA> BigA::create(const rules::BigAttackRow& info, std::function<void()> callback) {
  return engine::make<BigA>(info, std::move(callback));
}

std::optional<std::vector<std::string>> stringSplit(std::optional<std::string_view> str,
                                                    std::optional<std::string_view> delimiter) {
  // An empty delimiter would match at start each time without moving on, and the loop below would
  // never end.
  if (!str || str->empty() || !delimiter || delimiter->empty()) return std::nullopt;
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = str->find(*delimiter, start);
    if (at == std::string_view::npos) {
      out.emplace_back(str->substr(start));
      break;
    }
    // Neighbouring delimiters give empty pieces: "a__b" split at "_" is "a", "", "b". The pieces
    // are copies, so they outlive the viewed text.
    out.emplace_back(str->substr(start, at - start));
    start = at + delimiter->size();
  }
  return out;
}

}  // namespace battle
