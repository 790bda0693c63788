/*
 * Runs timed and instant actions that change a node's position, scale, opacity, colour or
 * visibility. ActionManager::step() visits the tracked nodes and calls step() on their actions; an
 * interval turns elapsed time into a progress from 0 to 1 and hands it to update(), which applies
 * it. Composite actions drive their children with startWithTarget(), update() and stop(), in that
 * order. Callbacks may stop or restart an action in the middle of its own update, so composites
 * compare the start counter starts_ and check target_ after running a child. A clone is built from
 * the creation parameters and the tag, and carries over no progress.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Frame times are sums of float intervals: within this much of its end, an
// action is complete.
constexpr double kTimeEpsilon = 1e-5;

// Works in float because to - from may be negative, then rounds to nearest: 0 to 255 at t 0.5 is
// 127.5 and gives 128.
std::uint8_t lerpByte(std::uint8_t from, std::uint8_t to, float t) {
  const float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// The clamp matters here, since a delta can lead out of the byte range: 200 plus 100 at t 1 is 300
// and gives 255.
std::uint8_t addByte(std::uint8_t from, short delta, float t) {
  const float v = static_cast<float>(from) + static_cast<float>(delta) * t;
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

template <typename T>
std::shared_ptr<T> tagged(std::shared_ptr<T> a, int tag) {
  a->setTag(tag);
  return a;
}

// The downcast relies on each clone() returning the same kind of action as its source. The list
// must hold no nulls, which withoutNulls() sees to when a composite is created.
std::vector<FiniteTimeActionPtr> cloneAll(const std::vector<FiniteTimeActionPtr>& actions) {
  std::vector<FiniteTimeActionPtr> out;
  out.reserve(actions.size());
  for (const auto& a : actions) out.push_back(std::static_pointer_cast<FiniteTimeAction>(a->clone()));
  return out;
}

std::vector<FiniteTimeActionPtr> withoutNulls(std::vector<FiniteTimeActionPtr> actions) {
  std::erase(actions, nullptr);
  return actions;
}
}  // namespace

// --- base classes ---------------------------------------------------------------

void Action::startWithTarget(Node* target) {
  target_ = target;
  // Counts starts so that a composite can compare the number before and after running a child and
  // notice that it was restarted, even on the same target.
  ++starts_;
}

// A null target marks the action as stopped; the update methods and loops below test for it.
void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

// The last step passes exactly 1, so that targets are reached without rounding error. A zero
// duration counts as finished at once, which also keeps the division from running with 0.
void ActionInterval::step(float dt) {
  elapsed_ += dt;
  const bool finished = elapsed_ + kTimeEpsilon >= duration_;
  update(finished ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

// Must use the same test as step(): the action then reports done right after the step that
// delivered progress 1.
bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

void ActionInstant::step(float /*dt*/) {
  // Set before update(), because a callback in there may start this action again, and that start's
  // reset of done_ must not be overwritten.
  done_ = true;
  update(1);
}

// --- movement ---------------------------------------------------------------------

std::shared_ptr<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
  return std::shared_ptr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // previous_ must begin at the real position, otherwise the first update would take the
  // difference for an outside move.
  start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
  if (!target_) return;
  // Whatever moved the node since our last step (another MoveBy, a direct
  // setPosition) shifts our path with it.
  const Vec2 current = target_->getPosition();
  // With start (0,0) and delta (100,0), t 0.5 puts the node at (50,0). If something then moves it
  // to (50,20), start_ becomes (0,20) and the action ends at (100,20).
  start_ += current - previous_;
  const Vec2 next = start_ + delta_ * t;
  target_->setPosition(next);
  previous_ = next;
}

ActionPtr MoveBy::clone() const { return tagged(MoveBy::create(duration_, delta_), tag_); }

std::shared_ptr<MoveTo> MoveTo::create(float duration, const Vec2& position) {
  return std::shared_ptr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
}

void MoveTo::update(float t) {
  if (!target_) return;
  // The path is fixed when the action starts, so moves made by others meanwhile are overwritten,
  // unlike in MoveBy. At the end end_ is used directly, so no rounding remains.
  target_->setPosition(t >= 1 ? end_ : start_ + (end_ - start_) * t);
}

