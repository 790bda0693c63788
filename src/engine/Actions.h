#pragma once
// Actions: changes of a node over time (tweens) and instant steps, run with
// Node::runAction and stepped once per frame by the Director.
//
// Timing on the virtual clock is exact: an action of duration d run at time t
// is complete in the first frame whose time is at or after t + d (an action
// run during a frame gets its first step in the next frame). A zero-length
// action (CallFunc, RemoveSelf) completes in the next frame.
//
// Writing a new action: derive from ActionInterval (a duration and update(t)
// with t from 0 to 1) or ActionInstant (update(1) once), override
// startWithTarget to capture the start state (call the base first), update,
// clone, and stop when something must be restored.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Action;
using ActionPtr = std::shared_ptr<Action>;

class Action : public std::enable_shared_from_this<Action> {
 public:
  static constexpr int kInvalidTag = -1;

  virtual ~Action() = default;

  // Binds the action to its node and captures the start state.
  virtual void startWithTarget(Node* target);
  // Ends the action early or after its last step; releases the target.
  virtual void stop();
  // Advances by dt seconds of frame time.
  virtual void step(float dt) = 0;
  // Applies progress t (0 at the start, 1 at the end).
  virtual void update(float /*t*/) {}
  virtual bool isDone() const = 0;
  // A fresh, unstarted copy (with the same tag).
  virtual ActionPtr clone() const = 0;

  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

 protected:
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;

 private:
  friend class Node;
  friend class ActionManager;
  std::uint64_t run_ = 0;  // which Node::runAction started this run

 protected:
  // Counts startWithTarget calls, so composite actions notice when a
  // callback inside them stopped or restarted them.
  std::uint64_t starts_ = 0;
};

// An action with a duration in seconds (0 for instant ones).
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }

 protected:
  explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
  float duration_;
};
using FiniteTimeActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override;
  double getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
  double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  bool isDone() const override { return done_; }

 protected:
  ActionInstant() : FiniteTimeAction(0) {}
  bool done_ = false;
};

// --- movement ----------------------------------------------------------------

// Moves by a delta. Concurrent MoveBys on one node add up, and a position set
// meanwhile from outside is kept.
class MoveBy : public ActionInterval {
 public:
  static std::shared_ptr<MoveBy> create(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
  Vec2 delta_;
  Vec2 start_;
  Vec2 previous_;
};

// Moves to an absolute position, from wherever the node is when it starts.
class MoveTo : public ActionInterval {
 public:
  static std::shared_ptr<MoveTo> create(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  MoveTo(float duration, const Vec2& end) : ActionInterval(duration), end_(end) {}
  Vec2 end_;
  Vec2 start_;
};

// --- scale ----------------------------------------------------------------

class ScaleTo : public ActionInterval {
 public:
  static std::shared_ptr<ScaleTo> create(float duration, float scale);
  static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
  float endX_, endY_;
  float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when it starts.
class ScaleBy : public ActionInterval {
 public:
  static std::shared_ptr<ScaleBy> create(float duration, float scale);
  static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  ScaleBy(float duration, float sx, float sy) : ActionInterval(duration), byX_(sx), byY_(sy) {}
  float byX_, byY_;
  float startX_ = 1, startY_ = 1;
};

// --- opacity and colour ------------------------------------------------------

class FadeTo : public ActionInterval {
 public:
  static std::shared_ptr<FadeTo> create(float duration, std::uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
  std::uint8_t to_;
  std::uint8_t from_ = 255;
};

// Fades to fully opaque from the current opacity.
class FadeIn : public FadeTo {
 public:
  static std::shared_ptr<FadeIn> create(float duration);
  ActionPtr clone() const override;

 protected:
  explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to fully transparent from the current opacity.
class FadeOut : public FadeTo {
 public:
  static std::shared_ptr<FadeOut> create(float duration);
  ActionPtr clone() const override;

