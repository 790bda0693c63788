#pragma once
// Delayed calls and per-frame updates, driven by the Director's frames.
//
// A call scheduled with delay d at time t runs in the first frame whose time
// is at or after t + d (never in the frame during which it was scheduled, so a
// delay of 0 means "next frame"). Calls due in the same frame run in the order
// they fell due, and calls due at the same instant in the order they were
// scheduled. Every call runs inside engine::guarded.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Identifies one scheduled call; a default handle is empty.
struct ScheduleHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ScheduleHandle& o) const { return id == o.id; }
};

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

  // Global delayed call: runs after `delay`, then `repeat` more times every
  // `interval` seconds (kRepeatForever for no end). It runs whatever the
  // state of any node.
  ScheduleHandle schedule(std::function<void()> fn, float delay, unsigned repeat = 0, float interval = 0);
  // Cancels a call; harmless for calls that already ran or were cancelled.
  void unschedule(ScheduleHandle handle);
  bool isScheduled(ScheduleHandle handle) const;

  // Node-bound calls (see Node::scheduleOnce): paused while the node is not
  // running, dropped when the node is cleaned up or destroyed. One call per
  // (node, key): scheduling a key again replaces the earlier call.
  ScheduleHandle scheduleFor(Node& target, const std::string& key, std::function<void()> fn, float delay,
                             unsigned repeat = 0, float interval = 0);
  void unscheduleFor(const Node& target, const std::string& key);
  void unscheduleAllFor(const Node& target);
  bool isScheduledFor(const Node& target, const std::string& key) const;

  // Per-frame updates of running nodes, in the order they were scheduled.
  void scheduleUpdate(Node& target);
  void unscheduleUpdate(const Node& target);
  bool isUpdateScheduled(const Node& target) const;

  // Frame steps, called by the Director: beginFrame with the number of the
  // frame starting, then the timers, then (after the actions) the updates.
  void beginFrame(std::uint64_t frame) { currentFrame_ = frame; }
  void tickTimers(float dt);
  void tickUpdates(float dt);

  // Number of calls still pending (tests and diagnostics).
  std::size_t pendingCount() const;

  // Drops every call and update.
  void reset();

 private:
  struct Timer {
    std::uint64_t id;
    std::function<void()> fn;
    double remaining;
    double interval;
    unsigned repeatsLeft;
    bool bound;
    std::weak_ptr<Node> owner;
    const Node* ownerRaw;
    std::string key;
    std::uint64_t addedFrame;
    bool cancelled;
  };
  struct UpdateEntry {
    std::weak_ptr<Node> node;
    const Node* raw;
    std::uint64_t addedFrame;
    bool removed;
  };
  ScheduleHandle add(std::function<void()> fn, float delay, unsigned repeat, float interval, Node* owner,
                     const std::string& key);
  void compact();

  std::vector<Timer> timers_;
  std::vector<UpdateEntry> updates_;
  std::uint64_t nextId_ = 1;
  std::uint64_t currentFrame_ = 0;
  bool ticking_ = false;
  bool updating_ = false;
};

}  // namespace engine
