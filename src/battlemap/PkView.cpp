/*
 * Plays a scripted duel on a framed backdrop, driven by events that PkView handles between onEnter
 * and onExit. The prepare step makes both figures and has to come before the steps that act on
 * them; without a figure those steps just call back. PkView picks the figure or figures an event
 * means, and PkGeneral turns an action's name into sprite actions, movement and timers. Each step
 * takes a callback that tells the script it may go on, wrapped so that it runs at most once.
 * Delayed work holds weak pointers, as the view or a figure may be gone by then.
 */
#include "battlemap/PkView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "battle/General.h"
#include "battle/UnitRegistry.h"
#include "core/Assert.h"
#include "core/EventConst.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "ui/FadeLabel.h"
#include "ui/SceneDialog.h"
#include "ui/TouchLayer.h"
#include "ui/UIConst.h"
#include "world/GeneralWorld.h"

namespace battlemap {

namespace EC = core::EventConst;
using Callback = std::function<void()>;

namespace {

// Names the delayed closing of a speech, so that showDialog can tell whether one is already under
// way.
const char* const kSpeechSkipKey = "pkSpeechSkip";

// Calling an empty std::function throws, so an empty one is replaced by a function that does
// nothing.
Callback orNothing(Callback cb) { return cb ? std::move(cb) : [] {}; }

// Called once, whichever of its copies calls it first.
Callback once(Callback cb) {
  // Shared on purpose: a plain bool in the capture would be copied along with the function, and
  // each copy could then run once.
  auto used = std::make_shared<bool>(false);
  return [cb = orNothing(std::move(cb)), used] {
    // The flag is set before the call, so a callback that leads back here doesn't run again.
    if (*used) return;
    *used = true;
    cb();
  };
}

// Takes a bool as it is and a number as true unless it is 0. An argument that is missing or of
// another type counts as false.
bool argFlag(const core::EventArgs& args, std::size_t i) {
  if (const auto* b = core::eventArg<bool>(args, i)) return *b;
  if (auto n = core::eventNumber(args, i)) return *n != 0;
  return false;
}

// A null C string gives empty text. A number loses its fraction, so 12 held as 12.0 reads "12" and
// can serve as a unit id.
std::string argText(const core::EventArgs& args, std::size_t i) {
  if (const auto* s = core::eventArg<std::string>(args, i)) return *s;
  if (const auto* c = core::eventArg<const char*>(args, i)) return *c ? *c : "";
  if (auto n = core::eventNumber(args, i)) return std::to_string(static_cast<long long>(*n));
  return {};
}

Callback argCallback(const core::EventArgs& args, std::size_t i) { return once(core::eventCallback(args, i)); }

// Blue is for the left duellist's name, red for the right one's.
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kRed{255, 0, 0, 255};

// A duellist's name: in its colour on the desktop look, elsewhere white
// with a one-pixel outline in the colour.
engine::LabelPtr nameLabel(const std::string& text, float size, const engine::Color4B& color) {
  auto label = engine::Label::create(text, "隶书", size);
  if (engine::isDesktopPlatform()) {
    label->setTextColor(color);
  } else {
    label->setTextColor(engine::Color4B{255, 255, 255, 255});
    label->enableOutline(color, 1);
  }
  return label;
}

}  // namespace

// ---- PkGeneral ---------------------------------------------------------------------------------

std::shared_ptr<PkGeneral> PkGeneral::create(const std::string& uid, const std::string& dir) {
  // The direction is where the figure faces, not where it stands: prepare gives the left figure
  // "right".
  return engine::make<PkGeneral>(uid, dir);
}

bool PkGeneral::init() {
  setScale(FIX_SCALE);
  // The picture is a child node, so the fades of this node reach it only with cascading on. The
  // figure starts transparent and appears with show.
  setCascadeOpacityEnabled(true);
  setOpacity(0);
  auto unit = battle::asGeneral(battle::MapUtils::getGeneralById(uid_));
  if (!unit) {
    // A broken script: the duel goes on with an empty figure, so the script
    // is not left waiting.
    engine::logError("单挑武将不存在：", uid_);
    // The id takes the place of the name, and sprite_ stays null. Code that uses sprite_ must
    // therefore check it first.
    name_ = uid_;
    return true;
  }
  name_ = unit->getName();
  headIcon_ = unit->getHeadIcon();
  sprite_ = battle::Animation::create();
  sprite_->loadAnimation(unit->getAnimationConfig(), unit.get());
  sprite_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  sprite_->setPosition(0, 0);
  addChild(sprite_);
  // Names of actions that have a direction are built like this, for example "stand_left".
  sprite_->playAction("stand_" + dir_);
  return true;
}

void PkGeneral::after(float seconds, Callback callback) {
  // One counter for all figures gives every wait its own key, so waits that overlap on one figure
  // stay apart.
  static long counter = 0;
  scheduleOnce(orNothing(std::move(callback)), seconds, "pkGeneral" + std::to_string(++counter));
}

void PkGeneral::play(const std::string& action, bool loop, Callback callback) {
  // Without a picture there is nothing to wait for, so the callback runs at once.
  if (!sprite_) return orNothing(std::move(callback))();
  battle::ActionParams params;
  params.isLoop = loop;
  params.callback = std::move(callback);
  // A loop has no end that could call back. Its callback is taken out of the parameters and runs
  // as soon as the loop has started; a caller that wants a wait uses after instead.
  if (loop) {
    auto cb = std::move(params.callback);
    params.callback = nullptr;
    sprite_->playAction(action, params);
    if (cb) cb();
    return;
  }
  sprite_->playAction(action, params);
}

void PkGeneral::show(Callback callback) {
  setOpacity(0);
  runAction(engine::FadeIn::create(FADE_TIME));
  // The wait is a fixed half second, set apart from FADE_TIME.
  after(0.5f, std::move(callback));
}

void PkGeneral::hide(Callback callback) {
  // Full opacity first, so the fade starts from a fully shown figure. The figure stays in the
  // scene afterwards, only transparent.
  setOpacity(255);
  runAction(engine::FadeOut::create(FADE_TIME));
  after(FADE_TIME, std::move(callback));
}

void PkGeneral::highlight() {
  if (!sprite_) return;
  sprite_->applyExposureFilter(4);
  // The timer belongs to the figure and only watches the sprite, which may have gone before the
  // flash ends.
  std::weak_ptr<battle::Animation> weak = sprite_;
  after(FLASH_TIME, [weak] {
    if (auto s = weak.lock()) s->clearFilter();
  });
}

void PkGeneral::move(bool isFront, float distance, Callback callback) {
  play("move_" + dir_, true, nullptr);
  // The direction faced gives the sign: forward is +distance for "right" and -distance for "left",
  // and a step back turns the sign round. A figure facing left that steps back 10 px moves by +10.
  const float towards = dir_ == "right" ? 1.0f : -1.0f;
  runAction(engine::MoveBy::create(STEP_TIME, engine::Vec2((isFront ? towards : -towards) * distance, 0)));
  // The walk animation loops and can't report an end, so a timer as long as the step does. The
  // loop goes on until another action replaces it.
  after(STEP_TIME, std::move(callback));
}

void PkGeneral::turn() {
  // Later actions and moves read dir_, so they follow the new direction too.
  dir_ = dir_ == "left" ? "right" : "left";
  play("stand_" + dir_, false, nullptr);
}

// Every branch passes the callback on or calls it, also for a name that isn't known, so the script
// is not left waiting. It goes with the last part of an action made of several.
void PkGeneral::showAnimation(const std::string& action, Callback callback) {
  Callback done = once(std::move(callback));
  std::weak_ptr<Node> weakNode = weak_from_this();
  auto self = [weakNode] { return std::static_pointer_cast<PkGeneral>(weakNode.lock()); };
  if (action == "无") {
    play("stand_" + dir_, false, done);
  } else if (action == "后退") {
    move(false, LONG_DISCTANCE, done);
  } else if (action == "小步后退") {
    move(false, SHORT_DISTANCE, done);
  } else if (action == "前移") {
    move(true, LONG_DISCTANCE, done);
  } else if (action == "小步前移") {
    move(true, SHORT_DISTANCE, done);
  } else if (action == "后转") {
    turn();
    done();
  } else if (action == "防御") {
    play("defense_" + dir_, false, done);
  } else if (action == "二次攻击") {
    // The second blow starts from the end of the first. If the figure has gone by then, only the
    // callback runs.
    play("attack_" + dir_, false, [self, done] {
      if (auto g = self()) return g->play("attack_" + g->dir_, false, done);
      done();
    });
  } else if (action == "晕倒") {
    // Looped, so a timer sets how long the script waits: 0.2 s here, 0.4 s for the next action.
    play("dead", true, nullptr);
    after(0.2f, done);
  } else if (action == "喘气") {
    play("dead", true, nullptr);
    after(0.4f, done);
  } else if (action == "攻击预备") {
    // Holds the first attack frame and calls back at once; the pose stays until the next action.
    if (sprite_) sprite_->displayFrame("attack", dir_, 0);
    done();
  } else if (action == "攻击") {
    play("attack_" + dir_, false, done);
  } else if (action == "撤退") {
    hide(done);
  } else if (action == "格挡") {
    highlight();
    play("defense_" + dir_, false, done);
  } else if (action == "格档后退") {
    highlight();
    play("defense_" + dir_, false, nullptr);
    // The step back carries the callback, not the defence before it.
    move(false, LONG_DISCTANCE, done);
  } else if (action == "闪躲绕前") {
    // The figure walks FAR_DISTANCE unseen, then turns before it is shown again, so it reappears
    // already facing the other way.
    setVisible(false);
    move(true, FAR_DISTANCE, [self, done] {
      if (auto g = self()) {
        g->turn();
        g->setVisible(true);
      }
      done();
    });
  } else if (action == "命中") {
    highlight();
    move(false, SHORT_DISTANCE, [self, done] {
      auto g = self();
      if (!g) return done();
      g->play("hurt", false, nullptr);
      // The script goes on 0.2 s after the hurt action starts, whether or not that has ended.
      g->after(0.2f, done);
    });
  } else if (action == "原地攻击" || action == "移动攻击") {
    const float distance = action == "原地攻击" ? SHORT_DISTANCE : FAR_DISTANCE;
    move(true, distance, [self, done] {
      // The blow follows the step. The two names differ only in how far the figure steps first.
      if (auto g = self()) return g->play("attack_" + g->dir_, false, done);
      done();
    });
  } else if (action == "互相冲锋") {
    // Up to the middle of the backdrop, then on past it: 216 px in all.
    highlight();
    float middle = 0;
    if (auto parent = getParent()) middle = parent->getContentSize().width / 2;
    // The way left to the middle, whichever side the figure comes from. On a backdrop 600 wide, a
    // figure at 240 facing right goes 60 first and then 216 - 60 = 156, ending at 456.
    const float d = dir_ == "right" ? middle - getPositionX() : getPositionX() - middle;
    const float total = LONG_DISCTANCE * 3;
    move(true, d, [self, d, total, done] {
      if (auto g = self()) return g->move(true, total - d, done);
      done();
    });
  } else if (action == "死亡") {
    if (sprite_) {
      // Stops what the sprite is playing, so that it can't replace the fixed frame set next.
      sprite_->stopAllActions();
      sprite_->displayFrame("dead", "", 1);
      sprite_->applyGrayFilter();
    }
    done();
  } else {
    engine::logError("单挑动作尚未实现：", action);
    done();
  }
}

// ---- PkView ---------------------------------------------------------------------------------------

float PkView::viewWidth() {
  // Worked out at the first call and then kept, so a later change of the screen size has no
  // effect: 1280 gives 1152.
  static const float w = std::round(engine::Director::instance().getVisibleSize().width * 0.9f);
  return w;
}

float PkView::viewHeight() {
  // Fixed at the first call like the width: 720 gives 648.
  static const float h = std::round(engine::Director::instance().getVisibleSize().height * 0.9f);
  return h;
}

std::shared_ptr<PkView> PkView::create() { return engine::make<PkView>(); }

// An empty size until init has made the backdrop.
engine::Size PkView::getBgSize() const { return bg_ ? bg_->getContentSize() : engine::Size(); }

bool PkView::init() {
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const float vw = viewWidth();
  const float vh = viewHeight();
  setContentSize(screen);

  // The frame is centred: on a 1280 x 720 screen it is 1152 x 648 with its corner at (64, 36).
  // What lies outside it is cut off.
  const engine::Rect region((screen.width - vw) / 2, (screen.height - vh) / 2, vw, vh);
  auto clip = engine::ClippingRectangleNode::create(region);
  addChild(clip);

  bg_ = engine::Sprite::create(std::string(FOLDER) + "pk_bg.png");
  // Without its picture the backdrop still gives the duel its space.
  if (bg_->getContentSize().width <= 0 || bg_->getContentSize().height <= 0) bg_->setContentSize(engine::Size(vw, vh));
  bg_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  bg_->setPosition(screen.width / 2, screen.height / 2);
  // Only the scale changes. The content size stays that of the picture, so children are placed in
  // the picture's own units, which is why prepare uses getBgSize for them. The size was made
  // positive above, so the division holds.
  bg_->setScaleX(vw / bg_->getContentSize().width);
  bg_->setScaleY(vh / bg_->getContentSize().height);
  clip->addChild(bg_);

  // Sized without scaling, so its children are placed by the view's width and height. At order 1
  // it covers the backdrop until prepare hides it.
  fg_ = engine::TiledSprite::create(std::string(FOLDER) + "pk_fg.png", engine::Size(vw, vh));
  fg_->setContentSize(engine::Size(vw, vh));
  fg_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  fg_->setPosition(screen.width / 2, screen.height / 2);
  clip->addChild(fg_, 1);
  return true;
}

void PkView::onEnter() {
  Node::onEnter();
  std::weak_ptr<Node> weak = weak_from_this();
  auto view = [weak] { return std::static_pointer_cast<PkView>(weak.lock()); };
  // Emptied first, so entering the scene again doesn't add the handlers a second time.
  handlers_.clear();
  handlers_
      .add(EC::PK_PREPARE,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->prepare(argText(a, 0), argText(a, 1), argCallback(a, 2));
           })
      .add(EC::PK_GENERAL_SHOW,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->generalShow(argFlag(a, 0), argText(a, 1), argText(a, 2), argCallback(a, 3));
           })
      .add(EC::PK_SHOW_START,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->showStart(argCallback(a, 0));
           })
      .add(EC::PK_SHOW_DIALOG,
           [view](const core::EventArgs& a) {
             // The callback is the fourth argument here; the third is not read.
             if (auto v = view()) v->showDialog(argFlag(a, 0), argText(a, 1), argCallback(a, 3));
           })
      .add(EC::PK_GENERAL_ACTION,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->generalAction(argFlag(a, 0), argText(a, 1), argCallback(a, 2));
           })
      .add(EC::PK_GENERAL_ATTACK,
           [view](const core::EventArgs& a) {
             // The third argument says that the blow is blocked. In the next event the same place
             // marks a critical blow.
             if (auto v = view()) v->generalAttack(argFlag(a, 0), argText(a, 1), argFlag(a, 2), argCallback(a, 3));
           })
      .add(EC::PK_GENERAL_ATTACK2,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->generalAttack2(argFlag(a, 0), argText(a, 1), argFlag(a, 2), argCallback(a, 3));
           })
      .add(EC::PK_GENERAL_DIE,
           [view](const core::EventArgs& a) {
             if (auto v = view()) v->generalDie(argFlag(a, 0), argCallback(a, 1));
           })
      .add(EC::PK_OVER, [view](const core::EventArgs& a) {
        if (auto v = view()) v->over(argCallback(a, 0));
      });
  handlers_.registerAll();
}