ActionPtr MoveTo::clone() const { return tagged(MoveTo::create(duration_, end_), tag_); }

// --- scale ------------------------------------------------------------------------

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

std::shared_ptr<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
  return std::shared_ptr<ScaleTo>(new ScaleTo(duration, sx, sy));
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  if (t >= 1) {
    target_->setScale(endX_, endY_);
  } else {
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
  }
}

ActionPtr ScaleTo::clone() const { return tagged(ScaleTo::create(duration_, endX_, endY_), tag_); }

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

std::shared_ptr<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
  return std::shared_ptr<ScaleBy>(new ScaleBy(duration, sx, sy));
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleBy::update(float t) {
  if (!target_) return;
  const float ex = startX_ * byX_;
  const float ey = startY_ * byY_;
  if (t >= 1) {
    target_->setScale(ex, ey);
  } else {
    target_->setScale(startX_ + (ex - startX_) * t, startY_ + (ey - startY_) * t);
  }
}

ActionPtr ScaleBy::clone() const { return tagged(ScaleBy::create(duration_, byX_, byY_), tag_); }

// --- opacity and colour -------------------------------------------------------------

std::shared_ptr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
  return std::shared_ptr<FadeTo>(new FadeTo(duration, opacity));
}

// The starting opacity is read when the action starts, not when it is created, so a fade inside a
// sequence continues from what the earlier actions left.
void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

ActionPtr FadeTo::clone() const { return tagged(FadeTo::create(duration_, to_), tag_); }

std::shared_ptr<FadeIn> FadeIn::create(float duration) { return std::shared_ptr<FadeIn>(new FadeIn(duration)); }
ActionPtr FadeIn::clone() const { return tagged(FadeIn::create(duration_), tag_); }

std::shared_ptr<FadeOut> FadeOut::create(float duration) { return std::shared_ptr<FadeOut>(new FadeOut(duration)); }
ActionPtr FadeOut::clone() const { return tagged(FadeOut::create(duration_), tag_); }

std::shared_ptr<TintTo> TintTo::create(float duration, const Color3B& color) {
  return std::shared_ptr<TintTo>(new TintTo(duration, color));
}

