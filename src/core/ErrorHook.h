#pragma once
// The game's handler of every error that nothing else catches: a callback of
// the engine (event handler, touch handler, delayed call, action, update)
// that throws ends there, and the error arrives here. It is logged between
// two rules of dashes and then shown on the error panel, whose Close button
// ends the application.
#include <functional>
#include <string>

namespace core {

// Shows the error panel with the message and the traceback. The UI kit
// installs it; until then errors are only logged.
using ErrorPanelFn = std::function<void(const std::string& message, const std::string& traceback)>;
// Installs the panel function and returns the previous one.
ErrorPanelFn setErrorPanel(ErrorPanelFn fn);

// Logs a line of 40 "-", the message, an empty line, the traceback and a
// second line of 40 "-", then shows the error panel.
void __G__TRACKBACK__(const std::string& errorMessage, const std::string& traceback);

// Makes __G__TRACKBACK__ the engine's error hook.
void installErrorHook();

}  // namespace core