void PkView::onExit() {
  // From here on no event reaches a view that has left the scene.
  handlers_.clear();
  Node::onExit();
}

void PkView::after(float seconds, Callback callback) {
  // As with the figures, each wait gets its own key; prepare has three running at once.
  static long counter = 0;
  scheduleOnce(orNothing(std::move(callback)), seconds, "pkView" + std::to_string(++counter));
}

void PkView::prepare(const std::string& generalId1, const std::string& generalId2, Callback callback) {
  const engine::Size size = getBgSize();
  const float w = size.width;
  const float h = size.height;
  const float vw = viewWidth();
  const float vh = viewHeight();

  // The first id is the right duellist and the second the left one, and they face each other. Both
  // stay transparent and without a place of their own until generalShow.
  rightGeneral_ = PkGeneral::create(generalId1, "left");
  leftGeneral_ = PkGeneral::create(generalId2, "right");
  bg_->addChild(rightGeneral_, 2);
  bg_->addChild(leftGeneral_, 2);

  // The heads and names that stay for the whole duel.
  leftHead_ = ui::GraySprite::create(leftGeneral_->getHeadIcon());
  leftHead_->setAnchorPoint(engine::Vec2(0, 1));
  // The left head hangs by its top left corner from 5% of the width and 90% of the height. The
  // right one below mirrors it, standing on its bottom right corner at 95% and 10%.
  leftHead_->setPosition(0.05f * w, 0.9f * h);
  bg_->addChild(leftHead_, 1);
  auto leftName = nameLabel(world::shownName(leftGeneral_->getName()), 14, kBlue);
  leftName->setAnchorPoint(engine::Vec2(0.5f, 1));
  // Centred under the head: on a backdrop 800 wide with a head 64 wide, x is 40 + 32 = 72. The
  // right name is centred above its head instead.
  leftName->setPosition(0.05f * w + leftHead_->getContentSize().width / 2,
                        0.9f * h - leftHead_->getContentSize().height);
  bg_->addChild(leftName, 1);

  rightHead_ = ui::GraySprite::create(rightGeneral_->getHeadIcon());
  rightHead_->setAnchorPoint(engine::Vec2(1, 0));
  rightHead_->setPosition(0.95f * w, 0.1f * h);
  bg_->addChild(rightHead_, 1);
  auto rightName = nameLabel(world::shownName(rightGeneral_->getName()), 14, kRed);
  rightName->setAnchorPoint(engine::Vec2(0.5f, 0));
  rightName->setPosition(0.95f * w - rightHead_->getContentSize().width / 2,
                         0.1f * h + rightHead_->getContentSize().height);
  bg_->addChild(rightName, 1);

  // The introduction on the foreground: the left duellist first, then "VS",
  // then the right one.
  auto bigLeftHead = engine::Sprite::create(leftGeneral_->getHeadIcon());
  bigLeftHead->setAnchorPoint(engine::Vec2(0, 1));
  bigLeftHead->setPosition(0.05f * vw, 0.9f * vh);
  fg_->addChild(bigLeftHead);
  auto bigLeftName = nameLabel(world::shownName(leftGeneral_->getName()), 48, kBlue);
  bigLeftName->setAnchorPoint(engine::Vec2(0, 1));
  bigLeftName->setPosition(0.05f * vw + bigLeftHead->getContentSize().width + 10, 0.85f * vh);
  fg_->addChild(bigLeftName);

  // Head and name share one node, so a single call shows both.
  rightIntro_ = engine::Node::create();
  fg_->addChild(rightIntro_);
  auto bigRightHead = engine::Sprite::create(rightGeneral_->getHeadIcon());
  bigRightHead->setAnchorPoint(engine::Vec2(1, 0));
  bigRightHead->setPosition(0.95f * vw, 0.1f * vh);
  rightIntro_->addChild(bigRightHead);
  auto bigRightName = nameLabel(world::shownName(rightGeneral_->getName()), 48, kRed);
  bigRightName->setAnchorPoint(engine::Vec2(1, 0));
  bigRightName->setPosition(0.95f * vw - bigRightHead->getContentSize().width - 10, 0.15f * vh);
  rightIntro_->addChild(bigRightName);
  rightIntro_->setVisible(false);

  vsLabel_ = engine::Label::create("VS", "隶书", 48);
  vsLabel_->setTextColor(engine::Color4B{255, 255, 255, 255});
  vsLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  vsLabel_->setPosition(vw / 2, vh / 2);
  vsLabel_->setVisible(false);
  fg_->addChild(vsLabel_);

  Callback done = once(std::move(callback));
  std::weak_ptr<Node> weak = weak_from_this();
  auto view = [weak] { return std::static_pointer_cast<PkView>(weak.lock()); };
  // All three waits count from now, not from each other: "VS" at 0.4 s, the right duellist at 0.8
  // s, and at 1.2 s the whole introduction is hidden and the script goes on.
  after(0.4f, [view] {
    if (auto v = view()) v->vsLabel_->setVisible(true);
  });
  after(0.8f, [view] {
    if (auto v = view()) v->rightIntro_->setVisible(true);
  });
  after(1.2f, [view, done] {
    if (auto v = view()) v->fg_->setVisible(false);
    done();
  });
}