 protected:
  explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class TintTo : public ActionInterval {
 public:
  static std::shared_ptr<TintTo> create(float duration, const Color3B& color);
  static std::shared_ptr<TintTo> create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}
  Color3B to_;
  Color3B from_;
};

// Adds (dr, dg, db) to the colour over the duration, clamped to 0..255.
class TintBy : public ActionInterval {
 public:
  static std::shared_ptr<TintBy> create(float duration, short dr, short dg, short db);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  TintBy(float duration, short dr, short dg, short db) : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}
  short dr_, dg_, db_;
  Color3B from_;
};

// Hides and shows the node `times` times over the duration; the node's
// visibility is restored when it ends or is stopped.
class Blink : public ActionInterval {
 public:
  static std::shared_ptr<Blink> create(float duration, int times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionPtr clone() const override;

 protected:
  Blink(float duration, int times) : ActionInterval(duration), times_(times < 1 ? 1 : times) {}
  int times_;
  bool originalVisible_ = true;
};

// --- timing and composition ----------------------------------------------------

class DelayTime : public ActionInterval {
 public:
  static std::shared_ptr<DelayTime> create(float duration);
  ActionPtr clone() const override;

 protected:
  explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Runs its actions one after another. Each one gets exactly its share of the
// time, and every instant action in it runs exactly once.
class Sequence : public ActionInterval {
 public:
  static std::shared_ptr<Sequence> create(std::vector<FiniteTimeActionPtr> actions);
  template <typename... A>
  static std::shared_ptr<Sequence> create(const std::shared_ptr<A>&... actions) {
    return create(std::vector<FiniteTimeActionPtr>{actions...});
  }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionPtr clone() const override;

 protected:
  explicit Sequence(std::vector<FiniteTimeActionPtr> actions);
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<double> ends_;  // end time of each action
  std::size_t current_ = 0;   // first action not finished yet
  bool currentStarted_ = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
 public:
  static std::shared_ptr<Spawn> create(std::vector<FiniteTimeActionPtr> actions);
  template <typename... A>
  static std::shared_ptr<Spawn> create(const std::shared_ptr<A>&... actions) {
    return create(std::vector<FiniteTimeActionPtr>{actions...});
  }
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionPtr clone() const override;

 protected:
  explicit Spawn(std::vector<FiniteTimeActionPtr> actions);
  std::vector<FiniteTimeActionPtr> actions_;
  std::vector<bool> finished_;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static std::shared_ptr<Repeat> create(const FiniteTimeActionPtr& action, unsigned times);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  ActionPtr clone() const override;

 protected:
  Repeat(const FiniteTimeActionPtr& action, unsigned times);
  FiniteTimeActionPtr inner_;
  unsigned times_;
  unsigned completed_ = 0;
};

// Runs an action again and again until stopped; never done. Time left over
// at the end of one round goes into the next.
class RepeatForever : public Action {
 public:
  static std::shared_ptr<RepeatForever> create(const FiniteTimeActionPtr& action);
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  bool isDone() const override { return false; }
  ActionPtr clone() const override;

 protected:
  explicit RepeatForever(const FiniteTimeActionPtr& action) : inner_(action) {}
  FiniteTimeActionPtr inner_;
  double carried_ = 0;
};

// --- instant actions -----------------------------------------------------------

// Calls a function (inside engine::guarded).
class CallFunc : public ActionInstant {
 public:
  static std::shared_ptr<CallFunc> create(std::function<void()> fn);
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  std::function<void()> fn_;
};

// Removes the node from its parent, with cleanup.
class RemoveSelf : public ActionInstant {
 public:
  static std::shared_ptr<RemoveSelf> create();
  void update(float t) override;
  ActionPtr clone() const override;

 protected:
  RemoveSelf() = default;
};

// Steps the actions of running nodes once per frame, in the order the nodes
// got their first action; a node's actions in the order they were run.
class ActionManager {
 public:
  // Stamps actions run from now on with this frame's number.
  void beginFrame(std::uint64_t frame) { frame_ = frame; }
  void step(float dt);
  // A node that got an action joins the list.
  void track(Node& node);
  void reset();
  // The frame number actions started now are stamped with.
  std::uint64_t currentFrame() const { return frame_; }
  std::uint64_t nextRun() { return ++runCounter_; }

 private:
  std::vector<std::weak_ptr<Node>> nodes_;
  std::uint64_t frame_ = 0;
  std::uint64_t runCounter_ = 0;
  bool stepping_ = false;
};

}  // namespace engine
