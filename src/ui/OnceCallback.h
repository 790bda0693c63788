#pragma once
// The callback a dialog or tip owes when it closes: run at most once,
// whether the box is closed by a tap, a timer, or handed over unrun to the
// next box that takes its place (which then runs it itself).
#include <functional>
#include <utility>

namespace ui {

class OnceCallback {
 public:
  explicit OnceCallback(std::function<void()> fn = {}) : fn_(std::move(fn)) {}

  // Whether the callback was taken (run or handed over).
  bool done() const { return done_; }
  // Marks it done and gives the callback; nothing once done.
  std::function<void()> take() {
    if (done_) return nullptr;
    done_ = true;
    return std::exchange(fn_, nullptr);
  }
  // Marks it done and runs the callback; false (and nothing run) once done.
  bool run() {
    if (done_) return false;
    if (auto fn = take()) fn();
    return true;
  }

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

}  // namespace ui
