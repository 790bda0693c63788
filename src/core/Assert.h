#pragma once
// Game assertions: a case that must not happen stops the current callback with
// its message, which reaches the error hook and so the error panel.
#include <stdexcept>
#include <string>

namespace core {

class AssertionError : public std::logic_error {
 public:
  explicit AssertionError(const std::string& message) : std::logic_error(message) {}
};

// Throws AssertionError(message) unless `condition` holds.
inline void gameAssert(bool condition, const std::string& message) {
  if (!condition) throw AssertionError(message);
}

}  // namespace core
