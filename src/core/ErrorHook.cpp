/*
 * Logs an uncaught error first and only then calls the panel, so the report is in the log even
 * when no panel is set or the panel throws.
 */
#include "core/ErrorHook.h"

#include <exception>

#include "engine/ErrorBoundary.h"
#include "engine/Log.h"

namespace core {
namespace {
ErrorPanelFn& panel() {
  static ErrorPanelFn p;
  return p;
}
// The parentheses matter: with braces this would be a string of two characters instead of 40
// dashes.
const std::string kRule(40, '-');
}  // namespace

ErrorPanelFn setErrorPanel(ErrorPanelFn fn) {
  ErrorPanelFn previous = std::move(panel());
  panel() = std::move(fn);
  return previous;
}

void __G__TRACKBACK__(const std::string& errorMessage, const std::string& traceback) {
  engine::logError(kRule);
  engine::logError(errorMessage);
  engine::logError("");
  engine::logError(traceback);
  engine::logError(kRule);
  // Calling an empty std::function would throw, so the report ends here while no panel is
  // installed.
  if (!panel()) return;
  // A panel that fails must not take the error report down with it.
  try {
    panel()(errorMessage, traceback);
  } catch (const std::exception& e) {
    engine::logError("error panel: ", e.what());
  } catch (...) {
    engine::logError("error panel: unknown error");
  }
}

void installErrorHook() { engine::setErrorHook(&__G__TRACKBACK__); }

}  // namespace core
