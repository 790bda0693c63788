/*
 * Poses and animates four buttons that trade places on an ellipse. A button's name is its current
 * place, so buttonAt finds buttons by name and a turn ends by renaming them. During an accepted
 * drag, onTouchMoved has runSlidedAmt pose the buttons directly; on release, onTouchEnded has
 * runTouchedAmt animate them from wherever they are to their new places. valid_ marks a drag that
 * was accepted and inValid_ one that was refused; they are not both set, and the release clears
 * them.
 */
#include "ui/TurnButton.h"

#include <algorithm>
#include <cmath>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace ui {
namespace {

const char* const kImage = "btn.png";
const std::array<const char*, 4> kStartPositions = {"Bottom", "Left", "Top", "Right"};

// The ellipse, shared by every carousel and set by the latest one made.
struct Ellipse {
  // A is half the width; Bu and Bd are the half heights above and below the centre (Cx, Cy), so
  // the upper and lower halves differ in height.
  float A = 0, Bu = 0, Bd = 0, Cx = 0, Cy = 0;
};
Ellipse& ellipse() {
  static Ellipse e;
  return e;
}

engine::Size screen() { return engine::Director::instance().getVisibleSize(); }

// Rounding can push a quotient just past 1, where acos and asin give NaN and the button would get
// no usable position.
float clampUnit(float v) { return std::clamp(v, -1.0f, 1.0f); }

// One move of a turn: from the current place to a position's look.
engine::FiniteTimeActionPtr moveTo(const TurnButton::Look& look, float time) {
  return engine::Spawn::create(engine::ScaleTo::create(time, look.scale), engine::MoveTo::create(time, look.point),
                               engine::FadeTo::create(time, look.opacity));
}

// Through an intermediate position with the given look for the first step.
engine::FiniteTimeActionPtr twoSteps(const engine::Vec2& via, float viaScale, std::uint8_t viaOpacity,
                                     const TurnButton::Look& to, float time) {
  auto first = engine::Spawn::create(engine::ScaleTo::create(time, viaScale), engine::MoveTo::create(time, via),
                                     engine::FadeTo::create(time, viaOpacity));
  // Each step takes the full time, so with STEP_TIME the whole path lasts 0.6 s.
  return engine::Sequence::create(first, moveTo(to, time));
}

}  // namespace

std::shared_ptr<TurnButton> TurnButton::create() { return engine::make<TurnButton>(); }

TurnButton::Look TurnButton::lookOf(const std::string& position) {
  const engine::Size s = screen();
  const float W = s.width, H = s.height;
  if (position == "Left") return {{-0.24f * W, 0.15f * H}, 0.75f, 100, 3};
  if (position == "Top") return {{0, 0.24f * H}, 0.5f, 50, 2};
  if (position == "Right") return {{0.24f * W, 0.15f * H}, 0.75f, 100, 3};
  // Stands for "Bottom" and also for any name not matched above.
  return {{0, 0}, 1, 255, 4};
}

bool TurnButton::init() {
  const engine::Size s = screen();
  // These fractions must agree with lookOf, so that a drag starts from the resting places: the top
  // is 0.15 H + 0.09 H = 0.24 H, the bottom 0.15 H - 0.15 H = 0, and the sides are at 0.24 W
  // either way.
  ellipse() = {0.24f * s.width, 0.09f * s.height, 0.15f * s.height, 0, 0.15f * s.height};
  for (std::size_t i = 0; i < 4; ++i) {
    auto btn = engine::Sprite::create(kImage);
    const Look look = lookOf(kStartPositions[i]);
    btn->setPosition(look.point);
    btn->setScale(look.scale);
    btn->setOpacity(look.opacity);
    btn->setName(kStartPositions[i]);
    btn->setTag(static_cast<int>(i) + 1);
    addChild(btn, look.z);
    buttons_[i] = btn;
  }
  listener_ = engine::TouchListener::create();
  // Every touch is the carousel's.
  listener_->setHitTest([](const engine::Node&, const engine::Vec2&) { return true; });
  listener_->onTouchBegan = [this](const engine::Touch& t) {
    onTouchBegan(convertToNodeSpace(t.getLocation()));
    return true;
  };
  listener_->onTouchMoved = [this](const engine::Touch& t) { onTouchMoved(convertToNodeSpace(t.getLocation())); };
  listener_->onTouchEnded = [this](const engine::Touch& t) { onTouchEnded(convertToNodeSpace(t.getLocation())); };
  addTouchListener(listener_);
  return true;
}

