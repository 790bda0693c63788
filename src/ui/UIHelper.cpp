/*
 * Both lookups run through one recursive template, seek, and differ only in the test they hand it.
 * Registering by name chains the name lookup into buttonRegister, while buttonEnabled works on a
 * node the caller already holds. The functions that need a widget cast the node at run time, so a
 * plain node or null ends the call early.
 */
#include "ui/UIHelper.h"

#include "engine/Log.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Widget.h"

namespace ui::UIHelper {
namespace {

template <typename Match>
engine::NodePtr seek(const engine::NodePtr& node, const Match& match) {
  if (!node) return nullptr;
  if (match(*node)) return node;
  for (const auto& child : node->getChildren())
    if (auto found = seek(child, match)) return found;
  return nullptr;
}

}  // namespace

engine::NodePtr seekNodeByName(const engine::NodePtr& root, const std::string& name) {
  return seek(root, [&](const engine::Node& n) { return n.getName() == name; });
}

// When several nodes share the tag, the first in the same depth-first order wins.
engine::NodePtr seekNodeByTag(const engine::NodePtr& root, int tag) {
  return seek(root, [&](const engine::Node& n) { return n.getTag() == tag; });
}

void buttonRegister(const engine::NodePtr& button, std::function<void()> callback) {
  // Casting a null pointer gives null, so this one test covers both a missing node and a plain
  // one; the log line tells them apart.
  auto widget = std::dynamic_pointer_cast<engine::widgets::Widget>(button);
  if (!widget) {
    engine::logError("buttonRegister: ", button ? button->getName() : std::string("(none)"), " is no widget");
    return;
  }
  // The press zoom belongs to Button alone; other widgets skip it and still get the listener.
  if (auto b = std::dynamic_pointer_cast<engine::widgets::Button>(widget)) b->setPressedActionEnabled(true);
  widget->addTouchEventListener([callback = std::move(callback)](engine::widgets::Widget*,
                                                                 engine::widgets::TouchEventType type) {
    // Calling an empty std::function throws, so an empty callback is tested for at each touch.
    if (type == engine::widgets::TouchEventType::Ended && callback) callback();
  });
}

void buttonRegisterByName(const engine::NodePtr& root, const std::string& buttonName,
                          std::function<void()> callback) {
  engine::NodePtr button = seekNodeByName(root, buttonName);
  if (!button) {
    engine::logInfo("不存在此按钮：", buttonName);
    return;
  }
  buttonRegister(button, std::move(callback));
}

void buttonEnabled(const engine::NodePtr& button, bool enabled) {
  auto widget = std::dynamic_pointer_cast<engine::widgets::Widget>(button);
  if (!widget) return;
  widget->setEnabled(enabled);
  widget->setBright(enabled);
  widget->setTouchEnabled(enabled);
}

}  // namespace ui::UIHelper