void PkView::generalShow(bool isLeftGeneral, const std::string& content, const std::string& action,
                         Callback callback) {
  PkGeneralPtr g = selected(isLeftGeneral);
  Callback done = once(std::move(callback));
  // The figures exist only after prepare. Without one the step is logged and skipped.
  if (!g) {
    engine::logError("单挑尚未准备：PK_GENERAL_SHOW");
    return done();
  }
  const float w = getBgSize().width;
  // Each stands its offset away from the middle: with a width of 800 and an offset of 100, at x =
  // 300 and x = 500.
  g->setPosition(isLeftGeneral ? w / 2 - g->getOffset() : w / 2 + g->getOffset(), 0.5f * viewHeight());
  g->show();
  std::weak_ptr<Node> weak = weak_from_this();
  std::weak_ptr<PkGeneral> weakGeneral = g;
  // Waits as long as show does. The action and the speech then start together, and only the end of
  // the speech lets the script go on.
  after(0.5f, [weak, weakGeneral, isLeftGeneral, content, action, done] {
    auto v = std::static_pointer_cast<PkView>(weak.lock());
    if (auto general = weakGeneral.lock()) general->showAnimation(action);
    if (!v) return done();
    v->showDialog(isLeftGeneral, content, done);
  });
}

void PkView::showStart(Callback callback) {
  const engine::Size size = getBgSize();
  // Made at the first call, then shown and hidden again for later ones. Order 3 puts it above the
  // figures.
  if (!startLabel_) {
    startLabel_ = engine::Label::create("胜 负", "隶书", 72);
    startLabel_->setTextColor(engine::Color4B{255, 255, 255, 255});
    startLabel_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    bg_->addChild(startLabel_, 3);
  }
  startLabel_->setPosition(size.width / 2, size.height / 2);
  startLabel_->setVisible(true);
  Callback done = once(std::move(callback));
  std::weak_ptr<engine::Label> weak = startLabel_;
  after(0.4f, [weak, done] {
    if (auto label = weak.lock()) label->setVisible(false);
    done();
  });
}

