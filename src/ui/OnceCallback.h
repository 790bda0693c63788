#pragma once
// The callback a dialog or tip owes when it closes: taken at most once,
// whether the box is closed by a tap or a timer, or taken off unrun when the
// next box takes its place (the helper then runs it on the next frame).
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

 private:
  std::function<void()> fn_;
  bool done_ = false;
};

}  // namespace ui
