/*
 * Builds a stage actor from its role row and switches it between two ways of being drawn: a
 * standing pose sprite, or a looping walk sprite. move() hides the pose sprites and starts the
 * walk frames, and getCurSprite() does the reverse, so posing and speaking go through it. The
 * direction word in dir_ decides the sheet, the mirroring, the speech mark and the dialog corner.
 * Callbacks run at once, after a timed action or when a dialog closes, depending on the method.
 * Animation names taken from the counted cache while building are given back in onExit().
 */
#include "storyscene/RPlotRole.h"

#include <cmath>

#include "core/EventConst.h"
#include "core/EventMgr.h"
#include "core/ResMgr.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/sheets/Animate.h"
#include "engine/sheets/Animation.h"
#include "engine/sheets/AnimationCache.h"
#include "rules/GeneralInfo.h"
#include "ui/ChatDialog.h"

namespace storyscene {

namespace {

// Used twice: as the time each walk frame is shown and, in move(), as the time to cross TILE_SIZE
// pixels. Changing it alters both the stepping and the walking speed.
constexpr float kWalkFrameTime = 0.1f;
constexpr float kDisappearDelay = 0.2f;
constexpr float kChatIconOrder = 100;

// Poses are stacked downwards in a sheet: pose 3 is the 48 x 64 cut starting at y = 192.
engine::Rect frameRect(int pose) {
  return engine::Rect(0, static_cast<float>(RPlotRole::FRAME_HEIGHT * pose), static_cast<float>(RPlotRole::FRAME_WIDTH),
                      static_cast<float>(RPlotRole::FRAME_HEIGHT));
}

// Together with isNeedFlip() this covers the four directions: "down" and "up" are drawn plain,
// "right" is the down sheet flipped, "left" the up sheet flipped.
bool usesUpSheet(const std::string& dir) { return dir == "up" || dir == "left"; }

// The actor's frame is its content, anchored at its middle on the stage
// point; what it draws is centred there, where its touch area is.
engine::Vec2 frameCentre() { return {RPlotRole::FRAME_WIDTH / 2.0f, RPlotRole::FRAME_HEIGHT / 2.0f}; }

}  // namespace

RPlotRole::RPlotRole(std::string roleName, int col, int row, std::optional<std::string> dir)
    : roleName_(std::move(roleName)), col_(col), row_(row), dir_(dir.value_or("up")), hasDir_(dir.has_value()) {}

RPlotRolePtr RPlotRole::create(const std::string& roleName, int col, int row, std::optional<std::string> dir,
                               const engine::NodePtr& parent) {
  auto role = std::make_shared<RPlotRole>(roleName, col, row, dir);
  role->init();
  if (const RoleRow* found = RPlotRoleInfo::find(roleName)) {
    // The row is copied, so a later change to the role table does not reach an actor already
    // built. Sprite set 3 gives resId_ 6, hence sheets 6 and 7.
    role->roleInfo_ = *found;
    role->resId_ = 2 * found->res;
    // Asked for separately from the row, because a portrait held in the world state takes
    // precedence over the row's picture.
    role->head_ = RPlotRoleInfo::portrait(roleName);
  } else {
    // An unknown role is only logged: the actor is still built, with resId_ 0 and an empty head.
    engine::logError("剧情角色没有配置：", roleName);
  }
  role->setContentSize(FRAME_WIDTH, FRAME_HEIGHT);
  role->setAnchorPoint({0.5f, 0.5f});
  if (dir) {
    role->initAnimation();
    role->initBatch();
    role->showCurSprite(0);
  }
  if (parent) parent->addChild(role);
  return role;
}

std::string RPlotRole::sheetPath(int sheet) { return std::string(SHEET_FOLDER) + std::to_string(sheet) + ".png"; }

// Registers the two walk animations, each made of poses 1 and 2 of its sheet, and adds one hidden
// sprite to play them. Index 0 is the down sheet and 1 the up sheet, the same order as sprites_.
void RPlotRole::initAnimation() {
  const std::array<int, 2> sheets{resId_, resId_ + 1};
  const std::array<const char*, 2> suffix{"move_down", "move_up"};
  for (std::size_t i = 0; i < 2; ++i) {
    animationCaches_[i] = roleName_ + suffix[i];
    std::vector<engine::SpriteFramePtr> frames;
    // A sheet that fails to load leaves the frame list empty, but the name is registered all the
    // same, so the two removals in onExit() still match.
    if (auto texture = engine::TextureCache::instance().addImage(sheetPath(sheets[i])))
      for (int pose : {1, 2}) frames.push_back(engine::SpriteFrame::create(texture, frameRect(pose)));
    // The first actor of a role name registers the animation; later ones only
    // count, and walk with the first one's frames.
    core::ResMgr::addAnimationCache(animationCaches_[i], engine::Animation::create(std::move(frames), kWalkFrameTime));
  }
  animationsHeld_ = true;
  animation_ = engine::Sprite::create();
  animation_->setPosition(frameCentre());
  animation_->setVisible(false);
  addChild(animation_);
}

void RPlotRole::initBatch() {
  const std::array<int, 2> sheets{resId_, resId_ + 1};
  for (std::size_t i = 0; i < 2; ++i) {
    auto texture = engine::TextureCache::instance().addImage(sheetPath(sheets[i]));
    // An empty sprite stands in when the sheet is missing, so both entries of sprites_ are set
    // after this method and getCurSprite() can use them.
    sprites_[i] = texture ? engine::Sprite::createWithTexture(texture, frameRect(0)) : engine::Sprite::create();
    sprites_[i]->setPosition(frameCentre());
    sprites_[i]->setVisible(false);
    addChild(sprites_[i]);
  }
  // At the frame's top corners.
  downChatIcon_ = engine::Sprite::create("quelt/chat/down.png");
  downChatIcon_->setAnchorPoint({0, 1});
  downChatIcon_->setPosition(static_cast<float>(FRAME_WIDTH), static_cast<float>(FRAME_HEIGHT));
  upChatIcon_ = engine::Sprite::create("quelt/chat/up.png");
  upChatIcon_->setAnchorPoint({1, 1});
  upChatIcon_->setPosition(0, static_cast<float>(FRAME_HEIGHT));
  for (const auto& icon : {downChatIcon_, upChatIcon_}) {
    icon->setVisible(false);
    // The global order lifts the mark out of the actor's own child order, so that figures drawn
    // later at the default order do not cover it.
    icon->setGlobalZOrder(kChatIconOrder);
    addChild(icon);
  }
}

// Passing a direction affects only this drawing; dir_ is left alone. The mark is returned hidden,
// and a caller that wants to speak makes it visible.
std::pair<engine::SpritePtr, engine::SpritePtr> RPlotRole::getCurSprite(std::optional<std::string> dir) {
  const std::string d = dir.value_or(dir_);
  if (animation_) {
    if (walkAction_) animation_->stopAction(walkAction_);
    walkAction_.reset();
    animation_->setVisible(false);
  }
  // An actor created without a direction has neither sprites nor marks, so this return must come
  // before the marks are used. Callers test both results for null.
  if (!sprites_[0] || !sprites_[1]) return {nullptr, nullptr};
  downChatIcon_->setVisible(false);
  upChatIcon_->setVisible(false);
  const bool up = usesUpSheet(d);
  const engine::SpritePtr& shown = sprites_[up ? 1 : 0];
  sprites_[up ? 1 : 0]->setVisible(true);
  sprites_[up ? 0 : 1]->setVisible(false);
  shown->setFlippedX(isNeedFlip(d));
  return {shown, up ? upChatIcon_ : downChatIcon_};
}

// The pose number is remembered, so a call without one redraws the last pose, for instance after a
// walk.
void RPlotRole::showCurSprite(std::optional<int> actionId) {
  if (actionId) actionId_ = *actionId;
  auto [sprite, icon] = getCurSprite();
  if (sprite) sprite->setTextureRect(frameRect(actionId_));
}

void RPlotRole::playAction(int actionId, std::function<void()> callback, std::optional<std::string> dir) {
  // The direction must be set before drawing, since showCurSprite() picks the sheet from dir_.
  if (dir) dir_ = *dir;
  showCurSprite(actionId >= 0 ? std::optional<int>(actionId) : std::nullopt);
  if (callback) callback();
}

void RPlotRole::move(int col, int row, std::function<void()> callback) {
  if (col == col_ && row == row_) {
    if (callback) callback();
    return;
  }
  const int dc = col - col_, dr = row - row_;
  // The step on the slanted grid, matching RPlotRunner::initMapGrid(): a column adds (8, -4) and a
  // row adds (-8, -4). From cell (0, 0) to (3, 1) the offset is (16, -16).
  const engine::Vec2 offset(static_cast<float>(8 * dc - 8 * dr), static_cast<float>(-4 * dc - 4 * dr));
  // A change of row wins over a change of column: dc = 2 with dr = -1 faces "up". The columns
  // decide only when the row stays the same.
  if (dr < 0) dir_ = "up";
  else if (dr > 0) dir_ = "down";
  else dir_ = dc < 0 ? "left" : "right";

  if (animation_) {
    // The previous loop is stopped first, or two walks in a row would leave two animations running
    // on one sprite. The new loop has no end of its own and runs until getCurSprite() or the next
    // move() stops it.
    if (walkAction_) animation_->stopAction(walkAction_);
    const std::string& name = animationCaches_[usesUpSheet(dir_) ? 1 : 0];
    if (auto anim = engine::AnimationCache::instance().getAnimation(name))
      walkAction_ = animation_->runAction(engine::RepeatForever::create(engine::Animate::create(anim)));
    animation_->setFlippedX(isNeedFlip(dir_));
    animation_->setVisible(true);
  }
  for (const auto& s : sprites_)
    if (s) s->setVisible(false);
  // The cell is updated at the start of the walk, so getCol() and getRow() give the target while
  // the figure is still on its way.
  col_ = col;
  row_ = row;

  const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  // Three columns give offset (24, -12), a distance of about 26.8 and so about 0.09 seconds.
  const float time = distance / TILE_SIZE * kWalkFrameTime;
  runAction(engine::MoveBy::create(time, offset));
  // Runs beside the MoveBy with the same duration, so the callback comes as the figure arrives.
  runAction(engine::Sequence::create(engine::DelayTime::create(time), engine::CallFunc::create([callback] {
                                       if (callback) callback();
                                     })));
}

void RPlotRole::disappear(std::function<void()> callback) {
  // A weak reference, because the action belongs to the actor and a strong one would make the
  // actor own itself.
  std::weak_ptr<engine::Node> weak = shared_from_this();
  runAction(engine::Sequence::create(engine::DelayTime::create(kDisappearDelay),
                                     engine::CallFunc::create([weak, callback] {
                                       // Keep the actor alive while it takes itself off its parent.
                                       if (auto self = weak.lock()) self->removeFromParent();
                                       if (callback) callback();
                                     })));
}

std::pair<bool, bool> RPlotRole::dialogCorner() const {
  // The four results are down (true, true), left (true, false), right (false, true) and up (false,
  // false).
  return {dir_ == "left" || dir_ == "down", dir_ == "down" || dir_ == "right"};
}

void RPlotRole::say(const std::string& name, const std::string& content, std::function<void()> callback) {
  auto [sprite, icon] = getCurSprite();
  if (icon) icon->setVisible(true);
  const auto [isLeft, isBottom] = dialogCorner();
  // The closure holds its own pointer to the mark, so hiding it stays valid even if the actor has
  // gone before the box closes.
  engine::SpritePtr mark = icon;
  ui::ChatDialogUtils::showDialog(head_, rules::removeDigits(name), content, isLeft, isBottom, [mark, callback] {
    if (mark) mark->setVisible(false);
    if (callback) callback();
  });
}

void RPlotRole::makeChoices(std::vector<std::pair<std::string, std::function<void()>>> choices,
                            std::function<void()> finalCallback) {
  auto [sprite, icon] = getCurSprite();
  if (icon) icon->setVisible(true);
  const auto [isLeft, isBottom] = dialogCorner();
  std::vector<ui::ChatChoice> entries;
  for (auto& [label, fn] : choices) entries.push_back({label, fn});
  engine::SpritePtr mark = icon;
  ui::ChatDialogUtils::showChoiceDialog(head_, roleName_, std::nullopt, std::move(entries), isLeft, isBottom,
                                        [mark, finalCallback] {
                                          if (mark) mark->setVisible(false);
                                          if (finalCallback) finalCallback();
                                        });
}

void RPlotRole::addPressedPlot(core::Value plot) {
  // The handler reads pressedPlot_ at the moment of the touch, so replacing the value is enough
  // and a second listener is not needed.
  pressedPlot_ = std::move(plot);
  if (touchListener_) return;
  touchListener_ = engine::TouchListener::create();
  // Touchable over the drawn figure: the frame centred on the actor's point.
  touchListener_->setHitTest([](const engine::Node& owner, const engine::Vec2& world) {
    // Coordinates are relative to the anchor, which is the middle of the frame, so the bounds are
    // 24 to either side and 32 up and down.
    const engine::Vec2 p = owner.convertToNodeSpaceAR(world);
    return std::fabs(p.x) <= FRAME_WIDTH / 2.0f && std::fabs(p.y) <= FRAME_HEIGHT / 2.0f;
  });
  touchListener_->onTouchBegan = [this](const engine::Touch&) {
    if (pressedPlot_) core::EventMgr::triggerEvent(core::EventConst::ROLE_PRESSED_PLOT, *pressedPlot_);
    return true;
  };
  addTouchListener(touchListener_);
}

void RPlotRole::onExit() {
  if (animationsHeld_) {
    // Each name is given back once per actor, as it was counted once in initAnimation(). The flag
    // prevents a second release and skips actors that never registered any.
    for (const auto& name : animationCaches_) core::ResMgr::removeAnimationCache(name);
    animationsHeld_ = false;
  }
  engine::Node::onExit();
}

}  // namespace storyscene