void PkView::showDialog(bool isLeftGeneral, const std::string& content, Callback callback) {
  const float vw = viewWidth();
  const float vh = viewHeight();
  // Both the label and a tap can end the speech, so the callback must be one that runs once.
  Callback done = once(std::move(callback));

  auto box = engine::Node::create();
  bg_->addChild(box, 4);
  dialogBox_ = box;
  auto left = engine::Sprite::create(std::string(FOLDER) + "left_boundary.png");
  auto right = engine::Sprite::create(std::string(FOLDER) + "right_boundary.png");
  // If the edge picture has no height, 60 keeps the box usable.
  const float pieceHeight = left->getContentSize().height > 0 ? left->getContentSize().height : 60;
  auto middle = engine::Scale9Sprite::create(std::string(FOLDER) + "middle.png");
  const engine::Size middleSize(0.7f * vw, pieceHeight);
  middle->setContentSize(middleSize);
  middle->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // The end pieces join the middle at its edges. With a view 1000 wide the middle is 700: for the
  // left speaker it is centred on 600 and spans 250 to 950, for the right one centred on 500 it
  // spans 150 to 850.
  const engine::Vec2 centre = isLeftGeneral ? engine::Vec2(0.6f * vw, 0.85f * vh) : engine::Vec2(0.5f * vw, 0.2f * vh);
  middle->setPosition(centre);
  box->addChild(middle);
  left->setAnchorPoint(engine::Vec2(1, 0.5f));
  left->setPosition(centre.x - middleSize.width / 2, centre.y);
  box->addChild(left);
  right->setAnchorPoint(engine::Vec2(0, 0.5f));
  right->setPosition(centre.x + middleSize.width / 2, centre.y);
  box->addChild(right);

  // The pointer towards the one who speaks.
  if (isLeftGeneral) {
    auto arrow = engine::Sprite::create(std::string(FOLDER) + "left_arrow.png");
    arrow->setAnchorPoint(engine::Vec2(1, 0.5f));
    // Beyond the end piece, so the pointer adds to the box's width on the speaker's side.
    arrow->setPosition(left->getPositionX() - left->getContentSize().width, centre.y + 10);
    box->addChild(arrow);
  } else {
    auto arrow = engine::Sprite::create(std::string(FOLDER) + "right_arrow.png");
    arrow->setAnchorPoint(engine::Vec2(0, 0.5f));
    arrow->setPosition(right->getPositionX() + right->getContentSize().width, centre.y + 10);
    box->addChild(arrow);
  }

  ui::FadeLabel::Params params;
  params.text = content;
  params.fontName = "隶书";
  params.fontSize = 16;
  params.fontColor = engine::Color3B{0, 0, 0};
  // Leaves a tenth free on each side: a middle of 700 x 60 gives text of 560 x 48.
  params.dimensions = engine::Size(0.8f * middleSize.width, 0.8f * middleSize.height);
  auto label = ui::FadeLabel::create(params);
  label->setPosition(0.1f * middleSize.width, 0.9f * middleSize.height);
  middle->addChild(label);

  // With "QuickDialog" on the label calls back 0.4 s after its last
  // character and the box goes then; with it off the speech waits for the
  // player's tap, like every other line: a tap while it is typed shows it
  // whole and closes it a moment later, a tap after that closes it at once.
  std::weak_ptr<Node> weakBox = box;
  // The box holds the label, and the label holds this function. A strong pointer to the box would
  // close that circle and keep all of them alive.
  auto close = [weakBox, done] {
    if (auto b = weakBox.lock()) b->removeFromParent();
    done();
  };
  label->playFadeInAnim(40, close);
  // In quick mode no tap layer is made, so the speech can't be cut short.
  if (ui::isQuickDialog()) return;
  auto tapLayer = ui::TouchLayer::create();
  std::weak_ptr<ui::FadeLabel> weakLabel = label;
  std::weak_ptr<Node> weakLayer = tapLayer;
  tapLayer->setOnTouch([weakLabel, weakLayer, close](const ui::TouchEvent&) {
    auto l = weakLabel.lock();
    auto layer = weakLayer.lock();
    // A first tap has already set the closing going, so further taps in that short time do
    // nothing.
    if (!layer || layer->isScheduled(kSpeechSkipKey)) return;
    if (l && l->isRunningAmim()) {
      l->playEnded();
      layer->scheduleOnce(close, ui::SceneDialog::SKIP_DELAY, kSpeechSkipKey);
      return;
    }
    close();
  });
  // A child of the box, so it stops taking taps when the box is removed.
  box->addChild(tapLayer);
}