engine::SpritePtr TurnButton::buttonAt(const std::string& position) const {
  for (const auto& b : buttons_)
    if (b->getName() == position) return b;
  return nullptr;
}

void TurnButton::onTouchBegan(const engine::Vec2& point) { firstPos_ = point; }

void TurnButton::onTouchMoved(const engine::Vec2& point) {
  const engine::Size s = screen();
  // The band spans the screen's width from -0.1 H to 0.3 H in node space. A touch whose first move
  // falls in it is refused until release; a drag already accepted only pauses its posing there.
  const engine::Rect deadZone(-0.5f * s.width, -0.1f * s.height, s.width, 0.4f * s.height);
  if (deadZone.containsPoint(point)) {
    if (!valid_) inValid_ = true;
    return;
  }
  if (inValid_) return;
  valid_ = true;
  const float dx = point.x - firstPos_.x;
  // Half a screen's width is a full step: with W = 800, a dx of -200 gives 0.5 of a turn to the
  // left. From 1 upwards the buttons keep their last pose.
  const float ratio = 2 * std::fabs(dx) / s.width;
  if (ratio < 1) runSlidedAmt(dx < 0, ratio, dx);
}

void TurnButton::onTouchEnded(const engine::Vec2& point) {
  if (inValid_) {
    inValid_ = false;
    return;
  }
  if (point.fuzzyEquals(firstPos_, 0.0001f)) {
    for (const auto& b : buttons_) {
      // The first hit in creation order takes the tap, so where boxes overlap only one button
      // acts.
      if (!b->getBoundingBox().containsPoint(point)) continue;
      if (b->getLocalZOrder() == 4) {
        frontAction(b);
      } else {
        runTouchedAmt(b);
      }
      break;
    }
  } else if (point.x < firstPos_.x) {
    // A drag to the left brings the right-hand button forward, the same way runSlidedAmt moves it,
    // so the animation carries on from the dragged pose.
    if (auto b = buttonAt("Right")) runTouchedAmt(b);
  } else if (point.x > firstPos_.x) {
    if (auto b = buttonAt("Left")) runTouchedAmt(b);
  }
  valid_ = false;
}

void TurnButton::frontAction(const engine::SpritePtr& btn) {
  engine::logInfo("Btn", btn->getTag(), " CallBack");
}

void TurnButton::runTouchedAmt(const engine::SpritePtr& btn) {
  if (!btn) return;
  // A copy, since the button's own name is changed at the end.
  const std::string from = btn->getName();
  if (from == "Bottom") return;
  struct Move {
    engine::SpritePtr button;
    std::string to;
  };
  std::vector<Move> moves;
  auto at = [this](const char* p) { return buttonAt(p); };
  const float t = STEP_TIME;
  if (from == "Left" || from == "Right") {
    const char* side = from == "Left" ? "Left" : "Right";
    const char* other = from == "Left" ? "Right" : "Left";
    // side -> Bottom, Top -> side, other -> Top, Bottom -> other
    moves = {{at(side), "Bottom"}, {at("Top"), side}, {at(other), "Top"}, {at("Bottom"), other}};
    // A tap on "Left" from the start sends button 2 to the front, 3 to the left, 4 to the top and
    // 1 to the right. Stopping old actions lets a new turn take over from one still running.
    for (const auto& m : moves) {
      if (!m.button) continue;
      const Look to = lookOf(m.to);
      m.button->stopAllActions();
      m.button->setLocalZOrder(to.z);
      m.button->runAction(moveTo(to, t));
    }
  } else if (from == "Top") {
    // The half turn goes round the same way as two taps on "Left", passing through each
    // neighbouring place.
    const Look left = lookOf("Left"), bottom = lookOf("Bottom"), right = lookOf("Right"), top = lookOf("Top");
    struct Path {
      engine::SpritePtr button;
      Look via;
      float viaScale;
      std::uint8_t viaOpacity;
      std::string to;
    };
    // The button that ends at the front (or the back) takes its final look
    // in the first step; those that end at the sides pass through the
    // intermediate position's look.
    const std::vector<Path> paths = {
        {at("Top"), left, bottom.scale, bottom.opacity, "Bottom"},
        {at("Right"), top, top.scale, top.opacity, "Left"},
        {at("Bottom"), right, top.scale, top.opacity, "Top"},
        {at("Left"), bottom, bottom.scale, bottom.opacity, "Right"},
    };
    for (const auto& p : paths) {
      if (!p.button) continue;
      const Look to = lookOf(p.to);
      p.button->stopAllActions();
      p.button->setLocalZOrder(to.z);
      p.button->runAction(twoSteps(p.via.point, p.viaScale, p.viaOpacity, to, t));
      moves.push_back({p.button, p.to});
    }
  }
  // Renaming waits until every lookup is done, because buttonAt would otherwise find a button that
  // has already taken its new name. It does not wait for the animation, so a tap during a turn
  // works with the destinations.
  for (const auto& m : moves)
    if (m.button) m.button->setName(m.to);
}

