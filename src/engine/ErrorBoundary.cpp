/*
 * Holds the error hook, the stack of running context names and a re-entry flag, all shared by the
 * whole process. guarded() pushes a name through CallContext, takes the traceback while that name
 * is still on the stack, then passes the error to reportError().
 */
#include "engine/ErrorBoundary.h"

#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {
ErrorHook& hook() {
  static ErrorHook h;
  return h;
}
std::vector<const char*>& contexts() {
  static std::vector<const char*> c;
  return c;
}
bool& reporting() {
  static bool r = false;
  return r;
}
}  // namespace

ErrorHook setErrorHook(ErrorHook h) {
  ErrorHook previous = std::move(hook());
  hook() = std::move(h);
  return previous;
}

void reportError(const std::string& message, const std::string& traceback) {
  // An error raised while the hook itself runs must not recurse into the hook.
  if (!hook() || reporting()) {
    logError("error: ", message);
    if (!traceback.empty()) logError(traceback);
    return;
  }
  reporting() = true;
  try {
    hook()(message, traceback);
  } catch (const std::exception& e) {
    logError("error in the error hook: ", e.what());
  } catch (...) {
    logError("unknown error in the error hook");
  }
  reporting() = false;
}

std::string currentTraceback() {
  std::string out = "stack traceback:";
  const auto& c = contexts();
  // Walks backwards, so the innermost call is listed first.
  for (auto it = c.rbegin(); it != c.rend(); ++it) {
    out += "\n\t";
    out += *it;
  }
  return out;
}

// Only the pointer is stored, so the text must outlive the context, as a string literal does.
CallContext::CallContext(const char* where) { contexts().push_back(where); }
CallContext::~CallContext() { contexts().pop_back(); }

}  // namespace engine