std::shared_ptr<TintTo> TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return create(duration, Color3B(r, g, b));
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) {
  if (!target_) return;
  target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

ActionPtr TintTo::clone() const { return tagged(TintTo::create(duration_, to_), tag_); }

std::shared_ptr<TintBy> TintBy::create(float duration, short dr, short dg, short db) {
  return std::shared_ptr<TintBy>(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

// Each update is computed from the starting colour and not from the current one, so rounding does
// not add up over the frames.
void TintBy::update(float t) {
  if (!target_) return;
  target_->setColor(Color3B(addByte(from_.r, dr_, t), addByte(from_.g, dg_, t), addByte(from_.b, db_, t)));
}

ActionPtr TintBy::clone() const { return tagged(TintBy::create(duration_, dr_, dg_, db_), tag_); }

std::shared_ptr<Blink> Blink::create(float duration, int times) {
  return std::shared_ptr<Blink>(new Blink(duration, times));
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Remembered so that both the normal end and an early stop() can put the visibility back.
  originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_) return;
  if (t >= 1) {
    target_->setVisible(originalVisible_);
    return;
  }
  // Each blink: hidden for the first half of its slice, shown for the second.
  const double slice = 1.0 / times_;
  // With two blinks a slice is 0.5: t 0.3 leaves 0.3, above 0.25, so the node is shown; t 0.6
  // leaves 0.1, so it is hidden.
  const double m = std::fmod(static_cast<double>(t), slice);
  target_->setVisible(m > slice / 2);
}

void Blink::stop() {
  // Has to come before the base stop(), which clears target_. Without it, an action stopped in
  // mid-blink could leave the node hidden.
  if (target_) target_->setVisible(originalVisible_);
  ActionInterval::stop();
}

ActionPtr Blink::clone() const { return tagged(Blink::create(duration_, times_), tag_); }

// --- timing and composition --------------------------------------------------------

std::shared_ptr<DelayTime> DelayTime::create(float duration) {
  return std::shared_ptr<DelayTime>(new DelayTime(duration));
}

ActionPtr DelayTime::clone() const { return tagged(DelayTime::create(duration_), tag_); }

namespace {
float sumDurations(const std::vector<FiniteTimeActionPtr>& actions) {
  double total = 0;
  for (const auto& a : actions) total += a->getDuration();
  return static_cast<float>(total);
}
float maxDuration(const std::vector<FiniteTimeActionPtr>& actions) {
  float m = 0;
  for (const auto& a : actions) m = std::max(m, a->getDuration());
  return m;
}
}  // namespace

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::shared_ptr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

// The base class is initialised before the members, so sumDurations() reads the list before it is
// moved into actions_.
Sequence::Sequence(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(sumDurations(actions)), actions_(std::move(actions)) {
  // ends_ holds the running end time of each child: durations 1, 0.5 and 2 give 1, 1.5 and 3.5.
  double end = 0;
  for (const auto& a : actions_) {
    end += a->getDuration();
    ends_.push_back(end);
  }
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // No child is started here. Each one starts when its turn comes, so that it reads the node's
  // state as its predecessor left it.
  current_ = 0;
  currentStarted_ = false;
}

// One call can pass through several children. With durations 1, 0.5 and 2 and a jump to time 1.2,
// the first gets update(1) and stop(), then the second starts and gets (1.2 - 1) / 0.5 = 0.4. No
// child is skipped on a long frame, so its callbacks still run.
void Sequence::update(float t) {
  const std::uint64_t run = starts_;
  const double time = static_cast<double>(t) * duration_;
  while (target_ && run == starts_ && current_ < actions_.size()) {
    const FiniteTimeActionPtr a = actions_[current_];  // kept alive through its own callbacks
    if (!currentStarted_) {
      // Set before the child starts, so that a stop() arriving during the start also stops the
      // child.
      currentStarted_ = true;
      a->startWithTarget(target_);
    }
    const double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
    // At t 1 every remaining child is finished whatever rounding there is in ends_. A zero-length
    // child ends where it starts, so it runs in the same pass in which its predecessor finishes.
    const bool finished = t >= 1 || time + kTimeEpsilon >= ends_[current_];
    if (!finished) {
      const double d = a->getDuration();
      a->update(d > 0 ? static_cast<float>(std::clamp((time - start) / d, 0.0, 1.0)) : 1.0f);
      return;
    }
    a->update(1);
    if (!target_ || run != starts_) return;  // a callback stopped or restarted us
    a->stop();
    ++current_;
    currentStarted_ = false;
  }
}

void Sequence::stop() {
  // Only a child that is under way is stopped. After a full run current_ is past the last index,
  // so nothing is stopped twice.
  if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

ActionPtr Sequence::clone() const { return tagged(Sequence::create(cloneAll(actions_)), tag_); }

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteTimeActionPtr> actions) {
  return std::shared_ptr<Spawn>(new Spawn(withoutNulls(std::move(actions))));
}

// The longest child sets the duration. finished_ is sized from actions_ and not from the moved-out
// parameter, so actions_ must be declared before it.
Spawn::Spawn(std::vector<FiniteTimeActionPtr> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)), finished_(actions_.size(), false) {}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  // Taken after the base call, which itself raises starts_; taken earlier, the check in the loop
  // would always see a restart.
  const std::uint64_t run = starts_;
  std::fill(finished_.begin(), finished_.end(), false);
  for (const auto& a : actions_) {
    a->startWithTarget(target);
    // A child's start restarted this action, and that newer run has started the children itself.
    if (run != starts_) return;
  }
}

// Children share one clock but end on their own. With durations 1 and 2, t 0.25 is time 0.5 and
// gives them 0.5 and 0.25; at t 0.5 the first ends and later updates pass over it.
void Spawn::update(float t) {
  const std::uint64_t run = starts_;
  const double time = static_cast<double>(t) * duration_;
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!target_ || run != starts_) return;
    if (finished_[i]) continue;
    const FiniteTimeActionPtr a = actions_[i];
    const double d = a->getDuration();
    if (t >= 1 || time + kTimeEpsilon >= d) {
      // Marked first, so that a stop() called from the child's last update does not reach back
      // into that child.
      finished_[i] = true;
      a->update(1);
      if (!target_ || run != starts_) return;
      a->stop();
    } else {
      // A duration of 0 has taken the branch above, so the division is by a positive number.
      a->update(static_cast<float>(std::clamp(time / d, 0.0, 1.0)));
    }
  }
}

