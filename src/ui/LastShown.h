#pragma once
// The dialog and tip helpers show one box at a time and forget the box they
// showed last when a plot is over (and, for some, when a scene is left), so
// that no later call reaches a box of a finished story.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EventMgr.h"
#include "engine/Director.h"

namespace ui {

// Runs `fn` (when set) on the next frame: the callback a box still owed when
// it was taken off, so that a chain waiting on it goes on.
inline void runNextFrame(std::function<void()> fn) {
  if (fn) engine::Director::instance().getScheduler().schedule(std::move(fn), 0);
}

// The event hook that runs `clear` on the given events. Installed once at
// start-up; reset (tests, shutdown) unregisters it and clears at once.
class ClearOnPlotOver {
 public:
  ClearOnPlotOver(std::function<void()> clear, std::initializer_list<std::string_view> events)
      : clear_(std::move(clear)), events_(events) {}

  // Registers for the events; a second call does nothing.
  void install() {
    if (!handles_.empty()) return;
    for (std::string_view event : events_)
      handles_.push_back(core::EventMgr::registerEvent(event, [this](const core::EventArgs&) { clear_(); }));
  }
  void reset() {
    for (const auto& h : handles_) core::EventMgr::unregisterEvent(h);
    handles_.clear();
    clear_();
  }

 private:
  std::function<void()> clear_;
  std::vector<std::string_view> events_;
  std::vector<core::EventHandle> handles_;
};

// The box a helper showed last. A new box takes the place of the one before:
// that one leaves the screen, and the callback it still owed runs on the
// next frame, so a chain waiting on it goes on.
template <typename Box>
class LastShown {
 public:
  explicit LastShown(std::initializer_list<std::string_view> clearOn) : hook_([this] { last_ = nullptr; }, clearOn) {}

  const std::shared_ptr<Box>& get() const { return last_; }
  void replace(std::shared_ptr<Box> box) {
    if (std::shared_ptr<Box> old = std::exchange(last_, nullptr)) {
      runNextFrame(old->takePendingCallback());
      old->removeFromParent();
    }
    last_ = std::move(box);
  }
  void forget() { last_ = nullptr; }

  void install() { hook_.install(); }
  void reset() { hook_.reset(); }

 private:
  std::shared_ptr<Box> last_;
  ClearOnPlotOver hook_;
};

}  // namespace ui
