#pragma once
// Helpers for the screens built from layout files: find a widget by name or
// tag, wire a button, enable or disable one.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace ui::UIHelper {

// The first node named `name` in a depth-first walk: `root` itself, then each
// child's subtree in the order the node keeps its children. Null when `root`
// is null or nothing matches.
engine::NodePtr seekNodeByName(const engine::NodePtr& root, const std::string& name);
engine::NodePtr seekNodeByTag(const engine::NodePtr& root, int tag);

// Turns on the button's press zoom and calls `callback` each time a touch on
// it ends on it. A node that is not a widget is refused (logged).
void buttonRegister(const engine::NodePtr& button, std::function<void()> callback);
// seekNodeByName then buttonRegister; a missing name logs "不存在此按钮：<name>".
void buttonRegisterByName(const engine::NodePtr& root, const std::string& buttonName,
                          std::function<void()> callback);
// The widget's enabled state, bright look and touch handling together.
void buttonEnabled(const engine::NodePtr& button, bool enabled);

}  // namespace ui::UIHelper
