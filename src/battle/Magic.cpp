/*
 * Plays a sheet's frames once on a sprite and ties the sheet's hold to the sprite's life. init()
 * takes the hold, looks up the frames and starts the animation, whose end calls finish(). The
 * held_ flag pairs hold() with release(), which both onExit() and the destructor call. The
 * create() overload for statuses converts its config and then follows the same path.
 */
#include "battle/Magic.h"

#include <utility>

#include "core/ResMgr.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/Placeholder.h"
#include "engine/sheets/SpriteFrameCache.h"

namespace battle {

namespace {

// The centre of a unit's 48 x 48 node.
constexpr float kCellCentre = 24;
constexpr const char* kSheetPicture = ".png";

}  // namespace

// The initialisers depend on the member order in the class: res_ reads animationConfig_ and
// frameTime_ reads magicName_, so both sources must stay declared before them.
Magic::Magic(const rules::MagicInfoRow* magicConfig, rules::MagicAnimationConfig animationConfig,
             std::function<void()> callback)
    : magicName_(magicConfig ? magicConfig->name : std::string()),
      animationConfig_(std::move(animationConfig)),
      callback_(std::move(callback)),
      res_(std::string(SHEET_FOLDER) + animationConfig_.res),
      frameTime_(frameTimeFor(magicName_)) {}

Magic::~Magic() {
  // A sprite that never entered a scene still gives its hold back.
  release();
}

MagicPtr Magic::create(const rules::MagicInfoRow* magicConfig, const rules::MagicAnimationConfig& animationConfig,
                       std::function<void()> callback) {
  return engine::make<Magic>(magicConfig, animationConfig, std::move(callback));
}

MagicPtr Magic::create(const rules::MagicInfoRow* magicConfig, const rules::StatusAnimationConfig& animationConfig,
                       std::function<void()> callback) {
  return create(magicConfig, fromStatus(animationConfig), std::move(callback));
}

rules::MagicAnimationConfig Magic::fromStatus(const rules::StatusAnimationConfig& config) {
  rules::MagicAnimationConfig out;
  out.res = config.res;
  out.action = config.action;
  out.startIndex = config.getStartIndex();
  out.frameLen = config.frameLen;
  return out;
}

// A prefix of "fire", startIndex 1 and frameLen 3 give "fire_1.png", "fire_2.png" and
// "fire_3.png". A frameLen of 0 gives an empty list.
std::vector<std::string> Magic::frameNames(const rules::MagicAnimationConfig& config) {
  std::vector<std::string> names;
  const std::string& prefix = config.framePrefix();
  for (int n = config.startIndex; n < config.startIndex + config.frameLen; ++n)
    names.push_back(prefix + "_" + std::to_string(n) + ".png");
  return names;
}

float Magic::frameTimeFor(std::string_view magicName) {
  // The three great strategies play at half speed.
  if (magicName == "降龙十八掌" || magicName == "打狗棒法" || magicName == "Halvane九剑") return FRAME_TIME * 2;
  return FRAME_TIME;
}

bool Magic::init() {
  // weak_from_this() is still empty inside the constructor, so this has to wait for init(). The
  // hold must follow it, because hold() passes holder_ on, and must precede the frame lookup.
  holder_ = weak_from_this();
  hold();

  auto& cache = engine::SpriteFrameCache::instance();
  std::vector<engine::SpriteFramePtr> frames;
  for (const std::string& name : frameNames(animationConfig_)) {
    engine::SpriteFramePtr frame = cache.getSpriteFrameByName(name);
    frames.push_back(frame ? frame : engine::placeholderFrame());
  }
  if (!frames.empty()) setSpriteFrame(frames.front());
  setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  setPosition(kCellCentre, kCellCentre);

  std::weak_ptr<Node> weak = weak_from_this();
  auto animation = engine::Animation::create(std::move(frames), frameTime_);
  runAction(engine::Animate::create(animation, [weak] {
    if (auto node = weak.lock()) std::static_pointer_cast<Magic>(node)->finish();
  }));
  return true;
}

void Magic::finish() {
  // Kept alive through the removal below, which may drop the last owner.
  auto self = shared_from_this();
  // Moved out before the call, so a second finish() could not run it again. It runs while the
  // sprite is still on its parent.
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback();
  removeFromParent();
}

void Magic::onEnter() {
  // Back on a scene after it had left (and let go of its sheet).
  if (!held_) hold();
}

void Magic::onExit() { release(); }

void Magic::hold() {
  core::ResMgr::addSpriteFrames(res_, kSheetPicture, holder_);
  held_ = true;
}

// Clearing the flag makes a repeated call harmless, as when the destructor follows onExit().
void Magic::release() {
  if (!held_) return;
  held_ = false;
  core::ResMgr::removeSpriteFramesWithFile(res_, kSheetPicture, holder_);
}

}  // namespace battle