void Spawn::stop() {
  // Children that already ended were stopped in update(). Setting the flag before the call also
  // makes a second stop() of the group leave them alone.
  for (std::size_t i = 0; i < actions_.size(); ++i) {
    if (!finished_[i]) {
      finished_[i] = true;
      actions_[i]->stop();
    }
  }
  ActionInterval::stop();
}

ActionPtr Spawn::clone() const { return tagged(Spawn::create(cloneAll(actions_)), tag_); }

std::shared_ptr<Repeat> Repeat::create(const FiniteTimeActionPtr& action, unsigned times) {
  return std::shared_ptr<Repeat>(new Repeat(action, times));
}

// A null action gives a duration of 0, and update() then does nothing.
Repeat::Repeat(const FiniteTimeActionPtr& action, unsigned times)
    : ActionInterval(action ? action->getDuration() * static_cast<float>(times) : 0), inner_(action), times_(times) {}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
  if (!inner_ || times_ == 0) return;
  const std::uint64_t run = starts_;
  const double d = inner_->getDuration();
  const double time = static_cast<double>(t) * duration_;
  // A long frame may complete several rounds. With a 1 second action repeated 3 times, t 0.5 is
  // time 1.5: round one is finished and restarted, and the second gets progress 0.5 below.
  while (completed_ < times_ && (t >= 1 || time + kTimeEpsilon >= (completed_ + 1) * d)) {
    inner_->update(1);
    if (!target_ || run != starts_) return;
    inner_->stop();
    ++completed_;
    // A fresh start makes each round begin from the node's present state, so a repeated MoveBy
    // keeps moving on.
    if (completed_ < times_) inner_->startWithTarget(target_);
  }
  // With a zero-length action the loop above has already used up all rounds, so the division is
  // never by 0.
  if (completed_ < times_ && d > 0) {
    inner_->update(static_cast<float>(std::clamp((time - completed_ * d) / d, 0.0, 1.0)));
  }
}

void Repeat::stop() {
  if (inner_ && completed_ < times_) inner_->stop();
  // Marks all rounds as done, so that a further stop() does not stop the inner action again.
  completed_ = times_;
  ActionInterval::stop();
}

ActionPtr Repeat::clone() const {
  return tagged(Repeat::create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone()), times_), tag_);
}

std::shared_ptr<RepeatForever> RepeatForever::create(const FiniteTimeActionPtr& action) {
  return std::shared_ptr<RepeatForever>(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  // carried_ is the time spent in the current round; it is needed to work out how much of a frame
  // lies beyond the round's end.
  carried_ = 0;
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!inner_ || !target_) return;
  const std::uint64_t run = starts_;
  const double d = inner_->getDuration();
  carried_ += dt;
  inner_->step(dt);
  // A round that ended hands what is left of the frame to the next round
  // (at most a few rounds per frame, and one for zero-length actions).
  for (int rounds = 0; rounds < 64 && target_ && run == starts_ && inner_->isDone(); ++rounds) {
    inner_->stop();
    inner_->startWithTarget(target_);
    // With a 1 second round, 0.9 already spent and a frame of 0.3, carried_ is 1.2. The next round
    // starts and is given the remaining 0.2 at once, so the rhythm does not drift with the frame
    // length.
    const double over = carried_ - d;
    carried_ = over > 0 ? over : 0;
    // For a zero-length action this ends the loop after one restart, leaving the next run to the
    // next frame.
    if (d <= 0 || carried_ <= kTimeEpsilon) break;
    inner_->step(static_cast<float>(carried_));
  }
}