void TurnButton::runSlidedAmt(bool isLeft, float ratio, float judgePosX) {
  const engine::Size s = screen();
  const float W = s.width, H = s.height;
  const Ellipse& e = ellipse();
  const float r = ratio;
  auto bottom = buttonAt("Bottom"), left = buttonAt("Left"), top = buttonAt("Top"), right = buttonAt("Right");

  // Past a quarter of the width, which is a ratio of 0.5, the incoming side button goes in front
  // and the outgoing one to the back, in the same order runTouchedAmt sets.
  if (std::fabs(judgePosX) > W / 4) {
    if (top) top->setLocalZOrder(3);
    if (bottom) bottom->setLocalZOrder(3);
    if (isLeft) {
      if (right) right->setLocalZOrder(4);
      if (left) left->setLocalZOrder(2);
    } else {
      if (left) left->setLocalZOrder(4);
      if (right) right->setLocalZOrder(2);
    }
  }
  // Top and bottom move evenly in x and take y from the ellipse. At r = 0.5 to the left, x is
  // -0.12 W, y about 0.02 H, the scale 0.875 and the opacity 177.5, rounded to 178.
  if (bottom) {
    const float x = (isLeft ? -1.0f : 1.0f) * 0.24f * W * r;
    const float y = std::sin(-std::acos(clampUnit(x / e.A))) * e.Bd + e.Cy;
    bottom->setPosition(x, y);
    bottom->setScale(1 - 0.25f * r);
    bottom->setOpacity(static_cast<std::uint8_t>(std::lround(255 - 155 * r)));
  }
  // The sides move evenly in y and take x from the ellipse, using the half height of the part they
  // travel through. At r = 0.6 to the left, y is 0.204 H and x is -0.8 * 0.24 W = -0.192 W.
  if (left) {
    const float y = isLeft ? 0.15f * H + 0.09f * H * r : 0.15f * H - 0.15f * H * r;
    const float B = isLeft ? e.Bu : e.Bd;
    const float x = -std::cos(std::asin(clampUnit((y - e.Cy) / B))) * e.A;
    left->setPosition(x, y);
    left->setScale(isLeft ? 0.75f - 0.25f * r : 0.75f + 0.25f * r);
    left->setOpacity(static_cast<std::uint8_t>(std::lround(isLeft ? 100 - 50 * r : 100 + 155 * r)));
  }
  if (top) {
    const float x = (isLeft ? 1.0f : -1.0f) * 0.24f * W * r;
    const float y = std::sin(std::acos(clampUnit(x / e.A))) * e.Bu + e.Cy;
    top->setPosition(x, y);
    top->setScale(0.5f + 0.25f * r);
    top->setOpacity(static_cast<std::uint8_t>(std::lround(50 + 50 * r)));
  }
  // Mirrors the left button: at r = 0.6 to the left it has sunk to y = 0.06 H at x = 0.192 W, with
  // scale 0.9 and opacity 193.
  if (right) {
    const float y = isLeft ? 0.15f * H - 0.15f * H * r : 0.15f * H + 0.09f * H * r;
    const float B = isLeft ? e.Bd : e.Bu;
    const float x = std::cos(std::asin(clampUnit((y - e.Cy) / B))) * e.A;
    right->setPosition(x, y);
    right->setScale(isLeft ? 0.75f + 0.25f * r : 0.75f - 0.25f * r);
    right->setOpacity(static_cast<std::uint8_t>(std::lround(isLeft ? 100 + 155 * r : 100 - 50 * r)));
  }
}

}  // namespace ui
