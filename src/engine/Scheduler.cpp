/*
 * Runs delayed or repeating calls and per-frame node updates, kept in two separate lists. Entries
 * are stamped with the current frame when added, and a tick passes over them until a later frame.
 * Node entries hold a weak reference, so they never keep their node alive; they wait while it
 * isn't running and are dropped once it is gone. Cancelling during a tick only marks an entry, and
 * erasing waits for the end of that tick, which keeps the indexes in use valid.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/ErrorBoundary.h"
#include "engine/Node.h"

namespace engine {
namespace {
// Frame times are sums of float intervals; anything within this much of its
// due time is due.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

ScheduleHandle Scheduler::add(std::function<void()> fn, float delay, unsigned repeat, float interval, Node* owner,
                              const std::string& key) {
  Timer t;
  t.id = nextId_++;
  t.fn = std::move(fn);
  t.remaining = std::max(0.0, static_cast<double>(delay));
  t.interval = std::max(0.0, static_cast<double>(interval));
  t.repeatsLeft = repeat;
  // Kept apart from the weak reference so that a timer whose node has died is dropped by the tick
  // instead of passing for one without an owner.
  t.bound = owner != nullptr;
  if (owner) t.owner = owner->weak_from_this();
  t.ownerRaw = owner;
  t.key = key;
  t.addedFrame = currentFrame_;
  // An empty function still gets an id, but its timer counts as cancelled from the start and goes
  // at the next compact.
  t.cancelled = !t.fn;
  ScheduleHandle h{t.id};
  timers_.push_back(std::move(t));
  return h;
}

ScheduleHandle Scheduler::schedule(std::function<void()> fn, float delay, unsigned repeat, float interval) {
  return add(std::move(fn), delay, repeat, interval, nullptr, {});
}

void Scheduler::unschedule(ScheduleHandle handle) {
  if (!handle) return;
  for (auto& t : timers_) {
    if (t.id == handle.id) {
      t.cancelled = true;
      // Frees whatever the function captured at once, even if the entry itself has to stay until
      // the tick ends.
      t.fn = nullptr;
      break;
    }
  }
  if (!ticking_) compact();
}

bool Scheduler::isScheduled(ScheduleHandle handle) const {
  if (!handle) return false;
  for (const auto& t : timers_) {
    if (t.id == handle.id) return !t.cancelled;
  }
  return false;
}

ScheduleHandle Scheduler::scheduleFor(Node& target, const std::string& key, std::function<void()> fn, float delay,
                                      unsigned repeat, float interval) {
  unscheduleFor(target, key);
  return add(std::move(fn), delay, repeat, interval, &target, key);
}

void Scheduler::unscheduleFor(const Node& target, const std::string& key) {
  for (auto& t : timers_) {
    if (t.bound && !t.cancelled && t.ownerRaw == &target && t.key == key) {
      t.cancelled = true;
      t.fn = nullptr;
    }
  }
  if (!ticking_) compact();
}

void Scheduler::unscheduleAllFor(const Node& target) {
  for (auto& t : timers_) {
    // Covers every key of the node, but leaves its per-frame update in place; unscheduleUpdate
    // removes that.
    if (t.bound && t.ownerRaw == &target) {
      t.cancelled = true;
      t.fn = nullptr;
    }
  }
  if (!ticking_) compact();
}

bool Scheduler::isScheduledFor(const Node& target, const std::string& key) const {
  for (const auto& t : timers_) {
    // The raw pointer is only compared, never followed. The expiry test matters because a new node
    // can get the address of a dead one.
    if (t.bound && !t.cancelled && t.ownerRaw == &target && t.key == key && !t.owner.expired()) return true;
  }
  return false;
}

void Scheduler::scheduleUpdate(Node& target) {
  for (const auto& u : updates_) {
    if (!u.removed && u.raw == &target && !u.node.expired()) return;
  }
  updates_.push_back({target.weak_from_this(), &target, currentFrame_, false});
}

void Scheduler::unscheduleUpdate(const Node& target) {
  for (auto& u : updates_) {
    if (u.raw == &target) u.removed = true;
  }
  if (!updating_) {
    std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
  }
}

bool Scheduler::isUpdateScheduled(const Node& target) const {
  for (const auto& u : updates_) {
    if (!u.removed && u.raw == &target && !u.node.expired()) return true;
  }
  return false;
}

void Scheduler::tickTimers(float dt) {
  const std::uint64_t frame = currentFrame_;
  if (ticking_) return;
  ticking_ = true;

  struct Due {
    std::size_t index;
    long long dueTick;  // due instant, relative to this frame, in microseconds
    std::uint64_t id;
  };
  std::vector<Due> due;
  const std::size_t count = timers_.size();  // calls added while ticking wait for the next frame
  for (std::size_t i = 0; i < count; ++i) {
    Timer& t = timers_[i];
    if (t.cancelled) continue;
    if (t.bound) {
      NodePtr owner = t.owner.lock();
      if (!owner) {
        t.cancelled = true;
        t.fn = nullptr;
        continue;
      }
      // The time left isn't reduced either, so the delay resumes where it stopped.
      if (!owner->isRunning()) continue;  // paused with its node
    }
    if (t.addedFrame >= frame) continue;
    t.remaining -= dt;
    if (t.remaining <= kTimeEpsilon) {
      // A timer with 0.010 s left after a step of 0.016 s gets -6000 and runs before one at -2000.
      // Rounding to microseconds lets tiny float differences count as a tie, which the id settles.
      due.push_back({i, std::llround(t.remaining * 1e6), t.id});
    }
  }
  // Earlier due first; the same instant in scheduling order.
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    if (a.dueTick != b.dueTick) return a.dueTick < b.dueTick;
    return a.id < b.id;
  });

  for (const Due& d : due) {
    // Index stays valid: nothing is erased while ticking; appends may
    // reallocate, so look the timer up again after the call.
    if (timers_[d.index].cancelled) continue;
    // A copy, because the call may cancel its own timer or add others and so move the list's
    // storage.
    std::function<void()> fn = timers_[d.index].fn;
    NodePtr keepAlive = timers_[d.index].bound ? timers_[d.index].owner.lock() : nullptr;
    // Checked again since an earlier call in this tick may have stopped or released the node. A
    // timer skipped here stays overdue and runs once its node is running again.
    if (timers_[d.index].bound && (!keepAlive || !keepAlive->isRunning())) continue;
    // The last run is marked before the call, so the function already sees itself as unscheduled
    // and can schedule the same key anew. A repeat of 2 means three runs.
    if (timers_[d.index].repeatsLeft == 0) {
      timers_[d.index].cancelled = true;
      timers_[d.index].fn = nullptr;
    }
    guarded("scheduled call", fn);
    Timer& t = timers_[d.index];
    if (!t.cancelled) {
      if (t.repeatsLeft != kRepeatForever) --t.repeatsLeft;
      // Lateness carries over: 0.004 s late with an interval of 0.1 leaves 0.096. Longer delays
      // are cut to zero, so a timer runs at most once per tick and missed runs aren't made up.
      t.remaining = std::max(t.remaining + t.interval, 0.0);
    }
  }
  ticking_ = false;
  compact();
}

void Scheduler::tickUpdates(float dt) {
  const std::uint64_t frame = currentFrame_;
  if (updating_) return;
  updating_ = true;
  const std::size_t count = updates_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (updates_[i].removed || updates_[i].addedFrame >= frame) continue;
    // The strong reference keeps the node alive through its own update, even if that drops the
    // last other one.
    NodePtr node = updates_[i].node.lock();
    if (!node) {
      updates_[i].removed = true;
      continue;
    }
    if (!node->isRunning()) continue;
    guarded("update", [&] { node->update(dt); });
  }
  updating_ = false;
  std::erase_if(updates_, [](const UpdateEntry& u) { return u.removed; });
}

std::size_t Scheduler::pendingCount() const {
  std::size_t n = 0;
  // Includes timers waiting on a paused node, and those of a dead node until the next tick
  // notices.
  for (const auto& t : timers_) {
    if (!t.cancelled) ++n;
  }
  return n;
}

void Scheduler::compact() {
  std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

void Scheduler::reset() {
  timers_.clear();
  updates_.clear();
  // Ids start over, so handles from before the reset must not be used afterwards.
  nextId_ = 1;
  currentFrame_ = 0;
  ticking_ = false;
  updating_ = false;
}

}  // namespace engine