void RepeatForever::stop() {
  // The inner action has a target only while it runs, so this avoids stopping it a second time.
  if (inner_ && inner_->getTarget()) inner_->stop();
  Action::stop();
}

ActionPtr RepeatForever::clone() const {
  return tagged(RepeatForever::create(std::static_pointer_cast<FiniteTimeAction>(inner_->clone())), tag_);
}

// --- instant actions ----------------------------------------------------------------

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
  return std::shared_ptr<CallFunc>(new CallFunc(std::move(fn)));
}

void CallFunc::update(float /*t*/) {
  if (!fn_) return;
  std::function<void()> fn = fn_;  // the call may drop the last reference to us
  guarded("action callback", fn);
}

ActionPtr CallFunc::clone() const { return tagged(CallFunc::create(fn_), tag_); }

std::shared_ptr<RemoveSelf> RemoveSelf::create() { return std::shared_ptr<RemoveSelf>(new RemoveSelf()); }

void RemoveSelf::update(float /*t*/) {
  if (target_) target_->removeFromParent(true);
}

ActionPtr RemoveSelf::clone() const { return tagged(RemoveSelf::create(), tag_); }

// --- manager ------------------------------------------------------------------------

void ActionManager::track(Node& node) {
  // The flag keeps a node from being listed twice, which would step its actions twice per frame.
  // The list holds weak pointers and so does not keep nodes alive.
  if (node.inActionList_) return;
  node.inActionList_ = true;
  nodes_.push_back(node.weak_from_this());
}

void ActionManager::step(float dt) {
  // A callback that calls step() again must not advance the same actions within the frame.
  if (stepping_) return;
  stepping_ = true;
  const std::uint64_t frame = frame_;
  // Nodes that callbacks add during the loop lie beyond this count and wait for the next frame.
  const std::size_t count = nodes_.size();
  std::vector<Node::ActionEntry> snapshot;
  for (std::size_t i = 0; i < count; ++i) {
    // The locked pointer keeps the node alive through its own actions, even when one of them
    // removes it from its parent.
    NodePtr node = nodes_[i].lock();
    if (!node || node->actions_.empty() || !node->isRunning()) continue;
    // Callbacks may add or remove actions of this node, which would upset a loop over the live
    // list. The copied entries also keep each action alive until the node is finished.
    snapshot = node->actions_;
    for (const auto& entry : snapshot) {
      Action* a = entry.action.get();
      if (entry.startFrame >= frame) continue;  // run during this frame: first step next frame
      if (a->run_ != entry.run || a->target_ != node.get()) continue;  // stopped meanwhile
      guarded("action", [&] { a->step(dt); });
      // Checked again after the step: a callback may have stopped the action or run it anew, and
      // then the new run must not be ended here.
      if (a->run_ == entry.run && a->target_ == node.get() && a->isDone()) {
        auto& list = node->actions_;
        // Looked up afresh by action and run, since the list may have changed during the step and
        // the snapshot's position no longer tells where the entry is.
        auto it = std::find_if(list.begin(), list.end(), [&](const Node::ActionEntry& e) {
          return e.action.get() == a && e.run == entry.run;
        });
        if (it != list.end()) {
          // Removed before stop(), so that whatever stop() sets off already sees the list without
          // this action.
          list.erase(it);
          a->stop();
        }
      }
    }
  }
  stepping_ = false;
  // Forget nodes that have no actions left (they join again with the next).
  std::erase_if(nodes_, [](const std::weak_ptr<Node>& w) {
    NodePtr n = w.lock();
    if (!n) return true;
    if (n->actions_.empty()) {
      // Cleared together with the removal; otherwise track() would return early and the node's
      // next action would never be stepped.
      n->inActionList_ = false;
      return true;
    }
    return false;
  });
}

// Takes the nodes off the list without stopping their actions. The flags of living nodes are
// cleared so that track() accepts them again.
void ActionManager::reset() {
  for (auto& w : nodes_) {
    if (NodePtr n = w.lock()) n->inActionList_ = false;
  }
  nodes_.clear();
  frame_ = 0;
  stepping_ = false;
}

}  // namespace engine