void PkView::generalAction(bool isLeftGeneral, const std::string& action, Callback callback) {
  Callback done = once(std::move(callback));
  // A missing figure counts as an action already done.
  if (auto g = selected(isLeftGeneral)) return g->showAnimation(action, done);
  done();
}

void PkView::generalAttack(bool isLeftGeneral, const std::string& action, bool isNoHited, Callback callback) {
  Callback done = once(std::move(callback));
  PkGeneralPtr attacker = selected(isLeftGeneral);
  PkGeneralPtr defender = other(isLeftGeneral);
  if (!attacker || !defender) return done();
  if (action == "互相冲锋") {
    attacker->showAnimation("互相冲锋");
    // Both charges take two steps of the same length of time, so waiting for one of them is
    // enough.
    defender->showAnimation("互相冲锋", done);
  } else if (action == "原地攻击" || action == "移动攻击") {
    // The script waits for the attacker's step and blow. The defender's reaction starts at the
    // same moment and has no callback.
    attacker->showAnimation(action, done);
    defender->showAnimation(isNoHited ? "格挡" : "命中");
  } else {
    engine::logError("尚未实现此单挑命令：", action);
    done();
  }
}

void PkView::generalAttack2(bool isLeftGeneral, const std::string& action, bool isCritAttack, Callback callback) {
  Callback done = once(std::move(callback));
  PkGeneralPtr attacker = selected(isLeftGeneral);
  PkGeneralPtr defender = other(isLeftGeneral);
  if (!attacker || !defender) return done();
  if (isCritAttack) attacker->highlight();
  attacker->showAnimation("攻击");
  // Here the name is the defender's reaction, while the attacker's blow is fixed, and it is the
  // reaction that the script waits for.
  defender->showAnimation(action, done);
}

void PkView::generalDie(bool isLeftGeneral, Callback callback) {
  Callback done = once(std::move(callback));
  PkGeneralPtr g = selected(isLeftGeneral);
  if (!g) return done();
  std::weak_ptr<Node> weak = weak_from_this();
  // The head that turns grey is the one on the fallen figure's side, and it does so before the
  // script goes on.
  g->showAnimation("死亡", [weak, isLeftGeneral, done] {
    if (auto v = std::static_pointer_cast<PkView>(weak.lock())) {
      if (auto head = isLeftGeneral ? v->leftHead_ : v->rightHead_) head->gray();
    }
    done();
  });
}

void PkView::over(Callback callback) {
  Callback done = once(std::move(callback));
  std::weak_ptr<Node> weak = weak_from_this();
  // The view is taken out of the scene before the callback, so the script goes on with the duel
  // closed. The callback is held apart from the view and runs even if that has already gone.
  after(0.2f, [weak, done] {
    if (auto v = weak.lock()) v->removeFromParent();
    done();
  });
}

}  // namespace battlemap
