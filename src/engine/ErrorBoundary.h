#pragma once
// Every callback the engine makes into game code (touch, scheduler, action,
// update, event dispatch) runs inside guarded(): an exception that escapes the
// game code ends that callback, is handed to the installed error hook, and the
// main loop goes on.
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

// message: the error text; traceback: where it was raised, as far as we know.
using ErrorHook = std::function<void(const std::string& message, const std::string& traceback)>;

// Installs the hook and returns the previous one. Without a hook the error is logged.
ErrorHook setErrorHook(ErrorHook hook);

// Hands an error to the hook (or the error log when none is installed).
void reportError(const std::string& message, const std::string& traceback);

// The context names of the guarded calls currently running, innermost last,
// joined into a readable traceback.
std::string currentTraceback();

// RAII marker that names the guarded call currently running.
class CallContext {
 public:
  explicit CallContext(const char* where);
  ~CallContext();
  CallContext(const CallContext&) = delete;
  CallContext& operator=(const CallContext&) = delete;
};

template <typename F>
void guarded(const char* where, F&& fn) noexcept {
  std::string trace;
  try {
    CallContext ctx(where);
    try {
      std::forward<F>(fn)();
      return;
    } catch (...) {
      trace = currentTraceback();
      throw;
    }
  } catch (const std::exception& e) {
    reportError(e.what(), trace);
  } catch (...) {
    reportError("unknown error", trace);
  }
}

}  // namespace engine
